#!/usr/bin/env bash
# The frame benchmark. For bench/busy.xml and every shipped level
# (data/levels/*.xml) it reports, as a table:
#   - instructions per busy frame: the bot plays FRAMES frames, drawing every
#     frame, under valgrind's callgrind, counting only the game's own frame
#     work (not start-up, not the bot's thinking);
#   - frames per second in processor time of orbrail-sim --no-draw, with the
#     bot and without it (the fastest of three runs; start-up excluded);
# and, when Xvfb and xdotool are there, the live game in a window as ./run.sh
# starts it: start to first frame, processor use at the main menu and in play
# (percent of one core) and the resident memory in play.
#
#   bench/run.sh [FRAMES] [SEED]
#
# Environment: BENCH_LEVELS (level files, instead of all of them),
# BENCH_TABLE=0 (only the live figures), BENCH_LIVE=0 (skip the live figures),
# BENCH_JOBS (parallel callgrind runs), BENCH_SHOTS (a folder that receives a
# screenshot of the menu and of play, to see that the live run got there).
# Builds build/ (Release) first when needed.
set -euo pipefail

frames="${1:-600}"
seed="${2:-1}"
source_dir="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$source_dir/build"
sim="$build/orbrail-sim"
game="$build/orbrail"
jobs="${BENCH_JOBS:-4}"
# The no-draw runs play until the level ends or this many frames.
fps_frames=20000

if ! command -v valgrind >/dev/null; then
    echo "bench/run.sh: valgrind is needed (apt-get install valgrind)" >&2
    exit 1
fi

echo "Building orbrail and orbrail-sim (Release) in $build ..." >&2
if [ ! -f "$build/CMakeCache.txt" ]; then
    cmake -S "$source_dir" -B "$build" -DCMAKE_BUILD_TYPE=Release -DORBRAIL_TESTS=OFF >/dev/null
fi
cmake --build "$build" --target orbrail-sim orbrail -j"$jobs" >/dev/null
build_type="$(sed -n 's/^CMAKE_BUILD_TYPE:[A-Z]*=//p' "$build/CMakeCache.txt")"

# A working directory laid out as the game's: home/ beside the data folders.
tmp="$(mktemp -d "${TMPDIR:-/tmp}/orbrail-bench.XXXXXX")"
xvfb_pid=""
game_pid=""
cleanup() {
    [ -n "$game_pid" ] && kill "$game_pid" 2>/dev/null || true
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
    rm -rf "$tmp"
}
trap cleanup EXIT
mkdir -p "$tmp/home" "$tmp/levels"
for d in "$source_dir"/data/*/; do
    d="${d%/}"
    [ "${d##*/}" = levels ] || [ "${d##*/}" = home ] || ln -s "$d" "$tmp/${d##*/}"
done
cp "$source_dir"/data/levels/* "$tmp/levels/"
cp "$source_dir/bench/busy.xml" "$tmp/levels/busy.xml"

levels=()
if [ -n "${BENCH_LEVELS:-}" ]; then
    for l in $BENCH_LEVELS; do levels+=("${l##*/}"); done
else
    levels+=(busy.xml)
    for l in "$source_dir"/data/levels/*.xml; do levels+=("${l##*/}"); done
fi

if [ "${BENCH_TABLE:-1}" != 0 ]; then
# --- Instructions per busy frame, several levels at a time.
export sim tmp frames seed
callgrind_level() { # level
    local out="$tmp/cg.$1"
    (cd "$tmp/home" && valgrind --tool=callgrind --callgrind-out-file="$out.out" --toggle-collect='*playOneFrame*' \
        "$sim" --seed "$seed" --bot --frames "$frames" "../levels/$1" >"$out.json" 2>"$out.log") || true
    local played ir
    played="$(sed -nE 's/.*"frames": ([0-9]+).*/\1/p' "$out.json")"
    ir="$(grep -E '^(summary|totals):' "$out.out" 2>/dev/null | head -n 1 | awk '{print $2}')"
    if [ -n "$played" ] && [ "$played" -gt 0 ] && [ -n "$ir" ]; then
        awk -v ir="$ir" -v n="$played" 'BEGIN { printf "%.0f\n", ir / n }' >"$out.per"
    else
        echo "-" >"$out.per"
    fi
}
export -f callgrind_level
echo "Running ${#levels[@]} levels for $frames frames under callgrind (slow) ..." >&2
printf '%s\n' "${levels[@]}" | xargs -P "$jobs" -I{} bash -c 'callgrind_level "$@"' _ {}

# --- Frames per second in processor time.
fps_of() { # level, extra arguments...
    local level="$1" best=""
    shift
    for _ in 1 2 3; do
        local line
        line="$(cd "$tmp/home" && "$sim" --seed "$seed" --no-draw --timing --frames "$fps_frames" "$@" "../levels/$level" 2>&1 >/dev/null |
            sed -n 's/^processor seconds: \([0-9.]*\) for \([0-9]*\) frames$/\1 \2/p')"
        [ -n "$line" ] || continue
        local fps
        fps="$(awk -v l="$line" 'BEGIN { split(l, a, " "); if (a[1] <= 0) a[1] = 1e-6; printf "%.0f", a[2] / a[1] }')"
        if [ -z "$best" ] || [ "$fps" -gt "$best" ]; then best="$fps"; fi
    done
    echo "${best:--}"
}

echo "Timing the levels without drawing ..." >&2
printf '%s: %s\n' "build" "${build_type:-unknown}; callgrind over $frames frames with the bot, seed $seed"
printf '| %-34s | %16s | %14s | %14s |\n' "Level" "Instr./frame" "fps, bot" "fps, no bot"
printf '|%s|%s|%s|%s|\n' "------------------------------------" "------------------" "----------------" "----------------"
for level in "${levels[@]}"; do
    per="$(cat "$tmp/cg.$level.per")"
    with_bot="$(fps_of "$level" --bot)"
    without="$(fps_of "$level")"
    printf '| %-34s | %16s | %14s | %14s |\n' "${level%.xml}" "$per" "$with_bot" "$without"
done
fi

# --- The live game under Xvfb.
if [ "${BENCH_LIVE:-1}" = 0 ] || ! command -v Xvfb >/dev/null || ! command -v xdotool >/dev/null ||
    ! command -v cc >/dev/null; then
    echo "(live figures skipped: they need Xvfb, xdotool and a C compiler)"
    exit 0
fi

display=""
for n in $(seq 90 140); do
    if [ ! -e "/tmp/.X$n-lock" ] && [ ! -e "/tmp/.X11-unix/X$n" ]; then
        display=":$n"
        break
    fi
done
[ -n "$display" ] || { echo "(live figures skipped: no free X display)"; exit 0; }
Xvfb "$display" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
xvfb_pid=$!
export DISPLAY="$display"
for _ in $(seq 50); do xdotool getmouselocation >/dev/null 2>&1 && break; sleep 0.1; done

# Milliseconds from the start of the process to the first picture it hands
# to its window (bench/first-frame.c, loaded into the game), over several
# starts: "median (fastest-slowest)".
probe="$tmp/first-frame.so"
first_frame="-"
if cc -O2 -shared -fPIC -o "$probe" "$source_dir/bench/first-frame.c" $(pkg-config --cflags sdl) -ldl 2>"$tmp/probe.log"; then
    starts="${BENCH_STARTS:-9}"
    for i in $(seq "$starts"); do
        rm -f "$tmp/first.$i"
        (
            cd "$tmp/home"
            export SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}"
            export FIRST_FRAME_OUT="$tmp/first.$i" FIRST_FRAME_EXIT=1 LD_PRELOAD="$probe"
            export FIRST_FRAME_T0="$EPOCHREALTIME"
            exec "$game"
        ) >/dev/null 2>&1 || true
    done
    first_frame="$(cat "$tmp"/first.* 2>/dev/null | sort -n |
        awk '{ a[NR] = $1 } END { if (NR) printf "%.0f (%.0f-%.0f)", a[int((NR + 1) / 2)], a[1], a[NR]; else print "-" }')"
else
    echo "(start to first frame skipped: the probe did not build, see $tmp/probe.log)" >&2
fi

# Processor ticks of the whole process and of its main thread alone (the
# game's own work; SDL's audio and event threads are the others).
cpu_ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }
main_ticks() { awk '{print $14 + $15}' "/proc/$1/task/$1/stat"; }
# Percent of one core the process, and its main thread, used over the next
# SECONDS: "process / main thread".
cpu_percent() { # pid seconds
    local hz before after main_before main_after
    hz="$(getconf CLK_TCK)"
    before="$(cpu_ticks "$1")"
    main_before="$(main_ticks "$1")"
    sleep "$2"
    after="$(cpu_ticks "$1")"
    main_after="$(main_ticks "$1")"
    awk -v a="$before" -v b="$after" -v c="$main_before" -v d="$main_after" -v hz="$hz" -v s="$2" \
        'BEGIN { printf "%.1f / %.1f", (b - a) * 100 / hz / s, (d - c) * 100 / hz / s }'
}
window_key() { xdotool search --name '^Orbrail$' | head -n 1; }

echo "Starting the game under Xvfb ($display) ..." >&2
(
    cd "$tmp/home"
    export SDL12COMPAT_WINDOW_SCALING="${SDL12COMPAT_WINDOW_SCALING:-2}"
    export SDL12COMPAT_SCALE_METHOD="${SDL12COMPAT_SCALE_METHOD:-nearest}"
    export SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}"
    exec "$game"
) >"$tmp/game.out" 2>&1 &
game_pid=$!
for _ in $(seq 100); do [ -n "$(window_key)" ] && break; sleep 0.1; done
win="$(window_key)"
sleep 1
# The splash screen gives way to the main menu on a key.
xdotool key --window "$win" space
sleep 2
menu_cpu="$(cpu_percent "$game_pid" 5)"
[ -n "${BENCH_SHOTS:-}" ] && import -window "$win" "$BENCH_SHOTS/menu.png"
# New game (Escape), the first game of the list, Load, then the level starts
# on a key; the trains roll while the player does nothing.
xdotool key --window "$win" Escape
sleep 2
scale="${SDL12COMPAT_WINDOW_SCALING:-2}"
xdotool mousemove --window "$win" $((95 * scale)) $((80 * scale)) click 1
sleep 0.5
xdotool key --window "$win" Return
sleep 4
# Any key but the game's own (space leaves it) starts the level.
xdotool key --window "$win" x
sleep 3
play_cpu="$(cpu_percent "$game_pid" 5)"
[ -n "${BENCH_SHOTS:-}" ] && import -window "$win" "$BENCH_SHOTS/play.png"
rss="$(awk '/^VmRSS:/ {printf "%.0f", $2 / 1024}' "/proc/$game_pid/status")"
kill "$game_pid" 2>/dev/null || true
wait "$game_pid" 2>/dev/null || true
game_pid=""

echo
echo "Live, under Xvfb, window scaling ${SDL12COMPAT_WINDOW_SCALING:-2}, renderer ${SDL_RENDER_DRIVER:-as the game chooses}:"
printf '| %-36s | %12s |\n' "Measure" "Value"
printf '|%s|%s|\n' "--------------------------------------" "--------------"
printf '| %-36s | %12s |\n' "Start to first frame, ms (median of ${BENCH_STARTS:-9})" "$first_frame"
printf '| %-36s | %12s |\n' "CPU at the main menu, % of one core" "$menu_cpu"
printf '| %-36s | %12s |\n' "CPU in play, % of one core" "$play_cpu"
printf '| %-36s | %12s |\n' "Resident memory in play, MB" "$rss"
echo "(CPU: the whole process / its main thread, without SDL's audio and event threads)"
