#!/usr/bin/env bash
# The shipped games: at least two game files in data/levels/, every level they
# name passes the level checker (tracks on screen, clear of the display strip
# and the cannons, reachable, apart; every colour a train carries can be
# fired) and between them they use every kind of section, train, cannon and
# special bubble, and no track is laid out the same in two levels. Then every
# level is played by the bot with fixed seeds: each game must end, won or
# lost, within the frame limit, and the bot must win each level with at least
# one of its seeds.
set -euo pipefail

build="$(cd "${1:?usage: levels.sh BUILD_DIR}" && pwd)"
source_dir="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
sim="$build/orbrail-sim"
checker="$build/orbrail-levelcheck"
levels="$source_dir/data/levels"
# Seeds tried in turn until the bot wins; a frame limit far beyond any
# level's length, so that a game that never ends is caught.
seeds=(1 2 3)
frame_limit=20000
jobs=2

tmp="$(mktemp -d "${TMPDIR:-/tmp}/orbrail levels.XXXXXX")"
trap 'rm -rf "$tmp"' EXIT
mkdir -p "$tmp/home"
ln -s "$source_dir/data/themes" "$tmp/themes"
ln -s "$levels" "$tmp/levels"

failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

games=()
for game in "$levels"/*.gms; do [ -f "$game" ] && games+=("$game"); done
[ ${#games[@]} -ge 2 ] || fail "fewer than two games in data/levels: ${#games[@]}"

if ! "$checker" --coverage --strict "${games[@]}" >"$tmp/check.out" 2>"$tmp/check.err"; then
    cat "$tmp/check.out" "$tmp/check.err" >&2
    fail "the level checker found problems"
fi

for game in "${games[@]}"; do
    count=0
    while read -r level; do
        [ -f "$levels/$level" ] || fail "${game##*/} names a missing level $level"
        echo "$level" >> "$tmp/work"
        count=$((count + 1))
    done < <(grep -o '<level [^>]*src="[^"]*"' "$game" | sed 's/.*src="\([^"]*\)".*/\1/')
    [ "$count" -gt 0 ] || fail "${game##*/} has no level"
done

# Every level's tracks are its own: no track (its sections, in order) is
# found in two levels.
while read -r level; do
    [ -f "$levels/$level" ] || continue
    awk -v level="$level" 'BEGIN { RS = "</track>" }
        /<track/ { sections = $0; sub(/.*<track[^>]*>/, "", sections); gsub(/[ \t\r\n]+/, " ", sections);
                   print sections "\t" level }' "$levels/$level"
done < <(sort -u "$tmp/work") | sort | awk -F '\t' '$1 == previous && $2 != level { print level " and " $2 }
    { previous = $1; level = $2 }' | sort -u > "$tmp/shared"
while read -r pair; do fail "a track is laid out the same in $pair"; done < "$tmp/shared"

export sim tmp frame_limit
export seed_list="${seeds[*]}"
play_level() { # level
    local seed out outcome
    for seed in $seed_list; do
        out="$(cd "$tmp/home" && "$sim" --no-draw --bot --seed "$seed" --frames "$frame_limit" "../levels/$1" 2>&1)" || {
            echo "$1 seed $seed: orbrail-sim failed: $out"
            return
        }
        outcome="$(sed -n 's/.*"outcome": "\([a-z]*\)".*/\1/p' <<<"$out")"
        case "$outcome" in
        won)
            echo "$1 seed $seed: won"
            return
            ;;
        lost) ;;
        *)
            echo "$1 seed $seed: did not end within $frame_limit frames: $out"
            return
            ;;
        esac
    done
    echo "$1: the bot lost with every seed ($seed_list)"
}
export -f play_level
if [ -f "$tmp/work" ]; then
    xargs -P "$jobs" -I{} bash -c 'play_level "$@"' _ {} < "$tmp/work" > "$tmp/results"
    while read -r line; do
        case "$line" in
        *": won") ;;
        *) fail "$line" ;;
        esac
    done < "$tmp/results"
    played="$(wc -l < "$tmp/results")"
    expected="$(wc -l < "$tmp/work")"
    [ "$played" -eq "$expected" ] || fail "played $played of $expected levels"
fi

if [ "$failures" -ne 0 ]; then
    echo "$failures failure(s)" >&2
    exit 1
fi
echo "levels: ${#games[@]} games, $(wc -l < "$tmp/work") levels, each won by the bot"
