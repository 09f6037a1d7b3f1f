#!/bin/sh
# no_player_data.sh RUNNER [GAME]: the tools (the runner, and the windowed game's script and
# screenshot runs) leave the player's folders alone; --store and --analytics choose files.
home=$(mktemp -d) || exit 1
trap 'rm -rf "$home"' EXIT
out=$home/out
mkdir "$out" "$home/player"
export HOME="$home/player" XDG_DATA_HOME= XDG_CONFIG_HOME=
fail() { echo "$1"; find "$home/player"; exit 1; }
untouched() { [ -z "$(ls -A "$home/player")" ] || fail "$1 wrote into the player's folders:"; }

cat >"$out/writes.script" <<'SCRIPT'
store set "Cash" int 5
wait 0.5
call Analytics CustomAnalytics LevelisComplete 5
expect analytics "1.0_Level_5_C_0"
screenshot shots/level.png
SCRIPT
content=$(cd "$(dirname "$0")/../../content" && pwd) || exit 1
cd "$out" || exit 1
"$1" --script writes.script --content "$content" --quiet || fail "the runner failed"
untouched "the runner"
"$1" --script writes.script --content "$content" --quiet --store p.db --analytics a.jsonl || fail "the runner failed"
[ -s p.db ] && grep -q Level_5_C_0 a.jsonl || fail "--store p.db and --analytics a.jsonl were not written"
untouched "the runner with --store and --analytics"
if [ -n "$2" ]; then
  SDL_VIDEODRIVER=offscreen "$2" --script writes.script --content "$content" --quiet --size 320x180 ||
    fail "the windowed script run failed"
  [ -s shots/level.png ] || fail "the script's screenshot was not written into the new folder shots/"
  untouched "the windowed script run"
  SDL_VIDEODRIVER=offscreen "$2" --screenshot more/shot.png --frames 2 --content "$content" --quiet --size 320x180 ||
    fail "the screenshot run failed"
  [ -s more/shot.png ] || fail "the screenshot was not written into the new folder more/"
  untouched "the screenshot run"
fi
echo "the player's folders were left alone"
