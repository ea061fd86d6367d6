#include "KladdenblattGrafikUnit.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("kladdenblatt"));
    QApplication::setApplicationDisplayName(QStringLiteral("Kladdenblatt"));
    QApplication::setDesktopFileName(QStringLiteral("kladdenblatt"));

    TKladdenblattForm Fenster;
    Fenster.show();
    return QApplication::exec();
}
