#!/usr/bin/env bash
# Points and best scores in a real window: a level won under its par shows
# its summary under the title; ending the game asks for initials for the
# best scores; the table shows the row, turns to the fastest times and back
# with the arrow keys, and is reached from the main menu. The screenshots are
# kept in BUILD_DIR/scores-shots for a person to look at.
set -euo pipefail

build="$(cd "${1:?usage: scores.sh BUILD_DIR}" && pwd)"
source_dir="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
for tool in xvfb-run Xvfb xdotool import compare; do
    command -v "$tool" >/dev/null || { echo "FAIL: $tool is missing (scripts/setup.sh installs it)" >&2; exit 1; }
done

shots="$build/scores-shots"
rm -rf "$shots"
mkdir -p "$shots"
tmp="$(mktemp -d "${TMPDIR:-/tmp}/orbrail scores.XXXXXX")"
trap 'rm -rf "$tmp"' EXIT
mkdir -p "$tmp/home" "$tmp/levels"
for dir in gfx snd themes; do ln -s "$source_dir/data/$dir" "$tmp/$dir"; done
# A level without carriages is won in its first frame: 100 seconds under par.
for n in 1 2; do
    cat >"$tmp/levels/par-$n.xml" <<LEVEL
<?xml version="1.0"?>
<level name="Par Run $n" par="100">
  <cannons><cannon pos="160,215" bulletspeed="8" bulletreloadtime="500"><bullets colour-num="3"/></cannon></cannons>
  <trainstations><train speed="1.00"><track><line startpos="10,10" endpos="300,10"/></track><carriages random="0"/></train></trainstations>
</level>
LEVEL
done
cat >"$tmp/levels/Par.gms" <<'GAME'
<?xml version="1.0"?>
<game extralives="5000">
  <level src="par-1.xml" theme="default"/>
  <level src="par-2.xml" theme="default"/>
</game>
GAME

cat >"$tmp/play.sh" <<'INNER'
#!/usr/bin/env bash
set -euo pipefail
game="$1"; home="$2"; shots="$3"
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }
unset SDL_VIDEODRIVER SDL12COMPAT_WINDOW_SCALING SDL12COMPAT_SCALE_METHOD
export SDL_AUDIODRIVER=dummy
cd "$home"
"$game" >"$shots/game.out" 2>&1 &
pid=$!
trap 'kill $pid 2>/dev/null || true' EXIT

window=""
for _ in $(seq 1 600); do
    window="$(xdotool search --name '^Orbrail$' 2>/dev/null | head -1 || true)"
    [ -n "$window" ] && break
    sleep 0.1
done
[ -n "$window" ] || { echo "FAIL: no game window" >&2; cat "$shots/game.out" >&2; exit 1; }
sleep 1
eval "$(xdotool getwindowgeometry --shell "$window")"
left=$X; top=$Y; scale=$(( WIDTH / 320 ))

key() { xdotool key --window "$window" "$1"; sleep "${2:-0.6}"; }
shot() { import -window root -crop "${WIDTH}x${HEIGHT}+${left}+${top}" +repage "$shots/$1.png"; }
differs() {
    local geometry="$(( $3 * scale ))x$(( $4 * scale ))+$(( $1 * scale ))+$(( $2 * scale ))"
    convert "$shots/$5.png" -crop "$geometry" +repage "$shots/a.png"
    convert "$shots/$6.png" -crop "$geometry" +repage "$shots/b.png"
    compare -metric AE "$shots/a.png" "$shots/b.png" null: 2>&1 || true
    rm -f "$shots/a.png" "$shots/b.png"
}

key space                    # the splash screen
key Escape                   # the rules of a first start
shot 01-menu
key Escape 1.2               # "New Game": the only game
key Return 1.5               # its first level, waiting
shot 02-ready
key x 1                      # play: won at once, 100 seconds under par: 5000 points, a life
shot 03-summary
# The summary's lines under the title change the box.
changed="$(differs 20 80 280 80 02-ready 03-summary)"
[ "${changed:-0}" -gt 500 ] || fail "no summary under the won level's title (${changed} pixels)"
# The extra life's note goes beside the HUD's fields: "Time 0 Sum 0" as before.
covered="$(differs 0 226 60 14 02-ready 03-summary)"
[ "${covered:-0}" -lt 50 ] || fail "the extra life's note covers the HUD's fields (${covered} pixels)"
key space 1                  # over the won level's box: "End this game?"
key space 1.5                # yes: 5000 points ask for initials
shot 04-initials
# Beside the name entry the level alone, as it was beside the won level's
# box: no box of the game under the name entry.
under="$(differs 45 95 25 50 03-summary 04-initials)"
[ "${under:-0}" -lt 50 ] || fail "a box of the game shows under the name entry (${under} pixels)"
key Up 0.4                   # A becomes B
key Return 1.5               # Ok
shot 05-best-scores
grep -q 'name="BAA" game="Par.gms" score="5000"' bestscores.xml || fail "bestscores.xml: $(cat bestscores.xml 2>&1)"
key Left 1                   # the fastest times, beside
shot 06-fastest-times
[ "$(differs 0 0 320 240 05-best-scores 06-fastest-times)" -gt 1000 ] || fail "Left did not turn to the fastest times"
key Right 1                  # back to the best scores
shot 07-best-scores-again
[ "$(differs 40 40 240 160 05-best-scores 07-best-scores-again)" -lt 3000 ] ||
    fail "Right did not turn back to the best scores"
key Escape 1.2               # the menu
key b 1.2                    # its Best Scores
shot 08-from-menu
[ "$(differs 40 70 240 100 07-best-scores-again 08-from-menu)" -lt 3000 ] ||
    fail "the menu's B did not open the best scores"
kill $pid 2>/dev/null || true
wait $pid 2>/dev/null || true
[ "$failures" -eq 0 ] || exit 1
echo "ok: screenshots in $shots"
INNER

xvfb-run -a -s "-screen 0 1280x1024x24" bash "$tmp/play.sh" "$build/orbrail" "$tmp/home" "$shots"
