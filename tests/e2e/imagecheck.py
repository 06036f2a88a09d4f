#!/usr/bin/env python3
"""imagecheck.py -- pixel checks of the end-to-end runs: does a screenshot show a sheet cell
at a place (colours compared in 5-6-5 space, the cell's magenta pixels skipped)?

  imagecheck.py cell SHOT SHEET CELLW CELLH CELL X Y      exit 0 when cell CELL is drawn at (X, Y)
  imagecheck.py find SHOT SHEET CELLW CELLH CELL Y X0 X1  prints every x in X0..X1 where it is
  imagecheck.py findy SHOT SHEET CELLW CELLH CELL X Y0 Y1 prints every y in Y0..Y1 where it is
  imagecheck.py box SHOT X Y                               prints the 5-6-5 colour at (X, Y)
"""
import subprocess
import sys

_cache = {}


def load(path):
    """(width, height, bytes) of a picture, through ImageMagick as 8-bit RGB."""
    if path not in _cache:
        size = subprocess.run(["identify", "-format", "%w %h", path + "[0]"], check=True,
                              stdout=subprocess.PIPE).stdout.split()
        w, h = int(size[0]), int(size[1])
        rgb = subprocess.run(["convert", path + "[0]", "-depth", "8", "rgb:-"], check=True,
                             stdout=subprocess.PIPE).stdout
        _cache[path] = (w, h, rgb[: w * h * 3])
    return _cache[path]


def px(img, x, y):
    w, h, data = img
    if not (0 <= x < w and 0 <= y < h):
        return None
    i = (y * w + x) * 3
    return (data[i] >> 3, data[i + 1] >> 2, data[i + 2] >> 3)


def cellat(shot, sheet, cw, ch, cell, x, y):
    sw = sheet[0] // cw
    cx, cy = (cell % sw) * cw, (cell // sw) * ch
    seen = 0
    for j in range(ch):
        for i in range(cw):
            p = px(sheet, cx + i, cy + j)
            if p == (31, 0, 31):
                continue
            q = px(shot, x + i, y + j)
            if q is None:
                continue
            if q != p:
                return False
            seen += 1
    return seen > 0


def main(argv):
    cmd = argv[1]
    if cmd == "box":
        print(*px(load(argv[2]), int(argv[3]), int(argv[4])))
        return 0
    shot, sheet = load(argv[2]), load(argv[3])
    cw, ch, cell = int(argv[4]), int(argv[5]), int(argv[6])
    if cmd == "cell":
        return 0 if cellat(shot, sheet, cw, ch, cell, int(argv[7]), int(argv[8])) else 1
    if cmd == "find":
        y, x0, x1 = int(argv[7]), int(argv[8]), int(argv[9])
        print(*[x for x in range(x0, x1 + 1) if cellat(shot, sheet, cw, ch, cell, x, y)])
        return 0
    if cmd == "findy":
        x, y0, y1 = int(argv[7]), int(argv[8]), int(argv[9])
        print(*[y for y in range(y0, y1 + 1) if cellat(shot, sheet, cw, ch, cell, x, y)])
        return 0
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv))
