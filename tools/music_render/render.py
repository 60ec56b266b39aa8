#!/usr/bin/env python3
"""Renders a MIDI piece to Ogg Vorbis for the browser build, which has no MIDI synthesizer.

    render.py SOUNDFONT IN.mid OUT.ogg WORKDIR [--gain G] [--quality Q]

fluidsynth renders the piece through the General MIDI soundfont; the rendering is then made the
piece's own length (up to its last event, by its tempo map), as a MIDI player loops it, so that the
compressed piece loops in time. What rings on past the end (the last notes' release and reverb) is
laid over the rendering's start, where a looping player would sound it over the next pass, so the
loop joins without a click or a gap; oggenc encodes it. The gain (0.8 unless given) is the synthesizer's output gain;
the quality is oggenc's (-1 to 10, 3 unless given).
"""
import argparse
import array
import os
import struct
import subprocess
import sys
import wave
import zlib


def midi_seconds(path):
    """Seconds from the start to the last event of any track, following tempo changes."""
    data = open(path, 'rb').read()
    if data[:4] != b'MThd':
        raise SystemExit(f'{path}: not a MIDI file')
    header_length, _, track_count, division = struct.unpack('>IHHH', data[4:14])
    if division & 0x8000:
        raise SystemExit(f'{path}: SMPTE time is not supported')
    pos = 8 + header_length
    tempos = [(0, 500000)]  # (tick, microseconds per quarter note); the file's own replace the default
    last_tick = 0
    for _ in range(track_count):
        if data[pos:pos + 4] != b'MTrk':
            raise SystemExit(f'{path}: track chunk expected at byte {pos}')
        (length,) = struct.unpack('>I', data[pos + 4:pos + 8])
        i, end, tick, status = pos + 8, pos + 8 + length, 0, 0
        while i < end:
            delta = 0
            while True:
                byte = data[i]
                i += 1
                delta = (delta << 7) | (byte & 0x7f)
                if byte < 0x80:
                    break
            tick += delta
            if data[i] >= 0x80:
                status = data[i]
                i += 1
            if status == 0xff:
                kind, size = data[i], data[i + 1]
                i += 2
                if kind == 0x51:
                    tempos.append((tick, int.from_bytes(data[i:i + 3], 'big')))
                i += size
                if kind == 0x2f:  # end of track
                    break
            elif status in (0xf0, 0xf7):
                size = 0
                while True:
                    byte = data[i]
                    i += 1
                    size = (size << 7) | (byte & 0x7f)
                    if byte < 0x80:
                        break
                i += size
            else:
                i += 1 if (status & 0xf0) in (0xc0, 0xd0) else 2
            last_tick = max(last_tick, tick)
        pos = end
    tempos.sort(key=lambda t: t[0])  # by tick alone: a tempo at tick 0 comes after the default
    seconds, at, tempo = 0.0, 0, 500000
    for tick, value in tempos:
        if tick > last_tick:
            break
        seconds += (tick - at) * tempo / division / 1e6
        at, tempo = tick, value
    return seconds + (last_tick - at) * tempo / division / 1e6


def looped(pcm, channels, frames):
    """16-bit PCM made exactly `frames` long: padded with silence when shorter, and what lies past
    the end added onto the start (wrapping as often as needed), clipped to the 16-bit range."""
    rendered = array.array('h')
    rendered.frombytes(pcm)
    if sys.byteorder == 'big':
        rendered.byteswap()
    length = frames * channels
    mixed = [0] * length
    for i, sample in enumerate(rendered):
        mixed[i % length] += sample
    out = array.array('h', (max(-32768, min(32767, v)) for v in mixed))
    if sys.byteorder == 'big':
        out.byteswap()
    return out


def main():
    parser = argparse.ArgumentParser(description='Renders a MIDI piece to Ogg Vorbis.')
    parser.add_argument('soundfont')
    parser.add_argument('source')
    parser.add_argument('target')
    parser.add_argument('workdir')
    parser.add_argument('--gain', default='0.8')
    parser.add_argument('--quality', default='3')
    args = parser.parse_args()
    soundfont, source, target, workdir = args.soundfont, args.source, args.target, args.workdir
    os.makedirs(workdir, exist_ok=True)
    os.makedirs(os.path.dirname(target) or '.', exist_ok=True)
    name = os.path.splitext(os.path.basename(source))[0]
    full = os.path.join(workdir, name + '.full.wav')
    cut = os.path.join(workdir, name + '.wav')
    subprocess.run(['fluidsynth', '-ni', '-q', '-F', full, '-r', '44100', '-g', args.gain, soundfont, source], check=True)
    seconds = midi_seconds(source)
    with wave.open(full) as r, wave.open(cut, 'wb') as w:
        if r.getsampwidth() != 2:
            raise SystemExit(f'{full}: 16-bit samples expected')
        w.setparams(r.getparams())
        frames = int(round(seconds * r.getframerate()))
        w.writeframes(looped(r.readframes(r.getnframes()), r.getnchannels(), frames).tobytes())
    # The stream's serial number comes from the file's name, not at random, so that a rebuild
    # gives the same bytes.
    serial = zlib.crc32(os.path.basename(target).encode()) & 0x7fffffff
    subprocess.run(['oggenc', '-Q', '-q', args.quality, '-s', str(serial), '-o', target, cut], check=True)


if __name__ == '__main__':
    main()
