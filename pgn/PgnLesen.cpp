#include "PgnLesen.h"

#include "Partie.h"
#include "Regeln.h"
#include "Spielstand.h"
#include "SpielstandUebertragen.h"
#include "Spielzug.h"
#include "Text.h"

#include <cerrno>
#include <cstdlib>
#include <optional>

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

class TLeser {
public:
    explicit TLeser(std::string_view Text) : text_(Text) {
        if (text_.starts_with("\xEF\xBB\xBF")) {
            text_.remove_prefix(3);
        }
    }

    TPgnLeseErgebnis Lies() {
        while (i_ < text_.size() && fehler_.empty()) {
            Schritt();
        }
        if (fehler_.empty() && tiefe_ > 0) {
            Fehler(variantenZeile_,
                   "Die Variante „(“ wird bis zum Ende des Textes nicht geschlossen.");
        }
        if (!fehler_.empty()) {
            return {{}, fehler_};
        }
        Abschliessen();
        if (partien_.empty()) {
            return {{}, "Der Text enthält keine PGN-Partie."};
        }
        return {std::move(partien_), {}};
    }

private:
    void Fehler(std::size_t Zeile, std::string_view Warum) {
        const std::string nummer = std::to_string(partien_.size() + (offen_ ? 0 : 1));
        fehler_ = Text({"Partie ", nummer, ", ", ZeilenText(Zeile), ": ", Warum});
    }

    // The game the next tag or move belongs to.
    TPgnPartie& Aktuelle() {
        if (!offen_) {
            partien_.push_back({});
            partien_.back().Zeile = zeile_;
            offen_ = true;
            zuegeBegonnen_ = false;
            ergebnisTag_ = false;
            setUp_ = false;
            fenGegeben_ = false;
            fenGrundstellung_ = true;
        }
        return partien_.back();
    }

    void Abschliessen() {
        if (offen_) {
            TPgnPartie& p = partien_.back();
            p.AndereStellung = !fenGrundstellung_ || (setUp_ && !fenGegeben_);
            offen_ = false;
        }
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
            if (tiefe_ == 0) {
                Fehler(zeile_, "„)“ schließt keine Variante.");
                return;
            }
            --tiefe_;
            ++i_;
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
        // One whole UTF-8 character for the message.
        std::size_t ende = i_ + 1;
        while (ende < text_.size() && (static_cast<unsigned char>(text_[ende]) & 0xC0) == 0x80) {
            ++ende;
        }
        Fehler(zeile_, Text({"Das Zeichen „", text_.substr(i_, ende - i_),
                             "“ gehört nicht in die Züge einer PGN-Partie."}));
    }

    void BisZeilenende() {
        while (i_ < text_.size() && text_[i_] != '\n') {
            ++i_;
        }
    }

    void Kommentar() {
        const std::size_t anfang = zeile_;
        const std::size_t ende = text_.find('}', i_);
        if (ende == std::string_view::npos) {
            Fehler(anfang, "Der Kommentar „{“ wird bis zum Ende des Textes nicht geschlossen.");
            return;
        }
        for (std::size_t k = i_; k < ende; ++k) {
            zeile_ += text_[k] == '\n';
        }
        i_ = ende + 1;
    }

    void Tag() {
        if (tiefe_ > 0) {
            Fehler(variantenZeile_,
                   "Die Variante „(“ wird vor dem nächsten Tag nicht geschlossen.");
            return;
        }
        // Tags after moves begin the next game, also when its result is missing.
        if (offen_ && zuegeBegonnen_) {
            Abschliessen();
        }
        const std::size_t zeile = zeile_;
        ++i_;
        auto leer = [&] {
            while (i_ < text_.size() && text_[i_] != '\n' && IstLeerraum(text_[i_])) {
                ++i_;
            }
        };
        const auto falsch = [&] { Fehler(zeile, "Die Tag-Zeile „[…]“ ist fehlerhaft."); };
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
            wert += text_[i_];
        }
        ++i_;
        leer();
        if (i_ >= text_.size() || text_[i_] != ']') {
            falsch();
            return;
        }
        ++i_;

        TPgnPartie& p = Aktuelle();
        TPgnTags& t = p.Tags;
        if (name == "Event") {
            t.Event = wert;
        } else if (name == "Site") {
            t.Site = wert;
        } else if (name == "Date") {
            t.Date = wert;
        } else if (name == "Round") {
            t.Round = wert;
        } else if (name == "White") {
            t.White = wert;
        } else if (name == "Black") {
            t.Black = wert;
        } else if (name == "Result") {
            t.Result = wert;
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
        TPgnPartie& p = Aktuelle();
        if (!ergebnisTag_) {
            p.Tags.Result = std::string(Wert);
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
        TPgnPartie& p = Aktuelle();
        zuegeBegonnen_ = true;
        p.Zuege.emplace_back(s);
    }

    std::string_view text_;
    std::size_t i_ = 0;
    std::size_t zeile_ = 1;
    bool zeilenanfang_ = true;
    int tiefe_ = 0;
    std::size_t variantenZeile_ = 0;
    std::vector<TPgnPartie> partien_;
    bool offen_ = false;
    bool zuegeBegonnen_ = false;
    bool ergebnisTag_ = false;
    bool setUp_ = false;
    bool fenGegeben_ = false;
    bool fenGrundstellung_ = true;
    std::string fehler_;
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

[[nodiscard]] std::optional<TSan> SanAus(std::string_view s) {
    while (!s.empty() && (s.back() == '+' || s.back() == '#')) {
        s.remove_suffix(1);
    }
    TSan z;
    if (s == "O-O" || s == "0-0") {
        z.Rochade = 1;
        return z;
    }
    if (s == "O-O-O" || s == "0-0-0") {
        z.Rochade = 2;
        return z;
    }
    if (s.size() < 2) {
        return std::nullopt;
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
        return std::nullopt;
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
        return std::nullopt;
    }
    if (z.Figur == Bauer) {
        // A pawn names its own file only when it captures, and never its rank.
        if (z.VonSpalte < 0 && !z.Schlaegt) {
            z.VonSpalte = z.Nach.Spalte;
        }
        if (z.VonReihe >= 0 || z.Schlaegt != (z.VonSpalte != z.Nach.Spalte)) {
            return std::nullopt;
        }
    }
    return z;
}

[[nodiscard]] bool IstRochadeSchritt(TKoord Von, TKoord Nach) {
    return Von.Spalte == 4 && Nach.Reihe == Von.Reihe && std::abs(Nach.Spalte - Von.Spalte) == 2;
}

// The en-passant capture the text names, when standard chess allows it here.
[[nodiscard]] bool IstEnPassant(const TPartieStand& st, const TSan& z) {
    const std::uint8_t seite = st.Zugfarbe;
    const int vor = seite == Weiss ? 1 : -1;
    if (z.Figur != Bauer || !z.Schlaegt || st.DoppelschrittSpalte != z.Nach.Spalte ||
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
            if (z.Figur == Koenig && IstRochadeSchritt(von, z.Nach)) {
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

} // namespace

TPgnLeseErgebnis PgnLesen(std::string_view Text) {
    return TLeser(Text).Lies();
}

TPgnSpiel PgnNachspielen(const TPgnPartie& Partie, int Nummer) {
    const std::string partie = "Partie " + std::to_string(Nummer);
    TPgnSpiel e;
    if (Partie.AndereStellung) {
        e.Fehler = partie + " beginnt nicht in der Grundstellung (Tag SetUp oder FEN); "
                            "nachgespielt werden nur Partien ab der Grundstellung.";
        return e;
    }
    const std::size_t halbzuege = Partie.Zuege.size();
    if (halbzuege > 2 * static_cast<std::size_t>(MaxZuege)) {
        e.Fehler = Text({partie, " hat ", std::to_string((halbzuege + 1) / 2),
                         " Züge, das Zugprotokoll fasst nur ", std::to_string(MaxZuege), " (Zug ",
                         std::to_string(MaxZuege + 1), ": ", Partie.Zuege[2 * MaxZuege], ")."});
        return e;
    }

    const TSpielLeihe leihe;
    // A new game in a freshly started program.
    Spiel.LeerFeld = {Leer, Keine};
    Spiel.Ausgewaehlt = 0;
    // The standard-chess side of the game: what tells a SAN move from another.
    TPartieStand st = Anfangsstand();
    std::optional<TZug> gespielt; // the last half-move given, played once the replay asks on

    const TNachspiel n = e.Verlauf.Nachspielen(0, [&](std::size_t i) -> std::optional<TZug> {
        if (gespielt) {
            Ziehe(st, *gespielt);
            gespielt.reset();
        }
        if (i >= halbzuege) {
            return std::nullopt;
        }
        const std::string& text = Partie.Zuege[i];
        const auto fehler = [&](std::string_view Warum) {
            e.Fehler = Text({partie, ", Zug ", std::to_string(i / 2 + 1), " (",
                             i % 2 == 0 ? "Weiß" : "Schwarz", ": ", text, "): ", Warum});
            return std::nullopt;
        };
        const std::optional<TSan> san = SanAus(text);
        if (!san) {
            return fehler("Das ist kein Zug in algebraischer Notation (SAN).");
        }
        const TGefunden g = Finde(st, *san);
        if (g.Anzahl == 0) {
            return fehler(IstEnPassant(st, *san)
                              ? "Schlagen en passant kann das Programm nicht aufzeichnen."
                              : "Dieser Zug ist nach den Schachregeln nicht möglich.");
        }
        if (g.Anzahl > 1) {
            return fehler("Der Zug ist mehrdeutig: mehrere Figuren können dorthin ziehen.");
        }
        const bool letzteReihe =
            san->Figur == Bauer && g.Zug.NachReihe == (st.Zugfarbe == Weiss ? 8 : 1);
        if (letzteReihe && san->Umwandlung < 0) {
            return fehler("Es fehlt die Figur, in die der Bauer umgewandelt wird.");
        }
        if (!letzteReihe && san->Umwandlung >= 0) {
            return fehler("Nur ein Bauer auf der letzten Reihe wird umgewandelt.");
        }
        if (letzteReihe && san->Umwandlung != Dame) {
            return fehler("Das Programm wandelt einen Bauern nur in eine Dame um.");
        }
        gespielt = g.Zug;
        return g.Zug;
    });
    if (n.Abgelehnt) {
        const std::size_t i = n.Gespielt;
        e.Fehler = Text({partie, ", Zug ", std::to_string(i / 2 + 1), " (",
                         i % 2 == 0 ? "Weiß" : "Schwarz", ": ", Partie.Zuege[i],
                         "): Das Programm lässt diesen Zug nicht zu."});
    }
    if (!e.Ok()) {
        e.Verlauf.Beginne();
        return e;
    }
    e.Stand = AusSpiel(Spiel);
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
