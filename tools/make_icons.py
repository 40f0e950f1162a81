#!/usr/bin/python3
"""Draws the desktop icons that the data does not carry.

data/icons/ holds the game icon at 64 and 128 pixels, drawn by the data
generator (tools/gendata). Desktops want it at more sizes, and a badge drawn
for its size reads better than one scaled down or up, so this draws the same
icon, with the generator's own drawing, at the other sizes of the hicolor
theme into desktop/icons/. The results are committed; run this again after
the icon's drawing changes:

    /usr/bin/python3 tools/make_icons.py

Needs Debian's python3-pil and python3-numpy.
"""

import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)
sys.path.insert(0, os.path.join(HERE, "gendata"))

import numpy as np  # noqa: E402
from PIL import Image  # noqa: E402

import common  # noqa: E402
import gfx_screens  # noqa: E402

SIZES = (16, 22, 24, 32, 48, 256)


def main():
    out_dir = os.path.join(ROOT, "desktop", "icons")
    os.makedirs(out_dir, exist_ok=True)
    for size in SIZES:
        layer = gfx_screens.icon(size)
        rgba = np.concatenate([np.clip(layer[..., :3], 0, 1), layer[..., 3:4]], axis=-1)
        path = os.path.join(out_dir, "orbrail-%d.png" % size)
        Image.fromarray(common.rgb255(rgba), "RGBA").save(path, optimize=True)
        print("  " + os.path.relpath(path, ROOT))


if __name__ == "__main__":
    main()
