#!/usr/bin/env bash
# Installs the game from the build directory given as $1 into a temporary
# prefix, starts it through its launcher twice with a temporary home, headless,
# and checks the installed tree, the player's directory and that the player's
# files survive a start.
set -euo pipefail

build="$(cd "${1:?usage: install.sh BUILD_DIR}" && pwd)"
source_dir="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"

export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
unset SDL12COMPAT_WINDOW_SCALING SDL12COMPAT_SCALE_METHOD XDG_DATA_HOME

# Spaces in every path: the launcher and the desktop entry must quote them.
tmp="$(mktemp -d "${TMPDIR:-/tmp}/orbrail install.XXXXXX")"
game_pid=""
cleanup() {
    if [ -n "$game_pid" ] && kill -0 "$game_pid" 2>/dev/null; then kill -KILL "$game_pid" 2>/dev/null || true; fi
    rm -rf "$tmp"
}
trap cleanup EXIT

prefix="$tmp/pre fix"
player_home="$tmp/the player"
player_dir="$player_home/.local/share/orbrail"
elsewhere="$tmp/else where"
mkdir -p "$player_home" "$elsewhere"

failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }
check() { # check DESCRIPTION COMMAND...
    local what="$1"; shift
    "$@" || fail "$what"
}
same_link() { [ -h "$1" ] && [ "$(readlink -- "$1")" = "$2" ]; }
png_size() { # prints "WIDTH HEIGHT" of a PNG file
    local b
    read -r -a b <<< "$(od -An -tu1 -j16 -N8 -- "$1")"
    echo "$(( (b[0] << 24) | (b[1] << 16) | (b[2] << 8) | b[3] )) $(( (b[4] << 24) | (b[5] << 16) | (b[6] << 8) | b[7] ))"
}

echo "Installing into $prefix"
cmake --install "$build" --prefix "$prefix" > "$tmp/install.log" || { cat "$tmp/install.log"; exit 1; }

launcher="$prefix/games/orbrail"
binary="$prefix/lib/games/orbrail/orbrail"
data="$prefix/share/games/orbrail"

# --- The installed tree --------------------------------------------------
check "launcher installed and executable" test -x "$launcher"
check "launcher is a POSIX shell script" grep -qx '#!/bin/sh' <(head -n 1 "$launcher")
check "launcher parses as a POSIX shell script" sh -n "$launcher"
check "game binary installed and executable" test -x "$binary"
check "game binary is a program" test "$(head -c 4 "$binary" | od -An -c | tr -d ' ')" = '177ELF'
check "only the launcher in games/" test "$(ls -A "$prefix/games")" = "orbrail"
check "only the game in lib/games/orbrail/" test "$(ls -A "$prefix/lib/games/orbrail")" = "orbrail"
check "no tests or tools installed" test -z "$(find "$prefix" -name 'orbrail_tests*' -o -name '*.a')"

for name in gfx snd levels themes; do
    if [ -d "$source_dir/data/$name" ]; then
        check "data/$name installed whole" diff -r "$source_dir/data/$name" "$data/$name"
    else
        # The data arrives from elsewhere; until then only its place is checked.
        echo "note: data/$name not in the source tree yet"
    fi
done
check "the data directory exists" test -d "$data"
check "no working directory among the installed data" test ! -e "$data/home"

desktop="$prefix/share/applications/orbrail.desktop"
if [ -f "$desktop" ]; then
    check "desktop entry is an application" grep -qx 'Type=Application' "$desktop"
    check "desktop entry is in Game" grep -qE '^Categories=(.*;)?Game;' "$desktop"
    # The command a menu runs: one quoted argument, its escapes undone the way
    # desktops do (value escapes first, then those of the quotes).
    exec_value="$(sed -n 's/^Exec=//p' "$desktop")"
    exec_value="${exec_value//\\\\/\\}"
    if [[ "$exec_value" == \"*\" ]]; then
        exec_value="${exec_value:1:${#exec_value}-2}"
        exec_value="$(sed -E 's/\\([\\"`$])/\1/g' <<< "$exec_value")"
    fi
    menu_command="${exec_value//%%/%}"
    check "desktop entry runs the installed launcher ($menu_command)" test "$menu_command" = "$launcher"
    check "desktop entry names the icon" grep -qx 'Icon=orbrail' "$desktop"
    if command -v desktop-file-validate > /dev/null; then
        check "desktop entry valid" desktop-file-validate "$desktop"
    fi
else
    fail "no desktop entry"
fi

# Every usual size of the hicolor theme, one picture each, of the size its directory names.
for size in 16 22 24 32 48 64 128 256; do
    icon="$prefix/share/icons/hicolor/${size}x${size}/apps/orbrail.png"
    if [ -f "$icon" ]; then
        check "icon ${size}x${size} is a PNG" test "$(head -c 8 "$icon" | od -An -tx1 | tr -d ' \n')" = 89504e470d0a1a0a
        check "icon ${size}x${size} has that size" test "$(png_size "$icon")" = "$size $size"
    else
        fail "no ${size}x${size} icon"
    fi
done
check "icons only in the sizes' directories" \
    test "$(find "$prefix/share/icons" -type f | wc -l)" -eq 8

man_page="$prefix/share/man/man6/orbrail.6"
if [ -f "$man_page" ]; then
    check "manual page in section 6" grep -q '^\.TH ORBRAIL 6' "$man_page"
    if command -v groff > /dev/null; then
        warnings="$(LC_ALL=C.UTF-8 groff -man -ww -z "$man_page" 2>&1)"
        check "manual page formats without warnings: $warnings" test -z "$warnings"
    fi
else
    fail "no manual page"
fi

# --- Starting the game -----------------------------------------------------
# The game takes no options and shows nothing headless. Its sound thread
# (SDL's "SDLAudio...") shows that start-up got past SDL and the mixer; from
# then on a failure (Log::die on missing data) ends it within moments, so one
# still running a few seconds later is in its frame loop. SIGTERM then ends
# it at once with the usual status (128 + 15), as it ends any program.
# Without that thread (another SDL), the few seconds count from the start.
STARTUP_LIMIT_SECONDS=30
RUNNING_SECONDS=3

sound_thread_started() {
    local task
    for task in "/proc/$1/task/"*/comm; do
        case "$(cat "$task" 2>/dev/null)" in SDLAudio*) return 0 ;; esac
    done
    return 1
}

run_game() { # run_game LABEL [VAR=VALUE...]: starts the game as the menu does, from elsewhere
    local label="$1"; shift
    local status waited
    ( cd "$elsewhere" && exec env HOME="$player_home" "$@" "${menu_command:-$launcher}" ) \
        > "$tmp/$label.out" 2> "$tmp/$label.err" &
    game_pid=$!
    started=0
    local running_since=-1
    for ((waited = 0; waited < STARTUP_LIMIT_SECONDS * 10; waited++)); do
        sleep 0.1
        kill -0 "$game_pid" 2>/dev/null || break
        # Seen from outside: the launcher has become the game, in the player's directory.
        if [ "$started" -eq 0 ] && [ "$(readlink "/proc/$game_pid/exe" 2>/dev/null)" = "$binary" ]; then
            game_cwd="$(readlink "/proc/$game_pid/cwd" 2>/dev/null || true)"
            tr '\0' '\n' < "/proc/$game_pid/environ" > "$tmp/$label.environ" 2>/dev/null || true
            started=1
        fi
        if [ "$running_since" -lt 0 ] && { sound_thread_started "$game_pid" || [ "$waited" -ge 100 ]; }; then
            running_since=$waited
        fi
        if [ "$running_since" -ge 0 ] && [ $((waited - running_since)) -ge $((RUNNING_SECONDS * 10)) ]; then
            break
        fi
    done
    if kill -0 "$game_pid" 2>/dev/null; then
        kill -TERM "$game_pid"
        for ((waited = 0; waited < 300; waited++)); do
            kill -0 "$game_pid" 2>/dev/null || break
            sleep 0.1
        done
        if kill -0 "$game_pid" 2>/dev/null; then
            kill -KILL "$game_pid" 2>/dev/null || true
            fail "$label: the game did not end on SIGTERM"
        fi
        status=0
        wait "$game_pid" || status=$?
        check "$label: the game ended on SIGTERM with the usual status (status $status)" test "$status" -eq 143
    else
        status=0
        wait "$game_pid" || status=$?
        fail "$label: the game ended at start-up with status $status"
    fi
    game_pid=""
    if [ "$started" -eq 1 ]; then
        check "$label: the game runs in the player's home directory ($game_cwd)" test "$game_cwd" = "$player_dir/home"
    else
        fail "$label: the launcher never started the installed game"
    fi
    if [ "$failures" -ne 0 ]; then
        echo "--- $label: launcher and game output"; cat "$tmp/$label.out" "$tmp/$label.err"
        echo "--- $label: log.txt"; cat "$player_dir/home/log.txt" 2>/dev/null || echo "(none)"
    fi
}

# A relative XDG_DATA_HOME is invalid and must be ignored.
run_game first XDG_DATA_HOME=relative/data
check "nothing left where the launcher was started" test -z "$(ls -A "$elsewhere")"
check "player's home directory made" test -d "$player_dir/home" -a ! -h "$player_dir/home"
for name in gfx snd themes; do
    check "$name links to the installed data" same_link "$player_dir/$name" "$data/$name"
done
check "player's levels directory is a real directory" test -d "$player_dir/levels" -a ! -h "$player_dir/levels"
for file in "$data/levels"/*; do
    [ -e "$file" ] || continue
    check "levels/${file##*/} links to the installed file" same_link "$player_dir/levels/${file##*/}" "$file"
done
if [ -f "$tmp/first.environ" ]; then
    # The game itself chooses the scale that fits the desktop.
    check "no scale fixed by the launcher" sh -c "! grep -q '^SDL12COMPAT_WINDOW_SCALING=' '$tmp/first.environ'"
    check "no scaling method fixed by the launcher" sh -c "! grep -q '^SDL12COMPAT_SCALE_METHOD=' '$tmp/first.environ'"
fi

# --- What the player and an update leave before the second start -------------
home="$player_dir/home"
cat > "$home/configuration.xml" <<'XML'
<?xml version="1.0" encoding="UTF-8"?>
<options>
  <sound enabled="1" musicvolume="17" effectvolume="23"/>
  <game credits="5"/>
  <mouse enabled="1" sensitivity="1"/>
  <key fire="122" swap="98" left="276" right="275"/>
</options>
XML
cat > "$home/orbrail.hsc" <<'XML'
<?xml version="1.0" encoding="UTF-8"?>
<fastesttimes>
  <fastesttime name="PLAYER ONE" game="easy.gms" level="3" score="421"/>
</fastesttimes>
XML
echo "a screenshot" > "$home/1234.bmp"
echo '<game/>' > "$player_dir/levels/mine.gms"
ln -s /nowhere/hers.gms "$player_dir/levels/hers.gms"
# An update that brings a game and takes another away, and an installation that moved.
mkdir -p "$data/levels" && echo '<game/>' > "$data/levels/added.gms"
ln -s "$data/levels/gone.gms" "$player_dir/levels/gone.gms"
rm "$player_dir/snd" && ln -s "$tmp/old prefix/snd" "$player_dir/snd"
installed_level=""
for file in "$data/levels"/*; do
    [ "${file##*/}" = added.gms ] && continue
    [ -f "$file" ] && installed_level="${file##*/}" && break
done
if [ -n "$installed_level" ]; then
    rm "$player_dir/levels/$installed_level"
    echo '<game/>' > "$player_dir/levels/$installed_level"
fi
cp "$home/configuration.xml" "$home/orbrail.hsc" "$tmp/"

run_game second XDG_DATA_HOME="$player_home/.local/share" SDL12COMPAT_WINDOW_SCALING=3

# The game may write the files again, but never lose what they hold.
if ! cmp -s "$home/configuration.xml" "$tmp/configuration.xml"; then
    for value in 'musicvolume="17"' 'effectvolume="23"' 'credits="5"' 'fire="122"'; do
        check "settings kept: $value" grep -qF "$value" "$home/configuration.xml"
    done
fi
if ! cmp -s "$home/orbrail.hsc" "$tmp/orbrail.hsc"; then
    check "fastest times kept" grep -qF 'name="PLAYER ONE"' "$home/orbrail.hsc"
fi
check "screenshot kept" grep -qx 'a screenshot' "$home/1234.bmp"
check "player's own game kept" grep -qx '<game/>' "$player_dir/levels/mine.gms"
check "player's own link kept" same_link "$player_dir/levels/hers.gms" /nowhere/hers.gms
check "newly installed game linked" same_link "$player_dir/levels/added.gms" "$data/levels/added.gms"
check "link to a game no longer installed dropped" test ! -e "$player_dir/levels/gone.gms" -a ! -h "$player_dir/levels/gone.gms"
check "link to moved data refreshed" same_link "$player_dir/snd" "$data/snd"
if [ -n "$installed_level" ]; then
    check "player's own copy of an installed file kept" \
        test ! -h "$player_dir/levels/$installed_level" -a "$(cat "$player_dir/levels/$installed_level")" = '<game/>'
fi
if [ -f "$tmp/second.environ" ]; then
    check "player's window scaling kept" grep -qx 'SDL12COMPAT_WINDOW_SCALING=3' "$tmp/second.environ"
    check "the game still chooses the scaling method" sh -c "! grep -q '^SDL12COMPAT_SCALE_METHOD=' '$tmp/second.environ'"
fi

# --- The launcher refuses what it cannot work with ---------------------------
status=0
env -u HOME -u XDG_DATA_HOME "$launcher" > /dev/null 2> "$tmp/nohome.err" || status=$?
check "no home: the launcher fails" test "$status" -eq 1
check "no home: the launcher says why" grep -q 'HOME' "$tmp/nohome.err"

if [ "$failures" -ne 0 ]; then
    echo "$failures check(s) failed" >&2
    exit 1
fi
echo "install: all checks passed"
