"""Music: seamless Ogg Vorbis loops composed and synthesised here.

Each track is a small arrangement (drums, bass, chords, arpeggio, lead) over
a chord progression, rendered into a buffer exactly one loop long. Notes and
echoes that ring past the end are folded back onto the start, and filtering
is done in the frequency domain over the whole (circular) buffer, so the last
sample leads straight into the first and the loop repeats without a click.
Randomness comes from fixed seeds: the output is the same every run.
"""

import os
import subprocess
import tempfile

import numpy as np

import common
import looks
import synth
from synth import RATE, midi_hz

QUALITY = {
    "maj": (0, 4, 7), "min": (0, 3, 7), "7": (0, 4, 7, 10), "maj7": (0, 4, 7, 11),
    "min7": (0, 3, 7, 10), "sus": (0, 5, 7), "add9": (0, 4, 7, 14), "min9": (0, 3, 7, 14),
}
SCALES = {
    "major": (0, 2, 4, 5, 7, 9, 11), "minor": (0, 2, 3, 5, 7, 8, 10),
    "dorian": (0, 2, 3, 5, 7, 9, 10), "mixolydian": (0, 2, 4, 5, 7, 9, 10),
}

NOTE = {"C": 0, "C#": 1, "Db": 1, "D": 2, "D#": 3, "Eb": 3, "E": 4, "F": 5, "F#": 6, "Gb": 6,
        "G": 7, "G#": 8, "Ab": 8, "A": 9, "A#": 10, "Bb": 10, "B": 11}


def chord(name):
    """'Am7' -> (root pitch class, intervals)."""
    root = name[:2] if len(name) > 1 and name[1] in "#b" else name[:1]
    rest = name[len(root):]
    q = {"": "maj", "m": "min", "7": "7", "maj7": "maj7", "m7": "min7", "sus": "sus",
         "add9": "add9", "m9": "min9"}[rest]
    return NOTE[root], QUALITY[q]


class Loop:
    """A circular buffer one loop long; notes past the end wrap to the start."""

    def __init__(self, bpm, bars, beats_per_bar=4):
        self.bpm = bpm
        self.spb = 60.0 / bpm * RATE  # samples per beat
        self.bars = bars
        self.bpb = beats_per_bar
        self.n = int(round(self.spb * beats_per_bar * bars))
        self.tracks = {}

    def at(self, beat):
        return int(round(beat * self.spb))

    def add(self, track, beat, wave_):
        buf = self.tracks.setdefault(track, np.zeros(self.n))
        s = self.at(beat) % self.n
        m = len(wave_)
        while m > 0:
            take = min(m, self.n - s)
            buf[s:s + take] += wave_[len(wave_) - m:len(wave_) - m + take]
            m -= take
            s = 0


# ---------------------------------------------------------------- instruments

def fft_filter(x, low=None, high=None, slope=1.0):
    """Circular (loop-safe) filter: smooth low-pass and/or high-pass in the frequency domain."""
    spectrum = np.fft.rfft(x)
    f = np.fft.rfftfreq(len(x), 1.0 / RATE)
    gain = np.ones_like(f)
    if low is not None:
        gain *= 1.0 / np.sqrt(1.0 + (f / low) ** (4 * slope))
    if high is not None:
        gain *= 1.0 / np.sqrt(1.0 + (high / np.maximum(f, 1e-3)) ** (4 * slope))
    return np.fft.irfft(spectrum * gain, len(x))


def circular_echo(x, delay_s, feedback, taps, low=None):
    out = x.copy()
    d = int(delay_s * RATE)
    g = 1.0
    for k in range(1, taps + 1):
        g *= feedback
        out += np.roll(x, d * k) * g
    return out


def circular_reverb(x, amount, seed=0):
    """A cheap diffuse tail: a few circular echoes at prime-ish delays, darkened."""
    wet = np.zeros_like(x)
    for i, (d, g) in enumerate([(0.031, 0.5), (0.047, 0.45), (0.071, 0.4), (0.113, 0.35),
                                (0.167, 0.3), (0.229, 0.25), (0.311, 0.2), (0.419, 0.15)]):
        wet += np.roll(x, int(d * RATE)) * g * (1 if i % 2 == 0 else -1)
    wet = fft_filter(wet, low=3000)
    return x + wet * amount


def n_samples(beats, loop):
    return max(1, int(round(beats * loop.spb)))


def voice(kind, note, length_s, vel=1.0, seed=0):
    """One note of an instrument, as a sample array."""
    f = midi_hz(note)
    if kind == "bass":
        n = int((length_s + 0.08) * RATE)
        w = synth.osc("tri", f, n) * 0.8 + synth.osc("pulse25", f, n) * 0.18 + synth.osc("sine", f / 2, n) * 0.25
        e = synth.env_adsr(n, a=0.004, d=0.15, s=0.55, r=0.06, hold=length_s)
        return w * e * vel
    if kind == "pluck":
        n = int((length_s + 0.35) * RATE)
        w = synth.osc("saw", f, n) * 0.45 + synth.osc("square", f * 1.003, n) * 0.2 + synth.osc("sine", f, n) * 0.5
        t = np.arange(n) / RATE
        bright = np.exp(-t / 0.06)
        w = w * (0.35 + 0.65 * bright) + synth.osc("sine", f, n) * 0.4 * (1 - bright)
        e = synth.env_exp(n, 0.28, 0.003) * np.clip((length_s + 0.3 - t) / 0.3, 0, 1)
        return w * e * vel
    if kind == "lead":
        n = int((length_s + 0.12) * RATE)
        t = np.arange(n) / RATE
        vib = 1.0 + 0.005 * np.sin(2 * np.pi * 5.2 * t) * np.clip((t - 0.15) / 0.2, 0, 1)
        w = synth.osc("square", f * vib, n) * 0.28 + synth.osc("tri", f * vib, n) * 0.7
        e = synth.env_adsr(n, a=0.008, d=0.12, s=0.7, r=0.1, hold=length_s)
        return w * e * vel
    if kind == "bell":
        n = int((length_s + 1.2) * RATE)
        return synth.fm_bell(f, n, ratio=3.0, index=1.3, decay=0.45 + length_s * 0.3) * vel
    if kind == "epiano":
        n = int((length_s + 0.6) * RATE)
        t = np.arange(n) / RATE
        e = np.exp(-t / (0.6 + length_s * 0.4)) * np.minimum(t / 0.003, 1)
        mod = np.sin(2 * np.pi * f * t) * 1.2 * np.exp(-t / 0.15)
        w = np.sin(2 * np.pi * f * t + mod) + 0.15 * np.sin(2 * np.pi * 2 * f * t)
        return w * e * np.clip((length_s + 0.5 - t) / 0.5, 0, 1) * vel
    if kind == "pad":
        n = int((length_s + 0.5) * RATE)
        w = (synth.osc("saw", f * 0.997, n) + synth.osc("saw", f * 1.003, n) + synth.osc("tri", f, n) * 0.8) / 2.8
        e = synth.env_adsr(n, a=0.25, d=0.3, s=0.8, r=0.45, hold=length_s)
        return w * e * vel
    if kind == "arp":
        n = int((length_s + 0.1) * RATE)
        w = synth.osc("pulse25", f, n) * 0.5 + synth.osc("sine", f, n) * 0.5
        e = synth.env_exp(n, 0.09, 0.002)
        return w * e * vel
    raise ValueError(kind)


_drum_cache = {}


def drum(kind):
    if kind in _drum_cache:
        return _drum_cache[kind]
    if kind == "kick":
        n = int(0.3 * RATE)
        t = np.arange(n) / RATE
        w = synth.osc("sine", 48 + 110 * np.exp(-t / 0.035), n) * synth.env_exp(n, 0.16, 0.001)
        w += synth.highpass_fast(synth.noise(n, 31), 2000) * synth.env_exp(n, 0.004, 0.0003) * 0.3
    elif kind == "snare":
        n = int(0.25 * RATE)
        nz = synth.noise(n, 32)
        nz = synth.highpass_fast(synth.lowpass_fast(nz, 6000), 900)
        w = nz * synth.env_exp(n, 0.07, 0.001) * 0.9 + synth.osc("tri", 190, n) * synth.env_exp(n, 0.05, 0.001) * 0.5
    elif kind == "hat":
        n = int(0.06 * RATE)
        w = synth.highpass_fast(synth.noise(n, 33), 6000) * synth.env_exp(n, 0.018, 0.0005)
    elif kind == "openhat":
        n = int(0.25 * RATE)
        w = synth.highpass_fast(synth.noise(n, 34), 5500) * synth.env_exp(n, 0.09, 0.001)
    elif kind == "shaker":
        n = int(0.08 * RATE)
        w = synth.highpass_fast(synth.noise(n, 35), 4000) * synth.env_adsr(n, a=0.02, d=0.03, s=0.2, r=0.02)
    elif kind == "rim":
        n = int(0.08 * RATE)
        w = synth.osc("sine", 1700, n) * synth.env_exp(n, 0.012, 0.0005) + \
            synth.highpass_fast(synth.noise(n, 36), 3000) * synth.env_exp(n, 0.006, 0.0003) * 0.5
    else:
        raise ValueError(kind)
    _drum_cache[kind] = w
    return w


# ---------------------------------------------------------------- composition

def chord_pitches(name, base):
    """Chord tones as MIDI notes, voiced near `base`."""
    root, ivs = chord(name)
    r = base + ((root - base) % 12)
    return [r + i for i in ivs]


def scale_notes(key, scale, lo, hi):
    pcs = {(key + s) % 12 for s in SCALES[scale]}
    return [n for n in range(lo, hi + 1) if n % 12 in pcs]


RHYTHMS = [
    [(0, 1), (1, 0.5), (1.5, 0.5), (2, 1.5), (3.5, 0.5)],
    [(0, 0.5), (0.5, 0.5), (1, 1), (2, 0.5), (2.5, 0.5), (3, 1)],
    [(0, 1.5), (1.5, 0.5), (2, 1), (3, 1)],
    [(0, 0.5), (0.5, 1), (1.5, 0.5), (2, 2)],
    [(0, 2), (2, 0.5), (2.5, 0.5), (3, 1)],
    [(0.5, 0.5), (1, 0.5), (1.5, 1), (2.5, 0.5), (3, 1)],
    [(0, 3), (3, 0.5), (3.5, 0.5)],
]


def make_melody(rng, progression, key, scale, lo, hi, rhythm_pool):
    """A melody over the progression: chord tones on strong beats, steps between.

    Built as 2-bar motifs repeated with variation (A A' B A'') so it sings.
    """
    notes_avail = scale_notes(key, scale, lo, hi)
    bars = len(progression)
    motif_rhythms = [rhythm_pool[rng.integers(len(rhythm_pool))] for _ in range(4)]
    out = []
    prev = notes_avail[len(notes_avail) // 2]
    for bar in range(bars):
        section = (bar // 2) % 4
        rhythm = motif_rhythms[[0, 1, 2, 1][section] if bar % 2 == 0 else [1, 0, 3, 3][section]]
        if bar % 8 == 7:
            rhythm = [(0, 1), (1, 1), (2, 2)]
        tones = set(p % 12 for p in chord_pitches(progression[bar], 60))
        for beat, length in rhythm:
            strong = beat in (0, 2)
            cands = [n for n in notes_avail if abs(n - prev) <= (5 if strong else 3)]
            if strong:
                ct = [n for n in cands if n % 12 in tones]
                cands = ct or cands
            weights = np.array([1.0 / (1 + abs(n - prev)) + (0.6 if n % 12 in tones else 0) for n in cands])
            # Drift back toward the middle of the range.
            mid = (lo + hi) / 2
            weights *= np.exp(-((np.array(cands) - mid) / 9.0) ** 2)
            choice = cands[int(rng.choice(len(cands), p=weights / weights.sum()))]
            if bar % 8 == 7 and beat == 2:
                root = chord_pitches(progression[bar], 60)[0]
                choice = min((n for n in notes_avail if n % 12 == root % 12), key=lambda n: abs(n - prev))
            out.append((bar * 4 + beat, length, choice))
            prev = choice
    return out


def render(song):
    loop = Loop(song["bpm"], song["bars"])
    rng = np.random.default_rng(song["seed"])
    prog = (song["progression"] * (song["bars"] // len(song["progression"]) + 1))[:song["bars"]]
    beat_s = 60.0 / song["bpm"]
    swing = song.get("swing", 0.0)

    def sw(b):
        # Delay off-beat eighths for a swung feel.
        frac = b % 1.0
        return b + (swing if abs(frac - 0.5) < 1e-6 else 0.0)

    # Drums.
    pattern = song["drums"]
    for bar in range(song["bars"]):
        if bar in song.get("drumless", ()):
            continue
        for kind, steps, vel in pattern:
            for st in steps:
                loop.add(kind, sw(bar * 4 + st / 4.0), drum(kind if kind != "hat2" else "hat") * vel)
    # Bass.
    for bar, name in enumerate(prog):
        root = chord_pitches(name, song["bass_base"])[0]
        fifth = root + 7
        for beat, length, which in song["bass"]:
            note = {"r": root, "f": fifth, "o": root + 12, "l": root - 12 if root - 12 >= 28 else root}[which]
            loop.add("bass", sw(bar * 4 + beat), voice("bass", note, length * beat_s * 0.9, 0.9))
    # Chords: pad or plucked stabs.
    for bar, name in enumerate(prog):
        tones = chord_pitches(name, song["chord_base"])
        for beat, length in song["chord_rhythm"]:
            for k, p in enumerate(tones[:4]):
                loop.add("chords", sw(bar * 4 + beat) + k * song.get("strum", 0.0),
                         voice(song["chord_voice"], p, length * beat_s, 0.35))
    # Arpeggio.
    if song.get("arp"):
        step, pattern_idx, vel = song["arp"]
        for bar, name in enumerate(prog):
            tones = chord_pitches(name, song["arp_base"])
            tones = tones + [t + 12 for t in tones]
            b = 0.0
            k = 0
            while b < 4 - 1e-9:
                p = tones[pattern_idx[k % len(pattern_idx)] % len(tones)]
                loop.add("arp", sw(bar * 4 + b), voice("arp", p, step * beat_s, vel))
                b += step
                k += 1
    # Lead melody.
    melody = make_melody(rng, prog, song["key"], song["scale"], song["lead_lo"], song["lead_hi"],
                         song.get("rhythms", RHYTHMS))
    for beat, length, note in melody:
        bar = int(beat // 4)
        if bar in song.get("leadless", ()):
            continue
        loop.add("lead", sw(beat), voice(song["lead_voice"], note, length * beat_s * 0.92, 0.6))
        if song.get("lead_double"):
            loop.add("lead2", sw(beat), voice(song["lead_double"], note + 12, length * beat_s * 0.9, 0.18))

    mix = np.zeros(loop.n)
    levels = song["levels"]
    for name, buf in loop.tracks.items():
        lvl = levels.get(name, levels.get(name.rstrip("2"), 0.0))
        if name == "chords":
            buf = fft_filter(buf, low=song.get("chord_cutoff", 2500))
        if name == "arp":
            buf = fft_filter(buf, low=3500)
            buf = circular_echo(buf, beat_s * 0.75, 0.35, 4)
        if name in ("lead", "lead2"):
            buf = circular_echo(buf, beat_s * 0.75, song.get("lead_echo", 0.25), 3)
        if name == "bass":
            buf = fft_filter(buf, low=1400)
        mix += buf * lvl
    mix = circular_reverb(mix, song.get("reverb", 0.25))
    mix = fft_filter(mix, low=7500, high=30)
    mix = mix / np.max(np.abs(mix)) * 0.95
    mix = np.tanh(mix * 1.1) / np.tanh(1.1) * 0.85
    return mix, loop.n / RATE


SONGS = {
    "themes/default/meadow.ogg": {
        "title": "Meadow Line", "seed": 101, "bpm": 116, "bars": 24, "key": NOTE["F"], "scale": "major",
        "progression": ["F", "C", "Dm", "Bb", "F", "C", "Bb", "C"],
        "drums": [("kick", [0, 8], 0.9), ("snare", [4, 12], 0.55), ("hat", [2, 6, 10, 14], 0.3),
                  ("shaker", [1, 3, 5, 7, 9, 11, 13, 15], 0.12)],
        "bass": [(0, 1.5, "r"), (1.5, 0.5, "r"), (2, 1, "f"), (3, 1, "o")], "bass_base": 36,
        "chord_voice": "pluck", "chord_base": 57, "chord_rhythm": [(0, 0.5), (1.5, 0.5), (2.5, 1)], "strum": 0.02,
        "arp": (0.5, [0, 1, 2, 3, 2, 1, 0, 2], 0.25), "arp_base": 65,
        "lead_voice": "lead", "lead_lo": 65, "lead_hi": 84, "lead_double": "bell",
        "levels": {"kick": 0.9, "snare": 0.5, "hat": 0.35, "shaker": 0.3, "bass": 0.75, "chords": 0.5,
                   "arp": 0.22, "lead": 0.55, "lead2": 1.0},
        "drumless": (), "leadless": (0, 1),
    },
    "themes/default/junction.ogg": {
        "title": "Copper Junction", "seed": 202, "bpm": 104, "bars": 20, "key": NOTE["D"], "scale": "mixolydian",
        "progression": ["D7", "D7", "G", "A", "D7", "C", "G", "A"], "swing": 0.08,
        "drums": [("kick", [0, 6, 8, 11], 0.9), ("snare", [4, 12], 0.6), ("hat", [0, 2, 4, 6, 8, 10, 12, 14], 0.3),
                  ("rim", [7, 15], 0.25)],
        "bass": [(0, 0.75, "r"), (0.75, 0.25, "o"), (1.5, 0.5, "r"), (2, 0.5, "f"), (2.5, 0.5, "o"), (3.5, 0.5, "f")],
        "bass_base": 36,
        "chord_voice": "epiano", "chord_base": 58, "chord_rhythm": [(0.5, 0.5), (1.5, 0.5), (3, 0.75)], "strum": 0.0,
        "arp": None, "arp_base": 62,
        "lead_voice": "lead", "lead_lo": 62, "lead_hi": 81, "lead_double": None,
        "levels": {"kick": 0.9, "snare": 0.55, "hat": 0.3, "rim": 0.4, "bass": 0.85, "chords": 0.6, "lead": 0.55},
        "leadless": (0, 1, 10, 11),
    },
    "themes/default/signalbox.ogg": {
        "title": "Signal Box", "seed": 303, "bpm": 132, "bars": 32, "key": NOTE["A"], "scale": "minor",
        "progression": ["Am", "F", "C", "G", "Am", "F", "G", "E"],
        "drums": [("kick", [0, 4, 8, 12], 0.9), ("snare", [4, 12], 0.55), ("hat", [2, 6, 10, 14], 0.35),
                  ("hat2", [1, 3, 5, 7, 9, 11, 13, 15], 0.12)],
        "bass": [(0, 0.5, "r"), (0.5, 0.5, "r"), (1, 0.5, "o"), (1.5, 0.5, "r"), (2, 0.5, "r"), (2.5, 0.5, "f"),
                 (3, 0.5, "o"), (3.5, 0.5, "f")], "bass_base": 33,
        "chord_voice": "pad", "chord_base": 57, "chord_rhythm": [(0, 4)], "chord_cutoff": 1800,
        "arp": (0.25, [0, 2, 4, 2, 1, 3, 5, 3], 0.22), "arp_base": 69,
        "lead_voice": "lead", "lead_lo": 64, "lead_hi": 83, "lead_double": None,
        "levels": {"kick": 0.95, "snare": 0.5, "hat": 0.35, "bass": 0.7, "chords": 0.45, "arp": 0.25, "lead": 0.5},
        "leadless": (0, 1, 2, 3, 16, 17),
    },
    "themes/night/lantern.ogg": {
        "title": "Lantern Loop", "seed": 404, "bpm": 80, "bars": 16, "key": NOTE["E"], "scale": "minor",
        "progression": ["Em9", "Cmaj7", "Am7", "Bm7", "Em9", "Cmaj7", "Am7", "B7"],
        "drums": [("kick", [0, 10], 0.7), ("rim", [8], 0.3), ("shaker", [2, 6, 10, 14], 0.15)],
        "bass": [(0, 2.5, "r"), (2.5, 1.5, "f")], "bass_base": 28,
        "chord_voice": "pad", "chord_base": 55, "chord_rhythm": [(0, 4)], "chord_cutoff": 1400,
        "arp": (0.5, [0, 2, 1, 3, 4, 3, 1, 2], 0.18), "arp_base": 64,
        "lead_voice": "bell", "lead_lo": 64, "lead_hi": 83, "lead_double": None, "lead_echo": 0.4,
        "rhythms": [RHYTHMS[2], RHYTHMS[4], RHYTHMS[6], [(0, 2), (2, 2)]],
        "levels": {"kick": 0.8, "rim": 0.35, "shaker": 0.3, "bass": 0.8, "chords": 0.6, "arp": 0.25, "lead": 0.5},
        "reverb": 0.45, "leadless": (0, 1),
    },
    "themes/night/moonlit.ogg": {
        "title": "Moonlit Siding", "seed": 505, "bpm": 92, "bars": 20, "key": NOTE["D"], "scale": "dorian",
        "progression": ["Dm7", "G7", "Dm7", "G7", "Bbmaj7", "Am7", "Gm7", "A7"], "swing": 0.1,
        "drums": [("kick", [0, 7, 10], 0.8), ("snare", [4, 12], 0.35), ("hat", [0, 2, 4, 6, 8, 10, 12, 14], 0.22)],
        "bass": [(0, 1, "r"), (1, 0.5, "f"), (2, 1, "o"), (3, 0.5, "f"), (3.5, 0.5, "r")], "bass_base": 26,
        "chord_voice": "epiano", "chord_base": 57, "chord_rhythm": [(0, 1.5), (2.5, 1)],
        "arp": None, "arp_base": 62,
        "lead_voice": "lead", "lead_lo": 62, "lead_hi": 79, "lead_double": "bell", "lead_echo": 0.35,
        "levels": {"kick": 0.8, "snare": 0.4, "hat": 0.28, "bass": 0.8, "chords": 0.6, "lead": 0.45, "lead2": 0.8},
        "reverb": 0.4, "leadless": (0, 1, 8, 9),
    },
    "snd/mainmenu.ogg": {
        "title": "Orbrail", "seed": 606, "bpm": 112, "bars": 16, "key": NOTE["C"], "scale": "major",
        "progression": ["C", "Am", "F", "G", "C", "Am", "Dm7", "G"],
        "drums": [("kick", [0, 8, 10], 0.85), ("snare", [4, 12], 0.5), ("hat", [2, 6, 10, 14], 0.3),
                  ("shaker", [1, 3, 5, 7, 9, 11, 13, 15], 0.1)],
        "bass": [(0, 1, "r"), (1, 0.5, "o"), (1.5, 0.5, "r"), (2, 1, "f"), (3, 1, "r")], "bass_base": 36,
        "chord_voice": "pluck", "chord_base": 60, "chord_rhythm": [(0, 0.5), (1, 0.5), (2, 0.5), (3, 0.5)],
        "strum": 0.015,
        "arp": (0.25, [0, 1, 2, 4, 2, 1, 3, 2], 0.18), "arp_base": 72,
        "lead_voice": "lead", "lead_lo": 67, "lead_hi": 86, "lead_double": "bell",
        "levels": {"kick": 0.85, "snare": 0.5, "hat": 0.3, "shaker": 0.3, "bass": 0.75, "chords": 0.45,
                   "arp": 0.18, "lead": 0.55, "lead2": 0.9},
        "leadless": (0, 1),
    },
}


def encode(x, path, serial, title):
    tmp = tempfile.NamedTemporaryFile(suffix=".wav", delete=False)
    tmp.close()
    try:
        synth.write_wav(tmp.name, x)
        subprocess.run(["oggenc", "--quiet", "-q", "2", "--serial", str(serial),
                        "-t", title, "-a", "the Orbrail team", "-o", path, tmp.name], check=True)
    finally:
        os.unlink(tmp.name)


# The newer themes' tracks carry serial numbers of their own, so that the
# numbers of the tracks above stay as they were.
EXTRA_SONGS = looks.songs(NOTE, RHYTHMS)


def main(only=None):
    songs = [(rel, song, 4242 + k) for k, (rel, song) in enumerate(sorted(SONGS.items()))]
    songs += [(rel, song, song["serial"]) for rel, song in sorted(EXTRA_SONGS.items())]
    for rel, song, serial in songs:
        if only and rel not in only:
            continue
        mix, secs = render(song)
        path = common.data_path(*rel.split("/"))
        encode(mix, path, serial, song["title"])
        print("  %s \"%s\" (%.1f s, %d KB)" % (os.path.relpath(path, common.ROOT), song["title"], secs,
                                               os.path.getsize(path) // 1024))


if __name__ == "__main__":
    import sys
    main(sys.argv[1:] or None)
