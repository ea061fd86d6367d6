#include "KladdenblattGrafikUnit.h"

#include <QApplication>

#include <csignal>

int main(int argc, char* argv[]) {
    // A file-size limit must show as a failed save, not end the program.
    std::signal(SIGXFSZ, SIG_IGN);
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("kladdenblatt"));
    QApplication::setApplicationDisplayName(QStringLiteral("Kladdenblatt"));
    QApplication::setDesktopFileName(QStringLiteral("kladdenblatt"));

    TKladdenblattForm Fenster;
    Fenster.show();
    return QApplication::exec();
}
