"""Check the generated data: every file a theme names exists and has the right
form, pictures have their sizes and colour keys, sounds their rate, music
tracks their length."""

import os
import subprocess
import sys
import wave
import xml.etree.ElementTree as ET

import numpy as np
from PIL import Image

import common
import gfx_editor

KEY565 = common.rgb565(np.array([[common.KEY]], np.uint8))[0, 0]

GRAPHIC_SIZES = {
    "GFX_BUBBLE_RED": (12, 12), "GFX_BUBBLE_ORANGE": (12, 12), "GFX_BUBBLE_GREEN": (12, 12),
    "GFX_BUBBLE_BLUE": (12, 12), "GFX_BUBBLE_YELLOW": (12, 12), "GFX_BUBBLE_BOMB": (12, 12),
    "GFX_BUBBLE_COLOURBOMB": (12, 12), "GFX_BUBBLE_SPEED": (12, 12), "GFX_CANNON": (25, 41),
    "GFX_BACKGROUND": (320, 240), "GFX_HUD": (320, 14),
}
SCREENS = {
    "intro.png": ((320, 240), False), "menu.png": ((320, 240), False), "menubutton.png": ((104, 20), True),
    "aboutus.png": ((300, 200), True), "endgame.png": ((320, 240), False), "options.png": ((240, 160), True),
    "FastestTime.png": ((240, 160), True),
    "BestScores.png": ((240, 160), True),
}


def picture(path, size, keyed, problems):
    img = Image.open(path)
    if img.mode != "RGB":
        problems.append("%s: mode %s, expected RGB" % (path, img.mode))
    if img.size != size:
        problems.append("%s: size %s, expected %s" % (path, img.size, size))
    v = common.rgb565(np.asarray(img.convert("RGB")))
    if keyed and v[0, 0] != KEY565:
        problems.append("%s: top-left pixel is not the key colour" % path)
    if not keyed and (v == KEY565).any():
        problems.append("%s: an opaque picture holds the key colour" % path)
    if (v == 0).any():
        problems.append("%s: holds pixels that read as black (window colour key)" % path)


def ogg_seconds(path):
    out = subprocess.run(["ogginfo", path], capture_output=True, text=True).stdout
    for line in out.splitlines():
        if "Playback length" in line:
            t = line.split(":", 1)[1].strip()
            m, s = t.split("m:")
            return int(m) * 60 + float(s.rstrip("s"))
    return None


def main():
    problems = []
    total = 0
    for theme in sorted(os.listdir(os.path.join(common.DATA, "themes"))):
        d = os.path.join(common.DATA, "themes", theme)
        root = ET.parse(os.path.join(d, "theme.xml")).getroot()
        graphics = {g.get("id"): g.get("src") for g in root.findall("graphics/graphic")}
        fonts = {f.get("id"): f.get("src") for f in root.findall("fonts/font")}
        sounds = {s.get("id"): s.get("src") for s in root.findall("sounds/sound")}
        optional = {s.get("id"): s.get("src") for s in root.findall("decorations/sound")}
        tracks = [t.get("src") for t in root.findall("music/track")]
        if set(graphics) != set(GRAPHIC_SIZES):
            problems.append("%s: graphics named %s" % (theme, sorted(graphics)))
        if len(fonts) != 7:
            problems.append("%s: %d fonts named" % (theme, len(fonts)))
        if len(sounds) != 9:
            problems.append("%s: %d sounds named" % (theme, len(sounds)))
        if len(optional) != 6:
            problems.append("%s: %d optional sounds named" % (theme, len(optional)))
        sounds.update(optional)
        if theme == "default" and len(tracks) < 3:
            problems.append("default theme has %d music tracks" % len(tracks))
        for gid, src in graphics.items():
            picture(os.path.join(d, src), GRAPHIC_SIZES[gid], gid != "GFX_BACKGROUND", problems)
        for sid, src in sounds.items():
            with wave.open(os.path.join(d, src)) as w:
                if w.getframerate() != 22050 or w.getsampwidth() != 2:
                    problems.append("%s/%s: %d Hz, %d bytes" % (theme, src, w.getframerate(), w.getsampwidth()))
                if w.getnframes() / 22050.0 > 3.0:
                    problems.append("%s/%s is longer than 3 s" % (theme, src))
        for src in tracks:
            secs = ogg_seconds(os.path.join(d, src))
            if secs is None or not 30 <= secs <= 90:
                problems.append("%s/%s: %s seconds" % (theme, src, secs))
        print("  theme %s: %d graphics, %d fonts, %d sounds, %d music tracks" % (
            theme, len(graphics), len(fonts), len(sounds), len(tracks)))
    for name, (size, keyed) in SCREENS.items():
        picture(os.path.join(common.DATA, "gfx", name), size, keyed, problems)
    for name, _, _ in gfx_editor.BUTTONS:
        picture(os.path.join(common.DATA, "gfx", "leveleditor", name), (28, 28), False, problems)
    secs = ogg_seconds(os.path.join(common.DATA, "snd", "mainmenu.ogg"))
    if secs is None or not 30 <= secs <= 90:
        problems.append("snd/mainmenu.ogg: %s seconds" % secs)
    for dirpath, _, files in os.walk(common.DATA):
        if "levels" in dirpath.split(os.sep) or "home" in dirpath.split(os.sep):
            continue
        total += sum(os.path.getsize(os.path.join(dirpath, f)) for f in files)
    print("  %.1f MB of generated data" % (total / 1e6))
    if total > 5e6:
        problems.append("generated data is %.1f MB" % (total / 1e6))
    for p in problems:
        print("FAIL " + p)
    if problems:
        return 1
    print("data ok")
    return 0


if __name__ == "__main__":
    sys.exit(main())
