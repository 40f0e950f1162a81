"""Theme graphics: bubbles, cannon, play-field background and HUD strip.

Bubbles are 12 by 12 pixels and drawn centred on their position. Each of the
five colours also carries its own mark, so they can be told apart without
colour: red a heart, orange a square, green a triangle, blue a ring and
yellow a diamond.

The cannon turns about its pivot, which the game places with the anchor 50 %
across and 80 % down. The picture is 25 by 41: the pivot is pixel (12, 32),
on the centre column, and the muzzle (where the loaded bubble sits, 18 pixels
above the pivot) is pixel (12, 14), inside a ring left open so the loaded
bubble shows through.
"""

import os

import numpy as np
from PIL import Image, ImageFilter

import common
import looks
from common import KEY

SS = 8


def grid(w, h, ss=SS):
    """Sub-pixel sample centres, in pixel units."""
    ys = (np.arange(h * ss) + 0.5) / ss
    xs = (np.arange(w * ss) + 0.5) / ss
    return np.meshgrid(xs, ys)


def down(a, ss=SS):
    """Box-filter a supersampled array (H*ss, W*ss[, C]) to (H, W[, C])."""
    h, w = a.shape[0] // ss, a.shape[1] // ss
    if a.ndim == 2:
        return a.reshape(h, ss, w, ss).mean(axis=(1, 3))
    return a.reshape(h, ss, w, ss, a.shape[2]).mean(axis=(1, 3))


def normalise(v):
    return v / np.linalg.norm(v)


LIGHT = normalise(np.array([-0.55, -0.75, 0.65]))


def sphere_shade(x, y, cx, cy, r, base, rim=None, gloss=1.0, ambient=0.42):
    """Shaded sphere colour and coverage at sample points (float RGB 0..1)."""
    dx = (x - cx) / r
    dy = (y - cy) / r
    d2 = dx * dx + dy * dy
    inside = d2 <= 1.0
    nz = np.sqrt(np.clip(1.0 - d2, 0, 1))
    diffuse = np.clip(dx * LIGHT[0] + dy * LIGHT[1] + nz * LIGHT[2], 0, 1)
    base = np.array(base, float) / 255.0
    col = base[None, None, :] * (ambient + 0.75 * diffuse[..., None])
    # Soft bounce light from below right keeps the dark side from going flat.
    bounce = np.clip(dx * 0.5 + dy * 0.6, 0, 1) ** 2 * (d2 > 0.45)
    col += base[None, None, :] * 0.35 * bounce[..., None]
    if rim is not None:
        rimf = np.clip((np.sqrt(d2) - 0.78) / 0.22, 0, 1) ** 2 * np.clip(dy + 0.3, 0, 1)
        col = col * (1 - 0.6 * rimf[..., None]) + np.array(rim, float)[None, None, :] / 255.0 * 0.6 * rimf[..., None]
    # Specular spot and a small window glint.
    hx, hy = dx + 0.38, dy + 0.42
    highlight = np.exp(-(hx * hx + hy * hy) / 0.045) * gloss
    col = col * (1 - highlight[..., None]) + highlight[..., None]
    return np.clip(col, 0, 1), inside


# 5 by 5 marks for the five colours (x marks ink).
MARKS = {
    "red": ["#.#..",  # heart, drawn 5 wide below
            "#####",
            "#####",
            ".###.",
            "..#.."],
    "orange": ["####",
               "####",
               "####",
               "####"],
    "green": ["..#..",
              ".###.",
              ".###.",
              "#####"],
    "blue": [".###.",
             "#...#",
             "#...#",
             "#...#",
             ".###."],
    "yellow": ["..#..",
               ".###.",
               "#####",
               ".###.",
               "..#.."],
}
MARKS["red"] = [".#.#.",
                "#####",
                "#####",
                ".###.",
                "..#.."]

COLOURS = {
    "red": (226, 38, 48),
    "orange": (255, 134, 22),
    "green": (44, 186, 64),
    "blue": (44, 112, 238),
    "yellow": (255, 218, 36),
}
# The marks are engraved in a dark tone of the bubble's own colour, so that
# white text drawn over a bubble (the game end's letters) stays readable.
MARK_DARK = {"red": 0.22, "orange": 0.26, "green": 0.2, "blue": 0.2, "yellow": 0.28}


def bubble_base(base, rim=None, outline_scale=0.38):
    """A 12x12 shaded bubble: (rgb float array, transparent mask)."""
    x, y = grid(12, 12)
    col, inside = sphere_shade(x, y, 6.0, 6.0, 5.9, base, rim=rim)
    cov = down(inside.astype(float))
    rgb = down(col * inside[..., None]) / np.maximum(cov, 1e-6)[..., None]
    outline = np.array(base, float) / 255.0 * outline_scale
    transparent = cov < 0.5
    # Dark edge: the outermost ring of solid pixels.
    rgb = np.where(outer_edge(~transparent)[..., None], rgb * 0.3 + outline * 0.7, rgb)
    return rgb, transparent


def outer_edge(solid):
    """Solid pixels with a see-through 4-neighbour (or on the border)."""
    p = np.pad(solid, 1)
    inner = p[:-2, 1:-1] & p[2:, 1:-1] & p[1:-1, :-2] & p[1:-1, 2:]
    return solid & ~inner


def stamp(rgb, pattern, x0, y0, colour, shadow=None):
    for j, row in enumerate(pattern):
        for i, ch in enumerate(row):
            if ch == "#":
                if shadow is not None:
                    sx, sy = x0 + i + 1, y0 + j + 1
                    if not _inked(pattern, i + 1, j + 1) and 0 <= sx < rgb.shape[1] and 0 <= sy < rgb.shape[0]:
                        rgb[sy, sx] = rgb[sy, sx] * 0.35 + np.array(shadow) * 0.65
    for j, row in enumerate(pattern):
        for i, ch in enumerate(row):
            if ch == "#":
                rgb[y0 + j, x0 + i] = rgb[y0 + j, x0 + i] * 0.12 + np.array(colour) * 0.88


def _inked(pattern, i, j):
    return 0 <= j < len(pattern) and 0 <= i < len(pattern[j]) and pattern[j][i] == "#"


def colour_bubble(name, rim=None):
    base = COLOURS[name]
    rgb, transparent = bubble_base(base, rim=rim)
    pat = MARKS[name]
    pw, ph = len(pat[0]), len(pat)
    x0 = 6 - pw // 2
    y0 = 6 - ph // 2 + (1 if ph == 4 else 0)
    if pw == 4:
        x0 = 4
    stamp(rgb, pat, x0, y0, tuple(np.array(base) / 255.0 * MARK_DARK[name]))
    return rgb, transparent


def bomb_body(body_rgb_fn, rim=None):
    """A bomb: a sphere a little lower than centre with a fuse and a spark."""
    x, y = grid(12, 12)
    cx, cy, r = 5.6, 6.6, 5.1
    col, inside = body_rgb_fn(x, y, cx, cy, r)
    # Fuse collar (a little cylinder at the top right) and the fuse itself.
    collar = (np.abs((x - 8.6) * 0.8 + (y - 2.6) * 0.6) < 1.4) & (np.abs((x - 8.6) * 0.6 - (y - 2.6) * 0.8) < 1.3)
    col = np.where(collar[..., None], np.array([0.55, 0.55, 0.6]) * (0.7 + 0.3 * (y < 2.6))[..., None], col)
    shape = inside | collar
    cov = down(shape.astype(float))
    rgb = down(col * shape[..., None]) / np.maximum(cov, 1e-6)[..., None]
    transparent = cov < 0.5
    # Dark outline around the body.
    d = np.hypot(np.arange(12)[None, :] + 0.5 - cx, np.arange(12)[:, None] + 0.5 - cy)
    edge = (d > r - 0.9) & ~transparent & (d < r + 0.6)
    rgb[edge] = rgb[edge] * 0.3 + np.array([0.06, 0.05, 0.1]) * 0.7
    # Spark: bright yellow core with orange points, at the top right corner.
    for (px, py, c) in [(10, 1, (1.0, 1.0, 0.7)), (11, 0, (1.0, 0.55, 0.1)), (11, 1, (1.0, 0.8, 0.2)),
                        (10, 0, (1.0, 0.8, 0.2)), (9, 0, (1.0, 0.55, 0.1)), (11, 2, (1.0, 0.55, 0.1))]:
        rgb[py, px] = c
        transparent[py, px] = False
    return rgb, transparent


def bomb_bubble(body_colour=(58, 58, 72)):
    def body(x, y, cx, cy, r):
        return sphere_shade(x, y, cx, cy, r, body_colour, gloss=0.9, ambient=0.5)
    rgb, transparent = bomb_body(body)
    # A small white cross-hatch "danger" mark: an exclamation mark.
    for py in (4, 5, 6):
        rgb[py, 5] = (0.95, 0.92, 0.85)
    rgb[8, 5] = (0.95, 0.92, 0.85)
    return rgb, transparent


def colourbomb_bubble():
    order = ["red", "orange", "yellow", "green", "blue"]

    def body(x, y, cx, cy, r):
        ang = (np.arctan2(y - cy, x - cx) + np.pi) / (2 * np.pi)
        idx = (np.floor(ang * 5 + 0.3).astype(int)) % 5
        base = np.array([COLOURS[c] for c in order], float)
        cols = []
        out = None
        inside = None
        for k, name in enumerate(order):
            c, inside = sphere_shade(x, y, cx, cy, r, COLOURS[name], gloss=1.0, ambient=0.5)
            if out is None:
                out = np.zeros_like(c)
            out = np.where((idx == k)[..., None], c, out)
        return out, inside
    rgb, transparent = bomb_body(body)
    # White core star in the middle shows the "every colour" blast.
    for (px, py) in [(5, 5), (5, 6), (5, 7), (4, 6), (6, 6)]:
        rgb[py, px] = (1.0, 1.0, 1.0)
    return rgb, transparent


BOLT = ["...##",
        "..##.",
        ".##..",
        "#####",
        "..##.",
        ".##..",
        ".#..."]


def speed_bubble(rim=None):
    rgb, transparent = bubble_base((206, 216, 236), rim=rim, outline_scale=0.30)
    # Tint the lower half a little cooler so the bolt stands out.
    stamp(rgb, BOLT, 4, 3, (1.0, 0.78, 0.05), shadow=(0.25, 0.18, 0.05))
    # A darker line round the bolt's right side for contrast on the pale body.
    return rgb, transparent


# The speed bubble's other two effects: the train backs away slowly (one
# chevron pointing back, cool blue) or fast (two, hot red). The forward
# effect keeps the bolt.
BACK_SLOW = ["..#..",
             ".#...",
             "#....",
             ".#...",
             "..#.."]

BACK_FAST = ["..#..#",
             ".#..#.",
             "#..#..",
             ".#..#.",
             "..#..#"]


def speed_back_bubble(fast, rim=None):
    rgb, transparent = bubble_base((206, 216, 236), rim=rim, outline_scale=0.30)
    if fast:
        stamp(rgb, BACK_FAST, 3, 3, (0.92, 0.16, 0.10), shadow=(0.30, 0.05, 0.03))
    else:
        stamp(rgb, BACK_SLOW, 4, 3, (0.14, 0.36, 0.92), shadow=(0.04, 0.10, 0.30))
    return rgb, transparent


def save_speed_pictures(theme, t):
    """The two backward speed pictures of a theme (the make's themes part writes them with the rest)."""
    return [save_sprite(*speed_back_bubble(False, rim=t["speed_rim"]), "themes", theme, "bubble_speed_back.png"),
            save_sprite(*speed_back_bubble(True, rim=t["speed_rim"]), "themes", theme, "bubble_speed_backfast.png")]


def save_sprite(rgb, transparent, *parts):
    return common.save_rgb(rgb * 255.0, *parts, key=KEY, transparent=transparent)


# ---------------------------------------------------------------- cannon

CANNON_W, CANNON_H = 25, 41
PIVOT = (12, 32)
MUZZLE = (12, 14)


def cannon(metal, dark, accent):
    """The cannon: a hub on the pivot, a tapered barrel, a ring round the muzzle and a sight on top."""
    w, h = CANNON_W, CANNON_H
    x, y = grid(w, h)
    px, py = PIVOT[0] + 0.5, PIVOT[1] + 0.5
    mx, my = MUZZLE[0] + 0.5, MUZZLE[1] + 0.5
    hub_r = 7.6
    hub = np.hypot(x - px, y - py) <= hub_r
    dm = np.hypot(x - mx, y - my)
    ring = (dm <= 10.2) & (dm >= 6.9)
    hole = dm < 6.9
    # Barrel: tapers from 5 pixels half-width at the hub to 4 at the ring.
    t = np.clip((py - y) / (py - my), 0, 1)
    half = 5.2 - 1.4 * t
    barrel = (np.abs(x - px) <= half) & (y <= py) & (y >= my)
    sight = (y >= 0.2) & (y <= my - 9.6) & (np.abs(x - mx) <= (y - 0.2) * 0.7 + 0.6)
    shape = (hub | ring | barrel | sight) & ~hole

    metal = np.array(metal, float) / 255.0
    dark = np.array(dark, float) / 255.0
    accent = np.array(accent, float) / 255.0
    # Barrel: a lit cylinder, brightest left of centre, with two dark bands.
    u = (x - px) / np.maximum(half, 1e-3)
    cyl = np.clip(0.62 + 0.55 * np.cos((u + 0.35) * 1.45) - 0.25 * np.abs(u) ** 3, 0.25, 1.2)
    col = metal * cyl[..., None]
    bands = (np.abs(y - (my + 10.6)) < 0.9) | (np.abs(y - (my + 13.2)) < 0.6)
    col = np.where((bands & barrel)[..., None], col * 0.6, col)
    # Hub: a shaded sphere of the darker metal with a bright pivot bolt.
    hc, _ = sphere_shade(x, y, px, py, hub_r, tuple(metal * 0.8 * 255), gloss=0.7, ambient=0.45)
    col = np.where(hub[..., None], hc, col)
    # Ring: bevelled, lit from the top left.
    ang_lit = np.clip(((mx - x) * 0.55 + (my - y) * 0.83) / np.maximum(dm, 1e-3), -1, 1)
    bevel = np.where(dm > 8.55, 0.75 + 0.45 * ang_lit, 0.75 - 0.35 * ang_lit)
    ring_col = metal * bevel[..., None]
    col = np.where(ring[..., None], ring_col, col)
    # Four rivets on the ring.
    for ang in (np.pi / 4, 3 * np.pi / 4, 5 * np.pi / 4, 7 * np.pi / 4):
        rx, ry = mx + 8.55 * np.cos(ang), my + 8.55 * np.sin(ang)
        riv = np.hypot(x - rx, y - ry) <= 0.9
        col = np.where(riv[..., None], metal * 1.25, col)
    col = np.where(sight[..., None], accent * (0.7 + 0.35 * (x < mx))[..., None], col)
    bolt = np.hypot(x - px, y - py) <= 2.3
    col = np.where(bolt[..., None], accent * (0.75 + 0.35 * ((x - px) + (y - py) < 0))[..., None], col)
    col = np.clip(col, 0, 1)

    cov = down(shape.astype(float))
    rgb = down(col * shape[..., None]) / np.maximum(cov, 1e-6)[..., None]
    transparent = cov < 0.5
    # One-pixel dark outline on the edge of every part, the hole included.
    rgb[outer_edge(~transparent)] = rgb[outer_edge(~transparent)] * 0.2 + dark * 0.8
    assert transparent[0, 0]
    # The muzzle must be see-through so the loaded bubble shows.
    assert transparent[MUZZLE[1], MUZZLE[0]]
    assert not transparent[PIVOT[1], PIVOT[0]]
    return rgb, transparent


# ---------------------------------------------------------------- backgrounds

def day_background():
    w, h = 320, 240
    img = common.vgradient(w, h, (206, 232, 248), (230, 242, 214))
    yy, xx = np.mgrid[0:h, 0:w].astype(float)
    # Sun-light from the top left, fading over the field.
    glow = np.exp(-((xx - 40) ** 2 + (yy + 30) ** 2) / (2 * 140.0 ** 2))
    img += glow[..., None] * np.array([0.10, 0.08, 0.02])
    # Soft diagonal rays.
    ang = np.arctan2(yy + 40, xx + 20)
    rays = (np.sin(ang * 26) > 0.55).astype(float) * np.exp(-np.hypot(xx + 20, yy + 40) / 260.0)
    img += rays[..., None] * 0.022
    # Large soft rings, like bubbles drifting behind the field.
    rng = np.random.default_rng(11)
    layer = np.zeros((h, w))
    for _ in range(14):
        cx, cy = rng.uniform(0, w), rng.uniform(0, h - 14)
        r = rng.uniform(10, 34)
        d = np.hypot(xx - cx, yy - cy)
        layer += np.clip(1 - np.abs(d - r) / 1.6, 0, 1) * 0.55 + np.clip(1 - d / r, 0, 1) * 0.18
    layer = np.asarray(Image.fromarray(np.clip(layer * 255, 0, 255).astype(np.uint8)).filter(
        ImageFilter.GaussianBlur(1.2)), float) / 255.0
    img += layer[..., None] * np.array([0.06, 0.06, 0.06])
    # A faint dotted board grid every 16 pixels.
    dots = ((xx.astype(int) % 16 == 8) & (yy.astype(int) % 16 == 8))
    img[dots] *= 0.93
    # Gentle vignette.
    vig = np.hypot((xx - w / 2) / (w * 0.75), (yy - h / 2) / (h * 0.75))
    img *= (1 - 0.10 * np.clip(vig, 0, 1) ** 2)[..., None]
    img += common.noise(w, h, 5, 0.006)[..., None]
    return np.clip(img, 0, 1)


def night_background():
    w, h = 320, 240
    img = common.vgradient(w, h, (12, 18, 46), (48, 34, 88))
    yy, xx = np.mgrid[0:h, 0:w].astype(float)
    # Moon glow at the top right.
    mx, my = 262, 40
    d = np.hypot(xx - mx, yy - my)
    img += (np.exp(-d / 42.0) * 0.22)[..., None] * np.array([0.55, 0.62, 0.85])
    moon = np.clip(13.0 - d, 0, 1) * np.clip(np.hypot(xx - mx - 6, yy - my + 4) - 11.0, 0, 1)
    img = img * (1 - moon[..., None]) + moon[..., None] * np.array([0.93, 0.94, 0.86])
    # An aurora ribbon across the upper sky.
    band = np.exp(-((yy - (70 + 18 * np.sin(xx / 47.0) + 8 * np.sin(xx / 13.0 + 1))) ** 2) / (2 * 14.0 ** 2))
    band *= 0.5 + 0.5 * np.sin(xx / 29.0 + 0.7) ** 2
    img += band[..., None] * np.array([0.02, 0.12, 0.10])
    # Stars.
    rng = np.random.default_rng(23)
    for _ in range(170):
        sx, sy = int(rng.uniform(0, w)), int(rng.uniform(0, h * 0.8))
        b = rng.uniform(0.25, 0.9) * (1 - sy / (h * 1.1))
        tint = np.array([0.85, 0.9, 1.0]) if rng.random() < 0.7 else np.array([1.0, 0.92, 0.78])
        img[sy, sx] = img[sy, sx] * (1 - b) + tint * b
    for _ in range(9):
        sx, sy = int(rng.uniform(4, w - 4)), int(rng.uniform(4, h * 0.6))
        for ox, oy, b in [(0, 0, 1.0), (1, 0, 0.45), (-1, 0, 0.45), (0, 1, 0.45), (0, -1, 0.45)]:
            img[sy + oy, sx + ox] = img[sy + oy, sx + ox] * (1 - b) + np.array([0.95, 0.97, 1.0]) * b
    # Distant hills along the bottom, behind the HUD.
    hill = h - 40 - 16 * np.sin(xx[0] / 53.0 + 0.4) - 9 * np.sin(xx[0] / 21.0 + 2.0)
    hill_mask = yy > hill[None, :]
    img[hill_mask] = img[hill_mask] * 0.45 + np.array([0.05, 0.05, 0.14]) * 0.55
    hill2 = h - 22 - 10 * np.sin(xx[0] / 37.0 + 3.0)
    hill_mask2 = yy > hill2[None, :]
    img[hill_mask2] = img[hill_mask2] * 0.4 + np.array([0.03, 0.03, 0.09]) * 0.6
    img += common.noise(w, h, 9, 0.005)[..., None]
    return np.clip(img, 0, 1)


# ---------------------------------------------------------------- HUD

HUD_SLOTS = [(2, 63), (68, 133), (191, 249), (259, 317)]


def hud(panel_top, panel_bottom, slot, edge_light, socket_rim):
    w, h = 320, 14
    img = common.vgradient(w, h, panel_top, panel_bottom)
    img[0] = np.array(edge_light, float) / 255.0
    img[1] = img[1] * 0.6 + np.array(edge_light, float) / 255.0 * 0.4
    img[h - 1] *= 0.7
    slot_c = np.array(slot, float) / 255.0
    for x0, x1 in HUD_SLOTS:
        m = common.rounded_rect_mask(w, h, (x0, 3, x1, 13), 3)
        inner = common.vgradient(w, h, tuple(slot_c * 255 * 0.8), tuple(slot_c * 255 * 1.15))
        img = img * (1 - m[..., None]) + inner * m[..., None]
        # Inner shadow on the top edge and a lit lower edge.
        top = common.rounded_rect_mask(w, h, (x0, 3, x1, 5), 1) * m
        img[3, x0 + 2:x1 - 2] *= 0.7
        img[12, x0 + 2:x1 - 2] = img[12, x0 + 2:x1 - 2] * 0.5 + np.array(edge_light, float) / 255.0 * 0.3
    # The cannon's cradle in the middle and the socket of the next bubble.
    yy, xx = np.mgrid[0:h, 0:w].astype(float)
    cradle = np.clip(1 - np.abs(np.hypot((xx - 160.5) / 1.0, (yy - 8) * 1.6) - 17.5) / 1.2, 0, 1)
    img = img * (1 - 0.5 * cradle[..., None]) + cradle[..., None] * np.array(socket_rim, float) / 255.0 * 0.5
    sock = np.hypot(xx - 176.0, yy - 8.0)
    ring = np.clip(1 - np.abs(sock - 7.2) / 0.9, 0, 1)
    well = np.clip(7.0 - sock, 0, 1)
    img = img * (1 - 0.45 * well[..., None]) + well[..., None] * slot_c * 0.45
    img = img * (1 - ring[..., None]) + ring[..., None] * np.array(socket_rim, float) / 255.0
    img = np.clip(img, 0, 1)
    # Rounded top corners: the corner pixels are the colour key.
    transparent = np.zeros((h, w), bool)
    for (x, y) in [(0, 0), (1, 0), (0, 1), (319, 0), (318, 0), (319, 1)]:
        transparent[y, x] = True
    return img, transparent


# ---------------------------------------------------------------- track marks

MARK_SIZE = 17


def track_end(rim, beam, stripe):
    """The end of a track: a pit the train must not reach, a buffer beam beyond it.

    Drawn for a train arriving upwards; the game turns it to the track's
    direction about its centre, which it puts on the track's last point.
    """
    n = MARK_SIZE
    x, y = grid(n, n)
    c = n / 2.0
    d = np.hypot(x - c, y - c)
    pit = d <= 5.2
    ring = (d > 5.2) & (d <= 6.6)
    # The beam lies across the track just beyond the pit.
    beam_area = (y >= 0.3) & (y <= 3.2) & (np.abs(x - c) <= 7.8)
    stripes = ((np.floor((x + y) / 2.5)).astype(int) % 2) == 0
    rgb = np.zeros((n * SS, n * SS, 3))
    cover = np.zeros((n * SS, n * SS))
    depth = np.clip(d / 5.2, 0, 1)[..., None]
    pit_rgb = np.array([10, 8, 16]) / 255.0 * (1 - depth) + np.array([40, 34, 52]) / 255.0 * depth
    rgb = np.where(pit[..., None], pit_rgb, rgb)
    cover = np.where(pit, 1.0, cover)
    rgb = np.where(ring[..., None], np.array(rim) / 255.0, rgb)
    cover = np.where(ring, 1.0, cover)
    beam_rgb = np.where(stripes[..., None], np.array(beam) / 255.0, np.array(stripe) / 255.0)
    rgb = np.where(beam_area[..., None], beam_rgb, rgb)
    cover = np.where(beam_area, 1.0, cover)
    cov = down(cover)
    col = down(rgb * cover[..., None]) / np.maximum(cov, 1e-6)[..., None]
    return col, cov < 0.5


def track_start(rim, mouth):
    """The start of a track on screen: a tunnel mouth the trains come out of, upwards."""
    n = MARK_SIZE
    x, y = grid(n, n)
    c = n / 2.0
    d = np.hypot(x - c, y - c)
    behind = y >= c - 0.5
    opening = behind & (d <= 5.0)
    arch = behind & (d > 5.0) & (d <= 7.2)
    rgb = np.zeros((n * SS, n * SS, 3))
    cover = np.zeros((n * SS, n * SS))
    rgb = np.where(opening[..., None], np.array(mouth) / 255.0, rgb)
    cover = np.where(opening, 1.0, cover)
    # Stones round the arch: alternate light and dark blocks.
    block = (np.floor(np.arctan2(y - c, x - c) / (np.pi / 6))).astype(int) % 2 == 0
    arch_rgb = np.where(block[..., None], np.array(rim) / 255.0, np.array(rim) / 255.0 * 0.7)
    rgb = np.where(arch[..., None], arch_rgb, rgb)
    cover = np.where(arch, 1.0, cover)
    cov = down(cover)
    col = down(rgb * cover[..., None]) / np.maximum(cov, 1e-6)[..., None]
    return col, cov < 0.5


# ---------------------------------------------------------------- main

THEMES = {
    "default": {
        "rim": None,
        "background": day_background,
        "cannon": ((214, 168, 72), (48, 30, 14), (236, 70, 60)),
        "hud": ((86, 70, 120), (48, 36, 78), (26, 18, 44), (176, 150, 226), (232, 196, 110)),
        "speed_rim": None,
        "bomb": (58, 58, 72),
        "track_end": ((214, 168, 72), (222, 52, 40), (250, 246, 236)),
        "track_start": ((176, 150, 120), (30, 24, 40)),
    },
    "night": {
        "rim": (150, 200, 255),
        "background": night_background,
        "cannon": ((150, 172, 206), (10, 16, 40), (90, 230, 255)),
        "hud": ((40, 52, 96), (18, 24, 52), (8, 12, 30), (120, 150, 220), (120, 200, 255)),
        "speed_rim": (150, 200, 255),
        "bomb": (104, 108, 138),
        "track_end": ((150, 172, 206), (255, 92, 80), (236, 240, 255)),
        "track_start": ((120, 136, 176), (4, 6, 18)),
    },
}

THEMES.update(looks.GFX)


def main():
    for theme, t in THEMES.items():
        out = []
        for name in COLOURS:
            rgb, tr = colour_bubble(name, rim=t["rim"])
            out.append(save_sprite(rgb, tr, "themes", theme, "bubble_%s.png" % name))
        out.append(save_sprite(*bomb_bubble(t["bomb"]), "themes", theme, "bubble_bomb.png"))
        out.append(save_sprite(*colourbomb_bubble(), "themes", theme, "bubble_colourbomb.png"))
        out.append(save_sprite(*speed_bubble(rim=t["speed_rim"]), "themes", theme, "bubble_speed.png"))
        out += save_speed_pictures(theme, t)
        out.append(save_sprite(*cannon(*t["cannon"]), "themes", theme, "cannon.png"))
        out.append(common.save_rgb(t["background"]() * 255.0, "themes", theme, "background.png"))
        img, tr = hud(*t["hud"])
        out.append(common.save_rgb(img * 255.0, "themes", theme, "hud.png", key=KEY, transparent=tr))
        out.append(save_sprite(*track_end(*t["track_end"]), "themes", theme, "track_end.png"))
        out.append(save_sprite(*track_start(*t["track_start"]), "themes", theme, "track_start.png"))
        for p in out:
            print("  " + os.path.relpath(p, common.ROOT))


if __name__ == "__main__":
    main()
