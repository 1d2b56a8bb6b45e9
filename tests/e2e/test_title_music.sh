#!/usr/bin/env bash
# The intro plays the title music: recorded through SDL's disk driver, the sound during the
# intro is the decoded title.vqf. Escape ends the intro, the title music stops, and the
# menu song follows (the mixer opens its device anew, which starts the recording afresh).
# Without the plugin the game warns, and after "Ignore" the intro is silent.
source "$(dirname "$0")/lib.sh"

COMPARE="$VONTEL_BUILD/tests/e2e_title_recording"
make_play_dir
set_detail 2

export SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$E2E_OUT/sound.raw"
start_game
wait_window "Vontel" 90
sleep 6
cp "$E2E_OUT/sound.raw" "$E2E_OUT/intro.raw"
shot "01-intro"
expect_picture "01-intro"
"$COMPARE" title "$PLAY/data/title.vqf" "$E2E_OUT/intro.raw" | tee "$E2E_OUT/intro.txt" ||
  fail "the intro does not play the title music"

key Escape
sleep 5
cp "$E2E_OUT/sound.raw" "$E2E_OUT/menu.raw"
shot "02-menu"
expect_picture "02-menu"
"$COMPARE" other "$PLAY/data/title.vqf" "$E2E_OUT/menu.raw" | tee "$E2E_OUT/menu.txt" ||
  fail "after the intro the title music goes on, or no menu song follows"

key Escape
wait_exit 20
[ "$GAME_STATUS" = "0" ] || fail "the game ended with status $GAME_STATUS"

rm -rf "$PLAY/plugins" "$E2E_OUT/sound.raw"
start_game
wait_window "Vontel" 90
# The warning is drawn in the game window over the loading screen: a light grey box.
for ((i = 0; i < 60; i++)); do
  shot "03-warning"
  awk -v b="$(brightness 03-warning 360x80+220+250)" 'BEGIN{exit !(b > 0.6)}' && break
  game_running || fail "the game ended without a warning"
  sleep 0.5
done
awk -v b="$(brightness 03-warning 360x80+220+250)" 'BEGIN{exit !(b > 0.6)}' ||
  fail "no warning about the missing plugin"
key Escape             # the harmless answer: Ignore
sleep 5
shot "04-silent-intro"
expect_picture "04-silent-intro"
[ ! -s "$E2E_OUT/sound.raw" ] || fail "without the plugin the intro still makes sound"
key Escape
sleep 3
[ -s "$E2E_OUT/sound.raw" ] || fail "without the plugin the menu song does not play"
key Escape
wait_exit 20
[ "$GAME_STATUS" = "0" ] || fail "the game ended with status $GAME_STATUS"
echo "title music: ok"
