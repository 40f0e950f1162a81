#!/usr/bin/env bash
# The handheld benchmark: ARM instructions per played frame on every shipped
# level, counted under qemu-arm by a plug-in of our own (bench/arm-count.c),
# with drawing and without the bot (the trains run until the level is lost or
# FRAMES frames have been played), and the share of them spent in the
# soft-float helpers, in libm, in SDL, in the game's own code and elsewhere
# (bench/arm-share.py). Prints a Markdown table.
#
#   bench/arm.sh [FRAMES] [BUILD_DIR] [LEVEL...]
#
# Defaults: 900 frames, build-handheld/, every level in data/levels (a LEVEL
# is a file name there). With ORBRAIL_BENCH_CALLERS=N it also lists the N
# functions of the game that spend most in the soft-float helpers and libm
# (the runs then take a few times as long).
#
# Builds the handheld orbrail-sim first (tools/handheld/build.sh). The
# plug-in is compiled against qemu's plug-in header, which Debian ships only
# in qemu's source package: it is fetched once with apt-get source (with a
# package state of its own, from the deb-src twins of this machine's package
# sources) into ~/.cache/orbrail-handheld/ ($ORBRAIL_HANDHELD_CACHE).
set -euo pipefail

frames="${1:-900}"
source_dir="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${2:-$source_dir/build-handheld}"
[ $# -gt 2 ] && shift 2 || set --
callers="${ORBRAIL_BENCH_CALLERS:-0}"
cache="${ORBRAIL_HANDHELD_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/orbrail-handheld}"
jobs="${ORBRAIL_BENCH_JOBS:-4}"

for tool in gcc python3 qemu-arm dpkg-query; do
    command -v "$tool" >/dev/null || { echo "arm.sh: $tool is needed" >&2; exit 1; }
done
"$source_dir/tools/handheld/build.sh" "$build" orbrail-sim >&2
build="$(cd "$build" && pwd)"

# qemu's plug-in header, of the source version of the installed qemu-arm.
qemu_version="$(dpkg-query -W -f='${source:Version}' qemu-user)"
header_dir="$cache/qemu-plugin-${qemu_version//:/_}"
if [ ! -f "$header_dir/qemu-plugin.h" ]; then
    echo "Fetching qemu's plug-in header from its source package ($qemu_version) ..." >&2
    apt_dir="$cache/apt-source"
    mkdir -p "$apt_dir/state/lists/partial" "$apt_dir/cache/archives/partial" "$apt_dir/sources.list.d"
    touch "$apt_dir/status"
    rm -f "$apt_dir/sources.list.d/"*
    # The system's own package sources, turned into source-package sources.
    if [ -f /etc/apt/sources.list ]; then
        sed -n 's/^deb \(.*\)/deb-src \1/p' /etc/apt/sources.list >"$apt_dir/sources.list.d/system.list"
    fi
    for file in /etc/apt/sources.list.d/*.sources /etc/apt/sources.list.d/*.list; do
        [ -f "$file" ] || continue
        case "$file" in
        *.sources) sed 's/^Types:.*/Types: deb-src/' "$file" >"$apt_dir/sources.list.d/${file##*/}" ;;
        *.list) sed -n 's/^deb \(.*\)/deb-src \1/p' "$file" >"$apt_dir/sources.list.d/${file##*/}" ;;
        esac
    done
    apt_options=(
        -o "Dir::State=$apt_dir/state" -o "Dir::State::status=$apt_dir/status" -o "Dir::Cache=$apt_dir/cache"
        -o "Dir::Etc::SourceList=/dev/null" -o "Dir::Etc::SourceParts=$apt_dir/sources.list.d"
        -o Debug::NoLocking=1 -o APT::Sandbox::User=root
    )
    apt-get "${apt_options[@]}" update -qq >&2
    download="$(mktemp -d "${TMPDIR:-/tmp}/orbrail-qemu-source.XXXXXX")"
    (cd "$download" && apt-get "${apt_options[@]}" source --download-only -qq "qemu=$qemu_version" >&2)
    orig="$(ls "$download"/qemu_*.orig.tar.* | head -n 1)"
    tar -xf "$orig" -C "$download" --wildcards '*/include/qemu/qemu-plugin.h'
    mkdir -p "$header_dir"
    cp "$(find "$download" -name qemu-plugin.h | head -n 1)" "$header_dir/qemu-plugin.h"
    rm -rf "$download"
fi

tmp="$(mktemp -d "${TMPDIR:-/tmp}/orbrail-arm-bench.XXXXXX")"
trap 'rm -rf "$tmp"' EXIT
gcc -std=c11 -O2 -Wall -Wextra -Wno-unused-parameter -shared -fPIC -I"$header_dir" \
    -o "$tmp/arm-count.so" "$source_dir/bench/arm-count.c"

mkdir -p "$tmp/home" "$tmp/runs"
ln -s "$source_dir/data/themes" "$tmp/themes"
ln -s "$source_dir/data/levels" "$tmp/levels"

export source_dir build tmp frames callers
# One level: a run that plays no frame and one that plays them, each with its
# counts and the dynamic linker's list of where the libraries were loaded.
measure() { # level
    local run="$tmp/runs/${1%.xml}" kind count plugin
    mkdir -p "$run"
    for kind in start play; do
        count=0
        [ "$kind" = play ] && count="$frames"
        plugin="$tmp/arm-count.so,out=$run/$kind.counts"
        [ "$callers" -gt 0 ] && plugin="$plugin,callers=$run/$kind.callers"
        (cd "$tmp/home" && ORBRAIL_QEMU_OPTIONS="-plugin $plugin -E LD_DEBUG=files -E LD_DEBUG_OUTPUT=$run/$kind.ld" \
            "$source_dir/tools/handheld/run.sh" "$build" orbrail-sim --seed 1 --frames "$count" "../levels/$1" \
            >"$run/$kind.json" 2>"$run/$kind.err") || { echo "arm.sh: $1 failed: $(cat "$run/$kind.err")" >&2; return 1; }
    done
}
export -f measure

levels=("$@")
if [ ${#levels[@]} -eq 0 ]; then
    for file in "$source_dir"/data/levels/*.xml; do levels+=("${file##*/}"); done
fi
echo "Counting ${#levels[@]} levels under qemu-arm ($frames frames at most each) ..." >&2
printf '%s\n' "${levels[@]}" | xargs -P "$jobs" -I{} bash -c 'measure "$@"' _ {}

libgcc="$(arm-linux-gnueabi-gcc -print-libgcc-file-name)"
sysroot="$build/sysroot"
library_path="/usr/arm-linux-gnueabi/lib:$sysroot/lib/arm-linux-gnueabi:$sysroot/usr/lib/arm-linux-gnueabi:$sysroot/usr/lib/arm-linux-gnueabi/pulseaudio"
runs=()
for level in "${levels[@]}"; do runs+=("$tmp/runs/${level%.xml}"); done
python3 "$source_dir/bench/arm-share.py" --callers "$callers" "$libgcc" "$library_path" "${runs[@]}"
