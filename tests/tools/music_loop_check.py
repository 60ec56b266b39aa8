#!/usr/bin/env python3
"""Checks the build's music renderings as the game loops them.

    music_loop_check.py PIECE.ogg...

Each piece is decoded with oggdec and must have no silence longer than half a second anywhere in
its loop (the join included), and its loop seam, the step from its last sample back to its first,
must be no larger than the piece's own 99th-percentile step between neighbouring samples, in every
channel. Prints the figures; exits 1 when a piece fails.
"""
import array
import os
import subprocess
import sys
import tempfile
import wave

SILENCE_LEVEL = 33  # |sample| at or below this (-60 dBFS) is silence
LONGEST_SILENCE_SECONDS = 0.5


def decode(path, workdir):
    target = os.path.join(workdir, os.path.basename(path) + '.wav')
    subprocess.run(['oggdec', '-Q', '-b', '16', '-o', target, path], check=True)
    with wave.open(target) as w:
        samples = array.array('h')
        samples.frombytes(w.readframes(w.getnframes()))
        if sys.byteorder == 'big':
            samples.byteswap()
        return samples, w.getnchannels(), w.getframerate()


def longest_silence(samples, channels):
    """The longest run of frames, in frames, with every channel silent, counted round the loop."""
    frames = len(samples) // channels
    silent = [all(abs(samples[f * channels + c]) <= SILENCE_LEVEL for c in range(channels)) for f in range(frames)]
    if all(silent):
        return frames
    # Start counting just after a sounding frame so that a run over the join is counted whole.
    start = next(f for f in range(frames) if not silent[f]) + 1
    longest = run = 0
    for k in range(frames):
        if silent[(start + k) % frames]:
            run += 1
            longest = max(longest, run)
        else:
            run = 0
    return longest


def seam(samples, channels, c):
    """The join's step and the 99th-percentile step of channel c."""
    channel = samples[c::channels]
    steps = sorted(abs(channel[i] - channel[i - 1]) for i in range(1, len(channel)))
    return abs(channel[0] - channel[-1]), steps[int(0.99 * (len(steps) - 1))]


def main():
    failed = False
    with tempfile.TemporaryDirectory() as workdir:
        for path in sys.argv[1:]:
            samples, channels, rate = decode(path, workdir)
            name = os.path.basename(path)
            silence = longest_silence(samples, channels) / rate
            print(f'{name}: {len(samples) // channels / rate:.3f} s, longest silence {silence:.3f} s')
            if silence > LONGEST_SILENCE_SECONDS:
                print(f'{name}: FAIL: silent for {silence:.3f} s (more than {LONGEST_SILENCE_SECONDS} s)')
                failed = True
            for c in range(channels):
                step, p99 = seam(samples, channels, c)
                print(f'{name}: channel {c}: loop seam step {step}, 99th-percentile step {p99}')
                if step > p99:
                    print(f'{name}: FAIL: the loop seam steps {step}, above the piece\'s 99th percentile {p99}')
                    failed = True
    return 1 if failed else 0


if __name__ == '__main__':
    sys.exit(main())
