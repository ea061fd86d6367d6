#include "Deutsch.h"

#include <QCoreApplication>
#include <QTranslator>

bool SprichDeutsch() {
    auto* qt = new QTranslator(QCoreApplication::instance());
    // The resource is stored uncompressed, so the translator reads it in place.
    if (!qt->load(QStringLiteral(":/uebersetzung/qtbase_de.qm"))) {
        delete qt;
        return false;
    }
    return QCoreApplication::installTranslator(qt);
}
