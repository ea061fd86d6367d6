#include "PgnLesen.h"

#include "Partie.h"
#include "Regeln.h"
#include "Spielstand.h"
#include "SpielstandUebertragen.h"
#include "Spielzug.h"
#include "Text.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <string_view>
#include <utility>

namespace {

// ---------------------------------------------------------------------------
// Reading the text

[[nodiscard]] bool IstLeerraum(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

[[nodiscard]] bool IstZiffer(char c) {
    return c >= '0' && c <= '9';
}

[[nodiscard]] bool IstBuchstabe(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// Characters of a symbol token, with the dot so that "1.e4", "12...Nf6" and
// "exd6e.p." arrive in one piece and are taken apart afterwards.
[[nodiscard]] bool IstSymbolzeichen(char c) {
    return IstBuchstabe(c) || IstZiffer(c) || c == '_' || c == '+' || c == '#' || c == '=' ||
           c == ':' || c == '/' || c == '-' || c == '.';
}

[[nodiscard]] std::string ZeilenText(std::size_t Zeile) {
    return "Zeile " + std::to_string(Zeile);
}

// The starting position's FEN up to the castling rights and the en-passant field;
// the two move counters may say anything.
constexpr std::string_view GrundstellungsFen =
    "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq -";

[[nodiscard]] bool IstGrundstellung(std::string_view Fen) {
    while (!Fen.empty() && Fen.front() == ' ') {
        Fen.remove_prefix(1);
    }
    return Fen.starts_with(GrundstellungsFen) &&
           (Fen.size() == GrundstellungsFen.size() || Fen[GrundstellungsFen.size()] == ' ');
}

// One character of UTF-8 at the start of `s` (not empty): its length when it
// is valid, else the length of its longest valid beginning, at least 1.
struct TZeichen {
    std::size_t Laenge;
    bool Gueltig;
};

[[nodiscard]] TZeichen Utf8Zeichen(std::string_view s) {
    const auto c = static_cast<unsigned char>(s[0]);
    if (c < 0x80) {
        return {1, true};
    }
    std::size_t n = 0;
    // The second byte's range narrows for the leads that would otherwise allow
    // overlong forms, surrogates or code points beyond U+10FFFF.
    unsigned char unten = 0x80;
    unsigned char oben = 0xBF;
    if (c >= 0xC2 && c <= 0xDF) {
        n = 2;
    } else if (c >= 0xE0 && c <= 0xEF) {
        n = 3;
        unten = c == 0xE0 ? 0xA0 : 0x80;
        oben = c == 0xED ? 0x9F : 0xBF;
    } else if (c >= 0xF0 && c <= 0xF4) {
        n = 4;
        unten = c == 0xF0 ? 0x90 : 0x80;
        oben = c == 0xF4 ? 0x8F : 0xBF;
    } else {
        return {1, false};
    }
    for (std::size_t k = 1; k < n; ++k) {
        if (k >= s.size()) {
            return {k, false};
        }
        const auto b = static_cast<unsigned char>(s[k]);
        if (b < (k == 1 ? unten : 0x80) || b > (k == 1 ? oben : 0xBF)) {
            return {k, false};
        }
    }
    return {n, true};
}

using TEintrag = TPgnDatenbank::TEintrag;

// One pass over the text. Reading the whole text, it notes where each game
// starts; reading one game from there, it takes out that game's tags and
// moves. Both run the same steps from the same state, so a game read alone
// is read exactly as the whole text read it, faults and line numbers too.
class TLeser {
public:
    // The whole text, noting each game in `Eintraege`.
    TLeser(std::string_view Text, std::deque<TEintrag>& Eintraege)
        : text_(Text), eintraege_(&Eintraege) {
        if (text_.starts_with("\xEF\xBB\xBF")) {
            i_ = 3;
        }
        frisch_ = Stand();
    }

    // The one game whose reading starts at `Start`, into `Partie`; with
    // `NurTags` only up to its first move.
    TLeser(std::string_view Text, TEintrag Start, std::size_t Nummer, TPgnPartie& Partie,
           bool NurTags)
        : text_(Text), i_(Start.Anfang), zeile_(Start.Zeile),
          zeilenanfang_(Start.Zeilenanfang != 0), nummer_(Nummer), partie_(&Partie),
          nurTags_(NurTags) {}

    void Lies() {
        while (i_ < text_.size() && !fertig_) {
            Schritt();
        }
        if (fertig_) {
            return;
        }
        if (tiefe_ > 0) {
            Fehler(variantenZeile_,
                   "Die Variante „(“ wird bis zum Ende des Textes nicht geschlossen.");
        }
        Abschliessen();
    }

private:
    [[nodiscard]] TEintrag Stand() const {
        return {static_cast<std::uint32_t>(i_), static_cast<std::uint32_t>(zeile_) & 0x3FFFFFFFu,
                zeilenanfang_ ? 1u : 0u, 0u};
    }

    // Whether a fault found now would be the one the game's message names;
    // building the message is spared otherwise.
    [[nodiscard]] bool Meldet() const { return partie_ != nullptr && !(offen_ && kaputt_); }

    // A fault spoils the game it is found in, or the next one when none is open.
    void Fehler(std::size_t Zeile, std::string_view Warum) {
        Oeffne();
        if (kaputt_) {
            return; // the first fault names the game
        }
        kaputt_ = true;
        if (partie_ != nullptr) {
            partie_->Fehler =
                Text({"Partie ", std::to_string(nummer_), ", ", ZeilenText(Zeile), ": ", Warum});
        }
    }

    // Makes sure a game is open for the next tag, move or fault.
    void Oeffne() {
        if (offen_) {
            return;
        }
        offen_ = true;
        zuegeBegonnen_ = false;
        hatTags_ = false;
        kaputt_ = false;
        halbzuege_ = 0;
        ergebnisTag_ = false;
        setUp_ = false;
        fenGegeben_ = false;
        fenGrundstellung_ = true;
        if (partie_ != nullptr) {
            partie_->Zeile = zeile_;
        }
    }

    void Abschliessen() {
        if (!offen_) {
            return;
        }
        offen_ = false;
        if (partie_ != nullptr) {
            partie_->AndereStellung = !fenGrundstellung_ || (setUp_ && !fenGegeben_);
            partie_->Halbzuege = halbzuege_;
            fertig_ = true;
            return;
        }
        if (hatTags_ || halbzuege_ > 0 || kaputt_) {
            TEintrag e = frisch_;
            e.Kaputt = kaputt_ ? 1u : 0u;
            eintraege_->push_back(e);
        }
        frisch_ = Stand();
    }

    void Schritt() {
        const char c = text_[i_];
        if (c == '\n') {
            ++zeile_;
            ++i_;
            zeilenanfang_ = true;
            return;
        }
        const bool amAnfang = zeilenanfang_;
        zeilenanfang_ = false;
        if (IstLeerraum(c)) {
            ++i_;
            zeilenanfang_ = amAnfang;
            return;
        }
        if (c == '%' && amAnfang) {
            BisZeilenende();
            return;
        }
        switch (c) {
        case ';':
            BisZeilenende();
            return;
        case '{':
            Kommentar();
            return;
        case '[':
            Tag();
            return;
        case '(':
            if (tiefe_++ == 0) {
                variantenZeile_ = zeile_;
            }
            ++i_;
            return;
        case ')':
            ++i_;
            if (tiefe_ == 0) {
                Fehler(zeile_, "„)“ schließt keine Variante.");
                return;
            }
            --tiefe_;
            return;
        case '$':
            ++i_;
            while (i_ < text_.size() && IstZiffer(text_[i_])) {
                ++i_;
            }
            return;
        case '!':
        case '?':
            ++i_;
            return;
        case '*':
            ++i_;
            Ergebnis("*");
            return;
        default:
            break;
        }
        if (IstSymbolzeichen(c)) {
            Symbol();
            return;
        }
        const std::size_t laenge = Utf8Zeichen(text_.substr(i_)).Laenge;
        if (Meldet()) {
            Fehler(zeile_, Text({"Das Zeichen „", PgnZitat(text_.substr(i_, laenge)),
                                 "“ gehört nicht in die Züge einer PGN-Partie."}));
        } else {
            Fehler(zeile_, {});
        }
        i_ += laenge;
    }

    void BisZeilenende() {
        while (i_ < text_.size() && text_[i_] != '\n') {
            ++i_;
        }
    }

    void Kommentar() {
        const std::size_t anfang = zeile_;
        std::size_t ende = text_.find('}', i_);
        const bool offen = ende == std::string_view::npos;
        if (offen) {
            ende = text_.size();
        }
        for (std::size_t k = i_; k < ende; ++k) {
            zeile_ += text_[k] == '\n';
        }
        i_ = offen ? ende : ende + 1;
        if (offen) {
            Fehler(anfang, "Der Kommentar „{“ wird bis zum Ende des Textes nicht geschlossen.");
        }
    }

    void Tag() {
        if (tiefe_ > 0) {
            Fehler(variantenZeile_,
                   "Die Variante „(“ wird vor dem nächsten Tag nicht geschlossen.");
            tiefe_ = 0;
        }
        // Tags after moves begin the next game, also when its result is missing.
        if (offen_ && zuegeBegonnen_) {
            Abschliessen();
            if (fertig_) {
                return;
            }
        }
        const std::size_t zeile = zeile_;
        ++i_;
        auto leer = [&] {
            while (i_ < text_.size() && text_[i_] != '\n' && IstLeerraum(text_[i_])) {
                ++i_;
            }
        };
        // The rest of the line goes with the broken tag; the next line is read anew.
        const auto falsch = [&] {
            Fehler(zeile, "Die Tag-Zeile „[…]“ ist fehlerhaft.");
            BisZeilenende();
        };
        leer();
        const std::size_t nameAnfang = i_;
        while (i_ < text_.size() &&
               (IstBuchstabe(text_[i_]) || IstZiffer(text_[i_]) || text_[i_] == '_')) {
            ++i_;
        }
        const std::string_view name = text_.substr(nameAnfang, i_ - nameAnfang);
        leer();
        if (name.empty() || i_ >= text_.size() || text_[i_] != '"') {
            falsch();
            return;
        }
        ++i_;
        // The index only checks the tag; a value is copied when a game is read.
        const bool behalten = partie_ != nullptr;
        std::string wert;
        for (;; ++i_) {
            if (i_ >= text_.size() || text_[i_] == '\n') {
                falsch();
                return;
            }
            if (text_[i_] == '"') {
                break;
            }
            if (text_[i_] == '\\' && i_ + 1 < text_.size() &&
                (text_[i_ + 1] == '"' || text_[i_ + 1] == '\\')) {
                ++i_;
            }
            if (behalten) {
                wert += text_[i_];
            }
        }
        ++i_;
        leer();
        if (i_ >= text_.size() || text_[i_] != ']') {
            falsch();
            return;
        }
        ++i_;

        Oeffne();
        hatTags_ = true;
        if (!behalten) {
            return;
        }
        TPgnTags& t = partie_->Tags;
        if (name == "Event") {
            t.Event = std::move(wert);
        } else if (name == "Site") {
            t.Site = std::move(wert);
        } else if (name == "Date") {
            t.Date = std::move(wert);
        } else if (name == "Round") {
            t.Round = std::move(wert);
        } else if (name == "White") {
            t.White = std::move(wert);
        } else if (name == "Black") {
            t.Black = std::move(wert);
        } else if (name == "Result") {
            t.Result = std::move(wert);
            ergebnisTag_ = true;
        } else if (name == "SetUp") {
            setUp_ = wert == "1";
        } else if (name == "FEN") {
            fenGegeben_ = true;
            fenGrundstellung_ = IstGrundstellung(wert);
        }
    }

    void Ergebnis(std::string_view Wert) {
        if (tiefe_ > 0) {
            return; // a variation may end in a result of its own
        }
        Oeffne();
        if (partie_ != nullptr && !ergebnisTag_) {
            partie_->Tags.Result = std::string(Wert);
        }
        Abschliessen();
    }

    void Symbol() {
        const std::size_t anfang = i_;
        while (i_ < text_.size() && IstSymbolzeichen(text_[i_])) {
            ++i_;
        }
        std::string_view s = text_.substr(anfang, i_ - anfang);
        if (s == "1-0" || s == "0-1" || s == "1/2-1/2") {
            Ergebnis(s);
            return;
        }
        // A move number, with or without its dots, may stick to its move.
        std::size_t k = 0;
        while (k < s.size() && IstZiffer(s[k])) {
            ++k;
        }
        if (k == s.size()) {
            return;
        }
        if (k > 0 && s[k] == '.') {
            while (k < s.size() && s[k] == '.') {
                ++k;
            }
            s.remove_prefix(k);
        }
        if (s.ends_with("e.p.")) {
            s.remove_suffix(4);
        }
        while (!s.empty() && s.front() == '.') {
            s.remove_prefix(1);
        }
        if (s.empty() || tiefe_ > 0) {
            return;
        }
        Oeffne();
        if (nurTags_) {
            fertig_ = true; // tags after a move would begin the next game
            return;
        }
        zuegeBegonnen_ = true;
        ++halbzuege_;
        // A replay stops after the record's last move and names the one beyond it.
        if (partie_ != nullptr && partie_->Zuege.size() <= 2 * static_cast<std::size_t>(MaxZuege)) {
            partie_->Zuege.emplace_back(s);
        }
    }

    std::string_view text_;
    std::size_t i_ = 0;
    std::size_t zeile_ = 1;
    bool zeilenanfang_ = true;
    int tiefe_ = 0;
    std::size_t variantenZeile_ = 0;

    // Reading the whole text: the games found and where the next one starts.
    std::deque<TEintrag>* eintraege_ = nullptr;
    TEintrag frisch_{};
    // Reading one game.
    std::size_t nummer_ = 0;
    TPgnPartie* partie_ = nullptr;
    bool nurTags_ = false;
    bool fertig_ = false;

    // The game being read.
    bool offen_ = false;
    bool zuegeBegonnen_ = false;
    bool hatTags_ = false;
    bool kaputt_ = false;
    std::size_t halbzuege_ = 0;
    bool ergebnisTag_ = false;
    bool setUp_ = false;
    bool fenGegeben_ = false;
    bool fenGrundstellung_ = true;
};

// ---------------------------------------------------------------------------
// Replaying

// A move in Standard Algebraic Notation, taken apart.
struct TSan {
    int Rochade = 0; // 1 king-side, 2 queen-side
    std::uint8_t Figur = Bauer;
    int VonSpalte = -1; // -1: not given
    int VonReihe = -1;
    TKoord Nach{};
    bool Schlaegt = false;
    int Umwandlung = -1; // the piece named after a pawn move, or -1
};

[[nodiscard]] int FigurAus(char c) {
    switch (c) {
    case 'R':
        return Turm;
    case 'N':
        return Springer;
    case 'B':
        return Laeufer;
    case 'Q':
        return Dame;
    case 'K':
        return Koenig;
    default:
        return -1;
    }
}

[[nodiscard]] bool IstSpalte(char c) {
    return c >= 'a' && c <= 'h';
}
[[nodiscard]] bool IstReihe(char c) {
    return c >= '1' && c <= '8';
}

// A move's text taken apart, or why it is none.
struct TSanAus {
    TSan San;
    std::string_view Fehler;
};

constexpr std::string_view KeinSan = "Das ist kein Zug in algebraischer Notation (SAN).";

// Every file and rank it gives is on the board: a file it does not name stays -1.
[[nodiscard]] TSanAus SanAus(std::string_view s) {
    while (!s.empty() && (s.back() == '+' || s.back() == '#')) {
        s.remove_suffix(1);
    }
    TSan z;
    if (s == "O-O" || s == "0-0") {
        z.Rochade = 1;
        return {z, {}};
    }
    if (s == "O-O-O" || s == "0-0-0") {
        z.Rochade = 2;
        return {z, {}};
    }
    if (s.size() < 2) {
        return {z, KeinSan};
    }
    const int figur = FigurAus(s.front());
    if (figur >= 0) {
        z.Figur = static_cast<std::uint8_t>(figur);
        s.remove_prefix(1);
    } else {
        // A pawn: the promotion piece at the end, with or without '='.
        const char letzte = s.back();
        const int u =
            FigurAus(letzte >= 'a' && letzte <= 'z' ? static_cast<char>(letzte - 32) : letzte);
        std::string_view rest = s.substr(0, s.size() - 1);
        if (rest.ends_with('=')) {
            rest.remove_suffix(1);
        }
        if (u >= 0 && u != Koenig && !rest.empty() && IstReihe(rest.back())) {
            z.Umwandlung = u;
            s = rest;
        }
    }
    if (s.size() < 2 || !IstSpalte(s[s.size() - 2]) || !IstReihe(s.back())) {
        return {z, KeinSan};
    }
    z.Nach = {static_cast<std::uint8_t>(s[s.size() - 2] - 'a'),
              static_cast<std::uint8_t>(s.back() - '0')};
    s.remove_suffix(2);
    if (!s.empty() && s.back() == 'x') {
        z.Schlaegt = true;
        s.remove_suffix(1);
    }
    if (!s.empty() && IstReihe(s.back())) {
        z.VonReihe = s.back() - '0';
        s.remove_suffix(1);
    }
    if (!s.empty() && IstSpalte(s.back())) {
        z.VonSpalte = s.back() - 'a';
        s.remove_suffix(1);
    }
    if (!s.empty()) {
        return {z, KeinSan};
    }
    if (z.Figur == Bauer) {
        // A pawn names its own file only when it captures, and never its rank.
        if (z.Schlaegt && z.VonSpalte < 0) {
            return {z, "Ein schlagender Bauer nennt die Linie, von der er kommt (etwa exd6)."};
        }
        if (!z.Schlaegt && z.VonSpalte < 0) {
            z.VonSpalte = z.Nach.Spalte;
        }
        if (z.VonReihe >= 0 || z.Schlaegt != (z.VonSpalte != z.Nach.Spalte)) {
            return {z, KeinSan};
        }
    }
    return {z, {}};
}

// The en-passant capture the text names, when standard chess allows it here.
[[nodiscard]] bool IstEnPassant(const TPartieStand& st, const TSan& z) {
    const std::uint8_t seite = st.Zugfarbe;
    const int vor = seite == Weiss ? 1 : -1;
    if (z.Figur != Bauer || !z.Schlaegt || z.VonSpalte < 0 ||
        std::abs(z.VonSpalte - z.Nach.Spalte) != 1 || st.DoppelschrittSpalte != z.Nach.Spalte ||
        z.Nach.Reihe != (seite == Weiss ? 6 : 3) || st.Brett[z.Nach].Farbe != Keine) {
        return false;
    }
    const int r = z.Nach.Reihe - vor;
    if (st.Brett(z.VonSpalte, r) != TFeld{Bauer, seite}) {
        return false;
    }
    TBrett b = st.Brett;
    b[z.Nach] = b(z.VonSpalte, r);
    b(z.VonSpalte, r) = {Leer, Keine};
    b(z.Nach.Spalte, r) = {Leer, Keine};
    return !KoenigBedroht(seite, b);
}

struct TGefunden {
    int Anzahl = 0;
    TZug Zug{};
};

[[nodiscard]] TGefunden Finde(const TPartieStand& st, const TSan& z) {
    TGefunden g;
    const std::uint8_t seite = st.Zugfarbe;
    if (z.Rochade != 0) {
        const auto heim = static_cast<std::uint8_t>(seite == Weiss ? 1 : 8);
        const TZug zug{4, heim, static_cast<std::uint8_t>(z.Rochade == 1 ? 6 : 2), heim};
        if (st.Brett[zug.Von()] == TFeld{Koenig, seite} && Beurteile(st, zug) == TUrteil::Erlaubt) {
            g = {1, zug};
        }
        return g;
    }
    for (std::uint8_t f = 0; f < 8; ++f) {
        if (z.VonSpalte >= 0 && f != z.VonSpalte) {
            continue;
        }
        for (std::uint8_t r = 1; r <= 8; ++r) {
            if ((z.VonReihe >= 0 && r != z.VonReihe) || st.Brett(f, r) != TFeld{z.Figur, seite}) {
                continue;
            }
            const TKoord von{f, r};
            // The king's two-square step is castling, written O-O or O-O-O.
            if (IstRochade(st.Brett, von, z.Nach)) {
                continue;
            }
            const TZug zug{f, r, z.Nach.Spalte, z.Nach.Reihe};
            if (Beurteile(st, zug) == TUrteil::Erlaubt) {
                ++g.Anzahl;
                g.Zug = zug;
            }
        }
    }
    return g;
}

struct TGefundenVoll {
    int Anzahl = 0;
    TVollZug Zug{};
};

// The same under the full rules: among the legal moves, those the text names;
// a promotion only with the piece it names (a queen when it names none).
[[nodiscard]] TGefundenVoll FindeVoll(const TVollStellung& st, const TSan& z) {
    TGefundenVoll g;
    const auto umwandlung = static_cast<std::uint8_t>(z.Umwandlung < 0 ? Dame : z.Umwandlung);
    for (const TVollZug& m : LegaleZuege(st)) {
        const TKoord von = m.Zug.Von();
        const TFeld figur = st.Brett[von];
        const bool rochade = IstRochade(st.Brett, m.Zug);
        bool passt = false;
        if (z.Rochade != 0) {
            passt = rochade && m.Zug.NachSpalte == (z.Rochade == 1 ? 6 : 2);
        } else {
            passt = !rochade && figur.Figur == z.Figur && m.Zug.Nach() == z.Nach &&
                    (z.VonSpalte < 0 || von.Spalte == z.VonSpalte) &&
                    (z.VonReihe < 0 || von.Reihe == z.VonReihe) &&
                    (m.Umwandlung == Leer || m.Umwandlung == umwandlung);
        }
        if (passt) {
            ++g.Anzahl;
            g.Zug = m;
        }
    }
    return g;
}

} // namespace

// U+202A to U+202E and U+2066 to U+2069, each three bytes in UTF-8.
bool IstRichtungszeichen(std::string_view s) {
    if (s.size() < 3 || s[0] != '\xE2') {
        return false;
    }
    const auto b = static_cast<unsigned char>(s[1]);
    const auto c = static_cast<unsigned char>(s[2]);
    return (b == 0x80 && c >= 0xAA && c <= 0xAE) || (b == 0x81 && c >= 0xA6 && c <= 0xA9);
}

std::string PgnZitat(std::string_view Text, std::size_t Hoechstens) {
    std::string z;
    for (std::size_t zeichen = 0; !Text.empty(); ++zeichen) {
        if (zeichen == Hoechstens) {
            z += "…";
            break;
        }
        const TZeichen c = Utf8Zeichen(Text);
        const auto b = static_cast<unsigned char>(Text[0]);
        if (c.Gueltig && b >= 0x20 && b != 0x7F && !IstRichtungszeichen(Text)) {
            z += Text.substr(0, c.Laenge);
        } else {
            z += "\xEF\xBF\xBD"; // U+FFFD
        }
        Text.remove_prefix(c.Laenge);
    }
    return z;
}

TPgnDatenbank::TPgnDatenbank(std::string Text) : text_(std::move(Text)) {
    static_assert(sizeof(TEintrag) == 8);
    if (text_.size() > PgnHoechstGroesse) {
        text_ = std::string();
        fehler_ = "Der Text ist größer als 64 MiB; so große Texte werden nicht gelesen.";
        return;
    }
    TLeser(text_, eintraege_).Lies();
    if (eintraege_.empty()) {
        fehler_ = "Der Text enthält keine PGN-Partie.";
    }
}

TPgnPartie TPgnDatenbank::Partie(std::size_t Index) const {
    TPgnPartie p;
    TLeser(text_, eintraege_[Index], Index + 1, p, false).Lies();
    return p;
}

TPgnTags TPgnDatenbank::Tags(std::size_t Index) const {
    TPgnPartie p;
    TLeser(text_, eintraege_[Index], Index + 1, p, true).Lies();
    return std::move(p.Tags);
}

TPgnSpiel PgnNachspielen(const TPgnPartie& Partie, int Nummer, TRegelwerk Regeln) {
    const std::string partie = "Partie " + std::to_string(Nummer);
    TPgnSpiel e;
    if (!Partie.Lesbar()) {
        e.Fehler = Partie.Fehler;
        return e;
    }
    for (const auto& [name, wert] :
         {std::pair<std::string_view, const std::string&>{"Event", Partie.Tags.Event},
          {"Site", Partie.Tags.Site},
          {"Date", Partie.Tags.Date},
          {"Round", Partie.Tags.Round},
          {"White", Partie.Tags.White},
          {"Black", Partie.Tags.Black}}) {
        if (wert.size() > PgnTagHoechstlaenge) {
            e.Fehler = Text({partie, ": Der Tag ", name, " ist länger als ",
                             std::to_string(PgnTagHoechstlaenge),
                             " Bytes; so lange Angaben nimmt das Programm nicht auf."});
            return e;
        }
    }
    if (Partie.AndereStellung) {
        e.Fehler = partie + " beginnt nicht in der Grundstellung (Tag SetUp oder FEN); "
                            "nachgespielt werden nur Partien ab der Grundstellung.";
        return e;
    }
    const std::size_t halbzuege = std::max(Partie.Halbzuege, Partie.Zuege.size());
    constexpr std::size_t platz = 2 * static_cast<std::size_t>(MaxZuege);
    if (halbzuege > platz) {
        const std::string erster = Partie.Zuege.size() > platz
                                       ? Text({": ", PgnZitat(Partie.Zuege[platz])})
                                       : std::string();
        e.Fehler = Text({partie, " hat ", std::to_string((halbzuege + 1) / 2),
                         " Züge, das Zugprotokoll fasst nur ", std::to_string(MaxZuege), " (Zug ",
                         std::to_string(MaxZuege + 1), erster, ")."});
        return e;
    }

    const TSpielLeihe leihe;
    // A new game in a freshly started program.
    Spiel.LeerFeld = {Leer, Keine};
    Spiel.Ausgewaehlt = 0;
    // The standard-chess side of the game: what tells a SAN move from another.
    TPartieStand st = Anfangsstand();
    TVollStellung voll = VollGrundstellung(); // the same under the full rules
    std::optional<TVollZug> gespielt; // the last half-move given, played once the replay asks on

    const auto naechster = [&](std::size_t i) -> std::optional<TVollZug> {
        if (gespielt && Regeln == TRegelwerk::Voll) {
            Ziehe(voll, *gespielt);
        } else if (gespielt) {
            Ziehe(st, gespielt->Zug);
        }
        gespielt.reset();
        if (i >= Partie.Zuege.size()) {
            return std::nullopt;
        }
        const std::string& text = Partie.Zuege[i];
        const auto fehler = [&](std::string_view Warum) {
            e.Fehler = Text({partie, ", Zug ", std::to_string(i / 2 + 1), " (",
                             i % 2 == 0 ? "Weiß" : "Schwarz", ": ", PgnZitat(text), "): ", Warum});
            return std::nullopt;
        };
        const TSanAus gelesen = SanAus(text);
        if (!gelesen.Fehler.empty()) {
            return fehler(gelesen.Fehler);
        }
        const TSan& san = gelesen.San;
        if (Regeln == TRegelwerk::Voll) {
            const TGefundenVoll g = FindeVoll(voll, san);
            if (g.Anzahl == 0) {
                return fehler("Dieser Zug ist nach den Schachregeln nicht möglich.");
            }
            if (g.Anzahl > 1) {
                return fehler("Der Zug ist mehrdeutig: mehrere Figuren können dorthin ziehen.");
            }
            if (g.Zug.Umwandlung != Leer && san.Umwandlung < 0) {
                return fehler("Es fehlt die Figur, in die der Bauer umgewandelt wird.");
            }
            if (g.Zug.Umwandlung == Leer && san.Umwandlung >= 0) {
                return fehler("Nur ein Bauer auf der letzten Reihe wird umgewandelt.");
            }
            gespielt = g.Zug;
            return g.Zug;
        }
        const TGefunden g = Finde(st, san);
        if (g.Anzahl == 0) {
            return fehler(IstEnPassant(st, san)
                              ? "Schlagen en passant kann das Programm nicht aufzeichnen."
                              : "Dieser Zug ist nach den Schachregeln nicht möglich.");
        }
        if (g.Anzahl > 1) {
            return fehler("Der Zug ist mehrdeutig: mehrere Figuren können dorthin ziehen.");
        }
        const bool letzteReihe =
            san.Figur == Bauer && g.Zug.NachReihe == (st.Zugfarbe == Weiss ? 8 : 1);
        if (letzteReihe && san.Umwandlung < 0) {
            return fehler("Es fehlt die Figur, in die der Bauer umgewandelt wird.");
        }
        if (!letzteReihe && san.Umwandlung >= 0) {
            return fehler("Nur ein Bauer auf der letzten Reihe wird umgewandelt.");
        }
        if (letzteReihe && san.Umwandlung != Dame) {
            return fehler("Das Programm wandelt einen Bauern nur in eine Dame um.");
        }
        gespielt = TVollZug{g.Zug, Leer};
        return gespielt;
    };
    const TNachspiel n = e.Verlauf.Nachspielen(0, Regeln, naechster);
    if (n.Abgelehnt) {
        const std::size_t i = n.Gespielt;
        e.Fehler = Text({partie, ", Zug ", std::to_string(i / 2 + 1), " (",
                         i % 2 == 0 ? "Weiß" : "Schwarz", ": ", PgnZitat(Partie.Zuege[i]),
                         "): Das Programm lässt diesen Zug nicht zu."});
    }
    if (!e.Ok()) {
        e.Verlauf.Beginne();
        return e;
    }
    e.Spielstand = AusSpiel(Spiel);
    e.ImSchach = Spiel.ImSchach;
    return e;
}

TDateiFehler PgnTextLesen(const std::string& Pfad, std::string& Text) {
    TDateiFehler f = DateiLesen(Pfad, Text, PgnHoechstGroesse + 1);
    if (f.Art == TDateiFehlerArt::Keiner && Text.size() > PgnHoechstGroesse) {
        Text.clear();
        f = {.Art = TDateiFehlerArt::NichtGeoeffnet, .Fehlernummer = EFBIG};
    }
    return f;
}
