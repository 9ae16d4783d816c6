#!/usr/bin/env python3
"""Writes small seed files for the fuzz targets: make_seeds.py OUT_DIR
(OUT_DIR/model: an .eff and a .tbm with two materials each; OUT_DIR/texture: TGA and the
game's own texture file)."""
import os
import struct
import sys


def material(name, first, tris, tbm, lightmap=None, texture=b""):
    m = name.ljust(30, b"\0")
    m += struct.pack("<4f4f4ff", 1, 1, 1, 1, 1, 1, 1, 1, 0, 0, 0, 1, 0)
    m += struct.pack("<iii", 0, first, tris) + texture.ljust(30, b"\0") + struct.pack("<ii", 0, 0)
    if tbm:
        if lightmap:
            w, h, px = lightmap
            m += struct.pack("<iii", 1, w, h) + b"".join(struct.pack("<I", p) for p in px)
        else:
            m += struct.pack("<iii", 0, 0, 0)
    return m


def record(tbm):
    fixed, vsize = (162, 40) if tbm else (158, 32)
    verts = b""
    for i in range(6):
        v = [i, i * 2, -i, 0, 1, 0, 0.5, 0.5] + ([0.25, 0.75] if tbm else [])
        verts += struct.pack("<%df" % len(v), *v)
    mats = material(b"a", 0, 1, tbm, (2, 2, [0xFF000000, 0, 0x80000000, 0])) + \
        material(b"b", 3, 1, tbm, texture=b"t.tga")
    head = (b"\0" * 4 if tbm else b"") + b"seed".ljust(48, b"\0") + struct.pack("<hi", 0, 0x212)
    head += struct.pack("<iiii", fixed, 6, fixed + len(verts), 2)
    head += struct.pack("<16f", 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1)
    head += struct.pack("<3fii", 1, 1, 1, 0, 1)
    body = head + verts + mats
    return struct.pack("<i", len(body) + 4) + body


def tga(w, h, px):
    return bytes([0, 0, 2] + [0] * 9) + struct.pack("<hhBB", w, h, 32, 0x28) + \
        b"".join(struct.pack("<I", p) for p in px)


def main():
    out = sys.argv[1]
    os.makedirs(os.path.join(out, "model"), exist_ok=True)
    os.makedirs(os.path.join(out, "texture"), exist_ok=True)
    for name, code, tbm in (("seed.eff", 0xEFF, False), ("seed.tbm", 0xD7, True)):
        with open(os.path.join(out, "model", name), "wb") as f:
            f.write(struct.pack("<ii", code, 1) + record(tbm))
    image = tga(2, 2, [0xFF112233, 0x80445566, 0x00FFFFFF, 0xFFFFFFFF])
    with open(os.path.join(out, "texture", "seed.tga"), "wb") as f:
        f.write(image)
    with open(os.path.join(out, "texture", "seed.tbn"), "wb") as f:
        f.write(struct.pack("<i", 0xAEE) + b"TBN" + bytes(255 - b for b in image))


if __name__ == "__main__":
    main()
