#!/usr/bin/env bash
# The level editor in a real window, as an author meets it: under Xvfb,
# driven with xdotool, looked at with screenshots. A line is drawn with two
# clicks, undone and redone with the keys, its end point dragged with the
# mouse; F1 shows the help; Escape with unsaved changes asks first, and
# Cancel keeps the work.
# The screenshots are kept in BUILD_DIR/editor-shots for a person to look at.
set -euo pipefail

build="$(cd "${1:?usage: editor-desktop.sh BUILD_DIR}" && pwd)"
source_dir="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
for tool in xvfb-run Xvfb xdotool import compare; do
    command -v "$tool" >/dev/null || { echo "FAIL: $tool is missing (scripts/setup.sh installs it)" >&2; exit 1; }
done

shots="$build/editor-shots"
rm -rf "$shots"
mkdir -p "$shots"
tmp="$(mktemp -d "${TMPDIR:-/tmp}/orbrail editor.XXXXXX")"
trap 'rm -rf "$tmp"' EXIT
mkdir -p "$tmp/home" "$tmp/levels"
for dir in gfx snd themes; do ln -s "$source_dir/data/$dir" "$tmp/$dir"; done
# The editor saves among the levels: a copy of them.
cp "$source_dir"/data/levels/* "$tmp/levels/"

cat >"$tmp/edit.sh" <<'INNER'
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

find_window() {
    window=""
    for _ in $(seq 1 600); do
        window="$(xdotool search --name "$1" 2>/dev/null | head -1 || true)"
        [ -n "$window" ] && return 0
        sleep 0.1
    done
    return 1
}
find_window '^Orbrail$' || { echo "FAIL: no game window" >&2; cat "$shots/game.out" >&2; exit 1; }
sleep 1
xdotool key --window "$window" space; sleep 0.6    # the splash screen
xdotool key --window "$window" Escape; sleep 0.6   # the rules of a first start
xdotool key --window "$window" e; sleep 1.5        # the level editor
find_window 'level editor' || { echo "FAIL: no editor window" >&2; cat "$shots/game.out" >&2; exit 1; }
sleep 0.5
eval "$(xdotool getwindowgeometry --shell "$window")"
left=$X; top=$Y
scale=$(( WIDTH / 640 ))
[ "$scale" -ge 1 ] && [ "$HEIGHT" = $(( 480 * scale )) ] || fail "editor window $WIDTH x $HEIGHT"

key() { xdotool key --window "$window" "$1"; sleep "${2:-0.6}"; }
move() { xdotool mousemove --window "$window" $(( $1 * scale + scale / 2 )) $(( $2 * scale + scale / 2 )); sleep 0.15; }
click() { move "$1" "$2"; xdotool click --window "$window" 1; sleep 0.4; }
shot() { import -window root -crop "${WIDTH}x${HEIGHT}+${left}+${top}" +repage "$shots/$1.png"; }
# The number of pixels that differ in a region (editor pixels) of two shots.
differs() {
    local geometry="$(( $3 * scale ))x$(( $4 * scale ))+$(( $1 * scale ))+$(( $2 * scale ))"
    convert "$shots/$5.png" -crop "$geometry" +repage "$shots/a.png"
    convert "$shots/$6.png" -crop "$geometry" +repage "$shots/b.png"
    compare -metric AE "$shots/a.png" "$shots/b.png" null: 2>&1 || true
    rm -f "$shots/a.png" "$shots/b.png"
}
# Whether an editor pixel shows the question box's colour (154, 53, 104).
boxed() {
    local rgb r g b
    rgb="$(convert "$shots/$3.png" -format "%[fx:int(255*u.r)],%[fx:int(255*u.g)],%[fx:int(255*u.b)]" \
        -crop "1x1+$(( $1 * scale ))+$(( $2 * scale ))" info:)"
    IFS=, read -r r g b <<<"$rgb"
    [ $(( (r - 154) * (r - 154) + (g - 53) * (g - 53) + (b - 104) * (b - 104) )) -le 48 ]
}

move 300 200
shot 01-empty
# The line tool: the first button of the track tool bar (from x 140, 38 high
# at the bottom); then the line's start and end.
click 159 461
click 40 80
click 200 80
move 300 200
shot 02-drawn
drawn="$(differs 60 70 120 20 01-empty 02-drawn)"
[ "${drawn:-0}" -gt 100 ] || fail "no line drawn (${drawn} pixels changed)"

xdotool windowfocus "$window" 2>/dev/null || true; xdotool key ctrl+z; sleep 0.6
shot 03-undone
undone="$(differs 60 70 120 20 01-empty 03-undone)"
[ "${undone:-1}" -eq 0 ] || fail "the line is still there after Ctrl+Z (${undone} pixels differ)"
xdotool key ctrl+y; sleep 0.6
shot 04-redone
redone="$(differs 60 70 120 20 02-drawn 04-redone)"
[ "${redone:-1}" -eq 0 ] || fail "Ctrl+Y did not bring the line back (${redone} pixels differ)"

# The end point dragged down: the line follows it.
move 200 80
xdotool mousedown --window "$window" 1; sleep 0.3
for y in 90 110 130 150 160; do move 220 "$y"; sleep 0.1; done
xdotool mouseup --window "$window" 1; sleep 0.6
move 300 200
shot 05-dragged
dragged="$(differs 130 100 80 50 04-redone 05-dragged)"
[ "${dragged:-0}" -gt 50 ] || fail "the dragged end point did not move the line (${dragged} pixels changed)"

# F1 shows the keys and the tools in a box on the editor's screen; any key
# closes it.
key F1 1
shot 06-help
boxed 320 240 06-help || fail "no help box after F1"
boxed 80 80 06-help || fail "the help box does not reach the left part of the screen"
key space 1
shot 06-help-closed
! boxed 320 240 06-help-closed || fail "the help box is still up after a key"

# Escape with unsaved work asks; Cancel keeps it.
key Escape 1
shot 06-asked
boxed 320 240 06-asked || fail "no question before quitting with unsaved changes"
kill -0 $pid 2>/dev/null || fail "the game ended"
key c 1
shot 07-cancelled
kill -0 $pid 2>/dev/null || fail "the game ended after Cancel"
! boxed 320 240 07-cancelled || fail "the question is still up after Cancel"
kept="$(differs 0 60 320 120 05-dragged 07-cancelled)"
[ "${kept:-1}" -lt 50 ] || fail "the work changed after Cancel (${kept} pixels differ)"

kill $pid 2>/dev/null || true
wait $pid 2>/dev/null || true
[ "$failures" -eq 0 ] || exit 1
echo "ok: screenshots in $shots"
INNER

xvfb-run -a -s "-screen 0 1280x1024x24" bash "$tmp/edit.sh" "$build/orbrail" "$tmp/home" "$shots"
