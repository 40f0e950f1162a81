#!/usr/bin/env bash
# Runs a program of the handheld build on this machine under qemu-arm, with
# the cross compiler's C library and the build's armel sysroot.
#
#   tools/handheld/run.sh BUILD_DIR PROGRAM [ARG...]
#
# PROGRAM is a path or the name of a program in BUILD_DIR. The processor
# model is an ARM926 (ARMv5TEJ, no FPU), the nearest qemu has to the
# handheld's ARM920T: Debian's armel libraries use ARMv5 instructions, so an
# ARMv4T model stops in the dynamic linker. Extra options for qemu-arm (a
# plug-in, say) can be given in $ORBRAIL_QEMU_OPTIONS.
set -euo pipefail

build="$(cd "${1:?usage: run.sh BUILD_DIR PROGRAM [ARG...]}" && pwd)"
program="${2:?usage: run.sh BUILD_DIR PROGRAM [ARG...]}"
shift 2
[[ "$program" == */* ]] || program="$build/$program"
sysroot="$build/sysroot"
[ -d "$sysroot" ] || { echo "run.sh: no sysroot in $build (build with tools/handheld/build.sh)" >&2; exit 1; }
libc=/usr/arm-linux-gnueabi

read -r -a extra <<<"${ORBRAIL_QEMU_OPTIONS:-}"
exec qemu-arm -cpu arm926 -L "$libc" \
    -E "LD_LIBRARY_PATH=$libc/lib:$sysroot/lib/arm-linux-gnueabi:$sysroot/usr/lib/arm-linux-gnueabi:$sysroot/usr/lib/arm-linux-gnueabi/pulseaudio" \
    "${extra[@]}" "$program" "$@"
