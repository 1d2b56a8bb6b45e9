#!/usr/bin/env bash
# The Debian package: built with CPack from this build, its control fields and contents
# checked, lintian finds no error, apt would install it here, and the program unpacked
# into a throw-away root starts from a fresh home until the menu shows.
source "$(dirname "$0")/lib.sh"

PKG="$PLAY/pkg"
mkdir -p "$PKG"
cpack -G DEB --config "$VONTEL_BUILD/CPackConfig.cmake" -B "$PKG" >"$E2E_OUT/cpack.log" 2>&1 ||
  { tail -n 20 "$E2E_OUT/cpack.log"; fail "cpack failed"; }
DEB=$(ls "$PKG"/vontel_*.deb 2>/dev/null | head -n 1)
[ -n "$DEB" ] || fail "no vontel_*.deb was made"
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$VONTEL_BUILD/CMakeCache.txt")
[ "$(basename "$DEB")" = "vontel_${version}_$(dpkg --print-architecture).deb" ] || fail "package named $(basename "$DEB")"

field() { dpkg-deb -f "$DEB" "$1"; }
[ "$(field Package)" = "vontel" ] || fail "Package: $(field Package)"
[ "$(field Version)" = "$version" ] || fail "Version: $(field Version), not $version"
[ "$(field Section)" = "games" ] || fail "Section: $(field Section)"
[ "$(field Architecture)" = "$(dpkg --print-architecture)" ] || fail "Architecture: $(field Architecture)"
[ -n "$(field Maintainer)" ] && [ -n "$(field Description)" ] || fail "no Maintainer or Description"
# Library dependencies are computed from the program and the plugin, with versions.
depends=$(field Depends)
echo "$depends" >"$E2E_OUT/depends.txt"
for lib in libc6 libsdl2-2.0-0 libsdl2-mixer-2.0-0 libjpeg62-turbo libcurl4 libavcodec fonts-dejavu-core; do
  echo "$depends" | grep -q "$lib" || fail "Depends lacks $lib: $depends"
done
echo "$depends" | grep -q "libc6 (>= " || fail "Depends has no computed versions: $depends"

dpkg-deb -c "$DEB" | awk '{print $1, $NF}' >"$E2E_OUT/contents.txt"
for f in ./usr/games/vontel ./usr/lib/vontel/titledecoder.so ./usr/share/vontel/data/vontel.cfg \
         ./usr/share/vontel/data/level1.dcc ./usr/share/vontel/data/menue3.jpg \
         ./usr/share/applications/vontel.desktop ./usr/share/metainfo/example.vontel.Vontel.metainfo.xml \
         ./usr/share/icons/hicolor/48x48/apps/vontel.png ./usr/share/man/man6/vontel.6.gz \
         ./usr/share/doc/vontel/copyright ./usr/share/doc/vontel/changelog.gz; do
  grep -q " $f\$" "$E2E_OUT/contents.txt" || fail "the package lacks $f"
done
grep -q "^-rwxr-xr-x ./usr/games/vontel$" "$E2E_OUT/contents.txt" || fail "the program is not executable"
! awk '$1 ~ /^-/ && $1 !~ /^-rw-r--r--$|^-rwxr-xr-x$/' "$E2E_OUT/contents.txt" | grep -q . ||
  fail "files with unusual permissions: $(awk '$1 ~ /^-/ && $1 !~ /^-rw-r--r--$|^-rwxr-xr-x$/' "$E2E_OUT/contents.txt" | head -3)"
! grep -q "share/vontel/data/.*\.complete\|usr/local\|/bin/plugins" "$E2E_OUT/contents.txt" || fail "stray files in the package"

lintian --tag-display-limit 0 "$DEB" >"$E2E_OUT/lintian.txt" 2>&1 || true
if grep -q "^E: " "$E2E_OUT/lintian.txt"; then cat "$E2E_OUT/lintian.txt"; fail "lintian found errors"; fi
apt-get -s install "$DEB" >"$E2E_OUT/apt.log" 2>&1 || { tail -n 15 "$E2E_OUT/apt.log"; fail "apt would not install the package"; }

# Unpacked into a throw-away root and started from a fresh home, full screen.
ROOT="$PLAY/root"
dpkg-deb -x "$DEB" "$ROOT"
mkdir -p "$PLAY/home" "$PLAY/run"
(cd "$PLAY/run" && unset XDG_DATA_HOME && HOME="$PLAY/home" SDL_AUDIODRIVER=dummy exec "$ROOT/usr/games/vontel") \
  >"$E2E_OUT/game.log" 2>&1 &
GAME_PID=$!
wait_window '^Vontel$' 90   # the first-run setup dialog
sleep 1
shot "01-setup-dialog"
xdotool mousemove --window "$(xdotool search --onlyvisible --name '^Vontel$' | head -n 1)" 64 220 sleep 0.2 click 1
wait_window 'Stay high' 90
sleep 3
# The plugin was found in usr/lib/vontel: no warning, neither in a box nor on stderr.
! message_box_open || { shot "02-warning"; fail "a message box is open (plugin not found?)"; }
! grep -q "titledecoder.so needs to be" "$E2E_OUT/game.log" || fail "the title-music plugin was not found"
key Escape
sleep 3
shot "02-menu"
expect_picture "02-menu"
[ -f "$PLAY/home/.local/share/vontel/data/level1.dcc" ] || fail "the player's directory was not made"
key Escape
wait_exit 15
[ "$GAME_STATUS" -eq 0 ] || fail "exit status $GAME_STATUS"
echo "package: ok"
