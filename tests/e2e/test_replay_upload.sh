#!/usr/bin/env bash
# The best run on the short test course is kept as a replay, the next race shows its ghost
# ahead of the player's waiting boat, and "Load to Internet" sends the result and then the
# replay to a results server that knows the course: the dialog ends with its verified line.
source "$(dirname "$0")/lib.sh"

make_play_dir
set_detail 2
write_test_course 8   # wider rings: the ghost stays in sight a little longer

# The results server with the play directory's levels (read at its start, so after the
# course was written), on a port that is free: a port taken makes it end at once.
SERVER_PID=""
stop_server() { [ -z "$SERVER_PID" ] || { kill "$SERVER_PID" 2>/dev/null; wait "$SERVER_PID" 2>/dev/null; } || true; }
trap 'stop_server; cleanup' EXIT
for ((attempt = 0; attempt < 10; attempt++)); do
  port=$((20000 + RANDOM % 30000))
  "$VONTEL_BUILD/bin/vontel-results" --listen "127.0.0.1:$port" --db "sqlite:$PLAY/results.db" \
    --levels "$PLAY/data" > "$E2E_OUT/server.log" 2>&1 &
  SERVER_PID=$!
  for ((i = 0; i < 50; i++)); do
    grep -q "listening on" "$E2E_OUT/server.log" && break
    kill -0 "$SERVER_PID" 2>/dev/null || break
    sleep 0.1
  done
  kill -0 "$SERVER_PID" 2>/dev/null && grep -q "listening on" "$E2E_OUT/server.log" && break
  stop_server
  SERVER_PID=""
done
[ -n "$SERVER_PID" ] || fail "the results server did not start"

start_game --results-host "127.0.0.1:$port"
wait_window "Vontel" 90
sleep 3
key Escape             # the intro
sleep 3

race_to_result "01"
type_text "Anna"
key Return
sleep 1
[ -f "$PLAY/data/level1.rpl" ] || fail "no best replay after the first place"
key Escape             # back to the menu
sleep 1.5

# The second race: the player waits at the start while the ghost goes ahead. It shows as a
# translucent boat straight ahead of the player's, where the screen is otherwise only blue
# water, white spray and the far red buoys: its yellow hull gives it away.
ghost_pixels() { # yellow pixels of screenshot $1 in the lane ahead of the player's boat
  convert "$E2E_OUT/$1.png" -crop 200x160+300+120 +repage -fx '(r-b>0.16 && g-b>0.12) ? 1 : 0' \
    -format "%[fx:round(mean*w*h)]" info:
}
click 675 300
sleep 1.5
click 470 450
sleep 2.5
seen=0
for ((i = 0; i < 20; i++)); do
  shot ".probe-ghost"
  n=$(ghost_pixels .probe-ghost)
  if [ "$n" -ge 30 ]; then
    seen=1
    cp "$E2E_OUT/.probe-ghost.png" "$E2E_OUT/02-ghost.png"
    echo "ghost ahead: $n pixels"
    break
  fi
  sleep 0.15
done
[ "$seen" = 1 ] || fail "no ghost ahead of the waiting boat in the second race"
expect_picture "02-ghost"
key g                  # G hides it
sleep 0.3
shot "02-no-ghost"
[ "$(ghost_pixels 02-no-ghost)" = 0 ] || fail "the ghost still shows after G"
key Escape             # leaves the race for the result screen
sleep 1.5
key Escape             # and the menu
sleep 1.5

# "Load to Internet" on the level map.
click 675 300
sleep 1.5
shot "03-map"
click 690 456
for ((i = 0; i < 50; i++)); do
  grep -q '"POST /vontel2/replay' "$E2E_OUT/server.log" && break
  sleep 0.2
done
sleep 0.5
shot "04-dialog"
game_running || fail "the game ended"
grep -q '"GET /vontel2/import.php3?mirvak+[^+]*+Anna+[0-9]* HTTP/1.0" 200' "$E2E_OUT/server.log" ||
  fail "the result did not reach the server"
grep -q '"POST /vontel2/replay?name=Anna HTTP/1.0" 200' "$E2E_OUT/server.log" ||
  fail "the replay was not verified"
# The dialog's text lines (runs of rows with red in them): the seven of the upload and the
# replay's.
lines=$(convert "$E2E_OUT/04-dialog.png" -crop 331x112+234+220 +repage -fx 'r-g>0.4' \
          -scale '1x112!' -depth 8 txt:- |
        awk -F'[ ,:]' 'NR > 1 { on = ($0 !~ /gray\(0\)|#000000/); if (on && !was) n++; was = on }
                       END { print n + 0 }')
echo "dialog lines: $lines"
[ "$lines" = 8 ] || fail "the dialog shows $lines lines, not 8"

key Return             # OK closes the dialog
sleep 0.5

# W on the map watches the best run in the race view; Escape ends it on the menu.
key w
sleep 3
shot "05-watch"
expect_picture "05-watch"
[ "$(pixel 05-watch 400 450 | awk '{print ($3 > $1 + 30)}')" = 1 ] || fail "no race view when watching the best run"
key Escape
sleep 2
shot "06-menu"
expect_picture "06-menu"
key Escape             # the menu: the game ends
wait_exit 20
[ "$GAME_STATUS" = "0" ] || fail "the game ended with status $GAME_STATUS"
echo "replay upload: ok in $SECONDS s"
