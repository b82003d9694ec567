#!/usr/bin/env python3
"""Writes the program icon MAINICON: ui/app/resources/MAINICON.ico and
ui/app/resources/luntram.png, both 32 x 32 in the 16 VGA colours.

The picture: a silver tile with four candles stepping down from left to
right, each level of the averaging ladder opened lower than the one before,
the last one green where the basket closes in profit, under a dashed blue
profit line.

The ICO holds one 4-bit image, as the Windows resource compiler and Qt's
ico reader expect it: a 40-byte BITMAPINFOHEADER (height doubled for the
mask), the 16-entry palette, the bottom-up colour rows and the bottom-up
1-bit transparency mask, 744 bytes. The PNG is the same picture with an
alpha channel, for the desktop's icon theme. Only the standard library is
used, and the PNG data is stored uncompressed (deflate level 0), so the
output does not depend on the zlib build and a test can compare it byte for
byte with the committed files.

Usage: tools/gen_icon.py [output folder]   (default ui/app/resources)
"""
import struct
import sys
import zlib
from pathlib import Path

SIZE = 32

# The 16 VGA colours in their usual index order, as (red, green, blue).
PALETTE = [
    (0x00, 0x00, 0x00), (0x80, 0x00, 0x00), (0x00, 0x80, 0x00), (0x80, 0x80, 0x00),
    (0x00, 0x00, 0x80), (0x80, 0x00, 0x80), (0x00, 0x80, 0x80), (0xC0, 0xC0, 0xC0),
    (0x80, 0x80, 0x80), (0xFF, 0x00, 0x00), (0x00, 0xFF, 0x00), (0xFF, 0xFF, 0x00),
    (0x00, 0x00, 0xFF), (0xFF, 0x00, 0xFF), (0x00, 0xFF, 0xFF), (0xFF, 0xFF, 0xFF),
]
BLACK, MAROON, GREEN, GRAY, SILVER, RED, LIME, BLUE, WHITE = 0, 1, 2, 8, 7, 9, 10, 12, 15
TRANSPARENT = None

# Candles: left edge, wick top, body top, body bottom, wick bottom, body colour.
CANDLES = [
    (4, 4, 6, 12, 14, RED),
    (10, 9, 11, 17, 19, RED),
    (16, 14, 16, 22, 24, RED),
    (22, 11, 13, 25, 27, LIME),
]
CANDLE_WIDTH = 5
PROFIT_LINE_ROW = 8


def draw() -> list[list]:
    """The picture as rows of palette indices, top row first."""
    pixels = [[TRANSPARENT] * SIZE for _ in range(SIZE)]

    def fill(left, top, right, bottom, colour):
        for y in range(top, bottom + 1):
            for x in range(left, right + 1):
                pixels[y][x] = colour

    # Tile with a raised edge: white top and left, gray bottom and right,
    # black outline, corners cut.
    fill(1, 1, 30, 30, BLACK)
    fill(2, 2, 29, 29, WHITE)
    fill(3, 3, 29, 29, GRAY)
    fill(3, 3, 28, 28, SILVER)
    for x, y in [(1, 1), (30, 1), (1, 30), (30, 30)]:
        pixels[y][x] = TRANSPARENT

    for x in range(3, 29, 3):
        fill(x, PROFIT_LINE_ROW, x + 1, PROFIT_LINE_ROW, BLUE)

    for left, wick_top, body_top, body_bottom, wick_bottom, colour in CANDLES:
        middle = left + CANDLE_WIDTH // 2
        fill(middle, wick_top, middle, wick_bottom, BLACK)
        fill(left, body_top, left + CANDLE_WIDTH - 1, body_bottom, BLACK)
        fill(left + 1, body_top + 1, left + CANDLE_WIDTH - 2, body_bottom - 1, colour)
    return pixels


def ico_bytes(pixels) -> bytes:
    xor_row_bytes = SIZE // 2  # two 4-bit pixels a byte; 16 is a multiple of 4
    and_row_bytes = SIZE // 8  # 4: already a multiple of 4
    image_size = xor_row_bytes * SIZE + and_row_bytes * SIZE
    header = struct.pack("<IiiHHIIiiII", 40, SIZE, 2 * SIZE, 1, 4, 0, image_size, 0, 0, 0, 0)
    palette = b"".join(struct.pack("<BBBB", b, g, r, 0) for r, g, b in PALETTE)
    xor = bytearray()
    mask = bytearray()
    for row in reversed(pixels):  # bottom-up
        indices = [BLACK if p is TRANSPARENT else p for p in row]
        xor += bytes((indices[x] << 4) | indices[x + 1] for x in range(0, SIZE, 2))
        bits = 0
        for p in row:
            bits = (bits << 1) | (p is TRANSPARENT)
        mask += bits.to_bytes(and_row_bytes, "big")
    image = header + palette + bytes(xor) + bytes(mask)
    assert len(image) == 744
    # The colour count field is 4 (not 16), as in the group directory that
    # the program file carries; readers take the depth from the bit count.
    directory = struct.pack("<HHH", 0, 1, 1)
    entry = struct.pack("<BBBBHHII", SIZE, SIZE, 4, 0, 1, 4, len(image), 6 + 16)
    return directory + entry + image


def png_bytes(pixels) -> bytes:
    def chunk(kind: bytes, data: bytes) -> bytes:
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))

    raw = bytearray()
    for row in pixels:
        raw.append(0)  # filter: none
        for p in row:
            raw += bytes((0, 0, 0, 0)) if p is TRANSPARENT else bytes(PALETTE[p] + (255,))
    header = struct.pack(">IIBBBBB", SIZE, SIZE, 8, 6, 0, 0, 0)  # 8-bit RGBA
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) +
            chunk(b"IDAT", zlib.compress(bytes(raw), 0)) + chunk(b"IEND", b""))


def main() -> None:
    folder = Path(sys.argv[1] if len(sys.argv) > 1 else "ui/app/resources")
    folder.mkdir(parents=True, exist_ok=True)
    pixels = draw()
    (folder / "MAINICON.ico").write_bytes(ico_bytes(pixels))
    (folder / "luntram.png").write_bytes(png_bytes(pixels))


if __name__ == "__main__":
    main()
