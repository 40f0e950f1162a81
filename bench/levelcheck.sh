#!/usr/bin/env bash
# The level checker's worst case: bench/long-tracks.xml, sixteen tracks of
# the greatest length the checker follows (20,000 samples each), checked by
# orbrail-levelcheck as the level editor checks a level at every edit. Prints
# the median wall time of RUNS runs (default 5) and, when valgrind is there,
# the instructions of one run.
#   bench/levelcheck.sh [RUNS]
# Builds build/ (Release) first when needed.
set -euo pipefail
runs="${1:-5}"
source_dir="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$source_dir/build"
checker="$build/orbrail-levelcheck"
if [ ! -x "$checker" ]; then
    echo "Building $build (Release) ..."
    cmake -S "$source_dir" -B "$build" -DCMAKE_BUILD_TYPE=Release >/dev/null
    cmake --build "$build" -j4 --target orbrail-levelcheck >/dev/null
fi
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/levels"
cp "$source_dir/bench/long-tracks.xml" "$work/levels/"
printf '<?xml version="1.0"?>\n<game>\n  <level src="long-tracks.xml" theme="default"/>\n</game>\n' \
    > "$work/levels/long-tracks.gms"
times=()
for _ in $(seq "$runs"); do
    start=$(date +%s%N)
    "$checker" "$work/levels/long-tracks.gms" >/dev/null 2>&1 || true
    end=$(date +%s%N)
    times+=($(( (end - start) / 1000000 )))
done
median=$(printf '%s\n' "${times[@]}" | sort -n | sed -n "$(( (runs + 1) / 2 ))p")
echo "orbrail-levelcheck on 16 long tracks: median ${median} ms of ${runs} runs (${times[*]})"
if command -v valgrind >/dev/null; then
    valgrind --tool=callgrind --callgrind-out-file="$work/callgrind.out" \
        "$checker" "$work/levels/long-tracks.gms" >/dev/null 2>"$work/valgrind.log" || true
    instructions=$(grep -o 'Collected : [0-9]*' "$work/valgrind.log" | grep -o '[0-9]*$' || true)
    echo "instructions: ${instructions:-unknown}"
fi
