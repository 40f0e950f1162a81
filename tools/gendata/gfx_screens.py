"""Screen pictures: splash, main menu and its button, about box, game end,
options, fastest times, and the game icon."""

import math
import os

import numpy as np

import art
import common
from common import KEY
from gfx_theme import COLOURS, day_background

RAINBOW = ["red", "orange", "yellow", "green", "blue"]


def save_opaque(canvas, *parts):
    return common.save_rgb(np.clip(canvas, 0, 1) * 255.0, *parts)


def save_keyed(layer, *parts, threshold=0.5):
    """Flatten an RGBA layer: solid where alpha >= threshold, the key elsewhere."""
    rgb = layer[..., :3]
    transparent = layer[..., 3] < threshold
    assert transparent[0, 0]
    return common.save_rgb(np.clip(rgb, 0, 1) * 255.0, *parts, key=KEY, transparent=transparent)


def flatten_on(layer, backing):
    """Give semi-transparent edge pixels of a keyed picture a solid colour."""
    a = layer[..., 3:4]
    rgb = layer[..., :3] * a + np.array(backing, float) * (1 - a)
    out = layer.copy()
    out[..., :3] = np.where(a > 0, rgb, 0)
    return out


def sky(w=320, h=240):
    c = day_background()
    return c


def intro():
    w, h = 320, 240
    c = common.vgradient(w, h, (28, 30, 84), (120, 60, 130))
    c = c * 0.6 + art.sunburst(w, h, 160, 96, 14, (40, 40, 100), (70, 56, 130), twist=0.6) * 0.4
    yy, xx = np.mgrid[0:h, 0:w].astype(float)
    glow = np.exp(-((xx - 160) ** 2 / (2 * 110.0 ** 2) + (yy - 92) ** 2 / (2 * 60.0 ** 2)))
    c += glow[..., None] * np.array([0.30, 0.22, 0.20])
    rng = np.random.default_rng(3)
    for _ in range(60):
        art.sparkle(c, int(rng.uniform(2, w - 2)), int(rng.uniform(2, h - 2)), 0, strength=rng.uniform(0.2, 0.7))
    # A rail sweeping under the title with a train of bubbles.
    pts = art.arc_points(160, 40, 150, 120, math.radians(200), math.radians(340), 300)
    c = art.paste(c, art.rail_layer(w, h, pts, colour=(220, 200, 255), width=1.6))
    names = (RAINBOW * 3)[:11]
    art.train_along(c, pts, names, 7.0, 14.5, start=40)
    c = art.paste(c, art.logo_layer(w, h, 160, 78, 46))
    c = art.text(c, (160, 116), "a bubble train puzzle", 11, fill=(0.92, 0.9, 1.0), anchor="mm")
    # A cannon at the bottom pointing up at the train.
    c = art.text(c, (160, 222), "press any key", 9, fill=(1.0, 0.92, 0.6), anchor="mm")
    return c


def menu():
    w, h = 320, 240
    c = common.vgradient(w, h, (36, 44, 104), (92, 48, 116))
    yy, xx = np.mgrid[0:h, 0:w].astype(float)
    glow = np.exp(-((xx - 230) ** 2 + (yy - 130) ** 2) / (2 * 90.0 ** 2))
    c += glow[..., None] * np.array([0.16, 0.12, 0.18])
    rng = np.random.default_rng(5)
    for _ in range(50):
        art.sparkle(c, int(rng.uniform(2, w - 2)), int(rng.uniform(2, h - 2)), 0, strength=rng.uniform(0.2, 0.6))
    # A spiral track on the right with a train winding into it.
    pts = art.spiral_points(232, 150, 62, 16, 1.6, a0=math.radians(200))
    c = art.paste(c, art.rail_layer(w, h, pts, colour=(200, 184, 250), width=1.4))
    names = ["red", "red", "blue", "green", "green", "green", "yellow", "orange", "blue", "blue", "red", "yellow",
             "green", "orange", "orange", "blue", "red"]
    art.train_along(c, pts, names, 6.0, 12.5, start=8)
    c = art.paste(c, art.logo_layer(w, h, 232, 36, 30))
    # The panel behind the button column.
    c = art.paste(c, art.panel(w, h, (22, 30, 146, 216), 10, (0.10, 0.10, 0.26), (0.16, 0.10, 0.28),
                               border=(120, 110, 190), border_w=1.0) * np.array([1, 1, 1, 0.85]))
    # A thin rule in the gap between the game buttons and the others.
    for x in range(40, 129):
        c[137, x] = c[137, x] * 0.5 + np.array([0.55, 0.5, 0.8]) * 0.5
    c = art.text(c, (84, 20), "Menu", 10, fill=(0.85, 0.82, 1.0), anchor="mm")
    c = art.text(c, (316, 236), "the Orbrail team", 8, fill=(0.7, 0.68, 0.9), anchor="rs", shadow=False)
    return c


def menubutton():
    # Eight of them share the menu's panel (182 pixels) with a little room.
    w, h = 104, 20
    lay = art.panel(w, h, (0, 0, 104, 20), 8, (0.28, 0.60, 0.90), (0.10, 0.28, 0.62), border=(150, 210, 255),
                    border_w=0.0, outline=(0.05, 0.08, 0.22))
    lay = common.over(lay, art.gloss(w, h, (0, 0, 104, 20), 8, 0.28))
    lay = flatten_on(lay, (0.05, 0.08, 0.22))
    return lay


def about():
    w, h = 300, 200
    lay = art.panel(w, h, (0, 0, 300, 200), 14, (0.16, 0.14, 0.36), (0.08, 0.06, 0.20), border=(232, 196, 110),
                    border_w=1.5)
    lay = flatten_on(lay, (0.06, 0.05, 0.12))
    rgb = lay[..., :3].copy()
    rgb = art.paste(rgb, art.logo_layer(w, h, 150, 24, 24))
    rgb = art.text(rgb, (150, 46), "a bubble train puzzle", 9, fill=(0.85, 0.85, 1.0), anchor="mm")
    for k, name in enumerate(RAINBOW):
        art.draw_bubble(rgb, 126 + k * 12, 60, 4.5, COLOURS[name], shadow=False)
    lines = [
        ("Turn the cannon and fire bubbles into the trains.", False),
        ("Three or more of one colour burst. Clear every", False),
        ("train before one reaches the end of its track.", False),
        ("", False),
        ("Made by the Orbrail team", True),
        ("Pictures, sounds and music by the Orbrail team", False),
        ("Lettering: DejaVu Sans and X11 misc-fixed", False),
    ]
    y = 78
    for s, bold in lines:
        if s:
            rgb = art.text(rgb, (150, y), s, 9 if not bold else 11, bold=bold,
                           fill=(1.0, 0.86, 0.45) if bold else (0.94, 0.94, 1.0), anchor="mm")
        y += 13 if s else 6
    pts = [(x, 172 + 3 * math.sin(x / 20.0)) for x in np.linspace(40, 260, 120)]
    rgb = art.paste(rgb, art.rail_layer(w, h, pts, colour=(150, 140, 210), width=1.2))
    art.train_along(rgb, pts, ["blue", "blue", "green", "yellow", "yellow", "yellow", "red", "orange"], 4.5, 10.0,
                    start=60)
    rgb = art.text(rgb, (150, 188), "press any key", 8, fill=(0.75, 0.75, 0.95), anchor="mm")
    lay[..., :3] = rgb
    return lay


def endgame():
    w, h = 320, 240
    c = art.sunburst(w, h, 160, 120, 16, (60, 26, 90), (96, 40, 120), twist=0.8)
    yy, xx = np.mgrid[0:h, 0:w].astype(float)
    glow = np.exp(-((xx - 160) ** 2 + (yy - 124) ** 2) / (2 * 70.0 ** 2))
    c = c * (1 - 0.35 * glow[..., None]) + glow[..., None] * 0.35 * np.array([0.95, 0.62, 0.35])
    vig = np.hypot((xx - 160) / 200.0, (yy - 120) / 150.0)
    c *= (1 - 0.35 * np.clip(vig, 0, 1) ** 2)[..., None]
    rng = np.random.default_rng(8)
    # Confetti.
    for _ in range(140):
        x, y = int(rng.uniform(0, w - 2)), int(rng.uniform(0, h - 2))
        if abs(x - 160) < 90 and abs(y - 125) < 40:
            continue
        col = np.array(COLOURS[RAINBOW[rng.integers(5)]], float) / 255.0
        if rng.random() < 0.5:
            c[y, x:x + 2] = col
        else:
            c[y:y + 2, x] = col
    # Garland trains along the top and the bottom.
    top = [(x, 14 + 5 * math.sin(x / 26.0)) for x in np.linspace(-10, 330, 200)]
    bot = [(x, 226 + 5 * math.sin(x / 26.0 + 2)) for x in np.linspace(-10, 330, 200)]
    for pts, off in ((top, 0), (bot, 6)):
        c = art.paste(c, art.rail_layer(w, h, pts, colour=(240, 210, 140), width=1.4))
        art.train_along(c, pts, (RAINBOW * 8)[off:off + 30], 5.5, 13.0, start=4)
    c = art.text(c, (160, 42), "Well done!", 16, gradient=((1.0, 0.98, 0.8), (1.0, 0.66, 0.2), 34, 50),
                 outline=(0.25, 0.1, 0.2), anchor="mm", outline_w=1.2)
    return c


def options():
    w, h = 240, 160
    lay = art.panel(w, h, (0, 0, 240, 160), 10, (0.44, 0.55, 0.74), (0.30, 0.40, 0.58), border=(196, 214, 244),
                    border_w=1.0)
    lay = flatten_on(lay, (0.06, 0.05, 0.12))
    rgb = lay[..., :3].copy()
    # Title bar.
    bar = art.panel(w, h, (3, 3, 237, 21), 7, (0.22, 0.30, 0.52), (0.14, 0.20, 0.40), border=None)
    rgb = art.paste(rgb, bar)
    rgb = art.text(rgb, (120, 12.5), "Options", 12, fill=(1, 1, 1), anchor="mm")
    # Sunken group boxes behind the settings and the keys.
    for box in ((6, 22, 234, 99), (6, 100, 234, 157)):
        g = art.panel(w, h, box, 5, (0.36, 0.46, 0.64), (0.40, 0.50, 0.68), border=None,
                      outline=(0.24, 0.31, 0.46))
        rgb = art.paste(rgb, g)
    # Volume scale under each slider: a dot for each of the nine volumes the
    # keys step through, two pixels below the knob. The sliders run from x 72
    # to 152, their knobs 8 pixels high at y 71..79 (music) and 87..95
    # (effects), inside the settings' group box (bottom edge at y 98).
    for y in (81, 97):
        for k in range(9):
            x = 72 + k * 10
            rgb[y, x] = rgb[y, x] * 0.5 + np.array([0.85, 0.9, 1.0]) * 0.5
    # Speaker and joystick glyphs at the right of each group.
    draw_speaker(rgb, 196, 52)
    draw_pad(rgb, 196, 118)
    lay[..., :3] = rgb
    return lay


def draw_speaker(rgb, x, y):
    col = np.array([0.86, 0.9, 1.0])
    for j in range(-3, 4):
        for i in range(0, 4):
            if i < 2 and abs(j) > 1:
                continue
            if i >= 2 and abs(j) > 1 + (i - 1):
                continue
            rgb[y + j, x + i] = col
    for r in (6, 9):
        for a in np.linspace(-0.8, 0.8, 14):
            px, py = int(round(x + 2 + r * math.cos(a))), int(round(y + r * math.sin(a)))
            rgb[py, px] = rgb[py, px] * 0.3 + col * 0.7


def draw_pad(rgb, x, y):
    h, w = rgb.shape[:2]
    lay = art.panel(w, h, (x - 16, y - 7, x + 16, y + 8), 7, (0.86, 0.9, 1.0), (0.66, 0.72, 0.86), border=None)
    out = art.paste(rgb, lay)
    rgb[...] = out
    dark = np.array([0.20, 0.24, 0.38])
    for k in range(-3, 4):
        rgb[y, x - 9 + k] = dark
        rgb[y + k, x - 9] = dark
    for (bx, by, name) in ((x + 7, y - 2, "red"), (x + 11, y + 2, "blue")):
        art.draw_bubble(rgb, bx + 0.5, by + 0.5, 2.2, COLOURS[name], shadow=False)


def fastest():
    w, h = 240, 160
    lay = art.panel(w, h, (0, 0, 240, 160), 10, (0.26, 0.16, 0.42), (0.14, 0.08, 0.26), border=(232, 196, 110),
                    border_w=1.0)
    lay = flatten_on(lay, (0.06, 0.05, 0.12))
    rgb = lay[..., :3].copy()
    rgb = art.text(rgb, (128, 15), "Fastest Times", 13, gradient=((1.0, 0.97, 0.8), (1.0, 0.7, 0.25), 8, 22),
                   outline=(0.2, 0.08, 0.16), anchor="mm")
    draw_stopwatch(rgb, 26, 15)
    # Heading band (the headings are drawn at y = 30, 10 pixels tall).
    band = art.panel(w, h, (4, 28, 236, 42), 4, (0.42, 0.28, 0.60), (0.34, 0.22, 0.50), border=None,
                     outline=(0.20, 0.12, 0.30))
    rgb = art.paste(rgb, band)
    # Ten row stripes from y = 50, 10 pixels apart.
    for i in range(10):
        y0 = 50 + 10 * i
        shade = np.array([1.0, 1.0, 1.0]) * (0.06 if i % 2 == 0 else 0.0)
        rgb[y0:y0 + 10, 5:235] = rgb[y0:y0 + 10, 5:235] * 0.94 + shade
    # Column rules.
    for x in (25, 68, 148, 176):
        rgb[30:150, x] = rgb[30:150, x] * 0.7 + np.array([0.6, 0.45, 0.75]) * 0.3
    lay[..., :3] = rgb
    return lay


def best_scores():
    """The best scores' frame: as the fastest times', with a trophy, the
    game's name in the band and a score column."""
    w, h = 240, 160
    lay = art.panel(w, h, (0, 0, 240, 160), 10, (0.26, 0.16, 0.42), (0.14, 0.08, 0.26), border=(232, 196, 110),
                    border_w=1.0)
    lay = flatten_on(lay, (0.06, 0.05, 0.12))
    rgb = lay[..., :3].copy()
    rgb = art.text(rgb, (128, 15), "Best Scores", 13, gradient=((1.0, 0.97, 0.8), (1.0, 0.7, 0.25), 8, 22),
                   outline=(0.2, 0.08, 0.16), anchor="mm")
    draw_trophy(rgb, 44, 15)
    # The band where the game's name is written (y = 30, 10 pixels tall).
    band = art.panel(w, h, (4, 28, 236, 42), 4, (0.42, 0.28, 0.60), (0.34, 0.22, 0.50), border=None,
                     outline=(0.20, 0.12, 0.30))
    rgb = art.paste(rgb, band)
    for i in range(10):
        y0 = 50 + 10 * i
        shade = np.array([1.0, 1.0, 1.0]) * (0.06 if i % 2 == 0 else 0.0)
        rgb[y0:y0 + 10, 5:235] = rgb[y0:y0 + 10, 5:235] * 0.94 + shade
    for x in (45,):
        rgb[44:150, x] = rgb[44:150, x] * 0.7 + np.array([0.6, 0.45, 0.75]) * 0.3
    lay[..., :3] = rgb
    return lay


def draw_trophy(rgb, x, y):
    gold = np.array([1.0, 0.8, 0.3])
    dark = np.array([0.55, 0.35, 0.08])
    # Cup, handles, stem and foot.
    for j in range(-7, 1):
        half = 5 if j < -2 else 5 + j + 2 - 1
        half = max(half, 2)
        rgb[y + j, x - half:x + half + 1] = gold
    for j in range(-6, -2):
        rgb[y + j, x - 7] = dark
        rgb[y + j, x + 7] = dark
    rgb[y + 1:y + 4, x - 1:x + 2] = gold
    rgb[y + 4:y + 6, x - 4:x + 5] = dark
    rgb[y - 6:y - 3, x - 3] = np.array([1.0, 0.97, 0.8])


def draw_stopwatch(rgb, x, y):
    h, w = rgb.shape[:2]
    lay = art.bubble_layer(w, h, x, y + 1, 8.0, (236, 236, 246))
    rgb[...] = art.paste(rgb, lay)
    dark = np.array([0.2, 0.12, 0.25])
    rgb[y - 9:y - 7, x - 1:x + 1] = np.array([1.0, 0.8, 0.3])
    for k in range(0, 6):
        rgb[y + 1 - k, x] = dark
    for k in range(0, 4):
        rgb[y + 1, x + k] = dark


def icon(size):
    """The game icon: a cannon ring with a bubble, on a rail of bubbles, on a round badge."""
    w = h = size
    s = size / 64.0
    lay = np.zeros((h, w, 4))
    ss = 4
    badge = common.ellipse_mask(w, h, (1 * s, 1 * s, 63 * s, 63 * s))
    inner = common.ellipse_mask(w, h, (3 * s, 3 * s, 61 * s, 61 * s))
    lay[..., :3] = np.array([0.08, 0.06, 0.16])
    lay[..., 3] = badge
    grad = common.vgradient(w, h, (60, 70, 150), (120, 60, 140))
    f = np.zeros((h, w, 4))
    f[..., :3] = grad
    f[..., 3] = inner
    lay = common.over(lay, f)
    rgb = lay[..., :3].copy()
    pts = art.arc_points(32 * s, 38 * s, 21 * s, 21 * s, math.radians(180), math.radians(0), 200)
    rail = art.rail_layer(w, h, pts, colour=(230, 215, 255), width=max(1.0, 1.4 * s), sleepers=size >= 64)
    rgb = art.paste(rgb, rail)
    length = math.pi * 21 * s
    art.train_along(rgb, pts, ["red", "orange", "yellow", "green", "blue"], 6.4 * s, length / 4.3, start=length * 0.035)
    # The cannon's ring below, holding a bubble.
    ring = common.ellipse_mask(w, h, (22 * s, 38 * s, 42 * s, 58 * s)) - common.ellipse_mask(
        w, h, (25 * s, 41 * s, 39 * s, 55 * s))
    gold = np.zeros((h, w, 4))
    gold[..., :3] = common.vgradient(w, h, (255, 226, 130), (176, 120, 40))
    gold[..., 3] = np.clip(ring, 0, 1)
    rgb = art.paste(rgb, gold)
    art.draw_bubble(rgb, 32 * s, 48 * s, 6.0 * s, COLOURS["red"], shadow=False)
    lay[..., :3] = rgb
    return lay


def main():
    out = []
    out.append(save_opaque(intro(), "gfx", "intro.png"))
    out.append(save_opaque(menu(), "gfx", "menu.png"))
    out.append(save_keyed(menubutton(), "gfx", "menubutton.png"))
    out.append(save_keyed(about(), "gfx", "aboutus.png"))
    out.append(save_opaque(endgame(), "gfx", "endgame.png"))
    out.append(save_keyed(options(), "gfx", "options.png"))
    out.append(save_keyed(fastest(), "gfx", "FastestTime.png"))
    out.append(save_keyed(best_scores(), "gfx", "BestScores.png"))
    # Window icon for SDL (colour-keyed like the other pictures) and desktop icons with alpha.
    out.append(save_keyed(icon(32), "gfx", "icon.png"))
    for size in (64, 128):
        lay = icon(size)
        rgba = np.concatenate([np.clip(lay[..., :3], 0, 1), lay[..., 3:4]], axis=-1)
        from PIL import Image
        path = common.data_path("icons", "orbrail-%d.png" % size)
        Image.fromarray(common.rgb255(rgba), "RGBA").save(path, optimize=True)
        out.append(path)
    for p in out:
        print("  " + os.path.relpath(p, common.ROOT))


if __name__ == "__main__":
    main()
