#!/usr/bin/env bash
# The level report: plays every level of every shipped game (data/levels/*.gms,
# in game order) with the built-in bot for seeds 1 to 5, and once with nobody
# playing, and prints a markdown table: each seed's outcome and frames, the
# seeds won, the mean frames of the won games, and the frames until the level
# is lost when nobody plays. Below it, the verdicts: the bot wins every level
# in at least 3 of 5 seeds, every level is lost when nobody plays, and within
# each game no level is easier than the one before it: fewer seeds won, or as
# many and a mean at most a tenth shorter (the bot's frames vary by more than
# that from seed to seed). Exit code 1 when a verdict fails.
#
#   tools/level-report.sh [BUILD_DIR] [GAMEFILE...]
#
# Without a build directory, build/orbrail-sim is built (Release) first.
# Without game files, every shipped game is reported.
set -euo pipefail

source_dir="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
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
seeds=(1 2 3 4 5)
frame_limit=60000
jobs="${ORBRAIL_REPORT_JOBS:-2}"

games=("$@")
if [ ${#games[@]} -eq 0 ]; then
    for game in "$source_dir"/data/levels/*.gms; do games+=("$game"); done
fi

# A working directory laid out as the game's: home/ beside levels/ and themes/.
tmp="$(mktemp -d "${TMPDIR:-/tmp}/orbrail-report.XXXXXX")"
trap 'rm -rf "$tmp"' EXIT
mkdir -p "$tmp/home" "$tmp/results"
ln -s "$source_dir/data/themes" "$tmp/themes"

# The levels of a game file, in playing order.
levels_of() { # game
    grep -o '<level [^>]*src="[^"]*"' "$1" | sed 's/.*src="\([^"]*\)".*/\1/'
}

# Every run is one line of work: game-directory level seed (0: nobody plays).
for game in "${games[@]}"; do
    directory="$(cd "$(dirname "$game")" && pwd)"
    while read -r level; do
        for seed in "${seeds[@]}" 0; do echo "$directory $level $seed"; done
    done < <(levels_of "$game")
done > "$tmp/work"

export sim tmp frame_limit
run_one() { # directory level seed
    local out="$tmp/results/${2//\//_}.$3"
    if [ "$3" = 0 ]; then
        (cd "$tmp/home" && "$sim" --no-draw --seed 1 --frames "$frame_limit" "$1/$2") > "$out" 2>/dev/null || echo '{}' > "$out"
    else
        (cd "$tmp/home" && "$sim" --no-draw --bot --seed "$3" --frames "$frame_limit" "$1/$2") > "$out" 2>/dev/null ||
            echo '{}' > "$out"
    fi
}
export -f run_one
xargs -P "$jobs" -L 1 bash -c 'run_one "$@"' _ < "$tmp/work"

field() { # file name
    sed -n "s/.*\"$2\": \"\{0,1\}\([a-z0-9]*\)\"\{0,1\}[,}].*/\1/p" "$1"
}

failures=0
verdicts=""
for game in "${games[@]}"; do
    name="$(basename "$game")"
    echo
    echo "### ${name%.gms}"
    echo
    echo "| # | Level | Seed 1 | Seed 2 | Seed 3 | Seed 4 | Seed 5 | Won | Mean frames to win | Lost unplayed after | Not easier |"
    echo "|---|---|---|---|---|---|---|---|---|---|---|"
    number=0
    previous_won=""
    previous_mean=""
    while read -r level; do
        number=$((number + 1))
        row="| $number | ${level%.xml} |"
        won=0
        total=0
        for seed in "${seeds[@]}"; do
            file="$tmp/results/${level//\//_}.$seed"
            outcome="$(field "$file" outcome)"
            frames="$(field "$file" frames)"
            row="$row ${outcome:-error} ${frames:-} |"
            if [ "$outcome" = won ]; then
                won=$((won + 1))
                total=$((total + frames))
            fi
        done
        mean="-"
        [ "$won" -gt 0 ] && mean=$((total / won))
        idle_file="$tmp/results/${level//\//_}.0"
        idle_outcome="$(field "$idle_file" outcome)"
        idle_frames="$(field "$idle_file" frames)"
        if [ "$idle_outcome" = lost ]; then idle="$idle_frames"; else idle="${idle_outcome:-error} ($idle_frames)"; fi
        harder="-"
        if [ -n "$previous_won" ]; then
            if [ "$won" -lt "$previous_won" ] || { [ "$won" -eq "$previous_won" ] && [ "$mean" != "-" ] &&
                [ "$previous_mean" != "-" ] && [ $((mean * 10)) -ge $((previous_mean * 9)) ]; }; then
                harder="yes"
            else
                harder="NO"
                failures=$((failures + 1))
                verdicts="$verdicts\n- ${name%.gms} level $number is easier than level $((number - 1))"
            fi
        fi
        echo "$row $won/5 | $mean | $idle | $harder |"
        if [ "$won" -lt 3 ]; then
            failures=$((failures + 1))
            verdicts="$verdicts\n- ${name%.gms} level $number: the bot wins only $won of 5 seeds"
        fi
        if [ "$idle_outcome" != lost ]; then
            failures=$((failures + 1))
            verdicts="$verdicts\n- ${name%.gms} level $number is not lost when nobody plays"
        fi
        previous_won="$won"
        previous_mean="$mean"
    done < <(levels_of "$game")
done

echo
if [ "$failures" -eq 0 ]; then
    echo "Every level: won by the bot in at least 3 of 5 seeds, lost when nobody plays, no easier than the one before."
else
    echo -e "Verdicts failed:$verdicts"
    exit 1
fi
