#!/usr/bin/env bash
# The results server's Debian package, made by CPack as make package makes it: its control
# fields (libraries from dpkg-shlibdeps, none of the game's), its files, no lintian error or
# warning, the systemd unit verified by systemd-analyze in a throw-away root the package is
# unpacked into, and the program from that root serving and stopping on SIGTERM.
set -euo pipefail
build=$1
out=$(mktemp -d /tmp/vontel-results-pkg-XXXXXX)
server=
cleanup() {
  [ -z "$server" ] || kill -9 "$server" 2>/dev/null || true
  rm -rf "$out"
}
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

cpack -G DEB --config "$build/CPackConfig.cmake" -D CPACK_COMPONENTS_ALL=server -B "$out/pkg" \
  >"$out/cpack.log" 2>&1 || { tail -n 20 "$out/cpack.log"; fail "cpack failed"; }
deb=$(ls "$out"/pkg/vontel-results_*_"$(dpkg --print-architecture)".deb 2>/dev/null | head -n 1)
[ -n "$deb" ] || fail "no vontel-results_*.deb was made: $(ls "$out/pkg")"

field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = vontel-results ] || fail "Package: $(field Package)"
[ "$(field Section)" = net ] || fail "Section: $(field Section)"
field Description | head -n 1 | grep -q "results server" || fail "Description: $(field Description | head -n 1)"
depends=$(field Depends)
for lib in "libc6 (>= " libpqxx libsqlite3-0 libstdc++6; do
  [[ $depends == *"$lib"* ]] || fail "Depends lacks $lib: $depends"
done
for lib in libsdl libavcodec libcurl libjpeg libgl fonts-; do
  [[ ${depends,,} != *"$lib"* ]] || fail "Depends names the game's $lib: $depends"
done

dpkg-deb -c "$deb" | awk '{print $1, $NF}' >"$out/contents.txt"
for f in "-rwxr-xr-x ./usr/sbin/vontel-results" "-rw-r--r-- ./lib/systemd/system/vontel-results.service" \
         "-rw-r--r-- ./usr/share/man/man8/vontel-results.8.gz" \
         "-rw-r--r-- ./usr/share/doc/vontel-results/copyright" \
         "-rw-r--r-- ./usr/share/doc/vontel-results/changelog.gz"; do
  grep -qx -- "$f" "$out/contents.txt" || fail "the package lacks $f"
done
[ "$(grep -c '^-' "$out/contents.txt")" -eq 5 ] || fail "stray files: $(grep '^-' "$out/contents.txt")"

lintian --tag-display-limit 0 "$deb" >"$out/lintian.txt" 2>&1 || true
if grep -q "^[EW]: " "$out/lintian.txt"; then cat "$out/lintian.txt"; fail "lintian found errors or warnings"; fi

# The throw-away root: the package, and the system's own units the service names
# (multi-user.target and the like).
root="$out/root"
mkdir -p "$root/lib/systemd/system"
cp -a /lib/systemd/system/. "$root/lib/systemd/system/"
rm -f "$root/lib/systemd/system/vontel-results.service"
dpkg-deb -x "$deb" "$root"
unit="$root/lib/systemd/system/vontel-results.service"
systemd-analyze verify --man=no --root="$root" vontel-results.service >"$out/verify.txt" 2>&1 ||
  { cat "$out/verify.txt"; fail "systemd-analyze verify failed"; }
[ ! -s "$out/verify.txt" ] || { cat "$out/verify.txt"; fail "systemd-analyze verify complained"; }
for line in "DynamicUser=yes" "StateDirectory=vontel-results" "ProtectSystem=strict" \
            "NoNewPrivileges=yes" "Restart=on-failure" "StandardError=journal"; do
  grep -qx "$line" "$unit" || fail "the unit lacks $line"
done
grep -q "^ExecStart=/usr/sbin/vontel-results .*--db sqlite:/var/lib/vontel-results/" "$unit" ||
  fail "the unit's database is not in its state directory: $(grep ExecStart "$unit")"

# The program as installed: it serves, and SIGTERM ends it.
port=$((20000 + RANDOM % 20000))
"$root/usr/sbin/vontel-results" --listen "127.0.0.1:$port" --db "sqlite:$out/results.db" 2>"$out/server.log" &
server=$!
answer=
for _ in $(seq 100); do
  if exec 3<>"/dev/tcp/127.0.0.1/$port" 2>/dev/null; then
    printf 'GET /vontel2/ping HTTP/1.0\r\n\r\n' >&3
    answer=$(cat <&3)
    exec 3<&-
    break
  fi
  sleep 0.05
done
[[ $answer == "HTTP/1.1 200 OK"* && $answer == *pong* ]] || fail "the installed server did not answer: $answer"
kill -TERM "$server"
status=0
wait "$server" || status=$?
server=
[ "$status" -eq 0 ] || fail "exit status $status after SIGTERM"
"$root/usr/sbin/vontel-results" admin --help | grep -q remove-player || fail "admin --help"
echo "server package: ok"
