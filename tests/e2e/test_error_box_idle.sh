#!/usr/bin/env bash
# The error box shown before the game window (here: XDG_DATA_HOME is a file, so no
# directory for the player's data can be made) waits for events: over 3 s the game uses
# no CPU time. SIGTERM ends the game from the box.
source "$(dirname "$0")/lib.sh"

# An installation without ./data: the program in bin, its data in share/vontel/data (no
# file of it is read: the player's directory cannot be made first).
mkdir -p "$PLAY/inst/bin" "$PLAY/inst/share/vontel/data" "$PLAY/run"
cp "$VONTEL_BUILD/bin/vontel" "$PLAY/inst/bin/"
echo "not a directory" >"$PLAY/xdg-file"

(cd "$PLAY/run" && XDG_DATA_HOME="$PLAY/xdg-file" SDL_AUDIODRIVER=dummy exec "$PLAY/inst/bin/vontel") \
  >"$E2E_OUT/game.log" 2>&1 &
GAME_PID=$!
wait_window '^Vontel$' 60
message_box_open || fail "no message box is open"
sleep 0.5
shot "01-box"

# utime + stime of the game, in clock ticks (fields 14 and 15 after the command's name).
cpu_ticks() { sed 's/^.*) //' "/proc/$GAME_PID/stat" | awk '{print $12 + $13}'; }
before=$(cpu_ticks)
sleep 3
after=$(cpu_ticks)
used=$((after - before))
echo "CPU ticks over 3 s while the box waits: $used" >"$E2E_OUT/cpu.txt"
# A box that spins takes about 300 ticks; one that waits takes none (a tick or two of
# slack for the window system's own events).
[ "$used" -le 3 ] || fail "the waiting box used $used clock ticks of CPU in 3 s"

kill -TERM "$GAME_PID"
wait_exit 5
[ "$GAME_STATUS" -ne 0 ] || fail "the game ended with status 0 after a failed start"
grep -q "xdg-file" "$E2E_OUT/game.log" || fail "stderr does not name the place: $(cat "$E2E_OUT/game.log")"
