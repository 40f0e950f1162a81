#!/usr/bin/env bash
# The handheld build plays the same game: builds orbrail-sim for the handheld
# (tools/handheld/build.sh, into BUILD_DIR/handheld with its sysroot) and
# plays every shipped level with the bot under qemu-arm and with the desktop
# build's orbrail-sim, with and without drawing. The JSON lines must be the
# same byte for byte, and so must the last screen of the drawn game, compared
# at the screen's 16 bits a pixel (each SDL widens 16-bit pixels to the
# screenshot's 24 bits its own way).
#
#   handheld.sh BUILD_DIR [LEVEL_FILE...]   (default: every level in data/levels)
set -euo pipefail

build="$(cd "${1:?usage: handheld.sh BUILD_DIR [LEVEL_FILE...]}" && pwd)"
shift
source_dir="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
sim="$build/orbrail-sim"
handheld="$build/handheld"
seed=1
frame_limit=20000
jobs=4

if ! "$source_dir/tools/handheld/build.sh" "$handheld" orbrail-sim >"$build/handheld-build.log" 2>&1; then
    tail -n 40 "$build/handheld-build.log" >&2
    echo "FAIL: the handheld build failed (whole log: $build/handheld-build.log)" >&2
    exit 1
fi
if grep -E -q 'warning:' "$build/handheld-build.log"; then
    grep -E 'warning:' "$build/handheld-build.log" >&2
    echo "FAIL: the handheld build has warnings" >&2
    exit 1
fi

tmp="$(mktemp -d "${TMPDIR:-/tmp}/orbrail handheld.XXXXXX")"
trap 'rm -rf "$tmp"' EXIT
mkdir -p "$tmp/home" "$tmp/shots"
ln -s "$source_dir/data/themes" "$tmp/themes"
ln -s "$source_dir/data/levels" "$tmp/levels"

levels=("$@")
if [ ${#levels[@]} -eq 0 ]; then
    for file in "$source_dir"/data/levels/*.xml; do levels+=("${file##*/}"); done
fi
[ ${#levels[@]} -gt 0 ] || { echo "FAIL: no level to play" >&2; exit 1; }

export sim handheld source_dir tmp seed frame_limit
# Prints one line: "same LEVEL MODE" or what differed.
compare() { # level mode(draw|no-draw)
    local level="$1" mode="$2" args desktop arm name="${1%.xml}-$2"
    args=(--seed "$seed" --bot --frames "$frame_limit")
    if [ "$mode" = no-draw ]; then
        args+=(--no-draw)
    else
        args+=(--screenshot)
    fi
    cd "$tmp/home"
    if [ "$mode" = no-draw ]; then
        desktop="$("$sim" "${args[@]}" "../levels/$level" 2>&1)" || { echo "$level $mode: desktop failed: $desktop"; return; }
        arm="$("$source_dir/tools/handheld/run.sh" "$handheld" orbrail-sim "${args[@]}" "../levels/$level" 2>&1)" ||
            { echo "$level $mode: handheld failed: $arm"; return; }
    else
        desktop="$("$sim" "${args[@]}" "$tmp/shots/$name-desktop.bmp" "../levels/$level" 2>&1)" ||
            { echo "$level $mode: desktop failed: $desktop"; return; }
        arm="$("$source_dir/tools/handheld/run.sh" "$handheld" orbrail-sim "${args[@]}" "$tmp/shots/$name-arm.bmp" \
            "../levels/$level" 2>&1)" || { echo "$level $mode: handheld failed: $arm"; return; }
    fi
    if [ "$desktop" != "$arm" ]; then
        echo "$level $mode: desktop [$desktop] handheld [$arm]"
        return
    fi
    if [ "$mode" = draw ] && ! same_screen "$tmp/shots/$name-desktop.bmp" "$tmp/shots/$name-arm.bmp"; then
        echo "$level $mode: the last screens differ"
        return
    fi
    echo "same $level $mode"
}
# Two 24-bit BMP screenshots of the 320x240 screen show the same 16-bit
# pixels: equal headers, and in every differing byte the bits the screen
# holds (5 of blue and red, 6 of green) are equal.
same_screen() { # a.bmp b.bmp
    [ -s "$1" ] && [ -s "$2" ] || return 1
    [ "$(stat -c %s "$1")" = "$(stat -c %s "$2")" ] || return 1
    { cmp -l "$1" "$2" || true; } | awk '
        function octal(text,   value, i) {
            value = 0
            for (i = 1; i <= length(text); i++) value = value * 8 + substr(text, i, 1)
            return value
        }
        {
            offset = $1 - 1
            if (offset < 54) { bad = 1; exit }
            drop = ((offset - 54) % 3 == 1) ? 4 : 8
            if (int(octal($2) / drop) != int(octal($3) / drop)) { bad = 1; exit }
        }
        END { exit bad }'
}
export -f compare same_screen

for level in "${levels[@]}"; do
    printf '%s draw\n%s no-draw\n' "$level" "$level"
done | xargs -P "$jobs" -L 1 bash -c 'compare "$@"' _ >"$tmp/results"

failures=0
while read -r line; do
    case "$line" in
    same\ *) ;;
    *) echo "FAIL: $line" >&2; failures=$((failures + 1)) ;;
    esac
done <"$tmp/results"
played="$(grep -c '^same ' "$tmp/results" || true)"
expected=$((2 * ${#levels[@]}))
if [ "$failures" -ne 0 ] || [ "$played" -ne "$expected" ]; then
    echo "$failures difference(s); $played of $expected runs the same" >&2
    exit 1
fi
echo "handheld: ${#levels[@]} levels played the same under qemu-arm as on the desktop, with and without drawing"
