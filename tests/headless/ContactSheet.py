#!/usr/bin/env python3
"""contact_sheet refuses a blank shot and names it, and lays out shots with something in them.
    ContactSheet.py CONTACT_SHEET WORKDIR"""
import os
import random
import struct
import subprocess
import sys
import zlib


def png(path, w, h, pixel):
    rows = b"".join(b"\0" + bytes(c for x in range(w) for c in pixel(x, y)) for y in range(h))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 2, 0, 0, 0))
                + chunk(b"IDAT", zlib.compress(rows)) + chunk(b"IEND", b""))


def main(tool, work):
    os.makedirs(work, exist_ok=True)
    rnd = random.Random(7)
    flat, almost, busy = (os.path.join(work, n) for n in ("flat.png", "almost.png", "busy.png"))
    png(flat, 60, 100, lambda x, y: (128, 128, 128))
    # A flat grey with a little noise, like a screen that drew nothing but its clear colour.
    png(almost, 60, 100, lambda x, y: (128 + rnd.randint(-3, 3),) * 3)
    png(busy, 60, 100, lambda x, y: (x * 4, y * 2, 255 - x * 4))
    failures = []
    cases = [  # shots, expected exit, what stderr must say
        (["busy=" + busy, "flat=" + flat], 1, "flat.png (flat) is blank"),
        (["almost=" + almost], 1, "almost.png (almost) is blank"),
        (["busy=" + busy, "again=" + busy], 0, ""),
        (["nothing"], 2, "is not CAPTION=SHOT.png"),
    ]
    for shots, code, says in cases:
        out = os.path.join(work, "sheet.png")
        if os.path.exists(out):
            os.remove(out)
        done = subprocess.run([tool, out, "--cell", "30", "--thumbs", os.path.join(work, "small")] + shots,
                              stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
        if done.returncode != code or says not in done.stderr:
            failures.append("%s: exit %d, stderr %r (expected exit %d saying %r)" % (shots, done.returncode,
                                                                                    done.stderr, code, says))
        if code == 0 and not (os.path.exists(out) and os.path.exists(os.path.join(work, "small", "busy.png"))):
            failures.append("%s: no sheet or no small shot written" % shots)
        if code != 0 and os.path.exists(out):
            failures.append("%s: a sheet was written although a shot was refused" % shots)
    for f in failures:
        print("FAIL", f)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1], sys.argv[2]))
