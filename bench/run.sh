#!/usr/bin/env bash
# The frame benchmark: plays bench/busy.xml with the built-in bot for 600
# frames, drawing every frame, and prints the mean number of instructions per
# frame (valgrind's callgrind, counting only the game's own frame work, not
# start-up or the bot) and the frames per second of the same run without
# valgrind. Builds build/orbrail-sim (Release) first when needed.
#
#   bench/run.sh [FRAMES] [SEED]
set -euo pipefail

frames="${1:-600}"
seed="${2:-1}"
source_dir="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$source_dir/build"
sim="$build/orbrail-sim"

if ! command -v valgrind >/dev/null; then
    echo "bench/run.sh: valgrind is needed (apt-get install valgrind)" >&2
    exit 1
fi

echo "Building orbrail-sim (Release) in $build ..." >&2
if [ ! -f "$build/CMakeCache.txt" ]; then
    cmake -S "$source_dir" -B "$build" -DCMAKE_BUILD_TYPE=Release -DORBRAIL_TESTS=OFF >/dev/null
fi
cmake --build "$build" --target orbrail-sim -j2 >/dev/null
build_type="$(sed -n 's/^CMAKE_BUILD_TYPE:[A-Z]*=//p' "$build/CMakeCache.txt")"

# A working directory laid out as the game's: home/ beside themes/ and levels/.
tmp="$(mktemp -d "${TMPDIR:-/tmp}/orbrail-bench.XXXXXX")"
trap 'rm -rf "$tmp"' EXIT
mkdir -p "$tmp/home" "$tmp/levels"
ln -s "$source_dir/data/themes" "$tmp/themes"
cp "$source_dir/bench/busy.xml" "$tmp/levels/busy.xml"
cd "$tmp/home"
args=(--seed "$seed" --bot --frames "$frames" ../levels/busy.xml)

now() { date +%s.%N; }

echo "Running $frames frames under callgrind (slow) ..." >&2
valgrind --tool=callgrind --callgrind-out-file="$tmp/callgrind.out" \
    --toggle-collect='*playOneFrame*' "$sim" "${args[@]}" >"$tmp/callgrind.json" 2>"$tmp/callgrind.log"
played="$(sed -E 's/.*"frames": ([0-9]+).*/\1/' "$tmp/callgrind.json")"
instructions="$(grep -E '^(summary|totals):' "$tmp/callgrind.out" | head -n 1 | awk '{print $2}')"

echo "Running the same game without valgrind ..." >&2
# Start-up (SDL, theme, level file) is timed alone and taken off; the fastest
# of a few runs of each is least disturbed by whatever else the machine does.
fastest() { # command...
    local best="" start end took
    for _ in 1 2 3 4 5; do
        start="$(now)"
        "$@" >"$tmp/plain.json"
        end="$(now)"
        took="$(awk -v s="$start" -v e="$end" 'BEGIN { printf "%.6f", e - s }')"
        if [ -z "$best" ] || awk -v a="$took" -v b="$best" 'BEGIN { exit !(a < b) }'; then best="$took"; fi
    done
    echo "$best"
}
startup="$(fastest "$sim" --seed "$seed" --bot --frames 0 ../levels/busy.xml)"
whole="$(fastest "$sim" "${args[@]}")"

cat "$tmp/plain.json"
if ! cmp -s "$tmp/callgrind.json" "$tmp/plain.json"; then
    echo "warning: the run under valgrind played differently: $(cat "$tmp/callgrind.json")" >&2
fi
awk -v type="${build_type:-unknown}" -v ir="$instructions" -v n="$played" -v startup="$startup" -v whole="$whole" 'BEGIN {
    per = ir / n
    seconds = whole - startup
    if (seconds <= 0) seconds = whole
    printf "build: %s; frames: %d\n", type, n
    printf "mean instructions per frame: %.0f (%.3f M; target 0.5 M)\n", per, per / 1e6
    printf "frames per second without valgrind: %.0f (%.3f s for the frames, start-up of %.3f s excluded)\n", n / seconds, seconds, startup
}'
