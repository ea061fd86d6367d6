#include "KladdenblattGrafikUnit.h"

#include "Drucken.h"
#include "Fen.h"
#include "PartiedatenText.h"
#include "PgnDatei.h"
#include "SitzungsJournal.h"
#include "Spielstand.h"
#include "ZugText.h"

#include <QAction>
#include <QClipboard>
#include <QDate>
#include <QGuiApplication>
#include <QMenu>

#include <QFile>
#include <QFileInfo>
#include <QFrame>
#include <QIcon>
#include <QLabel>
#include <QPrinter>
#include <QResizeEvent>
#include <QTimer>
#include <QToolButton>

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
    using K = QKeySequence;
    LadenAktion = NeueAktion(QStringLiteral("Spiel laden"), {K(Qt::CTRL | Qt::Key_O)},
                             &F::LadenSpeedButtonClick);
    SpeichernAktion = NeueAktion(QStringLiteral("Spielstand sichern"), {K(Qt::CTRL | Qt::Key_S)},
                                 &F::SpeichernSpeedButtonClick);
    NeustartAktion = NeueAktion(QStringLiteral("(neues) Spiel starten"), {K(Qt::CTRL | Qt::Key_N)},
                                &F::NeustartSpeedButtonClick);
    AusgabeAktion = NeueAktion(QStringLiteral("Brett darstellen"), {K(Qt::Key_F5)},
                               &F::AusgabeSpeedButtonClick);
    DruckenAktion = NeueAktion(QStringLiteral("Zugprotokoll drucken"), {K(Qt::CTRL | Qt::Key_P)},
                               &F::DruckenSpeedButtonClick);
    AufgabeAktion = NeueAktion(QStringLiteral("Aufgeben"), {}, &F::AufgabeSpeedButtonClick);
    EndeAktion =
        NeueAktion(QStringLiteral("Ende"), {K(Qt::CTRL | Qt::Key_Q)}, &F::EndeSpeedButtonClick);
    ZurueckAktion =
        NeueAktion(QStringLiteral("Zurücknehmen"), {K(Qt::CTRL | Qt::Key_Z), K(Qt::Key_Backspace)},
                   &F::ZugZuruecknehmen);
    WiederholenAktion = NeueAktion(QStringLiteral("Wiederholen"),
                                   {K(Qt::CTRL | Qt::Key_Y), K(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)},
                                   &F::ZugWiederholen);
    PartiedatenAktion = NeueAktion(QStringLiteral("Partiedaten …"), {K(Qt::CTRL | Qt::Key_I)},
                                   &F::PartiedatenZeigen);
    RemisAktion = NeueAktion(QStringLiteral("Remis vereinbart"), {K(Qt::CTRL | Qt::Key_D)},
                             &F::RemisVereinbaren);
    VerlaufAktion =
        NeueAktion(QStringLiteral("Partieverlauf"), {K(Qt::CTRL | Qt::Key_L)}, &F::VerlaufZeigen);
    PgnKopierenAktion = NeueAktion(QStringLiteral("Partie kopieren (PGN)"),
                                   {K(Qt::CTRL | Qt::Key_C)}, &F::PgnKopieren);
    FenKopierenAktion = NeueAktion(QStringLiteral("Stellung kopieren (FEN)"),
                                   {K(Qt::CTRL | Qt::SHIFT | Qt::Key_C)}, &F::FenKopieren);
    EinfuegenAktion = NeueAktion(QStringLiteral("Partie einfügen (PGN)"), {K(Qt::CTRL | Qt::Key_V)},
                                 &F::PgnEinfuegen);
    HilfeAktion = NeueAktion(QStringLiteral("Hilfe"), {K(Qt::Key_F1)}, &F::HilfeZeigen);

    Kontextmenue = new QMenu(this);
    Kontextmenue->addActions({NeustartAktion, LadenAktion, SpeichernAktion, AusgabeAktion,
                              DruckenAktion, AufgabeAktion, EndeAktion});
    Kontextmenue->addSeparator();
    Kontextmenue->addActions(
        {ZurueckAktion, WiederholenAktion, PartiedatenAktion, RemisAktion, VerlaufAktion});
    Kontextmenue->addSeparator();
    Kontextmenue->addActions({PgnKopierenAktion, FenKopierenAktion, EinfuegenAktion});
    Kontextmenue->addSeparator();
    Kontextmenue->addAction(HilfeAktion);
    // A right click on the board is a move click, as it always was; the tool
    // bar and the Menu key open the menu.
    Panel1->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(Panel1, &QWidget::customContextMenuRequested, this,
            [this](QPoint p) { KontextmenueZeigen(Panel1->mapTo(this, p)); });
    auto* menuetaste = new QAction(this);
    menuetaste->setShortcuts({K(Qt::Key_Menu), K(Qt::SHIFT | Qt::Key_F10)});
    connect(menuetaste, &QAction::triggered, this,
            [this] { KontextmenueZeigen(BrettDrawGrid->geometry().topLeft()); });
    addAction(menuetaste);

    FormCreate();
}

TKladdenblattForm::~TKladdenblattForm() {
    // The writer thread ends before the window it reports to.
    Journal.reset();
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

QAction* TKladdenblattForm::NeueAktion(const QString& Text, QList<QKeySequence> Tasten,
                                       void (TKladdenblattForm::*Befehl)()) {
    auto* a = new QAction(Text, this);
    a->setShortcuts(Tasten);
    a->setShortcutVisibleInContextMenu(true);
    connect(a, &QAction::triggered, this, Befehl);
    addAction(a);
    return a;
}

void TKladdenblattForm::KontextmenueZeigen(QPoint Punkt) {
    Kontextmenue->popup(mapToGlobal(Punkt));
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

void TKladdenblattForm::ZeigeOffen() {
    BrettDrawGrid->setEnabled(Sitzung.Offen());
}

void TKladdenblattForm::NeustartSpeedButtonClick() {
    Sitzung.Neu();
    ZeigeOffen();
    AusgabeSpeedButtonClick();
    SetzeCaption(ZugLabel, QString::fromLatin1(KeinZugText));
}

void TKladdenblattForm::AufgabeSpeedButtonClick() {
    Sitzung.Aufgeben();
    ZeigeOffen();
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

    // The second click clears the picked square before the move is judged.
    if (const auto von = Sitzung.Gewaehlt()) {
        FuelleFeld(*von);
    }
    const TFeldErgebnis e = Sitzung.WaehleFeld(geklickt);
    const TKoord von = e.Zug.Von();
    const TKoord nach = e.Zug.Nach();
    switch (e.Folge) {
    case TFeldFolge::Nichts:
        return;
    case TFeldFolge::Gewaehlt:
        InvertiereZelle(von);
        SetzeCaption(ZugLabel, QString::fromStdString(HalbzugText(von)));
        return;
    case TFeldFolge::Regelwidrig:
        ZeichneStein(Spiel.Brett[von], von);
        SetzeCaption(ZugLabel, QString::fromLatin1(KeinZugText));
        return;
    case TFeldFolge::SelbstSchach:
        Dialoge().ShowMessage(e.Ergebnis.WarImSchach
                                  ? QStringLiteral("Du bist im Schach!")
                                  : QStringLiteral("Nicht selber ins Schach setzen!"));
        AusgabeSpeedButtonClick();
        SetzeCaption(ZugLabel, QString::fromLatin1(KeinZugText));
        return;
    case TFeldFolge::Gezogen:
        break;
    }

    SetzeCaption(ZugLabel, QString::fromStdString(ZugText(e.Zug)));
    FuelleFeld(nach);
    ZeichneStein(Spiel.Brett[nach], nach); // a promoted pawn already stands there as a queen
    if (e.Ergebnis.KoenigGeschlagen) {
        ZeigeOffen(); // a captured king ends the game without a word
    }
    if (e.Ergebnis.Schach) {
        Dialoge().ShowMessage(e.Ergebnis.Matt ? QStringLiteral("Schachmatt!")
                                              : QStringLiteral("Schach!"));
        ZeigeOffen();
        AusgabeSpeedButtonClick();
    }

    ZeigeStatus(Spiel.Zugfarbe);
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
        if (!LadeSpiel(*datei)) {
            return;
        }
    }
    AusgabeSpeedButtonClick();
}

TPartieWahl TKladdenblattForm::PartieWahl() {
    return [this](const std::vector<TPgnPartie>& Partien) -> std::optional<std::size_t> {
        QStringList zeilen;
        for (const TPgnPartie& p : Partien) {
            zeilen << PartieZeile(p);
        }
        const std::optional<int> gewaehlt = Dialoge().WaehlePartie(zeilen);
        if (!gewaehlt || *gewaehlt < 0) {
            return std::nullopt;
        }
        return static_cast<std::size_t>(*gewaehlt);
    };
}

bool TKladdenblattForm::NachLaden(const TLadeFolge& Geladen) {
    if (!Geladen.Geladen) {
        if (!Geladen.Fehler.empty()) {
            Dialoge().Fehler(QString::fromStdString(Geladen.Fehler));
        }
        return false;
    }
    SetzeCaption(LetzterZugLabel, QString());
    ZeigeOffen();
    return true;
}

bool TKladdenblattForm::LadeSpiel(const QString& Datei) {
    return NachLaden(Sitzung.Laden(QFile::encodeName(Datei).toStdString(), PartieWahl()));
}

void TKladdenblattForm::OeffneBeimStart(const QString& Datei) {
    // The open dialog hands over full paths, and the error box names the file by one.
    const QString pfad = QFileInfo(Datei).absoluteFilePath();
    QTimer::singleShot(0, this, [this, pfad] {
        if (LadeSpiel(pfad)) {
            AusgabeSpeedButtonClick();
        }
    });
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
    if (const auto fehler = Sitzung.Sichern(QFile::encodeName(Datei).toStdString())) {
        Dialoge().Fehler(QString::fromStdString(*fehler));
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
    if (Dialoge().Bestaetigung(QStringLiteral("Spielstand speichern?"))) {
        if (!Speichere()) {
            return; // the save failed: the window stays open with the game as it was
        }
    } else if (Journal) {
        Journal->Verwerfen(); // the user let the game go; it is not offered back
    }
    Dialoge().Halt();
}

void TKladdenblattForm::ZugZuruecknehmen() {
    const TZurueckErgebnis e = Sitzung.Zuruecknehmen();
    switch (e.Folge) {
    case TVerlaufFolge::Nichts:
        return;
    case TVerlaufFolge::Grenze:
        Dialoge().ShowMessage(QString::fromStdString(e.Meldung));
        return;
    case TVerlaufFolge::Erledigt:
        break;
    }
    ZeigeOffen();
    ZeigeVerlauf();
}

void TKladdenblattForm::ZugWiederholen() {
    if (!Sitzung.Wiederholen()) {
        return;
    }
    ZeigeOffen();
    ZeigeVerlauf();
}

void TKladdenblattForm::ZeigeVerlauf() {
    // A pending tick belongs to a move that no longer stands as it was shown.
    VoidTimer->stop();
    AusgabeSpeedButtonClick();
    SetzeCaption(ZugLabel, QString::fromLatin1(KeinZugText));
    const auto letzter = Sitzung.LetzterZug();
    SetzeCaption(LetzterZugLabel, letzter ? QString::fromStdString(ZugText(*letzter)) : QString());
}

void TKladdenblattForm::PartiedatenZeigen() {
    TPgnTags daten = Sitzung.Daten();
    // A game started here was most likely played today.
    if (!IstBekannt(daten.Date) && Sitzung.NeuGestartet()) {
        daten.Date = QDate::currentDate().toString(QStringLiteral("yyyy.MM.dd")).toStdString();
    }
    if (const auto neu = Dialoge().Partiedaten(daten)) {
        Sitzung.SetzeDaten(*neu);
        ZeigeOffen();
    }
}

void TKladdenblattForm::RemisVereinbaren() {
    Sitzung.Remis();
    ZeigeOffen();
}

void TKladdenblattForm::VerlaufZeigen() {}

void TKladdenblattForm::PgnKopieren() {
    QGuiApplication::clipboard()->setText(QString::fromStdString(Sitzung.PgnText()));
}

void TKladdenblattForm::FenKopieren() {
    QGuiApplication::clipboard()->setText(QString::fromStdString(FenText(Spiel)));
}

void TKladdenblattForm::PgnEinfuegen() {
    const QString text = QGuiApplication::clipboard()->text();
    if (text.trimmed().isEmpty()) {
        Dialoge().Fehler(QStringLiteral("Die Zwischenablage enthält keinen Text, also keine "
                                        "PGN-Partie."));
        return;
    }
    if (NachLaden(Sitzung.LadenPgnText(text.toStdString(), "Die Partie aus der Zwischenablage",
                                       PartieWahl()))) {
        AusgabeSpeedButtonClick();
    }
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
