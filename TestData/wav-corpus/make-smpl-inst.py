#!/usr/bin/env python3
"""Writes pystruct-smpl-inst-mono-44100.wav: a file with smpl and inst chunks made without Velmora's own
RIFF code, so that the reader is checked against an independent writer. Python's wave module cannot
write these chunks, hence struct. Run from this folder; the file it writes is committed."""
import math
import struct

RATE = 44100
FRAMES = 4410
# A sine of 441 Hz: 100 points per cycle, so the loop of 2000 to 3999 holds 20 whole cycles.
data = b"".join(struct.pack("<h", round(0.5 * 32767 * math.sin(2 * math.pi * n / 100))) for n in range(FRAMES))
fmt = struct.pack("<HHIIHH", 1, 1, RATE, RATE * 2, 2, 16)
# Manufacturer, product, period, unity note 69, pitch fraction 0x40000000 (25 cents above), SMPTE format and
# offset, one loop, no sampler data; then the loop: cue 0, forward, 2000 to 3999, fraction 0, for ever.
smpl = struct.pack("<9I", 0, 0, round(1e9 / RATE), 69, 0x40000000, 0, 0, 1, 0)
smpl += struct.pack("<6I", 0, 0, 2000, 3999, 0, 0)
# Unshifted note 69, fine tune -25 cents, gain -6 dB, keys 60 to 76, velocities 1 to 127.
inst = struct.pack("<BbbBBBB", 69, -25, -6, 60, 76, 1, 127)


def chunk(name, payload):
    return name + struct.pack("<I", len(payload)) + payload + (b"\0" if len(payload) % 2 else b"")


body = b"WAVE" + chunk(b"fmt ", fmt) + chunk(b"data", data) + chunk(b"smpl", smpl) + chunk(b"inst", inst)
with open("pystruct-smpl-inst-mono-44100.wav", "wb") as out:
    out.write(b"RIFF" + struct.pack("<I", len(body)) + body)
