#!/usr/bin/env bash
# Builds the libraries the web game links for WebAssembly from Debian's source
# packages: zlib, libpng, libxml2, SDL 1.2 (the classic library, drawing into
# memory through its dummy video driver; tools/web/shell.js puts the picture
# on the page) and SDL_mixer 1.2. Each is fetched once with apt-get source
# (with a state of its own, from the system's package sources turned into
# source-package sources), built with emconfigure/emcmake and installed into
# a prefix under the cache, which later runs reuse.
#
#   deps.sh            prints the prefix, building what is missing
#
# The cache is ~/.cache/orbrail-web ($ORBRAIL_WEB_CACHE); the prefix's name
# carries a digest of the recipe's version, the picture loaders and
# emscripten's version, so a changed recipe builds afresh.
set -euo pipefail

script_dir="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
cache="${ORBRAIL_WEB_CACHE:-$HOME/.cache/orbrail-web}"
export NODE_PATH="${NODE_PATH:-/usr/share/nodejs}"
jobs="${ORBRAIL_WEB_JOBS:-4}"

# Raise when the libraries are to be built another way.
recipe_version=3
recipe="$( (echo "$recipe_version"; cat "$script_dir"/image/* "$script_dir/sdl-page-audio.patch"; emcc --version | sed -n 1p) |
    sha256sum | cut -c1-12)"
prefix="$cache/prefix-$recipe"
if [ -f "$prefix/.complete" ]; then
    echo "$prefix"
    exit 0
fi
mkdir -p "$cache"
exec 9>"$cache/.lock"
flock 9
if [ -f "$prefix/.complete" ]; then
    echo "$prefix"
    exit 0
fi

log="$cache/build.log"
: >"$log"
say() { echo "$*" >&2; echo "== $*" >>"$log"; }
run() { "$@" >>"$log" 2>&1 || { tail -n 40 "$log" >&2; echo "FAILED: $*" >&2; exit 1; }; }

# Source packages -------------------------------------------------------------
apt_dir="$cache/apt-source"
apt_options=(
    -o "Dir::State=$apt_dir/state" -o "Dir::State::status=$apt_dir/status" -o "Dir::Cache=$apt_dir/cache"
    -o "Dir::Etc::SourceList=/dev/null" -o "Dir::Etc::SourceParts=$apt_dir/sources.list.d"
)
apt_ready=0
apt_prepare() {
    [ "$apt_ready" = 1 ] && return 0
    mkdir -p "$apt_dir/state/lists/partial" "$apt_dir/cache/archives/partial" "$apt_dir/sources.list.d"
    touch "$apt_dir/status"
    rm -f "$apt_dir/sources.list.d/"*
    if [ -f /etc/apt/sources.list ]; then
        sed -n 's/^deb \(.*\)/deb-src \1/p' /etc/apt/sources.list >"$apt_dir/sources.list.d/system.list"
    fi
    local file
    for file in /etc/apt/sources.list.d/*.sources /etc/apt/sources.list.d/*.list; do
        [ -f "$file" ] || continue
        case "$file" in
        *.sources) sed 's/^Types:.*/Types: deb-src/' "$file" >"$apt_dir/sources.list.d/${file##*/}" ;;
        *.list) sed -n 's/^deb \(.*\)/deb-src \1/p' "$file" >"$apt_dir/sources.list.d/${file##*/}" ;;
        esac
    done
    run apt-get "${apt_options[@]}" update -qq
    apt_ready=1
}

# Unpacks source package $1 into $cache/src/$1 (patched, as Debian builds it).
# Every version the package sources offer is tried, newest first: a mirror
# may lack the files of one.
unpack() { # package
    local package="$1" dir="$cache/src/$1"
    if [ -f "$dir/.unpacked" ]; then echo "$dir"; return 0; fi
    apt_prepare
    local download="$cache/download/$package" version
    # dpkg-source puts a copy of the tarballs beside the unpacked tree.
    mkdir -p "$download" "$cache/src"
    for version in $(apt-cache "${apt_options[@]}" showsrc "$package" | sed -n 's/^Version: //p' | sort -rV | uniq); do
        rm -f "$download"/*
        if (cd "$download" && apt-get "${apt_options[@]}" source --download-only -qq "$package=$version" >>"$log" 2>&1); then
            rm -rf "$dir"
            run dpkg-source --no-check -x "$download"/*.dsc "$dir"
            touch "$dir/.unpacked"
            echo "$dir"
            return 0
        fi
    done
    echo "FAILED: no version of the source package $package could be fetched" >&2
    exit 1
}

# Each library is built once: a run cut off goes on with the next one.
mkdir -p "$prefix/include" "$prefix/lib/pkgconfig"
build_root="$cache/build-$recipe"
mkdir -p "$build_root"
built() { [ -f "$prefix/.built-$1" ]; }
done_with() { rm -rf "${build_root:?}/$1"; touch "$prefix/.built-$1"; }
# Optimised for size and speed alike; no threads in the browser's page.
export CFLAGS="-O2"
export PKG_CONFIG_LIBDIR="$prefix/lib/pkgconfig"

build_zlib() {
    built zlib && return 0
    say "zlib"
    src="$(unpack zlib)"
    rm -rf "${build_root:?}/zlib"
    cp -a "$src" "$build_root/zlib"
    (cd "$build_root/zlib" && run emconfigure ./configure --static --prefix="$prefix" && run emmake make -j"$jobs" libz.a &&
        run emmake make install)
    done_with zlib
}

build_libpng() {
    built libpng && return 0
    say "libpng"
    src="$(unpack libpng1.6)"
    rm -rf "${build_root:?}/libpng"
    run emcmake cmake -S "$src" -B "$build_root/libpng" -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" \
        -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF -DPNG_HARDWARE_OPTIMIZATIONS=OFF \
        -DZLIB_LIBRARY="$prefix/lib/libz.a" -DZLIB_INCLUDE_DIR="$prefix/include"
    run cmake --build "$build_root/libpng" -j"$jobs"
    run cmake --install "$build_root/libpng"
    done_with libpng
}

build_libxml2() {
    built libxml2 && return 0
    say "libxml2"
    src="$(unpack libxml2)"
    rm -rf "${build_root:?}/libxml2"
    run emcmake cmake -S "$src" -B "$build_root/libxml2" -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" \
        -DBUILD_SHARED_LIBS=OFF -DLIBXML2_WITH_PYTHON=OFF -DLIBXML2_WITH_LZMA=OFF -DLIBXML2_WITH_ZLIB=OFF \
        -DLIBXML2_WITH_ICONV=OFF -DLIBXML2_WITH_ICU=OFF -DLIBXML2_WITH_THREADS=OFF -DLIBXML2_WITH_HTTP=OFF \
        -DLIBXML2_WITH_FTP=OFF -DLIBXML2_WITH_PROGRAMS=OFF -DLIBXML2_WITH_TESTS=OFF -DLIBXML2_WITH_MODULES=OFF \
        -DHAVE_PTHREAD_H=0
    run cmake --build "$build_root/libxml2" -j"$jobs"
    run cmake --install "$build_root/libxml2"
    done_with libxml2
}

build_sdl() {
    built sdl && return 0
    say "SDL 1.2"
    src="$(unpack libsdl1.2)"
    rm -rf "${build_root:?}/sdl"
    cp -a "$src" "$build_root/sdl"
    # Only the dummy video, audio and joystick drivers: the page shows the
    # screen surface and feeds the input itself. No threads, shared objects or
    # CD-ROM in a browser. Configured as a System V host: as a Linux one it
    # would take Linux's joystick driver.
    (cd "$build_root/sdl" && run patch -p1 -i "$script_dir/sdl-page-audio.patch")
    sdl_disable=(threads pthreads cdrom loadso sdl-dlopen assembly nasm altivec cpuinfo oss alsa esd pulseaudio arts
        nas diskaudio mintaudio video-nanox video-x11 dga video-photon video-carbon video-cocoa video-fbcon video-directfb
        video-ps2gs video-ps3 video-ggi video-svga video-vgl video-wscons video-aalib video-caca video-qtopia video-picogui
        video-xbios video-gem video-opengl osmesa-shared screensaver input-events input-tslib pth stdio-redirect atari-ldg
        rpath shared)
    (cd "$build_root/sdl" && run emconfigure ./configure --prefix="$prefix" --host=wasm32-unknown-sysv5 --enable-static \
        "${sdl_disable[@]/#/--disable-}" && run emmake make -j"$jobs" && run emmake make install)
    done_with sdl
}

build_ogg() {
    built ogg && return 0
    say "libogg"
    src="$(unpack libogg)"
    rm -rf "${build_root:?}/ogg"
    cp -a "$src" "$build_root/ogg"
    (cd "$build_root/ogg" && run emconfigure ./configure --prefix="$prefix" --host=wasm32-unknown-linux \
        --disable-shared --enable-static && run emmake make -j"$jobs" && run emmake make install)
    done_with ogg
}

build_vorbis() {
    built vorbis && return 0
    say "libvorbis"
    src="$(unpack libvorbis)"
    rm -rf "${build_root:?}/vorbis"
    cp -a "$src" "$build_root/vorbis"
    (cd "$build_root/vorbis" && run emconfigure ./configure --prefix="$prefix" --host=wasm32-unknown-linux \
        --disable-shared --enable-static --disable-oggtest --disable-docs --disable-examples \
        --with-ogg="$prefix" && run emmake make -j"$jobs" && run emmake make install)
    done_with vorbis
}

build_mixer() {
    built mixer && return 0
    say "SDL_mixer 1.2"
    src="$(unpack sdl-mixer1.2)"
    rm -rf "${build_root:?}/mixer"
    cp -a "$src" "$build_root/mixer"
    # Sound effects are WAV files, music Ogg Vorbis.
    (cd "$build_root/mixer" && CPPFLAGS="-I$prefix/include" LDFLAGS="-L$prefix/lib" LIBS="-lvorbis -logg" \
        run emconfigure ./configure --prefix="$prefix" --host=wasm32-unknown-linux --disable-shared \
        --enable-static --with-sdl-prefix="$prefix" --disable-sdltest --disable-music-mod --disable-music-midi \
        --enable-music-ogg --disable-music-ogg-shared --disable-music-flac --disable-music-mp3 \
        --disable-music-mp3-mad-gpl --disable-smpegtest --disable-music-cmd &&
        run emmake make -j"$jobs" && run emmake make install)
    grep -q 'OGG_MUSIC' "$build_root/mixer/Makefile" || { echo "FAILED: SDL_mixer was configured without Ogg Vorbis" >&2; exit 1; }
    # The game links the mixer alone: its decoders come with it.
    sed -i 's/^Libs: \(.*\)-lSDL_mixer/Libs: \1-lSDL_mixer -lvorbisfile -lvorbis -logg/' "$prefix/lib/pkgconfig/SDL_mixer.pc"
    done_with mixer
}

build_image() {
    built image && return 0
    say "picture loaders"
    # Debian's mirror offers no source of SDL_image 1.2: the game's few loaders
    # are written here (tools/web/image/) over libpng and SDL.
    mkdir -p "$build_root/image" "$prefix/include/SDL"
    cp "$script_dir/image/SDL_image.h" "$prefix/include/SDL/"
    run emcc -O2 -Wall -Wextra -I"$prefix/include/SDL" -I"$prefix/include" -c "$script_dir/image/SDL_image.c" \
        -o "$build_root/image/SDL_image.o"
    run emar rcs "$prefix/lib/libSDL_image.a" "$build_root/image/SDL_image.o"
    {
        echo "prefix=$prefix"
        echo "Name: SDL_image"
        echo "Description: the picture loaders of the web build"
        echo "Version: 1.2.12"
        echo "Requires: sdl"
        echo "Libs: -L\${prefix}/lib -lSDL_image -lpng16 -lz"
        echo "Cflags: -I\${prefix}/include/SDL"
    } >"$prefix/lib/pkgconfig/SDL_image.pc"
    done_with image
}

# The sources first, one at a time (one package state); then the libraries
# that need none of the others side by side, each chain with its own log:
# most of the time goes into configure scripts, which run one check at a
# time.
sources=()
built zlib || sources+=(zlib)
built libpng || sources+=(libpng1.6)
built libxml2 || sources+=(libxml2)
built sdl || sources+=(libsdl1.2)
built ogg || sources+=(libogg)
built vorbis || sources+=(libvorbis)
built mixer || sources+=(sdl-mixer1.2)
for package in "${sources[@]}"; do
    unpack "$package" >/dev/null
done
chain() { # name build-function...
    local name="$1"
    shift
    log="$cache/build-$name.log"
    : >"$log"
    local step
    for step in "$@"; do "$step"; done
}
chains=()
chain png build_zlib build_libpng & chains+=($!)
chain xml build_libxml2 & chains+=($!)
chain sdl build_sdl & chains+=($!)
chain vorbis build_ogg build_vorbis & chains+=($!)
failed=0
for pid in "${chains[@]}"; do
    wait "$pid" || failed=1
done
[ "$failed" = 0 ] || { echo "FAILED: a library did not build (logs: $cache/build-*.log)" >&2; exit 1; }
chain mixer build_mixer build_image

rm -rf "$build_root"
touch "$prefix/.complete"
# Prefixes of older recipes are not used again.
for old in "$cache"/prefix-*; do
    [ "$old" = "$prefix" ] || rm -rf "$old"
done
say "the libraries are in $prefix"
echo "$prefix"
