#!/usr/bin/env python3
"""Sorts the instruction counts of bench/arm.sh into where they were spent.

    arm-share.py [--callers N] LIBGCC_A LIBRARY_PATH RUN_DIR...

Each RUN_DIR holds two runs of one level under qemu-arm with the counting
plug-in (bench/arm-count.c): start.* with no frame played and play.* with
the frames played, each as COUNTS (address, instructions, block length, symbol), LD.* (the
dynamic linker's list of loaded libraries with their load addresses) and JSON
(orbrail-sim's line). The cost of the played frames is the difference
between the two runs, so start-up and shut-down are left out.

The soft-float helpers are libgcc's floating-point routines wherever they
were linked: the shared libgcc_s that the game calls and the private copies
inside libm and other libraries. They are found by their code: every
routine of LIBGCC_A that needs no relocation is looked up byte for byte in
each library. libm is the rest of libm.so.

With --callers N (and the runs' CALLERS files, written by the plug-in's
callers= option) it then lists the N functions of the game that spend the
most instructions per frame in the soft-float helpers and libm, over all runs.
"""
import bisect
import glob
import json
import os
import re
import struct
import subprocess
import sys
import tempfile

SOFT_FLOAT = re.compile(
    r"^__(aeabi_(d|f|cd|cf|[iul]+2[df]|[iul]2[df])|(add|sub|mul|div|neg)[sd]f3|(eq|ne|lt|le|gt|ge|cmp|unord)[sd]f2"
    r"|extendsfdf2|truncdfsf2|fix(uns)?[sd]f[sd]i|float(un)?[sd]i[sd]f)")
TOOL = "arm-linux-gnueabi-"


def helper_codes(libgcc):
    """The code of every soft-float routine of libgcc that needs no relocation."""
    members = set()
    member = None
    listing = subprocess.run([TOOL + "nm", "--defined-only", libgcc], capture_output=True, text=True, check=True).stdout
    for line in listing.splitlines():
        if line.endswith(".o:"):
            member = line[:-1]
        elif member and line.split() and SOFT_FLOAT.match(line.split()[-1]):
            members.add(member)
    codes = []
    with tempfile.TemporaryDirectory() as tmp:
        subprocess.run(["ar", "x", os.path.abspath(libgcc)] + sorted(members), cwd=tmp, check=True)
        for name in sorted(members):
            obj = os.path.join(tmp, name)
            relocations = subprocess.run([TOOL + "readelf", "-rW", obj], capture_output=True, text=True).stdout
            if ".rel.text" in relocations:
                continue
            out = obj + ".bin"
            subprocess.run([TOOL + "objcopy", "-O", "binary", "--only-section=.text", obj, out], check=True)
            with open(out, "rb") as f:
                code = f.read()
            if len(code) >= 32:
                codes.append(code)
    return codes


def load_segments(data):
    """(file offset, virtual address, size) of each loadable segment of an ELF32 file."""
    phoff, = struct.unpack_from("<I", data, 28)
    phentsize, phnum = struct.unpack_from("<HH", data, 42)
    segments = []
    for i in range(phnum):
        p_type, p_offset, p_vaddr, _, p_filesz = struct.unpack_from("<IIIII", data, phoff + i * phentsize)
        if p_type == 1:
            segments.append((p_offset, p_vaddr, p_filesz))
    return segments


def helper_ranges(path, codes):
    """Ranges of a library's virtual addresses (from its load base) holding soft-float helpers."""
    with open(path, "rb") as f:
        data = f.read()
    segments = load_segments(data)
    ranges = []
    for code in codes:
        start = data.find(code)
        while start >= 0:
            for offset, vaddr, size in segments:
                if offset <= start < offset + size:
                    ranges.append((start - offset + vaddr, start - offset + vaddr + len(code)))
            start = data.find(code, start + 1)
    return sorted(ranges)


def loaded_libraries(pattern):
    """name -> (base, size) from the dynamic linker's LD_DEBUG=files output."""
    libraries = {}
    for name in glob.glob(pattern):
        current = None
        with open(name, errors="replace") as f:
            for line in f:
                match = re.search(r"file=(\S+) \[0\];  generating link map", line)
                if match:
                    current = match.group(1)
                    continue
                match = re.search(r"base: 0x([0-9a-f]+)\s+size: 0x([0-9a-f]+)", line)
                if match and current:
                    libraries[current] = (int(match.group(1), 16), int(match.group(2), 16))
                    current = None
    return libraries


def find_library(name, library_path):
    for directory in library_path:
        candidate = os.path.join(directory, name)
        if os.path.exists(candidate):
            return os.path.realpath(candidate)
    return None


class Sorter:
    def __init__(self, codes, library_path):
        self.codes = codes
        self.library_path = library_path
        self.ranges_of = {}

    def regions(self, libraries):
        """Sorted (start, end, kind) of every loaded library and its helper code."""
        regions = []
        for name, (base, size) in libraries.items():
            path = find_library(name, self.library_path)
            kind = "libm" if name.startswith("libm.so") else "SDL" if name.startswith("libSDL") else "other"
            helpers = []
            if path:
                if path not in self.ranges_of:
                    self.ranges_of[path] = helper_ranges(path, self.codes)
                helpers = self.ranges_of[path]
            cursor = base
            for start, end in helpers:
                if base + start > cursor:
                    regions.append((cursor, base + start, kind))
                regions.append((base + start, base + end, "soft-float"))
                cursor = base + end
            regions.append((cursor, base + size, kind))
        return sorted(regions)

    @staticmethod
    def kind_of(regions, starts, address, symbol):
        i = bisect.bisect_right(starts, address) - 1
        if i >= 0 and address < regions[i][1]:
            return regions[i][2]
        if symbol != "-":
            return "soft-float" if SOFT_FLOAT.match(symbol) else "game"
        return "game"  # the program's own code without a symbol: its PLT

    def sort(self, counts_file, libraries):
        regions = self.regions(libraries)
        starts = [r[0] for r in regions]
        totals = {}
        with open(counts_file) as f:
            for line in f:
                fields = line.split()
                address, executed, symbol = int(fields[0], 16), int(fields[1]), fields[-1]
                kind = self.kind_of(regions, starts, address, symbol)
                totals[kind] = totals.get(kind, 0) + executed
        return totals

    def callers(self, callers_file, libraries, sign, totals):
        """Adds sign times the soft-float and libm instructions of each caller to totals."""
        regions = self.regions(libraries)
        starts = [r[0] for r in regions]
        with open(callers_file) as f:
            for line in f:
                caller, address, executed, symbol = line.split()
                kind = self.kind_of(regions, starts, int(address, 16), symbol)
                if kind in ("soft-float", "libm"):
                    entry = totals.setdefault(caller, {"soft-float": 0, "libm": 0})
                    entry[kind] += sign * int(executed)


def demangled(names):
    try:
        out = subprocess.run(["c++filt"], input="\n".join(names), capture_output=True, text=True, check=True).stdout
        return out.splitlines()
    except (OSError, subprocess.CalledProcessError):
        return names


def main():
    args = sys.argv[1:]
    top = 0
    if len(args) >= 2 and args[0] == "--callers":
        top = int(args[1])
        args = args[2:]
    if len(args) < 3:
        sys.exit("usage: arm-share.py [--callers N] LIBGCC_A LIBRARY_PATH RUN_DIR...")
    sorter = Sorter(helper_codes(args[0]), args[1].split(":"))
    caller_totals = {}
    kinds = ["soft-float", "libm", "SDL", "game", "other"]
    print("| level | frames | M instructions per frame | soft-float helpers | libm | SDL | game's own code | other |")
    print("|---|---:|---:|---:|---:|---:|---:|---:|")
    worst = 0.0
    all_frames = 0
    all_totals = {k: 0 for k in kinds}
    for run in args[2:]:
        with open(os.path.join(run, "play.json")) as f:
            played = json.load(f)
        frames = played["frames"]
        start = sorter.sort(os.path.join(run, "start.counts"), loaded_libraries(os.path.join(run, "start.ld.*")))
        play = sorter.sort(os.path.join(run, "play.counts"), loaded_libraries(os.path.join(run, "play.ld.*")))
        diff = {k: play.get(k, 0) - start.get(k, 0) for k in kinds}
        if top > 0:
            sorter.callers(os.path.join(run, "play.callers"), loaded_libraries(os.path.join(run, "play.ld.*")), 1,
                           caller_totals)
            sorter.callers(os.path.join(run, "start.callers"), loaded_libraries(os.path.join(run, "start.ld.*")), -1,
                           caller_totals)
        total = sum(diff.values())
        if frames <= 0 or total <= 0:
            print("| %s | %d | - | | | | | |" % (os.path.basename(played["level"]), frames))
            continue
        per = total / frames / 1e6
        worst = max(worst, per)
        all_frames += frames
        for k in kinds:
            all_totals[k] += diff[k]
        print("| %s | %d | %.3f | %s |" % (os.path.basename(played["level"]), frames, per,
                                         " | ".join("%.0f %%" % (100.0 * diff[k] / total) for k in kinds)))
    everything = sum(all_totals.values())
    if all_frames and everything:
        print("| all levels | %d | %.3f | %s |" % (all_frames, everything / all_frames / 1e6,
                                                  " | ".join("%.0f %%" % (100.0 * all_totals[k] / everything) for k in kinds)))
        print()
        print("most per frame on one level: %.3f M instructions (goal 1.0 M; the handheld has 6.7 M cycles a frame)" % worst)
    if top > 0 and all_frames:
        ranked = sorted(caller_totals.items(), key=lambda item: -(item[1]["soft-float"] + item[1]["libm"]))[:top]
        names = demangled([caller for caller, _ in ranked])
        print()
        print("| calling function | soft-float helpers per frame | libm per frame |")
        print("|---|---:|---:|")
        for name, (_, entry) in zip(names, ranked):
            print("| %s | %.0f | %.0f |" % (name.replace("|", "\\|"), entry["soft-float"] / all_frames,
                                          entry["libm"] / all_frames))


if __name__ == "__main__":
    main()
