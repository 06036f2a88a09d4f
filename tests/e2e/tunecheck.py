#!/usr/bin/env python3
"""tunecheck.py -- the end-to-end check of the captured music: is the sound the game played
into the capture file loud enough, and are its first notes at the tune's pitches?

  tunecheck.py AUDIO.RAW    exit 0 when they are, 1 when the sound is silent or off pitch

The capture is unsigned 16-bit stereo at 44100 Hz. The tune opens with its lead alone for
one bar (E G C' G A G E, eighths of 240 ms): the first notes heard must be at those pitches.
"""
import math
import struct
import sys

NOTES = {"E": 329.63, "G": 392.00, "A": 440.00, "C'": 523.25}


def leftchannel(path):
    data = open(path, "rb").read()
    n = len(data) // 4
    frames = struct.unpack("<%dH" % (n * 2), data[: n * 4])
    return [s - 32768 for s in frames[0::2]]


# Rising zero crossings of one window, with hysteresis.
def crossings(seg):
    cross, state = 0, 0
    for s in seg:
        if state <= 0 and s > 300:
            cross, state = cross + 1, 1
        elif state >= 0 and s < -300:
            state = -1
    return cross


def main():
    left = leftchannel(sys.argv[1])
    n = len(left)
    rms = math.sqrt(sum(s * s for s in left) / max(1, n))
    print("capture rms", round(rms, 1), "over", n, "frames")
    if rms < 200:
        return 1
    start = next(i for i, s in enumerate(left) if abs(s) > 500)
    heard, windows = set(), 0
    for k in range(18):  # 100-ms windows over the first bar
        freq = crossings(left[start + k * 4410 : start + (k + 1) * 4410]) * 10
        for name, f in NOTES.items():
            if abs(freq - f) <= 0.04 * f:
                heard.add(name)
                windows += 1
    print("notes heard", sorted(heard), "in", windows, "of 18 windows")
    return 0 if len(heard) >= 3 and windows >= 9 else 1


if __name__ == "__main__":
    sys.exit(main())
