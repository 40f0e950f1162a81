"""Shared helpers for the Orbrail data generators.

Every picture is written as plain RGB (no alpha channel): the game converts
pictures to the 16-bit screen format and takes the top-left pixel's colour as
transparent, so transparency is a colour key, never an alpha channel.
"""

import os

import numpy as np
from PIL import Image, ImageDraw, ImageFilter, ImageFont

# The colour key of every transparent picture. Nothing else in such a picture
# may map to the same 16-bit (5-6-5) value.
KEY = (255, 0, 255)

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
DATA = os.path.join(ROOT, "data")

DEJAVU_DIR = "/usr/share/fonts/truetype/dejavu"
MISC_DIR = "/usr/share/fonts/X11/misc"


def data_path(*parts):
    path = os.path.join(DATA, *parts)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    return path


def rgb565(rgb):
    r, g, b = rgb[..., 0].astype(np.int32), rgb[..., 1].astype(np.int32), rgb[..., 2].astype(np.int32)
    return ((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3)


def make_safe(arr, key=KEY, transparent=None):
    """Keep pixels away from the two colours the game treats as see-through.

    Window surfaces use the 16-bit value 0 (black) as their colour key, and a
    transparent picture uses its key colour. `transparent` is a boolean mask of
    the pixels meant to be the key; every other pixel is nudged off both.
    """
    arr = arr.copy()
    h, w = arr.shape[:2]
    if transparent is None:
        transparent = np.zeros((h, w), bool)
    v = rgb565(arr)
    black = (v == 0) & ~transparent
    arr[black] = (10, 8, 12)
    if key is not None:
        kv = rgb565(np.array(key, np.uint8).reshape(1, 1, 3))[0, 0]
        v = rgb565(arr)
        clash = (v == kv) & ~transparent
        arr[clash] = (224, 32, 224)
        arr[transparent] = key
    return arr


def save_rgb(arr, *parts, key=None, transparent=None):
    """Write an RGB array; with a key, the `transparent` pixels get it."""
    arr = np.asarray(arr)
    if arr.dtype != np.uint8:
        arr = np.clip(np.rint(arr), 0, 255).astype(np.uint8)
    if key is not None:
        assert transparent is not None and transparent[0, 0], "the top-left pixel must be transparent"
    arr = make_safe(arr, key if key is not None else None, transparent)
    if key is None:
        # Opaque pictures must still avoid pure black (window colour key).
        pass
    img = Image.fromarray(arr[..., :3], "RGB")
    path = data_path(*parts)
    img.save(path, optimize=True)
    return path


def save_rgba_keyed(rgba, *parts, threshold=0.5):
    """Flatten a float RGBA image (0..1, straight alpha) onto the colour key."""
    rgba = np.asarray(rgba, np.float64)
    alpha = rgba[..., 3]
    transparent = alpha < threshold
    rgb = np.clip(rgba[..., :3] * 255.0, 0, 255)
    return save_rgb(rgb, *parts, key=KEY, transparent=transparent)


# ---------------------------------------------------------------- drawing

def supersample(draw_fn, w, h, ss=8, mode="RGBA", bg=(0, 0, 0, 0)):
    """Draw at ss times the size with PIL and box-filter down."""
    big = Image.new(mode, (w * ss, h * ss), bg)
    d = ImageDraw.Draw(big)
    draw_fn(d, ss)
    return big.resize((w, h), Image.BOX)


def to_float(img):
    return np.asarray(img, np.float64) / 255.0


def from_float(arr):
    return Image.fromarray(np.clip(np.rint(arr * 255.0), 0, 255).astype(np.uint8))


def over(dst, src):
    """Porter-Duff 'over' for straight-alpha float RGBA arrays."""
    sa = src[..., 3:4]
    da = dst[..., 3:4]
    oa = sa + da * (1 - sa)
    safe = np.where(oa > 0, oa, 1)
    orgb = (src[..., :3] * sa + dst[..., :3] * da * (1 - sa)) / safe
    return np.concatenate([orgb, oa], axis=-1)


def over_rgb(dst_rgb, src_rgba):
    a = src_rgba[..., 3:4]
    return dst_rgb * (1 - a) + src_rgba[..., :3] * a


def vgradient(w, h, top, bottom):
    t = np.linspace(0.0, 1.0, h).reshape(h, 1, 1)
    top = np.array(top, np.float64).reshape(1, 1, 3) / 255.0
    bottom = np.array(bottom, np.float64).reshape(1, 1, 3) / 255.0
    return np.broadcast_to(top * (1 - t) + bottom * t, (h, w, 3)).copy()


def shadow_of(rgba, radius=2.0, offset=(2, 2), opacity=0.45, colour=(0.05, 0.04, 0.10)):
    """Soft drop shadow of a float RGBA layer, as a float RGBA layer."""
    h, w = rgba.shape[:2]
    a = Image.fromarray(np.clip(rgba[..., 3] * 255, 0, 255).astype(np.uint8), "L")
    a = a.filter(ImageFilter.GaussianBlur(radius))
    a = np.asarray(a, np.float64) / 255.0 * opacity
    a = np.roll(np.roll(a, offset[1], axis=0), offset[0], axis=1)
    out = np.zeros((h, w, 4))
    out[..., :3] = colour
    out[..., 3] = a
    return out


def dejavu(size, bold=True, condensed=False, serif=False, mono=False):
    name = "DejaVu"
    name += "Serif" if serif else ("SansMono" if mono else "Sans")
    if condensed:
        name += "Condensed"
    if bold:
        name += "-Bold"
    return ImageFont.truetype(os.path.join(DEJAVU_DIR, name + ".ttf"), size)


def text_layer(w, h, xy, text, font, fill=(1, 1, 1), outline=None, outline_w=1,
               anchor="la", shadow=None, ss=4, gradient=None):
    """Anti-aliased text as a float RGBA layer, with optional outline, gradient and shadow.

    The text is drawn at ss times the font size so the outline can be thick
    and smooth; `font` is a callable taking the pixel size.
    """
    big_font = font(ss)
    x, y = xy
    mask = Image.new("L", (w * ss, h * ss), 0)
    ImageDraw.Draw(mask).text((x * ss, y * ss), text, font=big_font, fill=255, anchor=anchor)
    mask = np.asarray(mask.resize((w, h), Image.BOX), np.float64) / 255.0
    layer = np.zeros((h, w, 4))
    if gradient is not None:
        ys, ye = gradient[2], gradient[3]
        t = np.clip((np.arange(h) - ys) / max(1, ye - ys), 0, 1).reshape(h, 1, 1)
        a = np.array(gradient[0], np.float64).reshape(1, 1, 3)
        b = np.array(gradient[1], np.float64).reshape(1, 1, 3)
        layer[..., :3] = a * (1 - t) + b * t
    else:
        layer[..., :3] = fill
    layer[..., 3] = mask
    result = layer
    if outline is not None:
        omask = Image.new("L", (w * ss, h * ss), 0)
        ImageDraw.Draw(omask).text((x * ss, y * ss), text, font=big_font, fill=255, anchor=anchor,
                                   stroke_width=int(outline_w * ss), stroke_fill=255)
        omask = np.asarray(omask.resize((w, h), Image.BOX), np.float64) / 255.0
        ol = np.zeros((h, w, 4))
        ol[..., :3] = outline
        ol[..., 3] = omask
        result = over(ol, layer)
    if shadow is not None:
        result = over(shadow_of(result, **shadow), result)
    return result


def font_fn(size, **kw):
    return lambda ss: dejavu(size * ss, **kw)


def rounded_rect_mask(w, h, box, radius, ss=8):
    def fn(d, s):
        x0, y0, x1, y1 = box
        d.rounded_rectangle((x0 * s, y0 * s, x1 * s - 1, y1 * s - 1), radius * s, fill=255)
    img = supersample(fn, w, h, ss, mode="L", bg=0)
    return np.asarray(img, np.float64) / 255.0


def ellipse_mask(w, h, box, ss=8):
    def fn(d, s):
        x0, y0, x1, y1 = box
        d.ellipse((x0 * s, y0 * s, x1 * s - 1, y1 * s - 1), fill=255)
    img = supersample(fn, w, h, ss, mode="L", bg=0)
    return np.asarray(img, np.float64) / 255.0


def polygon_mask(w, h, points, ss=8):
    def fn(d, s):
        d.polygon([(x * s, y * s) for x, y in points], fill=255)
    img = supersample(fn, w, h, ss, mode="L", bg=0)
    return np.asarray(img, np.float64) / 255.0


def solid(w, h, colour, mask):
    layer = np.zeros((h, w, 4))
    layer[..., :3] = np.array(colour, np.float64) / (255.0 if max(colour) > 1 else 1.0)
    layer[..., 3] = mask
    return layer


def noise(w, h, seed, scale=1.0):
    rng = np.random.default_rng(seed)
    return rng.standard_normal((h, w)) * scale


def rgb255(arr):
    return np.clip(np.rint(arr * 255.0), 0, 255).astype(np.uint8)
