#!/usr/bin/env bash
# Records how the headless player plays every level, so that a change meant
# to leave play alone can be shown to do so: the JSON line of orbrail-sim for
# every shipped level, the test levels and the benchmark levels, with several
# seeds, with and without the bot, without drawing and as a middling player,
# and a checksum of the screen after a few hundred frames, in the default look
# and in the look its game gives it.
#
#   tools/same-play.sh BUILD_DIR OUT_DIR        record into OUT_DIR
#   tools/same-play.sh BUILD_DIR OUT_DIR BEFORE record, then compare with the
#                                               record BEFORE (exit 1 and the
#                                               differences when they differ)
#
# BUILD_DIR holds orbrail-sim (a Release build plays fastest). SAME_PLAY_JOBS
# sets how many levels are played at once (3).
set -euo pipefail

build="$(cd "${1:?usage: same-play.sh BUILD_DIR OUT_DIR [BEFORE]}" && pwd)"
out="${2:?usage: same-play.sh BUILD_DIR OUT_DIR [BEFORE]}"
before="${3:-}"
source_dir="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
sim="$build/orbrail-sim"
jobs="${SAME_PLAY_JOBS:-3}"

[ -x "$sim" ] || { echo "same-play.sh: no orbrail-sim in $build" >&2; exit 2; }
mkdir -p "$out"
out="$(cd "$out" && pwd)"
rm -f "$out"/*.txt

tmp="$(mktemp -d "${TMPDIR:-/tmp}/same play.XXXXXX")"
trap 'rm -rf "$tmp"' EXIT
mkdir -p "$tmp/levels"
ln -s "$source_dir/data/themes" "$tmp/themes"
cp "$source_dir"/data/levels/*.xml "$tmp/levels/"
cp "$source_dir"/tests/play/levels/*.xml "$tmp/levels/"
cp "$source_dir"/bench/busy.xml "$source_dir"/bench/long-tracks.xml "$tmp/levels/"

# The look each shipped level is played in.
for game in "$source_dir"/data/levels/*.gms; do
    sed -n 's/.*<level [^>]*src="\([^"]*\)"[^>]*theme="\([^"]*\)".*/\1 \2/p' "$game"
done > "$tmp/themes.txt"

play_level() { # level file name
    local level="$1" home="$tmp/home-$1" record="$out/$1.txt" theme
    mkdir -p "$home"
    cd "$home"
    {
        for seed in 1 2 3; do echo "bot $seed: $("$sim" --seed "$seed" --bot "../levels/$level" 2>&1)"; done
        echo "bot no-draw 1: $("$sim" --seed 1 --bot --no-draw "../levels/$level" 2>&1)"
        echo "nobody 1: $("$sim" --seed 1 --frames 3000 "../levels/$level" 2>&1)"
        echo "skill 3 seed 2: $("$sim" --seed 2 --skill 3 "../levels/$level" 2>&1)"
        "$sim" --seed 4 --bot --frames 300 --screenshot shot.bmp "../levels/$level" >/dev/null 2>&1 || true
        echo "screen default: $(md5sum < shot.bmp 2>/dev/null | cut -c1-32)"
        theme="$(awk -v l="$level" '$1 == l { print $2; exit }' "$tmp/themes.txt")"
        if [ -n "$theme" ] && [ "$theme" != default ]; then
            rm -f shot.bmp
            "$sim" --seed 4 --bot --frames 300 --theme "$theme" --screenshot shot.bmp "../levels/$level" \
                >/dev/null 2>&1 || true
            echo "screen $theme: $(md5sum < shot.bmp 2>/dev/null | cut -c1-32)"
        fi
    } > "$record"
    rm -rf "$home"
}
export -f play_level
export sim tmp out

(cd "$tmp/levels" && ls *.xml) | xargs -P "$jobs" -I{} bash -c 'play_level "$1"' _ {}
echo "same-play.sh: recorded $(ls "$out" | wc -l) levels in $out" >&2

if [ -n "$before" ]; then
    if diff -r "$before" "$out"; then
        echo "same-play.sh: play identical to $before" >&2
    else
        echo "same-play.sh: play differs from $before" >&2
        exit 1
    fi
fi
