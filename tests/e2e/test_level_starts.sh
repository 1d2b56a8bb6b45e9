#!/usr/bin/env bash
# The start of every level with the real program: all levels unlocked, each raced from the
# level map and given up after its first seconds. Each start shows a real picture with the
# river's blue below the boat; the screenshots are kept to be looked at.
source "$(dirname "$0")/lib.sh"

make_play_dir
set_detail 2
# Line 1 "1" (open) is stored as "." and "0" (locked) as "/".
for level in "$PLAY"/data/level*.dcc; do
  printf '.' | dd of="$level" bs=1 seek=0 count=1 conv=notrunc status=none
done
count=$(ls "$PLAY"/data/level*.dcc | wc -l)
[ "$count" -ge 12 ] || fail "only $count levels"

start_game --no-ghost
wait_window "Vontel" 90
sleep 2
key Escape           # the intro
sleep 2

for ((n = 1; n <= count; n++)); do
  click 675 300      # the level map, on level 1
  sleep 1
  for ((i = 1; i < n; i++)); do click 728 326; done
  click 470 450      # the minimap starts the race
  sleep 2.5
  shot "level$n"
  expect_picture "level$n"
  # The river below the boat: blue leads.
  read -r r g b <<<"$(pixel "level$n" 400 520)"
  [ "$b" -gt "$r" ] && [ "$b" -gt "$g" ] || fail "level $n: the water below the boat is $r $g $b"
  key Escape         # give up: the result screen
  sleep 1
  key Escape         # the menu
  sleep 1
done
game_running || fail "the game ended"
key Escape
wait_exit 10
[ "$GAME_STATUS" -eq 0 ] || fail "exit status $GAME_STATUS"
echo "level starts: ok"
