#!/usr/bin/env bash
# How long the level editor keeps an author waiting: the game in a window
# under Xvfb (1920x1080, no window manager) loads bench/long-tracks.xml, the
# checker's worst case, into the editor and takes CLICKS pairs of clicks at
# uneven moments: the line tool, then the canvas (a section added, an edit
# the checker must see).
# A probe in the game (bench/input-latency.c) times each click from the
# frame's look at the input before it to the picture that answers it (the
# longest a click can wait), and every frame's length and processor time.
# Prints the median and the longest of the waits, the longest frame and the
# most processor time a frame took (on a busy machine the waits also hold
# the time the game waited for a processor).
#   bench/editor-latency.sh [CLICKS] [GAME]
# GAME defaults to build/orbrail (Release), built when needed.
set -euo pipefail
clicks="${1:-20}"
source_dir="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
game="${2:-$source_dir/build/orbrail}"
if [ -z "${2:-}" ]; then
    [ -f "$source_dir/build/CMakeCache.txt" ] ||
        cmake -S "$source_dir" -B "$source_dir/build" -DCMAKE_BUILD_TYPE=Release -DORBRAIL_TESTS=OFF >/dev/null
    cmake --build "$source_dir/build" --target orbrail -j4 >/dev/null
fi
for tool in Xvfb xdotool cc; do
    command -v "$tool" >/dev/null || { echo "bench/editor-latency.sh: $tool is needed" >&2; exit 1; }
done
tmp="$(mktemp -d "${TMPDIR:-/tmp}/orbrail-latency.XXXXXX")"
xvfb_pid=""
game_pid=""
cleanup() {
    [ -n "$game_pid" ] && kill "$game_pid" 2>/dev/null || true
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
    rm -rf "$tmp"
}
trap cleanup EXIT
mkdir -p "$tmp/home" "$tmp/levels"
for dir in gfx snd themes; do ln -s "$source_dir/data/$dir" "$tmp/$dir"; done
cp "$source_dir"/data/levels/* "$tmp/levels/"
cp "$source_dir/bench/long-tracks.xml" "$tmp/levels/"
cc -O2 -shared -fPIC -o "$tmp/probe.so" "$source_dir/bench/input-latency.c" $(pkg-config --cflags sdl) -ldl

display=""
for n in $(seq 90 140); do
    if [ ! -e "/tmp/.X$n-lock" ] && [ ! -e "/tmp/.X11-unix/X$n" ]; then display=":$n"; break; fi
done
[ -n "$display" ] || { echo "bench/editor-latency.sh: no free X display" >&2; exit 1; }
Xvfb "$display" -screen 0 1920x1080x24 -nolisten tcp >/dev/null 2>&1 &
xvfb_pid=$!
export DISPLAY="$display"
for _ in $(seq 50); do xdotool getmouselocation >/dev/null 2>&1 && break; sleep 0.1; done

out="$tmp/latency.txt"
(
    cd "$tmp/home"
    unset SDL_VIDEODRIVER SDL12COMPAT_WINDOW_SCALING SDL12COMPAT_SCALE_METHOD
    export SDL_AUDIODRIVER=dummy LD_PRELOAD="$tmp/probe.so" LATENCY_OUT="$out" LATENCY_FRAMES="$tmp/frames.txt"
    exec "$game"
) >"$tmp/game.out" 2>&1 &
game_pid=$!
window=""
for _ in $(seq 100); do
    window="$(xdotool search --name '^Orbrail$' 2>/dev/null | head -1 || true)"
    [ -n "$window" ] && break
    sleep 0.1
done
[ -n "$window" ] || { echo "bench/editor-latency.sh: no game window" >&2; cat "$tmp/game.out" >&2; exit 1; }
sleep 1
key() { xdotool key --window "$window" "$1"; sleep "${2:-0.6}"; }
# A click at picture pixel ($1, $2) of a picture $3 pixels wide.
click() {
    eval "$(xdotool getwindowgeometry --shell "$window")"
    local pw="$3" ph=$(($3 * 3 / 4))
    local s=$((WIDTH / pw < HEIGHT / ph ? WIDTH / pw : HEIGHT / ph))
    xdotool mousemove --window "$window" $(((WIDTH - pw * s) / 2 + $1 * s + s / 2)) $(((HEIGHT - ph * s) / 2 + $2 * s + s / 2)) click 1
}
key space                       # the splash screen
key Escape                      # the rules of a first start
key e 1.5                       # the level editor
click 19 461 640; sleep 0.8     # Load
xdotool type --window "$window" --delay 30 "long-tracks.xml"
key Return 3                    # the level, checked once
: >"$out"
rm -f "$tmp/frames.txt"
# Uneven moments: a click falls anywhere in a frame and in a check.
pause() { sleep "0.$((300 + ($1 * 211) % 500))"; }
for i in $(seq "$clicks"); do
    click 159 461 640           # the line tool
    pause "$i"
    click $((20 + (i * 37) % 280)) $((30 + (i * 53) % 180)) 640
    pause $((i + 7))            # a section from the track's end to there
done
[ -n "${BENCH_SHOTS:-}" ] && import -window "$window" "$BENCH_SHOTS/editor-latency.png"
kill "$game_pid"
wait "$game_pid" 2>/dev/null || true
game_pid=""
longest="$(sort -n -k1 "$tmp/frames.txt" | tail -n 1 | awk '{ print $1 }')"
busiest="$(sort -n -k2 "$tmp/frames.txt" | tail -n 1 | awk '{ print $2 }')"
timed="$(wc -l <"$out")"
[ "$timed" -gt 0 ] || { echo "no clicks were timed"; exit 1; }
# The median and the longest of column $1.
stats() { awk -v c="$1" '{ print $c }' "$out" | sort -n | awk '{ v[NR] = $1 } END { printf "median %.1f ms, longest %.1f ms", v[int((NR + 1) / 2)], v[NR] }'; }
echo "editor, 16 long tracks, $timed clicks: click to picture $(stats 2)" \
    "(the game's own work for a click: $(stats 1)); longest frame $longest ms;" \
    "most processor time in a frame $busiest ms"
