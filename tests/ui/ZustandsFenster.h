#pragma once
// A window test whose state folder (journals, discarded games) is a fresh
// temporary folder, never the user's own, and which can end the program as
// the window's close button does and start the next one as main() does.

#include "TestDialoge.h"

#include "Journal.h"

#include <QTemporaryDir>

#include <cstdlib>
#include <deque>
#include <optional>
#include <string>

class ZustandsFensterTest : public DateiFensterTest {
protected:
    void SetUp() override {
        DateiFensterTest::SetUp();
        ASSERT_TRUE(Zustand.isValid());
        if (const char* alt = std::getenv("XDG_STATE_HOME")) {
            AltesXdg = alt;
        }
        setenv("XDG_STATE_HOME", Zustand.path().toLocal8Bit().constData(), 1);
        ZustandOrdner = JournalOrdner();
    }
    void TearDown() override {
        DateiFensterTest::TearDown();
        if (AltesXdg) {
            setenv("XDG_STATE_HOME", AltesXdg->c_str(), 1);
        } else {
            unsetenv("XDG_STATE_HOME");
        }
    }

    // The questions at start are answered with `Antworten`, the choices with `Wahlen`.
    void NaechsterLauf(std::deque<bool> Antworten = {},
                       std::deque<std::optional<int>> Wahlen = {}) {
        Form.reset();
        Spiel = TSpielstand{};
        Form = std::make_unique<TKladdenblattForm>();
        auto d = std::make_unique<TTestDialoge>();
        Dialoge = d.get();
        Dialoge->Antworten = std::move(Antworten);
        Dialoge->Wahlen = std::move(Wahlen);
        Form->SetzeDialoge(std::move(d));
        Form->show();
        FrischesBild = Bild();
        Form->StarteJournal(JournalOrdner());
    }

    QTemporaryDir Zustand;
    std::string ZustandOrdner;
    std::optional<std::string> AltesXdg;
    QImage FrischesBild; // the board as a fresh start draws it
};
