#!/usr/bin/env bash
# Installs what is missing, builds the test suite (with AddressSanitizer and
# UndefinedBehaviorSanitizer) into build-test/ and runs it headless.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
source "$ROOT/scripts/setup.sh"
orbrail_install_packages "${ORBRAIL_PACKAGES[@]}" "${ORBRAIL_HANDHELD_PACKAGES[@]}"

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
