#!/usr/bin/env bash
# SIGTERM ends the game from every screen, through the orderly close path: exit status 0
# within a few seconds, and the settings and best times stay as they were. One run per
# screen: the setup dialog, the intro, the menu, the options, the credits, the level map,
# a message box on the map, a race and the result screen.
source "$(dirname "$0")/lib.sh"

make_play_dir
DATA="$PLAY/data"
sums() { (cd "$DATA" && md5sum vontel.cfg level*.dcc); }

# Starts the game, lets `reach` take it to a screen, shoots it, sends SIGTERM and checks
# the end. $1 names the screen; the rest is the way there.
term_on() {
  local screen="$1"
  shift
  local before
  before=$(sums)
  start_game
  wait_window "Vontel" 90
  sleep 1
  "$@"
  shot "$screen"
  expect_picture "$screen"
  game_running || fail "the game ended before SIGTERM on the $screen"
  kill -TERM "$GAME_PID"
  wait_exit 5
  [ "$GAME_STATUS" -eq 0 ] || fail "exit status $GAME_STATUS after SIGTERM on the $screen"
  [ "$(sums)" = "$before" ] || fail "SIGTERM on the $screen changed the settings or best times"
  cp "$E2E_OUT/game.log" "$E2E_OUT/$screen.log"
}

stay() { sleep 1; }
menu() { key Escape; sleep 2; }
options() { menu; click 675 380; sleep 1; }
credits() { menu; click 675 470; sleep 1; }
level_map() { menu; click 675 300; sleep 1.5; }
race() { level_map; click 470 450; sleep 3; }
result() { race; key Escape; sleep 2; }

set_detail 0
term_on "01-setup-dialog" stay
set_detail 2
term_on "02-intro" stay
term_on "03-menu" menu
term_on "04-options" options
term_on "05-credits" credits
term_on "06-level-map" level_map
term_on "07-race" race
term_on "08-result" result

# A message box on the level map: line 1 of level 1 made neither "1" nor "0".
level1="$DATA/level1.dcc"
cp "$level1" "$E2E_OUT/level1.dcc.good"
{ printf -- '-\r\n'; tail -c +4 "$level1"; } > "$level1.tmp" && mv "$level1.tmp" "$level1"
term_on "09-message-box" level_map
grep -q "data/level1.dcc is damaged" "$E2E_OUT/game.log" || fail "no damaged-level box on the map"
echo "sigterm on every screen: ok"
