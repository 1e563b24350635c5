#!/usr/bin/env bash
# Runs a command against a private PulseAudio daemon: a null sink, and a
# virtual microphone that hears whatever plays into it. Needs no sound
# hardware and no desktop session.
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
export XDG_RUNTIME_DIR="$dir/run" PULSE_SERVER="unix:$dir/native" HOME="$dir/home"
# The time limit only catches a daemon whose caller was killed; a long run
# asks for more with PULSE_SECONDS.
timeout "${PULSE_SECONDS:-1800}" pulseaudio -n --file="$dir/default.pa" --daemonize=no --exit-idle-time=-1 --system=false \
  --use-pid-file=no --enable-memfd=no --log-target="file:$dir/pa.log" &
pid=$!
cleanup() { kill "$pid" 2>/dev/null || true; wait "$pid" 2>/dev/null || true; rm -rf "$dir"; }
trap cleanup EXIT
for _ in $(seq 100); do
  pactl info > /dev/null 2>&1 && break
  sleep 0.05
done
pactl info > /dev/null
"$@"
