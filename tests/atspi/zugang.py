#!/usr/bin/python3
"""The built program under Xvfb, read the way a screen reader reads it:
through AT-SPI on a session bus of its own. Run inside dbus-run-session;
the first argument is the program."""

import os
import subprocess
import sys
import time

import pyatspi

KNOEPFE = {"Spiel laden", "Spielstand sichern", "(neues) Spiel starten",
           "Brett darstellen", "Zugprotokoll drucken", "Aufgeben", "Ende"}


def starte_xvfb():
    lesen, schreiben = os.pipe()
    xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(schreiben), "-screen", "0",
                             "640x480x24", "-nolisten", "tcp", "-noreset"],
                            pass_fds=(schreiben,))
    os.close(schreiben)
    nummer = b""
    while not nummer.endswith(b"\n"):
        teil = os.read(lesen, 16)
        if not teil:
            sys.exit("Xvfb did not start")
        nummer += teil
    os.close(lesen)
    return xvfb, ":" + nummer.decode().strip()


def finde_programm(name, fenster, frist):
    while time.monotonic() < frist and fenster.poll() is None:
        desktop = pyatspi.Registry.getDesktop(0)
        for i in range(desktop.childCount):
            app = desktop.getChildAtIndex(i)
            if app is not None and app.name == name:
                return app
        time.sleep(0.2)
    return None


def alle(knoten, tiefe=0):
    yield knoten
    if tiefe > 12:
        return
    for i in range(knoten.childCount):
        kind = knoten.getChildAtIndex(i)
        if kind is not None and kind.getRole() != pyatspi.ROLE_TABLE_CELL:
            yield from alle(kind, tiefe + 1)
        elif kind is not None:
            yield kind


def versuch(programm):
    """Nothing when the program could not come up (its X server lost a race
    for its display number), else the errors found, empty when all is well."""
    xvfb, anzeige = starte_xvfb()
    os.environ["DISPLAY"] = anzeige
    os.environ.pop("WAYLAND_DISPLAY", None)
    bus = subprocess.Popen(["/usr/libexec/at-spi-bus-launcher", "--launch-immediately"])
    umgebung = dict(os.environ, QT_QPA_PLATFORM="xcb", QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1",
                    QT_ACCESSIBILITY="1")
    fenster = subprocess.Popen([programm], env=umgebung)
    try:
        app = finde_programm("kladdenblatt", fenster, time.monotonic() + 20)
        if app is None:
            return None if fenster.poll() is not None else ["the program is not on the bus"]
        frist = time.monotonic() + 10
        while True:
            knoten = list(alle(app))
            knoepfe = {k.name for k in knoten if k.getRole() == pyatspi.ROLE_PUSH_BUTTON}
            tabellen = [k for k in knoten if k.getRole() == pyatspi.ROLE_TABLE]
            if KNOEPFE <= knoepfe and tabellen or time.monotonic() > frist:
                break
            time.sleep(0.2)
        fehler = []
        if not KNOEPFE <= knoepfe:
            fehler.append("buttons found by name: %s" % sorted(knoepfe))
        if len(tabellen) != 1:
            fehler.append("tables: %d" % len(tabellen))
        else:
            brett = tabellen[0]
            zellen = [brett.getChildAtIndex(i) for i in range(brett.childCount)]
            namen = [z.name for z in zellen if z is not None]
            if brett.name != "Schachbrett" or len(namen) != 64:
                fehler.append("board %r with %d cells" % (brett.name, len(namen)))
            elif namen[0].split(",")[0] != "a8" or namen[63].split(",")[0] != "h1":
                fehler.append("cells named %r … %r" % (namen[0], namen[63]))
        return fehler
    finally:
        for p in (fenster, bus, xvfb):
            p.terminate()
            try:
                p.wait(5)
            except subprocess.TimeoutExpired:
                p.kill()


def main():
    for _ in range(3):
        fehler = versuch(sys.argv[1])
        if fehler is None:
            continue
        if fehler:
            sys.exit("; ".join(fehler))
        print("AT-SPI: 7 buttons by name, the board as a table of 64 cells")
        return
    sys.exit("the program did not come up under Xvfb three times")


if __name__ == "__main__":
    main()
