#include "Aufruf.h"
#include "Deutsch.h"
#include "KladdenblattGrafikUnit.h"
#include "SitzungsJournal.h"

#include <QApplication>
#include <QScreen>

#include <csignal>

int main(int argc, char* argv[]) {
    // A file-size limit must show as a failed save, not end the program.
    std::signal(SIGXFSZ, SIG_IGN);
    // Help, version and wrong calls are answered without a display.
    const TAufruf aufruf = LiesAufruf(argc, argv);
    if (aufruf.Art != TAufruf::TArt::Start) {
        return BeantworteAufruf(aufruf);
    }
    // Qt sees only its own options, so a game file is never taken for one.
    std::vector<std::string> qtText = aufruf.QtArgumente;
    std::vector<char*> qtArgv;
    for (std::string& a : qtText) {
        qtArgv.push_back(a.data());
    }
    qtArgv.push_back(nullptr);
    int qtArgc = static_cast<int>(qtText.size());

    QApplication app(qtArgc, qtArgv.data());
    QApplication::setApplicationName(QStringLiteral("kladdenblatt"));
    QApplication::setDesktopFileName(QStringLiteral("kladdenblatt"));
    SprichDeutsch();

    TKladdenblattForm Fenster;
    // Centred on the screen when first shown.
    if (const QScreen* schirm = Fenster.screen()) {
        Fenster.move(schirm->availableGeometry().center() - Fenster.rect().center());
    }
    Fenster.show();
    // An unsaved game left by a crash is offered before anything else happens.
    Fenster.StarteJournal(NutzerJournalOrdner());
    if (aufruf.Datei) {
        Fenster.OeffneBeimStart(*aufruf.Datei);
    }
    return QApplication::exec();
}
