#!/usr/bin/env bash
# Builds the game and its tools for the handheld (ARMv4T, no FPU) in one
# command: installs the cross compiler when it is missing, makes the armel
# sysroot (tools/handheld/sysroot.sh, cached), then configures and builds
# with the cross toolchain and the handheld option.
#
#   tools/handheld/build.sh [BUILD_DIR] [TARGET...]
#
# BUILD_DIR defaults to build-handheld/ in the source tree; without targets
# everything is built (orbrail, orbrail-sim, orbrail-levelcheck, orbrail-soak).
# The programs run on this machine under qemu-arm: tools/handheld/run.sh.
set -euo pipefail

source_dir="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
build="${1:-$source_dir/build-handheld}"
[ $# -gt 0 ] && shift
mkdir -p "$build"
build="$(cd "$build" && pwd)"

source "$source_dir/scripts/setup.sh"
orbrail_install_packages cmake make pkg-config "${ORBRAIL_HANDHELD_PACKAGES[@]}"

"$source_dir/tools/handheld/sysroot.sh" "$build/sysroot"

if [ ! -f "$build/CMakeCache.txt" ]; then
    echo "Configuring the handheld build in $build ..." >&2
    cmake -S "$source_dir" -B "$build" \
        -DCMAKE_TOOLCHAIN_FILE="$source_dir/tools/handheld/toolchain.cmake" \
        -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DORBRAIL_HANDHELD=ON \
        -DORBRAIL_TESTS=OFF >/dev/null
fi
targets=()
for target in "$@"; do targets+=(--target "$target"); done
cmake --build "$build" -j"$(nproc)" "${targets[@]}"
