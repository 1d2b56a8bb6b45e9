#!/usr/bin/env bash
# A damaged level file with the real program: the level map reports it in a message box
# drawn inside the game window (not as a locked level), Enter answers it, the game goes on,
# and the file stays as it was. Then the same for a FIFO in the level file's place.
source "$(dirname "$0")/lib.sh"

make_play_dir
set_detail 2
# Line 1 of a level file is "1" (open) or "0" (locked); "2" is neither. Stored bytes are
# each character XOR 0x1F, so "2" is stored as "-".
level1="$PLAY/data/level1.dcc"
{ printf -- '-\r\n'; tail -c +4 "$level1"; } > "$level1.tmp" && mv "$level1.tmp" "$level1"
damaged_sum=$(md5sum < "$level1")

# Pixels of the message box's title bar colour in a screenshot.
title_pixels() { convert "$E2E_OUT/$1.png" -depth 8 txt:- | grep -ci "#0A246A" || true; }

start_game
wait_window "Vontel" 90
sleep 3
key Escape
sleep 3
shot "01-menu"
expect_picture "01-menu"

click 675 300        # the level map, which shows level 1 first
sleep 2
shot "02-damaged-box"
[ "$(title_pixels 02-damaged-box)" -gt 1000 ] || fail "no message box inside the game window"
message_box_open && fail "the box opened a window of its own over the game window"
grep -q "data/level1.dcc is damaged" "$E2E_OUT/game.log" || fail "the message does not name the damaged file"

key Return
sleep 1
shot "03-answered"
[ "$(title_pixels 03-answered)" -lt 100 ] || fail "the box did not go on Enter"
game_running || fail "the game ended after the box"
[ "$(md5sum < "$level1")" = "$damaged_sum" ] || fail "the damaged level file was changed"

key Escape           # back to the menu
sleep 2

# A FIFO in place of the level file: named in a box at once, never waited on.
rm "$level1"
mkfifo "$level1"
click 675 300
sleep 2
shot "04-fifo-box"
[ "$(title_pixels 04-fifo-box)" -gt 1000 ] || fail "no message box for a FIFO as the level file"
grep -q "data/level1.dcc is not a regular file" "$E2E_OUT/game.log" || fail "the message does not name the FIFO"
key Return
sleep 1
game_running || fail "the game ended after the FIFO's box"
[ -p "$level1" ] || fail "the FIFO was replaced"

key Escape           # back to the menu
sleep 2
key Escape           # ends the game
wait_exit 10
[ "$GAME_STATUS" -eq 0 ] || fail "exit status $GAME_STATUS"
echo "damaged level: ok"
