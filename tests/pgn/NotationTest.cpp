#include "Notation.h"
#include "PgnHilfe.h"
#include "PgnLesen.h"
#include "Spielstand.h"

#include <gtest/gtest.h>

#include <limits>
#include <sstream>
#include <vector>

namespace {

// ---------------------------------------------------------------------------
// One move

struct TNotationFall {
    const char* Name;
    const char* Stellung;
    std::uint8_t Seite;
    const char* Zug;
    const char* Text;
    friend void PrintTo(const TNotationFall& f, std::ostream* os) { *os << f.Name; }
};

class DeutscheNotation : public testing::TestWithParam<TNotationFall> {};

TEST_P(DeutscheNotation, OfOneMove) {
    const TNotationFall& f = GetParam();
    const TBrett brett = BrettAus(f.Stellung).value();
    EXPECT_EQ(DeutscherSanText(brett, f.Seite, ZugAus(f.Zug)), f.Text) << brett;
}

const TNotationFall Einzelzuege[] = {
    // Each kind of piece
    {"King", "Ke1 ke8", Weiss, "e1f2", "Kf2"},
    {"Queen", "Ke1 Qd1 kh7", Weiss, "d1d4", "Dd4"},
    {"Rook", "Ke1 Ra1 kh8", Weiss, "a1a7", "Ta7"},
    {"Bishop", "Ke1 Bc1 kh8", Weiss, "c1g5", "Lg5"},
    {"Knight", "Ke1 Ng1 kh8", Weiss, "g1f3", "Sf3"},
    {"Pawn", "Ke1 Pe2 kh8", Weiss, "e2e4", "e4"},
    {"BlackPawn", "Ke1 pe7 kh8", Schwarz, "e7e5", "e5"},
    // Captures
    {"KnightTakes", "Ke1 Nf3 pe5 kh8", Weiss, "f3e5", "Sxe5"},
    {"PawnTakes", "Ke1 Pe4 pd5 kh8", Weiss, "e4d5", "exd5"},
    {"BlackPawnTakes", "Ke1 Pd4 pe5 kh8", Schwarz, "e5d4", "exd4"},
    // Disambiguation
    {"ByFile", "Ke1 Nb1 Nf1 ke8", Weiss, "b1d2", "Sbd2"},
    {"ByRank", "Ke1 Ng1 Ng5 ke8", Weiss, "g1f3", "S1f3"},
    {"ByRankTaking", "Ra1 Ra5 Kh1 kh8 na3", Weiss, "a5a3", "T5xa3"},
    {"BySquare", "Qa1 Qa3 Qc1 Kf2 kh7", Weiss, "a1b2", "Da1b2"},
    {"PinnedKnightNeedsNone", "Ke1 Ne2 Nb1 re8 kh8", Weiss, "b1c3", "Sc3"},
    // Check and mate, each with its near miss
    {"Check", "Kf6 Ra1 kh8", Weiss, "a1a8", "Ta8+"},
    {"Mate", "Kg6 Ra1 kh8", Weiss, "a1a8", "Ta8#"},
    {"StalemateIsNoSign", "Kg6 Qe7 kh8", Weiss, "e7f7", "Df7"},
    // The program knows no en passant: for it this is mate, as it announced.
    {"MateThatOnlyEnPassantWouldEscape", "Ka4 Pc5 kh8 pb7 pa6 nc6 rh3", Schwarz, "b7b5", "b5#"},
    // Castling
    {"KingSide", "Ke1 Rh1 ke8", Weiss, "e1g1", "0-0"},
    {"QueenSideBlack", "Ke1 ke8 ra8", Schwarz, "e8c8", "0-0-0"},
    {"CastlingGivesCheck", "Ke1 Rh1 kf8", Weiss, "e1g1", "0-0+"},
    {"CastlingAcrossAnAttackedSquare", "Ke1 Rh1 ke8 rf8", Weiss, "e1g1", "0-0"},
    {"CastlingWithoutItsRook", "Ke1 ke8", Weiss, "e1c1", "0-0-0"},
    // Promotion
    {"Promotion", "Kh1 Pb7 kh5", Weiss, "b7b8", "b8D"},
    {"PromotionTakingWithCheck", "Ke1 Pb7 nc8 ke6", Weiss, "b7c8", "bxc8D+"},
    {"BlackPromotionWithCheck", "Ke1 pa2 ke8", Schwarz, "a2a1", "a1D+"},
    // What only a game file can bring
    {"TakesTheKing", "Ke1 Ra1 ka8", Weiss, "a1a8", "Txa8"},
    {"NoPieceOfTheSideIsTheProgramsText", "Ke1 ke8", Weiss, "e8e7", "E8-E7"},
};

INSTANTIATE_TEST_SUITE_P(Faelle, DeutscheNotation, testing::ValuesIn(Einzelzuege),
                         Zeilenname<TNotationFall>);

TEST(DeutscheNotation, SquareOffTheBoardIsNoMove) {
    EXPECT_EQ(DeutscherSanText(GrundstellungsBrett(), Weiss, TZug{8, 2, 4, 4}), "??-??");
    EXPECT_EQ(DeutscherSanText(GrundstellungsBrett(), Weiss, TZug{4, 9, 4, 4}), "??-??");
}

// ---------------------------------------------------------------------------
// Whole records

std::string Verbunden(const std::vector<std::string>& Texte) {
    std::string s;
    for (const std::string& t : Texte) {
        s += s.empty() ? "" : " ";
        s += t;
    }
    return s;
}

// A record written as moves like "e2e4"; "-" leaves an entry empty.
TProtokoll ProtokollAus(const std::string& Zuege) {
    TProtokoll p{};
    std::istringstream in(Zuege);
    int halbzug = 0;
    for (std::string z; in >> z; ++halbzug) {
        p(halbzug / 2 + 1, halbzug % 2) = z == "-" ? TZug{} : ZugAus(z);
    }
    return p;
}

struct TListenFall {
    const char* Name;
    const char* Zuege;
    int Halbzuege;
    const char* Texte;
    std::size_t Nachgespielt;
    friend void PrintTo(const TListenFall& f, std::ostream* os) { *os << f.Name; }
};

class Zugliste : public testing::TestWithParam<TListenFall> {};

TEST_P(Zugliste, OfARecord) {
    const TListenFall& f = GetParam();
    const TZugliste liste = DeutscheZugliste(ProtokollAus(f.Zuege), f.Halbzuege);
    EXPECT_EQ(Verbunden(liste.Texte), f.Texte);
    EXPECT_EQ(liste.Nachgespielt, f.Nachgespielt);
}

const TListenFall Listen[] = {
    {"Empty", "", 0, "", 0},
    {"AsFarAsAsked", "e2e4 e7e5 g1f3", 2, "e4 e5", 2},
    // The program refuses to castle while in check; the record stops following there.
    {"CastlingOutOfCheckStopsTheReplay", "e2e4 d7d5 e4d5 d8d5 g1f3 a7a6 f1c4 d5e4 e1g1 e4e2", 10,
     "e4 d5 exd5 Dxd5 Sf3 a6 Lc4 De4+ E1-G1 E4-E2", 8},
    {"MoveAgainstTheRulesStopsIt", "e2e4 e7e5 e1e3 d7d6 g1f3", 5, "e4 e5 E1-E3 D7-D6 G1-F3", 2},
    {"EmptyEntryStopsIt", "e2e4 - e7e5", 3, "e4 ??-?? E7-E5", 1},
    {"NegativeCountIsNone", "e2e4", -1, "", 0},
};

INSTANTIATE_TEST_SUITE_P(Faelle, Zugliste, testing::ValuesIn(Listen), Zeilenname<TListenFall>);

TEST(Zugliste, NeverLongerThanTheRecord) {
    const TZugliste liste = DeutscheZugliste(ProtokollAus("e2e4"), 100000);
    ASSERT_EQ(liste.Texte.size(), 558u);
    EXPECT_EQ(liste.Texte.front(), "e4");
    EXPECT_EQ(liste.Texte.back(), "??-??");
    EXPECT_EQ(liste.Nachgespielt, 1u);
}

TEST(Zugliste, HalfMovesOfAGameStanding) {
    struct TFall {
        std::int32_t Zugnummer;
        std::uint8_t Zugfarbe;
        int Halbzuege;
    };
    for (const TFall f :
         {TFall{1, Weiss, 0}, TFall{1, Schwarz, 1}, TFall{2, Weiss, 2}, TFall{42, Schwarz, 83},
          TFall{280, Weiss, 558}, TFall{280, Schwarz, 558},
          TFall{std::numeric_limits<std::int32_t>::max(), Schwarz, 558}, TFall{0, Schwarz, 0},
          TFall{std::numeric_limits<std::int32_t>::min(), Weiss, 0}}) {
        EXPECT_EQ(ProtokollHalbzuege(f.Zugnummer, f.Zugfarbe), f.Halbzuege)
            << f.Zugnummer << " " << int{f.Zugfarbe};
    }
}

// ---------------------------------------------------------------------------
// Real games: the list is their PGN text with German letters.

// Morphy against the Duke of Brunswick and Count Isouard, Paris 1858.
constexpr const char* Opernpartie =
    "1. e4 e5 2. Nf3 d6 3. d4 Bg4 4. dxe5 Bxf3 5. Qxf3 dxe5 6. Bc4 Nf6 7. Qb3 Qe7 "
    "8. Nc3 c6 9. Bg5 b5 10. Nxb5 cxb5 11. Bxb5+ Nbd7 12. O-O-O Rd8 13. Rxd7 Rxd7 "
    "14. Rd1 Qe6 15. Bxd7+ Nxd7 16. Qb8+ Nxb8 17. Rd8# 1-0";

// Byrne against Fischer, New York 1956.
constexpr const char* Jahrhundertpartie =
    "1. Nf3 Nf6 2. c4 g6 3. Nc3 Bg7 4. d4 O-O 5. Bf4 d5 6. Qb3 dxc4 7. Qxc4 c6 8. e4 "
    "Nbd7 9. Rd1 Nb6 10. Qc5 Bg4 11. Bg5 Na4 12. Qa3 Nxc3 13. bxc3 Nxe4 14. Bxe7 Qb6 "
    "15. Bc4 Nxc3 16. Bc5 Rfe8+ 17. Kf1 Be6 18. Bxb6 Bxc4+ 19. Kg1 Ne2+ 20. Kf1 Nxd4+ "
    "21. Kg1 Ne2+ 22. Kf1 Nc3+ 23. Kg1 axb6 24. Qb4 Ra4 25. Qxb6 Nxd1 26. h3 Rxa2 27. "
    "Kh2 Nxf2 28. Re1 Rxe1 29. Qd8+ Bf8 30. Nxe1 Bd5 31. Nf3 Ne4 32. Qb8 b5 33. h4 h5 "
    "34. Ne5 Kg7 35. Kg1 Bc5+ 36. Kf1 Ng3+ 37. Ke1 Bb4+ 38. Kd1 Bb3+ 39. Kc1 Ne2+ 40. "
    "Kb1 Nc3+ 41. Kc1 Rc2# 0-1";

TPgnPartie Gelesen(const char* Pgn) {
    const TPgnDatenbank e{std::string(Pgn)};
    EXPECT_TRUE(e.Ok() && e.Anzahl() > 0) << e.Fehler();
    return e.Partie(0);
}

TSpielstandDatei Nachgespielt(const TPgnPartie& Partie) {
    const TPgnSpiel spiel = PgnNachspielen(Partie, 1);
    EXPECT_TRUE(spiel.Ok()) << spiel.Fehler;
    return spiel.Spielstand;
}

TZugliste ListeVon(const TSpielstandDatei& Stand) {
    return DeutscheZugliste(Stand.Protokoll, ProtokollHalbzuege(Stand.Zugnummer, Stand.Zugfarbe));
}

TEST(Zugliste, OfTheOperaGameAsAGermanScoreSheetHasIt) {
    const TZugliste liste = ListeVon(Nachgespielt(Gelesen(Opernpartie)));
    EXPECT_EQ(Verbunden(liste.Texte),
              "e4 e5 Sf3 d6 d4 Lg4 dxe5 Lxf3 Dxf3 dxe5 Lc4 Sf6 Db3 De7 Sc3 c6 Lg5 b5 Sxb5 cxb5 "
              "Lxb5+ Sbd7 0-0-0 Td8 Txd7 Txd7 Td1 De6 Lxd7+ Sxd7 Db8+ Sxb8 Td8#");
    EXPECT_EQ(liste.Nachgespielt, 33u);
}

TEST(Zugliste, OfTheGameOfTheCenturyIsItsPgnWithGermanLetters) {
    const TPgnPartie partie = Gelesen(Jahrhundertpartie);
    std::vector<std::string> erwartet;
    for (const std::string& san : partie.Zuege) {
        std::string d;
        for (const char c : san) {
            const std::string_view englisch = "RNBQO=";
            const std::string_view deutsch = "TSLD0";
            const auto i = englisch.find(c);
            if (i == std::string_view::npos) {
                d += c;
            } else if (i < deutsch.size()) {
                d += deutsch[i];
            }
        }
        erwartet.push_back(d);
    }
    const TZugliste liste = ListeVon(Nachgespielt(partie));
    EXPECT_EQ(liste.Texte, erwartet);
    EXPECT_EQ(liste.Nachgespielt, 82u);
}

} // namespace
