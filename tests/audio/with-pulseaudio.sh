#!/usr/bin/env bash
# Runs a command against a private PulseAudio daemon: a null sink, and a
# virtual microphone that hears whatever plays into it. Needs no sound
# hardware and no desktop session.
#
# The command may stop the daemon and start it again, as a crash and a
# restart of the desktop's server would: "$PULSE_TEST_DAEMON" stop|start.
# The daemon's time limit only catches one whose caller was killed; a long
# run asks for more with PULSE_SECONDS.
set -euo pipefail
dir="$(mktemp -d /tmp/fipplemate-pa.XXXXXX)"
mkdir -p "$dir/run" "$dir/home"
chmod 700 "$dir/run"
cat > "$dir/default.pa" <<PA
load-module module-native-protocol-unix auth-anonymous=1 socket=$dir/native
load-module module-null-sink sink_name=nullsink rate=44100 channels=1 sink_properties=device.description=NullSink
load-module module-virtual-source source_name=virtmic master=nullsink.monitor source_properties=device.description=VirtualMic
set-default-sink nullsink
set-default-source virtmic
PA
cat > "$dir/daemon" <<SH
#!/usr/bin/env bash
set -euo pipefail
case "\${1:-}" in
  start)
    timeout "${PULSE_SECONDS:-1800}" pulseaudio -n --file="$dir/default.pa" --daemonize=no --exit-idle-time=-1 --system=false \\
      --use-pid-file=no --enable-memfd=no --log-target="file:$dir/pa.log" </dev/null >/dev/null 2>&1 &
    for _ in \$(seq 100); do
      pactl info > /dev/null 2>&1 && exit 0
      sleep 0.05
    done
    pactl info > /dev/null ;;
  stop)
    # As a crash: no goodbye to the clients.
    pkill -KILL -f -- "--file=$dir/default.pa" || true
    while pgrep -f -- "--file=$dir/default.pa" > /dev/null; do sleep 0.02; done ;;
  *) echo "usage: \$0 start|stop" >&2; exit 2 ;;
esac
SH
chmod +x "$dir/daemon"
export XDG_RUNTIME_DIR="$dir/run" PULSE_SERVER="unix:$dir/native" HOME="$dir/home" PULSE_TEST_DAEMON="$dir/daemon"
cleanup() {
  pkill -TERM -f -- "--file=$dir/default.pa" 2>/dev/null || true
  for _ in $(seq 50); do pgrep -f -- "--file=$dir/default.pa" > /dev/null || break; sleep 0.05; done
  pkill -KILL -f -- "--file=$dir/default.pa" 2>/dev/null || true
  rm -rf "$dir"
}
trap cleanup EXIT
"$dir/daemon" start
"$@"
