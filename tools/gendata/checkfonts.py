"""Scan Orbrail font images the way the game does, and check what they must fit.

The game converts a font image to the 16-bit screen format, takes the pixel at
(0, 0) as the background, and reads glyphs as runs of columns holding any
other pixel value, left to right, at most 94 of them. This checker repeats
that scan on the 5-6-5 values, asserts that every font has exactly 94 glyphs,
and measures the texts that the screens draw against their rectangles.

Usage: checkfonts.py [--preview OUT.png] [THEME_DIR ...]
"""

import os
import sys

import numpy as np
from PIL import Image

import common

CHARACTERLIST = ("ABCDEFGHIJKLMNOPQRSTUVWXYZ"
                 "abcdefghijklmnopqrstuvwxyz"
                 "0123456789"
                 "!\"o$%^&*()_+-=[]{};'#:@~\\/|?,.<>")
MAPPING = {}
for i, ch in enumerate(CHARACTERLIST):
    MAPPING.setdefault(ch, i)


class ScannedFont:
    def __init__(self, path):
        self.path = path
        img = np.asarray(Image.open(path).convert("RGB"))
        self.rgb = img
        self.v = common.rgb565(img)
        self.height = img.shape[0]
        background = self.v[0, 0]
        blank = (self.v == background).all(axis=0)
        self.glyphs = []  # (x, width)
        in_glyph, start = False, -1
        for x in range(img.shape[1]):
            if len(self.glyphs) >= 94:
                break
            if not blank[x] and not in_glyph:
                start, in_glyph = x, True
            elif blank[x] and in_glyph:
                self.glyphs.append((start, x - start))
                in_glyph = False
        if in_glyph and len(self.glyphs) < 94:
            self.glyphs.append((start, img.shape[1] - start))
        self.background = background
        self.space = self.glyphs[9][1] if len(self.glyphs) > 9 else 0

    def text_width(self, text):
        w = 0
        for ch in text:
            if ch == " ":
                w += self.space
            elif ch in MAPPING and MAPPING[ch] < len(self.glyphs):
                w += self.glyphs[MAPPING[ch]][1] + 1
        return w

    def draw(self, canvas, x, y, text):
        """Blit text onto an RGB array as the game would (left, top)."""
        cursor = 0
        for ch in text:
            if ch == " ":
                cursor += self.space
                continue
            if ch not in MAPPING:
                continue
            gx, gw = self.glyphs[MAPPING[ch]]
            cell = self.rgb[:, gx:gx + gw]
            keyed = self.v[:, gx:gx + gw] == self.background
            dst = canvas[y:y + self.height, x + cursor:x + cursor + gw]
            hh, ww = dst.shape[:2]
            dst[~keyed[:hh, :ww]] = cell[:hh, :ww][~keyed[:hh, :ww]]
            cursor += gw + 1


def theme_fonts(theme_dir):
    """Font files a theme names, by id, read from its theme.xml."""
    import xml.etree.ElementTree as ET
    root = ET.parse(os.path.join(theme_dir, "theme.xml")).getroot()
    assert root.tag == "theme"
    return {f.get("id"): os.path.join(theme_dir, f.get("src")) for f in root.findall("fonts/font")}


# (font id, text, rectangle width, rectangle height or None) for what the screens draw.
FITS = [
    ("FONT_SCORE", "Time 9999", 56, 8),
    ("FONT_SCORE", "Sum 99999", 59, 8),
    ("FONT_SCORE", "Level 99", 52, 8),
    ("FONT_SCORE", "Lives 99", 52, 8),
    ("FONT_SCORE", "Infinite", 52, 8),
    ("FONT_SCORE", "99 FPS", 67, 9),
    ("FONT_SCORE", "WWW", 34, 11),            # fastest-time name box
    ("FONT_SCORE", "9", 8, 12),               # credits box
    ("FONT_MENU", "Fastest Times", 104, 26),
    ("FONT_MENU", "New Game", 104, 26),
    ("FONT_MENU", "You lose - Try again", 280, None),
    ("FONT_MENU", "Cool - Time 9999", 280, None),
    ("FONT_MENU", "Game Select", 145, None),
    ("FONT_MENU", "Name", 34, 10),
    ("FONT_MENU", "Game", 70, 10),
    ("FONT_MENU", "Lvl", 18, 10),
    ("FONT_MENU", "99", 18, 10),
    ("FONT_MENU", "Time", 40, 10),
    ("FONT_MENU", "99999", 40, 10),
    ("FONT_MENU", "MMM", 34, 10),
    ("FONT_MENU", "10)", 20, 10),
    ("FONT_MENU", "W", 12, 12),               # a letter bubble
    ("FONT_BUTTON", "Keys", 35, 10),
    ("FONT_BUTTON", "Ok", 35, 10),
    ("FONT_BUTTON", "Cancel", 45, 10),
    ("FONT_BUTTON", "Load", 45, 10),
    ("FONT_DIALOG", "Enter your initials:", 114, 12),
    ("FONT_DIALOG", "Credits", 48, 11),
    ("FONT_DIALOG", "Enabled", 48, 11),
    ("FONT_DIALOG", "Effects", 48, 11),
    ("FONT_DIALOG", "Volume", 48, 11),
    ("FONT_DIALOG", "Right: ", 48, 11),
    ("FONT_DIALOG", "CONTROLS - KEYS", 200, 11),
    ("FONT_DIALOG", "PAGE DOWN", 86, 11),
    ("FONT_DIALOG", "BACKSPACE", 86, 11),
    ("FONT_DIALOG", "RIGHT Arrow", 86, 11),
]


def check_theme(theme_dir, problems):
    fonts = theme_fonts(theme_dir)
    scanned = {}
    for fid, path in sorted(fonts.items()):
        f = ScannedFont(path)
        scanned[fid] = f
        if len(f.glyphs) != 94:
            problems.append("%s: %s has %d glyphs, not 94" % (fid, path, len(f.glyphs)))
        if f.v[0, 0] != common.rgb565(np.array([[common.KEY]], np.uint8))[0, 0]:
            problems.append("%s: top-left pixel of %s is not the key colour" % (fid, path))
        print("  %-20s %-40s height %2d, glyphs %d, space %d" % (
            fid, os.path.relpath(path, common.ROOT), f.height, len(f.glyphs), f.space))
    for fid, text, w, h in FITS:
        f = scanned.get(fid)
        if f is None:
            problems.append("%s missing from %s" % (fid, theme_dir))
            continue
        tw = f.text_width(text)
        if tw > w or (h is not None and f.height > h):
            problems.append("%s: %r is %dx%d, rectangle %sx%s (%s)" % (fid, text, tw, f.height, w, h, theme_dir))
    return scanned


def preview(scanned, out):
    lines = [(fid, "%s: The quick brown fox jumps over 0123456789 !\"$%%^&*()_+-=[]{};'#:@~\\/|?,.<>" % fid)
             for fid in sorted(scanned)]
    h = sum(scanned[fid].height + 4 for fid, _ in lines) + 4
    canvas = np.zeros((h, 560, 3), np.uint8)
    canvas[...] = (70, 90, 120)
    y = 2
    for fid, text in lines:
        scanned[fid].draw(canvas, 2, y, text)
        y += scanned[fid].height + 4
    Image.fromarray(canvas).resize((1120, h * 2), Image.NEAREST).save(out)


def main(argv):
    out = None
    if len(argv) >= 2 and argv[0] == "--preview":
        out = argv[1]
        argv = argv[2:]
    dirs = argv or [os.path.join(common.DATA, "themes", d)
                    for d in sorted(os.listdir(os.path.join(common.DATA, "themes")))]
    problems = []
    for d in dirs:
        print("Checking fonts of %s" % os.path.relpath(d, common.ROOT))
        scanned = check_theme(d, problems)
        if out:
            preview(scanned, out.replace(".png", "-%s.png" % os.path.basename(d)))
    for p in problems:
        print("FAIL " + p)
    if problems:
        return 1
    print("fonts ok")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
