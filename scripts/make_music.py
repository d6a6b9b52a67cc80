#!/usr/bin/env python3
"""Writes the game's music into content/sounds/ (mono, 16 bit, 16000 Hz WAV).

Two loops (the menu's and play's) and two stings (victory, failure), all in C major and
synthesised here from a few additive instruments and seeded noise drums, so the same script
always writes the same bytes. A loop's notes that ring past its end are folded back onto its
start, so it repeats without a seam. Run it from anywhere:  python3 scripts/make_music.py
"""

import functools
import math
import pathlib
import random

import make_sounds

RATE = 16000  # the music is soft and mid-range: 8 kHz of bandwidth is plenty, at a small size
OUT = pathlib.Path(__file__).resolve().parent.parent / "content" / "sounds"
TAU = 2 * math.pi
freq = make_sounds.note


# ---- instruments: each gives the samples of one note, made once however often it plays ----


def additive(f, seconds, partials, attack, vibrato=0.0, glide_to=None):
    """Partials (ratio, gain, decay per second) over a shared phase, with a linear attack."""
    n = int(seconds * RATE)
    a = max(1, int(attack * RATE))
    out = [0.0] * n
    phase = 0.0
    for i in range(n):
        t = i / RATE
        fi = f if glide_to is None else f * (glide_to / f) ** (i / n)
        if vibrato:
            fi *= 1 + vibrato * math.sin(TAU * 5.2 * t)
        phase += TAU * fi / RATE
        v = 0.0
        for ratio, gain, decay in partials:
            v += gain * math.exp(-decay * t) * math.sin(ratio * phase)
        out[i] = v * min(1.0, i / a)
    release = min(n, int(0.02 * RATE))  # every note ends at zero: no clicks
    for i in range(release):
        out[n - 1 - i] *= i / release
    return out


def struck(partials, attack, tail=0.0, vibrato=0.0):
    """An instrument of `partials` whose notes ring `tail` seconds past their length."""

    @functools.cache
    def play(name, seconds):
        return additive(freq(name), seconds + tail, partials, attack, vibrato)

    return play


marimba = struck(((1, 1.0, 7), (4, 0.25, 30), (10, 0.05, 60)), 0.002)
glock = struck(((1, 1.0, 3.5), (2.76, 0.3, 9), (5.4, 0.1, 18)), 0.002, tail=0.6)
# A soft square with a little vibrato: the tune of play.
lead = struck(((1, 1.0, 1.5), (3, 0.3, 3), (5, 0.12, 5), (7, 0.05, 8)), 0.006, vibrato=0.003)
pluck = struck(((1, 1.0, 14), (2, 0.45, 22), (3, 0.2, 35)), 0.002)
bass = struck(((1, 1.0, 4), (2, 0.35, 8), (3, 0.1, 12)), 0.004)


@functools.cache
def pad(name, seconds):
    """A triangle that swells in and out: the held chords of the menu."""
    n = int(seconds * RATE)
    body = additive(freq(name), seconds, ((1, 1.0, 0), (3, 1 / 9, 0), (5, 1 / 25, 0)), 0.25)
    fade = int(0.3 * RATE)
    for i in range(min(fade, n)):
        body[n - 1 - i] *= i / fade
    return body


@functools.cache
def kick():
    return additive(130, 0.22, ((1, 1.0, 16),), 0.001, glide_to=42)


def _noise(seconds, decay, bright, seed):
    """Seeded noise, decaying; bright 0..1 takes away more of the low end."""
    rng = random.Random(seed)
    n = int(seconds * RATE)
    out, low = [], 0.0
    for i in range(n):
        x = rng.uniform(-1, 1)
        low = 0.8 * low + 0.2 * x
        out.append((x - bright * low) * math.exp(-decay * i / RATE))
    return out


@functools.cache
def hat():
    return _noise(0.05, 70, 1.0, 5)


@functools.cache
def clap():
    return _noise(0.16, 26, 0.6, 9)


@functools.cache
def shaker():
    body = _noise(0.07, 40, 1.0, 13)
    a = int(0.012 * RATE)
    return [v * min(1.0, i / a) for i, v in enumerate(body)]


# ---- arranging ----


class Track:
    """A buffer of `seconds`; with `wrap`, what rings past the end is folded onto the start."""

    def __init__(self, seconds, wrap):
        self.samples = [0.0] * int(round(seconds * RATE))
        self.wrap = wrap

    def add(self, at, samples, gain):
        start = int(round(at * RATE))
        n = len(self.samples)
        if not self.wrap and start + len(samples) > n:
            self.samples.extend([0.0] * (start + len(samples) - n))
            n = len(self.samples)
        out = self.samples
        for i, v in enumerate(samples):
            out[(start + i) % n] += v * gain

    def normalised(self):
        return make_sounds.normalised(self.samples)


CHORDS = {
    "C": ("C", "E", "G"), "Dm": ("D", "F", "A"), "Em": ("E", "G", "B"), "F": ("F", "A", "C"),
    "G": ("G", "B", "D"), "Am": ("A", "C", "E"),
}


def chord_notes(chord, octave):
    """The chord's triad from its root at `octave` upwards, each note above the last."""
    notes = [CHORDS[chord][0] + str(octave)]
    for name in CHORDS[chord][1:]:
        o = octave
        while freq(name + str(o)) <= freq(notes[-1]):
            o += 1
        notes.append(name + str(o))
    return notes


def melody(track, line, start, step, instrument, gain):
    """`line`: one token per step (a note, "-" holds the last one, "." rests)."""
    tokens = line.split()
    i = 0
    while i < len(tokens):
        token = tokens[i]
        if token in ("-", "."):
            i += 1
            continue
        length = 1
        while i + length < len(tokens) and tokens[i + length] == "-":
            length += 1
        track.add(start + i * step, instrument(token, length * step), gain)
        i += length


def menu_loop():
    """Relaxed, 96 beats a minute, eight bars: marimba arpeggios, a glockenspiel tune, soft pads."""
    beat = 60 / 96
    bar = 4 * beat
    chords = ["C", "Am", "F", "G", "C", "Am", "Dm", "G"]
    track = Track(len(chords) * bar, wrap=True)
    tune = ("E5 - - G5 C6 - B5 A5 | G5 - - - E5 - C5 - | F5 - - A5 C6 - - A5 | G5 - - - B5 - D6 - |"
            " E6 - - D6 C6 - G5 - | A5 - - G5 E5 - - - | F5 - A5 - D6 - C6 - | B5 - - - G5 - . . ")
    melody(track, tune.replace("|", ""), 0, beat / 2, glock, 0.30)
    arp = (0, 1, 2, 1, 3, 1, 2, 1)  # root, third, fifth, the octave
    for b, chord in enumerate(chords):
        at = b * bar
        low = chord_notes(chord, 3)
        tones = low + [low[0][:-1] + str(int(low[0][-1]) + 1)]
        for k, pick in enumerate(arp):
            track.add(at + k * beat / 2, marimba(tones[pick], beat / 2 + 0.2), 0.22 if k % 2 == 0 else 0.16)
        for name in chord_notes(chord, 4):
            track.add(at, pad(name, bar), 0.06)
        root = CHORDS[chord][0]
        track.add(at, bass(root + "2", 1.5 * beat), 0.42)
        track.add(at + 2 * beat, bass(chord_notes(chord, 2)[2], 1.5 * beat), 0.32)
        for k in range(8):
            track.add(at + k * beat / 2 + beat / 4, shaker(), 0.05 if k % 2 else 0.03)
    return track


def play_loop():
    """Bouncy, 128 beats a minute, sixteen bars: a square-wave tune over octave bass and drums."""
    beat = 60 / 128
    bar = 4 * beat
    chords = ["C", "G", "Am", "F", "C", "G", "F", "G", "F", "G", "Em", "Am", "F", "G", "Am", "G"]
    track = Track(len(chords) * bar, wrap=True)
    tune = ("E5 - G5 - A5 G5 E5 - | D5 - E5 - G5 - - - | E5 - G5 - A5 G5 E5 - | C6 - A5 - G5 - - - |"
            " A5 - A5 G5 E5 - G5 - | E5 D5 C5 - D5 - - - | E5 - G5 - A5 - C6 - | D6 - C6 A5 G5 - - - |"
            " C6 - - A5 G5 - A5 - | C6 - D6 - E6 - - - | D6 - C6 - A5 - G5 - | A5 - - - - - . . |"
            " C6 - A5 - G5 - E5 - | G5 - A5 - C6 - D6 - | E6 - D6 - C6 - A5 - | G5 - - - D5 - E5 - ")
    melody(track, tune.replace("|", ""), 0, beat / 2, lead, 0.20)
    for b, chord in enumerate(chords):
        at = b * bar
        root = CHORDS[chord][0]
        low, high = root + "2", root + "3"
        for k in range(8):
            track.add(at + k * beat / 2, bass(high if k % 2 else low, beat / 2), 0.30 if k % 2 else 0.36)
        for k in (1, 3, 5, 7):
            for name in chord_notes(chord, 4):
                track.add(at + k * beat / 2, pluck(name, 0.18), 0.07)
        for k in (0, 4):
            track.add(at + k * beat / 2, kick(), 0.55)
        if b % 4 == 3:
            track.add(at + 7 * beat / 2, kick(), 0.35)
        for k in (2, 6):
            track.add(at + k * beat / 2, clap(), 0.16)
        for k in range(8):
            track.add(at + k * beat / 2, hat(), 0.05 if k % 2 else 0.025)
    return track


def victory_sting():
    """A quick run up to a ringing C major chord, about 2.5 s."""
    track = Track(0.1, wrap=False)
    step = 0.075
    for i, name in enumerate(("C5", "E5", "G5", "C6", "E6", "G6")):
        track.add(i * step, marimba(name, 0.3), 0.35)
    at = 6 * step
    for name in ("C4", "G4", "C5", "E5", "G5"):
        track.add(at, pad(name, 1.6), 0.12)
    for name in ("C6", "E6", "G6"):
        track.add(at, glock(name, 1.4), 0.22)
    track.add(at, bass("C2", 1.6), 0.45)
    track.add(at, kick(), 0.4)
    return track


def fail_sting():
    """Three notes sliding down, then a soft low chord: a shrug, not a scolding, about 2.3 s."""
    track = Track(0.1, wrap=False)
    for i, (name, to) in enumerate((("G4", "G4"), ("F#4", "F#4"), ("F4", "E4"))):
        length = 0.9 if i == 2 else 0.32
        body = additive(freq(name), length, ((1, 1.0, 1), (2, 0.3, 2), (3, 0.15, 3)), 0.01, vibrato=0.01,
                        glide_to=freq(to))
        track.add(i * 0.34, body, 0.32)
    at = 2 * 0.34 + 0.3
    for name in ("C3", "G3", "E4"):
        track.add(at, pad(name, 1.3), 0.10)
    track.add(at, bass("C2", 1.2), 0.35)
    return track


PIECES = {
    "music-menu.wav": menu_loop,
    "music-play.wav": play_loop,
    "sting-victory.wav": victory_sting,
    "sting-fail.wav": fail_sting,
}


def main():
    OUT.mkdir(parents=True, exist_ok=True)
    for name, make in PIECES.items():
        samples = make().normalised()
        make_sounds.write(OUT / name, samples, RATE)
        print(f"{name}: {len(samples) / RATE:.2f} s")


if __name__ == "__main__":
    main()
