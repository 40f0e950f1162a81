#!/usr/bin/env bash
# Runs the headless player from the build directory given as $1 on the test
# levels, from a working directory laid out as the game's, and checks its
# JSON line, its exit codes and its handling of a level file the game refuses.
set -euo pipefail

build="$(cd "${1:?usage: orbrail-sim.sh BUILD_DIR}" && pwd)"
source_dir="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
sim="$build/orbrail-sim"

tmp="$(mktemp -d "${TMPDIR:-/tmp}/orbrail sim.XXXXXX")"
trap 'rm -rf "$tmp"' EXIT
mkdir -p "$tmp/home" "$tmp/levels"
ln -s "$source_dir/data/themes" "$tmp/themes"
cp "$source_dir"/tests/play/levels/*.xml "$tmp/levels/"
printf '<level><cannons/><trainstations/></level>\n' > "$tmp/levels/refused.xml"
cd "$tmp/home"

failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }
expect_match() { # text pattern what
    if ! grep -Eq -- "$2" <<<"$1"; then fail "$3: got [$1]"; fi
}

number='[0-9]+'
line_pattern="^\{\"level\": \"\.\./levels/gentle\.xml\", \"outcome\": \"(won|lost|playing)\", \"frames\": $number, \"shots\": $number, \"removed\": $number, \"seconds\": $number, \"score\": $number, \"best_chain\": $number, \"bursts\": $number, \"bursting_shots\": $number, \"lead\": [01]\.[0-9]{2}\}$"

# The bot wins the gentle level.
out="$("$sim" --seed 3 --bot ../levels/gentle.xml)"
expect_match "$out" "$line_pattern" "JSON line"
expect_match "$out" '"outcome": "won"' "bot wins the gentle level"
expect_match "$out" '"score": [1-9][0-9]*, "best_chain": [1-9]' "a won level has points and a burst"

# Leaving the celebration out of the picture changes nothing in the game.
plain="$("$sim" --seed 3 --bot --no-celebration ../levels/gentle.xml)"
[ "$out" = "$plain" ] || fail "--no-celebration changed the game: [$out] [$plain]"

# The same seed plays the same game.
again="$("$sim" --seed 3 --bot ../levels/gentle.xml)"
[ "$out" = "$again" ] || fail "same seed, different game: [$out] [$again]"

# Drawing does not change the game.
undrawn="$("$sim" --seed 3 --bot --no-draw ../levels/gentle.xml)"
[ "$out" = "$undrawn" ] || fail "--no-draw changed the game: [$out] [$undrawn]"

# Nobody plays: the train reaches the end.
out="$("$sim" --seed 1 ../levels/burst.xml)"
expect_match "$out" '"outcome": "lost", "frames": 156, "shots": 0, "removed": 0, "seconds": 5, "score": 0, "best_chain": 0, "bursts": 0' "unplayed level is lost"

# A frame limit leaves the level in play.
out="$("$sim" --frames 10 ../levels/burst.xml)"
expect_match "$out" '"outcome": "playing", "frames": 10,' "frame limit"

# A refused level file ends with the game's message and exit code.
set +e
"$sim" --bot ../levels/refused.xml >"$tmp/stdout" 2>"$tmp/stderr"
code=$?
set -e
[ "$code" -eq 1 ] || fail "refused level exit code $code"
expect_match "$(cat "$tmp/stderr")" "Level: Need at least one cannon to play a level" "refusal on stderr"
[ ! -s "$tmp/stdout" ] || fail "refused level printed [$(cat "$tmp/stdout")]"
expect_match "$(cat log.txt)" "Level: Need at least one cannon to play a level" "refusal in the log"

set +e
"$sim" ../levels/missing.xml >/dev/null 2>"$tmp/stderr"
code=$?
set -e
[ "$code" -eq 1 ] || fail "missing level exit code $code"
expect_match "$(cat "$tmp/stderr")" "Level load failed loading file \.\./levels/missing\.xml \[root node not level\]" \
    "missing level message"

# Bad arguments.
set +e
"$sim" --frames ten ../levels/burst.xml >/dev/null 2>&1
[ $? -eq 2 ] || fail "bad --frames accepted"
"$sim" >/dev/null 2>&1
[ $? -eq 2 ] || fail "no level file accepted"
set -e

if [ "$failures" -ne 0 ]; then
    echo "$failures failure(s)" >&2
    exit 1
fi
echo "orbrail-sim: all checks passed"
