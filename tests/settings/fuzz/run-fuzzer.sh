#!/usr/bin/env bash
# Builds the settings fuzzer and runs it on a copy of the seed corpus.
# Usage: run-fuzzer.sh [SECONDS]   (default 60)
# Exits non-zero when the fuzzer finds a crash; the input is kept under
# build/fuzz/run/artifacts.
set -euo pipefail

seconds=${1:-60}
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../../.." && pwd)
build=$root/build/fuzz

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DFIPPLEMATE_CORE_ONLY=ON -DFIPPLEMATE_FUZZ=ON -DFIPPLEMATE_TESTS=OFF -DFIPPLEMATE_BENCH=OFF >/dev/null
cmake --build "$build" --target fipplemate_profile_fuzzer

fuzzer=$build/tests/settings/fuzz/fipplemate_profile_fuzzer
work=$build/run
rm -rf "$work"
mkdir -p "$work/corpus" "$work/artifacts"
cp "$here"/corpus/* "$work/corpus/"

log=$work/fuzz.log
set +e
"$fuzzer" "$work/corpus" -max_total_time="$seconds" -rss_limit_mb=4096 -max_len=1048576 -timeout=30 \
  -print_final_stats=1 -artifact_prefix="$work/artifacts/" >"$log" 2>&1
status=$?
set -e

stat() { sed -n "s/^stat::$1: *//p" "$log"; }
echo "fuzzing: $(stat number_of_executed_units) executions in $seconds s," \
  "$(stat average_exec_per_sec) exec/s, corpus $(ls "$work/corpus" | wc -l) inputs," \
  "peak memory $(stat peak_rss_mb) MB"
if [ "$status" -ne 0 ]; then
  echo "fuzzer failed (exit $status); log: $log" >&2
  grep -E "ERROR|check failed|SUMMARY|Test unit written" "$log" | head -20 >&2 || true
  ls "$work/artifacts" >&2
  exit 1
fi
echo "no crashes"
