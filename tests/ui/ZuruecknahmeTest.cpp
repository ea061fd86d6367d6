// Taking half-moves back with Ctrl+Z or Backspace and making them again with
// Ctrl+Y or Ctrl+Shift+Z, in the window, through the keys a person presses.
#include "TestDialoge.h"

#include "BrettText.h"
#include "SpielstandDatei.h"
#include "SpielstandUebertragen.h"
#include "Spielzug.h"
#include "Verlauf.h"
#include "hilfe/Felder.h"

#include <QTimer>

#include <cstring>
#include <ostream>

#include <vector>

namespace {

// What a save would write, plus the check flags, which the file does not hold.
struct TMoment {
    Bytes Datei;
    std::array<TBool, 2> ImSchach;
    friend bool operator==(const TMoment&, const TMoment&) = default;
    friend void PrintTo(const TMoment& m, std::ostream* os) {
        *os << "ImSchach " << int(m.ImSchach[0]) << int(m.ImSchach[1]) << ", file";
        for (std::size_t i = 0; i < 8 && i < m.Datei.size(); ++i) {
            *os << ' ' << int(m.Datei[i]);
        }
        if (m.Datei.size() == SpielstandGroesse) {
            TBrett b;
            std::memcpy(&b, m.Datei.data() + 8, sizeof b);
            *os << "\n" << BrettText(b);
        }
    }
};

TMoment Jetzt() {
    const auto b = SpielstandKodieren(AusSpiel(Spiel));
    return {{b.begin(), b.end()}, Spiel.ImSchach};
}

// The game without the move entry's own AktZug, which a take-back leaves alone.
TSpielstand OhneAktZug(TSpielstand s) {
    s.AktZug = {};
    return s;
}

class Zuruecknahme : public DateiFensterTest {
protected:
    void SetUp() override {
        DateiFensterTest::SetUp();
        // The keys are the window's shortcuts; they reach only the active window.
        Form->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(Form.get()));
    }

    void Taste(QKeyCombination k) { QTest::keyClick(Form.get(), k.key(), k.keyboardModifiers()); }
    void Zurueck() { Taste(Qt::CTRL | Qt::Key_Z); }
    void Vor() { Taste(Qt::CTRL | Qt::Key_Y); }

    [[nodiscard]] std::size_t Boxen() const { return Dialoge->Aufrufe.size(); }

    using DateiFensterTest::Lade;
    // Loads a game file with these bytes through the load button.
    void Lade(const Bytes& b) {
        Schreibe("geladen.brt", b);
        Lade("geladen.brt");
        ASSERT_TRUE(Form->BrettDrawGrid->isEnabled());
    }
};

// The Opera Game, 1858: captures, checks, a long castling and checkmate.
const std::vector<std::string> Oper = {
    "e2e4", "e7e5", "g1f3", "d7d6", "d2d4", "c8g4", "d4e5", "g4f3", "d1f3", "d6e5", "f1c4",
    "g8f6", "f3b3", "d8e7", "b1c3", "c7c6", "c1g5", "b7b5", "c3b5", "c6b5", "c4b5", "b8d7",
    "e1c1", "a8d8", "d1d7", "d8d7", "h1d1", "e7e6", "b5d7", "f6d7", "b3b8", "d7b8", "d1d8"};

// "e2e4" as the labels show it.
std::string Anzeige(const std::string& z) {
    std::string t = z.substr(0, 2) + "-" + z.substr(2, 2);
    for (char& c : t) {
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    return t;
}

TEST_F(Zuruecknahme, AWholeGameBackToTheStartAndForwardToTheMate) {
    Form->NeustartSpeedButton->click();
    std::vector<TMoment> momente{Jetzt()};
    std::vector<QImage> bilder{Bild()};
    for (std::size_t i = 0; i < Oper.size(); ++i) {
        Spiele(Oper[i]);
        ASSERT_EQ(Spiel.Zugfarbe, i % 2 == 0 ? Schwarz : Weiss) << Oper[i] << " was refused";
        momente.push_back(Jetzt());
        bilder.push_back(Bild());
    }
    ASSERT_EQ(Dialoge->Nachrichten().back(), "Schachmatt!");
    ASSERT_FALSE(Form->BrettDrawGrid->isEnabled());
    const std::size_t boxen = Boxen();

    for (std::size_t i = Oper.size(); i-- > 0;) {
        Zurueck();
        SCOPED_TRACE("taken back: " + Oper[i]);
        EXPECT_EQ(Jetzt(), momente[i]);
        EXPECT_EQ(Bild(), bilder[i]);
        EXPECT_TRUE(Form->BrettDrawGrid->isEnabled());
        EXPECT_EQ(Text(Form->ZugLabel), "??-??");
        EXPECT_EQ(Text(Form->LetzterZugLabel), i > 0 ? Anzeige(Oper[i - 1]) : "");
    }
    Zurueck(); // at the start of the game nothing more happens, without a word
    EXPECT_EQ(Jetzt(), momente[0]);

    ASSERT_TRUE(Form->SichereSpiel(Pfad("anfang.brt")));
    EXPECT_EQ(Lies("anfang.brt"), momente[0].Datei);

    for (std::size_t i = 0; i < Oper.size(); ++i) {
        i % 2 == 0 ? Vor() : Taste(Qt::CTRL | Qt::SHIFT | Qt::Key_Z);
        SCOPED_TRACE("brought back: " + Oper[i]);
        EXPECT_EQ(Jetzt(), momente[i + 1]);
        EXPECT_EQ(Bild(), bilder[i + 1]);
        EXPECT_EQ(Text(Form->LetzterZugLabel), Anzeige(Oper[i]));
        EXPECT_EQ(Form->BrettDrawGrid->isEnabled(), i + 1 < Oper.size()) << "the mate closes it";
    }
    Vor(); // nothing more to make again
    EXPECT_EQ(Jetzt(), momente.back());
    EXPECT_EQ(Boxen(), boxen) << "no check or mate message again, no other box";

    // A new move forgets what could be made again.
    Zurueck();
    Zurueck();
    Zurueck();
    Spiele("b3a4");
    const TMoment neu = Jetzt();
    Vor();
    EXPECT_EQ(Jetzt(), neu);
    Zurueck();
    EXPECT_EQ(Jetzt(), momente[Oper.size() - 3]);
    Zurueck();
    EXPECT_EQ(Jetzt(), momente[Oper.size() - 4]);
    // So does a new game.
    Form->NeustartSpeedButton->click();
    Zurueck();
    Vor();
    EXPECT_EQ(Jetzt(), momente[0]);
}

struct TStellungZeile {
    std::string Name;
    std::string Stellung;
    std::uint8_t Farbe;
    std::array<TBool, 3> Rochade;
    std::array<TBool, 2> ImSchach;
    std::string Zug;
    bool Ende; // the move closes the board
    // Test listings name the row, not its bytes.
    friend void PrintTo(const TStellungZeile& z, std::ostream* os) { *os << z.Name; }
};

class ZuruecknahmeUeber : public Zuruecknahme,
                          public ::testing::WithParamInterface<TStellungZeile> {};

TEST_P(ZuruecknahmeUeber, BackAndForthRestoresTheGameAndThePicture) {
    const auto& z = GetParam();
    Form->NeustartSpeedButton->click();
    Spiel.Brett = *BrettAus(z.Stellung);
    Spiel.Zugfarbe = z.Farbe;
    Spiel.Rochade = z.Rochade;
    Spiel.ImSchach = z.ImSchach;
    Spiel.Zugnummer = 7;
    Form->AusgabeSpeedButtonClick();
    const TSpielstand vorher = Spiel;
    const QImage bildVorher = Bild();

    Spiele(z.Zug);
    ASSERT_NE(Spiel.Zugfarbe, z.Farbe) << "the move was not accepted";
    ASSERT_EQ(Form->BrettDrawGrid->isEnabled(), !z.Ende);
    const TSpielstand nachher = Spiel;
    const QImage bildNachher = Bild();
    const std::size_t boxen = Boxen();

    Taste(Qt::Key_Backspace);
    EXPECT_EQ(OhneAktZug(Spiel), OhneAktZug(vorher)) << BrettText(Spiel.Brett);
    EXPECT_EQ(Bild(), bildVorher);
    EXPECT_TRUE(Form->BrettDrawGrid->isEnabled());

    Taste(Qt::CTRL | Qt::SHIFT | Qt::Key_Z);
    EXPECT_EQ(OhneAktZug(Spiel), OhneAktZug(nachher)) << BrettText(Spiel.Brett);
    EXPECT_EQ(Bild(), bildNachher);
    EXPECT_EQ(Form->BrettDrawGrid->isEnabled(), !z.Ende);
    EXPECT_EQ(Boxen(), boxen);
}

INSTANTIATE_TEST_SUITE_P(
    Table, ZuruecknahmeUeber,
    ::testing::Values(
        // Castling: the rook goes back and so does the right to castle.
        TStellungZeile{"WhiteCastlesShort",
                       "Ke1 Ra1 Rh1 Pe2 ke8 ra8",
                       Weiss,
                       {1, 1, 0},
                       {0, 0},
                       "e1g1",
                       false},
        TStellungZeile{
            "BlackCastlesLong", "Ke1 ke8 ra8 rh8 pd7", Schwarz, {0, 1, 1}, {0, 0}, "e8c8", false},
        // Promotion: the queen becomes a pawn again.
        TStellungZeile{"Promotion", "Ke1 Pb7 kh6", Weiss, {0, 0, 0}, {0, 0}, "b7b8", false},
        TStellungZeile{"PromotionByCaptureGivingCheck",
                       "Ke1 Na1 pb2 kh8",
                       Schwarz,
                       {0, 0, 0},
                       {0, 0},
                       "b2a1",
                       false},
        // Captures: the captured piece comes back.
        TStellungZeile{"Capture", "Ke1 Nd4 ke8 pe6", Weiss, {1, 1, 0}, {0, 0}, "d4e6", false},
        // Out of check: the flag of that moment comes back.
        TStellungZeile{"KingLeavesCheck", "Ke1 qe5 ke8", Weiss, {1, 0, 0}, {1, 0}, "e1d1", false},
        // The end of the game: the board opens again.
        TStellungZeile{"Checkmate",
                       "Kg1 Ra1 Pf2 Pg2 Ph2 kg8 pf7 pg7 ph7",
                       Weiss,
                       {0, 0, 0},
                       {0, 0},
                       "a1a8",
                       true},
        TStellungZeile{"KingCaptured", "Ke1 Qe2 ke8", Weiss, {0, 0, 0}, {0, 1}, "e2e8", true}),
    [](const auto& Zeile) { return Zeile.param.Name; });

TEST_F(Zuruecknahme, PendingPickAndTickAreDropped) {
    Form->NeustartSpeedButton->click();
    Spiele("e2e4");
    Klick("g8"); // Black picks while the tick of White's move is still pending
    ASSERT_TRUE(Spiel.Ausgewaehlt);
    ASSERT_TRUE(Form->VoidTimer->isActive());

    Zurueck();
    EXPECT_FALSE(Spiel.Ausgewaehlt);
    EXPECT_TRUE(ZelleZeigt("g8", Springer + 7)) << "no longer inverted";
    EXPECT_TRUE(ZelleZeigt("e2", Bauer));
    EXPECT_FALSE(Form->VoidTimer->isActive());
    QTest::qWait(700);
    EXPECT_EQ(Text(Form->ZugLabel), "??-??");
    EXPECT_EQ(Text(Form->LetzterZugLabel), "") << "the taken-back move's tick wrote its text";

    Klick("g1"); // a first click again, for White
    EXPECT_TRUE(Spiel.Ausgewaehlt);
    EXPECT_EQ(Text(Form->ZugLabel), "G1-??");
    Vor(); // bringing back drops that pick too
    EXPECT_FALSE(Spiel.Ausgewaehlt);
    EXPECT_TRUE(ZelleZeigt("g1", Springer));
    EXPECT_EQ(Text(Form->LetzterZugLabel), "E2-E4");
    EXPECT_EQ(Spiel.Zugfarbe, Schwarz);
}

TEST_F(Zuruecknahme, ResigningIsUndoneByATakeBack) {
    Form->NeustartSpeedButton->click();
    Spiele("e2e4 e7e5");
    Form->AufgabeSpeedButton->click();
    Zurueck();
    EXPECT_TRUE(Form->BrettDrawGrid->isEnabled());
    EXPECT_EQ(Spiel.Zugfarbe, Schwarz);
    EXPECT_EQ(Text(Form->LetzterZugLabel), "E2-E4");
}

TEST_F(Zuruecknahme, KeysDoNothingBeforeTheFirstGameButF1Helps) {
    const TSpielstand vorher = Spiel;
    const QImage bild = Bild();
    for (const QKeyCombination k :
         {QKeyCombination(Qt::CTRL | Qt::Key_Z), QKeyCombination(Qt::Key_Backspace),
          Qt::CTRL | Qt::Key_Y, Qt::CTRL | Qt::SHIFT | Qt::Key_Z}) {
        Taste(k);
    }
    EXPECT_EQ(OhneAktZug(Spiel), OhneAktZug(vorher));
    EXPECT_EQ(Bild(), bild);
    EXPECT_FALSE(Form->BrettDrawGrid->isEnabled());
    EXPECT_TRUE(Dialoge->Aufrufe.empty());

    Taste(Qt::Key_F1);
    ASSERT_EQ(Dialoge->Aufrufe.size(), 1u);
    EXPECT_EQ(Dialoge->Aufrufe[0].Art, "Hilfe");
    for (const char* steht : {"Strg+Z", "Rücktaste", "Strg+Y", "Strg+Umschalt+Z", "F1", "Klick"}) {
        EXPECT_TRUE(Dialoge->Aufrufe[0].Text.contains(QString::fromUtf8(steht))) << steht;
    }
}

TEST_F(Zuruecknahme, ALoadedGameWhoseRecordReplaysGoesBackIntoIt) {
    constexpr std::size_t n = 21; // up to 11.Bxb5+, which leaves Black in check
    Form->NeustartSpeedButton->click();
    std::vector<TMoment> momente{Jetzt()};
    for (std::size_t i = 0; i < n; ++i) {
        Spiele(Oper[i]);
        momente.push_back(Jetzt());
    }
    ASSERT_EQ(momente.back().ImSchach, (std::array<TBool, 2>{0, 1}));
    Form->NeustartSpeedButton->click();
    Spiele("d2d4"); // something to forget
    Lade(momente.back().Datei);
    // A load keeps the check flags of the game before it.
    const TMoment geladen = Jetzt();
    ASSERT_EQ(geladen.Datei, momente.back().Datei);
    ASSERT_EQ(geladen.ImSchach, (std::array<TBool, 2>{0, 0}));

    for (std::size_t i = n; i-- > 0;) {
        Zurueck();
        EXPECT_EQ(Jetzt(), momente[i]) << "taken back: " << Oper[i];
    }
    EXPECT_EQ(Text(Form->LetzterZugLabel), "");
    Zurueck();
    EXPECT_EQ(Jetzt(), momente[0]);
    for (std::size_t i = 0; i < n; ++i) {
        Vor();
    }
    EXPECT_EQ(Jetzt(), geladen);
    EXPECT_EQ(Text(Form->LetzterZugLabel), "C4-B5");
    EXPECT_EQ(Dialoge->Nachrichten(), std::vector<QString>{"Schach!"}) << "only on the way in";
}

// A game of knights going out and home again, past the end of the record.
Bytes LangesSpiel() {
    const TSpielLeihe leihe;
    TVerlauf verlauf;
    const TNachspiel n = verlauf.Nachspielen(0, [](std::size_t i) -> std::optional<TZug> {
        static constexpr TZug runde[4] = {{6, 1, 5, 3}, {6, 8, 5, 6}, {5, 3, 6, 1}, {5, 6, 6, 8}};
        return i < 2 * 300 ? std::optional(runde[i % 4]) : std::nullopt;
    });
    EXPECT_EQ(n.Gespielt, 600u);
    const auto b = SpielstandKodieren(AusSpiel(Spiel));
    return {b.begin(), b.end()};
}

Bytes FremdeStellung() {
    TSpielstandDatei s{3, Weiss, {0, 0, 0}, *BrettAus("Ke1 Qd1 ke8"), LeerProtokoll};
    s.Protokoll(1, Weiss) = {4, 2, 4, 4}; // e2-e4 cannot lead here
    s.Protokoll(1, Schwarz) = {4, 7, 4, 5};
    s.Protokoll(2, Weiss) = {3, 1, 7, 5};
    s.Protokoll(2, Schwarz) = {4, 8, 4, 7};
    const auto b = SpielstandKodieren(s);
    return {b.begin(), b.end()};
}

TEST_F(Zuruecknahme, ALoadedGameWhoseRecordDoesNotReplayStopsWithAMessage) {
    const struct {
        Bytes Datei;
        const char* Grund;
        const char* Von;
        const char* Nach;
    } faelle[] = {
        {LangesSpiel(), "Das Zugprotokoll dieses Spiels endet bei Zug 279.", "b1", "c3"},
        {FremdeStellung(),
         "Die Züge im Zugprotokoll führen nicht von der Grundstellung zu diesem Spielstand.", "e1",
         "f2"},
    };
    for (const auto& fall : faelle) {
        SCOPED_TRACE(fall.Grund);
        Form->NeustartSpeedButton->click();
        Lade(fall.Datei);
        Klick(fall.Von); // a pending pick stays when nothing changes
        const TSpielstand geladen = Spiel;
        const QImage bild = Bild();
        Dialoge->Aufrufe.clear();

        Zurueck();
        EXPECT_EQ(Dialoge->Nachrichten(),
                  std::vector<QString>{QStringLiteral("Weiter zurück geht es nicht: ") +
                                       QString::fromUtf8(fall.Grund)});
        EXPECT_EQ(OhneAktZug(Spiel), OhneAktZug(geladen));
        EXPECT_EQ(Bild(), bild);

        // Moves made after the load go back as far as the loaded game.
        Klick(fall.Nach);
        ASSERT_EQ(Spiel.Zugfarbe, Schwarz);
        Zurueck();
        EXPECT_EQ(Jetzt().Datei, fall.Datei);
        Zurueck();
        EXPECT_EQ(Dialoge->Nachrichten().size(), 2u);
    }
}

} // namespace
