#!/usr/bin/env bash
# The leak sweep: every input of the fuzz corpora (build-fuzz/corpus/<target>/,
# grown by fuzz/run.sh) is run once more, one process each, with LeakSanitizer
# on. A file the game refuses ends its process at once (as it ends the game),
# so what is reported is memory lost by a file the game accepted.
#   fuzz/leaks.sh [TARGET...]
# Environment: FUZZ_JOBS (processes at once, default 4), LEAK_SAMPLE (inputs
# per target at most, default all). Ends non-zero when a leak was found; the
# reports land in build-fuzz/leaks/<target>/.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD="$ROOT/build-fuzz"
JOBS="${FUZZ_JOBS:-4}"
SAMPLE="${LEAK_SAMPLE:-0}"

if [ $# -gt 0 ]; then
    TARGETS=("$@")
else
    TARGETS=()
    for source in "$ROOT"/fuzz/*Fuzzer.cpp; do
        name="$(basename "$source" .cpp)"
        TARGETS+=("${name%Fuzzer}")
    done
fi

cmake --build "$BUILD" -j"$(nproc)" >/dev/null
mkdir -p "$BUILD/tmp"
export TMPDIR="$BUILD/tmp" ORBRAIL_FUZZ_REFUSAL_EXITS=1
export ASAN_OPTIONS="detect_leaks=1:allocator_may_return_null=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"

status=0
for target in "${TARGETS[@]}"; do
    corpus="$BUILD/corpus/$target"
    reports="$BUILD/leaks/$target"
    rm -rf "$reports"
    mkdir -p "$reports"
    files=$(find "$corpus" -type f | sort)
    if [ "$SAMPLE" -gt 0 ]; then files=$(echo "$files" | shuf -n "$SAMPLE" --random-source=<(yes)); fi
    count=$(echo "$files" | grep -c . || true)
    # One process an input; a report is kept only when the process failed.
    echo "$files" | xargs -P "$JOBS" -I{} sh -c \
        'out="$2/$(basename "$3").txt"; "$1" -detect_leaks=1 -timeout=10 "$3" > "$out" 2>&1 && rm -f "$out"' \
        sh "$BUILD/${target}Fuzzer" "$reports" {} || true
    found=$(find "$reports" -type f | wc -l)
    printf '%-14s %6d inputs  %d with a report\n' "$target" "$count" "$found"
    if [ "$found" -gt 0 ]; then
        status=1
        grep -l "LeakSanitizer" "$reports"/* 2>/dev/null | head -3 | sed 's/^/    leak: /' || true
    fi
done
exit $status
