#!/usr/bin/env bash
# Makes the handheld build's sysroot: Debian's armel (ARM, soft-float) builds
# of SDL 1.2, SDL_image 1.2, SDL_mixer 1.2 and libxml2 with every package they
# depend on, downloaded and unpacked only. Nothing is installed into this
# machine's system: apt runs with a state and package cache of its own, for
# the armel architecture alone.
#
#   tools/handheld/sysroot.sh SYSROOT_DIR
#
# The downloaded packages and the tree unpacked from them are kept outside the
# clone, in $ORBRAIL_HANDHELD_CACHE (by default ~/.cache/orbrail-handheld), so
# that a fresh clone on this machine neither downloads nor unpacks again: its
# SYSROOT_DIR is a hard-linked copy of that tree. Both are remade only when
# the list of packages below changes.
set -euo pipefail

sysroot="${1:?usage: sysroot.sh SYSROOT_DIR}"
cache="${ORBRAIL_HANDHELD_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/orbrail-handheld}"

# What the game links against (the classic SDL 1.2, not the compatibility
# layer over SDL 2: its armel build is the nearest to the handheld's SDL).
wanted=(libsdl1.2-dev libsdl-image1.2-dev libsdl-mixer1.2-dev libxml2-dev)
# Packages of the closure that are not unpacked: the C and C++ run-time,
# which the cross compiler brings in its own build (two C libraries in one
# link would clash), and programs and plug-ins that nothing links against
# (GL drivers and their compiler back end, a sound font, Python, tools).
skipped='^(libc6|libc6-dev|libc-dev-bin|linux-libc-dev|libgcc-s1|libstdc\+\+6|libatomic1|libgomp1|gcc-12-base|libllvm15|libz3-4|libgl1-mesa-dri|timgm6mb-soundfont|python3.*|libpython3.*|icu-devtools|dpkg|tar|sysvinit-utils|lsb-base|pkg-config|pkgconf|pkgconf-bin|readline-common|media-types|libglib2.0-bin|libglib2.0-dev-bin|rpcsvc-proto)$'
stamp_text="packages: ${wanted[*]}
skipped: $skipped
layout: 1"

current() { [ -f "$1/.orbrail-sysroot" ] && [ "$(cat "$1/.orbrail-sysroot")" = "$stamp_text" ]; }
current "$sysroot" && exit 0

for tool in apt-get dpkg-deb flock; do
    command -v "$tool" >/dev/null || { echo "sysroot.sh: $tool is needed" >&2; exit 1; }
done

apt_dir="$cache/apt"
debs="$apt_dir/cache/archives"
mkdir -p "$apt_dir/state/lists/partial" "$debs/partial"
touch "$apt_dir/status"
# One download at a time per cache; a second build waits for the first.
mkdir -p "$cache"
exec 9>"$cache/lock"
flock 9
unpacked="$cache/sysroot"

# A copy of the cached tree: hard links where it lies on the same file system.
copy_out() {
    echo "Copying the armel sysroot from $unpacked to $sysroot ..." >&2
    rm -rf "$sysroot.new"
    mkdir -p "$(dirname "$sysroot")"
    cp -al "$unpacked" "$sysroot.new" 2>/dev/null || { rm -rf "$sysroot.new"; cp -a "$unpacked" "$sysroot.new"; }
    rm -rf "$sysroot"
    mv "$sysroot.new" "$sysroot"
}
if current "$unpacked"; then
    copy_out
    exit 0
fi

# An empty package status: apt resolves the whole dependency closure and
# fetches it into the cache, skipping what is already there.
apt_options=(
    -o "Dir::State=$apt_dir/state"
    -o "Dir::State::status=$apt_dir/status"
    -o "Dir::Cache=$apt_dir/cache"
    -o "Dir::Cache::pkgcache="
    -o "Dir::Cache::srcpkgcache="
    -o APT::Architecture=armel
    -o "APT::Architectures::=armel"
    -o Debug::NoLocking=1
    -o APT::Sandbox::User=root
)
fetch() {
    apt-get "${apt_options[@]}" install --download-only --no-install-recommends -y -qq "${wanted[@]}" \
        >"$cache/download.log" 2>&1
}
listed() { # the closure as apt resolves it: one package name a line
    apt-get "${apt_options[@]}" install --simulate --no-install-recommends "${wanted[@]}" 2>/dev/null |
        sed -n 's/^Inst \([^ ]*\) .*/\1/p'
}
update() {
    echo "Reading Debian's armel package lists into $apt_dir ..." >&2
    apt-get "${apt_options[@]}" update -qq >"$cache/update.log" 2>&1 || {
        cat "$cache/update.log" >&2
        echo "sysroot.sh: cannot read the armel package lists" >&2
        exit 1
    }
}

# Package lists from an earlier run are used as they are; they are read
# again only when they are missing or name files the archive no longer has.
if [ -z "$(ls "$apt_dir/state/lists" 2>/dev/null | grep -v -e partial -e lock)" ]; then update; fi
if ! fetch; then
    update
    fetch || { cat "$cache/download.log" >&2; echo "sysroot.sh: cannot download the armel packages" >&2; exit 1; }
fi

names="$(listed)"
[ -n "$names" ] || { echo "sysroot.sh: apt resolved no armel packages" >&2; exit 1; }
files=()
while read -r name; do
    [[ "$name" =~ $skipped ]] && continue
    # The newest downloaded file of the package (the cache may keep older ones).
    file="$(ls -t "$debs/${name}_"*_armel.deb "$debs/${name}_"*_all.deb 2>/dev/null | head -n 1 || true)"
    [ -n "$file" ] || { echo "sysroot.sh: $name was not downloaded" >&2; exit 1; }
    files+=("$file")
done <<<"$names"

echo "Unpacking ${#files[@]} armel packages into $unpacked ..." >&2
rm -rf "$unpacked.new"
mkdir -p "$unpacked.new"
printf '%s\n' "${files[@]}" | xargs -P "$(nproc)" -I{} sh -c \
    'dpkg-deb --fsys-tarfile "$1" | tar -x -C "$2" --exclude=./usr/share/doc --exclude=./usr/share/man --exclude=./usr/share/locale --exclude=./usr/share/info' \
    _ {} "$unpacked.new"

# Debian's development links may point at absolute paths (/lib/...): point
# them into the sysroot instead.
find "$unpacked.new" -type l -lname '/*' -print0 | while IFS= read -r -d '' link; do
    target="$(readlink "$link")"
    ln -sfn "$(realpath -m --relative-to="$(dirname "$link")" "$unpacked.new$target")" "$link"
done

printf '%s\n' "${files[@]##*/}" >"$unpacked.new/.orbrail-packages"
printf '%s' "$stamp_text" >"$unpacked.new/.orbrail-sysroot"
rm -rf "$unpacked"
mv "$unpacked.new" "$unpacked"
copy_out
