// Ctrl+V on a large X clipboard: starts the program, lets a clipboard owner
// (tests/xvfb/Ablagebesitzer.h) offer GROESSE bytes of PGN games, presses
// Ctrl+V and reports, as "ms base_kib peak_kib sent_bytes", the time from the
// key to the next window the program maps (the refusal box or the list of
// games), the peak resident memory (VmHWM) before the key and after it, and
// how much the owner handed over. ANKUENDIGUNG is the size the owner names
// for its increments (0: the real size).
#include "Ablagebesitzer.h"

#include "PeakKib.h"

#include <xcb/xcb.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

// The next window mapped on the display, within 30 s; 0 when none.
xcb_window_t NaechstesFenster(xcb_connection_t* x) {
    const auto ende = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (std::chrono::steady_clock::now() < ende) {
        xcb_generic_event_t* e = xcb_poll_for_event(x);
        if (e == nullptr) {
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            continue;
        }
        const bool gemappt = (e->response_type & 0x7f) == XCB_MAP_NOTIFY;
        const xcb_window_t f = reinterpret_cast<xcb_map_notify_event_t*>(e)->window;
        std::free(e);
        if (gemappt) {
            return f;
        }
    }
    return 0;
}

const std::string Partie = "[Event \"Vereinsmeisterschaft\"]\n[White \"Anna\"]\n[Black \"Bernd\"]\n"
                           "[Result \"*\"]\n\n1. e4 e5 2. Nf3 Nc6 3. Bb5 a6 *\n\n";

} // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "Aufruf: %s PROGRAMM GROESSE ANKUENDIGUNG\n", argv[0]);
        return 2;
    }
    const std::size_t groesse = std::stoull(argv[2]);
    const auto ankuendigung = static_cast<std::uint32_t>(std::stoul(argv[3]));
    xcb_connection_t* x = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(x)) {
        std::fprintf(stderr, "Keine Verbindung zum X-Server (DISPLAY).\n");
        return 2;
    }
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(x)).data;
    const std::uint32_t maske = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(x, screen->root, XCB_CW_EVENT_MASK, &maske);
    xcb_flush(x);

    const pid_t pid = fork();
    if (pid == 0) {
        execl(argv[1], argv[1], nullptr);
        _exit(127);
    }
    const xcb_window_t fenster = NaechstesFenster(x);
    std::this_thread::sleep_for(std::chrono::milliseconds(700));
    const long vorher = PeakKib(pid);

    TAblagebesitzer besitzer(
        std::getenv("DISPLAY"), groesse,
        [](std::size_t Anfang, std::size_t Laenge) {
            std::string t(Laenge, ' ');
            for (std::size_t i = 0; i < Laenge; ++i) {
                t[i] = Partie[(Anfang + i) % Partie.size()];
            }
            return t;
        },
        ankuendigung);
    const std::string taste =
        "xdotool windowfocus --sync " + std::to_string(fenster) + " key ctrl+v";
    const auto start = std::chrono::steady_clock::now();
    const int r = std::system(taste.c_str());
    const xcb_window_t neu = r == 0 ? NaechstesFenster(x) : 0;
    const double ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    const long danach = PeakKib(pid);
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
    xcb_disconnect(x);
    std::printf("%.0f %ld %ld %zu\n", neu != 0 ? ms : -1.0, vorher, danach, besitzer.Gesendet());
    return neu != 0 ? 0 : 1;
}
