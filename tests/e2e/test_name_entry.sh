#!/usr/bin/env bash
# Two races finished on a short test course, a name typed after each: the second name
# replaces the one the box offers, and both are stored in the level file as typed. The
# first place's run is kept as the level's best replay, and `vontel --replay` watches it.
source "$(dirname "$0")/lib.sh"

make_play_dir
set_detail 2

names_in_list() { # the player names of level file $1's best-times list, one a line
  perl -e '
    open my $f, "<:raw", $ARGV[0] or die; local $/ = "\r\n";
    my @l = map { s/\r\n$//r } <$f>; @l = map { join "", map { chr(ord($_) ^ 0x1F) } split // } @l;
    my $i = 0; $i++ while $l[$i] ne "#eop"; $i += 7;
    while ($i < @l && $l[$i] ne "#eop") { print "$l[$i + 1]\n"; $i += 2 }' "$1"
}
level="$PLAY/data/level1.dcc"
write_test_course

start_game
wait_window "Vontel" 90
sleep 3
key Escape
sleep 3

race_to_result "01"
type_text "Anna"
sleep 0.5
shot "01-typed"
key Return
sleep 1
shot "01-stored"
# The first finish takes first place: its replay lies beside the level, with its time.
[ -f "$PLAY/data/level1.rpl" ] || fail "no best replay after the first place"
cp "$PLAY/data/level1.rpl" "$E2E_OUT/level1-first.rpl"
key Escape             # back to the menu
sleep 1.5

race_to_result "02"    # the box offers "Anna", all of it selected
type_text "Bob"
sleep 0.5
shot "02-typed"
key Return
sleep 1
shot "02-stored"
game_running || fail "the game ended"

mapfile -t names < <(names_in_list "$level")
printf '%s\n' "${names[@]}" > "$E2E_OUT/names.txt"
[ "${#names[@]}" -eq 2 ] || fail "expected two best times, found: ${names[*]}"
printf '%s\n' "${names[@]}" | sort | tr '\n' ' ' | grep -qx "Anna Bob " ||
  fail "names stored as '${names[*]}', not Anna and Bob"

key Escape
sleep 1
key Escape             # Escape on the menu ends the game
wait_exit 20
[ "$GAME_STATUS" = "0" ] || fail "the game ended with status $GAME_STATUS"
grep -q "best replay is not saved" "$E2E_OUT/game.log" && fail "a best replay was not saved"

# The kept replay belongs to the list's first time.
first_seconds=$(perl -e '
  open my $f, "<:raw", $ARGV[0] or die; local $/ = "\r\n";
  my @l = map { s/\r\n$//r } <$f>; @l = map { join "", map { chr(ord($_) ^ 0x1F) } split // } @l;
  my $i = 0; $i++ while $l[$i] ne "#eop"; print $l[$i + 7], "\n"' "$level")
grep -qx "seconds $first_seconds" "$PLAY/data/level1.rpl" ||
  fail "the best replay does not hold the list's first time ($first_seconds s)"

# Watching it: the intro, then the replay's race steers itself to the finish and the game
# goes on to the menu, where Escape ends it.
cp "$E2E_OUT/game.log" "$E2E_OUT/game-races.log"
start_game --replay data/level1.rpl
wait_window "Vontel" 90
sleep 3
key Escape             # the intro
sleep 4
shot "03-replay"
expect_picture "03-replay"
sleep 12               # start phase, the short course and the finish run-out
shot "03-after-replay"
key Escape             # on the menu this ends the game; in a race it would only end the race
wait_exit 20
[ "$GAME_STATUS" = "0" ] || fail "the game ended with status $GAME_STATUS after the replay"

# A replay that cannot be read is refused before any window opens.
printf 'vontel replay 1\nlevel xyz\n' > "$PLAY/bad.rpl"
set +e
(cd "$PLAY" && ./vontel --replay bad.rpl) > "$E2E_OUT/bad-replay.log" 2>&1
status=$?
set -e
[ "$status" = "2" ] || fail "a damaged replay gave status $status, not 2"
grep -q "cannot be read" "$E2E_OUT/bad-replay.log" || fail "no reason for the damaged replay"
