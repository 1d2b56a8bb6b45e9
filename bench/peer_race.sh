#!/usr/bin/env bash
# The peer's race frame beside ours, back to back on the same X server (Xvfb, 800 x 600,
# Mesa's software renderer): Extreme Tux Racer's first practice race (Bunny Hill) with its
# frame cap lifted, counted by the present probe (bench/peer_fps.sh), then bench_render's
# race frame.
#   bench/peer_race.sh [BUILD_DIR]      (default: build)
set -euo pipefail

build="$(cd "${1:-build}" && pwd)"
probe="$build/bench/present_probe.so"
bench="$build/bench/bench_render"
[ -f "$probe" ] && [ -x "$bench" ] || { echo "peer_race: build bench_render and present_probe first" >&2; exit 2; }

if [ -z "${DISPLAY:-}" ]; then
  exec xvfb-run -a -s "-screen 0 800x600x24" "$0" "$build"
fi

peer="$("$(dirname "$0")/peer_fps.sh" "$build")"
echo "peer: see $build/peer_race.png for the frame the count was taken around"
ours_line="$("$bench" 2>/dev/null | grep -m1 'race frame at the start')"
ours="$(echo "$ours_line" | awk '{print $6}')"
echo "peer race (Extreme Tux Racer, practice, frame cap off): $peer fps"
echo "our race frame (bench_render):                         $ours fps"
awk -v a="$ours" -v b="$peer" 'BEGIN { if (b > 0) printf "ratio ours / peer: %.2f (goal at least 2)\n", a / b }'
