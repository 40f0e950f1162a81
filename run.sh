#!/usr/bin/env bash
# Installs what is missing, builds the game into build/ and starts it.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
source "$ROOT/scripts/setup.sh"
orbrail_install_packages "${ORBRAIL_PACKAGES[@]}"

echo "Configuring and building the game in $ROOT/build ..."
cmake -S "$ROOT" -B "$ROOT/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DORBRAIL_TESTS=OFF >/dev/null
cmake --build "$ROOT/build" --target orbrail -j"$(nproc)"

# The game reads its data from ../gfx/, ../themes/ and the other directories
# beside its working directory, and writes its own files into it.
mkdir -p "$ROOT/data/home"
# The game scales its window to fit the desktop itself, unless
# SDL12COMPAT_WINDOW_SCALING is set.
cd "$ROOT/data/home"
echo "Starting Orbrail"
exec "$ROOT/build/orbrail"
