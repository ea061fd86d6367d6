#include "KladdenblattGrafikUnit.h"

#include "Ablegen.h"
#include "Ansage.h"
#include "BrettZugang.h"
#include "Drucken.h"
#include "Partieverlauf.h"
#include "PgnDatei.h"
#include "Programmstart.h"
#include "SitzungsJournal.h"
#include "Spielstand.h"
#include "VerworfenePartien.h"
#include "ZugText.h"
#include "Zwischenablage.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QMenu>
#include <QMimeData>

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QFrame>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QPrinter>
#include <QResizeEvent>
#include <QSettings>
#include <QTimer>
#include <QToolButton>
#include <QToolTip>

namespace {

// Where the switch of the rules is remembered: ~/.config/kladdenblatt/kladdenblatt.conf.
constexpr const char* RegelnSchluessel = "Regeln/Vollstaendig";
QSettings Einstellungen() {
    return QSettings(QStringLiteral("kladdenblatt"), QStringLiteral("kladdenblatt"));
}

// The grid's row 0 is the eighth rank.
TKoord FeldDerZelle(TZelle Zelle) {
    return {static_cast<std::uint8_t>(Zelle.Spalte), static_cast<std::uint8_t>(8 - Zelle.Zeile)};
}

// How assistive technology names a square: "e4, weißer Bauer", "e4, leer".
QString ZellenName(TZelle Zelle) {
    const TKoord feld = FeldDerZelle(Zelle);
    const TFeld stein = Spiel.Brett[feld];
    QString name = QStringLiteral("%1%2, ").arg(QChar(u'a' + Zelle.Spalte)).arg(feld.Reihe);
    static const char16_t* const Figuren[] = {u"Turm", u"Springer", u"Läufer",
                                              u"Dame", u"König",    u"Bauer"};
    if (stein.Figur >= Leer || (stein.Farbe != Weiss && stein.Farbe != Schwarz)) {
        return name + QStringLiteral("leer");
    }
    // The queen is the one feminine piece.
    const bool weiblich = stein.Figur == Dame;
    name += stein.Farbe == Weiss ? (weiblich ? u"weiße " : u"weißer ")
                                 : (weiblich ? u"schwarze " : u"schwarzer ");
    return name + QString::fromUtf16(Figuren[stein.Figur]);
}

} // namespace

TKladdenblattForm::TKladdenblattForm(QWidget* parent)
    : QWidget(parent), DialogeSeam_(std::make_unique<TQtDialoge>(this)) {
    // Routines outside the window reach it through this reference, also while
    // the window is still being set up.
    KladdenblattForm = this;
    // Before the board exists: assistive technology may ask for it as it is made.
    MeldeBrettZugangAn();

    // A frame to assistive technology, not a filler, named by its title.
    SetzeRolle(this, QAccessible::Window);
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
    BrettDrawGrid->installEventFilter(this);
    connect(BrettDrawGrid, &TDrawGrid::TasteAufZelle, this,
            [this](TZelle z) { FeldWaehlen(FeldDerZelle(z)); });

    Panel1 = new QFrame(this);
    Panel1->setFrameStyle(QFrame::Panel | QFrame::Raised);
    Panel1->setGeometry(0, 0, ClientWidth, Panel1Height);
    SetzeRolle(Panel1, QAccessible::ToolBar);
    Panel1->setAccessibleName(QStringLiteral("Werkzeugleiste"));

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
    ZugfarbeLabel = NeuesLabel({180, 19, 3, 16}, QStringLiteral(" "), QStringLiteral("keine"));
    Label1 = NeuesLabel({224, 2, 64, 16}, QStringLiteral("letzter Zug:"));
    ZugnummerLabel = NeuesLabel({248, 19, 26, 16}, QStringLiteral("Zug:"));
    LetzterZugLabel = NeuesLabel({304, 2, 3, 16}, QString(), QStringLiteral("keiner"));
    ZugLabel = NeuesLabel({304, 19, 32, 16}, QString::fromLatin1(KeinZugText));

    VoidTimer = new QTimer(this);
    VoidTimer->setInterval(500);
    VoidTimer->setSingleShot(true);
    connect(VoidTimer, &QTimer::timeout, this, &TKladdenblattForm::VoidTimerTimer);

    BrettDrawGrid->setAccessibleName(QStringLiteral("Schachbrett"));
    BrettDrawGrid->Zellenname = [](TZelle z) { return ZellenName(z); };
    BrettDrawGrid->ZelleGewaehlt = [this](TZelle z) {
        return Sitzung.Gewaehlt() == FeldDerZelle(z);
    };
    BrettDrawGrid->Lagebeschreibung = [this] {
        return QString::fromStdString(Sitzung.StandInWorten());
    };
    // The announcement listens first: closing the board moves the focus off
    // it, and a move that ends the game is told where the player's focus was.
    Ansage = new TAnsage(Sitzung, BrettDrawGrid, this);
    // The board takes clicks exactly while the session has it open, whatever
    // changed it; a take-back, a bring-back or a jump, from here or from the
    // list, is drawn afresh.
    Sitzung.BeiAenderung([this](TAenderung) {
        ZeigeOffen();
        if (Sitzung.ImVerlaufBewegt()) {
            ZeigeVerlauf();
        }
    });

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
    VerworfeneAktion = NeueAktion(QStringLiteral("Verworfene Partien …"),
                                  {K(Qt::CTRL | Qt::SHIFT | Qt::Key_O)}, &F::VerworfeneZeigen);
    RegelnAktion = NeueAktion(QStringLiteral("Vollständige Regeln (FIDE)"),
                              {K(Qt::CTRL | Qt::Key_R)}, &F::RegelnUmschalten);
    RegelnAktion->setCheckable(true);

    Kontextmenue = new QMenu(this);
    Kontextmenue->addActions({NeustartAktion, LadenAktion, SpeichernAktion, AusgabeAktion,
                              DruckenAktion, AufgabeAktion, EndeAktion});
    Kontextmenue->addSeparator();
    Kontextmenue->addActions(
        {ZurueckAktion, WiederholenAktion, PartiedatenAktion, RemisAktion, VerlaufAktion});
    Kontextmenue->addSeparator();
    Kontextmenue->addActions({PgnKopierenAktion, FenKopierenAktion, EinfuegenAktion});
    Kontextmenue->addSeparator();
    Kontextmenue->addAction(VerworfeneAktion);
    Kontextmenue->addSeparator();
    Kontextmenue->addAction(RegelnAktion);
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
    setAcceptDrops(true);

    // Typing towards a move starts afresh with every move and every other game.
    Sitzung.BeiAenderung([this](TAenderung Art) {
        if (Art == TAenderung::Zug || Art == TAenderung::Neu) {
            Ruecktaste_.Gezogen();
        }
    });

    // Until StarteJournal a game let go of is kept for the run.
    Verworfene = std::make_unique<TVerworfenePartien>(Sitzung, std::string());
    // The check item shows the session's rules, also those a restored game brought.
    Sitzung.BeiAenderung([this](TAenderung Art) {
        if (Art == TAenderung::Regeln || Art == TAenderung::Neu) {
            RegelnAktion->setChecked(Sitzung.Regeln() == TRegelwerk::Voll);
        }
    });
    if (Einstellungen().value(QLatin1String(RegelnSchluessel), false).toBool()) {
        (void)Sitzung.SetzeRegeln(TRegelwerk::Voll); // no game yet: nothing to say
    }

    FormCreate();
    // Keys and a screen reader start on the first button, without a click.
    // It shows no focus frame until the keyboard moves the focus.
    LadenSpeedButton->setFocus(Qt::OtherFocusReason);
}

TKladdenblattForm::~TKladdenblattForm() {
    // The writer threads end before the window they report to.
    Journal.reset();
    Verworfene.reset();
    // The list and the announcements listen to the session, which goes
    // before the window's children do.
    delete Partieverlauf;
    delete Ansage;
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
    b->setAccessibleName(Hint);
    // Reached by Tab, not by a click: a click leaves no focus frame behind.
    b->setFocusPolicy(Qt::TabFocus);
    b->installEventFilter(this);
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

namespace {
// What a screen reader reads for a label with no caption.
constexpr const char* LeerName = "kladdeLeerName";
} // namespace

QLabel* TKladdenblattForm::NeuesLabel(QRect Rahmen, const QString& Caption, const QString& Leer) {
    auto* l = new QLabel(Panel1);
    l->setProperty(LeerName, Leer);
    SetzeCaption(l, Caption);
    l->setGeometry(QRect(Rahmen.topLeft(), Rahmen.size().expandedTo(l->sizeHint())));
    return l;
}

void TKladdenblattForm::SetzeCaption(QLabel* Label, const QString& Text) {
    Label->setText(Text);
    Label->setAccessibleName(Text.trimmed().isEmpty() ? Label->property(LeerName).toString()
                                                      : QString());
    // As wide as the text, 16 pixels high unless the font needs more.
    Label->resize(Label->sizeHint().expandedTo(QSize(0, 16)));
}

void TKladdenblattForm::SetzeDialoge(std::unique_ptr<TDialoge> Neu) {
    DialogeSeam_ = std::move(Neu);
}

void TKladdenblattForm::resizeEvent(QResizeEvent* event) {
    // Only the tool bar follows the window's width.
    Panel1->resize(event->size().width(), Panel1Height);
    QWidget::resizeEvent(event);
}

void TKladdenblattForm::dragEnterEvent(QDragEnterEvent* event) {
    if (NurLokaleDateien(event->mimeData())) {
        event->acceptProposedAction();
    }
}

void TKladdenblattForm::dropEvent(QDropEvent* event) {
    if (Abgelegt(event->mimeData())) {
        event->acceptProposedAction();
    }
}

bool TKladdenblattForm::Abgelegt(const QMimeData* Daten) {
    if (!NurLokaleDateien(Daten)) {
        return false;
    }
    // A box shown inside the drop would hold up the program the files came from.
    QTimer::singleShot(0, this, [this, ablage = Ablage(Daten)] {
        if (!ablage.Fehler.isEmpty()) {
            Dialoge().Fehler(ablage.Fehler);
        } else if (LadeSpiel(ablage.Datei)) {
            AusgabeSpeedButtonClick();
        }
    });
    return true;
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
    AusgabeSpeedButtonClick();
    SetzeCaption(ZugLabel, QString::fromLatin1(KeinZugText));
}

void TKladdenblattForm::AufgabeSpeedButtonClick() {
    Sitzung.Aufgeben();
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
    // A click wins over what was being typed.
    KurzwortWeg();
    if (!Eingabe_.isEmpty()) {
        Eingabe_.clear();
        SetzeCaption(ZugLabel, VorEingabe_);
    }
    FeldWaehlen(geklickt);
}

TFeldFolge TKladdenblattForm::FeldWaehlen(TKoord geklickt) {
    // The second click clears the picked square before the move is judged.
    if (const auto von = Sitzung.Gewaehlt()) {
        FuelleFeld(*von);
    }
    return ZeigeFeldFolge(Sitzung.WaehleFeld(geklickt));
}

TFeldFolge TKladdenblattForm::ZeigeFeldFolge(const TFeldAusgang& e) {
    const TKoord von = e.Zug.Von();
    const TKoord nach = e.Zug.Nach();
    switch (e.Folge) {
    case TFeldFolge::Nichts:
        return e.Folge;
    case TFeldFolge::Gewaehlt:
        InvertiereZelle(von);
        SetzeCaption(ZugLabel, QString::fromStdString(HalbzugText(von)));
        return e.Folge;
    case TFeldFolge::Regelwidrig:
        ZeichneStein(Spiel.Brett[von], von);
        SetzeCaption(ZugLabel, QString::fromLatin1(KeinZugText));
        return e.Folge;
    case TFeldFolge::SelbstSchach:
        Dialoge().ShowMessage(QString::fromStdString(e.Meldung));
        AusgabeSpeedButtonClick();
        SetzeCaption(ZugLabel, QString::fromLatin1(KeinZugText));
        return e.Folge;
    case TFeldFolge::Umwandlung:
        // The pawn stays on its square while the box asks.
        ZeichneStein(Spiel.Brett[von], von);
        if (const auto figur = Dialoge().Umwandlung()) {
            FuelleFeld(von);
            return ZeigeFeldFolge(Sitzung.Umwandeln(*figur));
        }
        // Escape: the move was never made.
        Sitzung.Umwandeln(Leer);
        SetzeCaption(ZugLabel, QString::fromLatin1(KeinZugText));
        return TFeldFolge::Nichts;
    case TFeldFolge::Gezogen:
        break;
    }

    SetzeCaption(ZugLabel, QString::fromStdString(ZugText(e.Zug)));
    FuelleFeld(nach);
    ZeichneStein(Spiel.Brett[nach], nach); // a promoted pawn already stands there as a queen
    if (!e.Meldung.empty()) {
        Dialoge().ShowMessage(QString::fromStdString(e.Meldung));
        AusgabeSpeedButtonClick();
    }
    // Under the full rules: a draw that may be claimed now, or one that ended the game.
    for (const std::string& remis : e.Remis) {
        Dialoge().ShowMessage(QString::fromStdString(remis));
    }

    ZeigeStatus(Spiel.Zugfarbe);
    // Starting the timer while it runs must not push its tick back.
    if (!VoidTimer->isActive()) {
        VoidTimer->start();
    }
    return e.Folge;
}

void TKladdenblattForm::VoidTimerTimer() {
    VoidTimer->stop();
    // While a move is typed the label shows the typing; the move it covers moves on.
    if (Eingabe_.isEmpty() && !KurzwortZeigt_) {
        SetzeCaption(LetzterZugLabel, ZugLabel->text());
        SetzeCaption(ZugLabel, QString::fromLatin1(KeinZugText));
    } else {
        SetzeCaption(LetzterZugLabel, VorEingabe_);
        VorEingabe_ = QString::fromLatin1(KeinZugText);
    }
}

void TKladdenblattForm::LadenSpeedButtonClick() {
    if (const auto datei = Dialoge().Oeffnen()) {
        if (!LadeSpiel(QFile::encodeName(*datei).toStdString())) {
            return;
        }
    }
    AusgabeSpeedButtonClick();
}

TPartieWahl TKladdenblattForm::PartieWahl(const QString& Herkunft) {
    return [this, Herkunft](const TPartienAuswahl& Partien) -> std::optional<std::size_t> {
        const std::optional<int> gewaehlt = Dialoge().WaehlePartie(TPgnDatei(Partien, Herkunft));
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
    return true;
}

bool TKladdenblattForm::LadeSpiel(const std::string& Pfad) {
    return NachLaden(Sitzung.Laden(Pfad, PartieWahl()));
}

bool TKladdenblattForm::LadeSpiel(const QString& Datei) {
    return LadeSpiel(QFile::encodeName(Datei).toStdString());
}

void TKladdenblattForm::OeffneBeimStart(const std::string& Datei) {
    QTimer::singleShot(0, this, [this, pfad = StartPfad(Datei)] {
        if (LadeSpiel(pfad)) {
            AusgabeSpeedButtonClick();
        }
    });
}

bool TKladdenblattForm::Speichere() {
    if (const auto datei = Dialoge().Speichern(QStringLiteral("spielstand.brt"))) {
        const TSicherFolge f = Sitzung.SichernAls(
            QFile::encodeName(*datei).toStdString(),
            [this](const std::string& Frage) {
                switch (Dialoge().Frage(QString::fromStdString(Frage))) {
                case TAntwort::Ja:
                    return TFrageAntwort::Ja;
                case TAntwort::Nein:
                    return TFrageAntwort::Nein;
                case TAntwort::Abbrechen:
                    break;
                }
                return TFrageAntwort::Abbrechen;
            },
            [this](const std::string& Vorschlag) -> std::optional<std::string> {
                const auto neu = Dialoge().Speichern(QFile::decodeName(Vorschlag.c_str()));
                if (!neu) {
                    return std::nullopt;
                }
                return QFile::encodeName(*neu).toStdString();
            });
        if (!f.Fehler.empty()) {
            Dialoge().Fehler(QString::fromStdString(f.Fehler));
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
        const std::optional<TPartiedaten> daten = Sitzung.BlattDaten();
        const QString fehler = DruckeProtokoll(*Drucker, Spiel.Protokoll, Spiel.Zugnummer,
                                               daten ? &*daten : nullptr, Sitzung.Umwandlungen());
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
    } else {
        // The user let the game go: it is among the discarded games before
        // its journal goes, and not offered back at the next start.
        Verworfene->BehalteZumEnde();
        if (Journal) {
            Journal->Verwerfen();
        }
    }
    Dialoge().Halt();
}

void TKladdenblattForm::ZugZuruecknehmen() {
    // What it did is drawn by the window's listener; a limit is told.
    if (const TZurueckAusgang e = Sitzung.Zuruecknehmen(); e.Folge == TRueckFolge::Grenze) {
        Dialoge().ShowMessage(QString::fromStdString(e.Meldung));
    }
}

void TKladdenblattForm::ZugWiederholen() {
    (void)Sitzung.Wiederholen();
}

void TKladdenblattForm::ZeigeVerlauf() {
    // A pending tick belongs to a move that no longer stands as it was shown.
    VoidTimer->stop();
    AusgabeSpeedButtonClick();
    SetzeCaption(ZugLabel, QString::fromLatin1(KeinZugText));
    SetzeCaption(LetzterZugLabel, QString::fromStdString(Sitzung.LetzterZugText()));
}

void TKladdenblattForm::PartiedatenZeigen() {
    const TDatenAngebot angebot = Sitzung.DatenAngebot();
    if (const auto neu = Dialoge().Partiedaten(angebot.Daten, angebot.ErgebnisFest)) {
        Sitzung.SetzeDaten(*neu);
    }
}

void TKladdenblattForm::RemisVereinbaren() {
    Sitzung.Remis();
}

void TKladdenblattForm::VerlaufZeigen() {
    if (Partieverlauf == nullptr) {
        Partieverlauf = new TPartieverlauf(
            Sitzung, [this]() -> TDialoge& { return Dialoge(); }, *this, actions(), this);
        // Beside the main window, where it hides nothing of the board.
        Partieverlauf->move(frameGeometry().topRight() + QPoint(8, 0));
    }
    if (Partieverlauf->isVisible()) {
        Partieverlauf->hide();
        return;
    }
    Partieverlauf->show();
    Partieverlauf->raise();
    Partieverlauf->activateWindow();
}

void TKladdenblattForm::PgnKopieren() {
    QGuiApplication::clipboard()->setText(QString::fromStdString(Sitzung.PgnText()));
}

void TKladdenblattForm::FenKopieren() {
    QGuiApplication::clipboard()->setText(QString::fromStdString(Sitzung.Fen()));
}

void TKladdenblattForm::PgnEinfuegen() {
    TAblageText ablage = ZwischenablageText(TSitzung::PgnTextHoechstens);
    if (ablage.Art == TAblageArt::ZuGross) {
        Dialoge().Fehler(QStringLiteral("Die Zwischenablage enthält mehr als 64 MiB; so viel "
                                        "Text wird nicht eingefügt."));
        return;
    }
    if (ablage.Text.find_first_not_of(" \t\r\n\v\f") == std::string::npos) {
        Dialoge().Fehler(QStringLiteral("Die Zwischenablage enthält keinen Text, also keine "
                                        "PGN-Partie."));
        return;
    }
    if (NachLaden(Sitzung.LadenPgnText(std::move(ablage.Text), "Die Partie aus der Zwischenablage",
                                       PartieWahl(QStringLiteral("Die Zwischenablage"))))) {
        AusgabeSpeedButtonClick();
    }
}

void TKladdenblattForm::RegelnUmschalten() {
    const bool voll = RegelnAktion->isChecked();
    Einstellungen().setValue(QLatin1String(RegelnSchluessel), voll);
    const std::string text = Sitzung.SetzeRegeln(voll ? TRegelwerk::Voll : TRegelwerk::Einfach);
    if (!text.empty()) {
        Dialoge().ShowMessage(QString::fromStdString(text));
    }
}

void TKladdenblattForm::HilfeZeigen() {
    // One line per paragraph: the box wraps them to its width.
    Dialoge().Hilfe(QStringLiteral(
        "Mit der Maus:\n"
        "• Ein Klick auf eine eigene Figur wählt sie aus, ihr Feld wird invertiert.\n"
        "• Ein Klick auf das Zielfeld zieht sie dorthin.\n"
        "\n"
        "Mit der Tastatur:\n"
        "• Einen Zug tippen und mit der Eingabetaste ausführen: Sf3, Lxb5, e8D, 0-0, auch Nf3, "
        "e8=Q, O-O oder Felder wie e2e4. Die Rücktaste löscht ein Zeichen, Esc die ganze "
        "Eingabe. Warum ein Zug nicht geht, steht gleich darunter.\n"
        "• Tab und Umschalt+Tab gehen durch die Knöpfe und das Brett; die Leertaste drückt den "
        "Knopf, der den Fokus hat.\n"
        "• Auf dem Brett bewegen die Pfeiltasten einen Rahmen; Leertaste oder Eingabetaste wirkt "
        "wie ein Klick auf sein Feld, Esc hebt die Auswahl auf.\n"
        "• Strg+N neues Spiel, Strg+O laden, Strg+S sichern, F5 Brett darstellen, Strg+P "
        "drucken, Strg+Q Ende.\n"
        "• Strg+Z oder Rücktaste nimmt den letzten Halbzug zurück; die Rücktaste nur, solange "
        "seit dem letzten Zug nichts getippt wurde, und gehalten höchstens einen.\n"
        "• Strg+Y oder Strg+Umschalt+Z macht den zurückgenommenen Halbzug wieder.\n"
        "• Strg+I öffnet die Partiedaten (Namen, Turnier, Ort, Datum, Runde, Ergebnis).\n"
        "• Strg+D trägt ein vereinbartes Remis ein und schließt das Brett.\n"
        "• Strg+L zeigt und schließt den Partieverlauf; dort nehmen die Pfeiltasten Halbzüge "
        "zurück und bringen sie wieder, Pos1 und Ende springen zum Anfang und zum letzten Zug.\n"
        "• Strg+C kopiert die Partie (PGN), Strg+Umschalt+C die Stellung (FEN), Strg+V fügt "
        "eine Partie (PGN) ein.\n"
        "• Strg+Umschalt+O zeigt die verworfenen Partien: ungesichert ersetzte oder beendete "
        "Partien und die Partie vor einem Zug, der spätere Züge abschnitt. Die Eingabetaste "
        "öffnet die gewählte wieder, genau wie sie war.\n"
        "• Strg+R schaltet die vollständigen Schachregeln (FIDE) ein und aus: Schlagen en "
        "passant, Umwandlung in Dame, Turm, Läufer oder Springer (ein Kästchen fragt; die "
        "Eingabetaste gibt die Dame, Esc nimmt den Zug zurück; getippt e8S oder e8=N), "
        "Rochade nur mit Recht und nicht aus, durch oder ins Schach, Remis durch dreimalige "
        "Stellungswiederholung oder 50 Züge (gemeldet, Strg+D trägt es ein) und von selbst "
        "nach fünfmaliger Wiederholung, 75 Zügen oder ohne mögliches Matt.\n"
        "• Die Taste Menü oder Umschalt+F10 öffnet das Menü aller Befehle.\n"
        "• F1 zeigt diese Hilfe.\n"
        "Alle Tasten gelten auch im Partieverlauf. Ein Bildschirmleser sagt jeden Zug an.\n"
        "\n"
        "Eine .brt- oder .pgn-Datei, auf das Fenster gezogen, wird geöffnet.\n"
        "\n"
        "Die Knöpfe von links nach rechts: Spiel laden, Spielstand sichern, (neues) Spiel "
        "starten, Brett darstellen, Zugprotokoll drucken, Aufgeben, Ende."));
}

void TKladdenblattForm::PickFallen() {
    if (const auto von = Sitzung.Gewaehlt()) {
        Sitzung.Abwaehlen();
        FuelleFeld(*von);
        ZeichneStein(Spiel.Brett[*von], *von);
        SetzeCaption(ZugLabel, QString::fromLatin1(KeinZugText));
    }
}

bool TKladdenblattForm::event(QEvent* event) {
    if (event->type() == QEvent::ShortcutOverride) {
        KurzwortWeg(); // a command's key is a next key too
    }
    if (RuecktasteFangen(event)) {
        return true;
    }
    return QWidget::event(event);
}

bool TKladdenblattForm::RuecktasteFangen(QEvent* event) {
    const auto art = event->type();
    if (art != QEvent::ShortcutOverride && art != QEvent::KeyRelease) {
        return false;
    }
    const auto* taste = static_cast<QKeyEvent*>(event);
    if (taste->key() != Qt::Key_Backspace || taste->modifiers() != Qt::NoModifier) {
        return false;
    }
    if (art == QEvent::KeyRelease) {
        Ruecktaste_.Losgelassen(taste->timestamp());
        return false;
    }
    // The one look at this press: taken by the command, or left to the typing.
    if (Ruecktaste_.NimmtZurueck(taste->timestamp(), taste->isAutoRepeat()) && Eingabe_.isEmpty()) {
        return false;
    }
    event->accept();
    return true;
}

bool TKladdenblattForm::focusNextPrevChild(bool next) {
    // The focus chain runs board, buttons left to right, board: the board was
    // made first. Tab from the window itself starts at the first button.
    if (next && (focusWidget() == nullptr || focusWidget() == this)) {
        LadenSpeedButton->setFocus(Qt::TabFocusReason);
        return true;
    }
    return QWidget::focusNextPrevChild(next);
}

bool TKladdenblattForm::eventFilter(QObject* Objekt, QEvent* event) {
    // The word for a refused move goes with the next key, wherever it goes.
    if (event->type() == QEvent::KeyPress || event->type() == QEvent::ShortcutOverride) {
        KurzwortWeg();
    }
    if (RuecktasteFangen(event)) {
        return true;
    }
    // On a button the arrow keys, too, go to the board.
    if (event->type() == QEvent::KeyPress && Objekt != BrettDrawGrid &&
        BrettDrawGrid->isEnabled()) {
        const auto* taste = static_cast<QKeyEvent*>(event);
        switch (taste->key()) {
        case Qt::Key_Left:
        case Qt::Key_Right:
        case Qt::Key_Up:
        case Qt::Key_Down:
            if ((taste->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
                BrettDrawGrid->ZeigeCursor();
                return true;
            }
            break;
        default:
            break;
        }
    }
    return QWidget::eventFilter(Objekt, event);
}

void TKladdenblattForm::keyPressEvent(QKeyEvent* event) {
    if (TasteGetippt(*event)) {
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

bool TKladdenblattForm::TasteGetippt(const QKeyEvent& Taste) {
    // Letters with Ctrl or Alt belong to the commands.
    if ((Taste.modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier)) != Qt::NoModifier) {
        return false;
    }
    KurzwortWeg();
    switch (Taste.key()) {
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
        if (!BrettDrawGrid->isEnabled() || Taste.modifiers() & Qt::ShiftModifier) {
            return false;
        }
        BrettDrawGrid->ZeigeCursor();
        return true;
    case Qt::Key_Escape:
        if (!Eingabe_.isEmpty()) {
            Eingabe_.clear();
            ZeigeEingabe();
        } else {
            PickFallen();
        }
        return true;
    case Qt::Key_Backspace:
        // Here only when the press is not a take-back: with nothing typed
        // left it does nothing.
        if (!Eingabe_.isEmpty()) {
            Eingabe_.chop(1);
            ZeigeEingabe();
        }
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (!Eingabe_.isEmpty()) {
            SpieleEingabe();
        } else if (const auto z = BrettDrawGrid->Cursor()) {
            FeldWaehlen(FeldDerZelle(*z));
        } else {
            return false;
        }
        return true;
    default:
        break;
    }
    const QString text = Taste.text();
    if (text.size() != 1 || !text[0].isPrint() || text[0].isSpace()) {
        return false;
    }
    // The longest way to write a move, "Sg1xf3+!", fits with room to spare.
    constexpr qsizetype Laengste = 12;
    if (Eingabe_.size() < Laengste) {
        if (Eingabe_.isEmpty()) {
            VorEingabe_ = ZugLabel->text();
        }
        Eingabe_ += text;
        Ruecktaste_.Getippt();
        ZeigeEingabe();
    }
    return true;
}

void TKladdenblattForm::ZeigeEingabe() {
    SetzeCaption(ZugLabel, Eingabe_.isEmpty() ? VorEingabe_ : Eingabe_);
}

void TKladdenblattForm::ZeigeKurzwort(const QString& Wort, const QString& Grund) {
    KurzwortZeigt_ = true;
    SetzeCaption(ZugLabel, Wort);
    ZugLabel->setToolTip(Grund);
    ZugLabel->setAccessibleDescription(Grund);
    // The reason opens by itself under the word, for a user without a mouse.
    if (ZugLabel->isVisible()) {
        QToolTip::showText(ZugLabel->mapToGlobal(QPoint(0, ZugLabel->height())), Grund, ZugLabel);
    }
    Ansage->Sage(Wort + QStringLiteral(": ") + Grund);
}

void TKladdenblattForm::KurzwortWeg() {
    if (!KurzwortZeigt_) {
        return;
    }
    KurzwortZeigt_ = false;
    SetzeCaption(ZugLabel, VorEingabe_);
    QToolTip::hideText();
    ZugLabel->setToolTip(QString());
    ZugLabel->setAccessibleDescription(QString());
}

void TKladdenblattForm::SpieleEingabe() {
    const QString text = Eingabe_;
    Eingabe_.clear();
    SetzeCaption(ZugLabel, VorEingabe_);
    // A typed move starts afresh, whatever was picked by hand.
    const auto gewaehlt = Sitzung.Gewaehlt();
    const TTippFolge f = Sitzung.SpieleEingabe(text.toStdString());
    if (!f.Gespielt) {
        ZeigeKurzwort(QString::fromStdString(f.Wort), QString::fromStdString(f.Grund));
        return;
    }
    if (gewaehlt) {
        FuelleFeld(*gewaehlt);
        ZeichneStein(Spiel.Brett[*gewaehlt], *gewaehlt);
    }
    // The piece leaves its square as after its second click.
    FuelleFeld(f.Feld.Zug.Von());
    ZeigeFeldFolge(f.Feld);
}
