#include "KladdenblattGrafikUnit.h"

#include "Spielstand.h"
#include "ZugText.h"

#include <QFrame>
#include <QIcon>
#include <QLabel>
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

    LadenSpeedButton = NeuerSpeedButton(8, "laden", QStringLiteral("Spiel laden"));
    SpeichernSpeedButton = NeuerSpeedButton(32, "speichern", QStringLiteral("Spielstand sichern"));
    NeustartSpeedButton = NeuerSpeedButton(56, "neustart", QStringLiteral("(neues) Spiel starten"));
    AusgabeSpeedButton = NeuerSpeedButton(80, "ausgabe", QStringLiteral("Brett darstellen"));
    DruckenSpeedButton = NeuerSpeedButton(104, "drucken", QStringLiteral("Zugprotokoll drucken"));
    AufgabeSpeedButton = NeuerSpeedButton(352, "aufgabe", QStringLiteral("Aufgeben"));
    EndeSpeedButton = NeuerSpeedButton(384, "ende", QStringLiteral("Ende"));

    Label2 = NeuesLabel(136, 19, QStringLiteral("Farbe:"));
    ZugfarbeLabel = NeuesLabel(180, 19, QStringLiteral(" "));
    Label1 = NeuesLabel(224, 2, QStringLiteral("letzter Zug:"));
    ZugnummerLabel = NeuesLabel(248, 19, QStringLiteral("Zug:"));
    LetzterZugLabel = NeuesLabel(304, 2, QString());
    ZugLabel = NeuesLabel(304, 19, QString::fromLatin1(KeinZugText));

    connect(LadenSpeedButton, &QToolButton::clicked, this, &TKladdenblattForm::LadenSpeedButtonClick);
    connect(SpeichernSpeedButton, &QToolButton::clicked, this,
            &TKladdenblattForm::SpeichernSpeedButtonClick);
    connect(NeustartSpeedButton, &QToolButton::clicked, this,
            &TKladdenblattForm::NeustartSpeedButtonClick);
    connect(AusgabeSpeedButton, &QToolButton::clicked, this,
            &TKladdenblattForm::AusgabeSpeedButtonClick);
    connect(DruckenSpeedButton, &QToolButton::clicked, this,
            &TKladdenblattForm::DruckenSpeedButtonClick);
    connect(AufgabeSpeedButton, &QToolButton::clicked, this,
            &TKladdenblattForm::AufgabeSpeedButtonClick);
    connect(EndeSpeedButton, &QToolButton::clicked, this, &TKladdenblattForm::EndeSpeedButtonClick);

    VoidTimer = new QTimer(this);
    VoidTimer->setInterval(500);
    VoidTimer->setSingleShot(true);
    connect(VoidTimer, &QTimer::timeout, this, &TKladdenblattForm::VoidTimerTimer);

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

QToolButton* TKladdenblattForm::NeuerSpeedButton(int Left, const char* Bild, const QString& Hint) {
    auto* b = new QToolButton(Panel1);
    b->setGeometry(Left, 8, 23, 22);
    b->setIcon(QIcon(QStringLiteral(":/bilder/%1.xpm").arg(QLatin1String(Bild))));
    b->setIconSize(QSize(16, 16));
    b->setToolTip(Hint);
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

QLabel* TKladdenblattForm::NeuesLabel(int Left, int Top, const QString& Caption) {
    auto* l = new QLabel(Panel1);
    l->move(Left, Top);
    SetzeCaption(l, Caption);
    return l;
}

void TKladdenblattForm::SetzeCaption(QLabel* Label, const QString& Text) {
    Label->setText(Text);
    Label->adjustSize();
    Label->resize(Label->width(), 16);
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
                                    Farbe == Weiss ? QStringLiteral("weiss") : QStringLiteral("schwarz"));
    TKladdenblattForm::SetzeCaption(KladdenblattForm->ZugnummerLabel,
                                    QStringLiteral("Zug %1:").arg(Spiel.Zugnummer));
}

void TKladdenblattForm::AusgabeSpeedButtonClick() {
    ZeigeStatus(Spiel.Zugfarbe);
    for (std::uint8_t f = 0; f < 8; ++f) {
        for (std::uint8_t r = 1; r <= 8; ++r) {
            FuelleFeld({f, r});
            const TFeld feld = Spiel.Brett(f, r);
            if (feld.Farbe == Weiss || feld.Farbe == Schwarz) {
                ZeichneFigur(feld.Figur + Spiel.Bildversatz[feld.Farbe], {f, r});
            }
        }
    }
}

void TKladdenblattForm::NeustartSpeedButtonClick() {
    Grundstellung();
    BrettDrawGrid->setEnabled(true);
    AusgabeSpeedButtonClick();
    SetzeCaption(ZugLabel, QString::fromLatin1(KeinZugText));
}

void TKladdenblattForm::AufgabeSpeedButtonClick() {
    BrettDrawGrid->setEnabled(false);
}

void TKladdenblattForm::BrettDrawGridMouseDown(Qt::MouseButton, Qt::KeyboardModifiers, QPoint) {}

void TKladdenblattForm::VoidTimerTimer() {}

void TKladdenblattForm::LadenSpeedButtonClick() {}

void TKladdenblattForm::SpeichernSpeedButtonClick() {}

void TKladdenblattForm::DruckenSpeedButtonClick() {}

void TKladdenblattForm::EndeSpeedButtonClick() {}
