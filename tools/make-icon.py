#!/usr/bin/env python3
"""Writes the program icon, shell/Tavik.ico: one 32 x 32 image in 16 colours (4 bits per pixel,
the standard Windows VGA palette), a bicycle drawn in white on black.

    python3 tools/make-icon.py shell/Tavik.ico
"""

import struct
import sys

# '#' is white, '.' is black; the top row comes first.
PICTURE = [
    "................................",
    "................................",
    "................................",
    "................................",
    "................................",
    "................................",
    "................................",
    "................................",
    "................................",
    "................................",
    "...................####.........",
    "...........#####....#...........",
    ".............#.......#..........",
    ".............#########..........",
    "......#####.#.#.....######......",
    "....###...###.#....####..###....",
    "...##......####...##..#....##...",
    "...#......#..##...#...#.....#...",
    "..##.....#...##..##...#.....##..",
    "..#......#....####.....#.....#..",
    "..#.....########.#.....#.....#..",
    "..#...........#..#...........#..",
    "..##.........##..##.........##..",
    "...#.........#....#.........#...",
    "...##.......##....##.......##...",
    "....###...###......###...###....",
    "......#####..........#####......",
    "################################",
    "................................",
    "................................",
    "................................",
    "................................",
]

# The 16-colour palette of Windows, index order as its 16-colour icons have it.
PALETTE = [
    (0x00, 0x00, 0x00), (0x80, 0x00, 0x00), (0x00, 0x80, 0x00), (0x80, 0x80, 0x00),
    (0x00, 0x00, 0x80), (0x80, 0x00, 0x80), (0x00, 0x80, 0x80), (0xC0, 0xC0, 0xC0),
    (0x80, 0x80, 0x80), (0xFF, 0x00, 0x00), (0x00, 0xFF, 0x00), (0xFF, 0xFF, 0x00),
    (0x00, 0x00, 0xFF), (0xFF, 0x00, 0xFF), (0x00, 0xFF, 0xFF), (0xFF, 0xFF, 0xFF),
]
BLACK, WHITE = 0, 15
SIZE = 32


def image_bytes():
    """The icon image: BITMAPINFOHEADER, palette, colour bits, then the transparency mask."""
    assert len(PICTURE) == SIZE and all(len(row) == SIZE for row in PICTURE)
    colour_row = SIZE // 2  # two pixels a byte; 16 bytes is already a multiple of 4
    mask_row = 4            # 32 one-bit pixels, padded to 4 bytes
    header = struct.pack(
        "<IiiHHIIiiII",
        40,                 # biSize
        SIZE,               # biWidth
        SIZE * 2,           # biHeight: colour bits and mask together
        1,                  # biPlanes
        4,                  # biBitCount
        0,                  # biCompression: BI_RGB
        SIZE * (colour_row + mask_row),
        0, 0,               # resolution
        16, 0)              # colours used, colours important
    palette = b"".join(bytes((b, g, r, 0)) for r, g, b in PALETTE)
    colours = bytearray()
    for row in reversed(PICTURE):  # bottom-up
        indices = [WHITE if c == "#" else BLACK for c in row]
        colours += bytes(indices[i] << 4 | indices[i + 1] for i in range(0, SIZE, 2))
    mask = bytes(SIZE * mask_row)  # every pixel opaque
    return header + palette + bytes(colours) + mask


def icon_file():
    image = image_bytes()
    directory = struct.pack("<HHH", 0, 1, 1)  # reserved, type icon, one image
    entry = struct.pack("<BBBBHHII", SIZE, SIZE, 16, 0, 1, 4, len(image), 6 + 16)
    return directory + entry + image


if __name__ == "__main__":
    with open(sys.argv[1] if len(sys.argv) > 1 else "shell/Tavik.ico", "wb") as out:
        out.write(icon_file())
