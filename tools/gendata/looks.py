"""The looks of the themes "dusk" and "foundry": their backgrounds and palettes.

Each generator keeps its own table of themes (gfx_theme.THEMES, fonts.FONTS,
sfx.VARIANTS, themes.MUSIC, music.SONGS); the entries of these two themes are
made here and added to those tables by the generators, so that the day and
night themes' code stays as it was.

- dusk: a desert line at sunset; a low sun behind mesas, telegraph poles along
  the horizon, warm sand. Copper cannon, rose-tinted bubbles.
- foundry: a steel works; riveted plates, girders overhead and the glow of a
  furnace rising from below. Steel cannon, hazard-striped track ends.
"""

import numpy as np
from PIL import Image, ImageFilter

import common

W, H = 320, 240


def _blur(layer, radius):
    img = Image.fromarray(np.clip(layer * 255, 0, 255).astype(np.uint8))
    return np.asarray(img.filter(ImageFilter.GaussianBlur(radius)), float) / 255.0


def dusk_background():
    yy, xx = np.mgrid[0:H, 0:W].astype(float)
    horizon = 168.0
    # Sky: violet overhead, rose, then orange at the horizon.
    t = np.clip(yy / horizon, 0, 1)[..., None]
    top = np.array([58, 40, 98]) / 255.0
    mid = np.array([196, 96, 128]) / 255.0
    low = np.array([252, 168, 96]) / 255.0
    sky = np.where(t < 0.55, top * (1 - t / 0.55) + mid * (t / 0.55),
                   mid * (1 - (t - 0.55) / 0.45) + low * ((t - 0.55) / 0.45))
    img = sky.copy()
    # The low sun, cut by a few bands of haze.
    sx, sy, sr = 96.0, horizon - 6.0, 30.0
    d = np.hypot(xx - sx, yy - sy)
    img += (np.exp(-d / 60.0) * 0.18)[..., None] * np.array([1.0, 0.75, 0.45])
    disc = np.clip(sr - d, 0, 1)
    bands = ((yy > sy - 12) & (((yy - (sy - 12)).astype(int) % 6) < 2)).astype(float)
    disc *= 1 - bands * np.clip((yy - (sy - 16)) / 16.0, 0, 1)
    sun = np.array([255, 226, 150]) / 255.0 * (1 - t * 0.15) + np.array([0, -0.1, -0.1]) * t
    img = img * (1 - disc[..., None]) + np.clip(sun, 0, 1) * disc[..., None]
    # Long thin clouds lit from below.
    rng = np.random.default_rng(31)
    clouds = np.zeros((H, W))
    for _ in range(7):
        cy = rng.uniform(24, horizon - 50)
        cx = rng.uniform(-40, W + 40)
        length = rng.uniform(60, 150)
        clouds += np.exp(-((yy - cy) / 2.2) ** 2) * np.exp(-((xx - cx) / length) ** 2)
    clouds = _blur(np.clip(clouds, 0, 1), 1.0)
    img = img * (1 - 0.35 * clouds[..., None]) + clouds[..., None] * 0.35 * np.array([1.0, 0.72, 0.62])
    # Mesas on the horizon: flat tops with steep sides.
    ridge = np.full(W, horizon)
    for cx, half, height in [(30, 46, 26), (196, 34, 38), (262, 58, 18), (318, 26, 30)]:
        x = np.arange(W)
        side = np.clip((half - np.abs(x - cx)) / 7.0, 0, 1)
        ridge = np.minimum(ridge, horizon - height * side)
    mesa = yy >= ridge[None, :]
    shade = np.array([110, 52, 72]) / 255.0
    img[mesa & (yy < horizon)] = img[mesa & (yy < horizon)] * 0.25 + shade * 0.75
    # Sand below the horizon, darker towards the viewer, with faint ripples.
    g = np.clip((yy - horizon) / (H - horizon), 0, 1)[..., None]
    sand = np.array([222, 132, 92]) / 255.0 * (1 - g) + np.array([150, 78, 70]) / 255.0 * g
    ripple = (np.sin(xx / 9.0 + yy * 0.9 + np.sin(xx / 31.0) * 2) * 0.5 + 0.5) * 0.04
    below = yy >= horizon
    img[below] = (sand + ripple[..., None])[below]
    # Telegraph poles and their sagging wires along the horizon.
    poles = np.arange(14, W, 44)
    for px in poles:
        img[int(horizon) - 26:int(horizon) + 4, px] = np.array([70, 34, 50]) / 255.0
        img[int(horizon) - 24, px - 3:px + 4] = np.array([70, 34, 50]) / 255.0
    for a, b in zip(poles[:-1], poles[1:]):
        for x in range(a, b + 1):
            s = (x - a) / (b - a)
            y = horizon - 24 + 5 * 4 * s * (1 - s)
            yi = int(y)
            img[yi, x] = img[yi, x] * 0.4 + np.array([90, 46, 64]) / 255.0 * 0.6
    img += common.noise(W, H, 37, 0.006)[..., None]
    return np.clip(img, 0, 1)


def foundry_background():
    yy, xx = np.mgrid[0:H, 0:W].astype(float)
    # Steel plates, a little lighter at their top edges, cooler overhead.
    img = common.vgradient(W, H, (46, 50, 60), (60, 50, 48))
    plate_w, plate_h = 80, 60
    px = xx.astype(int) % plate_w
    py = yy.astype(int) % plate_h
    offset = ((yy.astype(int) // plate_h) % 2) * 40
    px = (xx.astype(int) + offset) % plate_w
    seam = (px == 0) | (py == 0)
    lit = (px == 1) | (py == 1)
    img[seam] *= 0.62
    img[lit] = img[lit] * 0.85 + 0.15 * np.array([0.6, 0.6, 0.66])
    # Rivets along the seams.
    rivet = (((px == 5) | (px == plate_w - 5)) & (py % 12 == 6)) | \
            (((py == 5) | (py == plate_h - 5)) & (px % 12 == 6))
    img[rivet] = img[rivet] * 0.4 + 0.6 * np.array([0.55, 0.56, 0.62])
    below = np.roll(rivet, 1, axis=0) & ~rivet
    img[below] *= 0.7
    # Brushed grain.
    grain = _blur(np.clip(common.noise(W, H, 41, 0.5) * 0.5 + 0.5, 0, 1), 0.6)
    img *= (0.94 + 0.08 * grain)[..., None]
    # Girders overhead: two lattice beams in dark steel.
    beam = np.zeros((H, W), bool)
    for top in (10, 44):
        beam |= (yy >= top) & (yy < top + 3)
        beam |= (yy >= top + 14) & (yy < top + 17)
        u = (xx + (top * 2)) % 28
        lattice = (np.abs(u - (yy - top) * 28 / 17.0) < 1.6) | (np.abs(u - (28 - (yy - top) * 28 / 17.0)) < 1.6)
        beam |= lattice & (yy >= top) & (yy < top + 17)
    img[beam] = img[beam] * 0.35 + 0.65 * np.array([0.16, 0.16, 0.2])
    # The furnace's glow rising from the bottom middle.
    glow = np.exp(-(((xx - 170) / 150.0) ** 2 + ((yy - 260) / 120.0) ** 2))
    img += glow[..., None] * np.array([0.42, 0.17, 0.03])
    # Sparks drifting up in the glow.
    rng = np.random.default_rng(43)
    for _ in range(60):
        sx, sy = int(rng.uniform(40, 300)), int(rng.uniform(90, H - 16))
        b = rng.uniform(0.3, 0.85) * np.exp(-((sx - 170) / 120.0) ** 2)
        img[sy, sx] = img[sy, sx] * (1 - b) + np.array([1.0, 0.72, 0.3]) * b
    vig = np.hypot((xx - W / 2) / (W * 0.7), (yy - H / 2) / (H * 0.7))
    img *= (1 - 0.18 * np.clip(vig, 0, 1) ** 2)[..., None]
    img += common.noise(W, H, 47, 0.006)[..., None]
    return np.clip(img, 0, 1)


# gfx_theme.THEMES entries (same keys as the day and night themes).
GFX = {
    "dusk": {
        "rim": (255, 196, 150),
        "background": dusk_background,
        "cannon": ((204, 124, 78), (52, 20, 22), (255, 214, 120)),
        "hud": ((128, 60, 76), (74, 30, 54), (38, 14, 30), (255, 178, 140), (255, 206, 122)),
        "speed_rim": (255, 196, 150),
        "bomb": (76, 52, 64),
        "track_end": ((204, 124, 78), (196, 36, 64), (255, 236, 204)),
        "track_start": ((196, 136, 104), (44, 16, 26)),
    },
    "foundry": {
        "rim": (255, 176, 96),
        "background": foundry_background,
        "cannon": ((156, 158, 170), (18, 18, 24), (255, 140, 32)),
        "hud": ((84, 84, 94), (46, 46, 54), (22, 22, 28), (206, 206, 216), (255, 150, 48)),
        "speed_rim": (255, 176, 96),
        "bomb": (86, 86, 98),
        "track_end": ((156, 158, 170), (250, 186, 16), (34, 34, 40)),
        "track_start": ((128, 116, 112), (20, 14, 14)),
    },
}

# themes.py: the aim guide's colour, the music tracks and the title.
AIM_GUIDE = {"dusk": "#fff2d8", "foundry": "#ffd070"}
MUSIC = {"dusk": ["mirage.ogg", "sundown.ogg"], "foundry": ["anvil.ogg", "blastfurnace.ogg"]}
TITLES = {"dusk": "Orbrail dusk theme: a desert line at sunset", "foundry": "Orbrail foundry theme: the steel works"}


# fonts.FONTS entries, built from the generator's own colour pairs.
def fonts(white, warm, cream, dark, navy):
    return {
        "dusk": {
            "font_score.png": {"kind": "bitmap", "face": "5x7", "fill": ((255, 240, 214), (255, 176, 120)),
                               "shadow": dark},
            "font_small.png": {"kind": "bitmap", "face": "5x7", "fill": white, "shadow": dark},
            "font_menu.png": {"kind": "bitmap", "face": "6x9", "fill": ((255, 255, 255), (255, 206, 170)),
                              "shadow": dark},
            "font_button.png": {"kind": "bitmap", "face": "6x9", "fill": ((255, 255, 255), (240, 244, 255)),
                                "shadow": navy},
            "font_dialog.png": {"kind": "bitmap", "face": "6x9", "fill": cream, "shadow": dark},
            "font_default.png": {"kind": "bitmap", "face": "6x10", "bold": True,
                                 "fill": ((255, 255, 255), (255, 214, 190)), "shadow": dark},
            "font_large.png": {"kind": "tt", "size": 13, "fill": ((255, 244, 226), (255, 140, 100)),
                               "outline": (54, 18, 36)},
        },
        "foundry": {
            "font_score.png": {"kind": "bitmap", "face": "5x7", "fill": warm, "shadow": (20, 20, 26)},
            "font_small.png": {"kind": "bitmap", "face": "5x7", "fill": white, "shadow": (20, 20, 26)},
            "font_menu.png": {"kind": "bitmap", "face": "6x9", "fill": ((255, 255, 255), (255, 200, 120)),
                              "shadow": (20, 20, 26)},
            "font_button.png": {"kind": "bitmap", "face": "6x9", "fill": ((255, 255, 255), (240, 244, 255)),
                                "shadow": navy},
            "font_dialog.png": {"kind": "bitmap", "face": "6x9", "fill": ((246, 246, 250), (206, 208, 218)),
                                "shadow": (20, 20, 26)},
            "font_default.png": {"kind": "bitmap", "face": "6x10", "bold": True,
                                 "fill": ((255, 255, 255), (216, 218, 230)), "shadow": (20, 20, 26)},
            "font_large.png": {"kind": "tt", "size": 13, "fill": ((255, 248, 230), (255, 150, 40)),
                               "outline": (26, 22, 24)},
        },
    }


# sfx.VARIANTS entries: dusk a little lower and drier, foundry lower still
# with metallic bells (an inharmonic ratio).
SFX = {
    "dusk": {"pitch": 0.92, "sparkle": [79, 83, 86, 91], "bell_ratio": 2.5, "root": 55,
             "shimmer": [79, 81, 83, 86, 88, 91]},
    "foundry": {"pitch": 0.78, "sparkle": [76, 79, 82, 88], "bell_ratio": 1.41, "root": 52,
                "shimmer": [76, 78, 79, 82, 85, 88]},
}


# music.SONGS-like entries, each with its own Ogg serial number so that the
# older tracks keep theirs.
def songs(note, rhythms):
    return {
        "themes/dusk/mirage.ogg": {
            "serial": 5101, "title": "Mirage", "seed": 707, "bpm": 96, "bars": 16, "key": note["A"],
            "scale": "dorian", "progression": ["Am7", "D7", "Am7", "D7", "Fmaj7", "G", "Em7", "Am7"], "swing": 0.12,
            "drums": [("kick", [0, 10], 0.8), ("rim", [4, 12], 0.35), ("shaker", [2, 6, 10, 14], 0.2)],
            "bass": [(0, 1.5, "r"), (1.5, 0.5, "f"), (2, 1, "o"), (3, 1, "f")], "bass_base": 33,
            "chord_voice": "pluck", "chord_base": 57, "chord_rhythm": [(0, 0.5), (1.5, 0.5), (3, 0.5)],
            "strum": 0.03, "arp": None, "arp_base": 64,
            "lead_voice": "lead", "lead_lo": 64, "lead_hi": 81, "lead_double": None, "lead_echo": 0.35,
            "levels": {"kick": 0.85, "rim": 0.4, "shaker": 0.3, "bass": 0.8, "chords": 0.55, "lead": 0.5},
            "reverb": 0.35, "leadless": (0, 1),
        },
        "themes/dusk/sundown.ogg": {
            "serial": 5102, "title": "Sundown Freight", "seed": 808, "bpm": 108, "bars": 20, "key": note["E"],
            "scale": "mixolydian", "progression": ["E", "D", "A", "E", "E", "D", "B7", "E"],
            "drums": [("kick", [0, 6, 8], 0.9), ("snare", [4, 12], 0.5), ("hat", [2, 6, 10, 14], 0.3)],
            "bass": [(0, 0.75, "r"), (0.75, 0.25, "r"), (1, 1, "f"), (2, 0.75, "o"), (3, 1, "f")], "bass_base": 28,
            "chord_voice": "epiano", "chord_base": 56, "chord_rhythm": [(0.5, 0.5), (2.5, 1)], "strum": 0.0,
            "arp": (0.5, [0, 2, 1, 2, 3, 2, 1, 2], 0.2), "arp_base": 64,
            "lead_voice": "bell", "lead_lo": 64, "lead_hi": 83, "lead_double": None, "lead_echo": 0.3,
            "levels": {"kick": 0.9, "snare": 0.5, "hat": 0.3, "bass": 0.8, "chords": 0.5, "arp": 0.2, "lead": 0.5},
            "reverb": 0.3, "leadless": (0, 1, 8, 9),
        },
        "themes/foundry/anvil.ogg": {
            "serial": 5201, "title": "Anvil", "seed": 909, "bpm": 124, "bars": 16, "key": note["C"],
            "scale": "minor", "progression": ["Cm", "Cm", "Ab", "Bb", "Cm", "Cm", "Fm", "G"],
            "drums": [("kick", [0, 4, 8, 12], 0.95), ("snare", [4, 12], 0.6), ("hat", [2, 6, 10, 14], 0.35),
                      ("rim", [3, 11, 15], 0.3)],
            "bass": [(0, 0.5, "r"), (0.5, 0.5, "r"), (1, 0.5, "o"), (1.5, 0.5, "r"), (2, 0.5, "r"),
                     (2.5, 0.5, "f"), (3, 1, "o")], "bass_base": 31,
            "chord_voice": "pad", "chord_base": 55, "chord_rhythm": [(0, 4)], "chord_cutoff": 1600,
            "arp": (0.25, [0, 1, 2, 1, 0, 2, 3, 2], 0.2), "arp_base": 67,
            "lead_voice": "lead", "lead_lo": 60, "lead_hi": 79, "lead_double": None,
            "levels": {"kick": 0.95, "snare": 0.55, "hat": 0.35, "rim": 0.35, "bass": 0.8, "chords": 0.45,
                       "arp": 0.22, "lead": 0.5},
            "reverb": 0.3, "leadless": (0, 1, 2, 3),
        },
        "themes/foundry/blastfurnace.ogg": {
            "serial": 5202, "title": "Blast Furnace", "seed": 1010, "bpm": 140, "bars": 24, "key": note["D"],
            "scale": "minor", "progression": ["Dm", "Bb", "C", "Dm", "Dm", "Bb", "Gm", "A"],
            "drums": [("kick", [0, 3, 8, 11], 0.95), ("snare", [4, 12], 0.55), ("hat", [0, 2, 4, 6, 8, 10, 12, 14], 0.3)],
            "bass": [(0, 0.5, "r"), (0.5, 0.5, "o"), (1, 0.5, "r"), (1.5, 0.5, "f"), (2, 0.5, "r"),
                     (2.5, 0.5, "o"), (3, 0.5, "r"), (3.5, 0.5, "f")], "bass_base": 26,
            "chord_voice": "epiano", "chord_base": 57, "chord_rhythm": [(0, 0.5), (1, 0.5), (2, 0.5), (3, 0.5)],
            "strum": 0.0, "arp": None, "arp_base": 62,
            "lead_voice": "lead", "lead_lo": 62, "lead_hi": 81, "lead_double": "bell",
            "rhythms": [rhythms[0], rhythms[1], rhythms[3], rhythms[5]],
            "levels": {"kick": 0.95, "snare": 0.5, "hat": 0.3, "bass": 0.85, "chords": 0.5, "lead": 0.5,
                       "lead2": 0.7},
            "reverb": 0.25, "leadless": (0, 1, 12, 13),
        },
    }
