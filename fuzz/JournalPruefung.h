#pragma once
// What must hold for any bytes offered to the session as a journal's state:
// a state the session refuses leaves the live game as it was; a state it takes
// is written back byte for byte, and everything the user can do with it next
// stays on the board's squares and in the record's entries: take-backs to the
// start and bring-backs to the end, a move, and at each step the PGN, the FEN,
// the move list's German notation and the game file a save would write, which
// the loader must take. An index off the board or the record is caught by the
// sanitizers of the fuzz and asan builds. The libFuzzer target
// (fuzz/JournalFuzz.cpp) checks it for each input; the session tests check it
// for the states kept in fuzz/journal/ and for mutations of them.

#include "Fen.h"
#include "Notation.h"
#include "Pgn.h"
#include "Sitzung.h"
#include "Spielstand.h"
#include "SpielstandDatei.h"
#include "SpielstandUebertragen.h"
#include "Spielzug.h"
#include "Verlauf.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace journalpruefung {

// Everything the user sees of the game where it stands now; empty when all
// of it holds, else what did not.
[[nodiscard]] inline std::string Schritt(const TSitzung& S) {
    const TSpielstandBytes datei = SpielstandKodieren(AusSpiel(Spiel));
    if (!SpielstandDekodieren(datei).Ok()) {
        return "a save would write a game file the loader refuses";
    }
    if (S.PgnText().empty() || FenText(Spiel).empty()) {
        return "no PGN or no FEN";
    }
    const TZugliste liste =
        DeutscheZugliste(Spiel.Protokoll, ProtokollHalbzuege(Spiel.Zugnummer, Spiel.Zugfarbe));
    if (liste.Nachgespielt > liste.Texte.size()) {
        return "the move list replays more than it holds";
    }
    for (std::size_t i = 0; i < S.Halbzuege(); ++i) {
        if (S.HalbzugDeutsch(i).empty()) {
            return "a half-move of the history has no text";
        }
    }
    return {};
}

} // namespace journalpruefung

[[nodiscard]] inline std::string JournalZustandPruefen(std::span<const std::uint8_t> Bytes) {
    const TSpielLeihe leihe;
    const TSpielstand vorher = Spiel;
    TSitzung s;
    if (!s.Wiederherstellen(Bytes)) {
        return Spiel == vorher ? std::string() : "refused, but the live game changed";
    }
    if (s.Zustand() != std::vector<std::uint8_t>(Bytes.begin(), Bytes.end())) {
        return "taken, but written back otherwise";
    }
    std::string fehler = journalpruefung::Schritt(s);
    // Back to where the history begins, then forth to its end.
    for (std::size_t n = 0; fehler.empty() && s.Zuruecknehmen().Folge == TRueckFolge::Erledigt;
         ++n) {
        if (n > TVerlauf::MaxHalbzuege + 1) {
            return "take-backs without end";
        }
        fehler = journalpruefung::Schritt(s);
    }
    for (std::size_t n = 0; fehler.empty() && s.Wiederholen(); ++n) {
        if (n > TVerlauf::MaxHalbzuege + 1) {
            return "bring-backs without end";
        }
        fehler = journalpruefung::Schritt(s);
    }
    if (!fehler.empty()) {
        return fehler;
    }
    // One more move, by the first own piece that has one, and its take-back.
    for (std::uint8_t i = 0; i < 64 && s.Offen(); ++i) {
        const TKoord von{static_cast<std::uint8_t>(i / 8), static_cast<std::uint8_t>(i % 8 + 1)};
        if (s.WaehleFeld(von).Folge != TFeldFolge::Gewaehlt) {
            continue;
        }
        bool gezogen = false;
        for (std::uint8_t j = 0; j < 64 && !gezogen; ++j) {
            const TKoord nach{static_cast<std::uint8_t>(j / 8),
                              static_cast<std::uint8_t>(j % 8 + 1)};
            if (j > 0) {
                (void)s.WaehleFeld(von);
            }
            gezogen = s.WaehleFeld(nach).Folge == TFeldFolge::Gezogen;
        }
        if (gezogen) {
            fehler = journalpruefung::Schritt(s);
            if (fehler.empty() && s.Zuruecknehmen().Folge != TRueckFolge::Erledigt) {
                fehler = "a move just played cannot be taken back";
            }
            break;
        }
    }
    return fehler.empty() ? journalpruefung::Schritt(s) : fehler;
}
