#!/usr/bin/env bash
# Installs what is missing, builds the test suite (with AddressSanitizer and
# UndefinedBehaviorSanitizer) into build-test/ and runs it headless; then
# builds it again without sanitizers into build-plain/ and runs its
# GoogleTest cases there too (ORBRAIL_PLAIN_TESTS=0 skips this part), as
# timing and memory laid out differently can show what the sanitizers hide.
# Arguments go to ctest, e.g. ./test.sh -R Theme
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
source "$ROOT/scripts/setup.sh"
web_packages=()
# The web game's test (tests/scripts/web.sh) runs unless ORBRAIL_WEB_TESTS=0.
[ "${ORBRAIL_WEB_TESTS:-1}" = 0 ] || web_packages=("${ORBRAIL_WEB_PACKAGES[@]}")
orbrail_install_packages "${ORBRAIL_PACKAGES[@]}" "${ORBRAIL_HANDHELD_PACKAGES[@]}" "${web_packages[@]}"

BUILD="$ROOT/build-test"
echo "Configuring and building the tests in $BUILD ..."
cmake -S "$ROOT" -B "$BUILD" -DCMAKE_BUILD_TYPE=Debug -DORBRAIL_TESTS=ON -DORBRAIL_SANITIZE=ON >/dev/null
cmake --build "$BUILD" -j"$(nproc)"

export SDL_VIDEODRIVER=dummy
export SDL_AUDIODRIVER=dummy
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
echo "Running the tests"
cd "$BUILD"
ctest --output-on-failure -j"$(nproc)" "$@"

if [ "${ORBRAIL_PLAIN_TESTS:-1}" != 0 ]; then
    PLAIN="$ROOT/build-plain"
    echo "Configuring and building the tests without sanitizers in $PLAIN ..."
    cmake -S "$ROOT" -B "$PLAIN" -DCMAKE_BUILD_TYPE=Debug -DORBRAIL_TESTS=ON -DORBRAIL_SANITIZE=OFF >/dev/null
    cmake --build "$PLAIN" -j"$(nproc)"
    echo "Running the tests without sanitizers"
    cd "$PLAIN"
    # The script tests check the game's files and tools, not memory: once is enough.
    ctest --output-on-failure -j"$(nproc)" -E '^script_' "$@"
fi
