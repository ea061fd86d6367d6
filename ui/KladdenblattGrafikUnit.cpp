#include "KladdenblattGrafikUnit.h"

#include "DateiZugriff.h"
#include "Drucken.h"
#include "Pgn.h"
#include "PgnDatei.h"
#include "Regeln.h"
#include "Spielstand.h"
#include "SpielstandUebertragen.h"
#include "Spielzug.h"
#include "ZugText.h"

#include <QFile>
#include <QFrame>
#include <QIcon>
#include <QLabel>
#include <QPrinter>
#include <QResizeEvent>
#include <QShortcut>
#include <QTimer>
#include <QToolButton>

#include <span>

namespace {

// A game read and checked, ready to replace the live one.
struct TGeladen {
    TSpielstandDatei Stand{};
    std::optional<std::array<TBool, 2>> ImSchach; // a replay knows them, a game file does not
    std::optional<TPgnTags> Tags;
};

std::optional<TGeladen> LiesBrett(const std::string& Pfad, TDialoge& Dialoge) {
    const TLadeErgebnis ergebnis = SpielstandLesen(Pfad);
    if (!ergebnis.Ok()) {
        Dialoge.Fehler(QString::fromStdString(DateiFehlerText(Pfad, ergebnis.Fehler)));
        return std::nullopt;
    }
    return TGeladen{ergebnis.Stand, std::nullopt, std::nullopt};
}

std::optional<TGeladen> LiesPgn(const std::string& Pfad, TDialoge& Dialoge) {
    const TPgnDatei datei = PgnDateiLesen(Pfad);
    if (!datei.Ok()) {
        Dialoge.Fehler(datei.Fehler());
        return std::nullopt;
    }
    int nummer = 0;
    if (datei.Anzahl() > 1) {
        const std::optional<int> gewaehlt = Dialoge.WaehlePartie(datei);
        if (!gewaehlt || *gewaehlt < 0 || *gewaehlt >= datei.Anzahl()) {
            return std::nullopt;
        }
        nummer = *gewaehlt;
    }
    const TPgnPartie partie = datei.Partie(nummer);
    const TPgnSpiel spiel = PgnNachspielen(partie, nummer + 1);
    if (!spiel.Ok()) {
        Dialoge.Fehler(PgnFehlerText(Pfad, spiel.Fehler));
        return std::nullopt;
    }
    return TGeladen{spiel.Stand, spiel.ImSchach, partie.Tags};
}

} // namespace

TKladdenblattForm::TKladdenblattForm(QWidget* parent)
    : QWidget(parent), DialogeSeam(std::make_unique<TQtDialoge>(this)) {
    // Routines outside the window reach it through this reference, also while
    // the window is still being set up.
    KladdenblattForm = this;

    setWindowTitle(QStringLiteral("Kladdenblattprogramm"));
    setWindowIcon(QIcon(QStringLiteral(":/bilder/kladdenblatt.xpm")));
    QFont schrift(QStringLiteral("MS Sans Serif"));
    schrift.setFamilies({QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans"),
                         QStringLiteral("DejaVu Sans")});
    schrift.setPixelSize(13);
    setFont(schrift);
    resize(ClientWidth, ClientHeight);

    BrettDrawGrid = new TDrawGrid(this);
    BrettDrawGrid->move(8, 48);
    BrettDrawGrid->setEnabled(false);
    connect(BrettDrawGrid, &TDrawGrid::MouseDown, this, &TKladdenblattForm::BrettDrawGridMouseDown);

    Panel1 = new QFrame(this);
    Panel1->setFrameStyle(QFrame::Panel | QFrame::Raised);
    Panel1->setGeometry(0, 0, ClientWidth, Panel1Height);

    using F = TKladdenblattForm;
    LadenSpeedButton =
        NeuerSpeedButton(8, "laden", QStringLiteral("Spiel laden"), &F::LadenSpeedButtonClick);
    SpeichernSpeedButton = NeuerSpeedButton(32, "speichern", QStringLiteral("Spielstand sichern"),
                                            &F::SpeichernSpeedButtonClick);
    NeustartSpeedButton = NeuerSpeedButton(56, "neustart", QStringLiteral("(neues) Spiel starten"),
                                           &F::NeustartSpeedButtonClick);
    AusgabeSpeedButton = NeuerSpeedButton(80, "ausgabe", QStringLiteral("Brett darstellen"),
                                          &F::AusgabeSpeedButtonClick);
    DruckenSpeedButton = NeuerSpeedButton(104, "drucken", QStringLiteral("Zugprotokoll drucken"),
                                          &F::DruckenSpeedButtonClick);
    AufgabeSpeedButton =
        NeuerSpeedButton(352, "aufgabe", QStringLiteral("Aufgeben"), &F::AufgabeSpeedButtonClick);
    EndeSpeedButton =
        NeuerSpeedButton(384, "ende", QStringLiteral("Ende"), &F::EndeSpeedButtonClick);

    // The sizes are those of the initial captions in the original font; a label
    // grows where the font found instead needs more room.
    Label2 = NeuesLabel({136, 19, 39, 16}, QStringLiteral("Farbe:"));
    ZugfarbeLabel = NeuesLabel({180, 19, 3, 16}, QStringLiteral(" "));
    Label1 = NeuesLabel({224, 2, 64, 16}, QStringLiteral("letzter Zug:"));
    ZugnummerLabel = NeuesLabel({248, 19, 26, 16}, QStringLiteral("Zug:"));
    LetzterZugLabel = NeuesLabel({304, 2, 3, 16}, QString());
    ZugLabel = NeuesLabel({304, 19, 32, 16}, QString::fromLatin1(KeinZugText));

    VoidTimer = new QTimer(this);
    VoidTimer->setInterval(500);
    VoidTimer->setSingleShot(true);
    connect(VoidTimer, &QTimer::timeout, this, &TKladdenblattForm::VoidTimerTimer);

    // The buttons take no focus, so the keys belong to the window as a whole.
    const auto taste = [this](QKeySequence Taste, void (TKladdenblattForm::*Befehl)()) {
        connect(new QShortcut(Taste, this), &QShortcut::activated, this, Befehl);
    };
    taste(QKeySequence(Qt::CTRL | Qt::Key_Z), &F::ZugZuruecknehmen);
    taste(QKeySequence(Qt::Key_Backspace), &F::ZugZuruecknehmen);
    taste(QKeySequence(Qt::CTRL | Qt::Key_Y), &F::ZugWiederholen);
    taste(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), &F::ZugWiederholen);
    taste(QKeySequence(Qt::Key_F1), &F::HilfeZeigen);

    FormCreate();
}

TKladdenblattForm::~TKladdenblattForm() {
    if (BrettAnzeige == this) {
        BrettAnzeige = nullptr;
    }
    if (KladdenblattForm == this) {
        KladdenblattForm = nullptr;
    }
}

QToolButton* TKladdenblattForm::NeuerSpeedButton(int Left, const char* Bild, const QString& Hint,
                                                 void (TKladdenblattForm::*Klick)()) {
    auto* b = new QToolButton(Panel1);
    b->setGeometry(Left, 8, 23, 22);
    b->setIcon(QIcon(QStringLiteral(":/bilder/%1.xpm").arg(QLatin1String(Bild))));
    b->setIconSize(QSize(16, 16));
    b->setToolTip(Hint);
    b->setFocusPolicy(Qt::NoFocus);
    connect(b, &QToolButton::clicked, this, Klick);
    return b;
}

QLabel* TKladdenblattForm::NeuesLabel(QRect Rahmen, const QString& Caption) {
    auto* l = new QLabel(Caption, Panel1);
    l->setGeometry(QRect(Rahmen.topLeft(), Rahmen.size().expandedTo(l->sizeHint())));
    return l;
}

void TKladdenblattForm::SetzeCaption(QLabel* Label, const QString& Text) {
    Label->setText(Text);
    // As wide as the text, 16 pixels high unless the font needs more.
    Label->resize(Label->sizeHint().expandedTo(QSize(0, 16)));
}

void TKladdenblattForm::SetzeDialoge(std::unique_ptr<TDialoge> Neu) {
    DialogeSeam = std::move(Neu);
}

void TKladdenblattForm::resizeEvent(QResizeEvent* event) {
    // Only the tool bar follows the window's width.
    Panel1->resize(event->size().width(), Panel1Height);
    QWidget::resizeEvent(event);
}

void TKladdenblattForm::FormCreate() {
    Startwerte(TDrawGrid::DefaultColWidth + TDrawGrid::GridLineWidth);
    BrettAnzeige = this;
}

void TKladdenblattForm::ZeichneFigur(int Bild, TKoord Feld) {
    FigurenImageList.Draw(*BrettDrawGrid, Feld.Spalte * Spiel.Feldgroesse,
                          (8 - Feld.Reihe) * Spiel.Feldgroesse, Bild);
}

void TKladdenblattForm::FuelleFeld(TKoord Feld) {
    BrettDrawGrid->CopyRect(Feld.Spalte, 8 - Feld.Reihe,
                            Feldfarbe(static_cast<std::uint8_t>(Feld.Spalte + Feld.Reihe)));
}

void TKladdenblattForm::InvertiereZelle(TKoord Feld) {
    BrettDrawGrid->CopyRect(Feld.Spalte, 8 - Feld.Reihe, DSTINVERT);
}

void ZeigeStatus(std::uint8_t Farbe) {
    TKladdenblattForm::SetzeCaption(KladdenblattForm->ZugfarbeLabel,
                                    Farbe == Weiss ? QStringLiteral("weiss")
                                                   : QStringLiteral("schwarz"));
    TKladdenblattForm::SetzeCaption(KladdenblattForm->ZugnummerLabel,
                                    QStringLiteral("Zug %1:").arg(Spiel.Zugnummer));
}

void TKladdenblattForm::AusgabeSpeedButtonClick() {
    ZeigeStatus(Spiel.Zugfarbe);
    for (std::uint8_t f = 0; f < 8; ++f) {
        for (std::uint8_t r = 1; r <= 8; ++r) {
            FuelleFeld({f, r});
            ZeichneStein(Spiel.Brett(f, r), {f, r});
        }
    }
}

void TKladdenblattForm::NeustartSpeedButtonClick() {
    Grundstellung();
    PgnTags.reset();
    Verlauf.Beginne();
    BrettDrawGrid->setEnabled(true);
    AusgabeSpeedButtonClick();
    SetzeCaption(ZugLabel, QString::fromLatin1(KeinZugText));
}

void TKladdenblattForm::AufgabeSpeedButtonClick() {
    BrettDrawGrid->setEnabled(false);
}

void TKladdenblattForm::ZeichneStein(TFeld Stein, TKoord Feld) {
    // Only a piece of a real colour has a picture; a damaged square gets none.
    if (Stein.Farbe == Weiss || Stein.Farbe == Schwarz) {
        ZeichneFigur(Stein.Figur + Spiel.Bildversatz[Stein.Farbe], Feld);
    }
}

void TKladdenblattForm::BrettDrawGridMouseDown(Qt::MouseButton, Qt::KeyboardModifiers,
                                               QPoint Punkt) {
    const auto zelle = BrettDrawGrid->MouseToCell(Punkt);
    if (!zelle) {
        return; // a grid line names no square
    }
    const TKoord geklickt{static_cast<std::uint8_t>(zelle->Spalte),
                          static_cast<std::uint8_t>(8 - zelle->Zeile)};
    TSpielstand& s = Spiel;

    if (!s.Ausgewaehlt) {
        if (s.Brett[geklickt].Farbe != s.Zugfarbe) {
            return;
        }
        s.Ausgewaehlt = 1;
        s.AktZug.VonSpalte = geklickt.Spalte;
        s.AktZug.VonReihe = geklickt.Reihe;
        InvertiereZelle(geklickt);
        SetzeCaption(ZugLabel, QString::fromStdString(HalbzugText(geklickt)));
        return;
    }

    s.Ausgewaehlt = 0;
    const TKoord von = s.AktZug.Von();
    FuelleFeld(von);
    s.AktZug.NachSpalte = geklickt.Spalte;
    s.AktZug.NachReihe = geklickt.Reihe;
    const TKoord nach = geklickt;

    const TSpielstand vorher = s;
    const TZugErgebnis zug = SpieleZug(s.AktZug);
    if (zug.Folge == TZugFolge::Regelwidrig) {
        ZeichneStein(s.Brett[von], von);
        SetzeCaption(ZugLabel, QString::fromLatin1(KeinZugText));
        return;
    }
    if (zug.Folge == TZugFolge::SelbstSchach) {
        Dialoge().ShowMessage(zug.WarImSchach ? QStringLiteral("Du bist im Schach!")
                                              : QStringLiteral("Nicht selber ins Schach setzen!"));
        AusgabeSpeedButtonClick();
        SetzeCaption(ZugLabel, QString::fromLatin1(KeinZugText));
        return;
    }
    Verlauf.Gezogen(vorher, s, s.AktZug, zug.Matt || zug.KoenigGeschlagen);

    SetzeCaption(ZugLabel, QString::fromStdString(ZugText(s.AktZug)));
    FuelleFeld(nach);
    ZeichneStein(s.Brett[nach], nach); // a promoted pawn already stands there as a queen
    if (zug.KoenigGeschlagen) {
        BrettDrawGrid->setEnabled(false); // a captured king ends the game without a word
    }
    if (zug.Schach) {
        if (zug.Matt) {
            Dialoge().ShowMessage(QStringLiteral("Schachmatt!"));
            BrettDrawGrid->setEnabled(false);
        } else {
            Dialoge().ShowMessage(QStringLiteral("Schach!"));
        }
        AusgabeSpeedButtonClick();
    }

    ZeigeStatus(s.Zugfarbe);
    // Starting the timer while it runs must not push its tick back.
    if (!VoidTimer->isActive()) {
        VoidTimer->start();
    }
}

void TKladdenblattForm::VoidTimerTimer() {
    VoidTimer->stop();
    SetzeCaption(LetzterZugLabel, ZugLabel->text());
    SetzeCaption(ZugLabel, QString::fromLatin1(KeinZugText));
}

void TKladdenblattForm::LadenSpeedButtonClick() {
    if (const auto datei = Dialoge().Oeffnen()) {
        if (!LadeSpiel(QFile::encodeName(*datei).toStdString())) {
            return;
        }
    }
    AusgabeSpeedButtonClick();
}

bool TKladdenblattForm::LadeSpiel(const std::string& Pfad) {
    // The whole file is read and checked before the game changes at all.
    const std::optional<TGeladen> geladen =
        IstPgnPfad(Pfad) ? LiesPgn(Pfad, Dialoge()) : LiesBrett(Pfad, Dialoge());
    if (!geladen) {
        return false;
    }
    InsSpiel(geladen->Stand, Spiel);
    if (geladen->ImSchach) {
        Spiel.ImSchach = *geladen->ImSchach;
    }
    PgnTags = geladen->Tags;
    PgnGeoeffnet = geladen->Stand;
    NachLaden();
    return true;
}

void TKladdenblattForm::NachLaden() {
    SetzeCaption(LetzterZugLabel, QString());
    BrettDrawGrid->setEnabled(true);
    // The loaded record's half-moves can be taken back when they lead from the
    // starting position to exactly the loaded game.
    Verlauf.NachLaden();
}

bool TKladdenblattForm::Speichere() {
    if (const auto datei = Dialoge().Speichern(QStringLiteral("spielstand.brt"))) {
        if (!SichereSpiel(*datei)) {
            return false;
        }
    }
    AusgabeSpeedButtonClick();
    return true;
}

bool TKladdenblattForm::SichereSpiel(const QString& Datei) {
    const std::string pfad = QFile::encodeName(Datei).toStdString();
    TSpeicherErgebnis ergebnis;
    if (IstPgnName(Datei)) {
        const TSpielstandDatei stand = AusSpiel(Spiel);
        TPgnTags tags = PgnTags.value_or(TPgnTags{});
        if (stand != PgnGeoeffnet) {
            tags.Result = "*"; // a move made or taken back since: the old result no longer holds
        }
        const std::string text = PgnText(stand, tags);
        ergebnis = DateiSicherSchreiben(
            pfad, std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
    } else {
        ergebnis = SpielstandSchreiben(pfad, AusSpiel(Spiel));
    }
    if (!ergebnis.Ok()) {
        Dialoge().Fehler(
            QString::fromStdString(DateiFehlerText(Datei.toStdString(), ergebnis.Fehler)));
        return false;
    }
    return true;
}

void TKladdenblattForm::SpeichernSpeedButtonClick() {
    Speichere();
}

void TKladdenblattForm::DruckenSpeedButtonClick() {
    if (!Drucker) {
        // Made on first use: finding the printers takes time that start-up need not spend.
        Drucker = NeuerDrucker();
    }
    if (Dialoge().Drucken(*Drucker)) {
        const QString fehler = DruckeProtokoll(*Drucker, Spiel.Protokoll, Spiel.Zugnummer);
        if (!fehler.isEmpty()) {
            Dialoge().Fehler(fehler);
        }
    }
    AusgabeSpeedButtonClick();
}

void TKladdenblattForm::EndeSpeedButtonClick() {
    if (Dialoge().Bestaetigung(QStringLiteral("Spielstand speichern?")) && !Speichere()) {
        return; // the save failed: the window stays open with the game as it was
    }
    Dialoge().Halt();
}

namespace {

QString GrenzeText(TVerlaufGrenze Grenze) {
    const QString anfang = QStringLiteral("Weiter zurück geht es nicht: ");
    switch (Grenze) {
    case TVerlaufGrenze::ProtokollVoll:
        return anfang +
               QStringLiteral("Das Zugprotokoll dieses Spiels endet bei Zug %1.").arg(MaxZuege);
    case TVerlaufGrenze::FremdeStellung:
        return anfang + QStringLiteral("Die Züge im Zugprotokoll führen nicht von der "
                                       "Grundstellung zu diesem Spielstand.");
    case TVerlaufGrenze::Obergrenze:
        return anfang + QStringLiteral("Es werden nur die letzten %1 Halbzüge aufbewahrt.")
                            .arg(TVerlauf::MaxHalbzuege);
    case TVerlaufGrenze::Spielbeginn:
        break;
    }
    return anfang + QStringLiteral("Das Spiel hat hier begonnen.");
}

} // namespace

void TKladdenblattForm::ZugZuruecknehmen() {
    switch (Verlauf.Zurueck(Spiel)) {
    case TVerlaufFolge::Nichts:
        return;
    case TVerlaufFolge::Grenze:
        Dialoge().ShowMessage(GrenzeText(Verlauf.Grenze()));
        return;
    case TVerlaufFolge::Erledigt:
        break;
    }
    // Whatever closed the board (checkmate, a captured king, resigning) came after this position.
    BrettDrawGrid->setEnabled(true);
    ZeigeVerlauf();
}

void TKladdenblattForm::ZugWiederholen() {
    if (Verlauf.Vor(Spiel) != TVerlaufFolge::Erledigt) {
        return;
    }
    BrettDrawGrid->setEnabled(!Verlauf.LetzterZugBeendete());
    ZeigeVerlauf();
}

void TKladdenblattForm::ZeigeVerlauf() {
    // A pending tick belongs to a move that no longer stands as it was shown.
    VoidTimer->stop();
    Spiel.Ausgewaehlt = 0;
    AusgabeSpeedButtonClick();
    SetzeCaption(ZugLabel, QString::fromLatin1(KeinZugText));
    const auto letzter = Verlauf.LetzterZug();
    SetzeCaption(LetzterZugLabel, letzter ? QString::fromStdString(ZugText(*letzter)) : QString());
}

void TKladdenblattForm::HilfeZeigen() {
    Dialoge().Hilfe(QStringLiteral(
        "Mit der Maus:\n"
        "• Ein Klick auf eine eigene Figur wählt sie aus, ihr Feld wird invertiert.\n"
        "• Ein Klick auf das Zielfeld zieht sie dorthin.\n"
        "\n"
        "Mit der Tastatur:\n"
        "• Strg+Z oder Rücktaste nimmt den letzten Halbzug zurück.\n"
        "• Strg+Y oder Strg+Umschalt+Z macht den zurückgenommenen Halbzug wieder.\n"
        "• F1 zeigt diese Hilfe.\n"
        "\n"
        "Die Knöpfe von links nach rechts:\n"
        "Spiel laden, Spielstand sichern, (neues) Spiel starten, Brett darstellen,\n"
        "Zugprotokoll drucken, Aufgeben, Ende."));
}
