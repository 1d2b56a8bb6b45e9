#!/usr/bin/env bash
# The peer's race on the X server of $DISPLAY: Extreme Tux Racer's
# first practice race (Bunny Hill) with its frame cap lifted, its presents counted by the
# present probe. Prints the frames per second while the penguin slides, and keeps the
# frame the count was taken around as peer_race.png in the build directory.
#   bench/peer_fps.sh BUILD_DIR
# Installs extremetuxracer from Debian where it is missing (root or sudo). The peer's
# options file (~/.etr/options.txt) is set for the run and put back afterwards.
set -euo pipefail

build="$(cd "$1" && pwd)"
probe="$build/bench/present_probe.so"
[ -f "$probe" ] || { echo "peer_fps: build present_probe first" >&2; exit 2; }
[ -n "${DISPLAY:-}" ] || { echo "peer_fps: no X server (DISPLAY)" >&2; exit 2; }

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
# No frame cap. Windowed the peer opens 800 x 600; PEER_FULLSCREEN=1 gives it the whole
# screen at the screen's size.
printf '[fullscreen] %s\n[res_type] 0\n[framerate] 0\n' "${PEER_FULLSCREEN:-0}" > "$options"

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
awk -v t0="$raced" '
  { t = $1; n = $2 }
  t >= t0 + 14 && first == "" { first = t; firstn = n }
  t <= t0 + 26 { last = t; lastn = n }
  END { if (first != "" && last > first) printf "%.1f\n", (lastn - firstn) / (last - first); else print "0" }
' "$log"
