# race_pixels.py -- pixel checks of the race end-to-end tests on screenshots and reference frames
#
#   race_pixels.py count FILE X Y W H R G B TOLERANCE
#       prints how many pixels of the rectangle are within TOLERANCE of (R, G, B) on every channel
#   race_pixels.py differ FILE_A FILE_B X Y W H [--except X Y W H]...
#       prints how many pixels of the rectangle differ between the two pictures,
#       leaving out the pixels of every --except rectangle
#
# Coordinates are window pixels, origin top-left. Any format PIL reads (PNG, PPM).
import sys

from PIL import Image


def rgb(path):
    return Image.open(path).convert("RGB")


def rectangles(numbers):
    return [tuple(int(n) for n in numbers[i:i + 4]) for i in range(0, len(numbers), 4)]


def inside(x, y, rect):
    rx, ry, rw, rh = rect
    return rx <= x < rx + rw and ry <= y < ry + rh


def count(path, x0, y0, w, h, r, g, b, tolerance):
    pixels = rgb(path).load()
    return sum(1 for y in range(y0, y0 + h) for x in range(x0, x0 + w)
               if all(abs(c - e) <= tolerance for c, e in zip(pixels[x, y], (r, g, b))))


def differ(path_a, path_b, x0, y0, w, h, left_out):
    a, b = rgb(path_a).load(), rgb(path_b).load()
    return sum(1 for y in range(y0, y0 + h) for x in range(x0, x0 + w)
               if a[x, y] != b[x, y] and not any(inside(x, y, rect) for rect in left_out))


def main(args):
    if len(args) == 10 and args[0] == "count":
        print(count(args[1], *(int(n) for n in args[2:])))
    elif len(args) >= 7 and args[0] == "differ" and all(n == "--except" for n in args[7::5]) \
            and len(args[7:]) % 5 == 0:
        left_out = rectangles([n for i, n in enumerate(args[7:]) if i % 5 != 0])
        print(differ(args[1], args[2], *(int(n) for n in args[3:7]), left_out))
    else:
        sys.exit("usage: see the top of " + sys.argv[0])


if __name__ == "__main__":
    main(sys.argv[1:])
