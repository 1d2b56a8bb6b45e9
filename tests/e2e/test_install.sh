#!/usr/bin/env bash
# The installed game: make install into a temporary prefix; the desktop entry and the
# metainfo validate; started from a fresh home without ./data it makes the player's
# directory from the installed data, writes the player's settings there and nowhere else,
# and opens a normal window of the size asked for. A second start keeps the settings and
# brings back a level missing from the player's directory; a second player gets a
# directory of their own. --help prints, an unknown option ends with status 2.
source "$(dirname "$0")/lib.sh"

PREFIX="$PLAY/prefix"
cmake --install "$VONTEL_BUILD" --prefix "$PREFIX" >"$E2E_OUT/install.log"
GAME="$PREFIX/bin/vontel"
for f in bin/vontel lib/vontel/titledecoder.so share/vontel/data/vontel.cfg \
         share/vontel/data/level1.dcc share/applications/vontel.desktop \
         share/metainfo/example.vontel.Vontel.metainfo.xml share/man/man6/vontel.6.gz \
         share/doc/vontel/copyright; do
  [ -f "$PREFIX/$f" ] || fail "not installed: $f"
done
for size in 16 32 48 64 128 256; do
  icon="$PREFIX/share/icons/hicolor/${size}x${size}/apps/vontel.png"
  [ "$(identify -format '%wx%h' "$icon")" = "${size}x${size}" ] || fail "icon $icon is not ${size}x${size}"
  # Rounded corners see through, the middle is solid, and there is a picture in it.
  [ "$(convert "$icon" -format '%[fx:p{0,0}.a] %[fx:p{w/2,h/2}.a]' info:)" = "0 1" ] ||
    fail "icon $icon: corner and middle alpha $(convert "$icon" -format '%[fx:p{0,0}.a] %[fx:p{w/2,h/2}.a]' info:)"
  convert "$icon" -alpha off -colorspace Gray -format "%[fx:standard_deviation]" info: |
    awk '{exit !($1 > 0.05)}' || fail "icon $icon is flat"
done
desktop-file-validate "$PREFIX/share/applications/vontel.desktop" || fail "the desktop entry does not validate"
appstreamcli validate --no-net "$PREFIX/share/metainfo/example.vontel.Vontel.metainfo.xml" \
  >"$E2E_OUT/appstream.log" 2>&1 || { cat "$E2E_OUT/appstream.log"; fail "the metainfo does not validate"; }
gzip -dc "$PREFIX/share/man/man6/vontel.6.gz" | grep -qF '\-\-window' || fail "the man page lacks --window"
installed_sums() { (cd "$PREFIX" && find share/vontel lib -type f -exec sha256sum {} + | sort); }
installed_sums >"$E2E_OUT/installed-before.txt"

# The command line of the installed program, without a window.
"$GAME" --help >"$E2E_OUT/help.txt" || fail "--help ended with status $?"
grep -q -- "--window" "$E2E_OUT/help.txt" || fail "--help does not show --window"
set +e
"$GAME" --no-such-option >"$E2E_OUT/bad-option.txt" 2>&1
status=$?
set -e
[ "$status" -eq 2 ] || fail "an unknown option ended with status $status, not 2"
grep -q -- "--no-such-option" "$E2E_OUT/bad-option.txt" || fail "the message does not name the option"

mkdir -p "$PLAY/run" "$PLAY/ann" "$PLAY/bob"
start_installed() {  # HOME, XDG_DATA_HOME (may be empty), arguments...
  local home="$1" xdg="$2"
  shift 2
  (cd "$PLAY/run" && HOME="$home" XDG_DATA_HOME="$xdg" SDL_AUDIODRIVER=dummy exec "$GAME" "$@") \
    >>"$E2E_OUT/game.log" 2>&1 &
  GAME_PID=$!
}
window_size() { xdotool getwindowgeometry "$(xdotool search --onlyvisible --name "$1" | head -n 1)" |
  awk '/Geometry:/ {print $2}'; }
ANN="$PLAY/ann/.local/share/vontel/data"

# 1. Ann's first start: the setup dialog of a fresh configuration, then the game.
start_installed "$PLAY/ann" "" --window
wait_window '^Vontel$' 90
sleep 1
shot "01-setup-dialog"
xdotool mousemove --window "$(xdotool search --onlyvisible --name '^Vontel$' | head -n 1)" 64 220 sleep 0.2 click 1
wait_window 'Stay high' 90
[ "$(window_size 'Stay high')" = "800x600" ] || fail "--window gave $(window_size 'Stay high'), not 800x600"
sleep 3
# The plugin was found in lib/vontel: no warning, neither in a box nor on stderr.
! message_box_open || { shot "01-warning"; fail "a message box is open (plugin not found?)"; }
! grep -q "titledecoder.so needs to be" "$E2E_OUT/game.log" || fail "the title-music plugin was not found"
key Escape   # ends the intro
sleep 3
shot "02-menu"
expect_picture "02-menu"
[ "$(sed -n 2p "$ANN/vontel.cfg" | tr -d '\r')" = "2" ] || fail "the setting did not land in $ANN"
[ -f "$ANN/level1.dcc" ] && [ ! -L "$ANN/level1.dcc" ] || fail "level1.dcc is not the player's own copy"
[ "$(readlink -f "$ANN/menue3.jpg")" = "$(readlink -f "$PREFIX/share/vontel/data/menue3.jpg")" ] ||
  fail "the pictures are not read from the installed data"
key Escape   # ends the game
wait_exit 15
[ "$GAME_STATUS" -eq 0 ] || fail "exit status $GAME_STATUS"
installed_sums | cmp -s - "$E2E_OUT/installed-before.txt" || fail "the game changed the installed files"
[ ! -e "$PLAY/run/data" ] || fail "the game made a data directory in the working directory"

# 2. Ann again, asking for a window of 1.5 times the size: on this 800 x 600 screen it is
# fitted to the screen, said on stderr; the settings stay (no setup dialog) and a level
# missing from her directory (as after an update adding it) comes back.
cfg_before=$(sha256sum <"$ANN/vontel.cfg")
rm "$ANN/level8.dcc" "$ANN/level8.raw" "$ANN/level8add.raw"
start_installed "$PLAY/ann" "" --window=1.5
wait_window 'Stay high' 90
[ "$(window_size 'Stay high')" = "800x600" ] || fail "--window=1.5 gave $(window_size 'Stay high')"
grep -q "a 1200x900 window does not fit the 800x600 screen" "$E2E_OUT/game.log" ||
  fail "no line on stderr for the window that does not fit"
sleep 3
key Escape
sleep 3
shot "03-menu-second-start"
expect_picture "03-menu-second-start"
key Escape
wait_exit 15
[ "$GAME_STATUS" -eq 0 ] || fail "exit status $GAME_STATUS on the second start"
[ "$(sha256sum <"$ANN/vontel.cfg")" = "$cfg_before" ] || fail "the second start changed the settings"
cmp -s "$ANN/level8.dcc" "$PREFIX/share/vontel/data/level8.dcc" || fail "level 8 did not come back"

# 3. Bob, with XDG_DATA_HOME set: a directory of his own, his own first-run dialog.
start_installed "$PLAY/bob" "$PLAY/bob/xdg" --window
wait_window '^Vontel$' 90
sleep 1
shot "04-bob-setup-dialog"
xdotool mousemove --window "$(xdotool search --onlyvisible --name '^Vontel$' | head -n 1)" 184 220 sleep 0.2 click 1
wait_exit 15
[ "$(sed -n 2p "$PLAY/bob/xdg/vontel/data/vontel.cfg" | tr -d '\r')" = "0" ] || fail "Bob's settings are not his own"
[ "$(sha256sum <"$ANN/vontel.cfg")" = "$cfg_before" ] || fail "Bob's start changed Ann's settings"
[ ! -e "$PLAY/bob/.local/share/vontel" ] || fail "XDG_DATA_HOME was not followed"
installed_sums | cmp -s - "$E2E_OUT/installed-before.txt" || fail "the installed files changed"
echo "install: ok"
