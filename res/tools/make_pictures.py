#!/usr/bin/env python3
"""Draws Penwright's pictures and writes them as XPM data to res/pictures.cpp.

Every picture is drawn here, pixel by pixel or with a few shapes, in the
16 colours of the old desktop palette. Tool-button glyphs get a grey twin
(the same picture in the four interface greys). Run it from anywhere:
    python3 res/tools/make_pictures.py
"""
import math
import os

# Palette: key -> colour (None: transparent).
PALETTE = {
    '.': None,
    'k': '#000000', 'D': '#808080', 'L': '#C0C0C0', 'w': '#FFFFFF',
    'r': '#FF0000', 'R': '#800000', 'y': '#FFFF00', 'Y': '#808000',
    'g': '#00FF00', 'G': '#008000', 'c': '#00FFFF', 'C': '#008080',
    'b': '#0000FF', 'B': '#000080', 'm': '#FF00FF', 'M': '#800080',
}
ID_FONTGLYPH = 1200
GREYS = ['k', 'D', 'L', 'w']  # the interface greys, dark to light
GREY_LEVEL = {'k': 0, 'D': 128, 'L': 192, 'w': 255}


class Canvas:
    def __init__(self, w, h, fill='.'):
        self.w, self.h = w, h
        self.px = [[fill] * w for _ in range(h)]

    def put(self, x, y, c):
        if 0 <= x < self.w and 0 <= y < self.h:
            self.px[y][x] = c

    def stamp(self, x0, y0, rows):
        """Pixel art; '.' leaves the canvas as it is."""
        for dy, row in enumerate(rows):
            for dx, c in enumerate(row):
                if c != '.':
                    self.put(x0 + dx, y0 + dy, c)

    def rect(self, x0, y0, x1, y1, c, fill=None):
        for y in range(y0, y1 + 1):
            for x in range(x0, x1 + 1):
                edge = x in (x0, x1) or y in (y0, y1)
                if edge:
                    self.put(x, y, c)
                elif fill:
                    self.put(x, y, fill)

    def line(self, x0, y0, x1, y1, c, width=1):
        n = max(abs(x1 - x0), abs(y1 - y0), 1)
        for i in range(n + 1):
            x = round(x0 + (x1 - x0) * i / n)
            y = round(y0 + (y1 - y0) * i / n)
            for ox in range(width):
                for oy in range(width):
                    self.put(x + ox, y + oy, c)

    def disc(self, cx, cy, r, c):
        for y in range(self.h):
            for x in range(self.w):
                if (x - cx) ** 2 + (y - cy) ** 2 <= r * r:
                    self.put(x, y, c)

    def ring(self, cx, cy, r, c, inner=None):
        """A one-pixel outline of radius r, filled with inner when given."""
        for y in range(self.h):
            for x in range(self.w):
                d = math.hypot(x - cx, y - cy)
                if d <= r + 0.5:
                    if d > r - 0.6:
                        self.put(x, y, c)
                    elif inner:
                        self.put(x, y, inner)

    def polygon(self, pts, c):
        for y in range(self.h):
            for x in range(self.w):
                if inside(pts, x + 0.5, y + 0.5):
                    self.put(x, y, c)

    def rows(self):
        return [''.join(r) for r in self.px]


def inside(pts, x, y):
    res = False
    j = len(pts) - 1
    for i in range(len(pts)):
        (xi, yi), (xj, yj) = pts[i], pts[j]
        if (yi > y) != (yj > y) and x < (xj - xi) * (y - yi) / (yj - yi) + xi:
            res = not res
        j = i
    return res


def art(rows, w, h):
    assert len(rows) == h, (len(rows), h)
    for r in rows:
        assert len(r) == w, (r, len(r), w)
    c = Canvas(w, h)
    c.stamp(0, 0, rows)
    return c


def grey_of(key):
    """The nearest interface grey to a colour's brightness."""
    if PALETTE[key] is None:
        return '.'
    v = int(PALETTE[key][1:], 16)
    r, g, b = v >> 16, (v >> 8) & 255, v & 255
    lum = 0.299 * r + 0.587 * g + 0.114 * b
    return min(GREYS, key=lambda k: abs(GREY_LEVEL[k] - lum))


def greyed(canvas):
    g = Canvas(canvas.w, canvas.h)
    g.px = [[grey_of(c) for c in row] for row in canvas.px]
    return g


# ---------------------------------------------------------------- glyphs, 16 x 15
GW, GH = 16, 15


def glyph_new():
    return art([
        "................",
        "...kkkkkkkk.....",
        "...kwwwwwwkk....",
        "...kwwwwwwkwk...",
        "...kwwwwwwkwwk..",
        "...kwwwwwwkkkkk.",
        "...kwwwwwwwwwwk.",
        "...kwwwwwwwwwwk.",
        "...kwwwwwwwwwwk.",
        "...kwwwwwwwwwwk.",
        "...kwwwwwwwwwwk.",
        "...kwwwwwwwwwwk.",
        "...kwwwwwwwwwwk.",
        "...kkkkkkkkkkkk.",
        "................"], GW, GH)


def glyph_open():
    return art([
        "................",
        "................",
        ".kkkkk..........",
        "kYwYwYk.........",
        "kwYYYYYkkkkkkk..",
        "kYYYYYYYYYYYYk..",
        "kYYYYYYYYYYYYk..",
        "kYYYYkkkkkkkkkkk",
        "kYYYkyyyyyyyyyyk",
        "kYYkyyyyyyyyyyk.",
        "kYkyyyyyyyyyyk..",
        "kkyyyyyyyyyyk...",
        "kkkkkkkkkkkk....",
        "................",
        "................"], GW, GH)


def glyph_save():
    return art([
        "................",
        ".kkkkkkkkkkkkkk.",
        ".kBkwwwwwwwwkBk.",
        ".kBkwwwwwwwwkBk.",
        ".kBkwkkkkkkwkBk.",
        ".kBkwwwwwwwwkBk.",
        ".kBBkkkkkkkkBBk.",
        ".kBBBBBBBBBBBBk.",
        ".kBBkkkkkkkkBBk.",
        ".kBBkLLkkLLLkBk.",
        ".kBBkLLkkLLLkBk.",
        ".kBBkLLLLLLLkBk.",
        "..kkkkkkkkkkkkk.",
        "................",
        "................"], GW, GH)


def glyph_print():
    return art([
        "................",
        "....kkkkkkkk....",
        "....kwwwwwwk....",
        "....kwkkkkwk....",
        "....kwwwwwwk....",
        "..kkkkkkkkkkkk..",
        ".kLLLLLLLLLLLLk.",
        ".kLLLLLLLLLgGLk.",
        ".kDDDDDDDDDDDDk.",
        ".kLkkkkkkkkkkLk.",
        ".kLkwwwwwwwwkLk.",
        ".kkkwkkkkkkwkkk.",
        "....kwwwwwwk....",
        "....kkkkkkkk....",
        "................"], GW, GH)


def glyph_cut():
    return art([
        "................",
        "...k.......k....",
        "...kk.....kk....",
        "....k.....k.....",
        "....kk...kk.....",
        ".....k...k......",
        ".....kk.kk......",
        "......kDk.......",
        ".....RR.RR......",
        "....RR...RR.....",
        "..RRRR...RRRR...",
        ".RR..RR.RR..RR..",
        ".RR..RR.RR..RR..",
        "..RRRR...RRRR...",
        "................"], GW, GH)


def glyph_copy():
    return art([
        "................",
        "kkkkkkkk........",
        "kwwwwwwk........",
        "kwkkkkwk........",
        "kwwwwwwk........",
        "kwkkkkkkkkkkkk..",
        "kwwwwkwwwwwwwk..",
        "kwkkkkwkkkkkwk..",
        "kwwwwkwwwwwwwk..",
        "kkkkkkwkkkkkwk..",
        ".....kwwwwwwwk..",
        ".....kwkkkkkwk..",
        ".....kwwwwwwwk..",
        ".....kkkkkkkkk..",
        "................"], GW, GH)


def glyph_paste():
    return art([
        "....kkkkk.......",
        ".kkkkLLLkkkk....",
        "kYYkDDDDDkYYk...",
        "kYYYkkkkkYYYk...",
        "kYYYYYYYYYYYk...",
        "kYYYYkkkkkkkkk..",
        "kYYYYkwwwwwwwk..",
        "kYYYYkwkkkkkwk..",
        "kYYYYkwwwwwwwk..",
        "kYYYYkwkkkkkwk..",
        "kYYYYkwwwwwwwk..",
        "kYYYYkwkkkkwwk..",
        "kYYYYkwwwwwwwk..",
        ".kkkkkkkkkkkkk..",
        "................"], GW, GH)


def glyph_undo():
    return art([
        "................",
        "................",
        "....B...........",
        "...BB...........",
        "..BBBBBBBBBB....",
        ".BBBBBBBBBBBBB..",
        "..BBBBBBBBBBBBB.",
        "...BB......BBBB.",
        "....B.......BBB.",
        "............BBB.",
        "...........BBBB.",
        "........BBBBBB..",
        "........BBBBB...",
        "................",
        "................"], GW, GH)


def magnifier(c, cx, cy, r, hx, hy):
    """A lens of radius r at (cx, cy) with its handle ending at (hx, hy)."""
    c.ring(cx, cy, r, 'k', inner='c')
    c.put(round(cx - r / 2), round(cy - r / 2), 'w')
    c.put(round(cx - r / 2) + 1, round(cy - r / 2), 'w')
    c.put(round(cx - r / 2), round(cy - r / 2) + 1, 'w')
    d = r / math.sqrt(2)
    c.line(round(cx + d), round(cy + d), hx, hy, 'R', width=2)


def glyph_find():
    c = Canvas(GW, GH)
    magnifier(c, 6, 6, 4.5, 13, 13)
    return c


def glyph_replace():
    c = Canvas(GW, GH)
    magnifier(c, 4, 4, 3, 8, 8)
    # a written line and the arrow that puts new text over it
    c.line(9, 2, 14, 2, 'k')
    c.line(9, 5, 14, 5, 'k')
    c.line(1, 12, 11, 12, 'r')
    c.line(1, 11, 10, 11, 'r')
    c.stamp(10, 9, ["r...",
                    "rr..",
                    "rrr.",
                    "rrrr",
                    "rrr.",
                    "rr..",
                    "r..."])
    return c


def glyph_wordwrap():
    return art([
        "................",
        ".kkkkkkkkkBBBB..",
        ".............B..",
        ".............B..",
        "....B........B..",
        "...BB........B..",
        "..BBBBBBBBBBBB..",
        "...BB...........",
        "....B...........",
        "................",
        ".kkkkkkk........",
        "................",
        "................",
        ".kkkkkkkkkkkk...",
        "................"], GW, GH)


def glyph_dostext():
    c = Canvas(GW, GH)
    c.rect(0, 1, 15, 12, 'k', fill='L')
    c.rect(2, 3, 13, 10, 'D', fill='k')
    c.stamp(3, 4, ["g.....",
                   ".g....",
                   "..g...",
                   ".g....",
                   "g..ggg"])
    c.line(10, 5, 12, 5, 'L')
    c.line(5, 13, 10, 13, 'k')
    c.line(3, 14, 12, 14, 'k')
    return c


def glyph_help():
    c = Canvas(GW, GH)
    c.ring(7.5, 7, 6.6, 'k', inner='B')
    c.stamp(5, 3, [".www.",
                   "ww.ww",
                   "...ww",
                   "..ww.",
                   "..ww.",
                   ".....",
                   "..ww.",
                   "..ww."])
    return c


GLYPHS = [  # command id, picture
    (24331, glyph_new), (24332, glyph_open), (24333, glyph_save), (3231, glyph_print),
    (24322, glyph_cut), (24323, glyph_copy), (24324, glyph_paste), (24321, glyph_undo),
    (24351, glyph_find), (24352, glyph_replace), (3233, glyph_wordwrap),
    (3234, glyph_dostext), (2001, glyph_help),
]


# ---------------------------------------------------------------- the mark
def nib(c, x, y, s):
    """The program's mark: a pen nib pointing down, s pixels high, top at (x, y)."""
    hw = s * 0.28
    c.polygon([(x - hw, y + s * 0.12), (x + hw, y + s * 0.12), (x + hw, y + s * 0.45),
               (x + 0.5, y + s), (x - hw, y + s * 0.45)], 'B')
    c.polygon([(x - hw * 0.8, y), (x + hw * 0.8, y), (x + hw, y + s * 0.14), (x - hw, y + s * 0.14)], 'k')
    c.line(round(x), round(y + s * 0.5), round(x), round(y + s - 1), 'w')
    c.disc(x, y + s * 0.45, max(0.8, s * 0.07), 'w')


def logo():
    """206: the nib writing a red stroke, for the tool bar's right end."""
    c = Canvas(40, 24)
    nib(c, 7, 1, 21)
    # the written stroke, a wave running right from the tip
    prev = None
    for x in range(9, 39):
        y = 20 - round(3 * math.sin((x - 9) / 4.5))
        if prev:
            c.line(prev[0], prev[1], x, y, 'r')
            c.line(prev[0], prev[1] + 1, x, y + 1, 'R')
        prev = (x, y)
    return c


def icon(size):
    """1001: a white sheet with the nib over its lower right."""
    c = Canvas(size, size)
    s = size / 32
    x0, y0, x1, y1 = round(4 * s), round(1 * s), round(24 * s), round(30 * s)
    c.rect(x0, y0, x1, y1, 'k', fill='w')
    for i in range(4):
        y = round((6 + 4 * i) * s)
        c.line(x0 + round(3 * s), y, x1 - round(3 * s) - (round(6 * s) if i == 3 else 0), y, 'D')
    nib_h = 20 * s
    nib(c, 22 * s, size - nib_h - 1 * s, nib_h)
    return c


def help_cursor():
    """24000: the arrow with a question mark; hot spot at the arrow's tip (0, 0)."""
    c = Canvas(32, 32)
    c.stamp(0, 0, [
        "k...........",
        "kk..........",
        "kwk.........",
        "kwwk........",
        "kwwwk.......",
        "kwwwwk......",
        "kwwwwwk.....",
        "kwwwwwwk....",
        "kwwwwwwwk...",
        "kwwwwwwwwk..",
        "kwwwwwkkkkk.",
        "kwwkwwk.....",
        "kwk.kwwk....",
        "kk..kwwk....",
        "k....kwwk...",
        ".....kwwk...",
        "......kwwk..",
        "......kwwk..",
        ".......kk...",
    ])
    c.stamp(12, 2, [
        ".kkkkkkk.",
        "kwwwwwwwk",
        "kwwkkkwwk",
        "kkk..kwwk",
        "....kwwwk",
        "...kwwwk.",
        "...kwwk..",
        "...kkkk..",
        "...kwwk..",
        "...kwwk..",
        "...kkkk..",
    ])
    return c


# ---------------------------------------------------------------- search bar, 25 x 25
def search_button(kind):
    c = Canvas(25, 25)
    if kind == 702:
        c.rect(3, 3, 21, 21, 'k', fill='w')
        c.line(4, 20, 20, 20, 'D')
        c.line(20, 4, 20, 20, 'D')
        c.rect(10, 6, 13, 14, 'k', fill='r')
        c.rect(10, 16, 13, 18, 'k', fill='r')
        return c
    magnifier(c, 14, 9, 6, 21, 20)
    if kind == 701:  # arrow pointing left, at the left
        c.line(3, 18, 12, 18, 'B', width=2)
        c.stamp(1, 15, ["...B", "..BB", ".BBB", "BBBB", ".BBB", "..BB", "...B"][0:7])
        c.stamp(0, 14, ["....", "...B", "..BB", ".BBB", "BBBB", ".BBB", "..BB", "...B"])
    else:  # 700: arrow pointing right
        c.line(1, 18, 10, 18, 'B', width=2)
        c.stamp(10, 15, ["B...", "BB..", "BBB.", "BBBB", "BBB.", "BB..", "B..."])
        c.stamp(10, 16, ["B...", "BB..", "BBB.", "BBBB", "BBB.", "BB..", "B..."])
    return c


# ---------------------------------------------------------------- font kinds, 64 x 16 monochrome
def font_glyphs():
    c = Canvas(64, 16, fill='w')
    t = ["kkkkkkkkk",
         "kkkkkkkkk",
         "kk..kk..k",
         "k...kk...",
         "....kk...",
         "....kk...",
         "....kk...",
         "....kk...",
         "...kkkk.."]
    c.stamp(1, 1, [r.replace('.', 'w') for r in t])        # cell 0: T upper left
    c.stamp(16 + 6, 6, [r.replace('.', 'w') for r in t])  # cell 1: T down and right
    c.stamp(32 + 3, 2, [r.replace('.', 'w') for r in [
        "....kk....",
        "....kk....",
        "...kkkk...",
        "...k..k...",
        "..kk..kk..",
        "..kk..kk..",
        ".kkkkkkkk.",
        ".kk....kk.",
        "kk......kk",
        "kk......kk",
        "kkk....kkk"]])                                     # cell 2: A
    c.stamp(48 + 1, 2, [r.replace('.', 'w') for r in [
        "...kkkkkkk....",
        "...k.....k....",
        "...k.kkk.k....",
        "...k.....k....",
        "kkkkkkkkkkkkkk",
        "k............k",
        "k.........kk.k",
        "k............k",
        "kkkkkkkkkkkkkk",
        "..k........k..",
        "..k.kkkkkk.k..",
        "..kkkkkkkkkk.."]])                                 # cell 3: printer
    return c


# ---------------------------------------------------------------- output
def xpm(name, canvas):
    used = sorted({c for row in canvas.px for c in row})
    lines = ['"%d %d %d 1"' % (canvas.w, canvas.h, len(used))]
    for k in used:
        lines.append('"%s c %s"' % (k, PALETTE[k] or 'None'))
    lines += ['"%s"' % r for r in canvas.rows()]
    body = ',\n    '.join(lines)
    return 'const char* const %s[] = {\n    %s};\n' % (name, body)


def main():
    pictures = []  # (C name, canvas, hot spot, comment)
    for cid, draw in GLYPHS:
        g = draw()
        assert (g.w, g.h) == (GW, GH)
        pictures.append(('PwGlyph%d' % cid, g, (0, 0), 'command %d' % cid))
        pictures.append(('PwGlyph%d' % (cid + 1000), greyed(g), (0, 0), 'command %d, grey' % cid))
    pictures.append(('PwLogo206', logo(), (0, 0), 'the logo'))
    for k in (700, 701, 702):
        pictures.append(('PwSearch%d' % k, search_button(k), (0, 0), 'search bar button'))
    pictures.append(('PwFontGlyphs', font_glyphs(), (0, 0), 'font kinds: TrueType T, T, raster A, printer'))
    pictures.append(('PwIcon32', icon(32), (0, 0), 'program icon'))
    pictures.append(('PwIcon16', icon(16), (0, 0), 'program icon, small'))
    pictures.append(('PwHelpCursor', help_cursor(), (0, 0), 'context-help cursor'))

    out = ['// Generated by res/tools/make_pictures.py; edit the drawing there.',
           '// The program\'s pictures as XPM images.',
           '#include "pictures.h"', '']
    for name, canvas, hot, comment in pictures:
        out.append('// %s, %d x %d' % (comment, canvas.w, canvas.h))
        out.append('static ' + xpm(name + 'Xpm', canvas))
        out.append('extern const PwImageData %s{%sXpm, %d, %d};' % (name, name, hot[0], hot[1]))
        out.append('')
    here = os.path.dirname(os.path.abspath(__file__))
    with open(os.path.join(here, '..', 'pictures.cpp'), 'w') as f:
        f.write('\n'.join(out))
    hdr = ['// Generated by res/tools/make_pictures.py: the pictures of res/pictures.cpp.',
           '#pragma once', '', '#include "resdata.h"', '',
           '// The bitmap id of the font kinds\' glyphs (PwFontGlyphs).',
           'const int ID_FONTGLYPH = %d;' % ID_FONTGLYPH, '']
    hdr += ['extern const PwImageData %s;' % p[0] for p in pictures]
    with open(os.path.join(here, '..', 'pictures.h'), 'w') as f:
        f.write('\n'.join(hdr) + '\n')


if __name__ == '__main__':
    main()
