/*
 * Carries text to assistive technology through the widget that has the focus. A session change
 * reaches Geaendert, which asks the session for words and hands them to Sage. Beschrieben and
 * Vorher belong together: Sage fills both when it borrows a widget's description, and GibZurueck
 * restores that description and empties both.
 */
#include "Ansage.h"

#include "DrawGrid.h"
#include "Sitzung.h"

#include <QAccessible>
#include <QApplication>
#include <QWidget>

TAnsage::TAnsage(TSitzung& sitzung, TDrawGrid* brett, QObject* parent)
    : QObject(parent), Sitzung(sitzung), Brett(brett),
      Hoerer_(sitzung.BeiAenderung([this](TAenderung) { Geaendert(); })) {
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget* Alt, QWidget*) {
        if (Alt != nullptr && Alt == Beschrieben) {
            GibZurueck();
        }
    });
}

TAnsage::~TAnsage() {
    Sitzung.Abmelden(Hoerer_);
}

void TAnsage::Geaendert() {
    // Without a listener the words are not even made.
    if (!Zuhoerer()) {
        return;
    }
    const std::string text = Sitzung.Ansage();
    if (!text.empty()) {
        Sage(QString::fromStdString(text));
    }
}

void TAnsage::Sage(const QString& Text) {
    if (!Zuhoerer()) {
        return;
    }
    QWidget* ziel = QApplication::focusWidget();
    if (ziel == nullptr || !ziel->isVisible()) {
        ziel = Brett->window();
    }
    if (ziel == Brett) {
        Brett->Ansagen(Text);
        return;
    }
    // Vorher is saved only when the target changes; saving it again for a second text on the same
    // widget would keep the first text as the original.
    if (ziel != Beschrieben) {
        GibZurueck();
        Beschrieben = ziel;
        Vorher = ziel->accessibleDescription();
    }
    if (ziel->accessibleDescription() != Text) {
        ziel->setAccessibleDescription(Text); // Qt tells the change itself
        return;
    }
    // The same words twice are said twice.
    QAccessibleEvent e(ziel, QAccessible::DescriptionChanged);
    QAccessible::updateAccessibility(&e);
}

void TAnsage::GibZurueck() {
    if (Beschrieben) {
        Beschrieben->setAccessibleDescription(Vorher);
    }
    Beschrieben.clear();
    Vorher.clear();
}
