// The history under the full rules: the replay of a game with en passant and
// an under-promotion, the rights and the draw bookkeeping per half-move, and
// a switch of the rules in mid-game.
#include "Verlauf.h"

#include "RegelnHilfe.h"
#include "Spielzug.h"

#include <string>
#include <vector>

namespace {

// "e5d6", "b7a8n".
TVollZug VZug(std::string_view Text) {
    const TKoord von = Feld(Text.substr(0, 2));
    const TKoord nach = Feld(Text.substr(2, 2));
    TVollZug z{{von.Spalte, von.Reihe, nach.Spalte, nach.Reihe}, Leer};
    if (Text.size() == 5) {
        z.Umwandlung = static_cast<std::uint8_t>(std::string_view("rnbq").find(Text[4]));
    }
    return z;
}

// White takes en passant on d6, the pawn goes on and takes the knight on b8,
// becoming a knight.
const std::vector<std::string> MitEnPassant = {"e2e4", "a7a6", "e4e5", "d7d5", "e5d6",
                                               "a6a5", "d6c7", "a5a4", "c7b8n"};
// A pawn that has just made its double step, taken at once.
const std::vector<std::string> NurEnPassant = {"e2e4", "a7a6", "e4e5", "d7d5", "e5d6"};

class VerlaufVoll : public RegelnFixture, public ::testing::Test {
protected:
    TNachspiel Nachspielen(TRegelwerk Regeln, const std::vector<std::string>& Zuege) {
        const TSpielLeihe leihe;
        const TNachspiel n =
            V.Nachspielen(0, Regeln, [&](std::size_t i) -> std::optional<TVollZug> {
                if (i >= Zuege.size()) {
                    return std::nullopt;
                }
                return VZug(Zuege[i]);
            });
        Nachher = Spiel;
        return n;
    }
    // Plays on the live game under `Regeln` and keeps it, as a session does.
    void Spiele(TRegelwerk Regeln, std::string_view Zug) {
        const TSpielstand vorher = Spiel;
        TVollRechte rechte = V.VollStand(Spiel).Rechte;
        const TVollZug z = VZug(Zug);
        ASSERT_EQ(SpieleZug(z.Zug, Regeln, z.Umwandlung, rechte).Folge, TZugFolge::Gezogen) << Zug;
        V.Gezogen(vorher, Spiel, z.Zug, false);
    }

    TVerlauf V;
    TSpielstand Nachher{};
};

TEST_F(VerlaufVoll, ReplaysEnPassantAndUnderPromotionAndTakesThemBack) {
    const TNachspiel n = Nachspielen(TRegelwerk::Voll, MitEnPassant);
    EXPECT_FALSE(n.Abgelehnt);
    ASSERT_EQ(n.Gespielt, MitEnPassant.size());
    EXPECT_EQ(Nachher.Brett(1, 8), (TFeld{Springer, Weiss}));
    EXPECT_EQ(Nachher.Brett(3, 5), (TFeld{Leer, Keine})) << "the pawn taken en passant";
    EXPECT_EQ(V.Schritt(8).Voll.Umwandlung, Springer);
    EXPECT_EQ(V.Schritt(4).Voll.Umwandlung, Leer);
    EXPECT_EQ(V.VollStand(Nachher).Rechte, (TVollRechte{AlleRochaden, -1, 0}));

    TSpielstand s = Nachher;
    for (int i = 0; i < 5; ++i) {
        ASSERT_EQ(V.Zurueck(s), TVerlaufFolge::Erledigt);
    }
    // Back to just after d7-d5: the capture en passant is open again.
    EXPECT_EQ(V.VollStand(s).Rechte.EnPassant, 3);
    EXPECT_TRUE(V.Spielbar(TRegelwerk::Voll));
    EXPECT_FALSE(V.Spielbar(TRegelwerk::Einfach));
}

TEST_F(VerlaufVoll, ProgramsRulesRefuseTheCaptureEnPassant) {
    const TNachspiel n = Nachspielen(TRegelwerk::Einfach, NurEnPassant);
    EXPECT_TRUE(n.Abgelehnt);
    EXPECT_EQ(n.Gespielt, 4u);
}

TEST_F(VerlaufVoll, SwitchInMidGameWorksOutTheRightsFromTheHalfMovesKept) {
    for (const char* z : {"e2e4", "a7a6", "h2h4", "h7h6", "h1h2", "a6a5", "h2h1", "d7d5"}) {
        Spiele(TRegelwerk::Einfach, z);
    }
    EXPECT_EQ(V.Schritt(7).Voll.Rechte, TVollRechte{}) << "nothing kept under the program's rules";
    V.SetzeRegeln(TRegelwerk::Voll);
    EXPECT_EQ(V.VollStand(Spiel).Rechte,
              (TVollRechte{WeissLang | SchwarzKurz | SchwarzLang, 3, 0}));
    EXPECT_TRUE(V.Spielbar(TRegelwerk::Voll));
}

TEST_F(VerlaufVoll, CastlingWithARookThatMovedCannotBeReplayedByTheFullRules) {
    for (const char* z :
         {"e2e4", "e7e5", "g1f3", "b8c6", "f1c4", "g8f6", "h1g1", "a7a6", "g1h1", "a6a5", "e1g1"}) {
        Spiele(TRegelwerk::Einfach, z);
    }
    EXPECT_TRUE(V.Spielbar(TRegelwerk::Einfach));
    EXPECT_FALSE(V.Spielbar(TRegelwerk::Voll));
}

TEST_F(VerlaufVoll, KeepsTheRepetitionsAndForgetsThemOnTakeBack) {
    V.SetzeRegeln(TRegelwerk::Voll);
    for (int runde = 0; runde < 2; ++runde) {
        for (const char* z : {"g1f3", "g8f6", "f3g1", "f6g8"}) {
            Spiele(TRegelwerk::Voll, z);
        }
    }
    EXPECT_EQ(V.VollStand(Spiel).Buch.Vorkommen, 3);
    ASSERT_EQ(V.Zurueck(Spiel), TVerlaufFolge::Erledigt);
    EXPECT_EQ(V.VollStand(Spiel).Buch.Vorkommen, 2);
    Spiele(TRegelwerk::Voll, "f6g8");
    EXPECT_EQ(V.VollStand(Spiel).Buch.Vorkommen, 3);
}

TEST_F(VerlaufVoll, ReplayEndingInAFivefoldRepetitionIsADraw) {
    std::vector<std::string> zuege;
    for (int runde = 0; runde < 4; ++runde) {
        zuege.insert(zuege.end(), {"g1f3", "g8f6", "f3g1", "f6g8"});
    }
    Nachspielen(TRegelwerk::Voll, zuege);
    EXPECT_EQ(V.Ergebnis(TErgebnis::Offen), TErgebnis::Remis);
    zuege.pop_back();
    Nachspielen(TRegelwerk::Voll, zuege);
    EXPECT_EQ(V.Ergebnis(TErgebnis::Offen), TErgebnis::Offen);
}

} // namespace
