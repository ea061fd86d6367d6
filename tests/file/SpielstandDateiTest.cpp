/*
 * Checks that a saved game survives the way into its 2368-byte form and back, and that unusable
 * bytes are refused with the right reason. AusSpiel takes the saved values out of the running
 * game, SpielstandKodieren turns them into bytes, SpielstandDekodieren reads them back, and
 * InsSpiel puts them into a game. Most tests step in between encoding and decoding and change
 * bytes at computed offsets. The global Spiel is shared, so code that needs a new game resets it
 * and calls Startwerte first.
 */
#include "SpielstandDatei.h"
#include "BrettText.h"
#include "Spielstand.h"
#include "SpielstandUebertragen.h"

#include "hilfe/Felder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <functional>
#include <random>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

// Copies the encoded bytes into a vector, so that tests can shorten or lengthen them.
Bytes Kodiert(const TSpielstandDatei& s) {
    const auto b = SpielstandKodieren(s);
    return {b.begin(), b.end()};
}

// Overwrites the global Spiel as a side effect; a test that has prepared its own values there must
// not call this afterwards.
TSpielstandDatei NeuesSpiel() {
    Spiel = TSpielstand{};
    Startwerte(49);
    return AusSpiel(Spiel);
}

// A game in the middle: Black to move late in a long game, odd castling bytes,
// a few moves in the record and an empty entry with stray bytes.
TSpielstandDatei Mittelspiel() {
    TSpielstandDatei s{};
    // Four different bytes make a swapped byte order visible: the file must begin with 4, 3, 2, 1.
    s.Zugnummer = 0x01020304;
    s.Zugfarbe = Schwarz;
    s.Rochade = {7, 0, 1};
    s.Brett = *BrettAus("Ke1 Ra1 Qd4 Pc7 ke8 rh8 nb3 pa2");
    // An entry holds from-column, from-row, to-column and to-row, with columns counted from 0 and
    // rows from 1. {4, 2, 4, 4} is therefore E2 to E4.
    s.Protokoll(1, Weiss) = {4, 2, 4, 4};
    s.Protokoll(1, Schwarz) = {4, 7, 4, 5};
    // This is the last entry of the record. It starts at 136 + 8 * 278 + 4 = 2364 and ends exactly
    // at byte 2368.
    s.Protokoll(279, Schwarz) = {7, 8, 0, 1};
    // The target row 0 marks the entry as no move, so its other bytes are not range-checked, but
    // they must still come back unchanged.
    s.Protokoll(5, Weiss) = {200, 99, 17, 0};
    return s;
}

TEST(SpielstandDatei, NewGameEncodesAsTheDocumentedBytes) {
    Bytes erwartet{1, 0, 0, 0, 0, 1, 1, 0};
    // The board is stored column by column, two bytes per square: piece, then colour. For column A
    // this gives a piece and a pawn of White, four empty squares as 6 and 2, then a pawn and a
    // piece of Black.
    const std::uint8_t grundreihe[8] = {0, 1, 2, 3, 4, 2, 1, 0};
    for (std::uint8_t k : grundreihe)
        erwartet.insert(erwartet.end(), {k, 0, 5, 0, 6, 2, 6, 2, 6, 2, 6, 2, 5, 1, k, 1});
    erwartet.resize(SpielstandGroesse, 0);

    const Bytes b = Kodiert(NeuesSpiel());
    EXPECT_EQ(b, erwartet);
    // The first column is written out by hand as well, so a mistake in the loop above cannot hide
    // behind itself.
    EXPECT_EQ(Bytes(b.begin() + 8, b.begin() + 24),
              (Bytes{0x00, 0x00, 0x05, 0x00, 0x06, 0x02, 0x06, 0x02, 0x06, 0x02, 0x06, 0x02, 0x05,
                     0x01, 0x00, 0x01}));
}

TEST(SpielstandDatei, RoundTripKeepsEveryByte) {
    // 280 lies one past the last entry of the record: the move number may go on counting when the
    // record is full.
    for (std::int32_t nummer : {1, 280, 0x01020304, INT_MAX}) {
        SCOPED_TRACE(nummer);
        TSpielstandDatei s = Mittelspiel();
        s.Zugnummer = nummer;
        const Bytes b = Kodiert(s);
        ASSERT_EQ(b.size(), SpielstandGroesse);
        const auto d = SpielstandDekodieren(b);
        ASSERT_TRUE(d.Ok()) << FormatFehlerText(d.Fehler);
        EXPECT_EQ(d.Spielstand, s);
        EXPECT_EQ(Kodiert(d.Spielstand), b);
    }
    // Little-endian whatever the host, and the castling bytes as they were.
    const Bytes b = Kodiert(Mittelspiel());
    EXPECT_EQ(Bytes(b.begin(), b.begin() + 8), (Bytes{4, 3, 2, 1, 1, 7, 0, 1}));
}

TEST(SpielstandDatei, LongerFileCountsOnlyItsFirstBytes) {
    // The tail is filled with a value that would be invalid as a piece or colour, so reading past
    // the saved part would show.
    Bytes b(SpielstandGroesse + 500, 0xEE);
    const auto kodiert = SpielstandKodieren(Mittelspiel());
    std::copy(kodiert.begin(), kodiert.end(), b.begin());
    const auto d = SpielstandDekodieren(b);
    ASSERT_TRUE(d.Ok());
    EXPECT_EQ(d.Spielstand, Mittelspiel());
}

// Offsets into the file.
std::size_t FeldOffset(int Spalte, int Reihe) {
    return 8 + 16 * Spalte + 2 * (Reihe - 1);
}
// The record follows the board at 8 + 128 = 136, with White's four bytes before Black's in each
// pair. White's move 12 lies at 136 + 88 = 224.
std::size_t ZugOffset(int Nummer, int Farbe) {
    return 136 + 8 * (Nummer - 1) + 4 * Farbe;
}

struct Verweigert {
    const char* Name;
    std::function<void(Bytes&)> Aendern;
    TFormatFehlerArt Art;
    const char* Text;
    friend void PrintTo(const Verweigert& z, std::ostream* os) { *os << z.Name; }
};

// Writes without a range check: the offset plus the number of values must stay within b.
void Setze(Bytes& b, std::size_t Offset, std::initializer_list<std::uint8_t> Werte) {
    std::copy(Werte.begin(), Werte.end(), b.begin() + static_cast<std::ptrdiff_t>(Offset));
}

const Verweigert VerweigerteDateien[] = {
    // Truncated files
    {"Leer", [](Bytes& b) { b.clear(); }, TFormatFehlerArt::ZuKurz,
     "Die Datei ist zu kurz (0 von 2368 Bytes)."},
    {"HundertBytes", [](Bytes& b) { b.resize(100); }, TFormatFehlerArt::ZuKurz,
     "Die Datei ist zu kurz (100 von 2368 Bytes)."},
    {"EinByteZuWenig", [](Bytes& b) { b.pop_back(); }, TFormatFehlerArt::ZuKurz,
     "Die Datei ist zu kurz (2367 von 2368 Bytes)."},
    // Move number and side to move
    {"ZugnummerNull",
     [](Bytes& b) {
         Setze(b, 0, {0, 0, 0, 0});
     },
     TFormatFehlerArt::UngueltigeZugnummer, "Die Zugnummer ist ungültig (0)."},
    {"ZugnummerNegativ",
     [](Bytes& b) {
         // The number is read as signed, so four 0xFF bytes mean -1 and not a huge move number.
         Setze(b, 0, {0xFF, 0xFF, 0xFF, 0xFF});
     },
     TFormatFehlerArt::UngueltigeZugnummer, "Die Zugnummer ist ungültig (-1)."},
    {"ZugfarbeKeine", [](Bytes& b) { b[4] = Keine; }, TFormatFehlerArt::UngueltigeZugfarbe,
     "Die Farbe am Zug ist ungültig (Code 2)."},
    {"ZugfarbeSieben", [](Bytes& b) { b[4] = 7; }, TFormatFehlerArt::UngueltigeZugfarbe,
     "Die Farbe am Zug ist ungültig (Code 7)."},
    // Squares
    {"FigurNeun",
     [](Bytes& b) {
         Setze(b, FeldOffset(5, 3), {9, Weiss});
     },
     TFormatFehlerArt::UngueltigeFigur, "Feld F3 enthält eine ungültige Figur (Code 9)."},
    {"FigurUndFarbeFalsch",
     [](Bytes& b) {
         // Both codes are wrong here, and the piece is the one reported, so it is checked before
         // the colour.
         Setze(b, FeldOffset(0, 1), {7, 3});
     },
     TFormatFehlerArt::UngueltigeFigur, "Feld A1 enthält eine ungültige Figur (Code 7)."},
    {"FarbeDrei",
     [](Bytes& b) {
         Setze(b, FeldOffset(7, 8), {Turm, 3});
     },
     TFormatFehlerArt::UngueltigeFarbe, "Feld H8 enthält eine ungültige Farbe (Code 3)."},
    {"LeeresFeldMitFarbe",
     [](Bytes& b) {
         // Each code is valid by itself; only the pair contradicts itself. An empty square must
         // have the colour Keine, and a piece must not.
         Setze(b, FeldOffset(4, 4), {Leer, Weiss});
     },
     TFormatFehlerArt::FeldPasstNicht, "Feld E4: Figur und Farbe passen nicht zusammen."},
    {"FigurOhneFarbe",
     [](Bytes& b) {
         Setze(b, FeldOffset(3, 8), {Dame, Keine});
     },
     TFormatFehlerArt::FeldPasstNicht, "Feld D8: Figur und Farbe passen nicht zusammen."},
    // Recorded moves
    {"VonReiheNeun",
     [](Bytes& b) {
         Setze(b, ZugOffset(12, Weiss), {4, 9, 4, 4});
     },
     TFormatFehlerArt::ZugAusserhalb, "Zug 12 von Weiß: ein Feld liegt außerhalb des Bretts."},
    {"VonReiheNull",
     [](Bytes& b) {
         // A from-row of 0 is an error because the target row is set. Only a target row of 0 turns
         // an entry into no move.
         Setze(b, ZugOffset(1, Schwarz), {4, 0, 4, 5});
     },
     TFormatFehlerArt::ZugAusserhalb, "Zug 1 von Schwarz: ein Feld liegt außerhalb des Bretts."},
    {"NachSpalteAcht",
     [](Bytes& b) {
         Setze(b, ZugOffset(279, Schwarz), {0, 1, 8, 1});
     },
     TFormatFehlerArt::ZugAusserhalb, "Zug 279 von Schwarz: ein Feld liegt außerhalb des Bretts."},
    {"NachReiheNeun",
     [](Bytes& b) {
         Setze(b, ZugOffset(2, Weiss), {0, 1, 0, 9});
     },
     TFormatFehlerArt::ZugAusserhalb, "Zug 2 von Weiß: ein Feld liegt außerhalb des Bretts."},
};

class RefusedFile : public ::testing::TestWithParam<Verweigert> {};

TEST_P(RefusedFile, IsRefusedWithItsReason) {
    Bytes b = Kodiert(NeuesSpiel());
    GetParam().Aendern(b);
    const auto d = SpielstandDekodieren(b);
    ASSERT_FALSE(d.Ok());
    EXPECT_EQ(d.Fehler.Art, GetParam().Art);
    EXPECT_EQ(FormatFehlerText(d.Fehler), GetParam().Text);
    // A refused file must give back a default value and not the part decoded before the error.
    EXPECT_EQ(d.Spielstand, TSpielstandDatei{});
}

INSTANTIATE_TEST_SUITE_P(SpielstandDatei, RefusedFile, ::testing::ValuesIn(VerweigerteDateien),
                         [](const auto& p) { return std::string(p.param.Name); });

TEST(SpielstandDatei, NearMissesAreAccepted) {
    const std::pair<const char*, std::function<void(Bytes&)>> faelle[] = {
        {"third castling byte holds anything", [](Bytes& b) { b[7] = 0xAB; }},
        {"castling bytes other than 0 and 1",
         [](Bytes& b) {
             Setze(b, 5, {2, 0xFF});
         }},
        {"an entry with NachReihe 0 is no move",
         [](Bytes& b) {
             Setze(b, ZugOffset(3, Weiss), {0xFF, 0xFF, 0xFF, 0});
         }},
        {"moves on the corners",
         [](Bytes& b) {
             Setze(b, ZugOffset(1, Weiss), {0, 1, 7, 8});
         }},
        {"the largest move number",
         [](Bytes& b) {
             Setze(b, 0, {0xFF, 0xFF, 0xFF, 0x7F});
         }},
    };
    for (const auto& [name, aendern] : faelle) {
        Bytes b = Kodiert(NeuesSpiel());
        aendern(b);
        const auto d = SpielstandDekodieren(b);
        EXPECT_TRUE(d.Ok()) << name << ": " << FormatFehlerText(d.Fehler);
        // Accepted odd values must be kept as they are, not tidied up, so encoding again has to
        // give the same bytes.
        EXPECT_EQ(Kodiert(d.Spielstand), b) << name;
    }
}

// Random files and damaged real ones: each either decodes and re-encodes to the
// same bytes, or is refused with a reason. Run it under the sanitizers to prove
// that no input reads outside a table.
TEST(SpielstandDatei, FuzzedFilesDecodeOrAreRefused) {
    // The fixed seed lets a failing i be reached again on a rerun.
    std::mt19937 zufall(20240601);
    auto byte = [&] { return static_cast<std::uint8_t>(zufall() & 0xFF); };
    const Bytes vorlagen[] = {Kodiert(NeuesSpiel()), Kodiert(Mittelspiel())};
    int angenommen = 0, verweigert = 0;

    for (int i = 0; i < 30000; ++i) {
        Bytes b;
        // Because 2 and 3 share no factor, i % 2 supplies both templates to each of the two cases
        // that use one.
        switch (i % 3) {
        case 0: // noise of any length
            b.resize(zufall() % 3000);
            for (auto& x : b)
                x = byte();
            break;
        case 1: // a real file with a few bytes overwritten, mostly by small values
            b = vorlagen[i % 2];
            for (int n = 1 + static_cast<int>(zufall() % 4); n > 0; --n)
                b[zufall() % b.size()] = (zufall() % 4) ? byte() % 10 : byte();
            break;
        case 2: // a real file cut short or with a tail
            b = vorlagen[i % 2];
            // The length runs from 8 bytes too short to 7 bytes too long, so half of the possible
            // lengths are refused for size alone.
            b.resize(SpielstandGroesse - 8 + zufall() % 16, byte());
            break;
        }
        const auto d = SpielstandDekodieren(b);
        if (d.Ok()) {
            ++angenommen;
            // Only the first 2368 bytes are compared, since a tail is ignored and does not come
            // back.
            ASSERT_EQ(Kodiert(d.Spielstand), Bytes(b.begin(), b.begin() + SpielstandGroesse)) << i;
        } else {
            ++verweigert;
            ASSERT_FALSE(FormatFehlerText(d.Fehler).empty()) << i;
        }
    }
    // Both outcomes must really occur, or the loop proved nothing.
    EXPECT_GT(angenommen, 1000);
    EXPECT_GT(verweigert, 1000);
}

TEST(SpielstandDatei, LoadChangesOnlyTheFiveSavedValues) {
    Spiel = TSpielstand{};
    Startwerte(49);
    // These values are not part of the file. They are set to something other than a new game's, so
    // that a load which reset them would be noticed.
    Spiel.ImSchach = {1, 0};
    Spiel.AktZug = {4, 2, 4, 4};
    Spiel.Ausgewaehlt = 1;
    const TSpielstand vorher = Spiel;

    const TSpielstandDatei s = Mittelspiel();
    // Starting from the state before the load and replacing just the five values makes the full
    // comparison catch a change to any other compared field.
    TSpielstand erwartet = vorher;
    erwartet.Zugnummer = s.Zugnummer;
    erwartet.Zugfarbe = s.Zugfarbe;
    erwartet.Rochade = s.Rochade;
    erwartet.Brett = s.Brett;
    erwartet.Protokoll = s.Protokoll;
    InsSpiel(s, Spiel);
    EXPECT_EQ(Spiel, erwartet);
    EXPECT_EQ(AusSpiel(Spiel), s);
}

} // namespace
