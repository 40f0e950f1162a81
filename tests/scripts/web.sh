#!/usr/bin/env bash
# The game in a browser: builds the web game (tools/web/build.sh, into
# BUILD_DIR/web), plays every shipped level with the bot in the WebAssembly
# headless player under node and in the desktop's from BUILD_DIR, with and
# without drawing (the JSON lines the same byte for byte, the last screens the
# same at 16 bits a pixel), and plays the page in headless Chromium
# (tools/web/page-test.js, screenshots in BUILD_DIR/web-shots).
# ORBRAIL_WEB_TESTS=0 skips it all.
#
#   web.sh BUILD_DIR [LEVEL_FILE...]   (default: every level in data/levels)
set -euo pipefail

build="$(cd "${1:?usage: web.sh BUILD_DIR [LEVEL_FILE...]}" && pwd)"
shift
if [ "${ORBRAIL_WEB_TESTS:-1}" = 0 ]; then
    echo "web: skipped (ORBRAIL_WEB_TESTS=0)"
    exit 0
fi
source_dir="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
sim="$build/orbrail-sim"
web="$build/web"
seed=1
frame_limit=20000
jobs=4

source "$source_dir/scripts/setup.sh"
orbrail_install_packages "${ORBRAIL_WEB_PACKAGES[@]}"

export ORBRAIL_WEB_BUILD="$web"
if ! "$source_dir/tools/web/build.sh" "$web/site" >"$build/web-build.log" 2>&1; then
    tail -n 40 "$build/web-build.log" >&2
    echo "FAIL: the web build failed (whole log: $build/web-build.log)" >&2
    exit 1
fi
if grep -E 'warning:' "$build/web-build.log" | grep -F "$source_dir/" | grep -v -F "/.cache/" >&2; then
    echo "FAIL: the web build has warnings" >&2
    exit 1
fi

tmp="$(mktemp -d "${TMPDIR:-/tmp}/orbrail web.XXXXXX")"
server=""
trap '[ -z "$server" ] || kill "$server" 2>/dev/null || true; rm -rf "$tmp"' EXIT
mkdir -p "$tmp/home" "$tmp/shots"
ln -s "$source_dir/data/themes" "$tmp/themes"
ln -s "$source_dir/data/levels" "$tmp/levels"

# The same play ---------------------------------------------------------------
levels=("$@")
if [ ${#levels[@]} -eq 0 ]; then
    for file in "$source_dir"/data/levels/*.xml; do levels+=("${file##*/}"); done
fi
[ ${#levels[@]} -gt 0 ] || { echo "FAIL: no level to play" >&2; exit 1; }

export sim source_dir tmp seed frame_limit
# Prints one line: "same LEVEL MODE" or what differed.
compare() { # level mode(draw|no-draw)
    local level="$1" mode="$2" args desktop wasm name="${1%.xml}-$2"
    args=(--seed "$seed" --bot --frames "$frame_limit")
    cd "$tmp/home"
    if [ "$mode" = no-draw ]; then
        desktop="$("$sim" "${args[@]}" --no-draw "../levels/$level" 2>&1)" || { echo "$level $mode: desktop failed: $desktop"; return; }
        wasm="$("$source_dir/tools/web/sim.sh" "${args[@]}" --no-draw "../levels/$level" 2>&1)" ||
            { echo "$level $mode: web failed: $wasm"; return; }
    else
        desktop="$("$sim" "${args[@]}" --screenshot "$tmp/shots/$name-desktop.bmp" "../levels/$level" 2>&1)" ||
            { echo "$level $mode: desktop failed: $desktop"; return; }
        wasm="$("$source_dir/tools/web/sim.sh" "${args[@]}" --screenshot "$tmp/shots/$name-web.bmp" \
            "../levels/$level" 2>&1)" || { echo "$level $mode: web failed: $wasm"; return; }
    fi
    if [ "$desktop" != "$wasm" ]; then
        echo "$level $mode: desktop [$desktop] web [$wasm]"
        return
    fi
    if [ "$mode" = draw ] && ! same_screen "$tmp/shots/$name-desktop.bmp" "$tmp/shots/$name-web.bmp"; then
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
echo "web: ${#levels[@]} levels played the same in WebAssembly under node as on the desktop, with and without drawing"

# The page in a browser -------------------------------------------------------
# puppeteer-core from the npm registry (no browser of its own: Debian's
# Chromium), installed once into the cache.
node_dir="${ORBRAIL_WEB_CACHE:-$HOME/.cache/orbrail-web}/node"
if [ ! -d "$node_dir/node_modules/puppeteer-core" ]; then
    echo "Installing puppeteer-core into $node_dir ..." >&2
    mkdir -p "$node_dir"
    (cd "$node_dir" && npm install --no-audit --no-fund --silent puppeteer-core@26.2.0 >&2)
fi
ORBRAIL_SERVE_QUIET=1 python3 "$source_dir/tools/web/serve.py" "$web/site" 0 >"$tmp/server.out" 2>&1 &
server=$!
url=""
for _ in $(seq 1 50); do
    url="$(sed -n 's/^Orbrail: //p' "$tmp/server.out")"
    [ -n "$url" ] && break
    sleep 0.1
done
[ -n "$url" ] || { cat "$tmp/server.out" >&2; echo "FAIL: the server did not start" >&2; exit 1; }
shots="$build/web-shots"
rm -rf "$shots"
mkdir -p "$shots"
NODE_PATH="$node_dir/node_modules" node "$source_dir/tools/web/page-test.js" "$url" "$shots" "$source_dir"
