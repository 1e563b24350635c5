#!/bin/bash
# Uses Fipplemate with the keyboard alone, as a learner without a mouse would:
# Setup with a change, Select Notes with a weight change, a whole timed drill
# and Exit. Keys go in through the X server (xdotool); what the program shows
# is read back through the accessibility bus, as a screen reader reads it.
# The X server runs without a window manager: only the first window is given
# the keyboard from outside, as a desktop would at start.
#
#   tools/keyboard-walkthrough.sh BUILD_DIR GUI_TOOLS_DIR [DISPLAY_NUMBER]
#
# GUI_TOOLS_DIR holds gui-session.sh and gui.py. Needs xdotool and Xvfb.
# Prints each step and what was read; exits 1 at the first step that fails.
set -uo pipefail

build=$(realpath "${1:?build directory}")
tools=$(realpath "${2:?folder of gui-session.sh and gui.py}")
display=${3:-87}
work=$(mktemp -d /tmp/fipplemate-keys.XXXXXX)
PIDS=()
cleanup() {
    for p in "${PIDS[@]}"; do kill "$p" 2>/dev/null; done
    rm -rf "$work"
}
trap cleanup EXIT

. "$tools/gui-session.sh"
start_gui_session "$display" || exit 1
export XDG_RUNTIME_DIR=$work

fail() { echo "FAILED: $*" >&2; exit 1; }
say() { echo "== $*"; }
key() { xdotool key --delay 60 "$@"; sleep 0.25; }
text() { $GUI_PY text Fipplemate "$1" 2>/dev/null; }
expect_text() { # SEL PATTERN
    $GUI_PY -t 5 wait-text Fipplemate "$1" "$2" >/dev/null 2>&1 || fail "\"$1\" reads \"$(text "$1")\", not $2"
    echo "   $(text "$1")"
}
active_window() { $GUI_PY windows Fipplemate | grep -F '{active' | sed -E 's/^[a-z ]+ "([^"]*)".*/\1/'; }
expect_active() { # TITLE-SUBSTRING
    local i
    for i in $(seq 50); do
        [[ $(active_window) == *"$1"* ]] && { echo "   active: $(active_window)"; return; }
        sleep 0.1
    done
    fail "the active window is \"$(active_window)\", not one with \"$1\""
}
tab_to() { # SEL: Tab until it has the focus
    local i
    for i in $(seq 60); do
        $GUI_PY -t 1 states Fipplemate "$1" 2>/dev/null | grep -qw focused && { echo "   focus on $1 after $((i - 1)) Tab"; return; }
        key Tab
    done
    fail "Tab never reached $1"
}

cd "$work" || exit 1
"$build/fipplemate" >"$work/out.log" 2>&1 &
app=$!
PIDS+=("$app")
$GUI_PY -t 15 wait-window Fipplemate "~Recorders)" >/dev/null || fail "the practice window did not open"
xdotool windowfocus --sync "$(xdotool search --name 'Recorders\)$' | head -1)"
expect_active "Recorders)"

say "Setup: the drill timer down to 1 minute"
key ctrl+comma
expect_active "Fipplemate - Setup"
tab_to "push button:Shorter drill timer"
key space space space space
expect_text "~Drill timer:" "Drill timer: 1 min"

say "Select Notes, from Setup: manual weights, C4's weight up by two"
tab_to "push button:Select Notes"
key space
expect_active "Select Notes"
tab_to "push button:~Automatic weighting"
key space
tab_to "push button:/^Weight of C4:/"
key plus plus
expect_text "push button:/^Weight of C4:/" "Weight of C4: 3"
key Return
expect_active "Fipplemate - Setup"
key Return
expect_active "Recorders)"
expect_text "/^Drill clock:/" "/1 min 0 sec/"

say "A timed drill: F5, answers by key until the results"
key F5
letters=(c d e f g a b)
results=""
end=$((SECONDS + 90))
while ((SECONDS < end)); do
    if $GUI_PY windows Fipplemate | grep -q '"Timed test results'; then results=yes; break; fi
    key "${letters[RANDOM % 7]}" "${letters[RANDOM % 7]}"
done
[[ -n $results ]] || fail "no results window"
expect_active "Timed test results"
for figure in "~Right answers" "~Wrong answers" "~Notes answered" "/^Average response:/"; do
    echo "   $(text "$figure")"
done
say "Results: Enter on Exit"
key Return
expect_active "Recorders)"
echo "   $(text '~Total answers')"

say "Exit: Ctrl+Q"
key ctrl+q
$GUI_PY -t 10 wait-gone Fipplemate >/dev/null 2>&1 || fail "the program did not end"
wait "$app" 2>/dev/null
grep -q '^Drill Timer= *60$' "$work/Fipplemate.ini" || fail "the drill timer was not saved: $(cat "$work/Fipplemate.ini")"
grep -A3 '^\[Weighting-C\]' "$work/Fipplemate.ini" | grep -q '^Weight1= *3$' || fail "C4's weight was not saved"
echo "   saved: $(grep -E '^(Drill Timer|Auto Weighting)=' "$work/Fipplemate.ini" | tr '\n' ' ')$(grep -A1 '^\[Weighting-C\]' "$work/Fipplemate.ini" | tail -1)"
say "all steps passed"
