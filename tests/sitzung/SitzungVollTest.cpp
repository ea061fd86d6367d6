// The session under the full rules of chess: the switch, en passant and the
// promotion piece through the session's own calls, the draws it tells or
// calls, and what a journal, a game file and PGN keep of such a game. The
// rules themselves are counted and tabled in the model's and PGN's tests.
#include "Sitzung.h"

#include "Spielstand.h"
#include "VolleRegeln.h"

#include "hilfe/Felder.h"
#include "hilfe/SitzungsZuege.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

const std::string Dreifach = "Dreimalige Stellungswiederholung – Remis kann beansprucht werden";
const std::string Fuenfzig =
    "50 Züge ohne Schlagen und ohne Bauernzug – Remis kann beansprucht werden";
const std::string Fuenffach = "Fünfmalige Stellungswiederholung – die Partie endet remis";
const std::string Fuenfundsiebzig =
    "75 Züge ohne Schlagen und ohne Bauernzug – die Partie endet remis";

// White's pawn takes its way to b7, Black's knight leaves b8: bxa8 and b8 promote.
const char* const ZurUmwandlung = "a2a4 b7b5 a4b5 a7a6 b5a6 c8b7 a6b7 b8c6";
// The knights go out and back: the starting position stands again after every fourth half-move.
const char* const Springertanz = "g1f3 g8f6 f3g1 f6g8";

class SitzungVoll : public ::testing::Test {
protected:
    void SetUp() override {
        Spiel = TSpielstand{};
        Startwerte(49);
        BrettAnzeige = nullptr;
        S.BeiAenderung([this](TAenderung a) { Meldungen.push_back(a); });
        S.Neu();
        EXPECT_EQ(S.SetzeRegeln(TRegelwerk::Voll), "");
    }

    TFeldAusgang Spiele(const std::string& Zuege) { return SpieleZuege(S, Zuege); }
    TFeldFolge Versuche(const char* Zug) {
        const std::string z = Zug;
        if (S.WaehleFeld(Feld(z.substr(0, 2))).Folge != TFeldFolge::Gewaehlt) {
            return TFeldFolge::Nichts;
        }
        return S.WaehleFeld(Feld(z.substr(2, 2))).Folge;
    }
    [[nodiscard]] std::string Letzter() const { return S.HalbzugDeutsch(S.Stehende() - 1); }

    TSitzung S;
    std::vector<TAenderung> Meldungen;
};

// ---- En passant ----

struct TEnPassantFall {
    const char* Name;
    TRegelwerk Regeln;
    const char* Vorher;
    const char* Zug;
    TFeldFolge Folge;
    const char* Geschlagen; // the square emptied when it stands
    friend void PrintTo(const TEnPassantFall& f, std::ostream* os) { *os << f.Name; }
};

class EnPassant : public SitzungVoll, public ::testing::WithParamInterface<TEnPassantFall> {};

TEST_P(EnPassant, OnlyRightAfterTheDoubleStep) {
    const TEnPassantFall& f = GetParam();
    S.SetzeRegeln(f.Regeln);
    Spiele(f.Vorher);
    const TSpielstand vorher = Spiel;
    EXPECT_EQ(Versuche(f.Zug), f.Folge);
    if (f.Folge != TFeldFolge::Gezogen) {
        EXPECT_EQ(Spiel.Brett, vorher.Brett);
        return;
    }
    EXPECT_EQ(Spiel.Brett[Feld(f.Geschlagen)].Farbe, Keine);
    EXPECT_EQ(Letzter(), std::string{f.Zug[0]} + "x" + std::string(f.Zug + 2));
    // A take-back puts the taken pawn back.
    S.Zuruecknehmen();
    EXPECT_EQ(Spiel.Brett, vorher.Brett);
}

INSTANTIATE_TEST_SUITE_P(
    Table, EnPassant,
    ::testing::Values(TEnPassantFall{"WhiteRightAfter", TRegelwerk::Voll, "e2e4 a7a6 e4e5 d7d5",
                                     "e5d6", TFeldFolge::Gezogen, "d5"},
                      TEnPassantFall{"BlackRightAfter", TRegelwerk::Voll,
                                     "a2a3 d7d5 a3a4 d5d4 e2e4", "d4e3", TFeldFolge::Gezogen, "e4"},
                      TEnPassantFall{"NotAMoveLater", TRegelwerk::Voll,
                                     "e2e4 a7a6 e4e5 d7d5 h2h3 h7h6", "e5d6",
                                     TFeldFolge::Regelwidrig, ""},
                      TEnPassantFall{"NotAfterTwoSingleSteps", TRegelwerk::Voll,
                                     "e2e4 d7d6 e4e5 d6d5", "e5d6", TFeldFolge::Regelwidrig, ""},
                      TEnPassantFall{"NotUnderTheProgramsRules", TRegelwerk::Einfach,
                                     "e2e4 a7a6 e4e5 d7d5", "e5d6", TFeldFolge::Regelwidrig, ""}),
    [](const auto& i) { return std::string(i.param.Name); });

// ---- The promotion piece ----

TEST_F(SitzungVoll, PawnOnTheLastRankAsksForItsPieceAndChangesNothingUntilThen) {
    Spiele(ZurUmwandlung);
    const TSpielstand vorher = Spiel;
    const std::size_t gemeldet = Meldungen.size();
    ASSERT_EQ(S.WaehleFeld(Feld("b7")).Folge, TFeldFolge::Gewaehlt);
    const TFeldAusgang e = S.WaehleFeld(Feld("a8"));
    EXPECT_EQ(e.Folge, TFeldFolge::Umwandlung);
    EXPECT_EQ(e.Zug, ZugAus("b7a8"));
    EXPECT_EQ(Spiel.Brett, vorher.Brett);
    EXPECT_EQ(Meldungen.size(), gemeldet);

    // Dropped: as if never made; a second drop finds nothing waiting.
    EXPECT_EQ(S.Umwandeln(Leer).Folge, TFeldFolge::Nichts);
    EXPECT_EQ(S.Umwandeln(Springer).Folge, TFeldFolge::Nichts);
    EXPECT_EQ(Spiel.Brett, vorher.Brett);
    EXPECT_EQ(Spiel.Zugfarbe, Weiss);
    EXPECT_EQ(S.Stehende(), 8u);
    EXPECT_FALSE(S.Gewaehlt());
}

TEST_F(SitzungVoll, EachPieceChosenStandsAndIsWritten) {
    const std::pair<std::uint8_t, const char*> faelle[] = {
        {Dame, "bxa8D"}, {Turm, "bxa8T"}, {Laeufer, "bxa8L"}, {Springer, "bxa8S"}};
    for (const auto& [figur, text] : faelle) {
        S.Neu();
        Spiele(ZurUmwandlung);
        ASSERT_EQ(Versuche("b7a8"), TFeldFolge::Umwandlung);
        const TFeldAusgang e = S.Umwandeln(figur);
        EXPECT_EQ(e.Folge, TFeldFolge::Gezogen) << text;
        EXPECT_EQ(e.Zugausgang.NeueFigur, figur) << text;
        EXPECT_EQ(Spiel.Brett[Feld("a8")], (TFeld{figur, Weiss})) << text;
        EXPECT_EQ(Letzter(), text);
        EXPECT_EQ(S.HatUnterverwandlung(), figur != Dame) << text;
    }
    EXPECT_NE(S.PgnText().find("5. bxa8=N "), std::string::npos) << S.PgnText();
    // Taken back, the game file could hold it again.
    S.Zuruecknehmen();
    EXPECT_FALSE(S.HatUnterverwandlung());
}

TEST_F(SitzungVoll, TypedMovesNameTheirPieceAndNeverAsk) {
    const std::pair<const char*, TFeld> faelle[] = {{"b8S", {Springer, Weiss}},
                                                    {"b8=N", {Springer, Weiss}},
                                                    {"bxa8T", {Turm, Weiss}},
                                                    {"b8", {Dame, Weiss}}};
    for (const auto& [text, feld] : faelle) {
        S.Neu();
        Spiele(ZurUmwandlung);
        const TTippFolge f = S.SpieleEingabe(text);
        ASSERT_TRUE(f.Gespielt) << text << ": " << f.Grund;
        EXPECT_EQ(f.Feld.Folge, TFeldFolge::Gezogen) << text;
        const TKoord nach = f.Feld.Zug.Nach();
        EXPECT_EQ(Spiel.Brett[nach], feld) << text;
    }
}

TEST_F(SitzungVoll, ProgramsRulesStillMakeAQueenWithoutAsking) {
    S.SetzeRegeln(TRegelwerk::Einfach);
    Spiele(ZurUmwandlung);
    EXPECT_EQ(Versuche("b7a8"), TFeldFolge::Gezogen);
    EXPECT_EQ(Spiel.Brett[Feld("a8")], (TFeld{Dame, Weiss}));
}

// ---- The switch in the middle of a game ----

TEST_F(SitzungVoll, SwitchAppliesFromTheNextMoveAndSaysOnceWhenTheGameDoesNotFollow) {
    // The program's rules let the king castle with a rook that has moved.
    S.SetzeRegeln(TRegelwerk::Einfach);
    Spiele("e2e4 e7e5 g1f3 b8c6 f1c4 g8f6 h1g1 a7a6 g1h1 a6a5 e1g1");
    const TSpielstand vorher = Spiel;
    Meldungen.clear();
    const std::string text = S.SetzeRegeln(TRegelwerk::Voll);
    EXPECT_NE(text.find("vollständigen Regeln"), std::string::npos) << text;
    EXPECT_EQ(Meldungen, std::vector{TAenderung::Regeln});
    EXPECT_EQ(Spiel, vorher);
    EXPECT_EQ(S.Stehende(), 11u);
    EXPECT_EQ(Letzter(), "0-0");
    EXPECT_EQ(S.SetzeRegeln(TRegelwerk::Voll), "");
    // Taken back, the castling is judged by the full rules: the rook moved.
    S.Zuruecknehmen();
    EXPECT_EQ(Versuche("e1g1"), TFeldFolge::Regelwidrig);
    S.SetzeRegeln(TRegelwerk::Einfach);
    EXPECT_EQ(Versuche("e1g1"), TFeldFolge::Gezogen);
}

TEST_F(SitzungVoll, GameWithEnPassantKeepsItsNotationUnderTheProgramsRules) {
    Spiele("e2e4 a7a6 e4e5 d7d5 e5d6");
    const std::string text = S.SetzeRegeln(TRegelwerk::Einfach);
    EXPECT_NE(text.find("en passant"), std::string::npos) << text;
    EXPECT_EQ(S.Zugtexte(), (std::vector<std::string>{"e4", "a6", "e5", "d5", "exd6"}));
    EXPECT_NE(S.PgnText().find("3. exd6 "), std::string::npos) << S.PgnText();
    // Back to the full rules: the game follows them, nothing to say.
    EXPECT_EQ(S.SetzeRegeln(TRegelwerk::Voll), "");
}

// ---- Draws ----

TEST_F(SitzungVoll, ThreefoldIsToldOncePerPositionFivefoldEndsTheGame) {
    std::vector<std::size_t> gesagt;
    TFeldAusgang e;
    for (int runde = 0; runde < 4; ++runde) {
        std::istringstream in(Springertanz);
        for (std::string z; in >> z;) {
            e = Spiele(z);
            if (S.Stehende() < 16) {
                for (const std::string& t : e.Remis) {
                    EXPECT_EQ(t, Dreifach);
                    gesagt.push_back(S.Stehende());
                }
            }
        }
    }
    // The start stands the third time after eight half-moves, each position of
    // the dance after the next three; the fourth time is not told.
    EXPECT_EQ(gesagt, (std::vector<std::size_t>{8, 9, 10, 11}));
    EXPECT_EQ(e.Remis, std::vector{Fuenffach});
    EXPECT_EQ(S.Ergebnis(), TErgebnis::Remis);
    EXPECT_FALSE(S.Offen());
    EXPECT_EQ(S.Ansage(), "Schwarz: Springer g8. " + Fuenffach);
    // Taken back, the game is open again; brought back, ended again.
    S.Zuruecknehmen();
    EXPECT_TRUE(S.Offen());
    EXPECT_EQ(S.Ergebnis(), TErgebnis::Offen);
    S.Wiederholen();
    EXPECT_FALSE(S.Offen());
    EXPECT_EQ(S.Ergebnis(), TErgebnis::Remis);
}

// Moves without a capture or pawn move whose positions never stand twice, so
// that only the fifty- and seventy-five-move rules speak: a search that backs
// out of a position with no new one after it.
bool OhneWiederholung(const TVollStellung& St, std::size_t Anzahl, std::vector<TVollZug>& Zuege,
                      std::vector<TStellungsSchluessel>& Gesehen) {
    if (Zuege.size() == Anzahl) {
        return true;
    }
    for (const TVollZug& z : LegaleZuege(St)) {
        if (St.Brett[z.Zug.Von()].Figur == Bauer || St.Brett[z.Zug.Nach()].Farbe != Keine) {
            continue;
        }
        TVollStellung danach = St;
        (void)Ziehe(danach, z);
        const TStellungsSchluessel k = Schluessel(danach);
        if (std::find(Gesehen.begin(), Gesehen.end(), k) != Gesehen.end()) {
            continue;
        }
        Gesehen.push_back(k);
        Zuege.push_back(z);
        if (OhneWiederholung(danach, Anzahl, Zuege, Gesehen)) {
            return true;
        }
        Zuege.pop_back();
    }
    return false;
}

std::vector<TVollZug> OhneWiederholung(std::size_t Anzahl) {
    const TVollStellung start = VollGrundstellung();
    std::vector<TVollZug> zuege;
    std::vector<TStellungsSchluessel> gesehen{Schluessel(start)};
    EXPECT_TRUE(OhneWiederholung(start, Anzahl, zuege, gesehen));
    return zuege;
}

TEST_F(SitzungVoll, FiftyMovesAreToldAtTheHundredthHalfMoveSeventyFiveEndTheGame) {
    const std::vector<TVollZug> zuege = OhneWiederholung(150);
    std::vector<std::size_t> gesagt;
    TFeldAusgang e;
    for (const TVollZug& z : zuege) {
        ASSERT_EQ(S.WaehleFeld(z.Zug.Von()).Folge, TFeldFolge::Gewaehlt) << S.Stehende();
        e = S.WaehleFeld(z.Zug.Nach());
        ASSERT_EQ(e.Folge, TFeldFolge::Gezogen) << S.Stehende();
        if (!e.Remis.empty()) {
            gesagt.push_back(S.Stehende());
        }
        if (S.Stehende() == 100) {
            EXPECT_EQ(e.Remis, std::vector{Fuenfzig});
        }
    }
    EXPECT_EQ(gesagt, (std::vector<std::size_t>{100, 150}));
    EXPECT_EQ(e.Remis, std::vector{Fuenfundsiebzig});
    EXPECT_EQ(S.Ergebnis(), TErgebnis::Remis);
    EXPECT_FALSE(S.Offen());
}

TEST_F(SitzungVoll, AClaimIsAnAgreedDraw) {
    for (int runde = 0; runde < 2; ++runde) {
        Spiele(Springertanz);
    }
    S.Remis();
    EXPECT_EQ(S.Ergebnis(), TErgebnis::Remis);
    EXPECT_FALSE(S.Offen());
}

// ---- What is kept of the game ----

TEST_F(SitzungVoll, JournalStateKeepsTheRulesOlderStatesComeBackUnderTheProgramsRules) {
    Spiele("e2e4 a7a6 e4e5 d7d5 e5d6");
    const std::vector<std::uint8_t> voll = S.Zustand();
    ASSERT_GT(voll.size(), 5u);
    EXPECT_EQ(voll[4], 2);

    TSitzung zurueck;
    ASSERT_TRUE(zurueck.Wiederherstellen(voll));
    EXPECT_EQ(zurueck.Regeln(), TRegelwerk::Voll);
    EXPECT_EQ(zurueck.Zugtexte(), S.Zugtexte());
    EXPECT_EQ(zurueck.Zustand(), voll);
    // The en passant right came back with the history: taken back, d5 can be taken again.
    zurueck.Zuruecknehmen();
    EXPECT_EQ(zurueck.WaehleFeld(Feld("e5")).Folge, TFeldFolge::Gewaehlt);
    EXPECT_EQ(zurueck.WaehleFeld(Feld("d6")).Folge, TFeldFolge::Gezogen);

    // The program's rules write the state as they always did, and a session
    // under the full rules takes it back under the program's.
    TSitzung einfach;
    einfach.Neu();
    const std::vector<std::uint8_t> alt = einfach.Zustand();
    EXPECT_EQ(alt[4], 1);
    EXPECT_TRUE(S.Wiederherstellen(alt));
    EXPECT_EQ(S.Regeln(), TRegelwerk::Einfach);
    EXPECT_EQ(S.Zustand(), alt);

    // Any other rules byte is damage.
    std::vector<std::uint8_t> kaputt = voll;
    kaputt[5] = 7;
    EXPECT_FALSE(S.Wiederherstellen(kaputt));
}

TEST_F(SitzungVoll, GameFileOpenedUnderTheFullRulesGetsItsEnPassantFromTheRecord) {
    const std::string datei = (std::filesystem::temp_directory_path() /
                               ("kladde_voll_" + std::to_string(::getpid()) + ".brt"))
                                  .string();
    Spiele("e2e4 a7a6 e4e5 d7d5");
    ASSERT_EQ(S.Sichern(datei), std::nullopt);
    for (const TRegelwerk regeln : {TRegelwerk::Voll, TRegelwerk::Einfach}) {
        TSitzung geladen;
        geladen.SetzeRegeln(regeln);
        ASSERT_TRUE(geladen.Laden(datei, {}).Geladen);
        EXPECT_EQ(geladen.WaehleFeld(Feld("e5")).Folge, TFeldFolge::Gewaehlt);
        EXPECT_EQ(geladen.WaehleFeld(Feld("d6")).Folge,
                  regeln == TRegelwerk::Voll ? TFeldFolge::Gezogen : TFeldFolge::Regelwidrig);
    }
    std::filesystem::remove(datei);
}

TEST_F(SitzungVoll, PgnGameWithEnPassantAndUnderPromotionOpensUnderTheFullRulesOnly) {
    const std::string pgn = "1. e4 a6 2. e5 d5 3. exd6 a5 4. dxc7 a4 5. cxb8=N *\n";
    EXPECT_TRUE(S.LadenPgnText(pgn, "Test", {}).Geladen);
    EXPECT_EQ(S.Zugtexte().back(), "cxb8S");
    EXPECT_TRUE(S.HatUnterverwandlung());
    EXPECT_NE(S.PgnText().find("5. cxb8=N *"), std::string::npos) << S.PgnText();
    S.SetzeRegeln(TRegelwerk::Einfach);
    EXPECT_FALSE(S.LadenPgnText(pgn, "Test", {}).Geladen);
}

} // namespace
