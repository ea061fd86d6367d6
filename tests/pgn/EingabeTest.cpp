/*
 * Checks how typed text becomes a move or a refusal with a reason. Each table row is turned into a
 * position by StandAus, read by ZugEingabe, and reduced by Ausgang to one string that is compared
 * with the expected one. Two further tests go beyond the table: one feeds in every three- and
 * four-character text over a small alphabet, the other types a whole game in two notations. Only
 * the last one works on the global Spiel, because SpieleZug plays there; it puts the old value
 * back after both runs.
 */
#include "Eingabe.h"
#include "Notation.h"
#include "PgnHilfe.h"
#include "PgnLesen.h"
#include "SpielstandUebertragen.h"
#include "Spielzug.h"
#include "ZugText.h"

#include <gtest/gtest.h>

#include <cctype>

namespace {

// A marker that StandAus recognises by its text; it is not a list of pieces and must not reach
// BrettAus.
constexpr const char* Grundbrett = "Grundstellung";

struct TEingabeFall {
    const char* Name;
    const char* Stellung; // pieces as "Ke1 Ra1 ke8", or Grundbrett
    // Decides whose pieces the text may mean: "e5" is e7e5 for Black and impossible for White in
    // the starting position.
    std::uint8_t Seite;
    const char* Eingabe;
    // A move as "g1f3", or the short word and the reason: "unklar|Sd2: Sb1 oder Sf3?".
    const char* Erwartet;
    bool Rochade = true; // the side to move may still castle
    bool ImSchach = false;
    // GoogleTest finds this function through the argument's type and prints a row by its name
    // instead of its raw bytes.
    friend void PrintTo(const TEingabeFall& f, std::ostream* os) { *os << f.Name; }
};

// Builds only what a row describes. ImSchach is taken from the row and not worked out from the
// pieces, so a row whose king stands in check has to say so itself. A piece list that BrettAus
// cannot read throws at value().
TSpielstand StandAus(const TEingabeFall& f) {
    TSpielstand s{};
    s.Brett = std::string_view(f.Stellung) == Grundbrett ? GrundstellungsBrett()
                                                         : BrettAus(f.Stellung).value();
    s.Zugfarbe = f.Seite;
    s.Zugnummer = 1;
    s.Rochade = {f.Rochade, f.Rochade, 0};
    s.ImSchach[f.Seite] = f.ImSchach;
    s.LeerFeld = {Leer, Keine};
    return s;
}

// Gives both outcomes the form used in Erwartet, so one comparison covers the kind of answer, the
// move and the exact wording of the reason.
std::string Ausgang(const TEingabe& e) {
    if (e.Folge == TEingabeFolge::Zug) {
        std::string z = ZugText(e.Zug);
        for (char& c : z) {
            // The cast to unsigned char is needed because tolower is undefined for negative values
            // other than EOF.
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        }
        // Removes the separator between the squares, so "e2-e4" becomes "e2e4".
        z.erase(2, 1);
        // A move must come without a reason; as the returned string holds only the move, a stray
        // reason would otherwise go unnoticed.
        EXPECT_TRUE(e.Grund.empty()) << e.Grund;
        return z;
    }
    return std::string(Kurzwort(e.Folge)) + "|" + e.Grund;
}

class Eingabe : public testing::TestWithParam<TEingabeFall> {};

TEST_P(Eingabe, AgainstThePosition) {
    const TEingabeFall& f = GetParam();
    const TSpielstand s = StandAus(f);
    EXPECT_EQ(Ausgang(ZugEingabe(s, f.Eingabe)), f.Erwartet) << s.Brett;
}

// Both knights reach d2, so "Sd2" is ambiguous until a file is given.
constexpr const char* Springer = "Ke1 Nb1 Nf3 ke8";
// All three queens reach b2 along a diagonal. The rank 1 rules out only a3, so "D1b2" still leaves
// a1 and c1, and only the full square decides.
constexpr const char* Damen = "Qa1 Qa3 Qc1 Kf2 kh7";
constexpr const char* Rochaden = "Ke1 Ra1 Rh1 ke8";
// The pawn can step to e8 or take on d8, which covers both ways to promote.
constexpr const char* Umwandlung = "Ke1 Pe7 nd8 kh8";

// Where several pieces reach a square, those that would leave their king in check drop out: with
// Ne2 pinned by the rook on e8, "Sc3" means b1c3. If none remains, a move is still returned, such
// as e2c3 for the pinned knight alone or b1d2 when neither knight helps against the check.
// Castling across or into an attacked square is likewise passed on as e1g1. A lost right, a king
// in check, a blocked path or a king away from home is refused here with its reason.
const TEingabeFall Faelle[] = {
    // Each notation
    {"GermanKnight", Grundbrett, Weiss, "Sf3", "g1f3"},
    {"EnglishKnight", Grundbrett, Weiss, "Nf3", "g1f3"},
    {"SmallPieceLetter", Grundbrett, Weiss, "sf3", "g1f3"},
    {"PawnStep", Grundbrett, Weiss, "e4", "e2e4"},
    {"BlackPawnStep", Grundbrett, Schwarz, "e5", "e7e5"},
    {"BlackKnight", Grundbrett, Schwarz, "Sf6", "g8f6"},
    {"Coordinates", Grundbrett, Weiss, "e2e4", "e2e4"},
    {"CoordinatesWithDash", Grundbrett, Weiss, "e2-e4", "e2e4"},
    {"ProgramsOwnMoveText", Grundbrett, Weiss, "E2-E4", "e2e4"},
    {"KnightByCoordinates", Grundbrett, Weiss, "G1F3", "g1f3"},
    {"LongNotation", Grundbrett, Weiss, "Sg1-f3", "g1f3"},
    {"MarksAndSpacesDoNotMatter", Grundbrett, Weiss, " Sf3+!? ", "g1f3"},
    // Capital B is a bishop, small b a file
    {"CapitalBIsTheBishop", "Ke1 Bd2 Pb2 nc3 ke8", Weiss, "Bxc3", "d2c3"},
    {"SmallBIsThePawn", "Ke1 Bd2 Pb2 nc3 ke8", Weiss, "bxc3", "b2c3"},
    {"GermanBishop", "Ke1 Bd2 Pb2 nc3 ke8", Weiss, "Lxc3", "d2c3"},
    {"CaptureWithCheck", "Ke1 Bd3 pb5 ke8", Weiss, "Lxb5+", "d3b5"},
    {"CaptureWithoutX", "Ke1 Bd3 pb5 ke8", Weiss, "Lb5", "d3b5"},
    // A capital D or B before a small file is a piece with its rank; its
    // squares count only when the piece cannot move so.
    {"QueenWithItsRank", "Kh2 Qf1 Qf5 Rd1 kh8", Weiss, "D1d3", "f1d3"},
    {"SameLettersAsSquares", "Kh2 Qf1 Qf5 Rd1 kh8", Weiss, "D1D3", "d1d3"},
    {"NoBishopSoSquares", Grundbrett, Weiss, "B1c3", "b1c3"},
    // Ambiguity
    {"Ambiguous", Springer, Weiss, "Sd2", "unklar|Sd2: Sb1 oder Sf3?"},
    {"ByFile", Springer, Weiss, "Sbd2", "b1d2"},
    {"ByFileEnglish", Springer, Weiss, "Nfd2", "f3d2"},
    {"ThreeQueens", Damen, Weiss, "Db2", "unklar|Db2: Da1, Da3 oder Dc1?"},
    {"ByRankStillTwo", Damen, Weiss, "D1b2", "unklar|D1b2: Da1 oder Dc1?"},
    {"BySquare", Damen, Weiss, "Da1b2", "a1b2"},
    {"ByRank", "Ke1 Ng1 Ng5 ke8", Weiss, "S1f3", "g1f3"},
    {"PinnedPieceDoesNotCount", "Ke1 Ne2 Nb1 re8 kh8", Weiss, "Sc3", "b1c3"},
    // Left to the move entry, which answers with its message box
    {"PinnedPieceAlone", "Ke1 Ne2 re8 kh8", Weiss, "Sc3", "e2c3"},
    {"StillInCheck", "Ke1 Pa2 re8 kh8", Weiss, "a3", "a2a3", true, true},
    {"NoCandidateHelpsAgainstCheck", "Ke1 Nb1 Nf3 re8 kh8", Weiss, "Sd2", "b1d2", true, true},
    // Promotion: always a queen
    {"PromotionGerman", Umwandlung, Weiss, "e8D", "e7e8"},
    {"PromotionEnglish", Umwandlung, Weiss, "e8=Q", "e7e8"},
    {"PromotionWithoutPiece", Umwandlung, Weiss, "e8", "e7e8"},
    {"PromotionTaking", Umwandlung, Weiss, "exd8D+", "e7d8"},
    {"PromotionByCoordinates", Umwandlung, Weiss, "e7e8q", "e7e8"},
    {"PromotionToAKnight", Umwandlung, Weiss, "e8S",
     "ungültig|e8S: Das Programm wandelt einen Bauern immer in eine Dame um."},
    {"PromotionBeforeTheLastRank", Grundbrett, Weiss, "e4D",
     "ungültig|e4D: Umgewandelt wird nur ein Bauer, der die letzte Reihe erreicht."},
    // Castling
    {"KingSideGerman", Rochaden, Weiss, "0-0", "e1g1"},
    {"QueenSideEnglish", Rochaden, Weiss, "O-O-O", "e1c1"},
    {"CastlingByCoordinates", Rochaden, Weiss, "e1g1", "e1g1"},
    {"CastlingAsAKingsStep", Rochaden, Weiss, "Kc1", "e1c1"},
    {"BlackCastles", "Ke1 ke8 rh8", Schwarz, "0-0+", "e8g8"},
    {"AcrossAnAttackedSquare", "Ke1 Rh1 ke8 rf8", Weiss, "0-0", "e1g1"},
    {"IntoCheck", "Ke1 Rh1 ke8 rg8", Weiss, "0-0", "e1g1"},
    {"KingHasMoved", Rochaden, Weiss, "0-0",
     "ungültig|0-0: Weiß darf nicht mehr rochieren: der König hat schon gezogen.", false},
    {"InCheck", "Ke1 Rh1 ke8 re7", Weiss, "e1g1",
     "ungültig|e1g1: Wer im Schach steht, darf nicht rochieren.", true, true},
    {"Blocked", "Ke1 Ra1 Nb1 ke8", Weiss, "0-0-0",
     "ungültig|0-0-0: Zwischen König und Turm steht eine Figur."},
    {"KingNotAtHome", "Kd1 Rh1 ke8", Weiss, "0-0",
     "ungültig|0-0: Der weiße König steht nicht auf e1."},
    // Not legal here
    {"NoKnightGetsThere", Grundbrett, Weiss, "Sf4",
     "ungültig|Sf4: Kein weißer Springer kann nach f4 ziehen."},
    {"NoQueenGetsThere", Grundbrett, Schwarz, "Dd5",
     "ungültig|Dd5: Keine schwarze Dame kann nach d5 ziehen."},
    {"NoPawnGetsThere", Grundbrett, Weiss, "e5",
     "ungültig|e5: Kein weißer Bauer kann nach e5 ziehen."},
    {"NothingToTake", "Ke1 Bd3 ke8", Weiss, "Lxb5",
     "ungültig|Lxb5: Auf b5 steht nichts zu schlagen."},
    {"OwnPieceToTake", Grundbrett, Weiss, "Sxd2", "ungültig|Sxd2: Auf d2 steht eine eigene Figur."},
    {"EnPassant", "Ke1 Pe5 pd5 ke8", Weiss, "exd6",
     "ungültig|exd6: Auf d6 steht nichts zu schlagen. Schlagen en passant kennt das Programm "
     "nicht."},
    {"FromAnEmptySquare", Grundbrett, Weiss, "e3e4", "ungültig|e3e4: Auf e3 steht keine Figur."},
    {"OtherSidesPiece", Grundbrett, Weiss, "e7e5",
     "ungültig|e7e5: Auf e7 steht eine schwarze Figur; Weiß ist am Zug."},
    {"AgainstTheRules", Grundbrett, Weiss, "e2e5",
     "ungültig|e2e5: Der weiße Bauer auf e2 kann nicht nach e5 ziehen."},
    {"OntoItself", Grundbrett, Schwarz, "d8d8",
     "ungültig|d8d8: Die schwarze Dame auf d8 kann nicht nach d8 ziehen."},
    // Not understood
    {"Garbage", Grundbrett, Weiss, "xyz",
     "ungültig|xyz: Kein Zug erkannt; so geht es: Sf3, Nf3, e2-e4, 0-0."},
    {"OffTheBoard", Grundbrett, Weiss, "e9",
     "ungültig|e9: Kein Zug erkannt; so geht es: Sf3, Nf3, e2-e4, 0-0."},
    {"PawnLetter", Grundbrett, Weiss, "Pe4",
     "ungültig|Pe4: Kein Zug erkannt; so geht es: Sf3, Nf3, e2-e4, 0-0."},
    {"FourZeros", Rochaden, Weiss, "0-0-0-0",
     "ungültig|0-0-0-0: Kein Zug erkannt; so geht es: Sf3, Nf3, e2-e4, 0-0."},
    {"OnlyMarks", Grundbrett, Weiss, "+!",
     "ungültig|+!: Kein Zug erkannt; so geht es: Sf3, Nf3, e2-e4, 0-0."},
    {"Nothing", Grundbrett, Weiss, "  ", "ungültig|Kein Zug eingegeben."},
    {"NotShownAsTyped", Grundbrett, Weiss, "Zug \xC3\xA4",
     "ungültig|Kein Zug erkannt; so geht es: Sf3, Nf3, e2-e4, 0-0."},
};

INSTANTIATE_TEST_SUITE_P(Faelle, Eingabe, testing::ValuesIn(Faelle), Zeilenname<TEingabeFall>);

// Every short input over letters that mean something somewhere: a move is
// always one of the side to move, anything else always comes with a reason.
TEST(Eingabe, EveryShortInputGetsAMoveOrAReason) {
    TSpielstand s{};
    // The pieces are chosen to give the alphabet below something to hit: both castlings have their
    // rooks, a bishop and a b-pawn compete for the letter b, and a queen and a d-pawn for the
    // letter d.
    s.Brett = BrettAus("Ke1 Ra1 Rh1 Qd1 Bc1 Nb1 Pb2 Pd2 pe7 Pe6 ke8 nd8").value();
    s.Zugfarbe = Weiss;
    s.Rochade = {1, 1, 0};
    // Fifteen characters give 3375 texts of three and 50625 of four, 54000 in all. Another
    // character or a longer text makes the run grow quickly.
    const std::string_view zeichen = "bBdDeKS18x-=0O+";
    std::string text;
    int zuege = 0;
    const auto pruefe = [&](const std::string& t) {
        const TEingabe e = ZugEingabe(s, t);
        if (e.Folge == TEingabeFolge::Zug) {
            ++zuege;
            EXPECT_TRUE(e.Grund.empty()) << t;
            // The origin square must hold a white piece, since White is to move.
            EXPECT_EQ(s.Brett[e.Zug.Von()].Farbe, Weiss) << t;
        } else {
            // A refusal is a full sentence; the question mark belongs to the ambiguous case, which
            // asks which piece is meant.
            EXPECT_TRUE(e.Grund.ends_with(".") || e.Grund.ends_with("?")) << t << ": " << e.Grund;
        }
    };
    for (const char a : zeichen) {
        for (const char b : zeichen) {
            for (const char c : zeichen) {
                pruefe({a, b, c});
                for (const char d : zeichen) {
                    pruefe({a, b, c, d});
                }
            }
        }
    }
    // Without this the test would also pass if every text were refused.
    EXPECT_GT(zuege, 0);
}

// Every move of a real game typed in turn, once in German and once as PGN
// has it, played through the move entry's own path: the same game as read
// from its PGN.
TEST(Eingabe, WholeGameTypedInBothNotations) {
    constexpr const char* Pgn =
        "1. e4 e5 2. Nf3 d6 3. d4 Bg4 4. dxe5 Bxf3 5. Qxf3 dxe5 6. Bc4 Nf6 7. Qb3 Qe7 "
        "8. Nc3 c6 9. Bg5 b5 10. Nxb5 cxb5 11. Bxb5+ Nbd7 12. O-O-O Rd8 13. Rxd7 Rxd7 "
        "14. Rd1 Qe6 15. Bxd7+ Nxd7 16. Qb8+ Nxb8 17. Rd8# 1-0";
    const TPgnDatenbank gelesen{std::string(Pgn)};
    // The count is checked before Partie(0) is called, so the first game is known to exist.
    ASSERT_TRUE(gelesen.Ok() && gelesen.Anzahl() == 1) << gelesen.Fehler();
    const TPgnPartie partie = gelesen.Partie(0);
    const TPgnSpiel erwartet = PgnNachspielen(partie, 1);
    ASSERT_TRUE(erwartet.Ok()) << erwartet.Fehler;
    // The game has 33 half-moves: sixteen full moves and White's seventeenth, which mates.
    const std::vector<std::string> deutsch =
        DeutscheZugliste(erwartet.Spielstand.Protokoll, 33).Texte;

    // Spiel is shared by everything in the process, so its value is put aside before the first run
    // overwrites it.
    const TSpielstand vorher = Spiel;
    const TStilleAnzeige still;
    for (const auto* zuege : {&deutsch, &partie.Zuege}) {
        // Each run starts from a fresh game; otherwise the PGN moves would be read against the
        // final position of the German run.
        Startwerte(48);
        Spiel.Rochade[Keine] = 0;
        for (const std::string& text : *zuege) {
            // The text is read against Spiel as the previous SpieleZug left it. One wrong move
            // would falsify every later reading, hence ASSERT in both checks.
            const TEingabe e = ZugEingabe(Spiel, text);
            ASSERT_EQ(e.Folge, TEingabeFolge::Zug) << text << ": " << e.Grund;
            ASSERT_EQ(SpieleZug(e.Zug).Folge, TZugFolge::Gezogen) << text;
        }
        // Compares the whole converted state with the one replayed from the PGN, not just the
        // final board.
        EXPECT_EQ(AusSpiel(Spiel), erwartet.Spielstand);
    }
    Spiel = vorher;
}

} // namespace
