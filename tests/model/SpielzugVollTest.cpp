// Playing one move on the live game under the full rules, and the program's
// rules keeping the full rules' bookkeeping for a switch in mid-game.
#include "RegelnHilfe.h"
#include "Spielzug.h"
#include "ZugText.h"

#include <string>
#include <vector>

namespace {

// Splits four characters into two squares. Files count from 0 and ranks from 1, so "e2e4" becomes
// {4, 2, 4, 4}. A promotion piece is not part of the text; it is handed to SpieleZug separately.
// Text shorter than two characters makes the second substr throw.
TZug Zug(std::string_view Text) {
    const TKoord von = Feld(Text.substr(0, 2));
    const TKoord nach = Feld(Text.substr(2, 2));
    return {von.Spalte, von.Reihe, nach.Spalte, nach.Reihe};
}

// A row for the full rules. The last three fields have defaults, so a row that gives no check and
// leaves the game open can end after its drawing calls.
struct TVollZeile {
    std::string Name;
    std::string Stellung;
    std::uint8_t Farbe;
    // A set of bits, one per side and wing, such as WeissKurz or SchwarzLang; they can be joined
    // with |.
    std::uint8_t Rochaden;
    // The file, counted from 0, of the pawn that has just made a double step, or -1 when there was
    // none. With 3 the pawn on d5 may be taken by e5d6; with -1 the same move on the same board is
    // against the rules.
    std::int8_t EnPassant;
    std::string Zug;
    // The piece wanted on promotion. Leer states no wish and yields a queen, as in
    // QueenWhenNothingSaid, while Springer yields a knight.
    std::uint8_t Umwandlung;
    TZugFolge Folge;
    std::string Danach;               // the board afterwards when played
    std::vector<std::string> Aufrufe; // what was drawn through the display
    bool Schach = false;
    bool Matt = false;
    // Needed beside Schach and Matt because stalemate sets neither of them and still ends the game
    // with Remis.
    TErgebnis Ergebnis = TErgebnis::Offen;
    friend void PrintTo(const TVollZeile& z, std::ostream* os) { *os << z.Name; }
};

class SpielzugVoll : public RegelnFixture, public ::testing::TestWithParam<TVollZeile> {
protected:
    // Records the drawing calls as text. It is a member, so each row starts with an empty list.
    Aufzeichnung anzeige;
};

// Plays the row's move once and compares everything it may touch: the result, the drawing calls,
// the game and the rights of the full rules. The rights live outside Spiel, so they need a copy
// and a comparison of their own.
TEST_P(SpielzugVoll, PlaysDrawsAndRecords) {
    const auto& z = GetParam();
    Spiel.Brett = Stellung(z.Stellung);
    Spiel.Zugfarbe = z.Farbe;
    BrettAnzeige = &anzeige;
    // The third value is the count of half-moves without a pawn move or capture, which starts at 0
    // here.
    TVollRechte rechte{z.Rochaden, z.EnPassant, 0};
    const TSpielstand vorher = Spiel;
    const TVollRechte rechteVorher = rechte;

    const TZugAusgang e = SpieleZug(Zug(z.Zug), TRegelwerk::Voll, z.Umwandlung, rechte);

    EXPECT_EQ(e.Folge, z.Folge);
    // Checked before the branch because it also applies to refused moves. In
    // CastlingIntoCheckIsTakenBack the rook on g8 attacks the king's target g1; the move is
    // undone, and no trace of the rook's move may have reached the display.
    EXPECT_EQ(anzeige.Aufrufe, z.Aufrufe);
    if (z.Folge != TZugFolge::Gezogen) {
        EXPECT_EQ(Spiel, vorher);
        // A refused move must not use up a castling right or an en passant chance, since the
        // player may still choose another move that needs it.
        EXPECT_EQ(rechte, rechteVorher);
        return;
    }
    EXPECT_EQ(Spiel.Brett, Stellung(z.Danach)) << BrettText(Spiel.Brett);
    EXPECT_EQ(Spiel.Protokoll(1, z.Farbe), Zug(z.Zug));
    EXPECT_EQ(Spiel.Zugfarbe, Gegner(z.Farbe));
    EXPECT_EQ(e.Schach, z.Schach);
    EXPECT_EQ(e.Matt, z.Matt);
    // The result follows from the outcome of the move just played. MateEndsTheGame is won by
    // White, the side that moved, while in StalemateIsADraw the king on h8 is not attacked but g8,
    // g7 and h7 are all covered, so the game is drawn.
    EXPECT_EQ(ErgebnisNach(e), z.Ergebnis);
}

constexpr std::uint8_t KeineRochade = 0;

// Some rows differ from the simple rules on purpose. NoCastlingThroughCheckAndNothingDrawn is
// refused because the rook on f8 attacks f1, the square the king crosses, whereas the simple check
// accepts such a castling. In EnPassantIsTheWayOutOfStalemate White's king on h1 is shut in by the
// rooks on a2 and g8 and the pawn on e5 is blocked by e6, but after f7f5 the capture on f6 is
// still possible, so the result stays Offen.
INSTANTIATE_TEST_SUITE_P(Table, SpielzugVoll,
                         ::testing::Values(TVollZeile{"EnPassantEmptiesTheTakenPawnsCell",
                                                      "Ke1 Pe5 pd5 ke8",
                                                      Weiss,
                                                      KeineRochade,
                                                      3,
                                                      "e5d6",
                                                      Leer,
                                                      TZugFolge::Gezogen,
                                                      "Ke1 Pd6 ke8",
                                                      {"Fuelle D5"}},
                                           TVollZeile{"NoEnPassantWithoutTheDoubleStep",
                                                      "Ke1 Pe5 pd5 ke8",
                                                      Weiss,
                                                      KeineRochade,
                                                      -1,
                                                      "e5d6",
                                                      Leer,
                                                      TZugFolge::Regelwidrig,
                                                      "",
                                                      {}},
                                           TVollZeile{"CastlingDrawsItsRookAsEver",
                                                      "Ke1 Rh1 ke8",
                                                      Weiss,
                                                      WeissKurz,
                                                      -1,
                                                      "e1g1",
                                                      Leer,
                                                      TZugFolge::Gezogen,
                                                      "Kg1 Rf1 ke8",
                                                      {"Bild 0 F1", "Fuelle H1"}},
                                           TVollZeile{"BlackCastlesQueenSide",
                                                      "Ke1 ra8 ke8",
                                                      Schwarz,
                                                      SchwarzLang,
                                                      -1,
                                                      "e8c8",
                                                      Leer,
                                                      TZugFolge::Gezogen,
                                                      "Ke1 kc8 rd8",
                                                      {"Bild 7 D8", "Fuelle A8"}},
                                           TVollZeile{"NoCastlingThroughCheckAndNothingDrawn",
                                                      "Ke1 Rh1 ke8 rf8",
                                                      Weiss,
                                                      WeissKurz,
                                                      -1,
                                                      "e1g1",
                                                      Leer,
                                                      TZugFolge::Regelwidrig,
                                                      "",
                                                      {}},
                                           TVollZeile{"CastlingIntoCheckIsTakenBack",
                                                      "Ke1 Rh1 ke8 rg8",
                                                      Weiss,
                                                      WeissKurz,
                                                      -1,
                                                      "e1g1",
                                                      Leer,
                                                      TZugFolge::SelbstSchach,
                                                      "",
                                                      {}},
                                           TVollZeile{"KnightPromotionGivesCheck",
                                                      "Ke1 Pb7 kc6",
                                                      Weiss,
                                                      KeineRochade,
                                                      -1,
                                                      "b7b8",
                                                      Springer,
                                                      TZugFolge::Gezogen,
                                                      "Ke1 Nb8 kc6",
                                                      {},
                                                      true},
                                           TVollZeile{"QueenWhenNothingSaid",
                                                      "Ke1 Pb7 kd5",
                                                      Weiss,
                                                      KeineRochade,
                                                      -1,
                                                      "b7b8",
                                                      Leer,
                                                      TZugFolge::Gezogen,
                                                      "Ke1 Qb8 kd5",
                                                      {}},
                                           TVollZeile{"MateEndsTheGame",
                                                      "Kg1 Ra1 kg8 pf7 pg7 ph7",
                                                      Weiss,
                                                      KeineRochade,
                                                      -1,
                                                      "a1a8",
                                                      Leer,
                                                      TZugFolge::Gezogen,
                                                      "Kg1 Ra8 kg8 pf7 pg7 ph7",
                                                      {},
                                                      true,
                                                      true,
                                                      TErgebnis::WeissGewinnt},
                                           TVollZeile{"StalemateIsADraw",
                                                      "Kf7 Qc6 kh8",
                                                      Weiss,
                                                      KeineRochade,
                                                      -1,
                                                      "c6g6",
                                                      Leer,
                                                      TZugFolge::Gezogen,
                                                      "Kf7 Qg6 kh8",
                                                      {},
                                                      false,
                                                      false,
                                                      TErgebnis::Remis},
                                           TVollZeile{"EnPassantIsTheWayOutOfStalemate",
                                                      "Kh1 Pe5 ra2 pe6 pf7 rg8 ka8",
                                                      Schwarz,
                                                      KeineRochade,
                                                      -1,
                                                      "f7f5",
                                                      Leer,
                                                      TZugFolge::Gezogen,
                                                      "Kh1 Pe5 ra2 pe6 pf5 rg8 ka8",
                                                      {}}),
                         ZeilenName<TVollZeile>);

class SpielzugRegeln : public RegelnFixture, public ::testing::Test {};

// Plays the same five half-moves twice from the same start, first through the short call and then
// with TRegelwerk::Einfach and the rights. Equal games at the end show that the extra bookkeeping
// has no influence on play under the simple rules.
TEST_F(SpielzugRegeln, SimpleRulesPlayAsEverAndKeepTheBookkeeping) {
    // Default rights stand for a new game, matching the starting position from which the moves
    // below are played.
    TVollRechte rechte;
    const TSpielstand start = Spiel;
    // The same moves without the rules switch, on a copy of the game.
    const TZug zuege[] = {Zug("e2e4"), Zug("g8f6"), Zug("h2h4"), Zug("h8g8"), Zug("h1h3")};
    for (const TZug z : zuege) {
        EXPECT_EQ(SpieleZug(z).Folge, TZugFolge::Gezogen);
    }
    const TSpielstand einfach = Spiel;
    // Without going back to the start, the second run would continue from the position after h1h3
    // and its first move would already be refused.
    Spiel = start;
    for (const TZug z : zuege) {
        EXPECT_EQ(SpieleZug(z, TRegelwerk::Einfach, Springer, rechte).Folge, TZugFolge::Gezogen);
    }
    EXPECT_EQ(Spiel, einfach);
    // h8g8 and h1h3 each cost their side the king-side right, so only the two queen-side bits
    // remain. The last move was no double step, hence -1. The counter goes 0, 1, 0, 1, 2: e2e4 and
    // h2h4 are pawn moves and reset it, the others add one.
    EXPECT_EQ(rechte, (TVollRechte{WeissLang | SchwarzLang, -1, 2}));
}

TEST_F(SpielzugRegeln, SimpleRulesStillPromoteToAQueenOnly) {
    Spiel.Brett = Stellung("Ke1 Pb7 kd5");
    TVollRechte rechte{KeineRochade, -1, 0};
    // A knight is asked for, but the simple rules disregard the wish. NeueFigur reports the piece
    // that really appeared, so a caller should go by it and not by its own request.
    const TZugAusgang e = SpieleZug(Zug("b7b8"), TRegelwerk::Einfach, Springer, rechte);
    EXPECT_TRUE(e.Umwandlung);
    EXPECT_EQ(e.NeueFigur, Dame);
    EXPECT_EQ(Spiel.Brett, Stellung("Ke1 Qb8 kd5"));
}

// After d7d5 the white pawn on e5 stands beside the pawn that has just moved two ranks. All four
// moves were played under the simple rules, so the later capture succeeds only if these recorded
// the double step too.
TEST_F(SpielzugRegeln, SwitchInMidGameTakesEnPassantFromTheRecordedDoubleStep) {
    TVollRechte rechte;
    for (const char* z : {"e2e4", "a7a6", "e4e5", "d7d5"}) {
        EXPECT_EQ(SpieleZug(Zug(z), TRegelwerk::Einfach, Leer, rechte).Folge, TZugFolge::Gezogen);
    }
    const TSpielstand vorher = Spiel;
    // The simple rules know no en passant. The refusal must also leave the rights as they are,
    // because the next call tries the same move with the same object and depends on the recorded
    // file.
    EXPECT_EQ(SpieleZug(Zug("e5d6"), TRegelwerk::Einfach, Leer, rechte).Folge,
              TZugFolge::Regelwidrig);
    EXPECT_EQ(Spiel, vorher);
    const TZugAusgang e = SpieleZug(Zug("e5d6"), TRegelwerk::Voll, Leer, rechte);
    EXPECT_EQ(e.Folge, TZugFolge::Gezogen);
    EXPECT_TRUE(e.EnPassant);
    // File 3, rank 5 is d5, the square of the taken pawn. It is not the target of the move, so it
    // has to be emptied separately, with the colour reset as well as the kind.
    EXPECT_EQ(Spiel.Brett(3, 5), (TFeld{Leer, Keine}));
    EXPECT_EQ(rechte.Halbzuege, 0);
}

// Judges a position without playing a move, as is needed when a game does not arise from
// SpieleZug. The board is the one reached by f7f5 in the table above, with White to move. With
// file 5 recorded, e5 takes on f6 and the game is open; with -1 White has no move and it is drawn.
// Under the simple rules the recorded file does not help, so the result is Remis again.
TEST_F(SpielzugRegeln, GameThatCameInIsStalematedOnlyWithoutEnPassant) {
    Spiel.Brett = Stellung("Kh1 Pe5 ra2 pe6 pf5 rg8 ka8");
    Spiel.Zugfarbe = Weiss;
    EXPECT_EQ(ErgebnisDerStellung(TRegelwerk::Voll, TVollRechte{0, 5, 0}), TErgebnis::Offen);
    EXPECT_EQ(ErgebnisDerStellung(TRegelwerk::Voll, TVollRechte{0, -1, 0}), TErgebnis::Remis);
    EXPECT_EQ(ErgebnisDerStellung(TRegelwerk::Einfach, TVollRechte{0, 5, 0}), TErgebnis::Remis);
}

} // namespace
