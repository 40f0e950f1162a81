#!/usr/bin/env bash
# Runs the headless player built for WebAssembly (tools/web/build.sh) under
# node, with the same arguments as the desktop's orbrail-sim and from the
# current directory, which it reads and writes as the desktop's does.
#
#   tools/web/sim.sh [--frames N] [--seed S] [--bot] [--no-draw] [--screenshot BMP] [--theme NAME] LEVELFILE
set -euo pipefail

source_dir="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
build="${ORBRAIL_WEB_BUILD:-$source_dir/build-web}"
[ -f "$build/orbrail-sim.js" ] || { echo "No web build in $build: run tools/web/build.sh first" >&2; exit 1; }
# This emscripten's script fetches its .wasm with fetch() where there is one;
# node's cannot read files, so it reads them as files.
exec node --no-experimental-fetch "$build/orbrail-sim.js" "$@"
