#!/usr/bin/env python3
"""Writes the game's sound clips into content/sounds/ (mono, 16 bit, 22050 Hz WAV).

Every clip is synthesised here from sines, a few harmonics and seeded noise, so the same
script always writes the same bytes. Run it from anywhere:  python3 scripts/make_sounds.py
"""

import math
import pathlib
import random
import struct
import wave

RATE = 22050
PEAK = 0.8  # leaves headroom when several clips sound at once
OUT = pathlib.Path(__file__).resolve().parent.parent / "content" / "sounds"


def silence(seconds):
    return [0.0] * int(seconds * RATE)


def envelope(samples, attack=0.004, release=0.03):
    """Fades in and out so no clip starts or ends with a click."""
    n = len(samples)
    a = max(1, int(attack * RATE))
    r = max(1, int(release * RATE))
    out = list(samples)
    for i in range(min(a, n)):
        out[i] *= i / a
    for i in range(min(r, n)):
        out[n - 1 - i] *= i / r
    return out


def tone(freq_from, freq_to, seconds, decay, harmonics=((1, 1.0),), vibrato=0.0):
    """A tone gliding from freq_from to freq_to, decaying exponentially (decay: 1/s)."""
    n = int(seconds * RATE)
    phase = 0.0
    out = []
    for i in range(n):
        t = i / RATE
        f = freq_from * (freq_to / freq_from) ** (i / max(1, n - 1))
        f *= 1 + vibrato * math.sin(2 * math.pi * 5.5 * t)
        phase += 2 * math.pi * f / RATE
        v = sum(gain * math.sin(k * phase) for k, gain in harmonics)
        out.append(v * math.exp(-decay * t))
    return out


def noise(seconds, decay, smooth, seed):
    """Seeded noise through a one-pole low-pass (smooth 0..1: more is darker)."""
    rng = random.Random(seed)
    n = int(seconds * RATE)
    out, last = [], 0.0
    for i in range(n):
        last = smooth * last + (1 - smooth) * rng.uniform(-1, 1)
        out.append(last * math.exp(-decay * i / RATE))
    return out


def mix(*parts):
    """Sums (offset seconds, samples, gain) parts into one clip."""
    length = max(int(offset * RATE) + len(s) for offset, s, _ in parts)
    out = [0.0] * length
    for offset, samples, gain in parts:
        start = int(offset * RATE)
        for i, v in enumerate(samples):
            out[start + i] += v * gain
    return out


def normalised(samples):
    top = max(abs(v) for v in samples) or 1.0
    return [v * PEAK / top for v in samples]


TRIANGLE = ((1, 1.0), (3, -1 / 9), (5, 1 / 25))
SOFT_SQUARE = ((1, 1.0), (3, 1 / 3), (5, 1 / 5), (7, 1 / 7))
BELL = ((1, 1.0), (2, 0.35), (3, 0.15))


def note(name):
    """A note name ("C4", "F#5", "Bb3") as a frequency."""
    steps = {"C": -9, "D": -7, "E": -5, "F": -4, "G": -2, "A": 0, "B": 2}
    pitch, octave = name[:-1], int(name[-1])
    semis = steps[pitch[0]] + (1 if "#" in pitch else 0) - (1 if "b" in pitch[1:] else 0)
    return 440.0 * 2 ** ((semis + 12 * (octave - 4)) / 12)


def pop():  # a soldier joins: a short rising blip (played with a climbing pitch)
    return envelope(tone(520, 1040, 0.11, 28, BELL), release=0.02)


def coin():  # a coin lands: two bright notes
    first = envelope(tone(note("B5"), note("B5"), 0.075, 6, SOFT_SQUARE), release=0.01)
    second = envelope(tone(note("E6"), note("E6"), 0.32, 11, SOFT_SQUARE), release=0.08)
    return mix((0, first, 0.8), (0.07, second, 0.8))


def click():  # an interface tap
    body = tone(1700, 1100, 0.035, 90, ((1, 1.0), (2, 0.2)))
    tick = noise(0.01, 300, 0.2, seed=3)
    return envelope(mix((0, body, 1.0), (0, tick, 0.4)), attack=0.001, release=0.008)


def hit():  # a soldier strikes a building: a soft thump
    thump = tone(170, 55, 0.18, 20, ((1, 1.0), (2, 0.25)))
    crack = noise(0.06, 60, 0.5, seed=7)
    return envelope(mix((0, thump, 1.0), (0, crack, 0.5)), attack=0.002, release=0.04)


def capture():  # a building changes hands: a quick rising arpeggio
    parts = []
    for i, name in enumerate(("G5", "C6", "E6")):
        parts.append((i * 0.07, envelope(tone(note(name), note(name), 0.12, 14, TRIANGLE), release=0.03), 0.7))
    last = envelope(tone(note("G6"), note("G6"), 0.45, 6, TRIANGLE), release=0.12)
    parts.append((0.21, last, 0.8))
    return mix(*parts)


def fight():  # two soldiers clash
    clang = tone(880, 820, 0.2, 24, ((1, 1.0), (2.76, 0.5), (5.4, 0.25)))
    scuff = noise(0.12, 40, 0.35, seed=11)
    return envelope(mix((0, clang, 0.6), (0, scuff, 0.8)), attack=0.002, release=0.05)


def whoosh():  # coins fly to the counter
    n = int(0.38 * RATE)
    air = noise(0.38, 0, 0.85, seed=19)
    swell = [v * math.sin(math.pi * i / n) ** 2 for i, v in enumerate(air)]
    return envelope(swell, release=0.05)


def victory():  # the level is won: a short fanfare ending on a chord
    parts = []
    for i, name in enumerate(("C5", "E5", "G5")):
        parts.append((i * 0.12, envelope(tone(note(name), note(name), 0.16, 5, SOFT_SQUARE), release=0.03), 0.6))
    for name in ("C5", "E5", "G5", "C6"):
        chord = envelope(tone(note(name), note(name), 0.9, 3.2, TRIANGLE, vibrato=0.004), release=0.25)
        parts.append((0.36, chord, 0.45))
    return mix(*parts)


def fail():  # the level is lost: three falling, wavering notes
    parts = []
    for i, name in enumerate(("G4", "F#4", "F4")):
        length = 0.5 if i == 2 else 0.26
        sad = envelope(tone(note(name), note(name) * (0.94 if i == 2 else 1), length, 3, TRIANGLE, 0.012),
                       release=0.08)
        parts.append((i * 0.27, sad, 0.8))
    return mix(*parts)


def lost():  # a building lost: two falling minor notes, darker than the capture
    first = envelope(tone(note("E5"), note("E5"), 0.14, 9, TRIANGLE), release=0.03)
    second = envelope(tone(note("C5"), note("B4"), 0.4, 6, TRIANGLE, 0.01), release=0.1)
    return mix((0, first, 0.8), (0.13, second, 0.8))


def fall():  # a leader's fall: a whistle sliding down, then a thud on the ground
    slide = envelope(tone(900, 260, 0.32, 2, ((1, 1.0), (2, 0.2))), release=0.03)
    thud = envelope(tone(120, 45, 0.3, 14, ((1, 1.0), (2, 0.3))), attack=0.002, release=0.06)
    dust = noise(0.2, 25, 0.6, seed=23)
    return mix((0, slide, 0.45), (0.3, thud, 1.0), (0.3, dust, 0.5))


CLIPS = {
    "pop.wav": pop,
    "coin.wav": coin,
    "click.wav": click,
    "hit.wav": hit,
    "capture.wav": capture,
    "fight.wav": fight,
    "whoosh.wav": whoosh,
    "victory.wav": victory,
    "fail.wav": fail,
    "lost.wav": lost,
    "fall.wav": fall,
}


def write(path, samples, rate=RATE):
    """A mono 16-bit WAV of `samples` (each -1..1) at `rate` samples a second."""
    frames = b"".join(struct.pack("<h", max(-32767, min(32767, round(v * 32767)))) for v in samples)
    with wave.open(str(path), "wb") as out:
        out.setnchannels(1)
        out.setsampwidth(2)
        out.setframerate(rate)
        out.writeframes(frames)


def main():
    OUT.mkdir(parents=True, exist_ok=True)
    for name, make in CLIPS.items():
        samples = normalised(make() + silence(0.005))
        write(OUT / name, samples)
        print(f"{name}: {len(samples) / RATE:.2f} s")


if __name__ == "__main__":
    main()
