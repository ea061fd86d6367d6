#pragma once
// A clipboard owner as other X programs are: on a connection of its own it
// owns CLIPBOARD and hands its text over as UTF8_STRING, a large one in
// increments (INCR) of 256 KiB, each sent when the requestor has deleted the
// one before. The text is made piece by piece as it is sent, so a 100 MB
// clipboard costs the test no memory. It counts the bytes handed over.
#include <xcb/xcb.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include <poll.h>

class TAblagebesitzer {
public:
    // `Text(Anfang, Laenge)` gives that part of a text of `Groesse` bytes.
    // `Ankuendigung` is the lower bound an INCR transfer names (the real size
    // when it is not given; some owners name less).
    TAblagebesitzer(const std::string& Display, std::size_t Groesse,
                    std::function<std::string(std::size_t, std::size_t)> Text,
                    std::uint32_t Ankuendigung = 0)
        : groesse_(Groesse), text_(std::move(Text)),
          ankuendigung_(Ankuendigung != 0 ? Ankuendigung
                                          : static_cast<std::uint32_t>(
                                                std::min<std::size_t>(Groesse, 0xFFFFFFFFu))) {
        c_ = xcb_connect(Display.c_str(), nullptr);
        const xcb_screen_t* bildschirm = xcb_setup_roots_iterator(xcb_get_setup(c_)).data;
        fenster_ = xcb_generate_id(c_);
        xcb_create_window(c_, XCB_COPY_FROM_PARENT, fenster_, bildschirm->root, 0, 0, 1, 1, 0,
                          XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, 0, nullptr);
        ablage_ = Atom("CLIPBOARD");
        ziele_ = Atom("TARGETS");
        utf8_ = Atom("UTF8_STRING");
        incr_ = Atom("INCR");
        xcb_set_selection_owner(c_, fenster_, ablage_, XCB_CURRENT_TIME);
        xcb_flush(c_);
        faden_ = std::thread([this] { Lauf(); });
    }
    ~TAblagebesitzer() {
        halt_ = true;
        faden_.join();
        xcb_disconnect(c_);
    }
    TAblagebesitzer(const TAblagebesitzer&) = delete;
    TAblagebesitzer& operator=(const TAblagebesitzer&) = delete;

    [[nodiscard]] std::size_t Gesendet() const { return gesendet_; }
    // Whether it still owns the clipboard (a copy elsewhere takes it away).
    [[nodiscard]] bool Besitzt() const { return !verloren_; }

private:
    static constexpr std::size_t Stueck = 256 * 1024;

    xcb_atom_t Atom(const char* Name) {
        auto* a = xcb_intern_atom_reply(
            c_, xcb_intern_atom(c_, 0, static_cast<std::uint16_t>(std::strlen(Name)), Name),
            nullptr);
        const xcb_atom_t atom = a != nullptr ? a->atom : xcb_atom_t{XCB_ATOM_NONE};
        std::free(a);
        return atom;
    }
    void Melde(const xcb_selection_request_event_t& r, xcb_atom_t Eigenschaft) {
        xcb_selection_notify_event_t n{};
        n.response_type = XCB_SELECTION_NOTIFY;
        n.time = r.time;
        n.requestor = r.requestor;
        n.selection = r.selection;
        n.target = r.target;
        n.property = Eigenschaft;
        xcb_send_event(c_, 0, r.requestor, XCB_EVENT_MASK_NO_EVENT,
                       reinterpret_cast<const char*>(&n));
    }
    void Sende(std::size_t Laenge) {
        const std::string t = text_(stelle_, Laenge);
        xcb_change_property(c_, XCB_PROP_MODE_REPLACE, an_, eigenschaft_, utf8_, 8,
                            static_cast<std::uint32_t>(t.size()), t.data());
        stelle_ += t.size();
        gesendet_ += t.size();
    }
    void Lauf() {
        bool uebertragung = false;
        while (!halt_) {
            xcb_flush(c_);
            pollfd p{xcb_get_file_descriptor(c_), POLLIN, 0};
            ::poll(&p, 1, 20);
            while (xcb_generic_event_t* e = xcb_poll_for_event(c_)) {
                const int art = e->response_type & 0x7F;
                if (art == 0) {
                    uebertragung = false; // the requestor's window is gone
                } else if (art == XCB_SELECTION_CLEAR) {
                    verloren_ = true;
                } else if (art == XCB_SELECTION_REQUEST) {
                    const auto& r = *reinterpret_cast<xcb_selection_request_event_t*>(e);
                    if (r.target == ziele_) {
                        const xcb_atom_t ziele[] = {ziele_, utf8_};
                        xcb_change_property(c_, XCB_PROP_MODE_REPLACE, r.requestor, r.property,
                                            XCB_ATOM_ATOM, 32, 2, ziele);
                        Melde(r, r.property);
                    } else if (r.target != utf8_ || uebertragung) {
                        Melde(r, XCB_ATOM_NONE);
                    } else if (groesse_ <= Stueck) {
                        an_ = r.requestor;
                        eigenschaft_ = r.property;
                        stelle_ = 0;
                        Sende(groesse_);
                        Melde(r, r.property);
                    } else {
                        an_ = r.requestor;
                        eigenschaft_ = r.property;
                        stelle_ = 0;
                        const std::uint32_t maske = XCB_EVENT_MASK_PROPERTY_CHANGE;
                        xcb_change_window_attributes(c_, an_, XCB_CW_EVENT_MASK, &maske);
                        xcb_change_property(c_, XCB_PROP_MODE_REPLACE, an_, eigenschaft_, incr_, 32,
                                            1, &ankuendigung_);
                        Melde(r, r.property);
                        uebertragung = true;
                    }
                } else if (art == XCB_PROPERTY_NOTIFY && uebertragung) {
                    const auto& n = *reinterpret_cast<xcb_property_notify_event_t*>(e);
                    if (n.window == an_ && n.atom == eigenschaft_ &&
                        n.state == XCB_PROPERTY_DELETE) {
                        // Each deletion asks for the next piece; an empty one ends.
                        const std::size_t rest = groesse_ - stelle_;
                        Sende(std::min(rest, Stueck));
                        uebertragung = rest > 0;
                    }
                }
                std::free(e);
            }
        }
    }

    std::size_t groesse_;
    std::function<std::string(std::size_t, std::size_t)> text_;
    std::uint32_t ankuendigung_;
    xcb_connection_t* c_ = nullptr;
    xcb_window_t fenster_ = 0;
    xcb_atom_t ablage_ = 0, ziele_ = 0, utf8_ = 0, incr_ = 0;
    xcb_window_t an_ = 0;
    xcb_atom_t eigenschaft_ = 0;
    std::size_t stelle_ = 0; // where the transfer under way stands
    std::atomic<std::size_t> gesendet_{0};
    std::atomic<bool> verloren_{false};
    std::atomic<bool> halt_{false};
    std::thread faden_;
};
