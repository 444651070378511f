#!/usr/bin/env python3
"""Generate src/resources/warn.wav, the alarm played when a script is blocked.

Two-tone siren (high / low, twice) on a band-limited square wave, so it is
harsh enough to be noticed but free of aliasing.  The oscillator keeps its
phase across tone changes and the frequency glides for a few milliseconds,
and the whole sound has a short attack and release: no clicks.

Python standard library only; the output is byte-for-byte deterministic
(no randomness, integer rounding only), so regenerating it leaves git clean.

Usage: python3 tools/make-warn.py [output.wav]
"""

import math
import os
import struct
import sys

RATE = 32000          # samples per second
CHANNELS = 1          # the same sound in both ears, for half the bytes
BITS = 16
DURATION = 0.6        # seconds
PEAK = 0.70           # of full scale, leaves headroom for the harmonic sum

# (start time in s, frequency in Hz): hi-lo-hi-lo
STEPS = [(0.00, 988.0), (0.15, 784.0), (0.30, 988.0), (0.45, 784.0)]
GLIDE = 0.006         # s spent sliding from one tone to the next
ATTACK = 0.008
RELEASE = 0.060
HARMONIC_LIMIT = 12000.0  # keep every partial well under Nyquist (16 kHz)
HARMONIC_FADE = 8000.0    # partials fade out from here, so none pops in
                          # or out abruptly while the tone glides


def frequency_at(t):
    """Target tone at time t, with a linear glide into each new step."""
    freq = STEPS[0][1]
    for i, (start, f) in enumerate(STEPS):
        if t < start:
            break
        prev = STEPS[i - 1][1] if i > 0 else f
        if t < start + GLIDE:
            freq = prev + (f - prev) * (t - start) / GLIDE
        else:
            freq = f
    return freq


def envelope(t):
    if t < ATTACK:
        # raised-cosine attack
        return 0.5 - 0.5 * math.cos(math.pi * t / ATTACK)
    tail = DURATION - t
    if tail < RELEASE:
        return 0.5 - 0.5 * math.cos(math.pi * max(tail, 0.0) / RELEASE)
    return 1.0


def square(phase, freq):
    """Odd-harmonic sum (1, 1/3, 1/5...) rolled off below HARMONIC_LIMIT."""
    total = 0.0
    k = 1
    while k * freq < HARMONIC_LIMIT:
        weight = 1.0
        if k * freq > HARMONIC_FADE:
            x = (k * freq - HARMONIC_FADE) / (HARMONIC_LIMIT - HARMONIC_FADE)
            weight = 0.5 + 0.5 * math.cos(math.pi * x)
        total += weight * math.sin(k * phase) / k
        k += 2
    return total * 4.0 / math.pi


def render():
    frames = int(round(RATE * DURATION))
    phase = 0.0
    out = bytearray()
    for n in range(frames):
        t = n / RATE
        freq = frequency_at(t)
        value = square(phase, freq) * envelope(t) * PEAK
        # the truncated series overshoots a little (Gibbs); clamp anyway
        sample = int(round(max(-1.0, min(1.0, value)) * 32767))
        out += struct.pack("<h", sample)
        phase += 2.0 * math.pi * freq / RATE
        if phase > 2.0 * math.pi:
            phase -= 2.0 * math.pi
    return bytes(out)


def wav_bytes(pcm):
    block_align = CHANNELS * BITS // 8
    header = b"RIFF" + struct.pack("<I", 36 + len(pcm)) + b"WAVE"
    header += b"fmt " + struct.pack("<IHHIIHH", 16, 1, CHANNELS, RATE,
                                    RATE * block_align, block_align, BITS)
    header += b"data" + struct.pack("<I", len(pcm))
    assert len(header) == 44
    return header + pcm


def main():
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    target = sys.argv[1] if len(sys.argv) > 1 else os.path.join(
        root, "src", "resources", "warn.wav")
    data = wav_bytes(render())
    with open(target, "wb") as f:
        f.write(data)
    print(f"{target}: {len(data)} bytes")


if __name__ == "__main__":
    main()
