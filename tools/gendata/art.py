"""Decorative pieces shared by the screen pictures: big bubbles, rails, logo, panels.

Everything works on float RGB canvases (H, W, 3) in 0..1 and float RGBA layers.
"""

import math

import numpy as np
from PIL import Image, ImageDraw, ImageFilter

import common
from gfx_theme import COLOURS, LIGHT

SS = 4


def paste(canvas, layer):
    return common.over_rgb(canvas, layer)


def bubble_layer(w, h, cx, cy, r, colour, outline=True, ss=SS):
    """An anti-aliased shaded bubble as an RGBA layer (any size)."""
    ys = (np.arange(h * ss) + 0.5) / ss
    xs = (np.arange(w * ss) + 0.5) / ss
    x, y = np.meshgrid(xs, ys)
    dx, dy = (x - cx) / r, (y - cy) / r
    d2 = dx * dx + dy * dy
    inside = d2 <= 1
    nz = np.sqrt(np.clip(1 - d2, 0, 1))
    diffuse = np.clip(dx * LIGHT[0] + dy * LIGHT[1] + nz * LIGHT[2], 0, 1)
    base = np.array(colour, float) / 255.0
    col = base * (0.42 + 0.75 * diffuse)[..., None]
    bounce = np.clip(dx * 0.5 + dy * 0.6, 0, 1) ** 2 * (d2 > 0.45)
    col += base * 0.35 * bounce[..., None]
    hx, hy = dx + 0.38, dy + 0.42
    highlight = np.exp(-(hx * hx + hy * hy) / 0.03)
    col = col * (1 - highlight[..., None]) + highlight[..., None]
    if outline:
        edge = np.clip((np.sqrt(d2) - (1 - 1.1 / r)) * r / 1.1, 0, 1)
        col = col * (1 - edge[..., None]) + (base * 0.3) * edge[..., None]
    a = inside.astype(float)
    layer = np.concatenate([np.clip(col, 0, 1) * a[..., None], a[..., None]], axis=-1)
    small = layer.reshape(h, ss, w, ss, 4).mean(axis=(1, 3))
    rgb = small[..., :3] / np.maximum(small[..., 3:4], 1e-6)
    return np.concatenate([rgb, small[..., 3:4]], axis=-1)


def draw_bubble(canvas, cx, cy, r, colour, shadow=True):
    h, w = canvas.shape[:2]
    x0, y0 = max(0, int(cx - r - 4)), max(0, int(cy - r - 4))
    x1, y1 = min(w, int(cx + r + 6)), min(h, int(cy + r + 6))
    if x1 <= x0 or y1 <= y0:
        return canvas
    sub = canvas[y0:y1, x0:x1]
    lay = bubble_layer(x1 - x0, y1 - y0, cx - x0, cy - y0, r, colour)
    if shadow:
        sub = paste(sub, common.shadow_of(lay, radius=1.2, offset=(1, 2), opacity=0.35))
    canvas[y0:y1, x0:x1] = paste(sub, lay)
    return canvas


def rail_layer(w, h, points, colour=(70, 60, 110), width=2.0, sleepers=True, ss=SS):
    """A rail drawn through points, with little sleepers across it."""
    img = Image.new("L", (w * ss, h * ss), 0)
    d = ImageDraw.Draw(img)
    pts = [(x * ss, y * ss) for x, y in points]
    d.line(pts, fill=255, width=max(1, int(width * ss)), joint="curve")
    if sleepers:
        acc = 0.0
        for (xa, ya), (xb, yb) in zip(points, points[1:]):
            seg = math.hypot(xb - xa, yb - ya)
            acc += seg
            if acc >= 7.0 and seg > 0:
                acc = 0.0
                nx, ny = -(yb - ya) / seg, (xb - xa) / seg
                d.line([((xa - nx * 3.5) * ss, (ya - ny * 3.5) * ss), ((xa + nx * 3.5) * ss, (ya + ny * 3.5) * ss)],
                       fill=150, width=max(1, int(1.2 * ss)))
    a = np.asarray(img.resize((w, h), Image.BOX), float) / 255.0
    layer = np.zeros((h, w, 4))
    layer[..., :3] = np.array(colour, float) / 255.0
    layer[..., 3] = a
    return layer


def train_along(canvas, points, names, r, spacing, start=0.0):
    """Bubbles along a polyline, `spacing` pixels apart from arc length `start`."""
    lengths = [0.0]
    for (xa, ya), (xb, yb) in zip(points, points[1:]):
        lengths.append(lengths[-1] + math.hypot(xb - xa, yb - ya))
    placed = []
    s = start
    for name in names:
        if s > lengths[-1]:
            break
        k = max(1, np.searchsorted(lengths, s))
        k = min(k, len(points) - 1)
        t = (s - lengths[k - 1]) / max(1e-6, lengths[k] - lengths[k - 1])
        x = points[k - 1][0] + t * (points[k][0] - points[k - 1][0])
        y = points[k - 1][1] + t * (points[k][1] - points[k - 1][1])
        placed.append((x, y, name))
        s += spacing
    for x, y, name in placed:
        draw_bubble(canvas, x, y, r, COLOURS[name] if isinstance(name, str) else name)
    return canvas


def arc_points(cx, cy, rx, ry, a0, a1, n=200):
    return [(cx + rx * math.cos(a0 + (a1 - a0) * i / (n - 1)), cy - ry * math.sin(a0 + (a1 - a0) * i / (n - 1)))
            for i in range(n)]


def spiral_points(cx, cy, r0, r1, turns, a0=0.0, n=400):
    pts = []
    for i in range(n):
        t = i / (n - 1)
        a = a0 + t * turns * 2 * math.pi
        r = r0 + (r1 - r0) * t
        pts.append((cx + r * math.cos(a), cy - r * math.sin(a)))
    return pts


def logo_layer(w, h, cx, cy, size, top=(1.0, 0.97, 0.78), bottom=(1.0, 0.62, 0.16), outline=(0.2, 0.1, 0.16)):
    """The word ORBRAIL with a gold gradient, dark outline and soft shadow."""
    font = common.font_fn(size)
    lay = common.text_layer(w, h, (cx, cy), "ORBRAIL", font, outline=outline, outline_w=max(1.5, size / 16),
                            anchor="mm", gradient=(top, bottom, cy - size * 0.4, cy + size * 0.4),
                            shadow={"radius": 2.5, "offset": (2, 3), "opacity": 0.5})
    return lay


def text(canvas, xy, s, size, fill=(1, 1, 1), anchor="la", outline=None, bold=True, shadow=True,
         gradient=None, outline_w=1.0):
    h, w = canvas.shape[:2]
    lay = common.text_layer(w, h, xy, s, common.font_fn(size, bold=bold), fill=fill, outline=outline,
                            outline_w=outline_w, anchor=anchor, gradient=gradient,
                            shadow={"radius": 1.0, "offset": (1, 1), "opacity": 0.6} if shadow else None)
    return paste(canvas, lay)


def panel(w, h, box, radius, top, bottom, border=None, border_w=1.5, outline=(0.06, 0.05, 0.12)):
    """A rounded panel as an RGBA layer, with a gradient, a light border and a dark outline."""
    x0, y0, x1, y1 = box
    outer = common.rounded_rect_mask(w, h, box, radius)
    grad = common.vgradient(w, h, tuple(np.array(top) * 255.0), tuple(np.array(bottom) * 255.0))
    layer = np.zeros((h, w, 4))
    layer[..., :3] = np.array(outline, float)
    layer[..., 3] = outer
    inner_box = (x0 + 1, y0 + 1, x1 - 1, y1 - 1)
    inner = common.rounded_rect_mask(w, h, inner_box, max(1, radius - 1))
    if border is not None:
        b = np.zeros((h, w, 4))
        b[..., :3] = np.array(border, float) / 255.0
        b[..., 3] = inner
        layer = common.over(layer, b)
        fill_box = (x0 + 1 + border_w, y0 + 1 + border_w, x1 - 1 - border_w, y1 - 1 - border_w)
        inner = common.rounded_rect_mask(w, h, fill_box, max(1, radius - 1 - border_w))
    f = np.zeros((h, w, 4))
    f[..., :3] = grad
    f[..., 3] = inner
    return common.over(layer, f)


def gloss(w, h, box, radius, strength=0.25):
    """A soft white sheen over the top half of a rounded box."""
    x0, y0, x1, y1 = box
    m = common.rounded_rect_mask(w, h, (x0 + 2, y0 + 1.5, x1 - 2, y0 + (y1 - y0) * 0.5), max(1, radius - 2))
    t = np.clip((np.arange(h) - y0) / max(1, (y1 - y0) * 0.5), 0, 1).reshape(h, 1)
    layer = np.zeros((h, w, 4))
    layer[..., :3] = 1.0
    layer[..., 3] = m * strength * (1 - t * 0.7)
    return layer


def sunburst(w, h, cx, cy, rays, c1, c2, twist=0.0):
    yy, xx = np.mgrid[0:h, 0:w].astype(float)
    ang = np.arctan2(yy - cy, xx - cx) + twist * np.hypot(xx - cx, yy - cy) / 300.0
    band = (np.sin(ang * rays) > 0).astype(float)
    band = np.asarray(Image.fromarray((band * 255).astype(np.uint8)).filter(ImageFilter.GaussianBlur(0.8)),
                      float) / 255.0
    c1 = np.array(c1, float) / 255.0
    c2 = np.array(c2, float) / 255.0
    return c1 * (1 - band[..., None]) + c2 * band[..., None]


def sparkle(canvas, x, y, size, colour=(1, 1, 1), strength=1.0):
    h, w = canvas.shape[:2]
    for k in range(-size, size + 1):
        a = strength * (1 - abs(k) / (size + 1))
        for (px, py) in [(x + k, y), (x, y + k)]:
            if 0 <= px < w and 0 <= py < h:
                canvas[py, px] = canvas[py, px] * (1 - a) + np.array(colour) * a
    return canvas
