"""Sound effects: short mono WAV files at 22050 Hz per theme: the nine every
theme names and the optional ones of the danger and the celebration (a
train's whistle as it rushes out, the warning tick near the end of a track,
and the steps of a chain, each higher than the one before)."""

import os

import numpy as np

import common
import looks
import synth
from synth import RATE, env_exp, fm_bell, midi_hz, noise, osc, t_axis


def fire(v):
    n = int(0.17 * RATE)
    t = np.arange(n) / RATE
    sweep = (560 * v["pitch"]) * np.exp(-t / 0.05) + 150 * v["pitch"]
    body = osc("sine", sweep, n) * env_exp(n, 0.06)
    puff = synth.lowpass_fast(noise(n, 1), 2400) * env_exp(n, 0.018) * 0.9
    pop = osc("tri", 1100 * v["pitch"], n) * env_exp(n, 0.008) * 0.4
    return synth.normalise(body + puff + pop, 0.75)


def cannon_move(v):
    # Plays every frame while the cannon turns: keep it tiny and soft.
    n = int(0.03 * RATE)
    tick = osc("sine", 2200 * v["pitch"], n) * env_exp(n, 0.004, 0.0005)
    tick += synth.highpass_fast(noise(n, 2), 3000) * env_exp(n, 0.002, 0.0003) * 0.5
    return synth.normalise(synth.fade_edges(tick, 0.0005, 0.005), 0.28)


def reload(v):
    n = int(0.16 * RATE)
    out = np.zeros(n)
    for k, (at, f, a) in enumerate([(0.0, 900, 0.8), (0.075, 1300, 1.0)]):
        s = int(at * RATE)
        m = n - s
        click = synth.highpass_fast(noise(m, 3 + k), 1500) * env_exp(m, 0.004, 0.0004)
        ping = osc("sine", f * v["pitch"], m) * env_exp(m, 0.025)
        out[s:] += (click * 0.7 + ping * 0.5) * a
    return synth.normalise(synth.fade_edges(out), 0.65)


def removed_group(v):
    n = int(0.45 * RATE)
    out = np.zeros(n)
    notes = v["sparkle"]
    for k, note in enumerate(notes):
        s = int(k * 0.055 * RATE)
        m = n - s
        out[s:] += fm_bell(midi_hz(note), m, ratio=v["bell_ratio"], index=1.2, decay=0.12) * (0.8 - 0.1 * k)
    m = int(0.06 * RATE)
    pop = osc("sine", np.linspace(900, 300, m), m) * env_exp(m, 0.015) * 0.8
    out[:m] += pop
    out = synth.echo(out, 0.07, 0.3, 3)
    return synth.normalise(synth.fade_edges(out, 0.001, 0.03), 0.75)


def phrase(notes, step, tail, voice, seed=0):
    n = int((len(notes) * step + tail) * RATE)
    out = np.zeros(n)
    for k, (note, length) in enumerate(notes):
        s = int(k * step * RATE)
        m = min(n - s, int((length + 0.25) * RATE))
        f = midi_hz(note)
        vib = 1.0 + 0.006 * np.sin(2 * np.pi * 5.5 * np.arange(m) / RATE) * np.minimum(np.arange(m) / (0.2 * RATE), 1)
        if voice == "square":
            w = osc("pulse25", f * vib, m) * 0.35 + osc("tri", f * vib, m) * 0.6
        else:
            w = osc("saw", f * vib, m) * 0.3 + osc("sine", f * vib, m) * 0.7
        e = synth.env_adsr(m, a=0.01, d=0.08, s=0.7, r=0.2, hold=length)
        out[s:s + m] += w * e
    return out


def game_over(v):
    b = v["root"]
    notes = [(b + 7, 0.2), (b + 6, 0.2), (b + 5, 0.2), (b + 3, 0.2), (b + 2, 0.2), (b - 1, 0.2), (b, 0.9)]
    out = phrase(notes, 0.2, 0.9, "saw")
    out = synth.lowpass_fast(out, 2200)
    out = synth.echo(out, 0.11, 0.25, 3)
    return synth.normalise(synth.fade_edges(out, 0.002, 0.2), 0.7)


def game_won(v):
    b = v["root"] + 12
    notes = [(b, 0.11), (b + 4, 0.11), (b + 7, 0.11), (b + 12, 0.11), (b + 7, 0.11), (b + 12, 0.11), (b + 16, 0.9)]
    out = phrase(notes, 0.11, 1.0, "square")
    chord_n = int(0.9 * RATE)
    s = int(6 * 0.11 * RATE)
    for k, iv in enumerate((0, 4, 7, 12)):
        out[s:s + chord_n] += fm_bell(midi_hz(b + iv), chord_n, ratio=2.0, index=0.8, decay=0.4) * 0.3
    out = synth.echo(out, 0.09, 0.25, 3)
    return synth.normalise(synth.fade_edges(out, 0.002, 0.15), 0.75)


def bomb(v):
    n = int(0.9 * RATE)
    t = np.arange(n) / RATE
    rumble = synth.onepole_lowpass(noise(n, 7), 3000 * np.exp(-t / 0.12) + 120) * env_exp(n, 0.28, 0.002)
    thump = osc("sine", 45 + 110 * np.exp(-t / 0.05), n) * env_exp(n, 0.22, 0.002)
    crack = synth.highpass_fast(noise(n, 8), 2500) * env_exp(n, 0.02, 0.0005) * 0.6
    out = rumble * 1.4 + thump * 1.1 + crack
    return synth.normalise(synth.fade_edges(out, 0.0005, 0.1), 0.85)


def colour_bomb(v):
    n = int(1.1 * RATE)
    t = np.arange(n) / RATE
    boom = synth.onepole_lowpass(noise(n, 9), 2000 * np.exp(-t / 0.1) + 150) * env_exp(n, 0.2, 0.002)
    boom += osc("sine", 50 + 90 * np.exp(-t / 0.05), n) * env_exp(n, 0.18, 0.002)
    out = boom * 0.9
    for k, note in enumerate(v["shimmer"]):
        s = int((0.05 + k * 0.06) * RATE)
        m = n - s
        out[s:] += fm_bell(midi_hz(note), m, ratio=3.0, index=1.5, decay=0.25) * 0.35
    out = synth.echo(out, 0.08, 0.3, 4)
    return synth.normalise(synth.fade_edges(out, 0.0005, 0.1), 0.8)


def click(v):
    n = int(0.04 * RATE)
    c = osc("sine", 2600 * v["pitch"], n) * env_exp(n, 0.006, 0.0004)
    c += synth.highpass_fast(noise(n, 10), 4000) * env_exp(n, 0.002, 0.0002) * 0.6
    c += osc("sine", 1300 * v["pitch"], n) * env_exp(n, 0.01, 0.0005) * 0.3
    return synth.normalise(synth.fade_edges(c, 0.0003, 0.006), 0.55)


def whistle(v):
    # Two pipes a sixth apart, breathy, with a rise into the note and a
    # little fall off it: a steam whistle as a train rushes out.
    n = int(0.75 * RATE)
    t = np.arange(n) / RATE
    base = 740 * v["pitch"]
    bend = 1.0 - 0.06 * np.exp(-t / 0.05) - 0.03 * np.clip((t - 0.55) / 0.2, 0, 1)
    out = np.zeros(n)
    for ratio, level in ((1.0, 0.6), (1.68, 0.45), (2.0, 0.15)):
        out += osc("sine", base * ratio * bend, n) * level
    breath = synth.lowpass_fast(synth.highpass_fast(noise(n, 21), 1200), 4200) * 0.35
    env = synth.env_adsr(n, a=0.06, d=0.1, s=0.85, r=0.18, hold=0.5)
    out = (out + breath) * env
    out = synth.echo(out, 0.12, 0.2, 2)
    return synth.normalise(synth.fade_edges(out, 0.002, 0.05), 0.6)


def warning(v):
    # Played faster and faster as a train nears the end: short and dry, a
    # wooden tick with a low pitched knock under it.
    n = int(0.07 * RATE)
    tick = osc("square", 1500 * v["pitch"], n) * env_exp(n, 0.006, 0.0005) * 0.5
    knock = osc("sine", 330 * v["pitch"], n) * env_exp(n, 0.018, 0.0008)
    click = synth.highpass_fast(noise(n, 22), 2500) * env_exp(n, 0.002, 0.0002) * 0.4
    return synth.normalise(synth.fade_edges(tick + knock + click, 0.0003, 0.01), 0.6)


def chain_step(step):
    # The burst's own sparkle, a whole tone higher at each step down a
    # chain, with one more bell on top each time.
    def make(v):
        lifted = dict(v)
        lift = 2 * (step - 1)
        notes = [note + lift for note in v["sparkle"]] + [v["sparkle"][-1] + lift + 4 * k for k in range(1, step)]
        lifted["sparkle"] = notes[:6]
        return removed_group(lifted)
    return make


VARIANTS = {
    "default": {"pitch": 1.0, "sparkle": [84, 88, 91, 96], "bell_ratio": 3.5, "root": 60,
                "shimmer": [84, 86, 88, 91, 93, 96]},
    "night": {"pitch": 0.84, "sparkle": [81, 84, 88, 93], "bell_ratio": 2.0, "root": 57,
              "shimmer": [81, 83, 84, 88, 91, 93]},
}
VARIANTS.update(looks.SFX)

EFFECTS = [
    ("fire.wav", fire),
    ("cannonmove.wav", cannon_move),
    ("reload.wav", reload),
    ("group.wav", removed_group),
    ("gameover.wav", game_over),
    ("gamewon.wav", game_won),
    ("bomb.wav", bomb),
    ("colourbomb.wav", colour_bomb),
    ("click.wav", click),
    ("whistle.wav", whistle),
    ("warning.wav", warning),
    ("chain2.wav", chain_step(2)),
    ("chain3.wav", chain_step(3)),
    ("chain4.wav", chain_step(4)),
    ("chain5.wav", chain_step(5)),
]


def main():
    for theme, v in VARIANTS.items():
        for name, fn in EFFECTS:
            x = fn(v)
            path = common.data_path("themes", theme, name)
            synth.write_wav(path, x)
            print("  %s (%.2f s)" % (os.path.relpath(path, common.ROOT), len(x) / RATE))


if __name__ == "__main__":
    main()
