"""Questions about a screenshot taken with `grim -t ppm`, for the Wayland tests.

  shot.py FILE count X Y W H RRGGBB         pixels of the area NOT of that colour
  shot.py FILE outside RRGGBB [X Y W H]...  pixels NOT of that colour outside every area
  shot.py FILE bbox RRGGBB [X Y W H]...     "L T R B" around those pixels; nothing if none
  shot.py FILE colour X Y                   "RRGGBB" of one pixel

Rows that are all one colour are compared whole, so a screen of bare
background and a few windows is read in a fraction of a second.
"""
import sys


def read_ppm(path):
    with open(path, "rb") as f:
        data = f.read()
    # P6, then width, height and maxval separated by whitespace, then one byte.
    fields, pos = [], 0
    while len(fields) < 4:
        while data[pos:pos + 1].isspace():
            pos += 1
        if data[pos:pos + 1] == b"#":
            pos = data.index(b"\n", pos)
            continue
        start = pos
        while not data[pos:pos + 1].isspace():
            pos += 1
        fields.append(data[start:pos])
    if fields[0] != b"P6" or fields[3] != b"255":
        sys.exit(f"{path}: not an 8-bit P6 picture")
    width, height = int(fields[1]), int(fields[2])
    return width, height, data[pos + 1:]


def count_in(pixels, width, height, x, y, w, h, colour):
    x0, y0 = max(0, x), max(0, y)
    x1, y1 = min(width, x + w), min(height, y + h)
    if x1 <= x0 or y1 <= y0:
        return 0
    whole = colour * (x1 - x0)
    n = 0
    for row in range(y0, y1):
        start = (row * width + x0) * 3
        seg = pixels[start:start + (x1 - x0) * 3]
        if seg == whole:
            continue
        n += sum(1 for i in range(0, len(seg), 3) if seg[i:i + 3] != colour)
    return n


def stray(pixels, width, height, colour, areas):
    """(x, y) of each pixel not of the colour and outside every area."""
    whole = colour * width
    for row in range(height):
        seg = pixels[row * width * 3:(row + 1) * width * 3]
        if seg == whole:
            continue
        for x in range(width):
            if seg[x * 3:x * 3 + 3] != colour and not any(
                    ax <= x < ax + aw and ay <= row < ay + ah for ax, ay, aw, ah in areas):
                yield x, row


def main(argv):
    width, height, pixels = read_ppm(argv[1])
    question = argv[2]
    if question == "colour":
        x, y = int(argv[3]), int(argv[4])
        print(pixels[(y * width + x) * 3:(y * width + x) * 3 + 3].hex())
        return
    if question == "count":
        x, y, w, h = (int(v) for v in argv[3:7])
        print(count_in(pixels, width, height, x, y, w, h, bytes.fromhex(argv[7])))
        return
    colour = bytes.fromhex(argv[3])
    areas = [tuple(int(v) for v in argv[i:i + 4]) for i in range(4, len(argv) - 3, 4)]
    if question == "outside":
        print(len(list(stray(pixels, width, height, colour, areas))))
    elif question == "bbox":
        points = list(stray(pixels, width, height, colour, areas))
        if points:
            xs, ys = [p[0] for p in points], [p[1] for p in points]
            print(min(xs), min(ys), max(xs) + 1, max(ys) + 1)
    else:
        sys.exit(f"unknown question {question}")


if __name__ == "__main__":
    main(sys.argv)
