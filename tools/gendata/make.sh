#!/usr/bin/env bash
# Regenerates every data file of Orbrail (theme graphics, fonts, sounds, music,
# screen pictures, level editor buttons and icons) under data/.
# The results are committed, so players and the build never need this script.
# Usage: tools/gendata/make.sh [part ...]   parts: themes fonts gfx screens editor sounds music check
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
cd "$here"

# Debian's own Python carries python3-pil and python3-numpy.
PY="${PYTHON:-/usr/bin/python3}"

need_pkgs=()
"$PY" -c 'import PIL' 2>/dev/null || need_pkgs+=(python3-pil)
"$PY" -c 'import numpy' 2>/dev/null || need_pkgs+=(python3-numpy)
command -v oggenc >/dev/null || need_pkgs+=(vorbis-tools)
[ -f /usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf ] || need_pkgs+=(fonts-dejavu-core)
[ -f /usr/share/fonts/X11/misc/6x9.pcf.gz ] || need_pkgs+=(xfonts-base)
if [ "${#need_pkgs[@]}" -gt 0 ]; then
    echo "Installing generator dependencies: ${need_pkgs[*]}"
    if [ "$(id -u)" -ne 0 ]; then
        echo "Please install them (apt-get install ${need_pkgs[*]}) or run as root." >&2
        exit 1
    fi
    apt-get install -y "${need_pkgs[@]}" >/dev/null || { apt-get update >/dev/null && apt-get install -y "${need_pkgs[@]}" >/dev/null; }
fi

parts=("$@")
[ "${#parts[@]}" -gt 0 ] || parts=(themes fonts gfx screens editor sounds music check)

for part in "${parts[@]}"; do
    case "$part" in
        themes)  echo "Writing theme files";                     "$PY" themes.py ;;
        fonts)   echo "Rendering bitmap fonts";                  "$PY" fonts.py ;;
        gfx)     echo "Drawing theme graphics";                  "$PY" gfx_theme.py ;;
        screens) echo "Drawing screen pictures and icons";       "$PY" gfx_screens.py ;;
        editor)  echo "Drawing level editor buttons";            "$PY" gfx_editor.py ;;
        sounds)  echo "Synthesising sound effects";              "$PY" sfx.py ;;
        music)   echo "Composing and encoding music (slow)";     "$PY" music.py ;;
        check)   echo "Checking fonts and data";                 "$PY" checkfonts.py && "$PY" checkdata.py ;;
        *) echo "unknown part: $part" >&2; exit 1 ;;
    esac
done
echo "Done."
