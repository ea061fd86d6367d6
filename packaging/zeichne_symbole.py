#!/usr/bin/env python3
"""Renders the program icon ui/images/kladdenblatt.xpm as the PNG icons of the
hicolor theme, written to symbole/kladdenblatt-GROESSE.png next to this script.

    python3 zeichne_symbole.py

Larger sizes repeat pixels (nearest neighbour), so the 48-pixel drawing stays
crisp instead of turning into a blur. Smaller sizes average the pixels each
target pixel covers: sampling would drop whole outline rows and columns and
tear the knight apart, averaging keeps every line as a softer one.

Only the Python standard library and the picture script ui/images/zeichne_bilder.py
are used.
"""

import os
import sys

# The PNG writer of the picture script, which drew the icon in the first place.
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'ui', 'images'))
from zeichne_bilder import png  # noqa: E402

GROESSEN = (16, 32, 48, 64, 128)


def lies_xpm(pfad):
    """Returns the picture as rows of (r, g, b) tuples."""
    with open(pfad, encoding='ascii') as f:
        texte = [z.split('"')[1] for z in f if z.startswith('"')]
    breite, hoehe, farben, zeichen = (int(w) for w in texte[0].split()[:4])
    palette = {}
    for zeile in texte[1:1 + farben]:
        art, wert = zeile[zeichen:].split()[-2:]
        if art != 'c' or not wert.startswith('#'):
            sys.exit(f'{pfad}: only opaque #RRGGBB colours are supported')
        palette[zeile[:zeichen]] = tuple(int(wert[i:i + 2], 16) for i in (1, 3, 5))
    bild = []
    for zeile in texte[1 + farben:1 + farben + hoehe]:
        bild.append([palette[zeile[x:x + zeichen]] for x in range(0, breite * zeichen, zeichen)])
    return bild


def vergroessere(bild, ziel):
    n = len(bild)
    return [[bild[y * n // ziel][x * n // ziel] for x in range(ziel)] for y in range(ziel)]


def verkleinere(bild, ziel):
    # Each target pixel covers n/ziel source pixels in each direction; the
    # weights are the lengths of overlap, so fractional edges count in part.
    n = len(bild)

    def anteile(i):
        a, b = i * n / ziel, (i + 1) * n / ziel
        return [(k, min(b, k + 1) - max(a, k)) for k in range(int(a), min(n, int(-(-b // 1))))
                if min(b, k + 1) > max(a, k)]

    flaeche = (n / ziel) ** 2
    aus = []
    for y in range(ziel):
        zeile = []
        for x in range(ziel):
            summe = [0.0, 0.0, 0.0]
            for sy, wy in anteile(y):
                for sx, wx in anteile(x):
                    for c in range(3):
                        summe[c] += bild[sy][sx][c] * wx * wy
            zeile.append(tuple(min(255, int(round(s / flaeche))) for s in summe))
        aus.append(zeile)
    return aus


def main():
    ordner = os.path.dirname(os.path.abspath(__file__))
    bild = lies_xpm(os.path.join(ordner, '..', 'ui', 'images', 'kladdenblatt.xpm'))
    os.makedirs(os.path.join(ordner, 'symbole'), exist_ok=True)
    for g in GROESSEN:
        neu = bild if g == len(bild) else (
            vergroessere(bild, g) if g > len(bild) else verkleinere(bild, g))
        png(os.path.join(ordner, 'symbole', f'kladdenblatt-{g}.png'), neu)


if __name__ == '__main__':
    main()
