#!/usr/bin/env bash
# check-package.sh [DEB]: as root on a Debian 12 machine, installs the package `make deb` made (the
# newest build-deb/chowline_*.deb by default) with apt, plays a level headless from the installed
# files, opens the window under a private X server and checks the libraries' own messages stay off
# the console, validates the desktop entry and the AppStream metadata (installing
# desktop-file-utils and appstream for it), then purges the package and checks that none of its
# files is left. Exits non-zero at the first failure, saying which.
set -euo pipefail
deb=${1:-$(ls -t build-deb/chowline_*.deb 2>/dev/null | head -n1)}
[ -n "$deb" ] && [ -f "$deb" ] || { echo "check-package.sh: no package: run make deb first" >&2; exit 2; }
[ "$(id -u)" -eq 0 ] || { echo "check-package.sh: run as root (it installs and removes the package)" >&2; exit 2; }
fail() { echo "check-package.sh: FAIL: $*" >&2; exit 1; }
export DEBIAN_FRONTEND=noninteractive
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

echo "== install $deb"
apt-get install -y -qq "./${deb#./}" >/dev/null || apt-get install -y -qq "$deb" >/dev/null
dpkg-query -W -f='${Package} ${Version}\n' chowline
dpkg -L chowline >"$work/files"

echo "== a level from the installed files"
/usr/games/chowline --version
CHOWLINE_CONTENT_DIR= /usr/games/chowline --headless --autoplay --levels 1 --seed 1 --data-dir "$work/data" ||
  fail "the installed game did not play a level"

echo "== the window, without a sound device or XDG_RUNTIME_DIR"
if command -v xvfb-run >/dev/null; then
  env -u XDG_RUNTIME_DIR SDL_VIDEODRIVER=x11 xvfb-run -a -s "-screen 0 600x1200x24" \
    /usr/games/chowline --frames 30 --data-dir "$work/window" 2>"$work/window.log" ||
    { cat "$work/window.log"; fail "the installed game's window run failed"; }
  cat "$work/window.log"
  ! grep -q "ALSA lib\|XDG_RUNTIME_DIR" "$work/window.log" || fail "library messages on the console at the info level"
else
  echo "(no xvfb-run: skipped)"
fi

echo "== desktop entry and AppStream metadata"
apt-get install -y -qq desktop-file-utils appstream >/dev/null
desktop-file-validate /usr/share/applications/org.chowline.Chowline.desktop || fail "desktop-file-validate"
appstreamcli validate --no-net /usr/share/metainfo/org.chowline.Chowline.metainfo.xml || fail "appstreamcli validate"

echo "== purge"
apt-get purge -y -qq chowline >/dev/null
! dpkg-query -W chowline 2>/dev/null | grep -q . || fail "chowline is still known to dpkg"
left=0
while read -r f; do
  [ -d "$f" ] && continue
  if [ -e "$f" ] || [ -L "$f" ]; then echo "left: $f"; left=1; fi
done <"$work/files"
for d in /usr/share/games/chowline /usr/lib/games/chowline; do
  if [ -e "$d" ]; then echo "left: $d"; left=1; fi
done
[ "$left" -eq 0 ] || fail "files left after the purge"
echo "check-package.sh: the package installs, plays, validates and purges cleanly"
