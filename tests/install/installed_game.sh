#!/usr/bin/env bash
# Installs the build into a temporary prefix and plays the installed game from another folder,
# as a player would: the runner, a headless screenshot, --version, the desktop files through
# their validators, and a clear failure once the content is gone.
#   installed_game.sh BUILD_DIR VERSION
set -euo pipefail
build=$(cd "$1" && pwd)
version=$2
tmp=$(mktemp -d /tmp/coachline-install-XXXXXX)
trap 'rm -rf "$tmp"' EXIT
prefix=$tmp/prefix
id=org.coachline.Coachline
fail() { echo "installed_game: $*" >&2; exit 1; }

cmake --install "$build" --prefix "$prefix" >/dev/null
mkdir -p "$tmp/elsewhere"
cd "$tmp/elsewhere"
# The player's folders, so nothing of the machine's is read or written.
export HOME=$tmp/home XDG_DATA_HOME=$tmp/home/data XDG_CONFIG_HOME=$tmp/home/config
export ALSOFT_DRIVERS=null SDL_VIDEODRIVER=offscreen

out=$("$prefix/bin/coachline-run" --max-frames 30 --analytics - --quiet)
# A first run starts at the start scene, which goes on to the driving lesson (43).
grep -q "played 30 frames of scene 43" <<<"$out" || fail "runner: $out"

[ -f "$prefix/share/coachline/scenes/plan.json" ] || fail "no content in share/coachline"
desktop-file-validate "$prefix/share/applications/$id.desktop"
out=$(appstreamcli validate --no-net --no-color "$prefix/share/metainfo/$id.metainfo.xml") || fail "$out"
for size in 16 22 24 32 48 64 128 256 512; do
  [ -f "$prefix/share/icons/hicolor/${size}x${size}/apps/$id.png" ] || fail "no ${size}x${size} icon"
done

if [ -x "$prefix/bin/coachline" ]; then
  out=$("$prefix/bin/coachline" --version)
  [ "$out" = "coachline $version" ] || fail "--version: $out"
  "$prefix/bin/coachline" --screenshot shot.png --frames 5 --analytics - --quiet
  [ -s shot.png ] || fail "no screenshot"
  out=$("$prefix/bin/coachline" run --max-frames 5 --analytics - --quiet)
  grep -q "played 5 frames" <<<"$out" || fail "coachline run: $out"
fi

# Without its content the game says where it looked, and stops with status 2.
mv "$prefix/share/coachline" "$tmp/moved"
set +e
err=$("$prefix/bin/coachline-run" --max-frames 1 --analytics - --quiet 2>&1)
rc=$?
set -e
[ $rc -eq 2 ] || fail "missing content: exit status $rc, expected 2"
grep -q "$prefix/share/coachline" <<<"$err" || fail "missing content: the message does not name $prefix/share/coachline: $err"
echo "installed game plays from $prefix"
