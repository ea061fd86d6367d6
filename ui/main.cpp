#include "KladdenblattGrafikUnit.h"

#include <QApplication>
#include <QScreen>

#include <csignal>

int main(int argc, char* argv[]) {
    // A file-size limit must show as a failed save, not end the program.
    std::signal(SIGXFSZ, SIG_IGN);
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("kladdenblatt"));
    QApplication::setApplicationDisplayName(QStringLiteral("Kladdenblatt"));
    QApplication::setDesktopFileName(QStringLiteral("kladdenblatt"));

    TKladdenblattForm Fenster;
    // Centred on the screen when first shown.
    if (const QScreen* schirm = Fenster.screen()) {
        Fenster.move(schirm->availableGeometry().center() - Fenster.rect().center());
    }
    Fenster.show();
    return QApplication::exec();
}
