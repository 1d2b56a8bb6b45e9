#!/usr/bin/env bash
# A whole race at 1600 x 1200 beside the peer's race on the same X server (Xvfb
# 1600x1200x24, Mesa's software renderer), back to back: the peer's frames per second
# (bench/peer_fps.sh), then bench_race_pace's races with the render height fixed at the
# window's and automatic, each as frames per second, its ratio to the peer's, and game time
# against wall time. The load average is printed around each: on a shared machine, repeat
# the run when it is high.
#   bench/race_pace.sh [BUILD_DIR]      (default: build)
set -euo pipefail

build="$(cd "${1:-build}" && pwd)"
bench="$build/bench/bench_race_pace"
[ -x "$bench" ] && [ -f "$build/bench/present_probe.so" ] && [ -x "$build/bin/datagen" ] ||
  { echo "race_pace: build bench_race_pace, present_probe and datagen first" >&2; exit 2; }

if [ -z "${DISPLAY:-}" ]; then
  exec xvfb-run -a -s "-screen 0 1600x1200x24" "$0" "$build"
fi

echo "load average before the peer: $(cut -d' ' -f1-3 /proc/loadavg)"
peer="$(PEER_FULLSCREEN=1 "$(dirname "$0")/peer_fps.sh" "$build")"
echo "peer race (Extreme Tux Racer, practice, frame cap off, full screen 1600 x 1200): $peer fps"
echo "  load average after it: $(cut -d' ' -f1-3 /proc/loadavg)"
out="$(SDL_AUDIODRIVER=dummy "$bench" 2>/dev/null)"
echo "$out"
echo "$out" | awk -v peer="$peer" '
  /^render height/ { name = $3 }
  /fps \(slowest/ { for (i = 1; i <= NF; i++) if ($i == "fps") fps = $(i - 1)
                    if (peer > 0) printf "ratio ours / peer, height %s: %.2f\n", name, fps / peer }
'
