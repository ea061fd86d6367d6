#pragma once
// A dialog seam that answers from a script and records what was shown, a
// fixture that builds a fresh window around it, and one that adds a
// temporary folder for the files the window loads and saves.

#include "BrettText.h"
#include "KladdenblattGrafikUnit.h"
#include "Spielstand.h"
#include "SpielstandDatei.h"

#include <QByteArrayView>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPainter>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

struct TTestDialoge : TDialoge {
    struct TAufruf {
        std::string Art; // "ShowMessage", "Fehler", "Bestaetigung", "Oeffnen", "Speichern",
                         // "Drucken", "WaehlePartie", "Halt", "Hilfe", "Partiedaten", "Frage",
                         // "Wiederherstellen", "Verworfene", "Ungesicherte", "Umwandlung"
        QString Text;
    };
    std::vector<TAufruf> Aufrufe;
    std::deque<std::optional<QString>> Dateien; // answers of the file dialogs, nothing = cancel
    std::deque<bool> Antworten;                 // answers of the quit question and the print dialog
    std::deque<std::optional<int>> Partien;     // answers of the list of games, nothing = cancel
    QStringList PartieZeilen;                   // what the list of games showed last
    std::deque<std::optional<TPartiedaten>> Daten; // answers of "Partiedaten", nothing = cancel
    std::optional<TPartiedaten> GezeigteDaten;     // what "Partiedaten" showed last
    bool ErgebnisFest = false;                     // and whether its result could be changed
    std::function<void()> BeiNachricht;            // runs while a message box would be open
    std::deque<TAntwort> FrageAntworten;           // answers of the questions; none left = Nein
    std::deque<std::optional<int>> Wahlen; // answers of the two lists of kept games; none = closed
    std::vector<TPartieZeile> GezeigteZeilen; // what such a list showed last
    // Answers of the promotion box, nothing = Escape; none left = Return, a queen.
    std::deque<std::optional<std::uint8_t>> Umwandlungen;

    void ShowMessage(const QString& Text) override {
        Aufrufe.push_back({"ShowMessage", Text});
        if (BeiNachricht) {
            BeiNachricht();
        }
    }
    void Fehler(const QString& Text) override { Aufrufe.push_back({"Fehler", Text}); }
    bool Bestaetigung(const QString& Text) override {
        Aufrufe.push_back({"Bestaetigung", Text});
        return Naechste(Antworten, false);
    }
    std::optional<QString> Oeffnen() override {
        Aufrufe.push_back({"Oeffnen", {}});
        return Naechste(Dateien, std::optional<QString>{});
    }
    std::optional<QString> Speichern(const QString& Vorschlag) override {
        Aufrufe.push_back({"Speichern", Vorschlag});
        return Naechste(Dateien, std::optional<QString>{});
    }
    bool Drucken(QPrinter&) override {
        Aufrufe.push_back({"Drucken", {}});
        return Naechste(Antworten, false);
    }
    std::optional<int> WaehlePartie(const TPartienListe& Liste) override {
        Aufrufe.push_back({"WaehlePartie", {}});
        PartieZeilen.clear();
        for (int i = 0; i < Liste.Anzahl(); ++i) {
            PartieZeilen << Liste.Zeile(i);
        }
        return Naechste(Partien, std::optional<int>{});
    }
    void Halt() override { Aufrufe.push_back({"Halt", {}}); }
    void Hilfe(const QString& Text) override { Aufrufe.push_back({"Hilfe", Text}); }
    std::optional<TPartiedaten> Partiedaten(const TPartiedaten& Tags, bool Fest) override {
        Aufrufe.push_back({"Partiedaten", {}});
        GezeigteDaten = Tags;
        ErgebnisFest = Fest;
        return Naechste(Daten, std::optional<TPartiedaten>{});
    }
    TAntwort Frage(const QString& Text) override {
        Aufrufe.push_back({"Frage", Text});
        return Naechste(FrageAntworten, TAntwort::Nein);
    }
    // The restore question at start takes its answer from Antworten too.
    bool Wiederherstellen(const QString& Text) override {
        Aufrufe.push_back({"Wiederherstellen", Text});
        return Naechste(Antworten, false);
    }

    std::optional<int> Verworfene(const std::vector<TPartieZeile>& Zeilen) override {
        Aufrufe.push_back({"Verworfene", {}});
        GezeigteZeilen = Zeilen;
        return Naechste(Wahlen, std::optional<int>{});
    }
    std::optional<int> Ungesicherte(const std::vector<TPartieZeile>& Zeilen) override {
        Aufrufe.push_back({"Ungesicherte", {}});
        GezeigteZeilen = Zeilen;
        return Naechste(Wahlen, std::optional<int>{});
    }

    std::optional<std::uint8_t> Umwandlung() override {
        Aufrufe.push_back({"Umwandlung", {}});
        return Naechste(Umwandlungen, std::optional<std::uint8_t>{Dame});
    }

    // The texts of the message boxes shown so far, in order.
    [[nodiscard]] std::vector<QString> Nachrichten() const {
        std::vector<QString> t;
        for (const auto& a : Aufrufe) {
            if (a.Art == "ShowMessage" || a.Art == "Fehler") {
                t.push_back(a.Text);
            }
        }
        return t;
    }

private:
    template <typename T> static T Naechste(std::deque<T>& q, T Sonst) {
        if (q.empty()) {
            return Sonst;
        }
        T v = q.front();
        q.pop_front();
        return v;
    }
};

using Bytes = std::vector<std::uint8_t>;

// The session's state without the game's id, its last 8 bytes, which is new
// with every game: for comparing two games played alike.
inline Bytes ZustandOhneKennung(const TSitzung& Sitzung) {
    Bytes z = Sitzung.Zustand();
    if (Sitzung.PartieKennung() != 0) {
        z.resize(z.size() - 8);
    }
    return z;
}

inline Bytes Kodiert(const TSpielstandDatei& Stand) {
    const auto b = SpielstandKodieren(Stand);
    return {b.begin(), b.end()};
}

class FensterTest : public ::testing::Test {
protected:
    void SetUp() override {
        Spiel = TSpielstand{};
        Form = std::make_unique<TKladdenblattForm>();
        auto d = std::make_unique<TTestDialoge>();
        Dialoge = d.get();
        Form->SetzeDialoge(std::move(d));
        Form->show();
    }
    void TearDown() override { Form.reset(); }

    // Puts a position on the open board of a new game, written straight into
    // `Spiel` behind the session's back: the session's history knows nothing
    // of it, so there is nothing to take back.
    void Stelle(const char* Stellung, std::uint8_t Farbe = Weiss) {
        Form->NeustartSpeedButton->click();
        Spiel.Brett = *BrettAus(Stellung);
        Spiel.Zugfarbe = Farbe;
        Form->AusgabeSpeedButton->click();
    }
    // The texts of the message boxes shown so far.
    [[nodiscard]] std::vector<std::string> Meldungen() const {
        std::vector<std::string> t;
        for (const auto& n : Dialoge->Nachrichten()) {
            t.push_back(n.toStdString());
        }
        return t;
    }
    // Clicks the centre of the cell that shows the square, e.g. "e2".
    void Klick(const char* Feld, Qt::MouseButton Taste = Qt::LeftButton) {
        const int f = Feld[0] - 'a';
        const int r = Feld[1] - '0';
        const QRect zelle = Form->BrettDrawGrid->CellRect(f, 8 - r);
        QTest::mouseClick(Form->BrettDrawGrid, Taste, Qt::NoModifier,
                          zelle.center() + Form->BrettDrawGrid->contentsRect().topLeft());
    }
    // Plays moves given as "e2e4 e7e5 …" click by click.
    void Spiele(const std::string& Zuege) {
        for (std::size_t i = 0; i + 4 <= Zuege.size(); i += 5) {
            const std::string z = Zuege.substr(i, 4);
            Klick(z.substr(0, 2).c_str());
            Klick(z.substr(2, 2).c_str());
        }
    }
    // The colour at a point of the retained picture, relative to the cell of a square.
    [[nodiscard]] QRgb Pixel(const char* Feld, int dx, int dy) const {
        const int f = Feld[0] - 'a';
        const int r = Feld[1] - '0';
        const QRect zelle = Form->BrettDrawGrid->CellRect(f, 8 - r);
        return Form->BrettDrawGrid->Pixel(zelle.x() + dx, zelle.y() + dy);
    }
    // Whether the cell of a square shows exactly its square colour with piece
    // image `Bild` on it (-1: no piece), or inverted with `Invertiert`.
    [[nodiscard]] bool ZelleZeigt(const char* Feld, int Bild, bool Invertiert = false) const {
        const int f = Feld[0] - 'a';
        const int r = Feld[1] - '0';
        const QRect zelle = Form->BrettDrawGrid->CellRect(f, 8 - r);
        QImage soll(zelle.size(), QImage::Format_RGB32);
        soll.fill((f + r) % 2 != 0 ? Qt::black : Qt::white);
        if (Bild >= 0) {
            QPainter p(&soll);
            p.drawImage(0, 0, Form->FigurenImageList.Bild(Bild));
        }
        if (Invertiert) {
            soll.invertPixels();
        }
        return Form->BrettDrawGrid->Bild().copy(zelle).convertToFormat(QImage::Format_RGB32) ==
               soll;
    }
    // A copy of the retained picture, to tell later whether the board was redrawn.
    [[nodiscard]] QImage Bild() const { return Form->BrettDrawGrid->Bild().copy(); }
    [[nodiscard]] static std::string Text(const QLabel* l) { return l->text().toStdString(); }
    // The kinds of dialogs shown so far, in order.
    [[nodiscard]] std::vector<std::string> Arten() const {
        std::vector<std::string> a;
        for (const auto& x : Dialoge->Aufrufe) {
            a.push_back(x.Art);
        }
        return a;
    }

    std::unique_ptr<TKladdenblattForm> Form;
    TTestDialoge* Dialoge = nullptr;
};

// The window with a fresh folder of its own; files are named within it.
class DateiFensterTest : public FensterTest {
protected:
    void SetUp() override {
        FensterTest::SetUp();
        ASSERT_TRUE(Ordner.isValid());
    }

    [[nodiscard]] QString Pfad(const QString& Name) const { return Ordner.filePath(Name); }
    // Takes a game file's bytes and PGN text alike.
    void Schreibe(const QString& Name, QByteArrayView Inhalt) const {
        QFile f(Pfad(Name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_EQ(f.write(Inhalt.data(), Inhalt.size()), Inhalt.size());
    }
    // Nothing when the file cannot be read.
    [[nodiscard]] Bytes Lies(const QString& Name) const {
        QFile f(Pfad(Name));
        if (!f.open(QIODevice::ReadOnly)) {
            return {};
        }
        const QByteArray b = f.readAll();
        return {b.begin(), b.end()};
    }
    [[nodiscard]] std::string LiesText(const QString& Name) const {
        const Bytes b = Lies(Name);
        return {b.begin(), b.end()};
    }
    [[nodiscard]] QStringList Dateien() const {
        return QDir(Ordner.path()).entryList(QDir::Files, QDir::Name);
    }
    // Loads or saves through the buttons, the file dialog answered with the file.
    void Lade(const QString& Name) {
        Dialoge->Dateien = {Pfad(Name)};
        Form->LadenSpeedButton->click();
    }
    void Sichere(const QString& Name) {
        Dialoge->Dateien = {Pfad(Name)};
        Form->SpeichernSpeedButton->click();
    }

    QTemporaryDir Ordner;
};
