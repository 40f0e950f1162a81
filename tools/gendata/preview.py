"""Compose a mock play screen from a theme's files, to look at the art in place.

It places graphics the way the game does: bubbles centred (anchor 50/50), the
cannon turned about its anchor 50/80 with the game's fixed-point rotation,
the HUD at the bottom and the HUD texts in their rectangles.

Usage: preview.py THEME OUT.png [ANGLE_DEGREES]
"""

import math
import os
import sys

import numpy as np
from PIL import Image

import common
from checkfonts import ScannedFont, theme_fonts


def load_keyed(path):
    rgb = np.asarray(Image.open(path).convert("RGB")).copy()
    v = common.rgb565(rgb)
    return rgb, v == v[0, 0]


def rotate(rgb, keyed, degrees):
    """The game's any-angle rotation: 16.16 fixed point, nearest pixel."""
    H, W = keyed.shape
    rad = degrees * 0.01745329251994329
    sn, cs = math.sin(rad), math.cos(rad)
    W2 = int(max(abs(cs * W - sn * H), abs(cs * W + sn * H)))
    H2 = int(max(abs(sn * W - cs * H), abs(sn * W + cs * H)))
    isin, icos = int(sn * 65536), int(cs * 65536)
    hc = H2 // 2
    D = float((W2 - 1) * 32768)
    x0 = W * 32768 - int(cs * D) + isin * hc
    y0 = H * 32768 - int(sn * D) - icos * hc
    out = np.zeros((H2, W2, 3), np.uint8)
    outk = np.ones((H2, W2), bool)
    for i in range(H2):
        for j in range(W2):
            x = x0 - i * isin + j * icos
            y = y0 + i * icos + j * isin
            if x < 0 or y < 0 or x > W * 65536 - 1 or y > H * 65536 - 1:
                continue
            out[i, j] = rgb[y >> 16, x >> 16]
            outk[i, j] = keyed[y >> 16, x >> 16]
    return out, outk


def draw_offset(screen, graphic, pos, radians, ox, oy):
    rgb, keyed = graphic
    gh, gw = keyed.shape
    if radians != 0:
        deg = float(np.float32(np.float32(radians * 180)) * 0.3183098861837907)
        rgb, keyed = rotate(rgb, keyed, deg)
    ph, pw = keyed.shape
    dx = (gw * ox) // 100 - gw // 2
    dy = (gh * oy) // 100 - gh // 2
    if radians != 0:
        d = math.floor(math.sqrt(dx * dx + dy * dy) + 0.5)
        dx = math.floor(math.sin(radians) * d + 0.5)
        dy = math.floor(d * math.cos(radians) + 0.5)
    ax, ay = dx + pw // 2, dy + ph // 2
    X = math.floor(pos[0] + 0.5) - ax
    Y = math.floor(pos[1] + 0.5) - ay
    blit(screen, rgb, keyed, X, Y)


def blit(screen, rgb, keyed, X, Y):
    H, W = screen.shape[:2]
    h, w = keyed.shape
    for i in range(h):
        for j in range(w):
            if not keyed[i, j] and 0 <= Y + i < H and 0 <= X + j < W:
                screen[Y + i, X + j] = rgb[i, j]


def text(screen, font, rect, value, va=1):
    x1, y1, x2, y2 = rect
    y = int(y1 + abs(y2 - y1) * 0.5) - font.height // 2 if va == 1 else int(y1)
    font.draw(screen, int(x1), y, value)


def main(argv):
    theme, out = argv[0], argv[1]
    angle = math.radians(float(argv[2])) if len(argv) > 2 else 0.35
    d = os.path.join(common.DATA, "themes", theme)
    g = lambda n: load_keyed(os.path.join(d, n))
    screen = np.asarray(Image.open(os.path.join(d, "background.png")).convert("RGB")).copy()
    hud = g("hud.png")
    blit(screen, hud[0], hud[1], 0, 226)
    # A track: an arc of bubbles from the left, then a line, with the 1-pixel track line.
    names = ["red", "red", "orange", "green", "blue", "yellow", "blue", "blue", "speed", "green",
             "orange", "bomb", "yellow", "red", "colourbomb", "green", "green", "orange", "blue", "red"]
    pts = []
    for k in range(400):
        t = k / 399.0
        a = math.pi * (1.1 - 1.2 * t)
        pts.append((160 + 120 * math.cos(a), 120 - 90 * math.sin(a)))
    colour = np.array([0, 0, 165], np.uint8) if theme == "default" else np.array([168, 200, 255], np.uint8)
    for (x, y) in pts:
        screen[int(y), int(x)] = colour
    step = 0
    acc = 0.0
    placed = 0
    for k in range(1, len(pts)):
        acc += math.hypot(pts[k][0] - pts[k - 1][0], pts[k][1] - pts[k - 1][1])
        if acc >= 12.0 and placed < len(names):
            acc = 0
            draw_offset(screen, g("bubble_%s.png" % names[placed]), pts[k], 0, 50, 50)
            placed += 1
    # The cannon with its loaded and next bubbles.
    pivot = (160.0, 230.0)
    muzzle = (pivot[0] - 18 * math.sin(angle), pivot[1] - 18 * math.cos(angle))
    draw_offset(screen, g("bubble_green.png"), (pivot[0] + 16, 234.0), 0, 50, 50)
    draw_offset(screen, g("bubble_red.png"), muzzle, 0, 50, 50)
    draw_offset(screen, g("cannon.png"), pivot, angle, 50, 80)
    # A second cannon standing straight up, to the right.
    p2 = (260.0, 180.0)
    draw_offset(screen, g("bubble_yellow.png"), (p2[0], p2[1] - 18), 0, 50, 50)
    draw_offset(screen, g("cannon.png"), p2, 0, 50, 80)
    fonts = {k: ScannedFont(v) for k, v in theme_fonts(d).items()}
    f = fonts["FONT_SCORE"]
    text(screen, f, (194, 230, 246, 237), "Level 12")
    text(screen, f, (4, 230, 60, 237), "Time 123")
    text(screen, f, (71, 230, 130, 237), "Sum 4567")
    text(screen, f, (262, 230, 314, 237), "Lives 3")
    Image.fromarray(screen).resize((960, 720), Image.NEAREST).save(out)


if __name__ == "__main__":
    main(sys.argv[1:])
