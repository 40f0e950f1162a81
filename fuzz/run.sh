#!/usr/bin/env bash
# Builds the fuzz targets with clang into build-fuzz/ and runs each of them
# for SECONDS (default 60), a few at a time.
#   fuzz/run.sh [SECONDS] [TARGET...]      e.g. fuzz/run.sh 900 Options Font
# Environment: FUZZ_JOBS (targets run at once, default 2).
# The corpus of each target grows in build-fuzz/corpus/<target>/ (seeded from
# fuzz/seeds/<target>/ and the shipped data), crashes, hangs and sanitizer
# reports land in build-fuzz/findings/<target>/, libFuzzer's output in
# build-fuzz/logs/<target>.log. Ends non-zero when a target found anything.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
source "$ROOT/scripts/setup.sh"
orbrail_install_packages "${ORBRAIL_PACKAGES[@]}" clang-14 libclang-rt-14-dev

SECONDS_EACH="${1:-60}"
shift || true
JOBS="${FUZZ_JOBS:-2}"
BUILD="$ROOT/build-fuzz"
CXX_COMPILER="$(command -v clang++-14 || command -v clang++)"

echo "Configuring and building the fuzz targets in $BUILD ..."
cmake -S "$ROOT/fuzz" -B "$BUILD" -DCMAKE_CXX_COMPILER="$CXX_COMPILER" >/dev/null
cmake --build "$BUILD" -j"$(nproc)"

if [ $# -gt 0 ]; then
    TARGETS=("$@")
else
    TARGETS=()
    for source in "$ROOT"/fuzz/*Fuzzer.cpp; do
        name="$(basename "$source" .cpp)"
        TARGETS+=("${name%Fuzzer}")
    done
fi

# Seeds: the hand-written ones, the shipped data each target reads and the
# files the test suite uses.
seed() {
    local target="$1" corpus="$BUILD/corpus/$1"
    mkdir -p "$corpus"
    if [ -d "$ROOT/fuzz/seeds/$target" ]; then
        cp -n "$ROOT/fuzz/seeds/$target"/* "$corpus"/ 2>/dev/null || true
    fi
    local files=()
    case "$target" in
        Theme) files=("$ROOT"/data/themes/*/theme.xml) ;;
        Font) files=("$ROOT"/data/themes/*/font_*.png "$ROOT"/data/themes/default/bubble_*.png
                     "$ROOT"/data/themes/default/cannon.png "$ROOT"/data/gfx/leveleditor/*.png
                     "$ROOT"/tests/app/pictures/*.jpg) ;;
        Level|LevelEditor) files=("$ROOT"/data/levels/*.xml "$ROOT"/tests/play/levels/*.xml) ;;
        Game) files=("$ROOT"/data/levels/*.gms) ;;
        Sound) files=("$ROOT"/data/themes/*/click.wav "$ROOT"/data/themes/default/fire.wav) ;;
    esac
    local file
    for file in "${files[@]}"; do
        [ -f "$file" ] || continue
        # Named after the file and its directory: two themes share file names.
        cp -n "$file" "$corpus/$(basename "$(dirname "$file")")-$(basename "$file")"
    done
}

# Every target checks each of its steps (a load, a frame, a save) against a
# second of processor time itself, so a loaded machine gives no false
# timeouts; libFuzzer's wall-clock limit only catches a step that never ends.
timeout_for() {
    echo 30
}

max_len() {
    case "$1" in
        Font) echo 24576 ;;
        *) echo 16384 ;;
    esac
}

run_target() {
    local target="$1"
    local binary="$BUILD/${target}Fuzzer"
    local findings="$BUILD/findings/$target"
    mkdir -p "$findings" "$BUILD/logs" "$BUILD/tmp"
    touch "$BUILD/$target.started"
    # Every reader but the font's reads XML.
    : > "$BUILD/$target.dict"
    if [ -f "$ROOT/fuzz/dict/$target.dict" ]; then cat "$ROOT/fuzz/dict/$target.dict" >> "$BUILD/$target.dict"; fi
    case "$target" in Font|Sound) ;; *) cat "$ROOT/fuzz/dict/xml.dict" >> "$BUILD/$target.dict" ;; esac
    # Leaks are not looked for here: a refused file ends the game, and what it
    # held at that moment is not a leak. The soak run looks for leaks in play.
    TMPDIR="$BUILD/tmp" \
    ASAN_OPTIONS="detect_leaks=0:allocator_may_return_null=1:handle_abort=1" \
    UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1" \
    "$binary" "$BUILD/corpus/$target" -dict="$BUILD/$target.dict" \
        -max_total_time="$SECONDS_EACH" -timeout="$(timeout_for "$target")" -rss_limit_mb=2048 -max_len="$(max_len "$target")" \
        -print_final_stats=1 -detect_leaks=0 -artifact_prefix="$findings/" \
        > "$BUILD/logs/$target.log" 2>&1 || true
}

for target in "${TARGETS[@]}"; do
    if [ ! -x "$BUILD/${target}Fuzzer" ]; then
        echo "No fuzz target $target" >&2
        exit 2
    fi
    seed "$target"
done

echo "Fuzzing ${TARGETS[*]} for ${SECONDS_EACH}s each, $JOBS at a time"
running=0
for target in "${TARGETS[@]}"; do
    run_target "$target" &
    running=$((running + 1))
    if [ "$running" -ge "$JOBS" ]; then
        wait -n || true
        running=$((running - 1))
    fi
done
wait

status=0
printf '%-14s %12s %10s %8s  %s\n' target executions "exec/s" corpus findings
for target in "${TARGETS[@]}"; do
    log="$BUILD/logs/$target.log"
    runs="$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$' | tail -1 || true)"
    speed="$(grep -o 'stat::average_exec_per_sec: *[0-9]*' "$log" | grep -o '[0-9]*$' | tail -1 || true)"
    corpus="$(find "$BUILD/corpus/$target" -type f | wc -l)"
    found="$(find "$BUILD/findings/$target" -type f -newer "$BUILD/$target.started" 2>/dev/null | wc -l)"
    printf '%-14s %12s %10s %8s  %s\n' "$target" "${runs:-?}" "${speed:-?}" "$corpus" "$found"
    if [ "$found" -gt 0 ] || grep -q '^==[0-9]*==ERROR\|SUMMARY: \|runtime error' "$log"; then
        status=1
        find "$BUILD/findings/$target" -type f -newer "$BUILD/$target.started" | sed 's/^/    /'
    fi
done
exit $status
