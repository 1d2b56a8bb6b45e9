#!/usr/bin/env bash
# The peer's race frame beside ours, back to back on the same X server (Xvfb, 800 x 600,
# Mesa's software renderer): Extreme Tux Racer's first practice race (Bunny Hill) with its
# frame cap lifted, counted by the present probe, then bench_render's race frame.
#   bench/peer_race.sh [BUILD_DIR]      (default: build)
# Installs extremetuxracer from Debian where it is missing (root or sudo). The peer's
# options file (~/.etr/options.txt) is set for the run and put back afterwards.
set -euo pipefail

build="$(cd "${1:-build}" && pwd)"
probe="$build/bench/present_probe.so"
bench="$build/bench/bench_render"
[ -f "$probe" ] && [ -x "$bench" ] || { echo "peer_race: build bench_render and present_probe first" >&2; exit 2; }

if [ -z "${DISPLAY:-}" ]; then
  exec xvfb-run -a -s "-screen 0 800x600x24" "$0" "$build"
fi

if ! [ -x /usr/games/etr ]; then
  if [ "$(id -u)" -eq 0 ]; then sudo=""; else sudo="sudo"; fi
  export DEBIAN_FRONTEND=noninteractive
  $sudo apt-get install -y -qq --no-install-recommends extremetuxracer >/dev/null
fi

# The peer reads its options from the user's home as the password database has it.
home="$(getent passwd "$(id -u)" | cut -d: -f6)"
options="$home/.etr/options.txt"
mkdir -p "$home/.etr"
saved=""
if [ -f "$options" ]; then saved="$(mktemp)"; cp "$options" "$saved"; fi
work="$(mktemp -d)"
restore() {
  [ -n "${etr_pid:-}" ] && kill "$etr_pid" 2>/dev/null || true
  if [ -n "$saved" ]; then mv "$saved" "$options"; else rm -f "$options"; fi
  rm -rf "$work"
}
trap restore EXIT
# Windowed at the screen's size (800 x 600), no frame cap.
printf '[fullscreen] 0\n[res_type] 0\n[framerate] 0\n' > "$options"

log="$work/presents.log"
(cd "$work" && LD_PRELOAD="$probe" PRESENT_PROBE_LOG="$log" SDL_AUDIODRIVER=dummy \
  exec /usr/games/etr >"$work/etr.out" 2>&1) &
etr_pid=$!
for _ in $(seq 100); do
  xdotool search --name "Extreme Tux Racer" >/dev/null 2>&1 && break
  sleep 0.2
done
sleep 4
# Player screen: Enter; main menu: Practice; course list: Bunny Hill, the first; start.
xdotool key Return; sleep 2
xdotool key Down; sleep 0.5; xdotool key Return; sleep 2
xdotool key Return
# The probe's times are CLOCK_MONOTONIC, which /proc/uptime follows on a running machine.
raced="$(awk '{print $1}' /proc/uptime)"
# The course loads and the camera flies in; the count is taken while the penguin slides.
sleep 14
import -window root "$work/race.png" 2>/dev/null && cp "$work/race.png" "$build/peer_race.png"
sleep 12
kill "$etr_pid" 2>/dev/null || true
wait "$etr_pid" 2>/dev/null || true
etr_pid=""

# Presents per second from the probe's lines between 14 and 26 s after the start.
peer="$(awk -v t0="$raced" '
  { t = $1; n = $2 }
  t >= t0 + 14 && first == "" { first = t; firstn = n }
  t <= t0 + 26 { last = t; lastn = n }
  END { if (first != "" && last > first) printf "%.1f", (lastn - firstn) / (last - first); else print "0" }
' "$log")"
echo "peer: see $build/peer_race.png for the frame the count was taken around"
ours_line="$("$bench" 2>/dev/null | grep -m1 'race frame at the start')"
ours="$(echo "$ours_line" | awk '{print $6}')"
echo "peer race (Extreme Tux Racer, practice, frame cap off): $peer fps"
echo "our race frame (bench_render):                         $ours fps"
awk -v a="$ours" -v b="$peer" 'BEGIN { if (b > 0) printf "ratio ours / peer: %.2f (goal at least 2)\n", a / b }'
