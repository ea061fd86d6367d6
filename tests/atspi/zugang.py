#!/usr/bin/python3
"""The built program under Xvfb, read the way a screen reader reads it:
through AT-SPI on a session bus of its own. Run inside dbus-run-session;
the first argument is the program. A short game is typed with xdotool
while an event listener hears what the bus really carries."""

import os
import shutil
import subprocess
import sys
import tempfile
import time

import pyatspi
from gi.repository import GLib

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


def pumpe(sekunden):
    """Lets the listener hear what arrived within `sekunden`."""
    kontext = GLib.MainContext.default()
    ende = time.monotonic() + sekunden
    while time.monotonic() < ende:
        while kontext.pending():
            kontext.iteration(False)
        time.sleep(0.02)


def xdotool(*argumente):
    subprocess.run(["xdotool", *argumente], check=True)
    pumpe(0.4)


# Légal's mate with a castling in it: a quiet move, castling, a capture with
# check (its box closed by Return), a take-back and its bring-back, the mate.
GESAGT = ["Weiß: Springer f3", "Weiß: kurze Rochade", "Weiß: Läufer schlägt f7, Schach",
          "Zurückgenommen: Schwarz König e7", "Wiederholt: Schwarz König e7",
          "Weiß: Springer d5. Schachmatt, Weiß gewinnt"]


def spiele_und_hoere(app):
    """Types a game into the main window and returns the errors."""
    gehoert = []

    def hoere(ereignis):
        # The event names the object; what it says is its description now.
        try:
            gehoert.append((ereignis.source.getRole(), ereignis.source.description or ""))
        except Exception:  # an object gone by now
            pass

    pyatspi.Registry.registerEventListener(hoere, "object:property-change:accessible-description")
    fehler = []
    fenster = subprocess.run(["xdotool", "search", "--onlyvisible", "--name",
                              "^Kladdenblattprogramm$"], capture_output=True, text=True,
                             check=False).stdout.split()
    if not fenster:
        return ["no window Kladdenblattprogramm for xdotool"]
    # Without a window manager the window is active once it has the X focus.
    xdotool("windowfocus", "--sync", fenster[0])
    pumpe(0.5)
    if im_fokus(app) != ["Spiel laden"]:
        fehler.append("focused at start: %r" % im_fokus(app))
    xdotool("key", "ctrl+n")
    xdotool("key", "Down")  # the board's cursor: announcements go to its cell
    xdotool("type", "--delay", "40", "Sf4")
    xdotool("key", "Return")
    for zug in ["e4", "e5", "Sf3", "d6", "Lc4", "Lg4", "0-0", "g6", "Sc3", "h6", "Sxe5",
                "Lxd1", "Lxf7", None, "Ke7", "BackSpace", "ctrl+y", "Sd5", None]:
        if zug is None:
            xdotool("key", "Return")  # the box "Schach!" or "Schachmatt!"
            # A window manager gives the window the focus back; here xdotool does.
            xdotool("windowfocus", "--sync", fenster[0])
        elif zug in ("BackSpace", "ctrl+y"):
            xdotool("key", zug)
        else:
            xdotool("type", "--delay", "40", zug)
            xdotool("key", "Return")
    pumpe(1)
    pyatspi.Registry.deregisterEventListener(hoere,
                                             "object:property-change:accessible-description")
    texte = [t for _, t in gehoert]
    for soll in GESAGT:
        if soll not in texte:
            fehler.append("not announced: %r" % soll)
    if not any(t.startswith("ungültig: Sf4") for t in texte):
        fehler.append("the refused Sf4 was not announced")
    auf_zellen = [t for r, t in gehoert if r == pyatspi.ROLE_TABLE_CELL]
    if "Weiß: Springer f3" not in auf_zellen:
        fehler.append("not said on the cursor's cell: %r" % gehoert)
    if fehler:
        fehler.append("heard: %r" % [(r.value_nick if r else None, t) for r, t in gehoert])
    return fehler


def rollen_und_namen(app):
    """The main window's and the list's roles and names, after Ctrl+L."""
    fehler = []
    fenster = subprocess.run(["xdotool", "search", "--onlyvisible", "--name",
                              "^Kladdenblattprogramm$"], capture_output=True, text=True,
                             check=False).stdout.split()
    xdotool("windowfocus", "--sync", fenster[0])
    xdotool("key", "ctrl+l")
    pumpe(1)
    rahmen = {app.getChildAtIndex(i).name: app.getChildAtIndex(i)
              for i in range(app.childCount)
              if app.getChildAtIndex(i).getRole() == pyatspi.ROLE_FRAME}
    for name in ("Kladdenblattprogramm", "Partieverlauf"):
        if name not in rahmen:
            fehler.append("no frame %r among %r" % (name, [(k.name, k.getRoleName())
                                                        for k in alle(app)][:8]))
    knoten = list(alle(app))
    leiste = [k for k in knoten if k.getRole() == pyatspi.ROLE_TOOL_BAR]
    if [k.name for k in leiste] != ["Werkzeugleiste"]:
        fehler.append("tool bars: %r" % [k.name for k in leiste])
    leer = [k.getRoleName() for k in knoten
            if k.getRole() == pyatspi.ROLE_LABEL and not (k.name or "").strip()]
    if leer:
        fehler.append("labels without a name: %d" % len(leer))
    if "Partieverlauf" in rahmen:
        tabellen = [k for k in alle(rahmen["Partieverlauf"]) if k.getRole() == pyatspi.ROLE_TABLE]
        if [t.name for t in tabellen] != ["Züge"]:
            fehler.append("list tables: %r" % [t.name for t in tabellen])
        else:
            tabelle = tabellen[0].queryTable()
            koepfe = [tabelle.getColumnDescription(i) for i in range(tabelle.nColumns)]
            if koepfe != ["Weiß", "Schwarz"]:
                fehler.append("column headers: %r" % koepfe)
    return fehler


def im_fokus(app):
    return [k.name for k in alle(app) if k.getState().contains(pyatspi.STATE_FOCUSED)]


def versuch(programm):
    """Nothing when the program could not come up (its X server lost a race
    for its display number), else the errors found, empty when all is well."""
    xvfb, anzeige = starte_xvfb()
    os.environ["DISPLAY"] = anzeige
    os.environ.pop("WAYLAND_DISPLAY", None)
    bus = subprocess.Popen(["/usr/libexec/at-spi-bus-launcher", "--launch-immediately"])
    # The game left behind when the program is ended goes to a folder of the test's own.
    zustand = tempfile.mkdtemp(prefix="kladde-atspi-")
    umgebung = dict(os.environ, QT_QPA_PLATFORM="xcb", QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1",
                    QT_ACCESSIBILITY="1", XDG_STATE_HOME=zustand)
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
        if not fehler:
            fehler += spiele_und_hoere(app)
            fehler += rollen_und_namen(app)
        return fehler
    finally:
        shutil.rmtree(zustand, ignore_errors=True)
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
        print("AT-SPI: 7 buttons by name, the board as a table of 64 cells, every move "
              "announced, frames, tool bar and the list's table named")
        return
    sys.exit("the program did not come up under Xvfb three times")


if __name__ == "__main__":
    main()
