#!/usr/bin/env bash
# The level report: plays every level of every shipped game (data/levels/*.gms,
# in game order) as players of several skills (orbrail-sim --skill, 1 a
# beginner to 5 the bot itself) with several seeds, and once with nobody
# playing, and writes per level: the win rate at each skill, the median time
# to win and shots at the middle skill, and how far along its track the
# leading carriage got (median of the seeds at the middle skill). Then the
# verdicts, at the middle skill:
#   - the curve: within a game no level's win rate is more than TOLERANCE
#     above the level before it's, no level of the last third is easier than
#     the median of the first third, and the last level is the hardest;
#   - the threat: the leading carriage reaches at least 40 % of its track on
#     at least three quarters of the levels;
#   - the bot (skill 5) wins every level in at least half its seeds, and
#     every level is lost when nobody plays;
#   - the skills are in order: over each game, a higher skill wins at least
#     as often as the one below it.
# It writes the report (markdown) to standard output and a picture of the
# curves (win rate by level at every skill, and the threat) as a PNG.
# Exit code 1 when a verdict fails.
#
#   tools/level-report.sh [--seeds N] [--skills "1 3 5"] [--png FILE] [BUILD_DIR] [GAMEFILE...]
#
# Defaults: 10 seeds (1 to 10), skills 1 to 5, the picture in
# doc/level-curve.png. Without a build directory, build/orbrail-sim is built
# (Release) first; without game files, every shipped game is reported.
# ORBRAIL_REPORT_JOBS sets the number of runs at once (3). Needs python3
# (for the sums) and gnuplot (for the picture; without it, no picture).
set -euo pipefail

source_dir="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
seed_count=10
skills="1 2 3 4 5"
png="$source_dir/doc/level-curve.png"
while [ $# -gt 0 ]; do
    case "$1" in
    --seeds) seed_count="$2"; shift 2 ;;
    --skills) skills="$2"; shift 2 ;;
    --png) png="$2"; shift 2 ;;
    *) break ;;
    esac
done
if [ $# -ge 1 ] && [ -d "$1" ]; then
    build="$(cd "$1" && pwd)"
    shift
else
    build="$source_dir/build"
    echo "Building orbrail-sim (Release) in $build ..." >&2
    if [ ! -f "$build/CMakeCache.txt" ]; then
        cmake -S "$source_dir" -B "$build" -DCMAKE_BUILD_TYPE=Release -DORBRAIL_TESTS=OFF >/dev/null
    fi
    cmake --build "$build" --target orbrail-sim -j2 >/dev/null
fi
sim="$build/orbrail-sim"
frame_limit=60000
jobs="${ORBRAIL_REPORT_JOBS:-3}"

games=("$@")
if [ ${#games[@]} -eq 0 ]; then
    # In the game select list's order: by the root's order attribute.
    while read -r game; do games+=("$game"); done < <(
        for game in "$source_dir"/data/levels/*.gms; do
            order="$(grep -o '<game [^>]*order="[0-9]*"' "$game" | sed 's/.*order="\([0-9]*\)"/\1/')"
            echo "${order:-999} $game"
        done | sort -n | cut -d' ' -f2-)
fi

# A working directory laid out as the game's: home/ beside levels/ and themes/.
tmp="$(mktemp -d "${TMPDIR:-/tmp}/orbrail-report.XXXXXX")"
trap 'rm -rf "$tmp"' EXIT
mkdir -p "$tmp/home" "$tmp/results"
ln -s "$source_dir/data/themes" "$tmp/themes"

levels_of() { # game
    grep -o '<level [^>]*src="[^"]*"' "$1" | sed 's/.*src="\([^"]*\)".*/\1/'
}

# Every run is one line of work: game-directory level skill seed (skill 0:
# nobody plays).
for game in "${games[@]}"; do
    directory="$(cd "$(dirname "$game")" && pwd)"
    while read -r level; do
        echo "$directory $level 0 1"
        for skill in $skills; do
            for seed in $(seq 1 "$seed_count"); do echo "$directory $level $skill $seed"; done
        done
    done < <(levels_of "$game")
done > "$tmp/work"

export sim tmp frame_limit
run_one() { # directory level skill seed
    local out="$tmp/results/${2//\//_}.$3.$4" player=()
    [ "$3" = 0 ] || player=(--skill "$3")
    (cd "$tmp/home" && nice "$sim" --no-draw "${player[@]}" --seed "$4" --frames "$frame_limit" "$1/$2") \
        > "$out" 2>/dev/null || echo '{}' > "$out"
}
export -f run_one
xargs -P "$jobs" -L 1 bash -c 'run_one "$@"' _ < "$tmp/work"

{
    for game in "${games[@]}"; do
        echo "game $(basename "$game" .gms)"
        levels_of "$game"
    done
} > "$tmp/games"

python3 "$source_dir/tools/level-report.py" "$tmp/games" "$tmp/results" "$skills" "$seed_count" "$tmp/curve" || status=$?
status="${status:-0}"
if command -v gnuplot >/dev/null && [ -n "$png" ]; then
    mkdir -p "$(dirname "$png")"
    names="$(sed -n 's/^game //p' "$tmp/games" | tr '\n' ' ')"
    gnuplot -e "datafile='$tmp/curve'; output='$png'; skills='$skills'; games='$names'" "$source_dir/tools/level-curve.gp" &&
        echo "The picture: $png" >&2
elif [ -n "$png" ]; then
    echo "No picture: gnuplot is not installed (apt-get install gnuplot-nox)" >&2
fi
exit "$status"
