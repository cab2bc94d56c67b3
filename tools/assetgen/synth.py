"""A tiny chiptune synthesiser: oscillators, envelopes, noise, filters, WAV output.

Signals are lists of floats in -1..1 at SR samples per second. Everything is
deterministic: noise comes from seeded generators.
"""
import math
import random
import struct
import wave

SR = 22050


def n_samples(seconds):
    return int(round(seconds * SR))


def note_freq(name):
    """'A4' -> 440.0; accepts sharps ('C#5') and flats ('Eb3')."""
    names = {"C": 0, "D": 2, "E": 4, "F": 5, "G": 7, "A": 9, "B": 11}
    semi = names[name[0]]
    rest = name[1:]
    if rest and rest[0] in "#b":
        semi += 1 if rest[0] == "#" else -1
        rest = rest[1:]
    midi = 12 * (int(rest) + 1) + semi
    return 440.0 * 2 ** ((midi - 69) / 12.0)


def wave_at(kind, phase, duty=0.5):
    p = phase % 1.0
    if kind == "square":
        return 1.0 if p < duty else -1.0
    if kind == "triangle":
        # triangle quantised to 16 levels: a soft tone with a faint stepped buzz
        v = 4 * p - 1 if p < 0.5 else 3 - 4 * p
        return round(v * 7.5) / 7.5
    if kind == "saw":
        return 2 * p - 1
    return math.sin(2 * math.pi * p)


def tone(dur, f0, f1=None, kind="square", duty=0.5, vol=0.5, attack=0.003, release=0.03, curve="exp",
         vibrato=(0.0, 0.0), decay=None, duty_end=None):
    """A tone gliding from f0 to f1 with a linear attack, optional exponential decay and a release."""
    n = n_samples(dur)
    f1 = f0 if f1 is None else f1
    out = [0.0] * n
    phase = 0.0
    for i in range(n):
        t = i / SR
        u = i / max(1, n - 1)
        f = f0 * (f1 / f0) ** u if curve == "exp" else f0 + (f1 - f0) * u
        if vibrato[1]:
            f *= 1 + vibrato[1] * math.sin(2 * math.pi * vibrato[0] * t)
        phase += f / SR
        d = duty if duty_end is None else duty + (duty_end - duty) * u
        env = min(1.0, t / attack) if attack > 0 else 1.0
        if decay:
            env *= math.exp(-t / decay)
        if t > dur - release:
            env *= max(0.0, (dur - t) / release)
        out[i] = wave_at(kind, phase, d) * vol * env
    return out


def noise(dur, vol=0.5, rate=SR, rate_end=None, attack=0.002, decay=None, release=0.02, seed=1):
    """Sample-and-hold white noise; a lower rate gives a darker, crunchier noise."""
    rnd = random.Random(seed)
    n = n_samples(dur)
    out = [0.0] * n
    held, acc = 0.0, 1.0
    for i in range(n):
        u = i / max(1, n - 1)
        r = rate if rate_end is None else rate * (rate_end / rate) ** u
        acc += r / SR
        if acc >= 1.0:
            acc -= int(acc)
            held = rnd.uniform(-1, 1)
        t = i / SR
        env = min(1.0, t / attack) if attack > 0 else 1.0
        if decay:
            env *= math.exp(-t / decay)
        if t > dur - release:
            env *= max(0.0, (dur - t) / release)
        out[i] = held * vol * env
    return out


def lowpass(sig, cutoff):
    a = 1 - math.exp(-2 * math.pi * cutoff / SR)
    out, y = [], 0.0
    for x in sig:
        y += a * (x - y)
        out.append(y)
    return out


def highpass(sig, cutoff):
    low = lowpass(sig, cutoff)
    return [x - l for x, l in zip(sig, low)]


def mix(parts, length=None):
    """parts: list of (start_seconds, signal). Returns their sum."""
    end = max(n_samples(s) + len(sig) for s, sig in parts)
    n = length or end
    out = [0.0] * n
    for s, sig in parts:
        o = n_samples(s)
        for i, v in enumerate(sig):
            if 0 <= o + i < n:
                out[o + i] += v
    return out


def seq(notes, step, kind="square", duty=0.5, vol=0.4, gap=0.2, decay=None):
    """A quick arpeggio or jingle: notes is a list of (name or None, steps)."""
    parts, t = [], 0.0
    for name, steps in notes:
        d = steps * step
        if name:
            parts.append((t, tone(d * (1 - gap) if gap else d, note_freq(name), kind=kind, duty=duty, vol=vol,
                                  decay=decay)))
        t += d
    return mix(parts, n_samples(t + 0.05))


def gain(sig, g):
    return [v * g for v in sig]


def fade(sig, fin=0.0, fout=0.0):
    n, a, b = len(sig), n_samples(fin), n_samples(fout)
    out = list(sig)
    for i in range(min(a, n)):
        out[i] *= i / a
    for i in range(min(b, n)):
        out[n - 1 - i] *= i / b
    return out


def loop_crossfade(sig, seconds):
    """Makes a signal loop seamlessly by blending its tail into its head."""
    k = n_samples(seconds)
    body = sig[:len(sig) - k]
    for i in range(k):
        w = i / k
        body[i] = body[i] * w + sig[len(sig) - k + i] * (1 - w)
    return body


def loudness(sig, rms=0.3, max_peak=1.5):
    """Evens out loudness: scales to a target RMS, soft-clipping the few peaks that exceed 1."""
    m = max(1e-9, max(abs(v) for v in sig))
    r = max(1e-9, math.sqrt(sum(v * v for v in sig) / len(sig)))
    g = min(rms / r, max_peak / m)
    return [math.tanh(v * g) for v in sig]


def write_wav(path, sig, peak=0.85, normalize=True):
    m = max(1e-9, max(abs(v) for v in sig))
    g = peak / m if normalize else 1.0
    frames = bytearray()
    for v in sig:
        s = int(round(max(-1.0, min(1.0, v * g)) * 32767))
        frames += struct.pack("<h", s)
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(SR)
        w.writeframes(bytes(frames))
