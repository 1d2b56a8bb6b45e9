#!/usr/bin/env bash
# The intro plays the title music: recorded through SDL's disk driver, the sound during the
# intro is the decoded title.vqf. Escape ends the intro, the title music stops, and the
# menu song follows (the mixer opens its device anew, which starts the recording afresh).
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
echo "title music: ok"
