#!/usr/bin/env bash
# The frame benchmark. For bench/busy.xml and every shipped level
# (data/levels/*.xml) it reports, as a table:
#   - instructions per busy frame: the bot plays FRAMES frames, drawing every
#     frame, under valgrind's callgrind, counting only the game's own frame
#     work (not start-up, not the bot's thinking);
#   - frames per second in processor time of orbrail-sim --no-draw, with the
#     bot and without it (the fastest of three runs; start-up excluded);
# and, when Xvfb and xdotool are there, the live game in a window as ./run.sh
# starts it on a desktop of BENCH_DESKTOP (default 1920x1080, no window
# manager): start to first frame, processor use at the main menu, in play and
# in the level editor left alone (percent of one core) and the resident
# memory in play, at the scale the game chooses and, with BENCH_SCALES (say
# "3"), at the scales named too (the player's SDL12COMPAT_WINDOW_SCALING);
# with valgrind, the instructions the game takes to present a frame of play
# (BENCH_PRESENT_SCALE, default 3).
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
desktop="${BENCH_DESKTOP:-1920x1080}"
Xvfb "$display" -screen 0 "${desktop}x24" -nolisten tcp >/dev/null 2>&1 &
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

# Processor time in nanoseconds (the scheduler's own count, finer than the
# 10 ms ticks of /proc/PID/stat) of the whole process, its threads summed,
# and of its main thread alone (the game's own work; SDL's audio thread is
# the other).
cpu_ns() { cat /proc/"$1"/task/*/schedstat 2>/dev/null | awk '{ s += $1 } END { printf "%.0f", s }'; }
main_ns() { awk '{print $1}' "/proc/$1/task/$1/schedstat"; }
# Percent of one core the process, and its main thread, used over the next
# SECONDS: "process / main thread".
cpu_percent() { # pid seconds
    local before after main_before main_after
    before="$(cpu_ns "$1")"
    main_before="$(main_ns "$1")"
    sleep "$2"
    after="$(cpu_ns "$1")"
    main_after="$(main_ns "$1")"
    awk -v a="$before" -v b="$after" -v c="$main_before" -v d="$main_after" -v s="$2" \
        'BEGIN { printf "%.2f / %.2f", (b - a) / 1e7 / s, (d - c) / 1e7 / s }'
}

# The game's window and where its picture lies in it: a picture $1 pixels
# wide (4:3) at the largest whole scale, centred.
window_key() { xdotool search --name '^Orbrail$' 2>/dev/null | head -n 1 || true; }
# Clicks picture pixel ($1, $2) of a picture $3 pixels wide.
click_at() {
    eval "$(xdotool getwindowgeometry --shell "$win")"
    local pw="$3" ph=$(($3 * 3 / 4))
    local s=$((WIDTH / pw < HEIGHT / ph ? WIDTH / pw : HEIGHT / ph))
    [ "$s" -ge 1 ] || s=1
    xdotool mousemove --window "$win" $(((WIDTH - pw * s) / 2 + $1 * s + s / 2)) $(((HEIGHT - ph * s) / 2 + $2 * s + s / 2)) click 1
}
window_size() { eval "$(xdotool getwindowgeometry --shell "$win")"; echo "${WIDTH}x${HEIGHT}"; }

# Starts the game (with the command before it, if any: valgrind) in a fresh
# home, with the player's scale $1 (empty for the game's choice).
start_game() { # scale [command...]
    local scale="$1"
    shift
    rm -rf "$tmp/home"
    mkdir -p "$tmp/home"
    (
        cd "$tmp/home"
        unset SDL12COMPAT_WINDOW_SCALING SDL12COMPAT_SCALE_METHOD
        [ -n "$scale" ] && export SDL12COMPAT_WINDOW_SCALING="$scale"
        export SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}"
        exec "$@" "$game"
    ) >"$tmp/game.out" 2>&1 &
    game_pid=$!
    win=""
    for _ in $(seq 600); do win="$(window_key)"; [ -n "$win" ] && break; sleep 0.1; done
}
stop_game() {
    kill "$game_pid" 2>/dev/null || true
    wait "$game_pid" 2>/dev/null || true
    game_pid=""
}
# From the splash screen to the first level of the first game, its trains
# rolling: the menu's figure is taken on the way.
to_menu() {
    sleep 1
    xdotool key --window "$win" space      # the splash screen
    sleep 1.5
    xdotool key --window "$win" Escape     # the rules, offered at a first start
    sleep 2
}
to_play() {
    xdotool key --window "$win" Escape     # New Game
    sleep 2
    xdotool key --window "$win" Return     # the first game: its level waits
    sleep 3
    # Any key but the game's own (space leaves it) starts the level.
    xdotool key --window "$win" x
    sleep 3
}
# Out of the level to the menu ("End this game?", yes), then the editor.
to_editor() {
    xdotool key --window "$win" space
    sleep 1
    xdotool key --window "$win" space
    sleep 1.5
    xdotool key --window "$win" e
    sleep 3
}

# One live run: "menu play editor rss window-in-play" figures.
live_run() { # scale
    start_game "$1"
    [ -n "$win" ] || { echo "- - - - -"; stop_game; return; }
    to_menu
    local menu play editor rss size
    menu="$(cpu_percent "$game_pid" "${BENCH_SECONDS:-10}")"
    [ -n "${BENCH_SHOTS:-}" ] && import -window "$win" "$BENCH_SHOTS/menu${1:+-$1x}.png"
    to_play
    size="$(window_size)"
    play="$(cpu_percent "$game_pid" "${BENCH_SECONDS:-10}")"
    [ -n "${BENCH_SHOTS:-}" ] && import -window "$win" "$BENCH_SHOTS/play${1:+-$1x}.png"
    rss="$(awk '/^VmRSS:/ {printf "%.0f", $2 / 1024}' "/proc/$game_pid/status")"
    to_editor
    # The pointer rests outside the window: nothing happens.
    xdotool mousemove 0 0
    sleep 1
    editor="$(cpu_percent "$game_pid" "${BENCH_SECONDS:-10}")"
    [ -n "${BENCH_SHOTS:-}" ] && import -window "$win" "$BENCH_SHOTS/editor${1:+-$1x}.png"
    stop_game
    echo "$menu|$play|$editor|$rss|$size"
}

echo "Starting the game under Xvfb ($display, $desktop) ..." >&2
runs=("")
for s in ${BENCH_SCALES:-}; do runs+=("$s"); done
results=()
for s in "${runs[@]}"; do results+=("$(live_run "$s")"); done

# Instructions to present a frame of play: the game under callgrind, counting
# only Presenter::present (scaling what changed and handing it to the
# window; the frame loop's own presentScreen is inlined where it is called,
# so callgrind never sees it entered; BENCH_PRESENT_FUNCTION names another,
# as SDL_Flip for a game that has none), divided by the frames it presented.
present="-"
present_scale="${BENCH_PRESENT_SCALE:-3}"
if [ "${BENCH_PRESENT:-1}" != 0 ]; then
    echo "Counting the instructions to present a frame of play at ${present_scale}x (slow) ..." >&2
    start_game "$present_scale" valgrind --tool=callgrind --callgrind-out-file="$tmp/present.out" \
        --compress-strings=no --toggle-collect="${BENCH_PRESENT_FUNCTION:-Presenter::present()}"
    if [ -n "$win" ]; then
        # As to_menu and to_play, slowly: the game runs many times slower.
        sleep 5
        for k in space Escape Escape Return x; do
            xdotool key --window "$win" "$k"
            sleep 8
        done
        [ -n "${BENCH_SHOTS:-}" ] && import -window "$win" "$BENCH_SHOTS/present-play.png"
        # Only the frames of play: the counts start again here.
        callgrind_control -z "$game_pid" >/dev/null 2>&1 || true
        sleep 20
        callgrind_control -d "$game_pid" >/dev/null 2>&1 || true
        sleep 2
    fi
    stop_game
    # The dump asked for holds the frames of play; the frames that handed
    # something to the window are the calls of SDL_Flip or, without any,
    # of SDL_UpdateRect(s).
    dump="$tmp/present.out.1"
    if [ -f "$dump" ]; then
        ir="$(sed -n 's/^summary: \([0-9]*\).*/\1/p' "$dump" | head -n 1)"
        frames="$(awk '
            /^cfn=/ { cfn = substr($0, 5) }
            /^calls=/ {
                split($0, c, "[= ]")
                if (cfn == "SDL_Flip") flips += c[2]
                if (cfn == "SDL_UpdateRects" || cfn == "SDL_UpdateRect") updates += c[2]
            }
            END { print (flips > 0 ? flips : updates + 0) }' "$dump")"
        if [ -n "$ir" ] && [ "${frames:-0}" -gt 0 ]; then
            present="$(awk -v ir="$ir" -v n="$frames" 'BEGIN { printf "%.2f M (%d frames)", ir / n / 1e6, n }')"
        else
            echo "(no frame of play presented under callgrind: the game did not reach play in time?)" >&2
        fi
    fi
fi

echo
echo "Live, under Xvfb $desktop without a window manager, renderer ${SDL_RENDER_DRIVER:-as the game chooses}:"
printf '| %-44s | %16s |\n' "Measure" "Value"
printf '|%s|%s|\n' "----------------------------------------------" "------------------"
printf '| %-44s | %16s |\n' "Start to first frame, ms (median of ${BENCH_STARTS:-9})" "$first_frame"
for k in "${!runs[@]}"; do
    IFS='|' read -r menu play editor rss size <<<"${results[$k]}"
    if [ -n "${runs[$k]}" ]; then label="${runs[$k]}x, the player's"; else label="the game's choice"; fi
    printf '| %-44s | %16s |\n' "Window in play, $label" "$size"
    printf '| %-44s | %16s |\n' "CPU at the main menu, % of one core" "$menu"
    printf '| %-44s | %16s |\n' "CPU in play, % of one core" "$play"
    printf '| %-44s | %16s |\n' "CPU in the level editor, idle" "$editor"
    printf '| %-44s | %16s |\n' "Resident memory in play, MB" "$rss"
done
printf '| %-44s | %16s |\n' "Instructions to present a play frame, ${present_scale}x" "$present"
echo "(CPU: the whole process / its main thread, without SDL's audio thread)"
