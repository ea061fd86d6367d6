// The built program in a real X window: start it under Xvfb, click
// "(neues) Spiel starten" and look at what the screen shows.
#include "Ablagebesitzer.h"

#include <xcb/xcb.h>

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using namespace std::chrono_literals;

pid_t Starte(const std::vector<std::string>& Aufruf, int StdoutFd = -1) {
    const pid_t pid = fork();
    if (pid == 0) {
        if (StdoutFd >= 0) {
            dup2(StdoutFd, 3);
        }
        std::vector<char*> argv;
        for (const auto& a : Aufruf) {
            argv.push_back(const_cast<char*>(a.c_str()));
        }
        argv.push_back(nullptr);
        execvp(argv[0], argv.data());
        _exit(127);
    }
    return pid;
}

void Beende(pid_t pid) {
    if (pid > 0) {
        kill(pid, SIGTERM);
        waitpid(pid, nullptr, 0);
    }
}

bool Vorhanden(const char* Programm) {
    return std::system((std::string("command -v ") + Programm + " >/dev/null 2>&1").c_str()) == 0;
}

std::string Ausgabe(const std::string& Befehl) {
    std::string text;
    if (FILE* f = popen(Befehl.c_str(), "r")) {
        char puffer[256];
        while (fgets(puffer, sizeof puffer, f) != nullptr) {
            text += puffer;
        }
        pclose(f);
    }
    return text;
}

// A text property of a window, as its bytes.
std::string Eigenschaft(xcb_connection_t* x, xcb_window_t Fenster, const std::string& Name) {
    xcb_intern_atom_reply_t* atom = xcb_intern_atom_reply(
        x, xcb_intern_atom(x, 1, static_cast<std::uint16_t>(Name.size()), Name.c_str()), nullptr);
    if (atom == nullptr) {
        return "(no atom " + Name + ")";
    }
    std::string text;
    if (xcb_get_property_reply_t* wert = xcb_get_property_reply(
            x, xcb_get_property(x, 0, Fenster, atom->atom, XCB_GET_PROPERTY_TYPE_ANY, 0, 1024),
            nullptr)) {
        text.assign(static_cast<const char*>(xcb_get_property_value(wert)),
                    static_cast<std::size_t>(xcb_get_property_value_length(wert)));
        std::free(wert);
    }
    std::free(atom);
    return text;
}

class EchtesFenster : public ::testing::Test {
protected:
    void SetUp() override {
        if (!Vorhanden("Xvfb") || !Vorhanden("xdotool")) {
            GTEST_SKIP() << "Xvfb oder xdotool fehlt: ./scripts/setup.sh installiert sie.";
        }
        // Xvfb picks a free display and writes its number to fd 3.
        int rohr[2];
        ASSERT_EQ(pipe(rohr), 0);
        // -noreset: by default the server resets whenever its last client
        // leaves, and a program connecting during such a reset (while xdotool
        // polls for its window) is turned away.
        Xvfb = Starte({"Xvfb", "-displayfd", "3", "-noreset", "-screen", "0", "640x520x24",
                       "-nolisten", "tcp"},
                      rohr[1]);
        close(rohr[1]);
        // It writes the number and a newline once it takes connections.
        std::string nummer;
        char c = 0;
        while (read(rohr[0], &c, 1) == 1 && c != '\n') {
            nummer += c;
        }
        close(rohr[0]);
        ASSERT_FALSE(nummer.empty()) << "Xvfb did not start";
        Display = ":" + nummer;
        setenv("DISPLAY", Display.c_str(), 1);
        setenv("QT_QPA_PLATFORM", "xcb",
               1); // the suite runs offscreen; this test needs the real thing
        // The program is ended by a signal, which leaves its game in the
        // journal: that belongs in a folder of the test's own, not the user's.
        std::string zustand = testing::TempDir() + "kladde-zustand-XXXXXX";
        ASSERT_NE(mkdtemp(zustand.data()), nullptr);
        Zustandsordner = zustand;
        setenv("XDG_STATE_HOME", Zustandsordner.c_str(), 1);
    }
    void TearDown() override {
        Beende(Programm);
        Beende(Xvfb);
        if (!Zustandsordner.empty()) {
            std::filesystem::remove_all(Zustandsordner);
        }
    }

    // The program's visible windows, as xdotool names them.
    [[nodiscard]] std::vector<std::string> SichtbareFenster() const {
        std::vector<std::string> ids;
        std::string zeile;
        for (const char c : Ausgabe("xdotool search --onlyvisible --pid " +
                                    std::to_string(Programm) + " 2>/dev/null")) {
            if (c != '\n') {
                zeile += c;
            } else if (!zeile.empty()) {
                ids.push_back(zeile);
                zeile.clear();
            }
        }
        return ids;
    }
    // Starts the program and waits for its main window. Every wait here allows
    // 15 s, so that a machine busy with other tests does not fail them.
    // What became of the program and the X server, for a failure message.
    [[nodiscard]] std::string Zustand() const {
        const auto von = [](pid_t Pid) -> std::string {
            int status = 0;
            if (Pid <= 0 || waitpid(Pid, &status, WNOHANG) == 0) {
                return "running";
            }
            return WIFEXITED(status) ? "exited with " + std::to_string(WEXITSTATUS(status))
                                     : "killed by signal " + std::to_string(WTERMSIG(status));
        };
        return "program " + von(Programm) + ", Xvfb on " + Display + " " + von(Xvfb);
    }
    std::string StarteProgramm() {
        Programm = Starte({KLADDENBLATT_PROGRAMM});
        for (int i = 0; i < 300; ++i) {
            if (const auto ids = SichtbareFenster(); !ids.empty()) {
                return ids.front();
            }
            std::this_thread::sleep_for(50ms);
        }
        return {};
    }

    // The window's 414 × 450 pixels as 0xRRGGBB, taken again and again until
    // `Fertig` accepts them or 15 s have passed: drawing takes its time on a
    // busy machine.
    using TBild = std::vector<std::uint32_t>;
    static TBild WarteAufBild(xcb_connection_t* x, xcb_window_t Id,
                              const std::function<bool(const TBild&)>& Fertig) {
        TBild bild;
        for (int i = 0; i < 300; ++i) {
            if (i > 0) {
                std::this_thread::sleep_for(50ms);
            }
            xcb_get_image_reply_t* antwort = xcb_get_image_reply(
                x, xcb_get_image(x, XCB_IMAGE_FORMAT_Z_PIXMAP, Id, 0, 0, 414, 450, ~0u), nullptr);
            if (antwort == nullptr) {
                continue;
            }
            const auto* daten = xcb_get_image_data(antwort);
            bild.resize(414 * 450);
            for (std::size_t k = 0; k < bild.size(); ++k) {
                const auto* p = daten + k * 4;
                bild[k] = (std::uint32_t{p[2]} << 16) | (std::uint32_t{p[1]} << 8) | p[0];
            }
            std::free(antwort);
            if (Fertig(bild)) {
                break;
            }
        }
        return bild;
    }
    // The pixel at (dx, dy) in the cell of square (f, r), which starts at
    // (10 + 49 f, 50 + 49 (8 − r)) in the window.
    static std::uint32_t Zelle(const TBild& Bild, int f, int r, int dx, int dy) {
        return Bild[static_cast<std::size_t>((50 + 49 * (8 - r) + dy) * 414 + 10 + 49 * f + dx)];
    }

    pid_t Xvfb = -1;
    pid_t Programm = -1;
    std::string Display;
    std::string Zustandsordner; // XDG_STATE_HOME of the program
};

TEST_F(EchtesFenster, NewGameShowsTheStartingPosition) {
    const std::string fenster = StarteProgramm();
    ASSERT_FALSE(fenster.empty()) << "the window did not appear: " << Zustand();

    // The "(neues) Spiel starten" button sits at (56, 8) with its 23 × 22 pixels.
    ASSERT_EQ(std::system(("xdotool mousemove --window " + fenster + " 67 19 click 1").c_str()), 0);

    xcb_connection_t* x = xcb_connect(Display.c_str(), nullptr);
    ASSERT_FALSE(xcb_connection_has_error(x));
    const auto id = static_cast<xcb_window_t>(std::stoul(fenster));

    // A window manager shows _NET_WM_NAME where there is one, older ones WM_NAME.
    EXPECT_EQ(Eigenschaft(x, id, "_NET_WM_NAME"), "Kladdenblattprogramm");
    EXPECT_EQ(Eigenschaft(x, id, "WM_NAME"), "Kladdenblattprogramm");

    const auto gezeichnet = [](const TBild& b) {
        return Zelle(b, 0, 3, 24, 24) == 0x000000u && Zelle(b, 1, 3, 24, 24) == 0xFFFFFFu &&
               Zelle(b, 0, 1, 1, 1) == 0x000000u && Zelle(b, 0, 1, 24, 40) == 0xFFFFFFu &&
               Zelle(b, 3, 8, 1, 1) == 0x000000u;
    };
    const TBild bild = WarteAufBild(x, id, gezeichnet);
    xcb_disconnect(x);
    ASSERT_EQ(bild.size(), 414u * 450u);

    // Keep the screenshot for people to look at.
    {
        std::ofstream ppm("echtes-fenster.ppm", std::ios::binary);
        ppm << "P6\n414 450\n255\n";
        for (const std::uint32_t c : bild) {
            ppm.put(static_cast<char>(c >> 16))
                .put(static_cast<char>(c >> 8))
                .put(static_cast<char>(c));
        }
    }

    EXPECT_EQ(Zelle(bild, 0, 3, 24, 24), 0x000000u) << "A3 is an empty black square";
    EXPECT_EQ(Zelle(bild, 1, 3, 24, 24), 0xFFFFFFu) << "B3 is an empty white square";
    EXPECT_EQ(Zelle(bild, 0, 1, 1, 1), 0x000000u) << "A1 is black behind its rook";
    EXPECT_EQ(Zelle(bild, 0, 1, 24, 40), 0xFFFFFFu) << "the white rook's body on A1";
    EXPECT_EQ(Zelle(bild, 3, 8, 1, 1), 0x000000u) << "the black queen's square D8 is black";
}

// Waits up to five seconds for the visible windows that `xdotool search` finds.
std::vector<std::string> Fenster(const std::string& Suche, std::size_t Anzahl) {
    std::vector<std::string> ids;
    for (int i = 0; i < 300 && ids.size() < Anzahl; ++i) {
        std::this_thread::sleep_for(50ms);
        ids.clear();
        const std::string text = Ausgabe("xdotool search --onlyvisible " + Suche + " 2>/dev/null");
        for (std::size_t a = 0, e; (e = text.find('\n', a)) != std::string::npos; a = e + 1) {
            ids.push_back(text.substr(a, e - a));
        }
    }
    return ids;
}

TEST_F(EchtesFenster, AGameOnTheCommandLineIsOpenedInTheShownWindow) {
    // Black to move after 1. e4 on the otherwise starting board.
    const std::string datei =
        testing::TempDir() + "kommandozeile-" + std::to_string(getpid()) + ".brt";
    {
        std::string b{3, 0, 0, 0, 1, 1, 1, 0};
        const char reihe1[] = {0, 1, 2, 3, 4, 2, 1, 0};
        for (int f = 0; f < 8; ++f) {
            for (int r = 1; r <= 8; ++r) {
                const bool e4 = f == 4 && r == 4;
                const bool e2 = f == 4 && r == 2;
                const char figur = r == 1 || r == 8                  ? reihe1[f]
                                   : (r == 2 && !e2) || r == 7 || e4 ? 5
                                                                     : 6;
                const char farbe = figur == 6 ? 2 : r <= 4 ? 0 : 1;
                b += {figur, farbe};
            }
        }
        b += std::string(2232, '\0');
        std::ofstream(datei, std::ios::binary) << b;
    }
    Programm = Starte({KLADDENBLATT_PROGRAMM, datei});
    const auto haupt = Fenster("--name '^Kladdenblattprogramm$'", 1);
    ASSERT_EQ(haupt.size(), 1u) << "the window did not appear: " << Zustand();

    xcb_connection_t* x = xcb_connect(Display.c_str(), nullptr);
    ASSERT_FALSE(xcb_connection_has_error(x));
    const auto gezeichnet = [](const TBild& b) {
        return Zelle(b, 4, 4, 24, 40) == 0xFFFFFFu && Zelle(b, 4, 2, 24, 40) == 0xFFFFFFu &&
               Zelle(b, 0, 3, 24, 24) == 0x000000u;
    };
    const TBild bild = WarteAufBild(x, static_cast<xcb_window_t>(std::stoul(haupt[0])), gezeichnet);
    xcb_disconnect(x);
    ASSERT_EQ(bild.size(), 414u * 450u);
    EXPECT_EQ(Zelle(bild, 4, 4, 24, 40), 0xFFFFFFu)
        << "the white pawn's body on E4, drawn without a click";
    EXPECT_EQ(Zelle(bild, 4, 2, 24, 40), 0xFFFFFFu) << "E2 is an empty white square";
    EXPECT_EQ(Zelle(bild, 0, 3, 24, 24), 0x000000u) << "A3 is an empty black square";
    std::remove(datei.c_str());
}

TEST_F(EchtesFenster, AMissingGameOnTheCommandLineIsReportedOverTheWindow) {
    Programm = Starte({KLADDENBLATT_PROGRAMM, "/gibt/es/nicht.brt"});
    ASSERT_EQ(Fenster("--name '^Kladdenblattprogramm$'", 1).size(), 1u);
    // The window and the error box, which Qt marks with the program's process id.
    EXPECT_EQ(Fenster("--pid " + std::to_string(Programm), 2).size(), 2u)
        << "no error box beside the window";
}

// The title bar of each dialog reads its own title and nothing after it.
TEST_F(EchtesFenster, DialogTitlesAsTheWindowManagerSeesThem) {
    const struct {
        int Knopf; // left edge of the tool button
        const char* Titel;
    } faelle[] = {{8, "Öffnen"}, {32, "Speichern unter"}, {384, "Bestätigung"}};
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.Titel);
        const std::string fenster = StarteProgramm();
        ASSERT_FALSE(fenster.empty()) << "the window did not appear: " << Zustand();
        ASSERT_EQ(std::system(("xdotool mousemove --window " + fenster + " " +
                               std::to_string(f.Knopf + 11) + " 19 click 1")
                                  .c_str()),
                  0);
        xcb_connection_t* x = xcb_connect(Display.c_str(), nullptr);
        ASSERT_FALSE(xcb_connection_has_error(x));
        std::vector<std::string> titel;
        bool gefunden = false;
        for (int i = 0; i < 300 && !gefunden; ++i) {
            std::this_thread::sleep_for(50ms);
            titel.clear();
            for (const auto& id : SichtbareFenster()) {
                titel.push_back(
                    Eigenschaft(x, static_cast<xcb_window_t>(std::stoul(id)), "_NET_WM_NAME"));
                gefunden = gefunden || titel.back() == f.Titel;
            }
        }
        xcb_disconnect(x);
        std::string gesehen;
        for (const auto& t : titel) {
            gesehen += "\"" + t + "\" ";
        }
        EXPECT_TRUE(gefunden) << "windows seen: " << gesehen;
        Beende(Programm);
        Programm = -1;
    }
}

// The clipboard's text as another program asks for it, for a small text.
std::string AblageText(const std::string& Display) {
    xcb_connection_t* x = xcb_connect(Display.c_str(), nullptr);
    const auto atom = [x](const char* Name) {
        auto* a = xcb_intern_atom_reply(
            x, xcb_intern_atom(x, 0, static_cast<std::uint16_t>(std::strlen(Name)), Name), nullptr);
        const xcb_atom_t id = a != nullptr ? a->atom : xcb_atom_t{XCB_ATOM_NONE};
        std::free(a);
        return id;
    };
    const xcb_window_t f = xcb_generate_id(x);
    xcb_create_window(x, XCB_COPY_FROM_PARENT, f,
                      xcb_setup_roots_iterator(xcb_get_setup(x)).data->root, 0, 0, 1, 1, 0,
                      XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, 0, nullptr);
    const xcb_atom_t eigenschaft = atom("KLADDE_TEST");
    xcb_convert_selection(x, f, atom("CLIPBOARD"), atom("UTF8_STRING"), eigenschaft,
                          XCB_CURRENT_TIME);
    xcb_flush(x);
    std::string text;
    for (int i = 0; i < 300; ++i) {
        xcb_generic_event_t* e = xcb_poll_for_event(x);
        if (e == nullptr) {
            std::this_thread::sleep_for(20ms);
            continue;
        }
        const bool da = (e->response_type & 0x7F) == XCB_SELECTION_NOTIFY;
        std::free(e);
        if (da) {
            if (auto* w = xcb_get_property_reply(
                    x,
                    xcb_get_property(x, 0, f, eigenschaft, XCB_GET_PROPERTY_TYPE_ANY, 0, 1 << 20),
                    nullptr)) {
                text.assign(static_cast<const char*>(xcb_get_property_value(w)),
                            static_cast<std::size_t>(xcb_get_property_value_length(w)));
                std::free(w);
            }
            break;
        }
    }
    xcb_disconnect(x);
    return text;
}

// A game as PGN with a long comment, so that the owner sends it in pieces.
std::string PgnStueck(std::size_t Anfang, std::size_t Laenge, std::size_t Groesse) {
    const std::string kopf = "[White \"Anna\"]\n\n1. e4 {";
    const std::string schluss = "} e5 2. Nf3 *\n";
    std::string t(Laenge, 'k');
    for (std::size_t i = Anfang; i < std::min(Anfang + Laenge, kopf.size()); ++i) {
        t[i - Anfang] = kopf[i];
    }
    for (std::size_t i = std::max(Anfang, Groesse - schluss.size()); i < Anfang + Laenge; ++i) {
        t[i - Anfang] = schluss[i - (Groesse - schluss.size())];
    }
    return t;
}

// Ctrl+V reads the X clipboard itself, in the owner's increments: a game sent
// in pieces stands in the window afterwards (Ctrl+C hands it back as PGN).
TEST_F(EchtesFenster, APasteComesInPiecesFromTheClipboardsOwner) {
    const std::string fenster = StarteProgramm();
    ASSERT_FALSE(fenster.empty()) << "the window did not appear: " << Zustand();
    constexpr std::size_t groesse = 700 * 1024;
    TAblagebesitzer besitzer(
        Display, groesse, [](std::size_t a, std::size_t l) { return PgnStueck(a, l, groesse); }, 1);
    ASSERT_EQ(std::system(("xdotool windowfocus --sync " + fenster + " key ctrl+v").c_str()), 0);
    for (int i = 0; i < 300 && besitzer.Gesendet() < groesse; ++i) {
        std::this_thread::sleep_for(50ms);
    }
    EXPECT_EQ(besitzer.Gesendet(), groesse);
    ASSERT_EQ(std::system(("xdotool windowfocus --sync " + fenster + " key ctrl+c").c_str()), 0);
    for (int i = 0; i < 300 && besitzer.Besitzt(); ++i) {
        std::this_thread::sleep_for(50ms);
    }
    const std::string pgn = AblageText(Display);
    EXPECT_NE(pgn.find("[White \"Anna\"]"), std::string::npos) << pgn.substr(0, 300);
    EXPECT_NE(pgn.find("1. e4 e5 2. Nf3"), std::string::npos) << pgn.substr(0, 300);
    EXPECT_EQ(SichtbareFenster().size(), 1u) << "a box beside the window";
}

// 100 MB: refused once its owner names the size, or once 64 MiB have come,
// with one box; never read whole.
TEST_F(EchtesFenster, AHugeClipboardIsRefusedBeforeItIsAllRead) {
    constexpr std::size_t groesse = 100'000'000;
    constexpr std::size_t grenze = std::size_t{64} << 20;
    const struct {
        const char* Name;
        std::uint32_t Ankuendigung;
        std::size_t HoechstensGesendet;
    } faelle[] = {
        {"the owner names the size", 0, 0},
        {"the owner names less", 1, grenze + 256 * 1024},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.Name);
        const std::string fenster = StarteProgramm();
        ASSERT_FALSE(fenster.empty()) << "the window did not appear: " << Zustand();
        TAblagebesitzer besitzer(
            Display, groesse, [](std::size_t a, std::size_t l) { return PgnStueck(a, l, groesse); },
            f.Ankuendigung);
        ASSERT_EQ(std::system(("xdotool windowfocus --sync " + fenster + " key ctrl+v").c_str()),
                  0);
        std::size_t gezaehlt = 0;
        // 64 MiB in pieces take a while on a machine busy with other tests.
        for (int i = 0; i < 1200 && gezaehlt < 2; ++i) {
            std::this_thread::sleep_for(50ms);
            gezaehlt = SichtbareFenster().size();
        }
        EXPECT_EQ(gezaehlt, 2u) << "one box beside the window: " << Zustand();
        EXPECT_LE(besitzer.Gesendet(), f.HoechstensGesendet);
        Beende(Programm);
        Programm = -1;
    }
}

} // namespace
