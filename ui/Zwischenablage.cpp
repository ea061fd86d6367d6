#include "Zwischenablage.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QString>

#include <optional>

#ifdef KLADDE_XCB
#include <xcb/xcb.h>

#include <chrono>
#include <cstdlib>
#include <memory>

#include <poll.h>
#endif

bool TAblageSammler::Angekuendigt(std::size_t Groesse) {
    zuviel_ = zuviel_ || Groesse > hoechstens_;
    return !zuviel_;
}

bool TAblageSammler::Stueck(std::string_view Stueck) {
    if (zuviel_) {
        return false;
    }
    if (Stueck.size() > hoechstens_ - groesse_) {
        zuviel_ = true;
        stuecke_.clear();
        stuecke_.shrink_to_fit();
        return false;
    }
    groesse_ += Stueck.size();
    stuecke_.emplace_back(Stueck);
    return true;
}

std::string TAblageSammler::Text() {
    std::string text;
    if (stuecke_.size() == 1) {
        text = std::move(stuecke_.front());
    } else {
        text.reserve(groesse_);
        for (std::string& s : stuecke_) {
            text += s;
            std::string().swap(s);
        }
    }
    stuecke_.clear();
    groesse_ = 0;
    return text;
}

#ifdef KLADDE_XCB
namespace {

using namespace std::chrono_literals;

// One request reads at most 1 MiB (in 4-byte units, as the protocol counts).
constexpr std::uint32_t StueckWorte = std::uint32_t{1} << 18;
// An owner that stops answering is given up after this, so Ctrl+V never hangs.
constexpr auto Geduld = 5s;

template <class T> using TAntwort = std::unique_ptr<T, decltype(&std::free)>;

template <class T> TAntwort<T> Antwort(T* Zeiger) {
    return {Zeiger, &std::free};
}

class TX {
public:
    TX() : c_(xcb_connect(nullptr, &bildschirm_)) {}
    ~TX() { xcb_disconnect(c_); }
    TX(const TX&) = delete;
    TX& operator=(const TX&) = delete;

    [[nodiscard]] bool Ok() const { return xcb_connection_has_error(c_) == 0; }
    [[nodiscard]] xcb_connection_t* C() const { return c_; }

    xcb_atom_t Atom(const char* Name) const {
        const auto a = Antwort(xcb_intern_atom_reply(
            c_,
            xcb_intern_atom(c_, 0, static_cast<std::uint16_t>(std::string_view(Name).size()), Name),
            nullptr));
        return a ? a->atom : xcb_atom_t{XCB_ATOM_NONE};
    }

    // A window of our own that never shows, to receive the text on.
    xcb_window_t Fenster() const {
        xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(c_));
        for (int i = 0; i < bildschirm_ && it.rem > 1; ++i) {
            xcb_screen_next(&it);
        }
        const xcb_window_t f = xcb_generate_id(c_);
        const std::uint32_t maske = XCB_EVENT_MASK_PROPERTY_CHANGE;
        xcb_create_window(c_, XCB_COPY_FROM_PARENT, f, it.data->root, 0, 0, 1, 1, 0,
                          XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK,
                          &maske);
        return f;
    }

    // The next event that `Passt` takes, within Geduld; nothing when none came.
    template <class P> TAntwort<xcb_generic_event_t> Warte(const P& Passt) const {
        xcb_flush(c_);
        const auto ende = std::chrono::steady_clock::now() + Geduld;
        for (;;) {
            while (auto e = Antwort(xcb_poll_for_event(c_))) {
                if (Passt(*e)) {
                    return e;
                }
            }
            const auto rest = std::chrono::duration_cast<std::chrono::milliseconds>(
                ende - std::chrono::steady_clock::now());
            if (!Ok() || rest <= 0ms) {
                return Antwort<xcb_generic_event_t>(nullptr);
            }
            pollfd p{xcb_get_file_descriptor(c_), POLLIN, 0};
            ::poll(&p, 1, static_cast<int>(rest.count()));
        }
    }

private:
    int bildschirm_ = 0;
    xcb_connection_t* c_;
};

// Reads the property whole, piece by piece, into `Sammler`, and deletes it
// once it is all taken, which asks an incremental owner for the next one. A
// refused one stays, so the owner sends nothing more. False when it is gone
// or the pieces pass the limit. `Erstes` is the reply to the first piece when
// it was already asked for.
bool LiesEigenschaft(const TX& X, xcb_window_t Fenster, xcb_atom_t Name, TAblageSammler& Sammler,
                     TAntwort<xcb_get_property_reply_t> Erstes, bool Ankuendigen) {
    for (std::uint32_t worte = 0;;) {
        auto a = Erstes ? std::move(Erstes)
                        : Antwort(xcb_get_property_reply(X.C(),
                                                         xcb_get_property(X.C(), 0, Fenster, Name,
                                                                          XCB_GET_PROPERTY_TYPE_ANY,
                                                                          worte, StueckWorte),
                                                         nullptr));
        if (!a || a->format != 8) {
            return a && a->type == XCB_ATOM_NONE && worte == 0; // nothing there: an empty piece
        }
        const auto laenge = static_cast<std::size_t>(xcb_get_property_value_length(a.get()));
        if (Ankuendigen && worte == 0 && !Sammler.Angekuendigt(laenge + a->bytes_after)) {
            return false;
        }
        if (!Sammler.Stueck({static_cast<const char*>(xcb_get_property_value(a.get())), laenge})) {
            return false;
        }
        if (a->bytes_after == 0) {
            xcb_delete_property(X.C(), Fenster, Name);
            return true;
        }
        worte += static_cast<std::uint32_t>(laenge / 4);
    }
}

// The selection converted to `Ziel` on our window; nothing when the owner
// does not give it in that form (or there is none).
std::optional<TAblageText> Umgewandelt(const TX& X, xcb_window_t Fenster, xcb_atom_t Ablage,
                                       xcb_atom_t Ziel, std::size_t Hoechstens) {
    const xcb_atom_t name = X.Atom("KLADDENBLATT_ABLAGE");
    const xcb_atom_t incr = X.Atom("INCR");
    xcb_delete_property(X.C(), Fenster, name);
    xcb_convert_selection(X.C(), Fenster, Ablage, Ziel, name, XCB_CURRENT_TIME);
    const auto antwort = X.Warte([&](const xcb_generic_event_t& e) {
        return (e.response_type & 0x7F) == XCB_SELECTION_NOTIFY &&
               reinterpret_cast<const xcb_selection_notify_event_t&>(e).requestor == Fenster;
    });
    if (!antwort ||
        reinterpret_cast<const xcb_selection_notify_event_t*>(antwort.get())->property ==
            XCB_ATOM_NONE) {
        return std::nullopt;
    }

    TAblageSammler sammler(Hoechstens);
    auto erstes = Antwort(xcb_get_property_reply(
        X.C(), xcb_get_property(X.C(), 0, Fenster, name, XCB_GET_PROPERTY_TYPE_ANY, 0, StueckWorte),
        nullptr));
    if (!erstes) {
        return std::nullopt;
    }
    bool ganz = false;
    if (erstes->type != incr) {
        // All of it lies there already: its size is known before it is read on.
        ganz = LiesEigenschaft(X, Fenster, name, sammler, std::move(erstes), true);
    } else {
        // In increments: the owner's lower bound first, then piece after piece
        // until an empty one, each started by deleting the one before.
        const auto* wert = static_cast<const std::uint32_t*>(xcb_get_property_value(erstes.get()));
        if (xcb_get_property_value_length(erstes.get()) >= 4 && !sammler.Angekuendigt(*wert)) {
            return TAblageText{TAblageArt::ZuGross, {}};
        }
        xcb_delete_property(X.C(), Fenster, name);
        for (;;) {
            const auto neu = X.Warte([&](const xcb_generic_event_t& e) {
                const auto& p = reinterpret_cast<const xcb_property_notify_event_t&>(e);
                return (e.response_type & 0x7F) == XCB_PROPERTY_NOTIFY && p.window == Fenster &&
                       p.atom == name && p.state == XCB_PROPERTY_NEW_VALUE;
            });
            if (!neu) {
                break; // the owner stopped sending
            }
            const std::size_t vorher = sammler.Groesse();
            if (!LiesEigenschaft(X, Fenster, name, sammler, {nullptr, &std::free}, false)) {
                break;
            }
            if (sammler.Groesse() == vorher) {
                ganz = true; // the empty piece ends the transfer
                break;
            }
        }
    }
    if (sammler.Zuviel()) {
        return TAblageText{TAblageArt::ZuGross, {}};
    }
    if (!ganz) {
        return TAblageText{};
    }
    return TAblageText{TAblageArt::Text, sammler.Text()};
}

// Latin-1, as the old STRING form of a selection is, in UTF-8.
std::string Utf8AusLatin1(const std::string& Text) {
    std::string s;
    for (const char c : Text) {
        const auto b = static_cast<unsigned char>(c);
        if (b < 0x80) {
            s += c;
        } else {
            s += static_cast<char>(0xC0 | (b >> 6));
            s += static_cast<char>(0x80 | (b & 0x3F));
        }
    }
    return s;
}

std::optional<TAblageText> XAblage(std::size_t Hoechstens) {
    const TX x;
    if (!x.Ok()) {
        return std::nullopt;
    }
    const xcb_window_t fenster = x.Fenster();
    const xcb_atom_t ablage = x.Atom("CLIPBOARD");
    std::optional<TAblageText> t =
        Umgewandelt(x, fenster, ablage, x.Atom("UTF8_STRING"), Hoechstens);
    if (!t) {
        // An old owner's Latin-1, which may grow in UTF-8.
        t = Umgewandelt(x, fenster, ablage, XCB_ATOM_STRING, Hoechstens);
        if (t && t->Art == TAblageArt::Text) {
            t->Text = Utf8AusLatin1(t->Text);
            if (t->Text.size() > Hoechstens) {
                t = TAblageText{TAblageArt::ZuGross, {}};
            }
        }
    }
    xcb_destroy_window(x.C(), fenster);
    xcb_flush(x.C());
    if (!t) {
        return TAblageText{};
    }
    return t;
}

} // namespace
#endif

TAblageText ZwischenablageText(std::size_t Hoechstens) {
    QClipboard* ablage = QGuiApplication::clipboard();
    // Our own copy is answered by our own event loop, which waits here: Qt
    // hands it over directly.
#ifdef KLADDE_XCB
    if (QGuiApplication::platformName() == QLatin1String("xcb") && !ablage->ownsClipboard()) {
        if (auto t = XAblage(Hoechstens)) {
            return std::move(*t);
        }
    }
#endif
    const QByteArray text = ablage->text().toUtf8();
    if (static_cast<std::size_t>(text.size()) > Hoechstens) {
        return {TAblageArt::ZuGross, {}};
    }
    if (text.isEmpty()) {
        return {};
    }
    return {TAblageArt::Text, text.toStdString()};
}
