#!/usr/bin/env bash
# Escape held down for two seconds, with the X server's auto-repeat: in the intro it ends
# on the menu, in a race on the result screen; neither runs on to the menu or quits.
source "$(dirname "$0")/lib.sh"

make_play_dir
set_detail 2

hold_escape() {
  xdotool mousemove 400 300 keydown Escape
  sleep 2
  xdotool keyup Escape
  sleep 1.5
}

start_game
wait_window "Vontel" 90
sleep 3
shot "01-intro"
hold_escape
game_running || fail "Escape held in the intro ended the game"
shot "02-menu"
expect_picture "02-menu"
# Hovering over item 1 marks it with the selector: the menu is up.
xdotool mousemove 675 300
sleep 0.5
shot "03-menu-hover"
wait_change "02-menu" 5

click 675 300          # the level map
sleep 1.5
shot "04-level-map"
click 470 450          # the minimap starts the race
sleep 4
shot "05-race"
expect_picture "05-race"
hold_escape
game_running || fail "Escape held in the race ended the game"
shot "06-result"
expect_picture "06-result"
# The result screen, not the menu: the menu's hover mark does not come at item 1.
xdotool mousemove 675 300
sleep 0.5
shot "07-result-hover"
diff=$(compare -metric AE "$E2E_OUT/07-result-hover.png" "$E2E_OUT/03-menu-hover.png" null: 2>&1 || true)
[ "${diff%% *}" != "0" ] || fail "the race ran on to the menu"
r_diff=$(compare -metric AE "$E2E_OUT/06-result.png" "$E2E_OUT/02-menu.png" null: 2>&1 || true)
[ "${r_diff%% *}" != "0" ] || fail "the race ran on to the menu"

key Escape             # a new press leaves the result screen
sleep 1.5
shot "08-menu-again"
key Escape             # and one on the menu ends the game
wait_exit 20
[ "$GAME_STATUS" = "0" ] || fail "the game ended with status $GAME_STATUS"
echo "escape held: ok"
