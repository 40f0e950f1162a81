#!/usr/bin/env bash
# The long-play check: the bot plays every shipped level in turn (tools/
# orbrail-soak) for FRAMES frames each (default 20000), ROUNDS times (default
# 3), first under AddressSanitizer and LeakSanitizer (the test build,
# build-test/), which must report no leak, then in a plain build (build-soak/)
# whose resident memory must not grow after the first level by more than
# SLACK_KB (default 1024: the allocator's own keeping).
#   fuzz/soak.sh [FRAMES] [ROUNDS]
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
source "$ROOT/scripts/setup.sh"
orbrail_install_packages "${ORBRAIL_PACKAGES[@]}"

FRAMES="${1:-20000}"
ROUNDS="${2:-3}"
SLACK_KB="${SLACK_KB:-1024}"

echo "Building orbrail-soak with the sanitizers (build-test) and without (build-soak) ..."
cmake -S "$ROOT" -B "$ROOT/build-test" -DCMAKE_BUILD_TYPE=Debug -DORBRAIL_TESTS=ON -DORBRAIL_SANITIZE=ON >/dev/null
cmake --build "$ROOT/build-test" --target orbrail-soak -j"$(nproc)" >/dev/null
cmake -S "$ROOT" -B "$ROOT/build-soak" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DORBRAIL_TESTS=OFF >/dev/null
cmake --build "$ROOT/build-soak" --target orbrail-soak -j"$(nproc)" >/dev/null

# The game's run-time layout: a working directory beside the shipped data.
WORK="$(mktemp -d "${TMPDIR:-/tmp}/orbrail-soak-XXXXXX")"
trap 'rm -rf "$WORK"' EXIT
for data in themes levels gfx snd; do ln -s "$ROOT/data/$data" "$WORK/$data"; done
mkdir "$WORK/home"
cd "$WORK/home"
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy

echo "Under LeakSanitizer: $FRAMES frames a level, $ROUNDS rounds"
ASAN_OPTIONS="detect_leaks=1" UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1" \
    "$ROOT/build-test/orbrail-soak" --frames "$FRAMES" --rounds "$ROUNDS"
echo "No leak reported."

echo "Plain build: $FRAMES frames a level, $ROUNDS rounds"
"$ROOT/build-soak/orbrail-soak" --frames "$FRAMES" --rounds "$ROUNDS" | tee "$WORK/plain.txt"
growth="$(sed -n 's/.*growth \(-\?[0-9]*\) KB.*/\1/p' "$WORK/plain.txt")"
if [ -z "$growth" ] || [ "$growth" -gt "$SLACK_KB" ]; then
    echo "Resident memory grew by ${growth:-?} KB after the first level (allowed: $SLACK_KB KB)" >&2
    exit 1
fi
echo "Resident memory after the first level grew by $growth KB (allowed: $SLACK_KB KB)."
