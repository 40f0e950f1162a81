"""Level editor tool bar buttons: 28 by 28 opaque tiles with an icon each.

The tool bars are filled with RGB (124, 124, 124); the rounded corners of
every tile are exactly that colour, so a tile looks the same whether it is
loaded opaque or with its top-left colour as transparent.
Conventions: green marks a track's start and red its end (as the editor
draws them), yellow the highlighted section, a gear a property window.
"""

import math
import os

import numpy as np
from PIL import Image, ImageDraw

import common

S = 28
SS = 8
PANEL = (124, 124, 124)

INK = (34, 40, 62)
TRACK = (40, 56, 150)
HILITE = (230, 210, 20)
GREEN = (30, 200, 60)
RED = (226, 40, 40)
WHITE = (255, 255, 255)


class Icon:
    """Draws on a supersampled RGBA canvas in 28-pixel coordinates."""

    def __init__(self):
        self.img = Image.new("RGBA", (S * SS, S * SS), (0, 0, 0, 0))
        self.d = ImageDraw.Draw(self.img)

    def p(self, pts):
        return [(x * SS, y * SS) for x, y in pts]

    def line(self, pts, colour, width=1.6):
        self.d.line(self.p(pts), fill=colour + (255,), width=int(width * SS), joint="curve")
        r = width / 2
        for x, y in (pts[0], pts[-1]):
            self.disc(x, y, r, colour)

    def disc(self, x, y, r, colour, outline=None, ow=0.8):
        if outline is not None:
            self.d.ellipse(((x - r - ow) * SS, (y - r - ow) * SS, (x + r + ow) * SS, (y + r + ow) * SS),
                           fill=outline + (255,))
        self.d.ellipse(((x - r) * SS, (y - r) * SS, (x + r) * SS, (y + r) * SS), fill=colour + (255,))

    def poly(self, pts, colour, outline=None, ow=1.0):
        if outline is not None:
            self.d.line(self.p(pts + [pts[0]]), fill=outline + (255,), width=int(ow * 2 * SS), joint="curve")
        self.d.polygon(self.p(pts), fill=colour + (255,))

    def rect(self, box, colour, radius=0.0, outline=None, ow=1.0):
        x0, y0, x1, y1 = box
        if outline is not None:
            self.d.rounded_rectangle(((x0 - ow) * SS, (y0 - ow) * SS, (x1 + ow) * SS, (y1 + ow) * SS),
                                     (radius + ow) * SS, fill=outline + (255,))
        self.d.rounded_rectangle((x0 * SS, y0 * SS, x1 * SS, y1 * SS), radius * SS, fill=colour + (255,))

    def arc_pts(self, cx, cy, r, a0, a1, n=60):
        return [(cx + r * math.cos(math.radians(a0 + (a1 - a0) * i / (n - 1))),
                 cy - r * math.sin(math.radians(a0 + (a1 - a0) * i / (n - 1)))) for i in range(n)]

    def layer(self):
        return np.asarray(self.img.resize((S, S), Image.BOX), float) / 255.0


def tile(active):
    """The button face as float RGB, plus the mask of the tile inside the rounded corners."""
    mask = common.rounded_rect_mask(S, S, (0, 0, S, S), 5)
    if active:
        face = common.vgradient(S, S, (252, 226, 120), (226, 170, 52)) / 1.0
        border = np.array([120, 80, 10]) / 255.0
    else:
        face = common.vgradient(S, S, (226, 232, 244), (160, 170, 192))
        border = np.array([48, 54, 74]) / 255.0
    inner = common.rounded_rect_mask(S, S, (1, 1, S - 1, S - 1), 4)
    rgb = face * inner[..., None] + border * (1 - inner[..., None])
    if active:
        # Pressed: a shadow along the top and left inside edge.
        rgb[1:3, 2:S - 2] *= 0.78
        rgb[2:S - 2, 1:3] *= 0.84
    else:
        # Raised: a light line along the top and left inside edge.
        rgb[1, 3:S - 3] = rgb[1, 3:S - 3] * 0.3 + 0.7
        rgb[3:S - 3, 1] = rgb[3:S - 3, 1] * 0.4 + 0.6
        rgb[S - 2, 3:S - 3] *= 0.8
        rgb[3:S - 3, S - 2] *= 0.85
    return rgb, mask


def compose(draw_fn, active=False):
    rgb, mask = tile(active)
    icon = Icon()
    draw_fn(icon)
    lay = icon.layer()
    # A faint drop shadow under the icon.
    sh = common.shadow_of(lay, radius=0.7, offset=(1, 1), opacity=0.35)
    rgb = common.over_rgb(rgb, sh)
    rgb = common.over_rgb(rgb, lay)
    panel = np.array(PANEL, float) / 255.0
    rgb = rgb * mask[..., None] + panel * (1 - mask[..., None])
    out = np.clip(np.rint(rgb * 255), 0, 255).astype(np.uint8)
    # Corners outside the tile are exactly the panel colour; nothing else is.
    out[mask < 0.5] = PANEL
    inside = mask >= 0.5
    same = inside & np.all(out == np.array(PANEL, np.uint8), axis=-1)
    out[same] = (125, 124, 124)
    return out


# ---------------------------------------------------------------- badges

def gear(ic, cx, cy, r=4.6):
    teeth = []
    for k in range(16):
        a = math.radians(k * 22.5)
        rr = r if k % 2 == 0 else r * 0.72
        teeth.append((cx + rr * math.cos(a), cy + rr * math.sin(a)))
    ic.poly(teeth, (236, 238, 246), outline=INK, ow=0.7)
    ic.disc(cx, cy, r * 0.33, (110, 116, 140))


def plus_badge(ic, cx, cy, colour):
    ic.disc(cx, cy, 5.0, colour, outline=INK, ow=0.8)
    ic.line([(cx - 2.8, cy), (cx + 2.8, cy)], WHITE, 1.6)
    ic.line([(cx, cy - 2.8), (cx, cy + 2.8)], WHITE, 1.6)


def cross_badge(ic, cx, cy):
    ic.disc(cx, cy, 5.0, RED, outline=INK, ow=0.8)
    ic.line([(cx - 2.2, cy - 2.2), (cx + 2.2, cy + 2.2)], WHITE, 1.6)
    ic.line([(cx - 2.2, cy + 2.2), (cx + 2.2, cy - 2.2)], WHITE, 1.6)


def minus_badge(ic, cx, cy):
    ic.disc(cx, cy, 5.0, RED, outline=INK, ow=0.8)
    ic.line([(cx - 2.8, cy), (cx + 2.8, cy)], WHITE, 1.8)


def arrow(ic, cx, cy, direction, colour=(40, 110, 230), size=5.0):
    s = size
    if direction > 0:
        pts = [(cx - s * 0.6, cy - s), (cx + s * 0.8, cy), (cx - s * 0.6, cy + s)]
    else:
        pts = [(cx + s * 0.6, cy - s), (cx - s * 0.8, cy), (cx + s * 0.6, cy + s)]
    ic.poly(pts, colour, outline=INK, ow=0.7)


def ends(ic, a, b):
    ic.disc(a[0], a[1], 2.2, GREEN, outline=INK, ow=0.6)
    ic.disc(b[0], b[1], 2.2, RED, outline=INK, ow=0.6)


# ---------------------------------------------------------------- icons

def load_icon(ic):
    # An open folder with an arrow coming out of it.
    ic.rect((4, 9, 14, 12), (214, 160, 60), radius=1, outline=INK, ow=0.8)
    ic.rect((4, 11, 23, 23), (236, 186, 76), radius=1.5, outline=INK, ow=0.8)
    ic.poly([(6, 14), (25, 14), (22, 23), (4, 23)], (250, 214, 110), outline=INK, ow=0.7)
    ic.poly([(17, 3), (22.5, 8.5), (19, 8.5), (19, 13), (15, 13), (15, 8.5), (11.5, 8.5)], (40, 180, 70),
            outline=INK, ow=0.7)


def save_icon(ic):
    # A floppy disk.
    ic.poly([(5, 5), (20, 5), (23, 8), (23, 23), (5, 23)], (50, 90, 190), outline=INK, ow=0.8)
    ic.rect((9, 5.5, 18, 11), (210, 216, 230), radius=0.5)
    ic.rect((15, 6.5, 17, 10), (50, 90, 190))
    ic.rect((8, 15, 20, 22.5), (250, 250, 250), radius=0.5)
    ic.line([(10, 17.5), (18, 17.5)], (150, 160, 190), 0.8)
    ic.line([(10, 20), (16, 20)], (150, 160, 190), 0.8)


def quit_icon(ic):
    # A door standing open with an arrow leaving through it.
    ic.rect((5, 4, 16, 24), (120, 78, 44), radius=0.5, outline=INK, ow=0.8)
    ic.poly([(5, 4), (12, 6.5), (12, 25.5), (5, 24)], (176, 118, 64), outline=INK, ow=0.7)
    ic.disc(10.3, 15, 0.9, (250, 220, 90))
    ic.poly([(14, 12), (19, 12), (19, 8.5), (25, 14.5), (19, 20.5), (19, 17), (14, 17)], RED, outline=INK, ow=0.7)


def line_icon(ic):
    ic.line([(6, 21), (21, 7)], TRACK, 2.0)
    ends(ic, (6, 21), (21, 7))


def arc_icon(ic):
    pts = ic.arc_pts(14, 18, 8.5, 180, 0)
    ic.line(pts, TRACK, 2.0)
    ends(ic, pts[0], pts[-1])


def spiral_icon(ic):
    pts = []
    for i in range(120):
        t = i / 119.0
        a = math.radians(200) + t * 1.5 * 2 * math.pi
        r = 10.0 - 7.5 * t
        pts.append((14 + r * math.cos(a), 14 - r * math.sin(a)))
    ic.line(pts, TRACK, 1.7)
    ends(ic, pts[0], pts[-1])


def section_track(ic, hi):
    """A track of three sections; section `hi` (0..2) drawn highlighted."""
    pts = [(4, 20), (10, 14), (18, 14), (24, 8)]
    for k in range(3):
        ic.line([pts[k], pts[k + 1]], HILITE if k == hi else TRACK, 2.2 if k == hi else 1.6)
    return pts


def removesection_icon(ic):
    section_track(ic, 2)
    minus_badge(ic, 20, 20)


def prevsection_icon(ic):
    section_track(ic, 0)
    arrow(ic, 9, 22, -1, size=4.2)


def nextsection_icon(ic):
    section_track(ic, 2)
    arrow(ic, 19, 22, +1, size=4.2)


def curve(ic, y, colour=TRACK, width=1.6):
    pts = [(4 + i * 0.2, y - 3 * math.sin(i * 0.2 / 20 * math.pi)) for i in range(101)]
    ic.line(pts, colour, width)
    return pts


def newtrack_icon(ic):
    pts = curve(ic, 12)
    ends(ic, pts[0], pts[-1])
    plus_badge(ic, 19, 20, (40, 170, 60))


def removetrack_icon(ic):
    pts = curve(ic, 12)
    ends(ic, pts[0], pts[-1])
    cross_badge(ic, 19, 20)


def two_tracks(ic):
    curve(ic, 8, (110, 120, 160), 1.3)
    pts = curve(ic, 14)
    ic.disc(pts[0][0], pts[0][1], 1.8, GREEN, outline=INK, ow=0.5)
    ic.disc(pts[-1][0], pts[-1][1], 1.8, RED, outline=INK, ow=0.5)


def prevtrack_icon(ic):
    two_tracks(ic)
    arrow(ic, 10, 21.5, -1, size=3.8)
    arrow(ic, 15, 21.5, -1, size=3.8)


def nexttrack_icon(ic):
    two_tracks(ic)
    arrow(ic, 13, 21.5, +1, size=3.8)
    arrow(ic, 18, 21.5, +1, size=3.8)


def bubble(ic, x, y, r, colour):
    ic.disc(x, y, r, tuple(int(c * 0.45) for c in colour), outline=None)
    ic.disc(x - 0.2, y - 0.2, r - 0.8, colour)
    ic.disc(x - r * 0.35, y - r * 0.35, r * 0.3, (255, 255, 255))


def trainprops_icon(ic):
    ic.line([(2, 13), (26, 13)], TRACK, 1.2)
    for k, col in enumerate(((226, 38, 48), (44, 186, 64), (44, 112, 238))):
        bubble(ic, 6 + k * 7, 11, 3.4, col)
    gear(ic, 20, 20.5)


def cannonprops_icon(ic):
    # Hub, barrel and ring, as the game's cannon.
    ic.rect((9.5, 9, 14.5, 19), (214, 168, 72), outline=INK, ow=0.7)
    ic.disc(12, 20, 4.2, (200, 150, 60), outline=INK, ow=0.7)
    ic.disc(12, 8, 5.0, (214, 168, 72), outline=INK, ow=0.7)
    bubble(ic, 12, 8, 3.2, (255, 218, 36))
    gear(ic, 20.5, 20.5)


def gridprops_icon(ic):
    for k in range(4):
        v = 4 + k * 5.5
        ic.line([(v, 4), (v, 20.5)], (150, 102, 102), 0.9)
        ic.line([(4, v), (20.5, v)], (150, 102, 102), 0.9)
    gear(ic, 20.5, 20.5)


def playtest_icon(ic):
    # A train of bubbles on its track and the play arrow: the level played.
    curve(ic, 21)
    for k, col in enumerate(((226, 38, 48), (44, 186, 64))):
        bubble(ic, 5 + k * 6.5, 19, 3.0, col)
    ic.poly([(13, 4), (24, 10.5), (13, 17)], GREEN, outline=INK, ow=0.8)


BUTTONS = [
    ("load.png", load_icon, False),
    ("save.png", save_icon, False),
    ("quit.png", quit_icon, False),
    ("playtest.png", playtest_icon, False),
    ("line.png", line_icon, False),
    ("line-a.png", line_icon, True),
    ("arc.png", arc_icon, False),
    ("arc-a.png", arc_icon, True),
    ("spiral.png", spiral_icon, False),
    ("spiral-a.png", spiral_icon, True),
    ("removetracksection.png", removesection_icon, False),
    ("previoustracksection.png", prevsection_icon, False),
    ("nexttracksection.png", nextsection_icon, False),
    ("newtrack.png", newtrack_icon, False),
    ("removetrack.png", removetrack_icon, False),
    ("previoustrack.png", prevtrack_icon, False),
    ("nexttrack.png", nexttrack_icon, False),
    ("trainprops.png", trainprops_icon, False),
    ("cannonprops.png", cannonprops_icon, False),
    ("gridprops.png", gridprops_icon, False),
]


def main():
    for name, fn, active in BUTTONS:
        out = compose(fn, active)
        path = common.data_path("gfx", "leveleditor", name)
        Image.fromarray(common.make_safe(out, key=None), "RGB").save(path, optimize=True)
        print("  " + os.path.relpath(path, common.ROOT))


if __name__ == "__main__":
    main()
