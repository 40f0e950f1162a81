#!/usr/bin/env bash
# Every shipped level, read into the level model and written out again as the
# editor saves it, plays the same game for the same seed: the headless
# player's JSON line is the same for the copy as for the original.
set -euo pipefail

build="$(cd "${1:?usage: level-roundtrip.sh BUILD_DIR}" && pwd)"
source_dir="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"

tmp="$(mktemp -d "${TMPDIR:-/tmp}/orbrail roundtrip.XXXXXX")"
trap 'rm -rf "$tmp"' EXIT
mkdir -p "$tmp/home" "$tmp/levels" "$tmp/copies"
ln -s "$source_dir/data/themes" "$tmp/themes"
cp "$source_dir"/data/levels/*.xml "$tmp/levels/"
cd "$tmp/home"

export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
failures=0
count=0
for original in ../levels/*.xml; do
    name="$(basename "$original")"
    copy="../copies/$name"
    if ! "$build/orbrail-levelcheck" --resave "$original" "$copy"; then
        echo "FAIL: $name could not be read and written" >&2
        failures=$((failures + 1))
        continue
    fi
    played="$("$build/orbrail-sim" --seed 11 --bot --no-draw --frames 4000 "$original")"
    replayed="$("$build/orbrail-sim" --seed 11 --bot --no-draw --frames 4000 "$copy")"
    played="${played/\"..\/levels\//\"}"
    replayed="${replayed/\"..\/copies\//\"}"
    if [ "$played" != "$replayed" ]; then
        echo "FAIL: $name plays differently once written again: [$played] [$replayed]" >&2
        failures=$((failures + 1))
    fi
    count=$((count + 1))
done
[ "$count" -gt 0 ] || { echo "FAIL: no levels found" >&2; exit 1; }
echo "$count levels played the same after a round trip"
[ "$failures" -eq 0 ]
