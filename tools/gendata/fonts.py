"""Bitmap font images for Orbrail.

A font image is one row of glyphs, as tall as the image, in the order of
CHARACTERLIST, separated by columns of the background colour (the colour of
the top-left pixel). The game finds a glyph as a run of columns that hold any
non-background pixel, so every glyph here is checked to be one such run.

Small fonts come from the public-domain X11 "misc-fixed" bitmap faces; the
large one is DejaVu Sans Bold rendered with an outline.
"""

import gzip
import io
import os
import sys
import tempfile

import numpy as np
from PIL import Image, ImageDraw, ImageFont, PcfFontFile

import common
import looks

CHARACTERLIST = ("ABCDEFGHIJKLMNOPQRSTUVWXYZ"
                 "abcdefghijklmnopqrstuvwxyz"
                 "0123456789"
                 "!\"o$%^&*()_+-=[]{};'#:@~\\/|?,.<>")
assert len(CHARACTERLIST) == 94

_pil_cache = {}


def misc_font(name):
    """Load an X11 misc-fixed PCF face as a PIL bitmap font."""
    if name in _pil_cache:
        return _pil_cache[name]
    with gzip.open(os.path.join(common.MISC_DIR, name + ".pcf.gz")) as f:
        data = f.read()
    tmp = tempfile.mkdtemp(prefix="orbrail-font-")
    PcfFontFile.PcfFontFile(io.BytesIO(data)).save(os.path.join(tmp, name))
    font = ImageFont.load(os.path.join(tmp, name + ".pil"))
    _pil_cache[name] = font
    return font


def bitmap_glyph_masks(face):
    """Binary masks of every character, all drawn from one origin."""
    font = misc_font(face)
    masks = []
    for ch in CHARACTERLIST:
        img = Image.new("L", (24, 24), 0)
        ImageDraw.Draw(img).text((2, 0), ch, font=font, fill=255)
        masks.append(np.asarray(img) > 127)
    return masks


def tt_glyph_masks(size, ss=4, **kw):
    """Anti-aliased coverage of every character of a DejaVu face."""
    font = common.dejavu(size * ss, **kw)
    w = h = size * 3
    masks = []
    for ch in CHARACTERLIST:
        img = Image.new("L", (w * ss, h * ss), 0)
        ImageDraw.Draw(img).text((2 * ss, 1 * ss), ch, font=font, fill=255)
        masks.append(np.asarray(img.resize((w, h), Image.BOX), np.float64) / 255.0)
    return masks


def shift(m, dx, dy):
    out = np.zeros_like(m)
    h, w = m.shape
    ys, yd = (slice(0, h - dy), slice(dy, h)) if dy >= 0 else (slice(-dy, h), slice(0, h + dy))
    xs, xd = (slice(0, w - dx), slice(dx, w)) if dx >= 0 else (slice(-dx, w), slice(0, w + dx))
    out[yd, xd] = m[ys, xs]
    return out


def style_bitmap(masks, top, bottom, shadow, bold=False):
    """Colour binary glyph masks: a vertical gradient fill and a 1-pixel drop shadow.

    Returns RGBA uint8 glyph cells, all of one height, cropped to the rows that
    any glyph uses.
    """
    if bold:
        masks = [m | shift(m, 1, 0) for m in masks]
    rows = np.zeros(masks[0].shape[0], bool)
    for m in masks:
        rows |= m.any(axis=1)
    y0 = int(np.argmax(rows))
    y1 = len(rows) - int(np.argmax(rows[::-1]))
    hgt = y1 - y0
    cells = []
    for m in masks:
        m = m[y0:y1]
        m = np.pad(m, ((0, 1), (0, 1)))
        sh = shift(m, 1, 1) & ~m
        cell = np.zeros(m.shape + (4,), np.uint8)
        t = np.linspace(0, 1, hgt).reshape(hgt, 1)
        grad = np.zeros((hgt + 1, m.shape[1], 3))
        for c in range(3):
            grad[:hgt, :, c] = top[c] * (1 - t) + bottom[c] * t
        grad[hgt] = bottom
        cell[m, :3] = np.rint(grad[m]).astype(np.uint8)
        cell[m, 3] = 255
        cell[sh, :3] = shadow
        cell[sh, 3] = 255
        cells.append(cell)
    return cells


def style_outline(covs, top, bottom, outline, threshold=0.35):
    """Anti-aliased glyph coverages with a 1-pixel dark outline, hard-edged outside."""
    rows = np.zeros(covs[0].shape[0], bool)
    cols_any = np.zeros(covs[0].shape[1], bool)
    for c in covs:
        rows |= (c > 0.02).any(axis=1)
    y0 = max(0, int(np.argmax(rows)) - 1)
    y1 = min(len(rows), len(rows) - int(np.argmax(rows[::-1])) + 1)
    cells = []
    for cov in covs:
        cov = cov[y0:y1]
        hgt = cov.shape[0]
        ink = cov > 0.02
        grown = ink.copy()
        for dy in (-1, 0, 1):
            for dx in (-1, 0, 1):
                grown |= shift(ink, dx, dy)
        t = np.linspace(0, 1, hgt).reshape(hgt, 1, 1)
        fill = np.array(top, float).reshape(1, 1, 3) * (1 - t) + np.array(bottom, float).reshape(1, 1, 3) * t
        fill = np.broadcast_to(fill, cov.shape + (3,))
        a = cov[..., None]
        rgb = fill * a + np.array(outline, float).reshape(1, 1, 3) * (1 - a)
        cell = np.zeros(cov.shape + (4,), np.uint8)
        cell[..., :3] = np.clip(np.rint(rgb), 0, 255).astype(np.uint8)
        cell[..., 3] = np.where(grown, 255, 0)
        cells.append(cell)
    return cells, None


def trim_and_join(cells):
    """Trim each cell to its inked columns, close inner gaps, and lay them out in one row."""
    pieces = []
    for cell in cells:
        ink = cell[..., 3] > 0
        cols = ink.any(axis=0)
        if not cols.any():
            raise SystemExit("empty glyph")
        x0 = int(np.argmax(cols))
        x1 = len(cols) - int(np.argmax(cols[::-1]))
        piece = cell[:, x0:x1]
        # A glyph must be one run of inked columns: drop blank columns inside it.
        keep = (piece[..., 3] > 0).any(axis=0)
        piece = piece[:, keep]
        pieces.append(piece)
    hgt = pieces[0].shape[0]
    width = 1 + sum(p.shape[1] + 1 for p in pieces)
    rgb = np.zeros((hgt, width, 3), np.uint8)
    rgb[...] = common.KEY
    transparent = np.ones((hgt, width), bool)
    x = 1
    for p in pieces:
        w = p.shape[1]
        ink = p[..., 3] > 0
        region = rgb[:, x:x + w]
        region[ink] = p[..., :3][ink]
        transparent[:, x:x + w][ink] = False
        x += w + 1
    return rgb, transparent


# Font id -> (file, how to make it). Colours are 0..255 RGB.
WARM_GOLD = ((255, 246, 210), (255, 196, 92))
ICE = ((236, 252, 255), (140, 210, 255))
WHITE = ((255, 255, 255), (214, 228, 250))
CREAM = ((255, 252, 240), (236, 226, 200))
DARK = (26, 18, 44)
NAVY = (14, 22, 52)


def make_font(style):
    kind = style["kind"]
    if kind == "bitmap":
        cells = style_bitmap(bitmap_glyph_masks(style["face"]), style["fill"][0], style["fill"][1],
                             style["shadow"], bold=style.get("bold", False))
    else:
        cells, _ = style_outline(tt_glyph_masks(style["size"], **style.get("face_kw", {})),
                                 style["fill"][0], style["fill"][1], style["outline"])
    return trim_and_join(cells)


FONTS = {
    "default": {
        "font_score.png": {"kind": "bitmap", "face": "5x7", "fill": WARM_GOLD, "shadow": DARK},
        "font_small.png": {"kind": "bitmap", "face": "5x7", "fill": WHITE, "shadow": DARK},
        "font_menu.png": {"kind": "bitmap", "face": "6x9", "fill": ((255, 255, 255), (255, 226, 150)),
                          "shadow": DARK},
        "font_button.png": {"kind": "bitmap", "face": "6x9", "fill": ((255, 255, 255), (240, 244, 255)),
                            "shadow": NAVY},
        "font_dialog.png": {"kind": "bitmap", "face": "6x9", "fill": CREAM, "shadow": DARK},
        "font_default.png": {"kind": "bitmap", "face": "6x10", "bold": True, "fill": WHITE, "shadow": DARK},
        "font_large.png": {"kind": "tt", "size": 13, "fill": ((255, 250, 228), (255, 190, 80)),
                           "outline": (40, 22, 30)},
    },
    "night": {
        "font_score.png": {"kind": "bitmap", "face": "5x7", "fill": ICE, "shadow": NAVY},
        "font_small.png": {"kind": "bitmap", "face": "5x7", "fill": WHITE, "shadow": NAVY},
        "font_menu.png": {"kind": "bitmap", "face": "6x9",
                          "fill": ((255, 255, 255), (180, 220, 255)), "shadow": NAVY},
        "font_button.png": {"kind": "bitmap", "face": "6x9", "fill": ((255, 255, 255), (240, 244, 255)),
                            "shadow": NAVY},
        "font_dialog.png": {"kind": "bitmap", "face": "6x9", "fill": ((244, 248, 255), (200, 216, 240)),
                            "shadow": NAVY},
        "font_default.png": {"kind": "bitmap", "face": "6x10", "bold": True,
                             "fill": ((255, 255, 255), (190, 220, 255)), "shadow": NAVY},
        "font_large.png": {"kind": "tt", "size": 13, "fill": ((240, 250, 255), (120, 190, 255)),
                           "outline": (10, 16, 44)},
    },
}

FONTS.update(looks.fonts(WHITE, WARM_GOLD, CREAM, DARK, NAVY))

# Which file each font id uses.
FONT_IDS = [
    ("FONT_DEFAULT_LARGE", "font_large.png"),
    ("FONT_DEFAULT", "font_default.png"),
    ("FONT_DEFAULT_SMALL", "font_small.png"),
    ("FONT_SCORE", "font_score.png"),
    ("FONT_MENU", "font_menu.png"),
    ("FONT_BUTTON", "font_button.png"),
    ("FONT_DIALOG", "font_dialog.png"),
]

_made = {}


def build_font(theme, fname):
    key = (theme, fname)
    if key not in _made:
        _made[key] = make_font(FONTS[theme][fname])
    return _made[key]


def main():
    for theme, fonts in FONTS.items():
        for fname in fonts:
            rgb, transparent = build_font(theme, fname)
            path = common.save_rgb(rgb, "themes", theme, fname, key=common.KEY, transparent=transparent)
            print("  %s (%dx%d)" % (os.path.relpath(path, common.ROOT), rgb.shape[1], rgb.shape[0]))


if __name__ == "__main__":
    main()
