"""Small synthesiser shared by the sound effects and the music (numpy, mono)."""

import wave

import numpy as np

RATE = 22050


def t_axis(dur):
    return np.arange(int(round(dur * RATE))) / RATE


def midi_hz(n):
    return 440.0 * 2.0 ** ((n - 69) / 12.0)


def env_adsr(n, a=0.005, d=0.05, s=0.6, r=0.05, hold=None):
    """Attack, decay, sustain, release envelope over n samples."""
    total = n / RATE
    hold = total - r if hold is None else hold
    t = np.arange(n) / RATE
    e = np.where(t < a, t / max(a, 1e-6), 1.0)
    dec = np.clip((t - a) / max(d, 1e-6), 0, 1)
    e = np.where(t >= a, 1.0 - (1.0 - s) * dec, e)
    rel = np.clip((t - hold) / max(r, 1e-6), 0, 1)
    return e * (1.0 - rel)


def env_exp(n, decay, attack=0.002):
    t = np.arange(n) / RATE
    return np.minimum(t / attack, 1.0) * np.exp(-t / decay)


def osc(kind, freq, n, phase=0.0, rng=None):
    """freq may be a scalar or an array (a sweep); phase in cycles."""
    f = np.broadcast_to(np.asarray(freq, float), (n,))
    ph = phase + np.cumsum(f) / RATE
    frac = ph - np.floor(ph)
    if kind == "sine":
        return np.sin(2 * np.pi * ph)
    if kind == "tri":
        return 4.0 * np.abs(frac - 0.5) - 1.0
    if kind == "square":
        return np.where(frac < 0.5, 1.0, -1.0)
    if kind == "pulse25":
        return np.where(frac < 0.25, 1.0, -1.0)
    if kind == "saw":
        return 2.0 * frac - 1.0
    raise ValueError(kind)


def onepole_lowpass(x, cutoff):
    """One-pole low-pass; cutoff may be an array (a sweep)."""
    c = np.broadcast_to(np.asarray(cutoff, float), x.shape)
    a = 1.0 - np.exp(-2 * np.pi * c / RATE)
    y = np.empty_like(x)
    acc = 0.0
    for i in range(len(x)):
        acc += a[i] * (x[i] - acc)
        y[i] = acc
    return y


def lowpass_fast(x, cutoff):
    """Fixed-cutoff one-pole low-pass using a recursive filter (scipy-free)."""
    a = 1.0 - np.exp(-2 * np.pi * cutoff / RATE)
    # Run as an IIR by chunks via cumulative products would be complex; the
    # plain loop is fast enough for the short buffers used here.
    y = np.empty_like(x)
    acc = 0.0
    for i in range(len(x)):
        acc += a * (x[i] - acc)
        y[i] = acc
    return y


def highpass_fast(x, cutoff):
    return x - lowpass_fast(x, cutoff)


def noise(n, seed):
    return np.random.default_rng(seed).uniform(-1.0, 1.0, n)


def fm_bell(freq, n, ratio=3.5, index=2.0, decay=0.5):
    t = np.arange(n) / RATE
    e = np.exp(-t / decay)
    mod = np.sin(2 * np.pi * freq * ratio * t) * index * e
    return np.sin(2 * np.pi * freq * t + mod) * np.minimum(t / 0.002, 1.0) * e


def pluck(freq, n, seed=0, damping=0.996, brightness=0.5):
    """Karplus-Strong plucked string."""
    period = max(2, int(round(RATE / freq)))
    rng = np.random.default_rng(seed)
    buf = rng.uniform(-1, 1, period)
    buf = lowpass_fast(buf, 2000 + 8000 * brightness)
    out = np.empty(n)
    idx = 0
    for i in range(n):
        v = buf[idx]
        nxt = buf[(idx + 1) % period]
        buf[idx] = damping * 0.5 * (v + nxt)
        out[i] = v
        idx = (idx + 1) % period
    return out


def echo(x, delay, feedback, taps=4):
    out = x.copy()
    d = int(delay * RATE)
    g = 1.0
    for k in range(1, taps + 1):
        g *= feedback
        if d * k >= len(x):
            break
        out[d * k:] += x[:len(x) - d * k] * g
    return out


def normalise(x, peak=0.8):
    m = np.max(np.abs(x))
    return x * (peak / m) if m > 0 else x


def fade_edges(x, fade_in=0.002, fade_out=0.01):
    n_in = int(fade_in * RATE)
    n_out = int(fade_out * RATE)
    x = x.copy()
    if n_in:
        x[:n_in] *= np.linspace(0, 1, n_in)
    if n_out:
        x[-n_out:] *= np.linspace(1, 0, n_out)
    return x


def write_wav(path, x):
    pcm = np.clip(np.rint(x * 32767.0), -32768, 32767).astype("<i2")
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(pcm.tobytes())
