#!/usr/bin/env bash
# Builds the game for a browser in one command: installs what is missing
# (Debian's emscripten), builds the libraries for WebAssembly from Debian's
# source packages (tools/web/deps.sh, cached), builds the game and the
# headless player with emscripten, and writes the page's folder: index.html,
# orbrail.js, orbrail.wasm and orbrail.data (gfx, snd, themes, levels).
#
#   tools/web/build.sh [OUT_DIR]     (default: build-web/site in the source tree)
#
# The build itself goes into build-web/ ($ORBRAIL_WEB_BUILD); it also holds
# orbrail-sim.js and .wasm, which tools/web/sim.sh runs under node.
# tools/web/serve.sh serves the folder for a browser.
set -euo pipefail

source_dir="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
build="${ORBRAIL_WEB_BUILD:-$source_dir/build-web}"
out="${1:-$build/site}"
mkdir -p "$build" "$out"
build="$(cd "$build" && pwd)"
out="$(cd "$out" && pwd)"

source "$source_dir/scripts/setup.sh"
orbrail_install_packages cmake make pkg-config emscripten dpkg-dev
# Debian's emscripten finds its node modules (acorn) in Debian's folder.
export NODE_PATH="${NODE_PATH:-/usr/share/nodejs}"

echo "Building the libraries for WebAssembly (once; cached) ..." >&2
prefix="$("$source_dir/tools/web/deps.sh")"

# The libraries' headers come before emscripten's own SDL 1.2 headers, and
# pkg-config answers from the libraries' prefix only.
export PKG_CONFIG_LIBDIR="$prefix/lib/pkgconfig"
if [ ! -f "$build/CMakeCache.txt" ] || ! grep -q "$prefix" "$build/CMakeCache.txt"; then
    echo "Configuring the web build in $build ..." >&2
    rm -f "$build/CMakeCache.txt"
    emcmake cmake -S "$source_dir" -B "$build" -DCMAKE_BUILD_TYPE=Release -DORBRAIL_TESTS=OFF \
        -DCMAKE_CXX_FLAGS="-I$prefix/include" -DCMAKE_FIND_ROOT_PATH="$prefix" >/dev/null
fi
echo "Building the web game in $build ..." >&2
cmake --build "$build" -j"${ORBRAIL_WEB_JOBS:-4}" --target orbrail --target orbrail-sim

# Emscripten fills any SDL function the libraries lack with one of its own,
# which works on a canvas of its own: the WebAssembly may import none.
for program in orbrail orbrail-sim; do
    if grep -o 'asmLibraryArg={[^}]*}' "$build/$program.js" | tr ',' '\n' | grep -E '_(SDL|IMG|Mix)_'; then
        echo "FAILED: $program.js holds emscripten's own SDL functions (above)" >&2
        exit 1
    fi
done

cp "$source_dir/tools/web/index.html" "$build/orbrail.js" "$build/orbrail.wasm" "$build/orbrail.data" "$out/"
# Compressed twins, for a server that sends them to browsers that take them
# (serve.sh does).
for file in orbrail.js orbrail.wasm orbrail.data; do
    gzip -9 -n -c "$out/$file" >"$out/$file.gz"
done
echo "The web game is in $out (tools/web/serve.sh serves it)" >&2
