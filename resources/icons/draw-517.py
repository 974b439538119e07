#!/usr/bin/env python3
"""Draws icon 517, the program's icon: a pull-off test dolly glued on a coated plate, with the
arrow of the pull above it. The pictures are drawn below one character a pixel; running the
script writes 517.ico beside it (32 x 32 and 16 x 16, 24-bit colour with a transparency mask),
and the same pictures as the PNG files of the desktop's icon theme: zd-zedo-16.png,
zd-zedo-32.png and zd-zedo-64.png (the large picture with each pixel doubled).
"""

import pathlib
import struct
import zlib

COLOURS = {
    "K": (0x00, 0x00, 0x00),  # outline
    "R": (0xC0, 0x10, 0x10),  # arrow of the pull
    "D": (0x40, 0x48, 0x50),  # dolly, shaded side
    "S": (0x90, 0x9C, 0xA8),  # dolly, steel
    "L": (0xD0, 0xD8, 0xE0),  # dolly, top face
    "W": (0xFF, 0xFF, 0xFF),  # dolly, highlight
    "C": (0xE0, 0x70, 0x20),  # coating
    "B": (0x70, 0x60, 0x50),  # plate
}
TRANSPARENT = "."

LARGE = """
................................
...............KK...............
..............KRRK..............
.............KRRRRK.............
............KRRRRRRK............
...........KRRRRRRRRK...........
..........KKKKRRRRKKKK..........
.............KRRRRK.............
.............KRRRRK.............
.............KRRRRK.............
.............KDDDDK.............
.............KDSSDK.............
........KKKKKKKKKKKKKKKK........
.......KLLLLLLLLLLLLLLLLK.......
.......KWLLLLLLLLLLLLLLSK.......
.......KWLLSSSSSSSSSSSSDK.......
.......KWLSSSSSSSSSSSSSDK.......
.......KWLSSSSSSSSSSSSSDK.......
.......KWLSSSSSSSSSSSSSDK.......
.......KWLSSSSSSSSSSSSSDK.......
.......KLSSSSSSSSSSSSSSDK.......
.......KDDDDDDDDDDDDDDDDK.......
..KKKKKKKKKKKKKKKKKKKKKKKKKKKK..
..KCCCCCCCCCCCCCCCCCCCCCCCCCCK..
..KCCCCCCCCCCCCCCCCCCCCCCCCCCK..
..KBBBBBBBBBBBBBBBBBBBBBBBBBBK..
..KBBBBBBBBBBBBBBBBBBBBBBBBBBK..
..KBBBBBBBBBBBBBBBBBBBBBBBBBBK..
..KBBBBBBBBBBBBBBBBBBBBBBBBBBK..
..KKKKKKKKKKKKKKKKKKKKKKKKKKKK..
................................
................................
"""

SMALL = """
................
.......KK.......
......KRRK......
.....KRRRRK.....
....KKKRRKKK....
......KRRK......
......KDDK......
....KKKKKKKK....
....KLLLLLSK....
....KWSSSSDK....
....KWSSSSDK....
....KDDDDDDK....
.KKKKKKKKKKKKKK.
.KCCCCCCCCCCCCK.
.KBBBBBBBBBBBBK.
.KKKKKKKKKKKKKK.
"""


def rows_of(art, size):
    rows = art.strip().splitlines()
    assert len(rows) == size and all(len(row) == size for row in rows), "picture is not square"
    return rows


def icon_image(rows):
    """One picture of the icon file: the information header (height doubled for the mask),
    the colour pixels and the mask, both bottom-up; transparent pixels are black with mask 1."""
    size = len(rows)
    colour = bytearray()
    mask = bytearray()
    mask_stride = (size + 31) // 32 * 4
    for row in reversed(rows):
        bits = bytearray(mask_stride)
        for x, pixel in enumerate(row):
            if pixel == TRANSPARENT:
                colour += bytes(3)
                bits[x // 8] |= 0x80 >> (x % 8)
            else:
                red, green, blue = COLOURS[pixel]
                colour += bytes((blue, green, red))
        colour += bytes(-len(colour) % 4)
        mask += bits
    header = struct.pack("<IiiHHIIiiII", 40, size, 2 * size, 1, 24, 0, len(colour) + len(mask), 0, 0, 0, 0)
    return header + colour + mask


def icon_file(pictures):
    images = [icon_image(rows) for rows in pictures]
    out = struct.pack("<HHH", 0, 1, len(images))
    offset = 6 + 16 * len(images)
    for rows, image in zip(pictures, images):
        size = len(rows)
        out += struct.pack("<BBBBHHII", size, size, 0, 0, 1, 24, len(image), offset)
        offset += len(image)
    return out + b"".join(images)


def scaled(rows, factor):
    return ["".join(pixel * factor for pixel in row) for row in rows for _ in range(factor)]


def png_file(rows):
    """An 8-bit RGBA PNG of the picture; transparent pixels have alpha 0."""
    size = len(rows)
    raw = bytearray()
    for row in rows:
        raw.append(0)  # no filter
        for pixel in row:
            raw += bytes(4) if pixel == TRANSPARENT else bytes(COLOURS[pixel]) + b"\xff"

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))

    header = struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(bytes(raw), 9)) + \
        chunk(b"IEND", b"")


if __name__ == "__main__":
    large, small = rows_of(LARGE, 32), rows_of(SMALL, 16)
    folder = pathlib.Path(__file__).parent
    (folder / "517.ico").write_bytes(icon_file([large, small]))
    for rows in (small, large, scaled(large, 2)):
        (folder / ("zd-zedo-%d.png" % len(rows))).write_bytes(png_file(rows))
