// Whatever the session holds, its journal writes and reads back: states
// through the journal file and into a second session, the same; states the
// game file's loader would not take, refused; and the fuzz target's property
// for the states kept in fuzz/journal/ and mutations of them.
#include "JournalPruefung.h"

#include "hilfe/Felder.h"
#include "hilfe/SitzungsZuege.h"

#include "BrettText.h"
#include "Journal.h"
#include "Sitzung.h"
#include "Spielstand.h"
#include "SpielstandDatei.h"
#include "SpielstandUebertragen.h"
#include "Spielzug.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

using Bytes = std::vector<std::uint8_t>;

// Everything of a session the journal keeps, with the live game it stands on.
struct TBild {
    TSpielstandDatei Spiel;
    std::array<TBool, 2> ImSchach;
    // The history as the window sees it; the rest of it in the state's bytes.
    std::size_t Halbzuege;
    std::size_t Stehende;
    std::vector<std::string> Zugtexte;
    Bytes Zustand;
    bool Offen;
    TErgebnis Ergebnis;
    TPartiedaten Daten;
    std::string Datei;
    bool Ungesichert;
    bool NeuGestartet;
    friend bool operator==(const TBild&, const TBild&) = default;
    friend void PrintTo(const TBild& b, std::ostream* os) {
        *os << "move " << b.Spiel.Zugnummer << (b.Spiel.Zugfarbe == Weiss ? " White" : " Black")
            << ", history " << b.Stehende << "/" << b.Halbzuege << ", "
            << (b.Offen ? "open" : "closed") << ", result " << ErgebnisText(b.Ergebnis) << ", "
            << b.Daten.White.size() << "+" << b.Daten.Black.size() << " bytes of names, file '"
            << b.Datei << "'\n"
            << b.Spiel.Brett;
    }
};

TBild Bild(const TSitzung& S) {
    return {AusSpiel(Spiel), Spiel.ImSchach, S.Halbzuege(),   S.Stehende(),
            S.Zugtexte(),    S.Zustand(),    S.Offen(),       S.Ergebnis(),
            S.Daten(),       S.Datei(),      S.Ungesichert(), S.NeuGestartet()};
}

class SitzungZustand : public ::testing::Test {
protected:
    void SetUp() override {
        Spiel = TSpielstand{};
        Startwerte(49);
        BrettAnzeige = nullptr;
        ordner = std::filesystem::temp_directory_path() /
                 ("kladde-zustand-" + std::to_string(::getpid()));
        std::filesystem::create_directories(ordner);
    }
    void TearDown() override { std::filesystem::remove_all(ordner); }

public:
    // A game file whose record has an empty entry holding leftover bytes
    // where White plays next: the loader takes it as it is.
    std::string DateiMitResten() const {
        TSpielstandDatei d{2, Weiss, {1, 1, 0}, GrundstellungsBrett(), LeerProtokoll};
        d.Brett(4, 2) = {Leer, Keine};
        d.Brett(4, 4) = {Bauer, Weiss};
        d.Brett(4, 7) = {Leer, Keine};
        d.Brett(4, 5) = {Bauer, Schwarz};
        d.Protokoll(1, Weiss) = {4, 2, 4, 4};
        d.Protokoll(1, Schwarz) = {4, 7, 4, 5};
        d.Protokoll(2, Weiss) = {9, 9, 9, 0};
        const std::string pfad = (ordner / "reste.brt").string();
        const TSpielstandBytes b = SpielstandKodieren(d);
        std::ofstream(pfad, std::ios::binary)
            .write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
        return pfad;
    }

protected:
    std::filesystem::path ordner;
};

std::string PgnMitWeiss(std::size_t Laenge) {
    return "[White \"" + std::string(Laenge, 'W') + "\"]\n[Black \"B\"]\n\n1. e4 e5 2. Nf3 *\n";
}

struct TFall {
    const char* Name;
    std::function<void(TSitzung&, const SitzungZustand&)> Mache;
};

// Each state once through the journal's own file, as a restart reads it.
TEST_F(SitzungZustand, EveryStateTheSessionHoldsComesBackTheSame) {
    const std::vector<TFall> faelle = {
        {"a program just started", [](TSitzung&, const SitzungZustand&) {}},
        {"a new game", [](TSitzung& S, const SitzungZustand&) { S.Neu(); }},
        {"moves, one taken back",
         [](TSitzung& S, const SitzungZustand&) {
             S.Neu();
             SpieleZuege(S, "e2e4 e7e5 g1f3 b8c6");
             (void)S.Zuruecknehmen();
         }},
        {"mate, the board closed",
         [](TSitzung& S, const SitzungZustand&) {
             S.Neu();
             SpieleZuege(S, "f2f3 e7e5 g2g4 d8h4");
         }},
        {"resigned with names",
         [](TSitzung& S, const SitzungZustand&) {
             S.Neu();
             SpieleZuege(S, "d2d4 d7d5");
             TPartiedaten d = S.Daten();
             d.White = "Anna Ärger";
             d.Event = "Vereinsmeisterschaft";
             S.SetzeDaten(d);
             S.Aufgeben();
         }},
        {"a tag of the longest length a game may bring",
         [](TSitzung& S, const SitzungZustand&) {
             ASSERT_TRUE(S.LadenPgnText(PgnMitWeiss(PgnTagHoechstlaenge), "Test", {}).Geladen);
             SpieleZuege(S, "b8c6");
         }},
        {"a game file with leftover bytes in an empty entry, played on",
         [](TSitzung& S, const SitzungZustand& T) {
             const TLadeFolge f = S.Laden(T.DateiMitResten(), {});
             ASSERT_TRUE(f.Geladen) << f.Fehler;
             SpieleZuege(S, "g1f3 b8c6");
         }},
        {"the same, taken back to the leftover bytes",
         [](TSitzung& S, const SitzungZustand& T) {
             ASSERT_TRUE(S.Laden(T.DateiMitResten(), {}).Geladen);
             SpieleZuege(S, "g1f3 b8c6");
             (void)S.Zuruecknehmen();
             (void)S.Zuruecknehmen();
             ASSERT_EQ(Spiel.Protokoll(2, Weiss), (TZug{9, 9, 9, 0}));
         }},
    };
    for (const TFall& fall : faelle) {
        SCOPED_TRACE(fall.Name);
        const TSpielLeihe leihe;
        TSitzung vorher;
        fall.Mache(vorher, *this);
        const TBild bild = Bild(vorher);
        const Bytes zustand = vorher.Zustand();

        Bytes datei;
        JournalKodieren(zustand, datei);
        const TJournalGelesen gelesen = JournalDekodieren(datei);
        ASSERT_TRUE(gelesen.Ok()) << JournalFehlerText(gelesen.Fehler);
        Spiel = TSpielstand{};
        TSitzung nachher;
        ASSERT_TRUE(nachher.Wiederherstellen(gelesen.Zustand));
        EXPECT_EQ(Bild(nachher), bild);
        EXPECT_EQ(nachher.Zustand(), zustand);
        EXPECT_EQ(JournalZustandPruefen(zustand), "");
    }
}

// What the session cannot keep it does not take: a longer tag is refused
// where the game comes in, with the session as it was.
TEST_F(SitzungZustand, ATagLongerThanTheJournalKeepsIsRefusedOnOpening) {
    const TSpielLeihe leihe;
    TSitzung s;
    s.Neu();
    const Bytes vorher = s.Zustand();
    const TLadeFolge f = s.LadenPgnText(PgnMitWeiss(PgnTagHoechstlaenge + 1),
                                        "Die Partie aus der Zwischenablage", {});
    EXPECT_FALSE(f.Geladen);
    EXPECT_EQ(f.Fehler, "Die Partie aus der Zwischenablage kann nicht geladen werden. Partie 1: "
                        "Der Tag White ist länger als 4096 Bytes; so lange Angaben nimmt das "
                        "Programm nicht auf.");
    EXPECT_EQ(s.Zustand(), vorher);
}

// A half-move whose squares leave the board, in any of the three places a
// history entry holds squares, is refused even with a correct checksum, as
// the game file's loader refuses such a record entry; the session is left as
// it was.
TEST_F(SitzungZustand, AHistoryEntryOffTheBoardIsRefused) {
    const TSpielLeihe leihe;
    TSitzung quelle;
    quelle.Neu();
    SpieleZuege(quelle, "e2e4 e7e5 g1f3");
    const Bytes gut = quelle.Zustand();
    // The history's half-moves come last but for the game's id (8 bytes):
    // per half-move two positions, then the move, a flag, the old and the new
    // record entry, a flag.
    constexpr std::size_t schritt = 2 * (128 + 4 + 1 + 3 + 2 + 1) + 3 * 4 + 2;
    const std::size_t erster = gut.size() - 8 - 3 * schritt;
    const std::size_t zug = erster + 2 * (128 + 4 + 1 + 3 + 2 + 1);
    struct TStelle {
        const char* Name;
        std::size_t Anfang;
        std::array<std::uint8_t, 4> Bytes;
    };
    for (const TStelle& t : std::vector<TStelle>{
             {"move from rank 0", zug, {0, 0, 0, 4}},
             {"move to rank 9", zug, {4, 2, 4, 9}},
             {"move to file I", zug, {4, 2, 8, 4}},
             {"move that is none", zug, {4, 2, 4, 0}},
             {"old entry from rank 0", zug + 5, {0, 0, 0, 4}},
             {"new entry from rank 0", zug + 9, {0, 0, 0, 4}},
             {"new entry to file I", zug + 9, {4, 2, 8, 4}},
         }) {
        SCOPED_TRACE(t.Name);
        Bytes b = gut;
        std::copy(t.Bytes.begin(), t.Bytes.end(),
                  b.begin() + static_cast<std::ptrdiff_t>(t.Anfang));
        Bytes datei;
        JournalKodieren(b, datei);
        const TJournalGelesen gelesen = JournalDekodieren(datei);
        ASSERT_TRUE(gelesen.Ok()) << "the checksum is right";

        TSitzung s;
        s.Neu();
        SpieleZuege(s, "d2d4");
        const TBild vorher = Bild(s);
        EXPECT_FALSE(s.Wiederherstellen(gelesen.Zustand));
        EXPECT_EQ(Bild(s), vorher);
        EXPECT_EQ(JournalZustandPruefen(b), "");
    }
    // The unchanged state is taken, so the offsets above are where they say.
    TSitzung s;
    EXPECT_TRUE(s.Wiederherstellen(gut));
}

std::vector<std::pair<std::string, Bytes>> Behalten() {
    std::vector<std::pair<std::string, Bytes>> k;
    for (const auto& e : std::filesystem::directory_iterator(KLADDE_JOURNAL_KORPUS)) {
        std::ifstream in(e.path(), std::ios::binary);
        k.emplace_back(e.path().filename().string(), Bytes(std::istreambuf_iterator<char>(in), {}));
    }
    std::sort(k.begin(), k.end());
    return k;
}

TEST_F(SitzungZustand, TheKeptStatesHoldTheFuzzProperty) {
    const auto behalten = Behalten();
    ASSERT_GE(behalten.size(), 5u) << KLADDE_JOURNAL_KORPUS;
    for (const auto& [name, zustand] : behalten) {
        EXPECT_EQ(JournalZustandPruefen(zustand), "") << name;
    }
}

// The same mutants on every run: small values written into the bytes (where
// the squares, flags and counts live), bytes flipped, and a state cut short.
TEST_F(SitzungZustand, MutantsOfTheKeptStatesHold) {
    const auto behalten = Behalten();
    ASSERT_FALSE(behalten.empty());
    std::mt19937 zufall(20261217);
    const auto bis = [&zufall](std::size_t n) {
        return std::uniform_int_distribution<std::size_t>(0, n - 1)(zufall);
    };
    int genommen = 0;
    for (int runde = 0; runde < 600; ++runde) {
        Bytes b = behalten[bis(behalten.size())].second;
        for (std::size_t n = 1 + bis(3); n > 0 && !b.empty(); --n) {
            const std::size_t i = bis(b.size());
            switch (bis(4)) {
            case 0:
                b[i] = static_cast<std::uint8_t>(bis(10));
                break;
            case 1:
                b[i] ^= static_cast<std::uint8_t>(1u << bis(8));
                break;
            case 2:
                b[i] = 0xFF;
                break;
            default:
                b.resize(i);
                break;
            }
        }
        const TSpielLeihe leihe;
        TSitzung s;
        genommen += s.Wiederherstellen(b) ? 1 : 0;
        const std::string fehler = JournalZustandPruefen(b);
        if (!fehler.empty()) {
            ADD_FAILURE() << fehler << "\nmutant " << runde;
            break;
        }
    }
    // Enough of them are taken to reach the operations after a restore.
    EXPECT_GT(genommen, 100);
}

} // namespace
