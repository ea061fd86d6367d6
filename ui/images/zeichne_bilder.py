#!/usr/bin/env python3
"""Draws Kladdenblatt's pictures and writes them as XPM files next to this script.

    python3 zeichne_bilder.py                    # writes the .xpm files
    python3 zeichne_bilder.py --vorschau a.png   # also writes an enlarged preview

The pieces are built from simple shapes: a symmetric figure is a list of row
widths centred on the image, the knight a hand-drawn polygon on a symmetric
base. The outline is every figure pixel that touches the outside, also
diagonally, so a white body never meets a white square. The button pictures
and the program icon are drawn by hand as character maps.

Only the Python standard library is used, so the pictures can be redrawn on
any machine that builds the program.
"""

import math
import os
import struct
import sys
import zlib

GROESSE = 48
BASISZEILE = 46  # lowest row of every figure's base

# ---------------------------------------------------------------------------
# Pieces
# ---------------------------------------------------------------------------

LEER, KOERPER, RAND = 0, 1, 2


class Figur:
    """A 48 x 48 piece: silhouette pixels plus marks drawn in the outline colour."""

    def __init__(self, breite):
        # An even-width figure is centred between columns 23 and 24, an odd one
        # on column 23, so its left margin is never larger than its right one.
        self.mitte = 23.5 if breite % 2 == 0 else 23.0
        self.pixel = set()
        self.marken = set()

    def spanne(self, y, breite, versatz=0.0):
        """Adds a centred run of `breite` pixels in row y (shifted by versatz)."""
        halb = (breite - 1) / 2
        for x in range(GROESSE):
            if abs(x - self.mitte - versatz) <= halb + 1e-9:
                self.pixel.add((x, y))

    def profil(self, anfang, breiten):
        for i, b in enumerate(breiten):
            self.spanne(anfang + i, b)

    def ellipse(self, oben, unten, breite):
        """Adds an upright ellipse filling rows oben..unten at most `breite` wide."""
        mitte = (oben + unten) / 2
        halbhoch = (unten - oben + 1) / 2
        for y in range(oben, unten + 1):
            t = (y - mitte) / halbhoch
            b = breite * math.sqrt(max(0.0, 1 - t * t))
            self.spanne(y, self.runde(b))

    def runde(self, b):
        """Rounds to the nearest width that centres exactly."""
        gerade = self.mitte != int(self.mitte)
        n = int(round(b))
        if (n % 2 == 0) != gerade:
            n = n + 1 if b >= n else n - 1
        return max(n, 0)

    def vieleck(self, punkte):
        """Adds every pixel whose centre lies inside the polygon (x, y pairs)."""
        for y in range(GROESSE):
            for x in range(GROESSE):
                if innen(punkte, x + 0.5, y + 0.5):
                    self.pixel.add((x, y))

    def entferne(self, x0, x1, y0, y1):
        for y in range(y0, y1 + 1):
            for x in range(x0, x1 + 1):
                self.pixel.discard((x, y))

    def linie(self, x0, y0, x1, y1):
        """A mark from (x0, y0) to (x1, y1), one pixel wide."""
        n = max(abs(x1 - x0), abs(y1 - y0))
        for i in range(n + 1):
            t = i / n if n else 0
            self.marken.add((round(x0 + (x1 - x0) * t), round(y0 + (y1 - y0) * t)))

    def querlinie(self, y):
        """A mark across row y, inside the outline."""
        xs = [x for (x, yy) in self.pixel if yy == y]
        for x in range(min(xs) + 1, max(xs)):
            self.marken.add((x, y))

    def raster(self):
        """The figure as rows of LEER, KOERPER and RAND."""
        bild = [[LEER] * GROESSE for _ in range(GROESSE)]
        for (x, y) in self.pixel:
            rand = any(
                (x + dx, y + dy) not in self.pixel
                for dx in (-1, 0, 1)
                for dy in (-1, 0, 1)
            )
            bild[y][x] = RAND if rand else KOERPER
        for (x, y) in self.marken:
            if (x, y) in self.pixel:
                bild[y][x] = RAND
        return bild


def innen(punkte, px, py):
    drin = False
    n = len(punkte)
    for i in range(n):
        x0, y0 = punkte[i]
        x1, y1 = punkte[(i + 1) % n]
        if (y0 > py) != (y1 > py):
            xs = x0 + (py - y0) * (x1 - x0) / (y1 - y0)
            if px < xs:
                drin = not drin
    return drin


def turm():
    f = Figur(29)
    # Four battlements with three crenels between them on a wide crown.
    f.profil(5, [29] * 8)
    for x0 in (14, 22, 30):
        f.entferne(x0, x0 + 2, 5, 7)
    f.profil(13, [23, 19])
    f.profil(15, [17] * 7 + [19] * 6 + [21] * 6)
    f.profil(34, [23, 23, 23, 25, 25, 27])
    f.profil(40, [27] + [29] * 6)
    f.querlinie(12)
    f.querlinie(35)
    f.querlinie(41)
    return f


def springer():
    f = Figur(25)
    f.vieleck([
        (21.5, 2.5),   # tip of the ear
        (24.5, 8.0),
        (26.0, 6.5),   # the mane rises behind the ear
        (29.0, 8.5),
        (32.0, 12.0),
        (34.5, 16.5),
        (36.0, 23.0),
        (36.0, 29.0),
        (35.0, 34.0),
        (33.5, 38.0),
        (16.5, 38.0),  # chest
        (17.0, 34.5),
        (18.5, 31.0),
        (21.0, 27.5),
        (23.0, 24.5),  # throat
        (21.0, 23.5),
        (17.0, 25.5),  # under the jaw
        (13.5, 26.5),
        (11.0, 25.5),  # lower lip
        (11.0, 22.0),  # nose
        (12.0, 19.5),
        (15.0, 14.5),  # forehead
        (17.5, 10.5),
        (19.0, 8.5),
        (19.5, 6.0),   # front of the ear
    ])
    f.profil(38, [21, 21, 23])
    f.profil(41, [25] * 6)
    f.marken |= {(19, 12), (20, 12), (19, 13), (20, 13)}  # eye
    f.marken |= {(13, 21)}  # nostril
    f.linie(12, 24, 14, 24)  # mouth
    for x, y in ((29, 11), (31, 14), (33, 18), (34, 22)):
        f.linie(x, y, x - 2, y + 2)  # strands of the mane
    f.querlinie(41)
    return f


def laeufer():
    f = Figur(22)
    f.profil(4, [2, 4, 4, 2])
    f.profil(8, [4, 6, 8, 10, 12, 12, 14, 14, 14, 14, 14, 12, 12, 10, 8])
    f.profil(23, [12, 12, 8])
    f.profil(26, [8, 8, 8, 8, 8, 10, 10, 10, 12, 12, 14, 16])
    f.profil(38, [18, 16, 18, 20, 22, 22, 22, 22, 22])
    f.linie(29, 12, 24, 17)  # the mitre's slit
    f.querlinie(42)
    return f


def dame_koenig(koenig):
    f = Figur(23)
    f.profil(4, [3, 5, 5, 3])
    if koenig:
        f.profil(8, [7, 13, 17])
    else:
        # Five points of the crown, the middle one carrying the ball.
        f.profil(8, [3, 3, 19])
        for dx in (-8, -4, 4, 8):
            f.spanne(8, 1, dx)
            f.spanne(9, 3, dx)
    f.profil(11, [19, 19, 19, 19, 17, 15, 13, 11, 11])
    f.profil(20, [15, 15, 15])
    f.profil(23, [9, 9, 9, 9, 9, 11, 11, 11, 13, 13, 15, 17])
    f.profil(35, [19, 21, 19, 19, 21, 21, 23, 23, 23, 23, 23, 23])
    if koenig:
        f.linie(23, 10, 23, 18)
        f.linie(20, 13, 26, 13)
    f.querlinie(41)
    return f


def bauer():
    f = Figur(22)
    f.ellipse(16, 27, 12)
    f.profil(28, [14, 14, 10, 10, 10, 10, 12, 12, 14, 14, 16, 18, 18])
    f.profil(41, [20, 22, 22, 22, 22, 22])
    f.querlinie(42)
    return f


FIGUREN = [turm, springer, laeufer, lambda: dame_koenig(False), lambda: dame_koenig(True), bauer]


def figurenbilder():
    """The 14 piece images as rows of characters: ' ' clear, '.' black, '#' white."""
    weiss = []
    for zeichne in FIGUREN:
        raster = zeichne().raster()
        weiss.append([''.join(' #.'[p] for p in zeile) for zeile in raster])
    tausch = str.maketrans('#.', '.#')
    schwarz = [[zeile.translate(tausch) for zeile in bild] for bild in weiss]
    return weiss + [['#' * GROESSE] * GROESSE] + schwarz + [['.' * GROESSE] * GROESSE]


FIGURFARBEN = {' ': None, '.': '#000000', '#': '#FFFFFF'}

# ---------------------------------------------------------------------------
# Buttons (16 x 16) and the program icon, drawn by hand
# ---------------------------------------------------------------------------

KNOPFFARBEN = {
    ' ': None,
    'K': '#000000',
    'W': '#FFFFFF',
    'g': '#C0C0C0',   # light grey
    'G': '#808080',   # dark grey
    'Y': '#FFFF00',
    'O': '#808000',   # olive
    'R': '#FF0000',
    'r': '#800000',
    'B': '#0000FF',
    'C': '#00FFFF',
    'L': '#00FF00',
    'N': '#008000',
}

def umrande(zeilen, rand):
    """Gives every clear pixel next to a letter pixel, also diagonally, the colour rand."""
    def farbig(x, y):
        return 0 <= y < len(zeilen) and 0 <= x < len(zeilen[y]) and zeilen[y][x] != ' '
    return [''.join(
        z if z != ' ' or not any(farbig(x + dx, y + dy) for dx in (-1, 0, 1) for dy in (-1, 0, 1))
        else rand
        for x, z in enumerate(zeile)) for y, zeile in enumerate(zeilen)]


KNOEPFE = {
    'laden': [
        "                ",
        "                ",
        "  KKKK          ",
        " KYYYYK         ",
        " KYWYYYKKKKKK   ",
        " KYWYYYYYYYYYK  ",
        " KYWYYYYYYYYYK  ",
        " KYWYKKKKKKKKKKK",
        " KYWKYYYYYYYYYYK",
        " KYKYYYYYYYYYYK ",
        " KYKYYYYYYYYYOK ",
        " KKYYYYYYYYYYK  ",
        " KKYYYYYYYYYOK  ",
        " KKKKKKKKKKKKK  ",
        "                ",
        "                ",
    ],
    'speichern': [
        "                ",
        " KKKKKKKKKKKKKK ",
        " KRRRRRRRRRRRRK ",
        " KRWWWWWWWWWWRK ",
        " KKWWWWWWWWWWKK ",
        " KKWGGGGGGGGWKK ",
        " KKWWWWWWWWWWKK ",
        " KKWGGGGGGGGWKK ",
        " KKWWWWWWWWWWKK ",
        " KKKKKKKKKKKKKK ",
        " KKKgggggggKKKK ",
        " KKKggKKgggKKKK ",
        " KKKggKKgggKKKK ",
        " KKKggKKgggKKKK ",
        "  KKgggggggKKKK ",
        "                ",
    ],
    # "new" in lower-case pixel letters, outlined so that it reads on a grey button.
    'neustart': umrande([' ' * 16] * 4 + [
        " YY   YY  Y   Y ",
        " Y Y Y  Y Y   Y ",
        " Y Y YYYY Y   Y ",
        " Y Y Y    Y Y Y ",
        " Y Y Y  Y Y Y Y ",
        " Y Y  YY   Y Y  ",
    ] + [' ' * 16] * 6, 'K'),
    'ausgabe': [
        "                ",
        " KKKKKKKKKKKKKK ",
        " KggggggggggggK ",
        " KgKKKKKKKKKKgK ",
        " KgKCCCCCCYYKgK ",
        " KgKCCCCCCYYKgK ",
        " KgKCCCNCCCCKgK ",
        " KgKCCNLNCCCKgK ",
        " KgKCNLLLNCCKgK ",
        " KgKNLLLLLNNKgK ",
        " KgKKKKKKKKKKgK ",
        " KggggggggggNgK ",
        " KKKKKKKKKKKKKK ",
        "      KggK      ",
        "   KKKKKKKKKK   ",
        "   KKKKKKKKKK   ",
    ],
    'drucken': [
        "                ",
        "    KKKKKKKK    ",
        "    KWWWWWWK    ",
        "    KWGGGGWK    ",
        "    KWWWWWWK    ",
        "    KWGGGGWK    ",
        "  KKKKKKKKKKKK  ",
        " KggggggggggggK ",
        " KggggggggggLgK ",
        " KggggggggggggK ",
        " KGGGGGGGGGGGGK ",
        " KKKWWWWWWWWKKK ",
        "   KWGGGGGGWK   ",
        "   KWWWWWWWWK   ",
        "   KKKKKKKKKK   ",
        "                ",
    ],
    'aufgabe': [
        "                ",
        "                ",
        "  KK       KK   ",
        "  KKKO    KKKO  ",
        "   KKKO  KKKO   ",
        "    KKKOKKKO    ",
        "     KKKKKO     ",
        "      KKKO      ",
        "     KKKKKO     ",
        "    KKKOKKKO    ",
        "   KKKO  KKKO   ",
        "  KKKO    KKKO  ",
        "   OO      OO   ",
        "                ",
        "                ",
        "                ",
    ],
    'ende': [
        "                ",
        "     KKKK       ",
        "   KKYYKK       ",
        "  KYYYK         ",
        "  KYYK          ",
        " KYYYK          ",
        " KYYK           ",
        " KYYK           ",
        " KYYK           ",
        " KYYYK          ",
        "  KYYYK      K  ",
        "  KYYYYKKKKKKK  ",
        "   KKYYYYYYKK   ",
        "     KKKKKK     ",
        "                ",
        "                ",
    ],
}


def programmsymbol(springerbild):
    """48 x 48: the white knight on a corner of a brown and beige board."""
    hell, dunkel = 'h', 'd'
    zeilen = []
    for y in range(GROESSE):
        zeile = ''
        for x in range(GROESSE):
            feld = (x // 16 + y // 16) % 2
            z = springerbild[y][x]
            zeile += z if z != ' ' else (hell if feld == 0 else dunkel)
        zeilen.append(zeile)
    return zeilen


SYMBOLFARBEN = {'.': '#000000', '#': '#FFFFFF', 'h': '#EBCB94', 'd': '#A0662E'}

# ---------------------------------------------------------------------------
# Output
# ---------------------------------------------------------------------------


def xpm(name, zeilen, farben):
    benutzt = sorted({z for zeile in zeilen for z in zeile})
    teile = [
        '/* XPM */',
        f'static const char *{name}[] = {{',
        f'"{len(zeilen[0])} {len(zeilen)} {len(benutzt)} 1",',
    ]
    for z in benutzt:
        teile.append(f'"{z} c {farben[z] or "None"}",')
    teile += [f'"{zeile}",' for zeile in zeilen]
    teile[-1] = teile[-1].rstrip(',')
    teile.append('};')
    return '\n'.join(teile) + '\n'


def pruefe(name, zeilen, breite, hoehe):
    if len(zeilen) != hoehe or any(len(z) != breite for z in zeilen):
        sys.exit(f'{name}: not {breite} x {hoehe}')


def png(pfad, bild):
    hoehe, breite = len(bild), len(bild[0])
    roh = b''.join(b'\0' + bytes(c for px in zeile for c in px) for zeile in bild)

    def block(art, daten):
        return (struct.pack('>I', len(daten)) + art + daten
                + struct.pack('>I', zlib.crc32(art + daten) & 0xFFFFFFFF))

    with open(pfad, 'wb') as f:
        f.write(b'\x89PNG\r\n\x1a\n')
        f.write(block(b'IHDR', struct.pack('>IIBBBBB', breite, hoehe, 8, 2, 0, 0, 0)))
        f.write(block(b'IDAT', zlib.compress(roh, 9)))
        f.write(block(b'IEND', b''))


def rgb(farbe):
    return tuple(int(farbe[i:i + 2], 16) for i in (1, 3, 5))


def vorschau(pfad, figuren, knoepfe, symbol):
    """Pieces at 100 % on a board and on both square colours, then enlarged;
    buttons on a grey face at 100 % and enlarged; the icon."""
    grau, silber = (0xEF, 0xEF, 0xEF), (0xC0, 0xC0, 0xC0)
    breite, hoehe = 1100, 1040
    bild = [[grau] * breite for _ in range(hoehe)]

    def setze(x0, y0, zeilen, farben, mass=1, grund=None):
        for y, zeile in enumerate(zeilen):
            for x, z in enumerate(zeile):
                f = farben[z]
                c = rgb(f) if f else grund
                if c is None:
                    continue
                for dy in range(mass):
                    for dx in range(mass):
                        bild[y0 + y * mass + dy][x0 + x * mass + dx] = c

    def feld(x0, y0, schwarz, mass=1):
        setze(x0, y0, ['.' * GROESSE] * GROESSE if schwarz else ['#' * GROESSE] * GROESSE,
              FIGURFARBEN, mass)

    # A board in the starting position, with silver grid lines.
    for y in range(8 * 49 - 1):
        for x in range(8 * 49 - 1):
            bild[8 + y][8 + x] = silber
    reihe = [0, 1, 2, 3, 4, 2, 1, 0]
    for c in range(8):
        for w in range(8):
            x0, y0 = 8 + 49 * c, 8 + 49 * w
            schwarz = (c + 8 - w) % 2 == 1
            feld(x0, y0, schwarz)
            index = {0: reihe[c] + 7, 1: 12, 6: 5, 7: reihe[c]}.get(w)
            if index is not None:
                setze(x0, y0, figuren[index], FIGURFARBEN)
    # Every image on a white and on a black square, at 100 %.
    for i, fig in enumerate(figuren):
        for j, schwarz in enumerate((False, True)):
            x0, y0 = 420 + (i % 7) * 50, 8 + (i // 7) * 100 + j * 49
            feld(x0, y0, schwarz)
            setze(x0, y0, fig, FIGURFARBEN)
    # The figures enlarged three times.
    for i in range(6):
        for j, nr in enumerate((i, i + 7)):
            x0, y0 = 8 + i * 150, 420 + j * 150
            feld(x0, y0, j == 0, 3)
            setze(x0, y0, figuren[nr], FIGURFARBEN, 3)
    # Buttons: 100 % on a button face, then six times.
    for i, name in enumerate(knoepfe):
        setze(420 + i * 26, 220, knoepfe[name], KNOPFFARBEN, 1, grau)
        setze(8 + i * 110, 730, knoepfe[name], KNOPFFARBEN, 6, (0xD4, 0xD0, 0xC8))
    setze(8, 850, symbol, SYMBOLFARBEN)
    setze(70, 850, symbol, SYMBOLFARBEN, 3)
    png(pfad, bild)


def main():
    ordner = os.path.dirname(os.path.abspath(__file__))
    figuren = figurenbilder()
    ausgaben = {}
    for i, fig in enumerate(figuren):
        pruefe(i, fig, GROESSE, GROESSE)
        ausgaben[f'figur{i:02d}'] = xpm(f'figur{i:02d}', fig, FIGURFARBEN)
    for name, zeilen in KNOEPFE.items():
        pruefe(name, zeilen, 16, 16)
        ausgaben[name] = xpm(name, zeilen, KNOPFFARBEN)
    symbol = programmsymbol(figuren[1])
    ausgaben['kladdenblatt'] = xpm('kladdenblatt', symbol, SYMBOLFARBEN)
    for name, text in ausgaben.items():
        with open(os.path.join(ordner, name + '.xpm'), 'w', encoding='ascii') as f:
            f.write(text)
    if len(sys.argv) == 3 and sys.argv[1] == '--vorschau':
        vorschau(sys.argv[2], figuren, KNOEPFE, symbol)


if __name__ == '__main__':
    main()
