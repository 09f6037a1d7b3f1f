#!/usr/bin/env python3
"""Synthesises the game's sound clips (16-bit mono PCM WAV, 22050 Hz) into content/sounds/.

Every clip is made from fixed numbers and seeded noise, so re-running gives the same bytes.
Looping clips (indicator, reverse beeper, wiper, music) are cut to whole cycles so the loop
point is seamless.
"""
import math
import os
import random
import struct
import sys
import wave

RATE = 22050


def silence(seconds):
    return [0.0] * int(round(seconds * RATE))


def tone(freq, seconds, amp=1.0, shape="sine", phase=0.0):
    n = int(round(seconds * RATE))
    out = []
    for i in range(n):
        t = i / RATE
        x = (freq * t + phase) % 1.0
        if shape == "sine":
            v = math.sin(2 * math.pi * x)
        elif shape == "square":
            v = 1.0 if x < 0.5 else -1.0
        elif shape == "saw":
            v = 2.0 * x - 1.0
        else:  # triangle
            v = 4.0 * abs(x - 0.5) - 1.0
        out.append(amp * v)
    return out


def noise(seconds, rng, amp=1.0):
    return [amp * rng.uniform(-1.0, 1.0) for _ in range(int(round(seconds * RATE)))]


def lowpass(x, cutoff):
    a = 1.0 - math.exp(-2 * math.pi * cutoff / RATE)
    y, out = 0.0, []
    for v in x:
        y += a * (v - y)
        out.append(y)
    return out


def highpass(x, cutoff):
    low = lowpass(x, cutoff)
    return [a - b for a, b in zip(x, low)]


def bandpass(x, lo, hi):
    return lowpass(highpass(x, lo), hi)


def envelope(x, attack, release, hold_to_end=False):
    n = len(x)
    a = max(1, int(attack * RATE))
    r = max(1, int(release * RATE))
    out = []
    for i, v in enumerate(x):
        g = 1.0
        if i < a:
            g = i / a
        if not hold_to_end and i > n - r:
            g *= max(0.0, (n - i) / r)
        out.append(v * g)
    return out


def decay(x, tau):
    return [v * math.exp(-i / (tau * RATE)) for i, v in enumerate(x)]


def mix(*parts):
    n = max(len(p) for p in parts)
    out = [0.0] * n
    for p in parts:
        for i, v in enumerate(p):
            out[i] += v
    return out


def place(base, part, at_seconds):
    start = int(round(at_seconds * RATE))
    need = start + len(part)
    if need > len(base):
        base = base + [0.0] * (need - len(base))
    for i, v in enumerate(part):
        base[start + i] += v
    return base


def fit(x, seconds):
    n = int(round(seconds * RATE))
    return (x + [0.0] * n)[:n]


def normalise(x, peak):
    m = max(abs(v) for v in x) or 1.0
    return [v * peak / m for v in x]


def note(midi):
    return 440.0 * 2 ** ((midi - 69) / 12)


def write(folder, name, samples):
    path = os.path.join(folder, name)
    frames = b"".join(struct.pack("<h", max(-32767, min(32767, int(round(v * 32767))))) for v in samples)
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(frames)
    return path


# ---- the clips ---------------------------------------------------------------------------------

def click_sound(rng, freq, seconds, tau):
    body = decay(tone(freq, seconds), tau)
    snap = decay(highpass(noise(seconds, rng), 2000), tau / 3)
    return envelope(mix(body, [0.6 * v for v in snap]), 0.001, 0.005)


def indicator_tick(rng):
    # A relay's tick and tock, 0.3 s apart: one loop is one 0.6 s blink cycle.
    tick = click_sound(rng, 2400, 0.03, 0.006)
    tock = click_sound(rng, 1700, 0.03, 0.006)
    x = place(silence(0.6), tick, 0.0)
    x = place(x, [0.8 * v for v in tock], 0.3)
    return normalise(fit(x, 0.6), 0.7)


def light_click(rng):
    return normalise(click_sound(rng, 1200, 0.08, 0.012), 0.8)


def ui_click(rng):
    return normalise(click_sound(rng, 3000, 0.035, 0.005), 0.6)


def horn(rng):
    a = tone(370, 1.0, 1.0, "square")
    b = tone(466, 1.0, 0.8, "square")
    x = lowpass(mix(a, b), 1800)
    return normalise(envelope(x, 0.02, 0.08), 0.8)


def bell(freq, seconds):
    return decay(mix(tone(freq, seconds), tone(2 * freq, seconds, 0.35), tone(3.01 * freq, seconds, 0.12)), 0.35)


def parking_chime(rng):
    x = place(silence(1.2), envelope(bell(note(76), 0.8), 0.003, 0.05), 0.0)
    x = place(x, envelope(bell(note(72), 0.9), 0.003, 0.2), 0.3)
    return normalise(fit(x, 1.2), 0.75)


def radio(rng, index):
    # Static, a squelch, then a pattern of "speech" chirps and beeps of its own, then a squelch.
    patterns = [
        [(0.10, 880, 0.08), (0.25, 880, 0.08), (0.40, 1320, 0.20)],
        [(0.10, 660, 0.30), (0.50, 990, 0.10), (0.65, 990, 0.10)],
        [(0.10, 1200, 0.06), (0.20, 1000, 0.06), (0.30, 800, 0.06), (0.40, 600, 0.25)],
        [(0.10, 520, 0.15), (0.30, 780, 0.15), (0.50, 520, 0.15), (0.70, 1040, 0.15)],
        [(0.10, 1500, 0.40), (0.60, 750, 0.40)],
    ]
    length = 1.3 + 0.1 * index
    x = bandpass(noise(length, rng, 0.18), 400, 3000)
    squelch = envelope(bandpass(noise(0.08, rng), 1000, 4000), 0.002, 0.03)
    x = place(x, squelch, 0.0)
    voice_rng = random.Random(1000 + index)
    t = 0.15
    while t < length - 0.45:
        syllable = 0.08 + 0.1 * voice_rng.random()
        pitch = 140 + 80 * voice_rng.random()
        buzz = bandpass(tone(pitch, syllable, 1.0, "saw"), 300, 2500)
        x = place(x, envelope([0.5 * v for v in buzz], 0.01, 0.03), t)
        t += syllable + 0.03
    for at, freq, dur in patterns[index]:
        x = place(x, envelope(tone(freq, dur, 0.45), 0.005, 0.01), 0.05 + at * (length - 0.3))
    x = place(x, squelch, length - 0.1)
    return normalise(fit(x, length), 0.75)


def engine_start(rng):
    crank_len, run_len = 0.9, 0.9
    n = int(crank_len * RATE)
    rumble = lowpass(noise(crank_len, rng), 300)
    crank = [v * (0.55 + 0.45 * math.sin(2 * math.pi * 11 * i / RATE)) for i, v in enumerate(rumble)]
    # The engine catches: a rising, then settling, low sawtooth with a rough edge.
    run, phase = [], 0.0
    m = int(run_len * RATE)
    for i in range(m):
        t = i / m
        freq = 28 + 40 * min(1.0, t * 3) - 14 * max(0.0, t - 0.33)
        phase = (phase + freq / RATE) % 1.0
        run.append(2 * phase - 1)
    run = lowpass(mix(run, lowpass(noise(run_len, rng, 0.4), 500)), 700)
    run = envelope(run, 0.05, 0.25)
    x = crank + [0.0] * m
    x = place(x, [1.3 * v for v in run], crank_len - 0.05)
    return normalise(envelope(fit(x, crank_len + run_len), 0.01, 0.05), 0.8)


def reverse_beep(rng):
    beep = envelope(tone(1000, 0.5, 1.0, "square"), 0.005, 0.01)
    return normalise(fit(lowpass(beep, 4000), 1.0), 0.6)


def brake(rng):
    hiss = highpass(noise(0.8, rng), 3000)
    x = [v * math.exp(-i / (0.25 * RATE)) for i, v in enumerate(hiss)]
    return normalise(envelope(x, 0.005, 0.05), 0.6)


def wiper(rng):
    # One sweep across and back in 1.5 s: rubber on glass, loudest mid-stroke, a thump at each end.
    length = 1.5
    rub = bandpass(noise(length, rng), 200, 1500)
    x = [v * abs(math.sin(2 * math.pi * i / (length * RATE))) ** 0.7 for i, v in enumerate(rub)]
    thump = decay(lowpass(noise(0.06, rng), 200), 0.015)
    x = place(x, [2.0 * v for v in thump], 0.0)
    x = place(x, [2.0 * v for v in thump], length / 2)
    return normalise(fit(x, length), 0.6)


def music_loop(rng):
    # 120 beats a minute, four bars of four: exactly 8 s, so the loop point falls on a beat.
    beat = 0.5
    melody = [72, 74, 76, 79, 76, 74, 72, 67, 69, 72, 74, 72, 69, 67, 64, 67,
              72, 74, 76, 79, 81, 79, 76, 74, 72, 74, 76, 74, 72, 71, 72, None]
    bass = [48, 48, 43, 43, 45, 45, 41, 43]
    x = silence(8.0)
    for i, m in enumerate(melody):
        if m is None:
            continue
        n = envelope(tone(note(m), beat / 2 * 0.95, 0.35, "triangle"), 0.01, 0.06)
        x = place(x, n, i * beat / 2)
    for i, m in enumerate(bass):
        n = decay(tone(note(m), beat * 2 * 0.98, 0.3, "sine"), 0.6)
        x = place(x, envelope(n, 0.01, 0.05), i * beat * 2)
    for i in range(16):
        hat = decay(highpass(noise(0.05, rng), 5000), 0.01)
        x = place(x, [0.12 * v for v in hat], i * beat + beat / 2)
    return normalise(fit(x, 8.0), 0.6)


def win(rng):
    x = silence(2.0)
    for i, m in enumerate([60, 64, 67, 72]):
        x = place(x, envelope(tone(note(m), 0.18, 0.5, "square"), 0.005, 0.04), i * 0.15)
    for m in (72, 76, 79):
        x = place(x, envelope(decay(tone(note(m), 1.3, 0.35, "triangle"), 0.6), 0.01, 0.3), 0.65)
    return normalise(lowpass(fit(x, 2.0), 5000), 0.75)


def looped(x, process):
    """Runs a filter over two passes of a loop and keeps the second, so the filter's state at
    the loop point is what it would be in endless play: no click where the clip wraps."""
    y = process(x + x)
    return y[len(x):]


def engine_loop(rng):
    # A six-cylinder diesel at a steady speed: 50 firings a second, 48 of them (eight turns of
    # the six cylinders) in the 0.96 s loop, so the game can speed the loop up and down with the
    # revs and the loop point never shows. Each firing is a low knock with a rough edge; a
    # little seeded unevenness between cylinders keeps it from sounding like a buzzer.
    firing, cycles = 50, 48
    period = RATE // firing
    uneven = [0.85 + 0.3 * rng.random() for _ in range(6)]
    x = [0.0] * (period * cycles)
    for c in range(cycles):
        amp = uneven[c % 6]
        for i in range(period):
            t = i / RATE
            knock = math.exp(-t / 0.004) * math.sin(2 * math.pi * 95 * t)
            x[c * period + i] += amp * knock
    grit = looped(noise(len(x) / RATE, rng, 0.35), lambda v: bandpass(v, 150, 1200))
    grit = [g * (0.5 + 0.5 * abs(math.sin(math.pi * firing * i / RATE))) for i, g in enumerate(grit)]
    hum = [0.25 * math.sin(2 * math.pi * firing * 0.5 * i / RATE) for i in range(len(x))]
    body = looped(mix(x, grit, hum), lambda v: lowpass(v, 900))
    return normalise(body, 0.7)


def skid(rng):
    # Rubber sliding on asphalt: a wavering squeal over hiss, a 1 s loop.
    length = 1.0
    n = int(length * RATE)
    squeal, phase = [], 0.0
    for i in range(n):
        # Vibrato in whole cycles per loop (6 Hz) keeps the loop seamless.
        f = 950 + 60 * math.sin(2 * math.pi * 6 * i / n) + 25 * math.sin(2 * math.pi * 13 * i / n)
        phase = (phase + f / RATE) % 1.0
        squeal.append(math.sin(2 * math.pi * phase) + 0.3 * math.sin(4 * math.pi * phase))
    # Close the last cycle onto the first: the phase runs on, so fade it over 5 ms at the seam.
    seam = int(0.005 * RATE)
    for i in range(seam):
        squeal[n - seam + i] *= (seam - i) / seam
        squeal[i] *= i / seam
    hiss = looped(noise(length, rng, 0.5), lambda v: bandpass(v, 1500, 6000))
    return normalise(mix([0.6 * v for v in squeal], hiss), 0.6)


def impact(rng):
    # A heavy knock: a low body thump, a crunch of noise, a short metallic ring.
    length = 0.6
    thump = decay(tone(55, length, 1.0), 0.09)
    crunch = decay(bandpass(noise(length, rng), 300, 4000), 0.05)
    ring = decay(mix(tone(420, length, 0.3), tone(1130, length, 0.15)), 0.12)
    x = mix(thump, [0.8 * v for v in crunch], ring)
    return normalise(envelope(x, 0.001, 0.05), 0.9)


def thud(rng):
    # A case landing: soft and low, over in a quarter of a second.
    length = 0.25
    x = mix(decay(tone(90, length, 1.0), 0.04), decay(lowpass(noise(length, rng), 500), 0.03))
    return normalise(envelope(x, 0.001, 0.03), 0.8)


def cheer(rng):
    # A crowd cheering: many voices (noise shaped like vowels, each swelling and falling at
    # its own pace in whole cycles of the loop) and scattered claps, a seamless 3 s loop.
    length = 3.0
    n = int(length * RATE)
    x = [0.0] * n
    for v in range(12):
        lo = 300 + 120 * v
        voice = looped(noise(length, rng, 1.0), lambda s, lo=lo: bandpass(s, lo, lo + 700))
        cycles, phase = 1 + v % 3, rng.random()
        for i in range(n):
            x[i] += voice[i] * (0.6 + 0.4 * math.sin(2 * math.pi * (cycles * i / n + phase)))
    for _ in range(40):
        at = rng.random() * (length - 0.05)
        clap = decay(bandpass(noise(0.04, rng), 800, 5000), 0.008)
        x = place(x, [0.9 * c for c in clap], at)
    return normalise(fit(x, length), 0.7)


def pad(midis, seconds, amp):
    x = mix(*[tone(note(m), seconds, amp, "triangle") for m in midis])
    return envelope(x, seconds * 0.3, seconds * 0.4)


def music_calm(rng):
    # Learning and lessons: a warm pad under a slow, plain tune, 108 beats a minute, four bars
    # of four. Every note ends inside the loop, so the wrap is silent-to-silent.
    beat = 60.0 / 108
    bars = [(48, [60, 64, 67]), (45, [57, 60, 64]), (41, [57, 60, 65]), (43, [59, 62, 67])]
    tune = [76, None, 74, 72, 74, None, 72, 69, 72, None, 69, 67, 71, None, None, None]
    length = beat * 4 * len(bars)
    x = silence(length)
    for b, (bass, chord) in enumerate(bars):
        at = b * 4 * beat
        x = place(x, pad(chord, 4 * beat * 0.98, 0.12), at)
        x = place(x, envelope(decay(tone(note(bass), 4 * beat * 0.95, 0.3), 1.2), 0.02, 0.3), at)
    for i, m in enumerate(tune):
        if m is None:
            continue
        n = envelope(decay(tone(note(m), beat * 1.9, 0.3, "sine"), 0.6), 0.02, 0.2)
        x = place(x, n, i * beat)
    return normalise(fit(x, length), 0.5)


def music_lively(rng):
    # Stunts and chases: 140 beats a minute, kick and snare, a driving bass and a bright riff.
    # Four bars of four beats.
    beat = 60.0 / 140
    length = beat * 16
    x = silence(length)
    kick = decay(mix(tone(60, 0.25, 1.0), tone(120, 0.25, 0.3)), 0.05)
    snare = decay(mix(bandpass(noise(0.2, rng), 800, 6000), tone(190, 0.2, 0.3)), 0.05)
    bass_line = [40, 40, 52, 40, 43, 43, 55, 43, 45, 45, 57, 45, 47, 47, 59, 50]
    riff = [64, 67, 71, 67, 64, 67, 72, 71, 64, 67, 71, 74, 76, 74, 71, 67]
    for i in range(16):
        at = i * beat
        x = place(x, [0.7 * v for v in kick], at)
        if i % 2 == 1:
            x = place(x, [0.5 * v for v in snare], at)
        for h in (0.0, 0.5):
            hat = decay(highpass(noise(0.04, rng), 6000), 0.008)
            x = place(x, [0.15 * v for v in hat], at + h * beat)
        b = envelope(lowpass(tone(note(bass_line[i]), beat * 0.9, 0.35, "saw"), 600), 0.005, 0.04)
        x = place(x, b, at)
        r = envelope(lowpass(tone(note(riff[i]), beat * 0.45, 0.18, "square"), 3000), 0.005, 0.03)
        x = place(x, r, at)
        x = place(x, [0.6 * v for v in r], at + 0.5 * beat)
    return normalise(fit(x, length), 0.65)


def main():
    root = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
    folder = sys.argv[1] if len(sys.argv) > 1 else os.path.join(root, "content", "sounds")
    os.makedirs(folder, exist_ok=True)
    clips = {
        "indicator_tick.wav": indicator_tick,
        "light_click.wav": light_click,
        "horn.wav": horn,
        "parking_chime.wav": parking_chime,
        "engine_start.wav": engine_start,
        "reverse_beep.wav": reverse_beep,
        "brake.wav": brake,
        "wiper.wav": wiper,
        "music_loop.wav": music_loop,
        "win.wav": win,
        "click.wav": ui_click,
    }
    for k in range(5):
        clips["radio_%d.wav" % k] = (lambda rng, k=k: radio(rng, k))
    # Clips added later take seeds after the first set, so adding one changes no other clip.
    later = {  # in the order they were added: each takes the next seed
        "engine_loop.wav": engine_loop,
        "impact.wav": impact,
        "music_calm.wav": music_calm,
        "music_lively.wav": music_lively,
        "skid.wav": skid,
        "thud.wav": thud,
        "cheer.wav": cheer,
    }
    # A retired clip keeps its seed slot, so the clips after it stay as they were.
    retired = {"instructions.wav": None}
    seeded = [(i, item) for i, item in enumerate(sorted({**clips, **retired}.items())) if item[1]]
    seeded += [(100 + i, item) for i, item in enumerate(later.items())]
    for seed, (name, make) in seeded:
        path = write(folder, name, make(random.Random(seed + 1)))
        print("%-20s %7d bytes" % (name, os.path.getsize(path)))


if __name__ == "__main__":
    main()
