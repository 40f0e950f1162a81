#!/usr/bin/env bash
# The game's picture in a real window on a 1920x1080 desktop (or on each of
# WINDOW_DESKTOPS, say "1280x720 1280x1024 1920x1080 3840x2160"), under a
# window manager that holds the window at a size of its own (matchbox) and
# without one. In the menu, a level, the level editor and a play-test from it, the
# window, scaled down by the scale the game chose, is the picture the game
# drew (it writes it to picture.bmp when sent SIGUSR1): sharp, whole, centred
# in a black border, nothing stale and nothing in a corner; the scale is the
# largest whole number that fits; clicks land on the buttons drawn under
# them (the first start's help, the editor's tool bars) and a click in the
# border on nothing; F11 shows the picture on the whole desktop and F11
# again gives the window back. The screenshots stay in
# BUILD_DIR/window-shots for a person to look at.
set -euo pipefail

build="$(cd "${1:?usage: window.sh BUILD_DIR}" && pwd)"
source_dir="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
for tool in xvfb-run Xvfb xdotool import compare matchbox-window-manager; do
    command -v "$tool" >/dev/null || { echo "FAIL: $tool is missing (scripts/setup.sh installs it)" >&2; exit 1; }
done

shots="$build/window-shots"
rm -rf "$shots"
mkdir -p "$shots"
tmp="$(mktemp -d "${TMPDIR:-/tmp}/orbrail window.XXXXXX")"
trap 'rm -rf "$tmp"' EXIT

cat >"$tmp/look.sh" <<'INNER'
#!/usr/bin/env bash
set -euo pipefail
game="$1"; home="$2"; shots="$3"; manager="$4"; desktop="$5"
tmp="$(mktemp -d)"
failures=0
fail() { echo "FAIL ($manager, $desktop): $*" >&2; failures=$((failures + 1)); }
# The scales to expect: without a window manager the game's window takes the
# largest whole scale that leaves a tenth of the desktop each way; matchbox
# holds it at the whole desktop, filled at the largest scale that fits, as
# full screen is.
dw="${desktop%x*}"; dh="${desktop#*x}"
fits() { local a=$(($1 / $3)) d=$(($2 / $4)); a=$((a < d ? a : d)); echo $((a > 1 ? a : 1)); }
full_play="$(fits "$dw" "$dh" 320 240)"
full_editor="$(fits "$dw" "$dh" 640 480)"
if [ "$manager" = matchbox ]; then
    play_scale="$full_play"; editor_scale="$full_editor"
else
    play_scale="$(fits $((dw * 9 / 10)) $((dh * 9 / 10)) 320 240)"
    editor_scale="$(fits $((dw * 9 / 10)) $((dh * 9 / 10)) 640 480)"
fi
shot="$manager-$desktop"
unset SDL_VIDEODRIVER SDL12COMPAT_WINDOW_SCALING SDL12COMPAT_SCALE_METHOD
export SDL_AUDIODRIVER=dummy
if [ "$manager" = matchbox ]; then
    matchbox-window-manager -use_titlebar no >/dev/null 2>&1 &
    wm=$!
    sleep 0.5
fi
cd "$home"
"$game" >"$shots/$shot-game.out" 2>&1 &
pid=$!
trap 'kill $pid 2>/dev/null || true; [ -n "${wm:-}" ] && kill $wm 2>/dev/null || true; rm -rf "$tmp"' EXIT

window=""
for _ in $(seq 1 600); do
    window="$(xdotool search --name '^Orbrail$' 2>/dev/null | head -1 || true)"
    [ -n "$window" ] && break
    sleep 0.1
done
[ -n "$window" ] || { echo "FAIL: no game window" >&2; cat "$shots/$shot-game.out" >&2; exit 1; }
sleep 1

# The picture as the game drew it, into $1.
picture() {
    rm -f picture.bmp
    kill -USR1 $pid
    for _ in $(seq 1 50); do [ -f picture.bmp ] && break; sleep 0.05; done
    [ -f picture.bmp ] || { fail "no picture.bmp after SIGUSR1"; return 1; }
    mv picture.bmp "$1"
}
# How the picture lies in the window: width height scale left top
# (window-relative), and the window's place on the desktop.
layout() {
    eval "$(xdotool getwindowgeometry --shell "$window")"
    read -r pw ph <<<"$(identify -format '%w %h' "$1")"
    local across=$((WIDTH / pw)) down=$((HEIGHT / ph))
    scale=$((across < down ? across : down))
    [ "$scale" -ge 1 ] || scale=1
    left=$(((WIDTH - pw * scale) / 2))
    top=$(((HEIGHT - ph * scale) / 2))
}
# The window pixel at the middle of picture pixel ($1, $2).
at() { echo "$((left + $1 * scale + scale / 2)) $((top + $2 * scale + scale / 2))"; }
click() {
    read -r x y <<<"$(at "$1" "$2")"
    xdotool mousemove --window "$window" "$x" "$y" click 1
    sleep "${3:-0.8}"
}
key() { xdotool key --window "$window" "$1"; sleep "${2:-0.8}"; }

# Compares the window with the game's picture: $1 names the screen, $2 the
# scale expected. Tries again while the picture moves under the camera.
check() {
    local name="$1" want="$2" tries=0 differ
    while :; do
        tries=$((tries + 1))
        picture "$shots/$shot-$name-picture.bmp" || return 0
        layout "$shots/$shot-$name-picture.bmp"
        import -window root -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" +repage "$shots/$shot-$name-window.png"
        picture "$tmp_picture" || return 0
        differ="$(compare -metric AE "$shots/$shot-$name-picture.bmp" "$tmp_picture" null: 2>&1 || true)"
        [ "$differ" = 0 ] && break
        [ "$tries" -lt 8 ] || { fail "$name: the picture never held still"; return 0; }
    done
    [ "$scale" = "$want" ] || fail "$name: scale $scale in a ${WIDTH}x${HEIGHT} window, expected $want"
    convert "$shots/$shot-$name-window.png" -crop "$((pw * scale))x$((ph * scale))+$left+$top" +repage \
        -sample "${pw}x${ph}" "$tmp/scaled.png"
    differ="$(compare -metric AE "$tmp/scaled.png" "$shots/$shot-$name-picture.bmp" null: 2>&1 || true)"
    [ "$differ" = 0 ] || fail "$name: $differ pixels of the window differ from the picture"
    # Sharp: every pixel of a scale by scale block is the same.
    convert "$shots/$shot-$name-window.png" -crop "$((pw * scale))x$((ph * scale))+$left+$top" +repage \
        -scale "${pw}x${ph}" "$tmp/averaged.png"
    differ="$(compare -metric AE "$tmp/averaged.png" "$tmp/scaled.png" null: 2>&1 || true)"
    [ "$differ" = 0 ] || fail "$name: $differ blocks of the window are not sharp"
    # Nothing but black round the picture.
    local border
    border="$(convert "$shots/$shot-$name-window.png" -fill black \
        -draw "rectangle $left,$top $((left + pw * scale - 1)),$((top + ph * scale - 1))" -format '%[fx:maxima]' info:)"
    [ "$border" = 0 ] || fail "$name: the border is not black (brightest $border)"
}
tmp_picture="$tmp/again.bmp"

# The largest whole scale that fits: the window the game asks for on this
# desktop, or the whole desktop that matchbox holds it at.
key space                      # the splash screen
check how-to-play "$play_scale" # shown at a first start
click 160 224 1                # its "Close" button
check menu "$play_scale"
[ "$(compare -metric AE "$shots/$shot-how-to-play-picture.bmp" "$shots/$shot-menu-picture.bmp" null: 2>&1 || true)" != 0 ] ||
    fail "the click on \"Close\" did not close the first start's help"

if [ "$manager" = matchbox ]; then
    # A click in the border, left of the picture, lands on nothing.
    xdotool mousemove --window "$window" $((left / 2)) $((top + 120 * scale)) click 1
    sleep 0.8
    picture "$tmp/after.bmp"
    [ "$(compare -metric AE "$shots/$shot-menu-picture.bmp" "$tmp/after.bmp" null: 2>&1 || true)" = 0 ] ||
        fail "a click in the border changed the menu"
fi

# F11: the whole desktop, filled at the largest scale that fits; F11 again:
# the window as it was, nothing of the full screen left in it.
eval "$(xdotool getwindowgeometry --shell "$window")"
before="${WIDTH}x${HEIGHT}+$X+$Y"
key F11 2
check menu-full-screen "$full_play"
[ "${WIDTH}x${HEIGHT}+$X+$Y" = "$desktop+0+0" ] ||
    fail "full screen is ${WIDTH}x${HEIGHT} at $X,$Y, not the desktop's $desktop"
key F11 2
check menu-window "$play_scale"
[ "${WIDTH}x${HEIGHT}+$X+$Y" = "$before" ] || fail "F11 twice gave a ${WIDTH}x${HEIGHT}+$X+$Y window, not $before"

key Escape 1.2                 # "New Game"
check game-select "$play_scale"
key Return 2                   # the first game: its first level, waiting
check level "$play_scale"
key space 1                    # any key starts it, Space too
key space 1                    # in play: "End this game?"
key space 1.5                  # yes: back to the menu
check menu-again "$play_scale"

key e 1.5                      # the level editor
check editor "$editor_scale"
[ "$pw" = 640 ] || fail "no editor"
click 159 461                  # the line tool
click 0 40
click 150 40
check editor-track "$editor_scale"
click 89 461 1.5               # play-test
check play-test "$play_scale"
[ "$pw" = 320 ] || fail "the click on the play button did not start a play-test"
key Escape 1.5
check editor-again "$editor_scale"
[ "$pw" = 640 ] || fail "Escape did not bring the editor back"

kill $pid 2>/dev/null || true
wait $pid 2>/dev/null || true
[ "$failures" -eq 0 ] || exit 1
echo "ok ($manager, $desktop)"
INNER

status=0
for desktop in ${WINDOW_DESKTOPS:-1920x1080}; do
    for manager in matchbox none; do
        rm -rf "$tmp/home"
        mkdir -p "$tmp/home"
        for dir in gfx snd themes; do ln -sfn "$source_dir/data/$dir" "$tmp/$dir"; done
        rm -rf "$tmp/levels"
        cp -r "$source_dir/data/levels" "$tmp/levels"
        xvfb-run -a -s "-screen 0 ${desktop}x24" bash "$tmp/look.sh" "$build/orbrail" "$tmp/home" "$shots" "$manager" \
            "$desktop" || status=1
    done
done
[ "$status" -eq 0 ] && echo "ok: screenshots in $shots"
exit "$status"
