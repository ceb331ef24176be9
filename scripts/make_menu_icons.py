#!/usr/bin/env python3
"""Draws the program's own small pictures (menu items, status bar modes) as PNG files.

Every picture is a few shapes on a 16-unit grid, rendered supersampled at 1x and 2x:
assets/icons/<name>.png and <name>@2x.png. Run it again after changing a drawing:
    python3 scripts/make_menu_icons.py
"""
import os
import struct
import sys
import zlib

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets", "icons")

# A small palette of our own.
INK = (40, 44, 52, 255)
PAPER = (250, 250, 246, 255)
BLUE = (52, 120, 210, 255)
SKY = (120, 180, 240, 255)
GREEN = (60, 165, 90, 255)
LIME = (150, 210, 80, 255)
RED = (215, 60, 55, 255)
ORANGE = (240, 150, 40, 255)
YELLOW = (245, 205, 60, 255)
PURPLE = (140, 90, 200, 255)
GREY = (130, 136, 146, 255)
LIGHT = (200, 204, 210, 255)
WHITE = (255, 255, 255, 255)
BROWN = (150, 100, 55, 255)


class Canvas:
    def __init__(self, width_units, height_units, scale, ss):
        self.wu, self.hu = width_units, height_units
        self.k = scale * ss  # samples per unit
        self.ss = ss
        self.w, self.h = int(width_units * self.k), int(height_units * self.k)
        self.px = [[(0, 0, 0, 0)] * self.w for _ in range(self.h)]

    def _blend(self, x, y, c):
        r, g, b, a = c
        dr, dg, db, da = self.px[y][x]
        af = a / 255.0
        oa = af + da / 255.0 * (1 - af)
        if oa <= 0:
            return
        mix = lambda s, d: (s * af + d * (da / 255.0) * (1 - af)) / oa
        self.px[y][x] = (mix(r, dr), mix(g, dg), mix(b, db), oa * 255)

    def fill(self, bbox, inside, c):
        x0, y0, x1, y1 = bbox
        k = self.k
        for sy in range(max(0, int(y0 * k)), min(self.h, int(y1 * k) + 1)):
            uy = (sy + 0.5) / k
            for sx in range(max(0, int(x0 * k)), min(self.w, int(x1 * k) + 1)):
                if inside((sx + 0.5) / k, uy):
                    self._blend(sx, sy, c)

    def rect(self, x0, y0, x1, y1, c):
        self.fill((x0, y0, x1, y1), lambda x, y: x0 <= x < x1 and y0 <= y < y1, c)

    def frame(self, x0, y0, x1, y1, c, w=1.0):
        self.rect(x0, y0, x1, y0 + w, c)
        self.rect(x0, y1 - w, x1, y1, c)
        self.rect(x0, y0, x0 + w, y1, c)
        self.rect(x1 - w, y0, x1, y1, c)

    def circle(self, cx, cy, r, c):
        self.fill((cx - r, cy - r, cx + r, cy + r), lambda x, y: (x - cx) ** 2 + (y - cy) ** 2 <= r * r, c)

    def ring(self, cx, cy, r, c, w=1.0):
        ri = r - w
        self.fill((cx - r, cy - r, cx + r, cy + r),
                  lambda x, y: ri * ri <= (x - cx) ** 2 + (y - cy) ** 2 <= r * r, c)

    def arc(self, cx, cy, r, c, w, keep):
        ri = r - w
        self.fill((cx - r, cy - r, cx + r, cy + r),
                  lambda x, y: ri * ri <= (x - cx) ** 2 + (y - cy) ** 2 <= r * r and keep(x - cx, y - cy), c)

    def line(self, x0, y0, x1, y1, c, w=1.2):
        dx, dy = x1 - x0, y1 - y0
        ll = dx * dx + dy * dy or 1e-9
        h = w / 2.0

        def inside(x, y):
            t = max(0.0, min(1.0, ((x - x0) * dx + (y - y0) * dy) / ll))
            px, py = x0 + t * dx - x, y0 + t * dy - y
            return px * px + py * py <= h * h

        self.fill((min(x0, x1) - h, min(y0, y1) - h, max(x0, x1) + h, max(y0, y1) + h), inside, c)

    def poly(self, pts, c):
        xs, ys = [p[0] for p in pts], [p[1] for p in pts]

        def inside(x, y):
            n, hit = len(pts), False
            j = n - 1
            for i in range(n):
                xi, yi = pts[i]
                xj, yj = pts[j]
                if (yi > y) != (yj > y) and x < (xj - xi) * (y - yi) / (yj - yi) + xi:
                    hit = not hit
                j = i
            return hit

        self.fill((min(xs), min(ys), max(xs), max(ys)), inside, c)

    def pixels(self):
        ss = self.ss
        ow, oh = self.w // ss, self.h // ss
        rows = []
        for oy in range(oh):
            row = bytearray()
            for ox in range(ow):
                acc = [0.0, 0.0, 0.0, 0.0]
                for sy in range(oy * ss, oy * ss + ss):
                    for sx in range(ox * ss, ox * ss + ss):
                        r, g, b, a = self.px[sy][sx]
                        acc[0] += r * a
                        acc[1] += g * a
                        acc[2] += b * a
                        acc[3] += a
                n = ss * ss
                a = acc[3] / n
                if acc[3] > 0:
                    row += bytes((round(acc[0] / acc[3]), round(acc[1] / acc[3]), round(acc[2] / acc[3]), round(a)))
                else:
                    row += bytes((0, 0, 0, 0))
            rows.append(bytes(row))
        return ow, oh, rows


def write_png(path, width, height, rows):
    raw = b"".join(b"\x00" + r for r in rows)
    chunk = lambda tag, data: struct.pack(">I", len(data)) + tag + data + struct.pack(">I", zlib.crc32(tag + data) & 0xFFFFFFFF)
    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(png)


# ---- the drawings (16 units square unless a size is given) ----

def page(c, fill=PAPER):
    c.poly([(3, 1), (10, 1), (13, 4), (13, 15), (3, 15)], INK)
    c.poly([(4, 2), (9.5, 2), (12, 4.5), (12, 14), (4, 14)], fill)
    c.poly([(9.5, 1.5), (12.5, 4.5), (9.5, 4.5)], LIGHT)


def text_lines(c, x0=5, x1=11, ys=(6.5, 8.5, 10.5, 12.5), col=GREY):
    for y in ys:
        c.rect(x0, y, x1, y + 0.9, col)


def folder(c, col=YELLOW):
    c.poly([(1, 4), (6, 4), (7.5, 5.5), (15, 5.5), (15, 14), (1, 14)], BROWN)
    c.poly([(1.8, 6.5), (14.2, 6.5), (14.2, 13.2), (1.8, 13.2)], col)


def floppy(c):
    c.poly([(2, 2), (12.5, 2), (14, 3.5), (14, 14), (2, 14)], BLUE)
    c.rect(4.5, 2, 11, 6.5, LIGHT)
    c.rect(9, 2.8, 10.3, 5.8, INK)
    c.rect(4, 9, 12, 14, PAPER)


def magnifier(c):
    c.ring(6.5, 6.5, 4.8, INK, 1.6)
    c.circle(6.5, 6.5, 3.3, (190, 225, 250, 255))
    c.line(10, 10, 14.5, 14.5, INK, 2.4)


def screen(c, back=INK):
    c.rect(1, 2, 15, 12, GREY)
    c.rect(2, 3, 14, 11, back)
    c.rect(6, 12, 10, 13.5, GREY)
    c.rect(4, 13.5, 12, 14.8, GREY)


def clipboard(c):
    c.rect(2.5, 2.5, 13.5, 15, BROWN)
    c.rect(4, 4.5, 12, 14, PAPER)
    c.rect(5.5, 1.5, 10.5, 4.5, GREY)
    text_lines(c, 5.5, 10.5, (6.5, 8.5, 10.5))


def arrow_right(c, col=BLUE):
    c.poly([(2, 6), (9, 6), (9, 3), (14, 8), (9, 13), (9, 10), (2, 10)], col)


def gear(c, cx=8, cy=8, col=GREY):
    import math
    for i in range(8):
        a = i * math.pi / 4
        c.line(cx + 3 * math.cos(a), cy + 3 * math.sin(a), cx + 6.6 * math.cos(a), cy + 6.6 * math.sin(a), col, 2.4)
    c.circle(cx, cy, 4.8, col)
    c.circle(cx, cy, 2, PAPER)


def duck(c):
    c.circle(6.5, 10, 5, YELLOW)
    c.circle(10.5, 5.5, 3.3, YELLOW)
    c.poly([(13, 5), (15.5, 6), (13, 7)], ORANGE)
    c.circle(11.3, 4.8, 0.8, INK)
    c.line(3, 9.5, 7.5, 11, ORANGE, 1)


def drawings():
    d = {}

    def icon(name, size=(16, 16)):
        def reg(fn):
            d[name] = (fn, size)
            return fn
        return reg

    @icon("new")
    def _(c):
        page(c)
        c.circle(12, 12, 3.2, GREEN)
        c.rect(10.3, 11.5, 13.7, 12.5, WHITE)
        c.rect(11.5, 10.3, 12.5, 13.7, WHITE)

    @icon("open")
    def _(c):
        folder(c)
        c.poly([(4, 8), (16, 8), (13.5, 14), (1, 14)], (250, 220, 110, 255))

    @icon("save")
    def _(c):
        floppy(c)

    @icon("saveas")
    def _(c):
        floppy(c)
        c.line(8, 13, 14.5, 6.5, ORANGE, 2)
        c.poly([(7, 14.8), (7.3, 12.2), (8.9, 13.8)], INK)

    @icon("sample")
    def _(c):
        page(c)
        c.line(5, 8, 6.5, 9.5, BLUE, 1.1)
        c.line(5, 11, 6.5, 9.5, BLUE, 1.1)
        c.rect(7.5, 11, 11, 12, BLUE)

    @icon("recent")
    def _(c):
        c.circle(8, 8, 7, BLUE)
        c.circle(8, 8, 5.6, PAPER)
        c.line(8, 8, 8, 4, INK, 1.3)
        c.line(8, 8, 11, 9.5, INK, 1.3)

    @icon("explorer")
    def _(c):
        folder(c)
        c.ring(9.5, 9.5, 3, INK, 1.2)
        c.line(11.6, 11.6, 14.5, 14.5, INK, 1.6)

    @icon("close")
    def _(c):
        page(c)
        c.circle(11.5, 11.5, 3.6, RED)
        c.line(10, 10, 13, 13, WHITE, 1.1)
        c.line(13, 10, 10, 13, WHITE, 1.1)

    @icon("folder")
    def _(c):
        folder(c)

    @icon("computer")
    def _(c):
        screen(c, BLUE)

    @icon("floppy")
    def _(c):
        floppy(c)
        c.poly([(10, 9), (15, 9), (12.5, 12)], RED)

    @icon("cassette")
    def _(c):
        c.rect(1, 3.5, 15, 12.5, INK)
        c.rect(2.5, 5, 13.5, 9.5, LIGHT)
        c.circle(5.5, 7.2, 1.5, INK)
        c.circle(10.5, 7.2, 1.5, INK)
        c.poly([(4, 12.5), (5, 10.5), (11, 10.5), (12, 12.5)], GREY)

    @icon("exit")
    def _(c):
        c.rect(2, 1.5, 9, 14.5, BROWN)
        c.rect(3, 2.5, 8, 13.5, (190, 140, 90, 255))
        c.circle(7, 8, 0.7, YELLOW)
        c.poly([(8, 6.5), (12, 6.5), (12, 4), (15.5, 8), (12, 12), (12, 9.5), (8, 9.5)], RED)

    @icon("copy")
    def _(c):
        c.rect(1.5, 1.5, 10, 11, INK)
        c.rect(2.5, 2.5, 9, 10, PAPER)
        c.rect(6, 5, 14.5, 14.5, INK)
        c.rect(7, 6, 13.5, 13.5, PAPER)
        text_lines(c, 8, 12.5, (8, 10, 12), BLUE)

    @icon("copyall")
    def _(c):
        c.rect(1.5, 1.5, 14.5, 14.5, INK)
        c.rect(2.5, 2.5, 13.5, 13.5, PAPER)
        text_lines(c, 4, 12, (4.5, 6.5, 8.5, 10.5), BLUE)

    @icon("paste")
    def _(c):
        clipboard(c)
        c.rect(8, 8, 15, 15.5, INK)
        c.rect(9, 9, 14, 14.5, PAPER)

    @icon("cut")
    def _(c):
        c.line(4, 1.5, 10.5, 10.5, GREY, 1.4)
        c.line(12, 1.5, 5.5, 10.5, GREY, 1.4)
        c.ring(4.5, 12, 2.6, RED, 1.3)
        c.ring(11.5, 12, 2.6, RED, 1.3)

    @icon("undo")
    def _(c):
        c.arc(9, 9, 5.5, BLUE, 2, lambda dx, dy: dy < 0 or dx > 0)
        c.poly([(0.8, 8), (7.2, 8), (4, 12.5)], BLUE)

    @icon("find")
    def _(c):
        magnifier(c)

    @icon("zoomin")
    def _(c):
        magnifier(c)
        c.rect(4.3, 6, 8.7, 7, INK)
        c.rect(6, 4.3, 7, 8.7, INK)

    @icon("zoomout")
    def _(c):
        magnifier(c)
        c.rect(4.3, 6, 8.7, 7, INK)

    @icon("zoomreset")
    def _(c):
        magnifier(c)
        c.rect(5.2, 4.8, 6.2, 8.4, INK)
        c.rect(7, 4.8, 8, 8.4, INK)

    @icon("terminal")
    def _(c):
        c.rect(1, 2, 15, 14, INK)
        c.rect(1, 2, 15, 4, GREY)
        c.line(3.5, 6.5, 6, 8.5, LIME, 1.2)
        c.line(3.5, 10.5, 6, 8.5, LIME, 1.2)
        c.rect(7, 10, 11, 11, LIME)

    @icon("clipboard")
    def _(c):
        clipboard(c)

    @icon("clipcopy")
    def _(c):
        clipboard(c)
        c.poly([(8.5, 10), (12, 10), (12, 8), (15.5, 11.5), (12, 15), (12, 13), (8.5, 13)], GREEN)

    @icon("clippaste")
    def _(c):
        clipboard(c)
        c.poly([(15.5, 10), (12, 10), (12, 8), (8.5, 11.5), (12, 15), (12, 13), (15.5, 13)], ORANGE)

    @icon("outline")
    def _(c):
        c.rect(2, 2, 5, 5, PURPLE)
        c.rect(6, 3, 14, 4, INK)
        c.rect(5, 6.5, 8, 9.5, BLUE)
        c.rect(9, 7.5, 14, 8.5, INK)
        c.rect(5, 11, 8, 14, BLUE)
        c.rect(9, 12, 14, 13, INK)
        c.rect(3, 5, 4, 13, GREY)

    @icon("runlog")
    def _(c):
        page(c)
        c.rect(5, 6, 6, 7, GREEN)
        c.rect(7, 6, 11, 7, GREY)
        c.rect(5, 8.5, 6, 9.5, RED)
        c.rect(7, 8.5, 11, 9.5, GREY)
        c.rect(5, 11, 6, 12, GREEN)
        c.rect(7, 11, 11, 12, GREY)

    @icon("duck")
    def _(c):
        duck(c)

    @icon("assistant")
    def _(c):
        c.rect(2.5, 4, 13.5, 13, SKY)
        c.frame(2.5, 4, 13.5, 13, BLUE, 1)
        c.circle(6, 8, 1.3, INK)
        c.circle(10, 8, 1.3, INK)
        c.rect(5.5, 10.5, 10.5, 11.5, INK)
        c.line(8, 4, 8, 1.5, BLUE, 1)
        c.circle(8, 1.5, 1, RED)

    @icon("picker")
    def _(c):
        c.line(3, 13, 10, 6, GREY, 2.2)
        c.line(9, 4, 12.5, 7.5, INK, 3)
        c.circle(12.5, 3.5, 2.5, INK)
        c.circle(2.5, 13.5, 1.6, RED)

    @icon("serial")
    def _(c):
        c.poly([(1.5, 4), (14.5, 4), (12.5, 12), (3.5, 12)], GREY)
        c.poly([(2.8, 5), (13.2, 5), (11.6, 11), (4.4, 11)], LIGHT)
        for x in (4.5, 6.5, 8.5, 10.5):
            c.circle(x + 0.5, 6.8, 0.6, INK)
        for x in (5.5, 7.5, 9.5):
            c.circle(x + 0.5, 9.2, 0.6, INK)

    @icon("prefs")
    def _(c):
        gear(c)

    @icon("search")
    def _(c):
        gear(c, 6, 6, GREY)
        c.ring(10.5, 10.5, 3.2, INK, 1.2)
        c.line(12.8, 12.8, 15.2, 15.2, INK, 1.6)

    @icon("sound")
    def _(c):
        c.poly([(1.5, 6), (4.5, 6), (8.5, 2), (8.5, 14), (4.5, 10), (1.5, 10)], INK)
        c.arc(9, 8, 4, BLUE, 1.2, lambda dx, dy: dx > 0.5)
        c.arc(9, 8, 6.5, BLUE, 1.2, lambda dx, dy: dx > 0.5)

    @icon("console")
    def _(c):
        c.rect(1, 2, 15, 14, (20, 20, 20, 255))
        c.frame(1, 2, 15, 14, GREY, 1)
        c.line(3.5, 5.5, 6, 7.5, WHITE, 1.2)
        c.line(3.5, 9.5, 6, 7.5, WHITE, 1.2)
        c.rect(7, 10.5, 12, 11.5, WHITE)

    @icon("shell")
    def _(c):
        c.poly([(3, 2), (15, 2), (13, 14), (1, 14)], (30, 60, 140, 255))
        c.line(4.5, 5.5, 7.5, 8, WHITE, 1.3)
        c.line(4, 10.5, 7.5, 8, WHITE, 1.3)
        c.rect(8, 10.5, 12, 11.5, WHITE)

    @icon("windows")
    def _(c):
        c.rect(1, 1.5, 11, 9.5, BLUE)
        c.rect(2, 3.5, 10, 8.5, PAPER)
        c.rect(5, 6.5, 15, 14.5, INK)
        c.rect(6, 8.5, 14, 13.5, PAPER)

    @icon("processes")
    def _(c):
        c.rect(1.5, 1.5, 14.5, 14.5, PAPER)
        c.frame(1.5, 1.5, 14.5, 14.5, INK, 1)
        for i, w in enumerate((9, 5, 7, 3)):
            c.rect(3.5, 3.5 + i * 2.6, 3.5 + w, 4.8 + i * 2.6, GREEN)

    @icon("diagnostics")
    def _(c):
        c.rect(1, 2, 15, 14, INK)
        c.line(1.5, 9, 4.5, 9, LIME, 1)
        c.line(4.5, 9, 6.5, 4, LIME, 1)
        c.line(6.5, 4, 9, 12, LIME, 1)
        c.line(9, 12, 11, 8, LIME, 1)
        c.line(11, 8, 14.5, 8, LIME, 1)

    @icon("scheme")
    def _(c):
        c.circle(8, 8, 6.8, INK)
        c.circle(8, 8, 6, PAPER)
        c.circle(5.5, 5.5, 1.5, RED)
        c.circle(9.5, 4.5, 1.5, YELLOW)
        c.circle(12, 8, 1.5, GREEN)
        c.circle(9.5, 11.5, 1.5, BLUE)
        c.circle(5, 10, 1.4, PURPLE)

    @icon("schemesetup")
    def _(c):
        c.circle(7, 7, 5.8, INK)
        c.circle(7, 7, 5, PAPER)
        c.circle(5, 5, 1.3, RED)
        c.circle(9, 4.5, 1.3, GREEN)
        c.circle(4.5, 9, 1.3, BLUE)
        gear(c, 11.5, 11.5, GREY)

    @icon("effect")
    def _(c):
        c.poly([(8, 0.5), (10, 6), (15.5, 6), (11, 9.5), (12.8, 15), (8, 11.6), (3.2, 15), (5, 9.5), (0.5, 6), (6, 6)], YELLOW)
        c.circle(8, 8, 1.6, ORANGE)

    @icon("logo")
    def _(c):
        c.circle(8, 8, 6.5, PURPLE)
        c.circle(8, 8, 3, SKY)
        c.line(1, 15, 4, 12, GREY, 1)
        c.line(12, 4, 15, 1, GREY, 1)

    @icon("runner")
    def _(c):
        c.circle(10, 3, 2, RED)
        c.line(9.5, 5, 7.5, 10, RED, 2)
        c.line(7.5, 10, 11, 14.5, RED, 1.6)
        c.line(7.5, 10, 4, 14.5, RED, 1.6)
        c.line(9, 6.5, 13, 8.5, RED, 1.4)
        c.line(9, 6.5, 5, 7, RED, 1.4)

    @icon("stop")
    def _(c):
        c.poly([(5, 1), (11, 1), (15, 5), (15, 11), (11, 15), (5, 15), (1, 11), (1, 5)], RED)
        c.rect(4, 7, 12, 9, WHITE)

    @icon("help")
    def _(c):
        c.circle(8, 8, 7, BLUE)
        c.ring(8, 6, 2.6, WHITE, 1.5)
        c.rect(4, 5.5, 8, 9, BLUE)
        c.rect(7.3, 8.2, 8.7, 10.5, WHITE)
        c.circle(8, 12.5, 1, WHITE)

    @icon("about")
    def _(c):
        c.circle(8, 8, 7, GREEN)
        c.circle(8, 4.5, 1.2, WHITE)
        c.rect(7.2, 6.8, 8.8, 12.5, WHITE)

    @icon("info")
    def _(c):
        c.rect(1.5, 1.5, 14.5, 14.5, SKY)
        c.frame(1.5, 1.5, 14.5, 14.5, BLUE, 1)
        c.circle(8, 4.8, 1.2, INK)
        c.rect(7.2, 7, 8.8, 12.5, INK)

    @icon("delete")
    def _(c):
        c.line(3, 3, 13, 13, RED, 2.4)
        c.line(13, 3, 3, 13, RED, 2.4)

    @icon("clear")
    def _(c):
        c.line(13, 2, 7, 10, BROWN, 1.6)
        c.poly([(3, 9), (8.5, 9), (10, 15), (1.5, 15)], YELLOW)
        c.line(3, 12, 2.5, 15, BROWN, 0.6)
        c.line(5.5, 11, 5.5, 15, BROWN, 0.6)
        c.line(8, 12, 8.7, 15, BROWN, 0.6)

    @icon("comment")
    def _(c):
        c.rect(2, 3, 3.4, 13, GREEN)
        c.rect(4.5, 3, 5.9, 13, GREEN)
        text_lines(c, 7.5, 14, (4, 7, 10, 13), GREY)

    @icon("uncomment")
    def _(c):
        c.rect(2, 3, 3.4, 13, LIGHT)
        c.rect(4.5, 3, 5.9, 13, LIGHT)
        c.line(1.5, 13.5, 6.5, 2.5, RED, 1.2)
        text_lines(c, 7.5, 14, (4, 7, 10, 13), INK)

    @icon("blankline")
    def _(c):
        c.rect(2, 2.5, 14, 3.7, GREY)
        c.rect(2, 12.3, 14, 13.5, GREY)
        c.rect(7.4, 5, 8.6, 11, GREEN)
        c.rect(5, 7.4, 11, 8.6, GREEN)

    @icon("left")
    def _(c):
        c.rect(8, 4, 15, 12, LIGHT)
        c.poly([(1, 8), (7, 2.5), (7, 5.5), (11, 5.5), (11, 10.5), (7, 10.5), (7, 13.5)], BLUE)

    @icon("right")
    def _(c):
        c.rect(1, 4, 8, 12, LIGHT)
        c.poly([(15, 8), (9, 2.5), (9, 5.5), (5, 5.5), (5, 10.5), (9, 10.5), (9, 13.5)], BLUE)

    @icon("health")
    def _(c):
        c.rect(1, 5, 15, 11, INK)
        c.rect(2, 6, 11, 10, GREEN)
        c.rect(11, 6, 14, 10, RED)

    @icon("ontop")
    def _(c):
        c.rect(1, 7, 11, 15, LIGHT)
        c.frame(1, 7, 11, 15, GREY, 1)
        c.rect(5, 1, 15, 9, BLUE)
        c.rect(6, 3, 14, 8, PAPER)

    @icon("picture")
    def _(c):
        c.rect(1, 2, 15, 14, INK)
        c.rect(2, 3, 14, 13, SKY)
        c.poly([(2, 13), (6.5, 7), (10, 11), (11.5, 9.5), (14, 13)], GREEN)
        c.circle(11, 5.5, 1.4, YELLOW)

    @icon("toolpath")
    def _(c):
        c.rect(1, 1, 15, 15, INK)
        c.line(3, 13, 3, 4, SKY, 1)
        c.line(3, 4, 9, 4, SKY, 1)
        c.line(9, 4, 9, 10, LIME, 1)
        c.line(9, 10, 13, 10, LIME, 1)
        c.line(13, 10, 13, 3, ORANGE, 1)

    # ---- status bar modes: Python, Circuit Python (dark and light backgrounds), G-code, text ----
    def snake(c, body, eye):
        c.line(3, 12.5, 14, 12.5, body, 2.4)
        c.line(14, 12.5, 14, 8.5, body, 2.4)
        c.line(14, 8.5, 5, 8.5, body, 2.4)
        c.line(5, 8.5, 5, 4.5, body, 2.4)
        c.line(5, 4.5, 13, 4.5, body, 2.4)
        c.circle(15.3, 4.5, 2, body)
        c.circle(15.8, 4, 0.6, eye)
        c.line(17.2, 5, 18.6, 5.6, RED, 0.6)

    @icon("mode_python", (19, 16))
    def _(c):
        snake(c, LIME, INK)

    @icon("mode_python_light", (19, 16))
    def _(c):
        snake(c, (30, 120, 50, 255), WHITE)

    def chip(c, body, pins):
        c.rect(3, 3, 12, 13, body)
        for y in (4.5, 7, 9.5, 12):
            c.rect(0.8, y - 0.5, 3, y + 0.5, pins)
            c.rect(12, y - 0.5, 14.2, y + 0.5, pins)
        c.circle(5, 5, 0.8, pins)

    @icon("mode_circuit", (15, 16))
    def _(c):
        chip(c, (70, 80, 95, 255), LIGHT)

    @icon("mode_circuit_light", (15, 16))
    def _(c):
        chip(c, INK, GREY)

    @icon("mode_gcode", (19, 16))
    def _(c):
        c.rect(6.5, 1, 12.5, 5, GREY)
        c.poly([(7.5, 5), (11.5, 5), (11.5, 10), (9.5, 13), (7.5, 10)], LIGHT)
        c.line(7.5, 6.5, 11.5, 7.5, GREY, 0.6)
        c.line(7.5, 8.5, 11.5, 9.5, GREY, 0.6)
        c.rect(1, 14, 18, 15.5, ORANGE)

    @icon("mode_text", (19, 16))
    def _(c):
        c.rect(4, 1, 15, 15, PAPER)
        c.frame(4, 1, 15, 15, GREY, 1)
        text_lines(c, 6, 13, (4, 6.5, 9, 11.5), GREY)

    @icon("zoom")
    def _(c):
        magnifier(c)

    return d


def main():
    os.makedirs(OUT, exist_ok=True)
    only = set(sys.argv[1:])
    for name, (fn, (wu, hu)) in sorted(drawings().items()):
        if only and name not in only:
            continue
        for scale, suffix in ((1, ""), (2, "@2x")):
            c = Canvas(wu, hu, scale, 4 if scale == 1 else 3)
            fn(c)
            w, h, rows = c.pixels()
            write_png(os.path.join(OUT, name + suffix + ".png"), w, h, rows)
    print("icons written to", os.path.normpath(OUT))


if __name__ == "__main__":
    main()
