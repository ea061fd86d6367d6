// The window tests need a QApplication before the first widget; GoogleTest
// runs inside it. The offscreen platform is the default so that the tests
// run without a display.
#include "Deutsch.h"

#include <QApplication>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include <unistd.h>

int main(int argc, char** argv) {
    if (std::getenv("QT_QPA_PLATFORM") == nullptr) {
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
    }
    // The program speaks German in any locale; the tests run in one that is
    // not German to prove it.
    setenv("LANG", "C.UTF-8", 1);
    unsetenv("LC_ALL");
    unsetenv("LC_MESSAGES");
    unsetenv("LANGUAGE");
    // The window remembers the switch of the rules in its settings; the tests
    // keep theirs in a folder of their own, never in the user's.
    char konfig[] = "/tmp/kladde_ui_konfigXXXXXX";
    if (mkdtemp(konfig) == nullptr) {
        std::perror("mkdtemp");
        return 1;
    }
    setenv("XDG_CONFIG_HOME", konfig, 1);
    QApplication app(argc, argv);
    if (!SprichDeutsch()) {
        std::fputs("Qt's German translation is not in the program.\n", stderr);
        return 1;
    }
    ::testing::InitGoogleTest(&argc, argv);
    const int ergebnis = RUN_ALL_TESTS();
    std::filesystem::remove_all(konfig);
    return ergebnis;
}
