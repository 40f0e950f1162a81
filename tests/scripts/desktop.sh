#!/usr/bin/env bash
# The game in a real window, as a player on a desktop meets it: under Xvfb,
# driven with xdotool, looked at with screenshots. The window fits the
# desktop; a first start offers the rules; a menu button lights up under the
# pointer; a volume slider is dragged; from the menus into a level, the mouse
# turns the cannon; one press of Space only asks, the game is still there;
# without a sound device the game starts silently. The screenshots are kept in
# BUILD_DIR/desktop-shots for a person to look at.
set -euo pipefail

build="$(cd "${1:?usage: desktop.sh BUILD_DIR}" && pwd)"
source_dir="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
for tool in xvfb-run Xvfb xdotool import compare; do
    command -v "$tool" >/dev/null || { echo "FAIL: $tool is missing (scripts/setup.sh installs it)" >&2; exit 1; }
done

shots="$build/desktop-shots"
rm -rf "$shots"
mkdir -p "$shots"
tmp="$(mktemp -d "${TMPDIR:-/tmp}/orbrail desktop.XXXXXX")"
trap 'rm -rf "$tmp"' EXIT
mkdir -p "$tmp/home"
for dir in gfx snd themes levels; do ln -s "$source_dir/data/$dir" "$tmp/$dir"; done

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

# 1280x1024 leaves room for three times 320x240.
eval "$(xdotool getwindowgeometry --shell "$window")"
[ "$WIDTH" = 960 ] && [ "$HEIGHT" = 720 ] || fail "window $WIDTH x $HEIGHT, expected 960 x 720 on a 1280 x 1024 desktop"
left=$X; top=$Y; scale=3

key() { xdotool key --window "$window" "$1"; sleep "${2:-0.6}"; }
shot() { import -window root -crop "${WIDTH}x${HEIGHT}+${left}+${top}" +repage "$shots/$1.png"; }
# Compares a region (game pixels) of two screenshots: the number of pixels
# that differ.
differs() {
    local geometry="$(( $3 * scale ))x$(( $4 * scale ))+$(( $1 * scale ))+$(( $2 * scale ))"
    convert "$shots/$5.png" -crop "$geometry" +repage "$shots/a.png"
    convert "$shots/$6.png" -crop "$geometry" +repage "$shots/b.png"
    compare -metric AE "$shots/a.png" "$shots/b.png" null: 2>&1 || true
    rm -f "$shots/a.png" "$shots/b.png"
}
# Whether a game pixel in a screenshot shows the message boxes' colour
# (154, 53, 104, as the 16-bit screen shows it).
boxed() {
    local rgb r g b
    rgb="$(colour "$@")"
    IFS=, read -r r g b <<<"$rgb"
    [ $(( (r - 154) * (r - 154) + (g - 53) * (g - 53) + (b - 104) * (b - 104) )) -le 48 ]
}
# Takes screenshot NAME until the game pixel X, Y shows a box (up to ten
# seconds: a loaded machine may take a while to open a level): shot_boxed X Y NAME.
shot_boxed() {
    local tries
    for ((tries = 0; tries < 20; tries++)); do
        shot "$3"
        boxed "$1" "$2" "$3" && return 0
        sleep 0.5
    done
    return 1
}
# The colour of a game pixel in a screenshot, as "r,g,b".
colour() {
    convert "$shots/$3.png" -format "%[fx:int(255*u.r)],%[fx:int(255*u.g)],%[fx:int(255*u.b)]" \
        -crop "1x1+$(( $1 * scale + 1 ))+$(( $2 * scale + 1 ))" info:
}

shot 01-splash
key space            # the splash screen
shot 01-how-to-play  # a first start: the rules come up over the menu
differs 0 0 320 240 01-splash 01-how-to-play >/dev/null
key Escape           # closes them
shot 01-menu
# The pointer over "Options" (the fifth of eight buttons, at 32..136 x
# 123..143): it lights up.
xdotool mousemove --window "$window" $(( 300 * scale )) $(( 20 * scale )); sleep 0.6
shot 01-menu-still
xdotool mousemove --window "$window" $(( 84 * scale )) $(( 133 * scale )); sleep 0.6
shot 01-menu-hover
lit="$(differs 32 123 104 20 01-menu-still 01-menu-hover)"
[ "${lit:-0}" -gt 50 ] || fail "no highlight under the pointer (${lit} pixels changed)"
# Options: the music slider's knob (window at 40, 40; slider 72..152 at
# y 75, value 64 of 128: x 112) dragged to the right end.
xdotool click --window "$window" 1; sleep 0.8
shot 01-options
xdotool mousemove --window "$window" $(( 152 * scale )) $(( 115 * scale )); sleep 0.3
xdotool mousedown --window "$window" 1; sleep 0.3
for x in 160 170 180 190 196; do
    xdotool mousemove --window "$window" $(( x * scale )) $(( 115 * scale )); sleep 0.1
done
xdotool mouseup --window "$window" 1; sleep 0.6
shot 01-options-dragged
grep -q 'musicvolume="128"' configuration.xml || fail "the dragged music slider did not reach 128: $(grep -o 'musicvolume="[0-9]*"' configuration.xml || true)"
key Escape           # Ok
key Escape           # the main menu's start key opens the game select
key Return 1.5       # the first game
shot_boxed 30 120 02-level-box || fail "no level box with the controls: $(colour 30 120 02-level-box)"

key x 1              # start the level
shot 03-playing
xdotool mousemove --window "$window" $(( 40 * scale )) $(( 120 * scale )); sleep 0.6
shot 04-aim-left
xdotool mousemove --window "$window" $(( 290 * scale )) $(( 110 * scale )); sleep 0.6
shot 05-aim-right
# The cannon stands at (160, 215): it turned with the pointer.
turned="$(differs 130 180 60 45 04-aim-left 05-aim-right)"
[ "${turned:-0}" -gt 30 ] || fail "the cannon did not follow the mouse (${turned} pixels changed)"

key space 1          # SELECT once: a question, not the end of the game
kill -0 $pid 2>/dev/null || fail "the game ended"
shot_boxed 160 120 06-space-once || fail "no \"End this game?\" box: $(colour 160 120 06-space-once)"
key b 1              # "no"
shot 07-back-to-play
kill -0 $pid 2>/dev/null || fail "the game ended after the answer"
! boxed 160 120 07-back-to-play || fail "the box is still up after \"no\""

xdotool click --window "$window" 1; sleep 0.6
shot 08-fired
kill $pid 2>/dev/null || true
wait $pid 2>/dev/null || true

# Without a sound device the game starts all the same, silently, and says so.
# (a home of its own beside the first, under the same data directories)
silent="$(dirname "$home")/silent"
mkdir -p "$silent"
cd "$silent"
SDL_AUDIODRIVER=no-such-sound-device "$game" >"$shots/silent.out" 2>&1 &
pid=$!
window=""
for _ in $(seq 1 600); do
    window="$(xdotool search --name '^Orbrail$' 2>/dev/null | head -1 || true)"
    [ -n "$window" ] && break
    kill -0 $pid 2>/dev/null || break
    sleep 0.1
done
sleep 1
if kill -0 $pid 2>/dev/null && [ -n "$window" ]; then
    key space
    shot 09-silent-menu
    grep -q "No sound device, playing silently" log.txt || fail "the log does not say the game is silent"
else
    fail "the game did not start without a sound device: $(cat "$shots/silent.out")"
fi
kill $pid 2>/dev/null || true
wait $pid 2>/dev/null || true
[ "$failures" -eq 0 ] || exit 1
echo "ok: screenshots in $shots"
INNER

xvfb-run -a -s "-screen 0 1280x1024x24" bash "$tmp/play.sh" "$build/orbrail" "$tmp/home" "$shots"
