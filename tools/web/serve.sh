#!/usr/bin/env bash
# Serves the web game's folder (tools/web/build.sh writes it) on this machine
# only, for a browser to open: http://127.0.0.1:PORT/
#
#   tools/web/serve.sh [DIR] [PORT]     (default: build-web/site, port 8032; 0 picks a free one)
set -euo pipefail

source_dir="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
dir="${1:-$source_dir/build-web/site}"
port="${2:-8032}"
[ -f "$dir/index.html" ] || { echo "No web game in $dir: run tools/web/build.sh first" >&2; exit 1; }
exec python3 "$source_dir/tools/web/serve.py" "$dir" "$port"
