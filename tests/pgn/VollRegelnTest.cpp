// PGN, typed moves and the move list under the full rules of chess: en
// passant and promotions to any piece, both ways.
#include "Eingabe.h"
#include "Notation.h"
#include "Partie.h"
#include "PgnHilfe.h"
#include "PgnLesen.h"

#include <gtest/gtest.h>

namespace {

// A FEN that cannot be read fails the test, but the starting position stands in for it, so the
// missing value is not dereferenced.
TVollStellung Fen(std::string_view Text) {
    const auto st = StellungAusFen(Text);
    EXPECT_TRUE(st) << Text;
    return st.value_or(VollGrundstellung());
}

// Takes four characters of coordinates and, if there is one, a fifth letter for the promotion
// piece. With "b7b8n" the letter n is found at index 1 of "rnbq", and this index is stored as the
// piece code, so the order of the letters must follow the codes. Without a fifth letter the piece
// stays Leer.
TVollZug VZug(std::string_view Text) {
    TVollZug z{ZugAus(Text.substr(0, 4)), Leer};
    if (Text.size() == 5) {
        z.Umwandlung = static_cast<std::uint8_t>(std::string_view("rnbq").find(Text[4]));
    }
    return z;
}

// One move with its English and its German notation, written from the same position.
struct TSanFall {
    std::string Name;
    std::string_view Fen;
    std::string_view Zug;
    std::string San;
    std::string Deutsch;
};

class VollSan : public testing::TestWithParam<TSanFall> {};

// The position and the move are built anew for each notation. German differs in the piece letters,
// S for the knight and T for the rook, and writes castling with zeros.
TEST_P(VollSan, WritesTheMove) {
    const auto& f = GetParam();
    EXPECT_EQ(VollSanText(Fen(f.Fen), VZug(f.Zug)), f.San);
    EXPECT_EQ(VollDeutscherSanText(Fen(f.Fen), VZug(f.Zug)), f.Deutsch);
}

INSTANTIATE_TEST_SUITE_P(
    Faelle, VollSan,
    testing::Values(
        TSanFall{"EnPassant", "4k3/8/8/3pP3/8/8/8/4K3 w - d6 0 2", "e5d6", "exd6", "exd6"},
        TSanFall{"KnightPromotionWithCheck", "8/1P6/2k5/8/8/8/8/7K w - - 0 1", "b7b8n", "b8=N+",
                 "b8S+"},
        TSanFall{"RookPromotionTakes", "r7/1P6/2k5/8/8/8/8/7K w - - 0 1", "b7a8r", "bxa8=R",
                 "bxa8T"},
        TSanFall{"RookPromotionMates", "k7/2P5/KQ6/8/8/8/8/8 w - - 0 1", "c7c8r", "c8=R#", "c8T#"},
        TSanFall{"CastlingLong", "r3k2r/8/8/8/8/8/8/R3K2R b KQkq - 0 1", "e8c8", "O-O-O", "0-0-0"},
        TSanFall{"PinnedKnightNeedsNoFile", "k3r3/8/8/8/8/8/4N3/1N2K3 w - - 0 1", "b1c3", "Nc3",
                 "Sc3"}),
    Zeilenname<TSanFall>);

struct TPgnFall {
    std::string Name;
    std::string Zuege;
    // The test looks for this text anywhere in the message, so a row may give just the part that
    // matters.
    std::string Einfach; // the refusal under the program's rules, in part
    std::size_t Halbzuege;
};

class VollPgn : public testing::TestWithParam<TPgnFall> {};

// Replays the same game twice: the program's rules must refuse it for the reason in the row, the
// full rules must take it to its end. Partie counts games from 0, the messages from 1.
TEST_P(VollPgn, ReadsWhatTheProgramsRulesRefuse) {
    const auto& f = GetParam();
    const TPgnDatenbank db("[Event \"?\"]\n\n" + f.Zuege + " *\n");
    ASSERT_TRUE(db.Ok());
    const TPgnPartie partie = db.Partie(0);
    const TPgnSpiel einfach = PgnNachspielen(partie, 1);
    EXPECT_NE(einfach.Fehler.find(f.Einfach), std::string::npos) << einfach.Fehler;
    const TPgnSpiel voll = PgnNachspielen(partie, 1, TRegelwerk::Voll);
    ASSERT_TRUE(voll.Ok()) << voll.Fehler;
    // Counts half moves: five full moves without Black's last reply are 9. A replay that stopped
    // early would show here.
    EXPECT_EQ(voll.Verlauf.Laenge(), f.Halbzuege);
    EXPECT_EQ(voll.Verlauf.Regeln(), TRegelwerk::Voll);
}

// The second row is already refused at 3. exd6 under the program's rules, so the third reaches its
// promotion without en passant to show the refusal of the rook.
INSTANTIATE_TEST_SUITE_P(
    Faelle, VollPgn,
    testing::Values(TPgnFall{"EnPassant", "1. e4 a6 2. e5 d5 3. exd6 e.p.",
                             "Schlagen en passant kann das Programm nicht aufzeichnen.", 5},
                    TPgnFall{"UnderPromotion", "1. e4 a6 2. e5 d5 3. exd6 a5 4. dxc7 a4 5. cxb8=N",
                             "Schlagen en passant", 9},
                    TPgnFall{"UnderPromotionWithoutEnPassant",
                             "1. h4 g5 2. hxg5 h6 3. gxh6 Nf6 4. h7 Ng8 5. hxg8=R",
                             "Das Programm wandelt einen Bauern nur in eine Dame um.", 9}),
    Zeilenname<TPgnFall>);

// The moves of the last row above without "=R". The full rules leave a choice of piece, so the
// reader must not fill in a queen.
TEST(VollPgn, PromotionWithoutItsPieceIsRefused) {
    const TPgnDatenbank db("1. h4 g5 2. hxg5 h6 3. gxh6 Nf6 4. h7 Ng8 5. hxg8 *\n");
    const TPgnSpiel voll = PgnNachspielen(db.Partie(0), 1, TRegelwerk::Voll);
    EXPECT_EQ(voll.Fehler, "Partie 1, Zug 5 (Weiß: hxg8): Es fehlt die Figur, in die der Bauer "
                           "umgewandelt wird.");
}

struct TTippFall {
    std::string Name;
    std::string_view Fen;
    std::string Eingabe;
    std::string Zug; // "e5d6", empty when refused
    std::uint8_t Umwandlung = Leer;
};

class VollEingabe : public testing::TestWithParam<TTippFall> {};

// The state handed over holds only the board, the side to move and the move number. Whether en
// passant is possible must therefore come from st.Rechte: the rows EnPassant and NoEnPassantLater
// share one board and differ in the FEN field d6 alone.
TEST_P(VollEingabe, ReadsTheTypedMove) {
    const auto& f = GetParam();
    const TVollStellung st = Fen(f.Fen);
    TSpielstand s{};
    s.Brett = st.Brett;
    s.Zugfarbe = st.Zugfarbe;
    s.Zugnummer = 1;
    const TEingabe e = ZugEingabe(s, f.Eingabe, TRegelwerk::Voll, st.Rechte);
    if (f.Zug.empty()) {
        EXPECT_EQ(e.Folge, TEingabeFolge::Ungueltig);
        return;
    }
    ASSERT_EQ(e.Folge, TEingabeFolge::Zug) << e.Grund;
    EXPECT_EQ(e.Zug, ZugAus(f.Zug));
    // Leer is expected both for moves that promote nothing and for a promotion whose piece was not
    // named. The typed "b8" is accepted and leaves the choice open.
    EXPECT_EQ(e.Umwandlung, f.Umwandlung);
}

// A white pawn on b7 with b8 free, so that only the piece typed after the square differs between
// the rows.
constexpr std::string_view Umwandeln = "8/1P6/2k5/8/8/8/8/7K w - - 0 1";

INSTANTIATE_TEST_SUITE_P(
    Faelle, VollEingabe,
    testing::Values(TTippFall{"EnPassant", "4k3/8/8/3pP3/8/8/8/4K3 w - d6 0 2", "exd6", "e5d6"},
                    TTippFall{"EnPassantByCoordinates", "4k3/8/8/3pP3/8/8/8/4K3 w - d6 0 2",
                              "e5-d6", "e5d6"},
                    TTippFall{"NoEnPassantLater", "4k3/8/8/3pP3/8/8/8/4K3 w - - 0 2", "exd6", ""},
                    TTippFall{"GermanKnight", Umwandeln, "b8S", "b7b8", Springer},
                    TTippFall{"EnglishKnightWithEquals", Umwandeln, "b8=N", "b7b8", Springer},
                    TTippFall{"EnglishKnight", Umwandeln, "b8N", "b7b8", Springer},
                    TTippFall{"Rook", Umwandeln, "b8T", "b7b8", Turm},
                    TTippFall{"Bishop", Umwandeln, "b8L", "b7b8", Laeufer},
                    TTippFall{"Coordinates", Umwandeln, "b7b8n", "b7b8", Springer},
                    TTippFall{"NothingNamed", Umwandeln, "b8", "b7b8", Leer},
                    TTippFall{"NoKing", Umwandeln, "b8K", ""}),
    Zeilenname<TTippFall>);

// Calls ZugEingabe without a rule set, which must mean the program's own rules: the "b8S" accepted
// above is refused here with its reason.
TEST(VollEingabe, ProgramsRulesStillRefuseAnUnderPromotion) {
    TSpielstand s{};
    s.Brett = Fen(Umwandeln).Brett;
    s.Zugfarbe = Weiss;
    s.Zugnummer = 1;
    const TEingabe e = ZugEingabe(s, "b8S");
    EXPECT_EQ(e.Grund, "b8S: Das Programm wandelt einen Bauern immer in eine Dame um.");
}

} // namespace
