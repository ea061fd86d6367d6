#include "Pgn.h"
#include "PgnHilfe.h"
#include "Spielstand.h"

#include <gtest/gtest.h>

#include <tuple>

namespace {

// The move text on one line, as a reader of PGN sees it.
std::string Zugtext(const std::string& Pgn) {
    const auto anfang = Pgn.find("\n\n");
    std::string s = Pgn.substr(anfang + 2);
    EXPECT_TRUE(s.ends_with("\n\n")) << Pgn;
    s.resize(s.size() - 2);
    for (char& c : s) {
        if (c == '\n') {
            c = ' ';
        }
    }
    return s;
}

void ZeilenHoechstens79(const std::string& Pgn) {
    std::size_t anfang = 0;
    for (std::size_t ende; (ende = Pgn.find('\n', anfang)) != std::string::npos;
         anfang = ende + 1) {
        EXPECT_LE(ende - anfang, 79u) << Pgn.substr(anfang, ende - anfang);
    }
}

// Knights out and back: 279 full moves end with both knights out.
std::string Springertanz() {
    std::string s;
    for (int i = 1; i <= 279; ++i) {
        s += i % 2 ? "g1f3 g8f6 " : "f3g1 f6g8 ";
    }
    return s;
}

struct TPgnFall {
    const char* Name;
    TSpielstandDatei Spielstand;
    std::string Zuege; // the end of the move text, result token included
};

TSpielstandDatei MitBrett(TSpielstandDatei s, const TBrett& Brett) {
    s.Brett = Brett;
    return s;
}
TSpielstandDatei MitZug(TSpielstandDatei s, std::int32_t Zugnummer, std::uint8_t Zugfarbe) {
    s.Zugnummer = Zugnummer;
    s.Zugfarbe = Zugfarbe;
    return s;
}

// A crafted entry in the record, as a damaged file could bring it.
TSpielstandDatei MitEintrag(TSpielstandDatei s, std::int32_t Nummer, std::uint8_t Farbe, TZug Zug) {
    s.Protokoll(Nummer, Farbe) = Zug;
    return s;
}

// Failures name the row instead of dumping its bytes.
void PrintTo(const TPgnFall& Fall, std::ostream* os) {
    *os << Fall.Name;
}

class Pgn : public testing::TestWithParam<TPgnFall> {};

TEST_P(Pgn, TellsTheRecordHonestly) {
    const TPgnFall& f = GetParam();
    const std::string pgn = PgnText(f.Spielstand);
    const std::string ergebnis = f.Zuege.substr(f.Zuege.rfind(' ') + 1);
    EXPECT_TRUE(pgn.starts_with("[Event \"?\"]\n[Site \"?\"]\n[Date \"????.??.??\"]\n"
                                "[Round \"?\"]\n[White \"?\"]\n[Black \"?\"]\n[Result \"" +
                                ergebnis + "\"]\n\n"))
        << pgn;
    EXPECT_TRUE(Zugtext(pgn).ends_with(f.Zuege)) << pgn;
    ZeilenHoechstens79(pgn);
}

const std::string Ende = " The game is given up to here. } *";
const std::string Abweichung =
    "{ Replaying the recorded moves does not lead to the position stored in the file. } *";

const TPgnFall Faelle[] = {
    {"NoMoves", Partie(""), "*"},
    {"FoolsMate", Partie("f2f3 e7e5 g2g4 d8h4"), "1. f3 e5 2. g4 Qh4# 0-1"},
    // The program plays on after a stalemate without a word; the game is drawn.
    {"Stalemate",
     Partie("e2e3 a7a5 d1h5 a8a6 h5a5 h7h5 h2h4 a6h6 a5c7 f7f6 c7d7 e8f7 d7b7 d8d3 b7b8 d3h7 "
            "b8c8 f7g6 c8e6"),
     "9. Qxc8 Kg6 10. Qe6 { Black is stalemated. } 1/2-1/2"},
    // Moves the program accepts and standard chess does not
    {"CastlingAcrossAnAttackedSquare", Partie("e2e4 b7b6 g2g3 c8a6 f1g2 b8c6 g1f3 g8f6 e1g1"),
     "1. e4 b6 2. g3 Ba6 3. Bg2 Nc6 4. Nf3 Nf6 { White's move 5 in the record, E1-G1, castles "
     "across an attacked square, which standard chess does not allow." +
         Ende},
    // The program's check flag is not saved: a game loaded while in check may castle.
    {"CastlingOutOfCheck", Partie("d2d4 d7d5 g1f3 g8f6 e2e3 e7e6 f1d3 f8b4 e1g1"),
     "4. Bd3 Bb4+ { White's move 5 in the record, E1-G1, castles out of check, which standard "
     "chess does not allow." +
         Ende},
    {"CastlingAfterTheRookMoved", Partie("g1f3 g8f6 h1g1 b8c6 g1h1 c6b8 g2g3 f6g8 f1g2 g8f6 e1g1"),
     "1. Nf3 Nf6 2. Rg1 Nc6 3. Rh1 Nb8 4. g3 Ng8 5. Bg2 Nf6 { White's move 6 in the record, "
     "E1-G1, castles after its rook has moved or been taken, which standard chess does not "
     "allow." +
         Ende},
    {"MoveTheProgramRefuses", Partie("e2e4 e7e5 e4e5"),
     "1. e4 e5 { White's move 2 in the record, E4-E5, is not a move the recording program "
     "allows in this position." +
         Ende},
    // Squares off the board are judged, never looked up
    {"FromRankZero", MitEintrag(Partie("e2e4 e7e5 g1f3"), 2, Weiss, {6, 0, 5, 3}),
     "1. e4 e5 { White's move 2 in the record, G0-F3, is not a move the recording program "
     "allows in this position." +
         Ende},
    {"ToTheNinthFile", MitEintrag(Partie("e2e4 e7e5 g1f3"), 2, Weiss, {6, 1, 8, 3}),
     "1. e4 e5 { White's move 2 in the record, G1-I3, is not a move the recording program "
     "allows in this position." +
         Ende},
    // Records that do not match the rest of the file
    {"BoardDiffers", MitBrett(Partie("e2e4 e7e5"), GrundstellungsBrett()),
     "1. e4 e5 " + Abweichung},
    {"RecordEndsEarly", MitZug(Partie("e2e4"), 3, Weiss), "1. e4 " + Abweichung},
    // The record holds 279 full moves
    {"GameBeyondTheRecord", MitZug(Partie(Springertanz()), 300, Schwarz),
     "279. Nf3 Nf6 { The game went on beyond move 279; the later moves were not recorded. } *"},
    {"RecordJustFull", Partie(Springertanz()), "278. Ng1 Ng8 279. Nf3 Nf6 *"},
};

INSTANTIATE_TEST_SUITE_P(Faelle, Pgn, testing::ValuesIn(Faelle), Zeilenname<TPgnFall>);

// A game may be decided off the board (a resignation, an agreed draw). A
// result read with the tags stands only when the whole game is told; the
// players' own result also for a game longer than its record. The board's own
// result comes first, and a move text cut short ends open either way.
TEST(PgnErgebnis, AGivenResultStandsForTheGameItBelongsTo) {
    const struct {
        const char* Name;
        TSpielstandDatei Spielstand;
        const char* Tag;
        const char* AusTags;     // PgnText
        const char* VonSpielern; // PgnTextMitErgebnis
    } faelle[] = {
        {"WhiteResignedWithWhiteToMove", Partie("e2e4 e7e5"), "0-1", "0-1", "0-1"},
        {"BlackResignedWithBlackToMove", Partie("e2e4 e7e5 g1f3"), "1-0", "1-0", "1-0"},
        {"AgreedDraw", Partie("e2e4 e7e5"), "1/2-1/2", "1/2-1/2", "1/2-1/2"},
        {"DecidedBeforeTheFirstMove", Partie(""), "0-1", "0-1", "0-1"},
        {"Open", Partie("e2e4"), "*", "*", "*"},
        {"NoResultValue", Partie("e2e4"), "Weiss gewinnt", "*", "*"},
        {"MateOnTheBoardComesFirst", Partie("f2f3 e7e5 g2g4 d8h4"), "1-0", "0-1", "0-1"},
        {"StalemateOnTheBoardComesFirst",
         Partie("e2e3 a7a5 d1h5 a8a6 h5a5 h7h5 h2h4 a6h6 a5c7 f7f6 c7d7 e8f7 d7b7 d8d3 b7b8 d3h7 "
                "b8c8 f7g6 c8e6"),
         "0-1", "1/2-1/2", "1/2-1/2"},
        {"GameBeyondTheRecord", MitZug(Partie(Springertanz()), 300, Schwarz), "0-1", "*", "0-1"},
        {"RecordEndsEarly", MitZug(Partie("e2e4"), 3, Weiss), "1-0", "*", "*"},
        {"MoveTheProgramRefuses", Partie("e2e4 e7e5 e4e5"), "1-0", "*", "*"},
    };
    for (const auto& f : faelle) {
        TPgnTags tags;
        tags.Result = f.Tag;
        for (const auto& [art, pgn, soll] :
             {std::tuple<const char*, std::string, const char*>{
                  "PgnText", PgnText(f.Spielstand, tags), f.AusTags},
              {"PgnTextMitErgebnis", PgnTextMitErgebnis(f.Spielstand, tags), f.VonSpielern}}) {
            EXPECT_NE(pgn.find(std::string("[Result \"") + soll + "\"]\n"), std::string::npos)
                << f.Name << " " << art << "\n"
                << pgn;
            EXPECT_TRUE(pgn.ends_with(std::string(soll) + "\n\n")) << f.Name << " " << art << "\n"
                                                                   << pgn;
        }
    }
}

TEST(Patt, OnlyWithoutCheckAndWithoutAnEnPassantCapture) {
    // The black king has no square; the pawn on e4 is blocked, unless it may take d4 en passant.
    TPartieStand st{.Brett = BrettAus("Ka1 Qf7 Ne3 Pd4 kh8 pe4").value(), .Zugfarbe = Schwarz};
    EXPECT_TRUE(IstPatt(st));
    st.DoppelschrittSpalte = 3;
    EXPECT_FALSE(IstPatt(st));
    st.DoppelschrittSpalte = -1;
    st.Brett = BrettAus("Ka1 Qg7 Ne3 Pd4 kh8 pe4").value();
    EXPECT_FALSE(IstPatt(st)) << "a king in check is not stalemated";
}

} // namespace
