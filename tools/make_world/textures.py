"""The world's small procedural textures, written as PNG with nothing but the standard library.
Each texture is one tile; the renderer repeats it across a face (MeshRenderer.textureScale)."""
import struct
import zlib

# Road paint is drawn opaque over the road: what is not paint is the road's own asphalt.
ASPHALT = (56, 56, 61, 255)


def write_png(path, width, height, pixel):
    """pixel(x, y) -> (r, g, b, a) in 0..255; rows from the top."""
    raw = bytearray()
    for y in range(height):
        raw.append(0)
        for x in range(width):
            raw.extend(bytes(pixel(x, y)))
    def chunk(kind, data):
        c = struct.pack(">I", len(data)) + kind + data
        return c + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)
    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(bytes(raw), 9)) + chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(png)


def facade(path):
    """One window bay of a building, 3 m wide and 3 m high: wall, a glazed window with a frame
    and a sill. White, so the building's colour tints the wall; the glass stays dark blue."""
    s = 64
    def px(x, y):
        wx0, wx1, wy0, wy1 = 14, 50, 12, 46
        if wx0 <= x < wx1 and wy0 <= y < wy1:
            if x in (wx0, wx1 - 1) or y in (wy0, wy1 - 1) or x == 32:
                return (235, 235, 235, 255)  # frame and mullion
            shine = 18 if (x - wx0) + (wy1 - y) < 16 else 0
            return (60 + shine, 84 + shine, 112 + shine, 255)
        if wy1 <= y < wy1 + 3 and wx0 - 2 <= x < wx1 + 2:
            return (200, 200, 200, 255)  # sill
        return (255, 255, 255, 255)
    write_png(path, s, s, px)


def road_dash(path):
    """9 m of centre line: 3 m of white dash, 6 m of asphalt, along v."""
    w, h = 8, 72
    write_png(path, w, h, lambda x, y: (240, 240, 235, 255) if y < 24 else ASPHALT)


def zebra(path):
    """One stripe pair of a zebra crossing, across u."""
    write_png(path, 16, 4, lambda x, y: (245, 245, 240, 255) if x < 8 else ASPHALT)


def water(path):
    """Gentle ripples; tinted blue by the surface's colour and drifted by ScrollUVs."""
    import math
    s = 64
    def px(x, y):
        v = 0.5 + 0.25 * math.sin(2 * math.pi * (x / s + 0.5 * math.sin(2 * math.pi * y / s))) \
            + 0.25 * math.sin(2 * math.pi * (2 * y / s + 0.3 * math.sin(2 * math.pi * x / s)))
        c = int(200 + 55 * v)
        return (c, c, c, 255)
    write_png(path, s, s, px)


def paving(path):
    """Paving slabs of a pavement, 1.25 m square, light joints."""
    s = 32
    write_png(path, s, s, lambda x, y: (205, 205, 205, 255) if x in (0, 31) or y in (0, 31) else (255, 255, 255, 255))


def bay_lines(path):
    """A coach bay seen from above: a solid outline on clear tarmac and BUS down the middle,
    one letter above the other, each glyph pixel 4 px square."""
    w, h, k = 40, 160, 4
    glyphs = {
        "B": ["1110", "1001", "1001", "1110", "1001", "1001", "1110"],
        "U": ["1001", "1001", "1001", "1001", "1001", "1001", "0110"],
        "S": ["0111", "1000", "1000", "0110", "0001", "0001", "1110"],
    }
    paint, clear = (250, 250, 245, 255), ASPHALT

    def px(x, y):
        if x < 2 or x >= w - 2 or y < 2 or y >= h - 2:
            return paint
        for n, letter in enumerate("BUS"):
            gx, gy = (x - 12) // k, (y - 30 - n * 36) // k
            if 0 <= gx < 4 and 0 <= gy < 7 and x >= 12 and y >= 30 + n * 36:
                return paint if glyphs[letter][gy][gx] == "1" else clear
        return clear
    write_png(path, w, h, px)


def make_all(folder):
    facade(folder + "/facade.png")
    road_dash(folder + "/road_dash.png")
    zebra(folder + "/zebra.png")
    water(folder + "/water.png")
    paving(folder + "/paving.png")
    bay_lines(folder + "/bay_lines.png")
