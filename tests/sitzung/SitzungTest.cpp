// The game session on its own, without a window: the two-step entry, the
// history a load fills, and one change notification per change.
#include "Sitzung.h"

#include "BrettText.h"
#include "DateiZugriff.h"
#include "Spielstand.h"
#include "SpielstandUebertragen.h"

#include "hilfe/Felder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

namespace {

// Drives a TSitzung through its public calls and checks the result in two places: in what the
// session answers and in the global Spiel on which it plays. GoogleTest builds a new fixture for
// each test, so S and the counter start fresh, but Spiel outlives the fixture and has to be reset
// by hand.
class Sitzung : public ::testing::Test {
protected:
    void SetUp() override {
        Spiel = TSpielstand{};
        Startwerte(49);
        BrettAnzeige = nullptr;
        // Counts calls and ignores the kind of change. A test that wants to count from a later
        // point sets Meldungen back to 0 itself.
        S.BeiAenderung([this](TAenderung) { ++Meldungen; });
        // mkdtemp writes the chosen name over the X's, so this has to be a writable array and not
        // a pointer to a literal.
        char muster[] = "/tmp/sitzungXXXXXX";
        ASSERT_NE(mkdtemp(muster), nullptr);
        Ordner = muster;
    }
    void TearDown() override { std::filesystem::remove_all(Ordner); }

    // Plays "e2e4 e7e5 …" square by square; the outcome of each second choice.
    std::vector<TFeldAusgang> Spiele(const std::string& Zuege) {
        std::vector<TFeldAusgang> e;
        // A move takes four characters and one separator, hence the step of 5. The bound asks for
        // four characters only, so the last move needs no space after it: "e2e4 e7e5" has 9
        // characters and its second move starts at 5, with 5 + 4 <= 9.
        for (std::size_t i = 0; i + 4 <= Zuege.size(); i += 5) {
            // A non-fatal check, because the ASSERT macros return without a value and cannot stand
            // in a function that returns a vector.
            EXPECT_EQ(S.WaehleFeld(Feld(Zuege.substr(i, 2).c_str())).Folge, TFeldFolge::Gewaehlt)
                << Zuege.substr(i, 4);
            e.push_back(S.WaehleFeld(Feld(Zuege.substr(i + 2, 2).c_str())));
        }
        return e;
    }
    std::string Datei(const std::string& Name, const std::string& Inhalt) const {
        const std::string pfad = Ordner + "/" + Name;
        // The unnamed stream is destroyed at the end of this statement, so the content is written
        // and the file closed before the caller gets the path.
        std::ofstream(pfad, std::ios::binary) << Inhalt;
        return pfad;
    }
    // Builds the callback that Laden asks when a file holds several games. It gives the fixed
    // answer whatever is offered; nullopt plays the user who cancels.
    static TPartieWahl Waehle(std::optional<std::size_t> Antwort) {
        return [Antwort](const TPartienAuswahl&) { return Antwort; };
    }

    TSitzung S;
    int Meldungen = 0;
    std::string Ordner;
};

TEST_F(Sitzung, AWholeGameThroughTheSquareChoiceEndsInMateAndClosesTheBoard) {
    EXPECT_EQ(S.WaehleFeld(Feld("e2")).Folge, TFeldFolge::Nichts) << "the board is closed at start";
    S.Neu();
    ASSERT_EQ(Meldungen, 1);

    EXPECT_EQ(S.WaehleFeld(Feld("e7")).Folge, TFeldFolge::Nichts) << "not White's piece";
    EXPECT_EQ(S.WaehleFeld(Feld("e4")).Folge, TFeldFolge::Nichts) << "an empty square";
    const auto e = Spiele("e2e4 e7e5 f1c4 b8c6 d1h5 g8f6");
    for (const auto& z : e) {
        EXPECT_EQ(z.Folge, TFeldFolge::Gezogen);
        EXPECT_FALSE(z.Zugausgang.Schach);
    }
    // One for Neu and one for each of the six half-moves. The two refused choices above add
    // nothing.
    EXPECT_EQ(Meldungen, 7) << "one notification per move, none for a pick";

    const auto matt = Spiele("h5f7");
    ASSERT_EQ(matt.size(), 1u);
    EXPECT_EQ(matt[0].Folge, TFeldFolge::Gezogen);
    // Columns count from 0 and ranks from 1: h5 is 7, 5 and f7 is 5, 7.
    EXPECT_EQ(matt[0].Zug, (TZug{7, 5, 5, 7}));
    EXPECT_TRUE(matt[0].Zugausgang.Schach && matt[0].Zugausgang.Matt);
    EXPECT_FALSE(S.Offen());
    EXPECT_EQ(S.Stehende(), 7u);
    EXPECT_EQ(S.WaehleFeld(Feld("e8")).Folge, TFeldFolge::Nichts) << "a closed board takes no move";

    // Taking back the mate opens the board again; bringing it back closes it.
    EXPECT_EQ(S.Zuruecknehmen().Folge, TRueckFolge::Erledigt);
    EXPECT_TRUE(S.Offen());
    EXPECT_TRUE(S.Wiederholen());
    EXPECT_FALSE(S.Offen());
    // The 7 from before, then one each for the mating move, the take-back and the move brought
    // back. The refused choice of e8 on the closed board is not counted.
    EXPECT_EQ(Meldungen, 10);
}

TEST_F(Sitzung, RefusedMovesChangeNothingAndSayWhy) {
    S.Neu();
    // Sets the position straight into the global game, past the session. White's rook on e2 stands
    // between its king on e1 and Black's rook on e7, so it may move along the e-file but not leave
    // it.
    Spiel.Brett = *BrettAus("Ke1 Re2 ke8 re7");
    const TSpielstand vorher = Spiel;
    Meldungen = 0;

    // The same square again puts the piece back; a rook move off the file exposes the king.
    EXPECT_EQ(S.WaehleFeld(Feld("e2")).Folge, TFeldFolge::Gewaehlt);
    EXPECT_EQ(S.Gewaehlt(), Feld("e2"));
    // The refusal also drops the choice, which is why e2 has to be chosen again before d2 is
    // tried.
    EXPECT_EQ(S.WaehleFeld(Feld("e2")).Folge, TFeldFolge::Regelwidrig);
    EXPECT_EQ(S.Gewaehlt(), std::nullopt);
    EXPECT_EQ(S.WaehleFeld(Feld("e2")).Folge, TFeldFolge::Gewaehlt);
    const TFeldAusgang e = S.WaehleFeld(Feld("d2"));
    EXPECT_EQ(e.Folge, TFeldFolge::SelbstSchach);
    // Tells exposing the king from failing to answer a check: before this move the rook on e2
    // still covered the king.
    EXPECT_FALSE(e.Zugausgang.WarImSchach);

    EXPECT_EQ(Spiel.Brett, vorher.Brett);
    EXPECT_EQ(Spiel.Protokoll, vorher.Protokoll);
    EXPECT_EQ(Meldungen, 0);
}

// A game file may carry any move number up to the largest; playing on from
// it must not make the list of half-moves before the history (or the kept
// copy of the game) as long as the number says.
TEST_F(Sitzung, AGameFileAtTheLargestMoveNumberPlaysOnWithinBounds) {
    S.Neu();
    Spiel.Zugnummer = std::numeric_limits<std::int32_t>::max();
    // With Black to move, the first half-move played completes the move, which is where the number
    // would otherwise go up past the largest 32-bit value.
    Spiel.Zugfarbe = Schwarz;
    const std::string brt = Ordner + "/weit.brt";
    ASSERT_EQ(S.Sichern(brt), std::nullopt);
    ASSERT_TRUE(S.Laden(brt, Waehle(std::nullopt)).Geladen);
    Spiele("e7e5 e2e4");
    EXPECT_EQ(Spiel.Zugnummer, std::numeric_limits<std::int32_t>::max());
    // At most 1,048,576 half-moves are listed before the history, where the number taken literally
    // would ask for more than four billion.
    EXPECT_LE(S.Anfang(), std::size_t{1} << 20);
    EXPECT_EQ(S.Zugtexte().size(), S.Anfang() + 2);
    // The copy holds four entries per half-move, so the limit on Anfang bounds it too.
    EXPECT_EQ(S.Abbild().Zuege.size(), (S.Anfang() + 2) * 4);
}

TEST_F(Sitzung, LoadingEitherFormatReplaysOnceAndFillsTheHistory) {
    // The same four half-moves, once as a game file and once as PGN.
    S.Neu();
    Spiele("g1f3 g8f6 b1c3 b8c6");
    const TSpielstand gespielt = Spiel;
    const std::string brt = Ordner + "/partie.brt";
    ASSERT_EQ(S.Sichern(brt), std::nullopt);
    // The ending is in capitals on purpose: such a file has to open as well.
    const std::string pgn = Datei("partie.PGN", "[White \"Anna\"]\n\n1. Nf3 Nf6 2. Nc3 Nc6 *\n");

    for (const std::string& pfad : {brt, pgn}) {
        SCOPED_TRACE(pfad);
        // Clears the game of the round before, so that the second file cannot pass on what the
        // first one left behind.
        S.Neu();
        Meldungen = 0;
        // The callback would cancel if it were asked, so a successful load also shows that a file
        // with one game needs no choice.
        const TLadeFolge geladen = S.Laden(pfad, Waehle(std::nullopt));
        ASSERT_TRUE(geladen.Geladen) << geladen.Fehler;
        // The four half-moves are replayed, yet the listener hears of one change, the load as a
        // whole.
        EXPECT_EQ(Meldungen, 1);
        EXPECT_TRUE(S.Offen());
        // Compares the two games in the form a game file stores.
        EXPECT_EQ(AusSpiel(Spiel), AusSpiel(gespielt));
        EXPECT_EQ(S.Stehende(), 4u);
        EXPECT_EQ(S.LetzterZug(), (TZug{1, 8, 2, 6}));
        // The condition does the work: it takes back half-moves until the session has none left.
        // The board and record must then be those of the start, which shows that the load filled
        // the history from the first half-move on.
        while (S.Zuruecknehmen().Folge == TRueckFolge::Erledigt) {
        }
        EXPECT_EQ(Spiel.Brett, GrundstellungsBrett());
        EXPECT_EQ(Spiel.Protokoll, LeerProtokoll);
    }
}

TEST_F(Sitzung, AFailedOrCancelledLoadChangesNothingAndTellsNoOne) {
    S.Neu();
    Spiele("e2e4");
    const TSpielstand vorher = Spiel;
    Meldungen = 0;
    // The cases in order: no such file, a file too short, an illegal king move from e1 to e3, two
    // games with the choice cancelled, and two games with an answer beyond the list. The last
    // counts as a cancel, not as an error.
    const struct {
        std::string Pfad;
        std::optional<std::size_t> Wahl;
        std::string Fehler; // the start of the message; empty: cancelled
    } faelle[] = {
        {Ordner + "/fehlt.brt", std::nullopt, "Datei "},
        {Datei("kurz.brt", "zu kurz"), std::nullopt, "Datei "},
        {Datei("falsch.pgn", "1. e4 e5 2. Ke3 *\n"), std::nullopt, "Datei "},
        {Datei("zwei.pgn", "1. e4 *\n\n1. d4 *\n"), std::nullopt, ""},
        {Datei("zwei2.pgn", "1. e4 *\n\n1. d4 *\n"), 7, ""},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.Pfad);
        const TLadeFolge e = S.Laden(f.Pfad, Waehle(f.Wahl));
        EXPECT_FALSE(e.Geladen);
        // Compares the start of the message only. For a cancelled load that start is empty and
        // would match anything, so the next check is the one that demands an empty message.
        EXPECT_EQ(e.Fehler.substr(0, f.Fehler.size()), f.Fehler);
        EXPECT_EQ(e.Fehler.empty(), f.Fehler.empty()) << e.Fehler;
        EXPECT_TRUE(Spiel == vorher);
        EXPECT_EQ(S.Stehende(), 1u);
    }
    EXPECT_EQ(Meldungen, 0);
}

TEST_F(Sitzung, APgnGameKeepsItsResultOnlyAsOpened) {
    // After 1. e4 e5 nothing on the board decides the game, so the 1-0 can come only from the
    // file.
    const std::string pfad =
        Datei("aufgabe.pgn", "[White \"Anna\"]\n[Result \"1-0\"]\n\n1. e4 e5 1-0\n");
    ASSERT_TRUE(S.Laden(pfad, Waehle(std::nullopt)).Geladen);
    EXPECT_NE(S.PgnText().find("[Result \"1-0\"]"), std::string::npos);
    EXPECT_NE(S.PgnText().find("[White \"Anna\"]"), std::string::npos);
    // One half-move fewer and the stored result no longer belongs to the position, so the text
    // must show an open game.
    ASSERT_EQ(S.Zuruecknehmen().Folge, TRueckFolge::Erledigt);
    EXPECT_NE(S.PgnText().find("[Result \"*\"]"), std::string::npos);
    S.Aufgeben();
    EXPECT_FALSE(S.Offen());
    S.Neu();
    EXPECT_NE(S.PgnText().find("[White \"?\"]"), std::string::npos) << "a new game has no tags";
}

// How each way a game ends sets the result, and how a take-back of it sets
// the result back: what the session holds and what a PGN save writes.
struct TErgebnisFall {
    const char* Name;
    const char* Zuege;
    // What follows the moves in Zuege: nothing more for Ziehen, a call of Aufgeben for Aufgabe, a
    // call of Remis for Remis.
    enum { Ziehen, Aufgabe, Remis } Schluss;
    TErgebnis Ergebnis;
    bool OffenDanach; // stalemate leaves the board open: no move is left anyway
    const char* Result;
    // GoogleTest finds this by its name and prints the case's name in a failure instead of the raw
    // bytes of the struct.
    friend void PrintTo(const TErgebnisFall& f, std::ostream* os) { *os << f.Name; }
};

// The side to move is the one that resigns: after "e2e4 e7e5" that is White, so Black wins; after
// "e2e4" it is Black.
const TErgebnisFall ErgebnisFaelle[] = {
    {"WhiteMates", "e2e4 e7e5 f1c4 b8c6 d1h5 g8f6 h5f7", TErgebnisFall::Ziehen,
     TErgebnis::WeissGewinnt, false, "1-0"},
    {"BlackMates", "f2f3 e7e5 g2g4 d8h4", TErgebnisFall::Ziehen, TErgebnis::SchwarzGewinnt, false,
     "0-1"},
    {"Stalemate",
     "e2e3 a7a5 d1h5 a8a6 h5a5 h7h5 h2h4 a6h6 a5c7 f7f6 c7d7 e8f7 d7b7 d8d3 b7b8 d3h7 b8c8 f7g6 "
     "c8e6",
     TErgebnisFall::Ziehen, TErgebnis::Remis, true, "1/2-1/2"},
    {"WhiteToMoveResigns", "e2e4 e7e5", TErgebnisFall::Aufgabe, TErgebnis::SchwarzGewinnt, false,
     "0-1"},
    {"BlackToMoveResigns", "e2e4", TErgebnisFall::Aufgabe, TErgebnis::WeissGewinnt, false, "1-0"},
    {"DrawAgreed", "d2d4 d7d5", TErgebnisFall::Remis, TErgebnis::Remis, false, "1/2-1/2"},
};

class SitzungErgebnis : public Sitzung, public ::testing::WithParamInterface<TErgebnisFall> {
protected:
    // The Result tag of the game saved as PGN.
    std::string GesichertesErgebnis() {
        const std::string pfad = Ordner + "/partie.pgn";
        EXPECT_EQ(S.Sichern(pfad), std::nullopt);
        std::ifstream f(pfad);
        const std::string text{std::istreambuf_iterator<char>(f), {}};
        const auto anfang = text.find("[Result \"");
        // Returned as text, so the caller's comparison fails and shows the reason.
        if (anfang == std::string::npos) {
            return "no Result tag";
        }
        // Skips the 9 characters of [Result " so that von points at the first character of the
        // value.
        const auto von = anfang + 9;
        // Runs up to the closing quote. Its length also sets how much of the file's end is
        // compared below: three characters for 1-0, one for the star, counted back from the last
        // character that is no newline.
        const std::string tag = text.substr(von, text.find('"', von) - von);
        // The movetext ends with the same result.
        EXPECT_EQ(text.substr(text.find_last_not_of('\n') + 1 - tag.size(), tag.size()), tag);
        return tag;
    }
};

TEST_P(SitzungErgebnis, EveryEndingSetsTheResultItsTakeBackOpensItAndItsBringBackRestoresIt) {
    const TErgebnisFall& f = GetParam();
    S.Neu();
    for (const TFeldAusgang& e : Spiele(f.Zuege)) {
        ASSERT_EQ(e.Folge, TFeldFolge::Gezogen);
    }
    // Mate and stalemate have set the result with their last half-move, so those rows need no
    // further call.
    if (f.Schluss == TErgebnisFall::Aufgabe) {
        S.Aufgeben();
    } else if (f.Schluss == TErgebnisFall::Remis) {
        S.Remis();
    }
    EXPECT_EQ(S.Ergebnis(), f.Ergebnis);
    EXPECT_EQ(S.Offen(), f.OffenDanach);
    EXPECT_EQ(S.Daten().Result, f.Result);
    EXPECT_EQ(GesichertesErgebnis(), f.Result);

    // Neither another resignation nor a draw offer changes a decided game.
    S.Aufgeben();
    S.Remis();
    // In the stalemate row the board is still open here, so an open board alone must not let a
    // resignation through.
    EXPECT_EQ(S.Ergebnis(), f.Ergebnis);
    EXPECT_EQ(GesichertesErgebnis(), f.Result);

    // A single take-back is enough for a resignation or an agreed draw too: the last half-move
    // goes and the result with it.
    ASSERT_EQ(S.Zuruecknehmen().Folge, TRueckFolge::Erledigt);
    EXPECT_EQ(S.Ergebnis(), TErgebnis::Offen);
    EXPECT_TRUE(S.Offen());
    EXPECT_EQ(S.Daten().Result, "*");
    EXPECT_EQ(GesichertesErgebnis(), "*");
    EXPECT_FALSE(S.HatDaten()) << "nothing is left that a game file cannot keep";

    // The half-move brought back brings its result back, whatever decided it.
    ASSERT_TRUE(S.Wiederholen());
    EXPECT_EQ(S.Ergebnis(), f.Ergebnis);
    EXPECT_EQ(S.Offen(), f.OffenDanach);
    EXPECT_EQ(GesichertesErgebnis(), f.Result);
}

// The case names become part of the test names, so they must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(Faelle, SitzungErgebnis, ::testing::ValuesIn(ErgebnisFaelle),
                         [](const auto& i) { return std::string(i.param.Name); });

TEST_F(Sitzung, ADrawCannotBeAgreedBeforeTheGameBegins) {
    // Neu has not been called, so there is no game yet that either call could end.
    S.Remis();
    S.Aufgeben();
    EXPECT_EQ(S.Ergebnis(), TErgebnis::Offen);
    EXPECT_FALSE(S.HatDaten());
}

} // namespace

namespace {

// What a screen reader hears: the listener asks for the change in words.
TEST_F(Sitzung, EveryChangeIsSaidInWordsTheMoversSideFirst) {
    std::vector<std::string> gesagt;
    // Asks for the words inside the callback, so the session must have its announcement ready
    // before it notifies.
    S.BeiAenderung([&](TAenderung) { gesagt.push_back(S.Ansage()); });
    S.Neu();
    Spiele("e2e4 e7e5 g1f3 d7d6 f1c4 c8g4 e1g1 g7g6 b1c3 h7h6 f3e5 g4d1 c4f7 e8e7");
    ASSERT_EQ(S.Zuruecknehmen().Folge, TRueckFolge::Erledigt);
    ASSERT_TRUE(S.Wiederholen());
    // Fourteen half-moves are seven full moves, so White is at move 8. The state gives the last
    // move in short notation, while the announcement spells out the piece.
    EXPECT_EQ(S.StandInWorten(), "Weiß am Zug, Zug 8. Letzter Zug: Schwarz Ke7");
    Spiele("c3d5");
    (void)S.GeheZu(2);
    (void)S.GeheZu(0);
    // Twenty entries: the new game, fourteen half-moves, the take-back, the move brought back, the
    // mate and two jumps. A jump is said once, however many half-moves it passes over.
    EXPECT_EQ(gesagt, (std::vector<std::string>{
                          "Neues Spiel, Weiß am Zug",
                          "Weiß: Bauer e4",
                          "Schwarz: Bauer e5",
                          "Weiß: Springer f3",
                          "Schwarz: Bauer d6",
                          "Weiß: Läufer c4",
                          "Schwarz: Läufer g4",
                          "Weiß: kurze Rochade",
                          "Schwarz: Bauer g6",
                          "Weiß: Springer c3",
                          "Schwarz: Bauer h6",
                          "Weiß: Springer schlägt e5",
                          "Schwarz: Läufer schlägt d1",
                          "Weiß: Läufer schlägt f7, Schach",
                          "Schwarz: König e7",
                          "Zurückgenommen: Schwarz König e7",
                          "Wiederholt: Schwarz König e7",
                          "Weiß: Springer d5. Schachmatt, Weiß gewinnt",
                          "Zurück zu: Schwarz Bauer e5",
                          "Zurück zum Anfang",
                      }));
    EXPECT_EQ(S.StandInWorten(), "Weiß am Zug, Zug 1");
}

TEST_F(Sitzung, TheEndOfAGameIsSaidWithItsResult) {
    S.Neu();
    Spiele("e2e3 a7a5 d1h5 a8a6 h5a5 h7h5 h2h4 a6h6 a5c7 f7f6 c7d7 e8f7 d7b7 d8d3 b7b8 d3h7 b8c8 "
           "f7g6 c8e6");
    EXPECT_EQ(S.Ansage(), "Weiß: Dame e6. Patt, Remis");
    // The stalemate counts as a finished game here although the board itself stays open.
    EXPECT_EQ(S.StandInWorten(), "Partie beendet: Remis (1/2-1/2). Letzter Zug: Weiß De6");

    S.Neu();
    Spiele("e2e4");
    S.Aufgeben();
    // After e2e4 it is Black's turn, so the resignation is Black's.
    EXPECT_EQ(S.Ansage(), "Schwarz gibt auf");
    S.Neu();
    // Once Neu has begun the game a draw can be agreed, even with no half-move played.
    S.Remis();
    EXPECT_EQ(S.Ansage(), "Remis vereinbart");
    TPartiedaten daten = S.Daten();
    daten.White = "Anna";
    S.SetzeDaten(daten);
    EXPECT_EQ(S.Ansage(), "") << "names are no news to a listener";
    // Replaces the agreed draw by a win for Black. Unlike the name before, a changed result is
    // announced.
    daten.Result = "0-1";
    S.SetzeDaten(daten);
    EXPECT_EQ(S.Ansage(), "Ergebnis: Schwarz gewinnt");
    // No half-move was played in this game, so the sentence about the last move is left out.
    EXPECT_EQ(S.StandInWorten(), "Partie beendet: Schwarz gewinnt (0-1)");
}

} // namespace
