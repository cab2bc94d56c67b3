"""Chiptune music loops: a square-wave lead, a thin square arpeggio, a triangle bass
and noise drums, rendered so that each file loops seamlessly (tails wrap around).
"""
import os
import random

from synth import SR, n_samples, note_freq, tone, noise, lowpass, write_wav

CHORDS = {
    "C": ("C", "E", "G"), "Dm": ("D", "F", "A"), "Em": ("E", "G", "B"), "F": ("F", "A", "C"),
    "G": ("G", "B", "D"), "Am": ("A", "C", "E"), "Bb": ("Bb", "D", "F"), "E": ("E", "G#", "B"),
    "Ab": ("Ab", "C", "Eb"), "Fm": ("F", "Ab", "C"), "Cm": ("C", "Eb", "G"), "Gm": ("G", "Bb", "D"),
    "Eb": ("Eb", "G", "Bb"), "D": ("D", "F#", "A"), "A": ("A", "C#", "E"),
}


class Track:
    def __init__(self, bpm, bars):
        self.step = 60.0 / bpm / 4  # a sixteenth note
        self.steps = bars * 16
        self.n = n_samples(self.step * self.steps)
        self.buf = [0.0] * self.n

    def put(self, step, sig):
        o = n_samples(step * self.step)
        n = self.n
        for i, v in enumerate(sig):
            self.buf[(o + i) % n] += v  # wrap: the loop's tail sounds at its start

    def note(self, step, length, name, **kw):
        d = length * self.step
        self.put(step, tone(d, note_freq(name), **kw))

    def melody(self, text, start=0, **kw):
        """text: 'C5:4 E5:2 r:2 ...' (note:sixteenths), played from step `start`."""
        s = start
        for tok in text.split():
            name, k = tok.split(":")
            k = int(k)
            if name != "r":
                self.note(s, k, name, **kw)
            s += k
        return s

    def drums(self, pattern, bars, seed=1, vol=1.0):
        """pattern: 16 chars per bar; k kick, s snare, h hat, o open hat, '.' rest."""
        rnd = random.Random(seed)
        for b in range(bars):
            for i, ch in enumerate(pattern):
                s = b * 16 + i
                if ch == "k":
                    self.put(s, tone(0.12, 150, 45, kind="sine", vol=0.7 * vol, decay=0.05))
                elif ch == "s":
                    self.put(s, lowpass(noise(0.12, 0.35 * vol, rate=9000, decay=0.04, seed=rnd.randrange(1 << 30)),
                                        6000))
                    self.put(s, tone(0.06, 220, 140, kind="triangle", vol=0.25 * vol, decay=0.03))
                elif ch == "h":
                    self.put(s, noise(0.03, 0.12 * vol, rate=SR, decay=0.01, seed=rnd.randrange(1 << 30)))
                elif ch == "o":
                    self.put(s, noise(0.09, 0.1 * vol, rate=SR, decay=0.04, seed=rnd.randrange(1 << 30)))

    def bass(self, chords, octave=2, pattern="r.r.5.r.r.r.5.o.", vol=0.45):
        """One chord per bar; pattern letters: r root, 5 fifth, o octave, '.' hold."""
        for b, ch in enumerate(chords):
            tones = CHORDS[ch]
            i = 0
            while i < 16:
                c = pattern[i]
                k = 1
                while i + k < 16 and pattern[i + k] == ".":
                    k += 1
                if c != ".":
                    name = {"r": tones[0], "5": tones[2], "3": tones[1], "o": tones[0]}[c]
                    octv = octave + (1 if c == "o" else 0)
                    if c == "5" and "CDEFGAB".index(tones[2][0]) < "CDEFGAB".index(tones[0][0]):
                        octv += 1
                    self.note(b * 16 + i, k, name + str(octv), kind="triangle", vol=vol, release=0.02)
                i += k

    def arp(self, chords, octave=4, vol=0.12, duty=0.125, every=1):
        for b, ch in enumerate(chords):
            tones = CHORDS[ch]
            for i in range(0, 16, every):
                t = tones[(i // every) % 3]
                octv = octave + (1 if "CDEFGAB".index(t[0]) < "CDEFGAB".index(tones[0][0]) else 0)
                self.note(b * 16 + i, every, t + str(octv), duty=duty, vol=vol, decay=0.08, release=0.01)


def menu():
    t = Track(112, 8)
    chords = ["C", "Am", "F", "G", "C", "Am", "Dm", "G"]
    t.arp(chords, 4, vol=0.09, every=2)
    t.bass(chords, 2, pattern="r...5...r...5...")
    lead = dict(duty=0.25, vol=0.22, decay=0.5, vibrato=(5, 0.006))
    t.melody("E5:4 G5:2 E5:2 C5:4 D5:4 "
             "E5:4 C5:2 A4:2 A4:8 "
             "F5:4 A5:2 F5:2 C5:4 F5:4 "
             "G5:6 F5:2 E5:4 D5:4 "
             "E5:4 G5:2 E5:2 C6:4 B5:4 "
             "A5:4 E5:2 C5:2 A4:8 "
             "D5:2 E5:2 F5:4 A5:4 G5:4 "
             "G5:4 A5:2 B5:2 D6:8", **lead)
    t.drums("k.......s.......", 8, seed=2, vol=0.6)
    t.drums("....h.......h...", 8, seed=3, vol=0.8)
    return t.buf


def level():
    t = Track(140, 8)
    chords = ["C", "C", "F", "G", "Am", "F", "G", "G"]
    t.arp(chords, 4, vol=0.08)
    t.bass(chords, 2, pattern="r.ro5.r.r.ro5.o.", vol=0.45)
    lead = dict(duty=0.5, vol=0.2, decay=0.25, vibrato=(6, 0.005))
    t.melody("C5:2 C5:2 G5:3 E5:1 G5:2 A5:2 G5:4 "
             "E5:2 G5:2 C6:4 B5:2 A5:2 G5:4 "
             "A5:2 A5:2 C6:3 A5:1 G5:2 F5:2 A5:4 "
             "G5:2 F5:2 E5:2 D5:2 B4:4 D5:4 "
             "E5:2 E5:2 A5:3 E5:1 C6:2 B5:2 A5:4 "
             "F5:2 A5:2 C6:2 A5:2 F5:4 A5:4 "
             "G5:3 A5:1 B5:2 D6:2 C6:2 B5:2 A5:2 G5:2 "
             "D5:2 G5:2 B5:2 D6:2 G5:8", **lead)
    t.drums("k...s...k.k.s...", 8, seed=4, vol=0.8)
    t.drums("h.h.h.h.h.h.h.ho", 8, seed=5)
    return t.buf


def boss():
    t = Track(156, 8)
    chords = ["Am", "Am", "F", "E", "Am", "Am", "Dm", "E"]
    t.arp(chords, 4, vol=0.08, duty=0.25)
    t.bass(chords, 2, pattern="rrorrrorrrorr5o5", vol=0.42)
    lead = dict(duty=0.25, vol=0.2, decay=0.3)
    t.melody("A4:2 C5:2 E5:2 A5:4 G5:2 E5:4 "
             "F5:2 E5:2 D5:2 E5:6 r:4 "
             "F5:2 A5:2 C6:4 B5:2 A5:2 F5:4 "
             "E5:2 G#5:2 B5:4 G#5:4 E5:4 "
             "A5:2 A5:2 C6:2 A5:2 E6:4 D6:2 C6:2 "
             "B5:2 C6:2 B5:2 A5:2 E5:8 "
             "D5:2 F5:2 A5:4 D6:4 C6:4 "
             "B5:3 C6:1 B5:2 G#5:2 E5:4 G#5:4", **lead)
    t.drums("k.k.s..kk.k.s.s.", 8, seed=6, vol=0.9)
    t.drums("hhhhhhhhhhhhhhoh", 8, seed=7, vol=0.8)
    return t.buf


def cave():
    """The cave: slow and hollow, a minor arpeggio with an echo, long bass notes, drips."""
    t = Track(96, 8)
    chords = ["Am", "Am", "F", "F", "Dm", "Dm", "E", "E"]
    t.arp(chords, 3, vol=0.07, duty=0.25, every=2)
    t.arp(chords, 4, vol=0.03, duty=0.25, every=2)  # the echo an octave up, quieter
    t.bass(chords, 2, pattern="r.......5.......", vol=0.4)
    lead = dict(kind="triangle", vol=0.26, decay=0.6, vibrato=(4, 0.008))
    line = ("E5:6 D5:2 C5:4 B4:4 A4:8 r:8 "
            "F5:6 E5:2 C5:4 A4:4 C5:12 r:4 "
            "D5:6 E5:2 F5:4 A5:4 G5:6 F5:2 E5:8 "
            "B4:4 C5:4 D5:4 E5:4 G#5:12 r:4")
    t.melody(line, **lead)
    t.melody(line, start=3, kind="triangle", vol=0.08, decay=0.4)  # the cave answers
    rnd = random.Random(8)
    for b in range(8):  # water drops: short high blips off the beat
        s = b * 16 + rnd.choice((5, 7, 11, 13))
        t.put(s, tone(0.05, rnd.choice((1760, 1976, 2093)), 1400, kind="sine", vol=0.12, decay=0.02))
    t.drums("k.......k..k....", 8, seed=9, vol=0.55)
    t.drums("........h.......", 8, seed=10, vol=0.6)
    return t.buf


def castle():
    """The castle: a brisk march in D minor, dotted lead, rolling snare."""
    t = Track(124, 8)
    chords = ["Dm", "Dm", "Bb", "C", "Dm", "Gm", "A", "A"]
    t.arp(chords, 4, vol=0.07, duty=0.125)
    t.bass(chords, 2, pattern="r...o...r...o.5.", vol=0.45)
    lead = dict(duty=0.25, vol=0.21, decay=0.35, vibrato=(5, 0.004))
    t.melody("D5:3 D5:1 F5:3 D5:1 A5:4 A5:4 "
             "G5:3 F5:1 E5:3 F5:1 D5:8 "
             "D5:3 F5:1 Bb5:4 A5:3 G5:1 F5:4 "
             "E5:3 F5:1 G5:4 C5:8 "
             "D5:3 D5:1 F5:3 A5:1 D6:4 C6:4 "
             "Bb5:3 A5:1 G5:3 A5:1 Bb5:8 "
             "A5:3 G5:1 F5:3 E5:1 C#5:4 E5:4 "
             "A5:8 A4:8", **lead)
    t.drums("k...s...k.k.s...", 8, seed=11, vol=0.8)
    t.drums("..........s.ssss", 8, seed=12, vol=0.35)
    t.drums("h.h.h.h.h.h.h.h.", 8, seed=13, vol=0.7)
    return t.buf


SONGS = [("music_menu", menu), ("music_level", level), ("music_boss", boss), ("music_cave", cave),
         ("music_castle", castle)]


def write_all(out_dir):
    names = []
    for name, fn in SONGS:
        write_wav(os.path.join(out_dir, name + ".wav"), fn(), peak=0.7)
        names.append(name + ".wav")
    return names
