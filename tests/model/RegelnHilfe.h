#pragma once
// Small helpers shared by the rule tests: positions and squares from text, and
// a fixture that gives every test a fresh game and no display.

#include "BrettAnzeige.h"
#include "BrettText.h"
#include "Spielstand.h"
#include "ZugText.h"
#include "hilfe/Felder.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <utility>
#include <vector>

// "Ke1 ra1", plus squares with raw bytes that no piece letter can express.
inline TBrett Stellung(std::string_view Text,
                       const std::vector<std::pair<std::string_view, TFeld>>& Roh = {}) {
    auto b = BrettAus(Text);
    if (!b) {
        ADD_FAILURE() << "bad position text: " << Text;
        return LeeresBrett();
    }
    for (const auto& [feld, wert] : Roh) {
        const auto k = KoordAus(feld);
        if (!k) {
            ADD_FAILURE() << "bad square: " << feld;
            continue;
        }
        (*b)[*k] = wert;
    }
    return *b;
}

// Stands in for the window: writes down what the rules ask it to draw.
class Aufzeichnung : public TBrettAnzeige {
public:
    std::vector<std::string> Aufrufe;
    void ZeichneFigur(int Bild, TKoord Feld) override {
        Aufrufe.push_back("Bild " + std::to_string(Bild) + " " + FeldText(Feld));
    }
    void FuelleFeld(TKoord Feld) override { Aufrufe.push_back("Fuelle " + FeldText(Feld)); }
};

class RegelnFixture {
protected:
    RegelnFixture() {
        Spiel = TSpielstand{};
        Startwerte(49);
        BrettAnzeige = nullptr;
    }
    ~RegelnFixture() { BrettAnzeige = nullptr; }
};

// Test names for parameterised tables: the row's own name.
template <class TZeile> std::string ZeilenName(const ::testing::TestParamInfo<TZeile>& info) {
    return info.param.Name;
}
