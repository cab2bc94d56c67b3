"""Sound effects: short mono 16-bit WAVs at 22050 Hz. Files ending in _loop loop seamlessly."""
import math
import os

from synth import (SR, fade, loudness, gain, highpass, loop_crossfade, lowpass, mix, n_samples, noise, note_freq, seq,
                   tone, write_wav)


def jump():
    return tone(0.16, 260, 620, duty=0.25, vol=0.5, release=0.04)


def double_jump():
    return mix([(0, tone(0.09, 420, 760, duty=0.25, vol=0.45)), (0.07, tone(0.14, 560, 1100, duty=0.125, vol=0.45))])


def land():
    return mix([(0, lowpass(noise(0.1, 0.7, rate=3000, decay=0.03, seed=2), 1500)),
                (0, tone(0.08, 140, 60, kind="triangle", vol=0.6, decay=0.04))])


def coin():
    return mix([(0, tone(0.06, note_freq("B5"), duty=0.25, vol=0.4, release=0.01)),
                (0.06, tone(0.28, note_freq("E6"), duty=0.25, vol=0.4, decay=0.12))])


def pickup():
    return seq([("C5", 1), ("E5", 1), ("G5", 1), ("C6", 2)], 0.05, duty=0.25, vol=0.45, gap=0.1)


def god_mode():
    notes = [(n, 1) for n in ("C5", "E5", "G5", "C6", "D5", "F#5", "A5", "D6", "E5", "G#5", "B5", "E6")]
    return seq(notes, 0.045, duty=0.125, vol=0.4, gap=0.05)


def star():
    return mix([(0, tone(0.3, note_freq("E6"), duty=0.25, vol=0.35, decay=0.12)),
                (0.04, tone(0.3, note_freq("B6"), duty=0.125, vol=0.2, decay=0.1))])


def hurt():
    return mix([(0, tone(0.22, 520, 160, kind="square", duty=0.5, vol=0.45, vibrato=(40, 0.08))),
                (0, gain(noise(0.12, 0.3, rate=6000, decay=0.05, seed=3), 1))])


def dead():
    notes = [("B4", 2), ("F5", 2), ("r", 1), ("F5", 2), ("F5", 3), ("E5", 3), ("D5", 3), ("C5", 6)]
    return seq([(None if n == "r" else n, k) for n, k in notes], 0.07, duty=0.5, vol=0.4, gap=0.15)


def shoot():
    return mix([(0, tone(0.12, 1400, 220, duty=0.5, vol=0.4, decay=0.05)),
                (0, noise(0.06, 0.25, rate=9000, decay=0.02, seed=4))])


def enemy_shoot():
    return tone(0.16, 700, 180, duty=0.25, vol=0.4, vibrato=(30, 0.1))


def melee_swing():
    sw = noise(0.16, 0.6, rate=4000, rate_end=16000, attack=0.04, release=0.06, seed=5)
    return highpass(lowpass(sw, 5000), 600)


def hit():
    return mix([(0, noise(0.08, 0.6, rate=8000, decay=0.025, seed=6)),
                (0, tone(0.1, 300, 90, kind="square", duty=0.5, vol=0.45, decay=0.04))])


def explosion():
    boom = lowpass(noise(0.9, 0.9, rate=4000, rate_end=600, decay=0.28, seed=7), 2500)
    thump = tone(0.4, 110, 35, kind="sine", vol=0.8, decay=0.15)
    return mix([(0, boom), (0, thump)])


def grenade_throw():
    return mix([(0, highpass(noise(0.22, 0.4, rate=6000, rate_end=12000, attack=0.05, release=0.1, seed=8), 800)),
                (0, tone(0.2, 300, 500, kind="triangle", vol=0.3))])


def spring():
    return tone(0.35, 180, 900, duty=0.25, vol=0.45, vibrato=(22, 0.18), release=0.08)


def teleport():
    parts = []
    for k in range(6):
        parts.append((k * 0.05, tone(0.12, 400 + k * 160, 800 + k * 220, duty=0.125, vol=0.3)))
    return mix(parts)


def checkpoint():
    return seq([("G5", 1), ("C6", 1), ("E6", 1), ("G6", 3)], 0.07, duty=0.25, vol=0.4, gap=0.05)


def game_finish():
    lead = seq([("C5", 1), ("E5", 1), ("G5", 1), ("C6", 2), ("G5", 1), ("C6", 5), (None, 1),
                ("A5", 1), ("B5", 1), ("C6", 1), ("D6", 2), ("B5", 1), ("C6", 6)], 0.1, duty=0.25, vol=0.35, gap=0.1)
    bass = seq([("C3", 4), ("G3", 4), ("C4", 3), ("F3", 4), ("G3", 4), ("C3", 4)], 0.1, kind="triangle", vol=0.5,
               gap=0.1)
    return mix([(0, lead), (0, bass)])


def game_over():
    lead = seq([("G4", 2), ("F#4", 2), ("F4", 2), ("E4", 6), (None, 1), ("C4", 2), ("B3", 2), ("C4", 6)], 0.11,
               duty=0.5, vol=0.35, gap=0.1)
    bass = seq([("C3", 6), ("Ab2", 6), (None, 1), ("G2", 4), ("C2", 6)], 0.11, kind="triangle", vol=0.5, gap=0.1)
    return mix([(0, lead), (0, bass)])


def time_alarm():
    parts = []
    for k in range(3):
        parts.append((k * 0.22, tone(0.1, note_freq("A5"), duty=0.5, vol=0.35, release=0.01)))
        parts.append((k * 0.22 + 0.1, tone(0.1, note_freq("E5"), duty=0.5, vol=0.35, release=0.01)))
    return mix(parts)


def time_up():
    return mix([(0, tone(0.5, note_freq("A5"), duty=0.5, vol=0.35, release=0.05)),
                (0, tone(0.5, note_freq("A4"), duty=0.25, vol=0.25, release=0.05)),
                (0.55, tone(0.6, note_freq("D5"), 200, duty=0.5, vol=0.35, release=0.1))])


def button_click():
    return mix([(0, tone(0.035, 1800, 1200, duty=0.5, vol=0.35, release=0.01)),
                (0.03, tone(0.03, 900, duty=0.5, vol=0.25, release=0.01))])


def block_break():
    crunch = lowpass(noise(0.32, 0.8, rate=5000, rate_end=1500, decay=0.1, seed=9), 4000)
    return mix([(0, crunch), (0, tone(0.12, 220, 80, kind="triangle", vol=0.5, decay=0.05)),
                (0.05, noise(0.15, 0.3, rate=12000, decay=0.04, seed=10))])


def block_bump():
    return tone(0.1, 180, 120, kind="triangle", vol=0.6, decay=0.05)


def enemy_dead():
    return mix([(0, tone(0.08, 900, 1400, duty=0.25, vol=0.35)), (0.08, tone(0.2, 1200, 200, duty=0.5, vol=0.35)),
                (0.05, noise(0.1, 0.2, rate=7000, decay=0.03, seed=11))])


def boss_roar():
    growl = tone(1.2, 95, 70, kind="saw", vol=0.5, attack=0.1, release=0.4, vibrato=(11, 0.06))
    growl2 = tone(1.2, 142, 100, kind="square", duty=0.3, vol=0.25, attack=0.1, release=0.4, vibrato=(7, 0.05))
    rasp = lowpass(noise(1.2, 0.5, rate=2500, attack=0.1, release=0.4, seed=12), 1800)
    return lowpass(mix([(0, growl), (0, growl2), (0, rasp)]), 3000)


def boss_attack():
    return mix([(0, tone(0.35, 200, 60, kind="saw", vol=0.5, decay=0.15)),
                (0, lowpass(noise(0.35, 0.6, rate=3000, decay=0.12, seed=13), 2000))])


def water_splash():
    s = lowpass(noise(0.45, 0.8, rate=9000, rate_end=3000, attack=0.01, decay=0.12, seed=14), 3500)
    bl = mix([(0.02 + k * 0.05, tone(0.05, 600 + k * 250, 1200 + k * 250, kind="sine", vol=0.25)) for k in range(4)])
    return mix([(0, s), (0, bl)])


def jetpack_loop():
    rumble = lowpass(noise(1.3, 0.9, rate=3500, attack=0, release=0, seed=15), 1600)
    hiss = highpass(noise(1.3, 0.25, rate=SR, attack=0, release=0, seed=16), 3000)
    return loop_crossfade(mix([(0, rumble), (0, hiss)]), 0.3)


def wall_slide_loop():
    scrape = lowpass(noise(1.2, 0.6, rate=7000, attack=0, release=0, seed=17), 2500)
    return loop_crossfade(scrape, 0.3)


def slide():
    return fade(lowpass(noise(0.4, 0.7, rate=6000, rate_end=2500, attack=0.02, release=0.15, seed=18), 2800),
                0, 0.1)


def stone_throw():
    return mix([(0, tone(0.25, 160, 320, kind="triangle", vol=0.5)),
                (0, lowpass(noise(0.25, 0.4, rate=3000, attack=0.05, release=0.1, seed=19), 1500))])


def flame():
    return lowpass(noise(0.6, 0.8, rate=5000, attack=0.05, release=0.2, seed=20), 2200)


def lava_loop():
    """A low rumble of burning lava with slow bubbles that pop now and then; loops without a seam."""
    rumble = lowpass(noise(2.0, 0.8, rate=1800, attack=0, release=0, seed=21), 700)
    bubbles = [(t, tone(0.09, f, f * 1.8, kind="sine", vol=0.35, attack=0.005, release=0.05))
               for t, f in ((0.15, 110), (0.55, 140), (0.8, 95), (1.25, 125), (1.6, 150))]
    return loop_crossfade(mix([(0, rumble)] + bubbles, length=n_samples(2.0)), 0.3)


SOUNDS = [jump, double_jump, land, coin, pickup, god_mode, star, hurt, dead, shoot, enemy_shoot, melee_swing, hit,
          explosion, grenade_throw, spring, teleport, checkpoint, game_finish, game_over, time_alarm, time_up,
          button_click, block_break, block_bump, enemy_dead, boss_roar, boss_attack, water_splash, jetpack_loop,
          wall_slide_loop, slide, stone_throw, flame, lava_loop]


def write_all(out_dir):
    names = []
    for fn in SOUNDS:
        name = fn.__name__ + ".wav"
        write_wav(os.path.join(out_dir, name), gain(loudness(fn()), 0.8), normalize=False)
        names.append(name)
    return names
