// Reading PGN and replaying it under the program's rules.

#include "PgnLesen.h"
#include "Pgn.h"
#include "PgnHilfe.h"
#include "PgnPruefung.h"
#include "Spielstand.h"
#include "Text.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include <unistd.h>

namespace {

// Morphy against the Duke of Brunswick and Count Isouard, Paris 1858.
constexpr const char* OperZuege = "e2e4 e7e5 g1f3 d7d6 d2d4 c8g4 d4e5 g4f3 d1f3 d6e5 f1c4 g8f6 "
                                  "f3b3 d8e7 b1c3 c7c6 c1g5 b7b5 c3b5 c6b5 c4b5 b8d7 e1c1 a8d8 "
                                  "d1d7 d8d7 h1d1 e7e6 b5d7 f6d7 b3b8 d7b8 d1d8";

// Both sides castle king-side, then a pawn runs through and takes a queen.
constexpr const char* Umwandlung = "e2e4 d7d5 e4d5 g8f6 g1f3 e7e6 f1e2 f8e7 e1g1 e8g8 d5e6 b8c6 "
                                   "e6f7 g8h8 d2d4 d8e8 f7e8";

// Odd rounds bring the king's knights out, even rounds take them back, so the starting position
// returns after every second full move and the game can go on to any length. Springertanz(279)
// gives 558 half-moves and, 279 being odd, ends with the knights on f3 and f6.
std::string Springertanz(int Zuege) {
    std::string s;
    for (int i = 1; i <= Zuege; ++i) {
        s += i % 2 ? "g1f3 g8f6 " : "f3g1 f6g8 ";
    }
    return s;
}

// Reads the text and replays one of its games; Partie counts from 0. A failed read is recorded
// with EXPECT, because ASSERT can only return from a function without a result.
TPgnSpiel Nachgespielt(std::string_view Pgn, std::size_t Partie = 0) {
    const TPgnDatenbank gelesen{std::string(Pgn)};
    EXPECT_TRUE(gelesen.Ok()) << gelesen.Fehler();
    // Without this check a missing game would be fetched by an index past the end. The caller gets
    // a result with its message set instead.
    if (!gelesen.Ok() || gelesen.Anzahl() <= Partie) {
        TPgnSpiel nichts;
        nichts.Fehler = "nicht gelesen";
        return nichts;
    }
    // Messages number games from 1, so index 0 is replayed as "Partie 1".
    return PgnNachspielen(gelesen.Partie(Partie), static_cast<int>(Partie) + 1);
}

// The move text between the tags and the final empty line, on one line.
std::string Zugtext(const std::string& Pgn) {
    // Needs a text with a tag section: the first empty line is taken as the border, and the moves
    // begin two characters after it starts.
    std::string s = Pgn.substr(Pgn.find("\n\n") + 2);
    // Line breaks become spaces so that two texts compare equal wherever their lines are wrapped.
    for (char& c : s) {
        c = c == '\n' ? ' ' : c;
    }
    // Removes what the closing line breaks have just been turned into; otherwise a different
    // number of final newlines would count as a difference.
    while (s.ends_with(' ')) {
        s.pop_back();
    }
    return s;
}

// ---------------------------------------------------------------------------
// Round trips

struct TRundreise {
    // Zeilenname makes this the last part of the test's name, so within one table it has to be
    // unique and free of spaces and punctuation.
    const char* Name;
    std::string Zuege;
    // GoogleTest finds this through the argument's type and shows the row's name in its output
    // instead of a dump of the struct's bytes.
    friend void PrintTo(const TRundreise& z, std::ostream* os) { *os << z.Name; }
};

class Rundreise : public testing::TestWithParam<TRundreise> {};

TEST_P(Rundreise, GameFileToPgnAndBackGivesTheSameBytes) {
    // The game file state is built straight from coordinate moves, without any PGN code, so it is
    // an independent reference for what comes back.
    const TSpielstandDatei stand = Partie(GetParam().Zuege);
    const TPgnSpiel zurueck = Nachgespielt(PgnText(stand));
    ASSERT_TRUE(zurueck.Ok()) << zurueck.Fehler;
    // Comparing the encoded form covers whatever goes into the game file, not only the moves.
    EXPECT_EQ(SpielstandKodieren(zurueck.Spielstand), SpielstandKodieren(stand));
}

// The moves of Umwandlung end in f7e8 without naming a piece: the program promotes to a queen
// only, so the trip through "fxe8=Q" or the like loses nothing. RecordFull fills the record to its
// last entry, the longest game that may still be replayed.
const TRundreise Rundreisen[] = {
    {"Empty", ""},
    {"OperaGame", OperZuege},
    {"CastlingAndPromotion", Umwandlung},
    {"RecordFull", Springertanz(279)},
};
INSTANTIATE_TEST_SUITE_P(Partien, Rundreise, testing::ValuesIn(Rundreisen), Zeilenname<TRundreise>);

// Quotes and backslashes are escaped, umlauts pass as they are, and a long
// value stays on its tag's line.
TEST(PgnLesen, TagsWithQuotesBackslashesUmlautsAndLengthComeBackEqual) {
    // Each round adds five characters but seven bytes, as Ä and ß take two bytes each in UTF-8.
    // Escaping the quote and the backslash adds two more, so the value fills 450 bytes of its tag
    // line. It also ends in a space, which has to survive the trip.
    std::string lang; // 250 characters
    for (int i = 0; i < 50; ++i) {
        lang += "Ä\"\\ß ";
    }
    // The order is event, site, date, round, White, Black, result. Site and round end in a
    // backslash, which stands right before the closing quote in the file: written without
    // escaping, it would escape that quote and the tag would not end.
    const TPgnTags tags{"Vereinsmeisterschaft \"Frühjahr\" 2026",
                        "C:\\Schach\\Göttingen\\",
                        "2026.03.??",
                        "\\\"3\"\\",
                        "Anna \"die Schnelle\" Albrecht",
                        lang,
                        "0-1"};
    // Two opening moves decide nothing on the board, so the 0-1 that comes back can only stem from
    // the tags passed in.
    const std::string pgn = PgnTextMitErgebnis(Partie("e2e4 e7e5"), tags);
    // Looks at the written text itself. Reading it back would not notice a writer and a reader
    // that share the same wrong escaping rule.
    EXPECT_NE(pgn.find("[White \"Anna \\\"die Schnelle\\\" Albrecht\"]\n"), std::string::npos)
        << pgn;
    EXPECT_NE(pgn.find("[Site \"C:\\\\Schach\\\\Göttingen\\\\\"]\n"), std::string::npos) << pgn;
    const TPgnDatenbank gelesen(pgn);
    ASSERT_TRUE(gelesen.Ok()) << gelesen.Fehler();
    ASSERT_EQ(gelesen.Anzahl(), 1u);
    EXPECT_EQ(gelesen.Partie(0).Tags, tags);
    // Move numbers and the result are not part of the move list.
    EXPECT_EQ(gelesen.Partie(0).Zuege, (std::vector<std::string>{"e4", "e5"}));
}

// Fischer's "Game of the Century", as a database would hold it.
constexpr const char* Jahrhundertpartie = R"([Event "Third Rosenwald Trophy"]
[Site "New York, NY USA"]
[Date "1956.10.17"]
[Round "8"]
[White "Donald Byrne"]
[Black "Robert James Fischer"]
[Result "0-1"]
[ECO "D92"]

1. Nf3 Nf6 2. c4 g6 3. Nc3 Bg7 4. d4 O-O 5. Bf4 d5 6. Qb3 dxc4 7. Qxc4 c6 8. e4
Nbd7 9. Rd1 Nb6 10. Qc5 Bg4 11. Bg5 Na4 12. Qa3 Nxc3 13. bxc3 Nxe4 14. Bxe7 Qb6
15. Bc4 Nxc3 16. Bc5 Rfe8+ 17. Kf1 Be6 18. Bxb6 Bxc4+ 19. Kg1 Ne2+ 20. Kf1 Nxd4+
21. Kg1 Ne2+ 22. Kf1 Nc3+ 23. Kg1 axb6 24. Qb4 Ra4 25. Qxb6 Nxd1 26. h3 Rxa2 27.
Kh2 Nxf2 28. Re1 Rxe1 29. Qd8+ Bf8 30. Nxe1 Bd5 31. Nf3 Ne4 32. Qb8 b5 33. h4 h5
34. Ne5 Kg7 35. Kg1 Bc5+ 36. Kf1 Ng3+ 37. Ke1 Bb4+ 38. Kd1 Bb3+ 39. Kc1 Ne2+ 40.
Kb1 Nc3+ 41. Kc1 Rc2# 0-1
)";

TEST(PgnLesen, FamousGameToGameFileAndBackGivesTheSameMovesAndTags) {
    const TPgnDatenbank gelesen(Jahrhundertpartie);
    ASSERT_TRUE(gelesen.Ok()) << gelesen.Fehler();
    ASSERT_EQ(gelesen.Anzahl(), 1u);
    const TPgnPartie p = gelesen.Partie(0);
    // The ECO tag of the source has no field here; it is read over without disturbing the seven
    // that have one.
    EXPECT_EQ(p.Tags, (TPgnTags{"Third Rosenwald Trophy", "New York, NY USA", "1956.10.17", "8",
                                "Donald Byrne", "Robert James Fischer", "0-1"}));
    const TPgnSpiel spiel = PgnNachspielen(p, 1);
    ASSERT_TRUE(spiel.Ok()) << spiel.Fehler;
    // 41 full moves are 82 half-moves, so the state stands at move 42 with White to move.
    EXPECT_EQ(spiel.Spielstand.Zugnummer, 42);
    EXPECT_EQ(spiel.Spielstand.Zugfarbe, Weiss);
    // White's entry comes first: 41... Rc2# leaves White in check and Black not.
    EXPECT_EQ(spiel.ImSchach, (std::array<TBool, 2>{1, 0}));

    const std::string wieder = PgnText(spiel.Spielstand, p.Tags);
    const std::string original = Jahrhundertpartie;
    // Also compares move numbers, check and mate signs and the result, since all of them are in
    // the move text.
    EXPECT_EQ(Zugtext(wieder), Zugtext(original));
    // The comparison stops at the ECO line, which is not written again. Up to there the tags must
    // agree in order and spelling, byte for byte.
    EXPECT_TRUE(wieder.starts_with(original.substr(0, original.find("[ECO"))));
}

// ---------------------------------------------------------------------------
// The syntax the standard allows

struct TSyntax {
    const char* Name;
    std::string Text;
    std::string Zuege; // the game's moves as the program records them
    friend void PrintTo(const TSyntax& z, std::ostream* os) { *os << z.Name; }
};

class Syntax : public testing::TestWithParam<TSyntax> {};

TEST_P(Syntax, ReadsTheMainLineOnly) {
    const TPgnSpiel spiel = Nachgespielt(GetParam().Text);
    ASSERT_TRUE(spiel.Ok()) << spiel.Fehler;
    // The expected side is played from coordinate moves and never passes through the PGN reader,
    // so a misread move cannot cancel itself out.
    EXPECT_EQ(SpielstandKodieren(spiel.Spielstand), SpielstandKodieren(Partie(GetParam().Zuege)));
}

// Some rows hold more than their names say. A semicolon inside braces starts no line comment, and
// a brace after a semicolon opens nothing. "3...Bb5" is White's move despite its dots: the side
// follows from the order of the moves, not from the numbering. "N5a3" names a rank it does not
// need, as the other knight on d4 cannot reach a3, and is accepted all the same.
const TSyntax Syntaxen[] = {
    {"BareMoves", "e4 e5 Nf3", "e2e4 e7e5 g1f3"},
    {"CommentsInBracesAndToTheLineEnd",
     "1. e4 {best by test; (no variation here)} e5 ; a comment ) {\n2. Nf3 *", "e2e4 e7e5 g1f3"},
    {"NestedVariationsWithComments",
     "1. e4 e5 (1... c5 2. Nf3 (2. c3 {the Alapin )} d5) d6) 2. Nf3 *", "e2e4 e7e5 g1f3"},
    {"NagsAndSuffixes", "1. e4! $1 e5?! $6 2. Nf3!! $3 Nc6?? 3. Bb5!? $14 *",
     "e2e4 e7e5 g1f3 b8c6 f1b5"},
    {"MoveNumbersOfEveryKind", "1.e4 1...e5 2 . Nf3 2... Nc6 3...Bb5 *",
     "e2e4 e7e5 g1f3 b8c6 f1b5"},
    {"CheckAndMateSigns", "1. f3 e5 2. g4 Qh4# 0-1", "f2f3 e7e5 g2g4 d8h4"},
    {"CastlingWithZeros", "1. Nf3 Nf6 2. g3 g6 3. Bg2 Bg7 4. 0-0 0-0 *",
     "g1f3 g8f6 g2g3 g7g6 f1g2 f8g7 e1g1 e8g8"},
    {"PromotionWithoutEqualsSign",
     "1. e4 d5 2. exd5 Nf6 3. Nf3 e6 4. Be2 Be7 5. O-O O-O "
     "6. dxe6 Nc6 7. exf7+ Kh8 8. d4 Qe8 9. fxe8Q *",
     Umwandlung},
    {"WindowsLineEndsAndAByteOrderMark",
     "\xEF\xBB\xBF[Event \"x\"]\r\n[White \"A\"]\r\n\r\n1. e4 e5\r\n2. Nf3 *\r\n",
     "e2e4 e7e5 g1f3"},
    {"EscapeLineAndEscapedQuote", "% an escape line\n[Event \"say \\\"hi\\\"\"]\n\n1. e4 *",
     "e2e4"},
    {"DisambiguationByFileAndRank", "1. Nf3 Nf6 2. Nc3 Nc6 3. Nd4 Nd5 4. Ncb5 Ndb4 5. N5a3 *",
     "g1f3 g8f6 b1c3 b8c6 f3d4 f6d5 c3b5 d5b4 b5a3"},
    {"StartingPositionInFen",
     "[SetUp \"1\"]\n[FEN \"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1\"]\n\n"
     "1. e4 *",
     "e2e4"},
};
INSTANTIATE_TEST_SUITE_P(Faelle, Syntax, testing::ValuesIn(Syntaxen), Zeilenname<TSyntax>);

TEST(PgnLesen, EnPassantMarkAfterACaptureTheProgramCannotRecord) {
    // The mark itself is read; the capture is then refused for what it is.
    const TPgnSpiel spiel = Nachgespielt("1. e4 a6 2. e5 d5 3. exd6 e.p. *");
    // The message quotes the move alone, without the mark that followed it.
    EXPECT_EQ(spiel.Fehler, "Partie 1, Zug 3 (Weiß: exd6): Schlagen en passant kann das "
                            "Programm nicht aufzeichnen.");
}

TEST(PgnLesen, SplitsADatabaseIntoGames) {
    // Results with neither tags nor moves before them are no games.
    const TPgnDatenbank gelesen("* 1-0\n[White \"A\"]\n\n1. e4 1-0\n\n"
                                "[White \"B\"]\n\n1. d4 d5 1/2-1/2 * *\n"
                                "1. c4 *\n"
                                "[White \"D\"]\n1. Nf3\n"
                                "[White \"E\"]\n");
    ASSERT_TRUE(gelesen.Ok()) << gelesen.Fehler();
    ASSERT_EQ(gelesen.Anzahl(), 5u);
    const std::pair<const char*, std::vector<std::string>> erwartet[] = {
        {"A", {"e4"}}, {"B", {"d4", "d5"}}, {"?", {"c4"}}, {"D", {"Nf3"}}, {"E", {}}};
    const std::size_t zeilen[] = {2, 6, 9, 10, 12};
    // D and E carry neither a Result tag nor a result after the moves and are given "*".
    const char* const ergebnisse[] = {"1-0", "1/2-1/2", "*", "*", "*"};
    for (std::size_t i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        const TPgnPartie p = gelesen.Partie(i);
        EXPECT_EQ(p.Tags.White, erwartet[i].first);
        EXPECT_EQ(p.Zuege, erwartet[i].second);
        EXPECT_EQ(p.Halbzuege, erwartet[i].second.size());
        EXPECT_EQ(p.Zeile, zeilen[i]);
        EXPECT_EQ(p.Tags.Result, ergebnisse[i]);
        EXPECT_TRUE(p.Lesbar() && gelesen.Lesbar(i));
        EXPECT_EQ(gelesen.Tags(i).White, erwartet[i].first);
    }
}

// ---------------------------------------------------------------------------
// Refusals

struct TAbgelehnt {
    const char* Name;
    std::string Text;
    std::string Fehler;
    friend void PrintTo(const TAbgelehnt& z, std::ostream* os) { *os << z.Name; }
};

class Abgelehnt : public testing::TestWithParam<TAbgelehnt> {};

// Sets the global game to values that a fresh game would not have, runs reader and replay over the
// row's text, and then demands the expected message and an unchanged global game.
TEST_P(Abgelehnt, SaysWhyAndLeavesTheLiveGameAlone) {
    // A game in progress, with a selection pending and a check flag set.
    Startwerte(49);
    Spiel.Brett(4, 4) = {Dame, Schwarz};
    Spiel.Zugnummer = 7;
    Spiel.Ausgewaehlt = 1;
    Spiel.AktZug = {1, 2, 3, 4};
    Spiel.ImSchach = {1, 0};
    // Even the entry that belongs to neither side is set, so that resetting the whole array would
    // show.
    Spiel.Rochade[Keine] = 1;
    TSpielstand vorher = Spiel;

    const TPgnDatenbank gelesen(GetParam().Text);
    // A message can come from two places: from the text as a whole, when it holds no game, or from
    // one game, in which case PgnNachspielen hands it on.
    std::string fehler = gelesen.Fehler();
    // Stops at the first message. In SecondGameOnly the first game replays without one, and the
    // loop goes on to the game numbered 2.
    for (std::size_t i = 0; gelesen.Ok() && i < gelesen.Anzahl() && fehler.empty(); ++i) {
        fehler = PgnNachspielen(gelesen.Partie(i), static_cast<int>(i) + 1).Fehler;
    }
    EXPECT_EQ(fehler, GetParam().Fehler);
    EXPECT_TRUE(Spiel == vorher);
}

// Place and side are fixed in the text, so this suits only rows whose fault is White's third move;
// Black's case spells out its message.
std::string KeineLinie(const char* Zug) {
    return Text({"Partie 1, Zug 3 (Weiß: ", Zug,
                 "): Ein schlagender Bauer nennt die Linie, von der er kommt (etwa exd6)."});
}
std::string KeinSan(const char* Zug) {
    return Text(
        {"Partie 1, Zug 3 (Weiß: ", Zug, "): Das ist kein Zug in algebraischer Notation (SAN)."});
}

// Several rows rest on the position. In LeavesTheKingInCheck the f-pawn has moved, so the queen on
// h4 sees e1 through g3 and f2, and Nf3 blocks neither square. In CastlingThroughCheck the bishop
// on a6 attacks f1, which the king has to cross. In KingsStepForCastling "Kg1" means the same
// squares as the record's e1g1, yet as SAN it is a king's move of two squares and is refused. A
// fault of the text is located by line, counted over the whole text and not per game; a fault of a
// move by move number and side.
const TAbgelehnt Ablehnungen[] = {
    // The text
    {"NoGame", "  \n{just a comment}\n", "Der Text enthält keine PGN-Partie."},
    {"OnlyResults", "* 1-0 0-1\n1/2-1/2 *", "Der Text enthält keine PGN-Partie."},
    {"OpenComment", "1. e4 {no end\n\n",
     "Partie 1, Zeile 1: Der Kommentar „{“ wird bis zum "
     "Ende des Textes nicht geschlossen."},
    {"OpenVariation", "1. e4 e5\n(1... c5 *\n",
     "Partie 1, Zeile 2: Die Variante „(“ wird bis zum Ende des Textes nicht geschlossen."},
    {"StrayParenthesis", "1. e4 *\n\n1. d4 ) *", "Partie 2, Zeile 3: „)“ schließt keine Variante."},
    {"BrokenTag", "[Event \"x\"]\n[White Anna]\n\n1. e4 *",
     "Partie 1, Zeile 2: Die Tag-Zeile „[…]“ ist fehlerhaft."},
    {"ForeignCharacter", "1. e4 e5 2. ♘f3 *",
     "Partie 1, Zeile 1: Das Zeichen „♘“ gehört nicht in die Züge einer PGN-Partie."},
    // The moves
    {"NotSan", "1. e2e4 *",
     "Partie 1, Zug 1 (Weiß: e2e4): Das ist kein Zug in algebraischer "
     "Notation (SAN)."},
    {"NullMove", "1. e4 -- *",
     "Partie 1, Zug 1 (Schwarz: --): Das ist kein Zug in algebraischer Notation (SAN)."},
    {"IllegalMove", "1. e4 e5 2. Ke3 *",
     "Partie 1, Zug 2 (Weiß: Ke3): Dieser Zug ist nach den "
     "Schachregeln nicht möglich."},
    {"LeavesTheKingInCheck", "1. e4 e5 2. f4 Qh4+ 3. Nf3 *",
     "Partie 1, Zug 3 (Weiß: Nf3): Dieser Zug ist nach den Schachregeln nicht möglich."},
    {"CastlingThroughCheck", "1. e4 b6 2. g3 Ba6 3. Bg2 Nc6 4. Nf3 Nf6 5. O-O *",
     "Partie 1, Zug 5 (Weiß: O-O): Dieser Zug ist nach den Schachregeln nicht möglich."},
    {"KingsStepForCastling", "1. Nf3 Nf6 2. g3 g6 3. Bg2 Bg7 4. Kg1 *",
     "Partie 1, Zug 4 (Weiß: Kg1): Dieser Zug ist nach den Schachregeln nicht möglich."},
    {"MoveAfterMate", "1. f3 e5 2. g4 Qh4# 3. a3 0-1",
     "Partie 1, Zug 3 (Weiß: a3): Dieser Zug ist nach den Schachregeln nicht möglich."},
    {"Ambiguous", "1. Nf3 Nf6 2. Nc3 Nc6 3. Nd4 Nd5 4. Nb5 *",
     "Partie 1, Zug 4 (Weiß: Nb5): Der Zug ist mehrdeutig: mehrere Figuren können dorthin "
     "ziehen."},
    {"EnPassant", "1. e4 Nf6 2. e5 d5 3. exd6 *",
     "Partie 1, Zug 3 (Weiß: exd6): Schlagen en passant kann das Programm nicht aufzeichnen."},
    {"EnPassantByBlack", "1. Nf3 d5 2. Nc3 d4 3. e4 dxe3 *",
     "Partie 1, Zug 3 (Schwarz: dxe3): Schlagen en passant kann das Programm nicht "
     "aufzeichnen."},
    // A pawn capture without its file, right after a double step beside it: the
    // from-file must never be guessed, whichever file the double step was on.
    {"PawnCaptureWithoutFileCentre", "1. e4 a6 2. e5 d5 3. xd6 *", KeineLinie("xd6")},
    {"PawnCaptureWithoutFileToB", "1. a4 h5 2. a5 b5 3. xb6 *", KeineLinie("xb6")},
    {"PawnCaptureWithoutFileToG", "1. h4 a5 2. h5 g5 3. xg6 *", KeineLinie("xg6")},
    {"PawnCaptureWithoutFileByBlack", "1. Nf3 d5 2. Nc3 d4 3. e4 xe3 *",
     "Partie 1, Zug 3 (Schwarz: xe3): Ein schlagender Bauer nennt die Linie, von der er kommt "
     "(etwa exd6)."},
    {"PawnCaptureFromAFarFile", "1. e4 a6 2. e5 d5 3. axd6 *",
     "Partie 1, Zug 3 (Weiß: axd6): Dieser Zug ist nach den Schachregeln nicht möglich."},
    // Squares off the board are no SAN at all.
    {"FileBeyondH", "1. e4 a6 2. e5 d5 3. exi6 *", KeinSan("exi6")},
    {"RankNine", "1. e4 a6 2. e5 d5 3. e9 *", KeinSan("e9")},
    {"RankZero", "1. e4 a6 2. e5 d5 3. Ne0 *", KeinSan("Ne0")},
    {"FromRankZero", "1. e4 a6 2. e5 d5 3. N0f3 *", KeinSan("N0f3")},
    {"FromFileBeyondH", "1. e4 a6 2. e5 d5 3. Nif3 *", KeinSan("Nif3")},
    {"OnlyACapture", "1. e4 a6 2. e5 d5 3. x *", KeinSan("x")},
    {"CaptureOfAFile", "1. e4 a6 2. e5 d5 3. exd *", KeinSan("exd")},
    {"PawnWithItsRank", "1. e4 a6 2. e5 d5 3. e5xd6 *", KeinSan("e5xd6")},
    {"PromotionOffTheBoard", "1. e4 a6 2. e5 d5 3. e9=Q *", KeinSan("e9=Q")},
    {"Underpromotion",
     "1. e4 d5 2. exd5 Nf6 3. Nf3 e6 4. Be2 Be7 5. O-O O-O 6. dxe6 Nc6 "
     "7. exf7+ Kh8 8. d4 Qe8 9. fxe8=N *",
     "Partie 1, Zug 9 (Weiß: fxe8=N): Das Programm wandelt einen Bauern nur in eine Dame um."},
    {"PromotionWithoutPiece",
     "1. e4 d5 2. exd5 Nf6 3. Nf3 e6 4. Be2 Be7 5. O-O O-O 6. dxe6 Nc6 "
     "7. exf7+ Kh8 8. d4 Qe8 9. fxe8 *",
     "Partie 1, Zug 9 (Weiß: fxe8): Es fehlt die Figur, in die der Bauer umgewandelt wird."},
    {"PromotionTooEarly", "1. e4=Q *",
     "Partie 1, Zug 1 (Weiß: e4=Q): Nur ein Bauer auf der letzten Reihe wird umgewandelt."},
    {"SecondGameOnly", "1. e4 *\n\n[White \"B\"]\n\n1. e5 *",
     "Partie 2, Zug 1 (Weiß: e5): Dieser Zug ist nach den Schachregeln nicht möglich."},
    // The game as a whole
    {"SetUp", "[SetUp \"1\"]\n[FEN \"4k3/8/8/8/8/8/8/4K3 w - - 0 1\"]\n\n1. Kd2 *",
     "Partie 1 beginnt nicht in der Grundstellung (Tag SetUp oder FEN); nachgespielt werden "
     "nur Partien ab der Grundstellung."},
    {"TooLong",
     [] {
         std::string s;
         // 140 rounds of four half-moves make 560, that is 280 full moves. The record ends after
         // 558, so the first half-move without room is White's Ng1 of move 280.
         for (int i = 1; i <= 140; ++i) {
             s += "Nf3 Nf6 Ng1 Ng8 ";
         }
         return s + "*";
     }(),
     "Partie 1 hat 280 Züge, das Zugprotokoll fasst nur 279 (Zug 280: Ng1)."},
    {"FarTooLong",
     [] {
         std::string s;
         // 100000 half-moves are 50000 full moves. The message gives the full length but still
         // names the first move that does not fit, which is again move 280.
         for (int i = 1; i <= 25000; ++i) {
             s += "Nf3 Nf6 Ng1 Ng8 ";
         }
         return s + "*";
     }(),
     "Partie 1 hat 50000 Züge, das Zugprotokoll fasst nur 279 (Zug 280: Ng1)."},
};
INSTANTIATE_TEST_SUITE_P(Faelle, Abgelehnt, testing::ValuesIn(Ablehnungen), Zeilenname<TAbgelehnt>);

// ---------------------------------------------------------------------------
// Faults of the text

const std::string Ersatz = "\xEF\xBF\xBD"; // U+FFFD

// A game with a fault between two good ones: only that game is spoilt, and it
// is still counted, with the tags before the fault read.
TEST(PgnLesen, AFaultSpoilsOnlyItsGame) {
    const struct {
        const char* Name;
        std::string Mitte; // the second game, from line 4
        std::string Fehler;
        bool AmEnde; // no third game after it
    } faelle[] = {
        {"broken tag", "[Black \"X\"]\n[White \"\"Socrates Expert\"\"]\n\n1. d4 *\n",
         "Partie 2, Zeile 5: Die Tag-Zeile „[…]“ ist fehlerhaft.", false},
        {"tag without its end", "[Black \"X\"]\n[Site \"Wien\n\n1. d4 *\n",
         "Partie 2, Zeile 5: Die Tag-Zeile „[…]“ ist fehlerhaft.", false},
        {"stray parenthesis", "[Black \"X\"]\n1. d4 ) d5 *\n",
         "Partie 2, Zeile 5: „)“ schließt keine Variante.", false},
        {"foreign character", "[Black \"X\"]\n1. d4 ♘f6 *\n",
         "Partie 2, Zeile 5: Das Zeichen „♘“ gehört nicht in die Züge einer PGN-Partie.", false},
        {"variation open at the next tag", "[Black \"X\"]\n1. d4 (1. c4\n",
         "Partie 2, Zeile 5: Die Variante „(“ wird vor dem nächsten Tag nicht geschlossen.", false},
        {"comment open to the end", "[Black \"X\"]\n1. d4 {never closed\n\n[White \"C\"]\n",
         "Partie 2, Zeile 5: Der Kommentar „{“ wird bis zum Ende des Textes nicht geschlossen.",
         true},
        {"variation open to the end", "[Black \"X\"]\n1. d4 (1. c4 c5\n",
         "Partie 2, Zeile 5: Die Variante „(“ wird bis zum Ende des Textes nicht geschlossen.",
         true},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.Name);
        // The first game takes up exactly three lines, so that the line numbers in the expected
        // messages hold; lengthening it would shift them all.
        const TPgnDatenbank db("[White \"A\"]\n\n1. e4 *\n" + f.Mitte +
                               (f.AmEnde ? "" : "[White \"C\"]\n\n1. c4 *\n"));
        // A fault inside one game leaves the database as a whole readable; it is kept with the
        // game.
        ASSERT_TRUE(db.Ok()) << db.Fehler();
        ASSERT_EQ(db.Anzahl(), f.AmEnde ? 2u : 3u);
        EXPECT_FALSE(db.Lesbar(1));
        EXPECT_EQ(db.Partie(1).Fehler, f.Fehler);
        // Replaying a spoilt game plays nothing and returns the game's own message unchanged, so a
        // caller need not ask Lesbar first to learn the reason.
        EXPECT_EQ(PgnNachspielen(db.Partie(1), 2).Fehler, f.Fehler);
        EXPECT_EQ(db.Tags(1).Black, "X");
        const std::pair<std::size_t, const char*> gute[] = {{0, "e2e4"}, {2, "c2c4"}};
        for (const auto& [i, zug] : gute) {
            // Index 2 does not exist in the rows where the fault runs to the end of the text.
            if (i >= db.Anzahl()) {
                continue;
            }
            EXPECT_TRUE(db.Lesbar(i)) << i;
            const TPgnSpiel spiel = PgnNachspielen(db.Partie(i), static_cast<int>(i) + 1);
            EXPECT_TRUE(spiel.Ok()) << spiel.Fehler;
            EXPECT_EQ(spiel.Spielstand, Partie(zug));
        }
    }
}

// A message quotes what it names in a few dozen characters of valid UTF-8,
// however long the token and whatever its bytes.
TEST(PgnLesen, MessagesQuoteAtMostFortyCharactersOfValidText) {
    const std::string mega(std::size_t{1} << 20, 'a');
    // A long move is cut to 40 characters and an ellipsis, while a foreign character is quoted
    // alone. That is why a megabyte of continuation bytes yields one replacement character and not
    // a row of them.
    const struct {
        const char* Name;
        std::string Pgn;
        std::string Fehler;
    } faelle[] = {
        {"1 MB move", "1. " + mega + " *",
         "Partie 1, Zug 1 (Weiß: " + std::string(40, 'a') +
             "…): Das ist kein Zug in algebraischer Notation (SAN)."},
        {"byte 0xFF", "1. e4 \xff *",
         "Partie 1, Zeile 1: Das Zeichen „" + Ersatz +
             "“ gehört nicht in die Züge einer PGN-Partie."},
        {"1 MB of continuation bytes", "1. e4 " + std::string(std::size_t{1} << 20, '\x80') + " *",
         "Partie 1, Zeile 1: Das Zeichen „" + Ersatz +
             "“ gehört nicht in die Züge einer PGN-Partie."},
        {"escape character", "1. e4 \x1b *",
         "Partie 1, Zeile 1: Das Zeichen „" + Ersatz +
             "“ gehört nicht in die Züge einer PGN-Partie."},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.Name);
        const TPgnDatenbank db(f.Pgn);
        // The game is counted despite its fault, so the message has to be fetched from the game
        // and not from the database.
        ASSERT_EQ(db.Anzahl(), 1u);
        const std::string fehler = PgnNachspielen(db.Partie(0), 1).Fehler;
        EXPECT_EQ(fehler, f.Fehler);
        // Counted in bytes, so it also covers the fixed words around the quote, whose umlauts and
        // quotation marks take more than one byte each.
        EXPECT_LT(fehler.size(), 200u);
        EXPECT_TRUE(PgnGueltigesUtf8(fehler));
    }
}

TEST(PgnZitat, CutsAfterFortyCharactersAndReplacesWhatIsNoText) {
    const std::string ae = "\xC3\xA4"; // ä
    std::string aeViele;
    // 40 characters but 80 bytes: a limit that counted bytes would cut this text after 20.
    for (int i = 0; i < 40; ++i) {
        aeViele += ae;
    }
    // The literals are split because a hex escape takes in every hex digit that follows: unsplit,
    // the b after \xFF would become part of the escape. A sequence that starts correctly and
    // breaks off gives one replacement for all its bytes. Where the second byte is already
    // impossible after the first, as in the overlong, surrogate and too large forms, each byte
    // gives its own. The last row replaces U+202E and U+2066, but the paragraph separator U+2029
    // passes.
    const struct {
        const char* Name;
        std::string Text;
        std::string Zitat;
    } faelle[] = {
        {"short", "Nf3", "Nf3"},
        {"forty", std::string(40, 'a'), std::string(40, 'a')},
        {"forty-one", std::string(41, 'a'), std::string(40, 'a') + "…"},
        {"umlauts count as one character each", aeViele + ae, aeViele + "…"},
        {"four-byte character", "\xF0\x9F\x98\x80", "\xF0\x9F\x98\x80"},
        {"byte that begins nothing",
         "a\xFF"
         "b",
         "a" + Ersatz + "b"},
        {"sequence cut short", "a\xE2\x82", "a" + Ersatz},
        {"overlong slash", "\xC0\xAF", Ersatz + Ersatz},
        {"surrogate", "\xED\xA0\x80", Ersatz + Ersatz + Ersatz},
        {"beyond U+10FFFF", "\xF4\x90\x80\x80", Ersatz + Ersatz + Ersatz + Ersatz},
        {"control characters", "\x1B[31m\x7F", Ersatz + "[31m" + Ersatz},
        // A right-to-left override would mirror the message around the quote.
        {"direction controls",
         "a\xE2\x80\xAE"
         "b\xE2\x81\xA6"
         "c\xE2\x80\xA9",
         "a" + Ersatz + "b" + Ersatz + "c\xE2\x80\xA9"},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.Name);
        EXPECT_EQ(PgnZitat(f.Text), f.Zitat);
        EXPECT_TRUE(PgnGueltigesUtf8(PgnZitat(f.Text)));
    }
}

TEST(PgnLesen, ReplayEndsInTheStateTheMouseWouldLeave) {
    // After 1. f3 e5 2. g4 Qh4# the mated side's flag is set, as move entry sets it.
    const TPgnSpiel spiel = Nachgespielt("1. f3 e5 2. g4 Qh4# 0-1");
    ASSERT_TRUE(spiel.Ok()) << spiel.Fehler;
    // The check flags lie beside the Spielstand, not in it, so the comparison of the states below
    // would not cover them.
    EXPECT_EQ(spiel.ImSchach, (std::array<TBool, 2>{1, 0}));
    EXPECT_EQ(spiel.Spielstand, Partie("f2f3 e7e5 g2g4 d8h4"));
}

} // namespace

namespace {

// A PGN file is read whole, so there is a size beyond which it is refused
// instead of filling the memory; a sparse file costs no disk.
TEST(PgnLesen, FileBeyondTheSizeLimitIsRefused) {
    // The process number keeps test processes that run at the same time from using the same file.
    const std::string pfad = testing::TempDir() + "riesig-" + std::to_string(::getpid()) + ".pgn";
    // Tries both sides of the border: a file of exactly the limit is still read, one byte more is
    // refused.
    for (const std::size_t groesse : {PgnHoechstGroesse, PgnHoechstGroesse + 1}) {
        std::FILE* f = std::fopen(pfad.c_str(), "w");
        ASSERT_NE(f, nullptr);
        std::fclose(f);
        // Extends the empty file to the wanted size without writing data. It reads as zero bytes,
        // which is enough here because the text is only loaded and never parsed as PGN.
        ASSERT_EQ(::truncate(pfad.c_str(), static_cast<off_t>(groesse)), 0);

        // A new string in each round, so that the text of the accepted file cannot be mistaken for
        // output of the refused one.
        std::string text;
        const TDateiFehler fehler = PgnTextLesen(pfad, text);
        if (groesse == PgnHoechstGroesse) {
            EXPECT_EQ(fehler.Art, TDateiFehlerArt::Keiner);
            EXPECT_EQ(text.size(), groesse);
        } else {
            // The refusal is reported like a file that could not be opened, with EFBIG as the
            // error number to tell the reason, and no part of the content is handed out.
            EXPECT_EQ(fehler.Art, TDateiFehlerArt::NichtGeoeffnet);
            EXPECT_EQ(fehler.Fehlernummer, EFBIG);
            EXPECT_TRUE(text.empty());
        }
    }
    std::remove(pfad.c_str());
}

} // namespace
