#!/usr/bin/env python3
"""Writes the program icon in the sizes each platform takes, into
assets/icons: MAINICON.ico for the Windows programs and the Qt window, and
luntram-<n>.png for the desktop's icon theme (hicolor).

The picture: a silver tile with four candles stepping down from left to
right, each level of the averaging ladder opened lower than the one before,
the last one green where the basket closes in profit, under a dashed blue
profit line. It is drawn in the 16 VGA colours on a grid of 32 x 32 units
and laid on each size's pixels unit edge by unit edge, so at 32 pixels every
unit is one pixel and the larger sizes keep its sharp edges; at 16 pixels a
plainer picture of the same kind on a grid of its own.

The ICO holds the 16-colour 32 x 32 image first, so that it stays icon
resource 1 of the program files as before (744 bytes: a 40-byte
BITMAPINFOHEADER with the height doubled for the mask, the 16-entry palette,
the bottom-up colour rows, the bottom-up 1-bit transparency mask); then the
same kind of image at 16, 24 and 48 pixels, for title bars, lists and
Explorer; and the 256-pixel image as PNG, which is how Windows takes that
size. The PNGs are 4-bit indexed with a transparent entry. Only the standard
library is used, and the PNG data is stored in uncompressed deflate blocks
written here, so the output depends on no zlib build and a test can compare
it byte for byte with the committed files.

Usage: tools/gen_icon.py [output folder]   (default assets/icons)
"""
import struct
import sys
import zlib
from pathlib import Path

ICO_SIZES = (32, 16, 24, 48, 256)
# Windows reads images of this size and above from PNG data.
ICO_PNG_FROM = 256
THEME_SIZES = (16, 24, 32, 48, 64, 128, 256)

# The 16 VGA colours in their usual index order, as (red, green, blue).
PALETTE = [
    (0x00, 0x00, 0x00), (0x80, 0x00, 0x00), (0x00, 0x80, 0x00), (0x80, 0x80, 0x00),
    (0x00, 0x00, 0x80), (0x80, 0x00, 0x80), (0x00, 0x80, 0x80), (0xC0, 0xC0, 0xC0),
    (0x80, 0x80, 0x80), (0xFF, 0x00, 0x00), (0x00, 0xFF, 0x00), (0xFF, 0xFF, 0x00),
    (0x00, 0x00, 0xFF), (0xFF, 0x00, 0xFF), (0x00, 0xFF, 0xFF), (0xFF, 0xFF, 0xFF),
]
BLACK, GRAY, SILVER, RED, LIME, BLUE, WHITE = 0, 8, 7, 9, 10, 12, 15
TRANSPARENT = None
# The directory's colour count of every image, as the program file has
# always recorded it; readers take the depth from the bit count.
DIRECTORY_COLOUR_COUNT = 4
BITS_PER_PIXEL = 4


class Design:
    """The picture on a grid of units: a tile `margin` units in from the
    grid's edge, the dashed profit line on one row, and candles given as
    left edge, wick top, body top, body bottom, wick bottom, body colour."""

    def __init__(self, grid, margin, profit_row, candle_width, candles):
        self.grid = grid
        self.margin = margin
        self.profit_row = profit_row
        self.candle_width = candle_width
        self.candles = candles


# The picture as drawn at 32 pixels, and laid on larger grids and on 24.
LARGE = Design(32, 1, 8, 5, [
    (4, 4, 6, 12, 14, RED),
    (10, 9, 11, 17, 19, RED),
    (16, 14, 16, 22, 24, RED),
    (22, 11, 13, 25, 27, LIME),
])
# At 16 pixels four candles with an outline do not fit apart: three do, on a
# tile that fills the square.
SMALL = Design(16, 0, 4, 3, [
    (2, 2, 3, 7, 8, RED),
    (6, 5, 6, 10, 11, RED),
    (10, 4, 5, 12, 13, LIME),
])


def draw(size: int) -> list[list]:
    """The picture at size x size pixels as rows of palette indices, top row
    first."""
    design = SMALL if size <= SMALL.grid else LARGE
    pixels = [[TRANSPARENT] * size for _ in range(size)]

    def edge(unit: int) -> int:
        # The pixel nearest to a unit edge, halves rounded up.
        return (2 * unit * size + design.grid) // (2 * design.grid)

    def fill(left, top, right, bottom, colour):
        # Units left..right and top..bottom inclusive, never thinner than a
        # pixel.
        x0, y0 = edge(left), edge(top)
        x1, y1 = max(edge(right + 1), x0 + 1), max(edge(bottom + 1), y0 + 1)
        for y in range(y0, y1):
            for x in range(x0, x1):
                pixels[y][x] = colour

    # Tile with a raised edge: white top and left, gray bottom and right,
    # black outline, corners cut.
    near, far = design.margin, design.grid - 1 - design.margin
    fill(near, near, far, far, BLACK)
    fill(near + 1, near + 1, far - 1, far - 1, WHITE)
    fill(near + 2, near + 2, far - 1, far - 1, GRAY)
    fill(near + 2, near + 2, far - 2, far - 2, SILVER)
    for x, y in [(near, near), (far, near), (near, far), (far, far)]:
        fill(x, y, x, y, TRANSPARENT)

    for x in range(near + 2, far - 2, 3):
        fill(x, design.profit_row, x + 1, design.profit_row, BLUE)

    for left, wick_top, body_top, body_bottom, wick_bottom, colour in design.candles:
        right = left + design.candle_width - 1
        middle = left + design.candle_width // 2
        fill(middle, wick_top, middle, wick_bottom, BLACK)
        fill(left, body_top, right, body_bottom, BLACK)
        fill(left + 1, body_top + 1, right - 1, body_bottom - 1, colour)
    return pixels


def padded_to_four(count: int) -> int:
    return (count + 3) // 4 * 4


def nibbles(indices) -> bytes:
    assert len(indices) % 2 == 0
    return bytes((indices[x] << 4) | indices[x + 1] for x in range(0, len(indices), 2))


def bitmap_image(pixels) -> bytes:
    size = len(pixels)
    xor_row_bytes = padded_to_four(size // 2)
    and_row_bytes = padded_to_four((size + 7) // 8)
    image_size = (xor_row_bytes + and_row_bytes) * size
    header = struct.pack("<IiiHHIIiiII", 40, size, 2 * size, 1, BITS_PER_PIXEL, 0, image_size,
                         0, 0, 0, 0)
    palette = b"".join(struct.pack("<BBBB", b, g, r, 0) for r, g, b in PALETTE)
    xor = bytearray()
    mask = bytearray()
    for row in reversed(pixels):  # bottom-up
        colours = nibbles([BLACK if p is TRANSPARENT else p for p in row])
        xor += colours.ljust(xor_row_bytes, b"\0")
        bits = 0
        for p in row:
            bits = (bits << 1) | (p is TRANSPARENT)
        mask_bits = (size + 7) // 8 * 8
        mask += (bits << (mask_bits - size)).to_bytes(mask_bits // 8, "big").ljust(
            and_row_bytes, b"\0")
    return header + palette + bytes(xor) + bytes(mask)


def stored_zlib(data: bytes) -> bytes:
    """A zlib stream of uncompressed deflate blocks."""
    limit = 0xFFFF
    out = bytearray(b"\x78\x01")  # deflate, 32 KB window, no dictionary
    for start in range(0, len(data), limit):
        block = data[start:start + limit]
        last = start + limit >= len(data)
        out += struct.pack("<BHH", last, len(block), len(block) ^ 0xFFFF) + block
    return bytes(out + struct.pack(">I", zlib.adler32(data)))


def png_image(pixels) -> bytes:
    def chunk(kind: bytes, data: bytes) -> bytes:
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))

    # Entry 0 is transparent, the others the picture's colours in VGA order.
    colours = sorted({p for row in pixels for p in row if p is not TRANSPARENT})
    assert len(colours) < 16
    index = {TRANSPARENT: 0, **{p: i + 1 for i, p in enumerate(colours)}}
    raw = bytearray()
    for row in pixels:
        raw.append(0)  # filter: none
        raw += nibbles([index[p] for p in row])
    size = len(pixels)
    header = struct.pack(">IIBBBBB", size, size, BITS_PER_PIXEL, 3, 0, 0, 0)  # indexed
    palette = bytes((0, 0, 0)) + b"".join(bytes(PALETTE[p]) for p in colours)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"PLTE", palette) +
            chunk(b"tRNS", b"\0") + chunk(b"IDAT", stored_zlib(bytes(raw))) +
            chunk(b"IEND", b""))


def ico_bytes() -> bytes:
    images = [
        png_image(draw(size)) if size >= ICO_PNG_FROM else bitmap_image(draw(size))
        for size in ICO_SIZES
    ]
    assert len(images[ICO_SIZES.index(32)]) == 744
    directory = struct.pack("<HHH", 0, 1, len(images))
    offset = len(directory) + 16 * len(images)
    for size, image in zip(ICO_SIZES, images):
        # A width or height of 0 stands for 256.
        side = size % 256
        directory += struct.pack("<BBBBHHII", side, side, DIRECTORY_COLOUR_COUNT, 0, 1,
                                 BITS_PER_PIXEL, len(image), offset)
        offset += len(image)
    return directory + b"".join(images)


def main() -> None:
    folder = Path(sys.argv[1] if len(sys.argv) > 1 else "assets/icons")
    folder.mkdir(parents=True, exist_ok=True)
    (folder / "MAINICON.ico").write_bytes(ico_bytes())
    for size in THEME_SIZES:
        (folder / f"luntram-{size}.png").write_bytes(png_image(draw(size)))


if __name__ == "__main__":
    main()
