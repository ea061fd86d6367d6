// The session as bytes: what the journal keeps on disk, so that a game
// survives a crash. Little-endian throughout; the game itself in the game
// file's own 2368 bytes. Every value is checked on the way back in, because
// the bytes come from a disk that may have been damaged.
#include "SitzungIntern.h"

#include "Regeln.h"
#include "SpielstandDatei.h"
#include "SpielstandUebertragen.h"

#include <algorithm>
#include <array>
#include <deque>

namespace {

constexpr std::array<std::uint8_t, 4> Kennung{'K', 'L', 'S', 'Z'};
constexpr std::uint8_t Version = 1;
// A game under the full rules says so in a byte after the version; one under
// the program's rules is written as it always was, so that any journal an
// older program wrote comes back under them.
constexpr std::uint8_t VersionMitRegeln = 2;
// A path the system opened is shorter than PATH_MAX (4096), but one made
// absolute can grow; the tags are bounded where a game comes in.
constexpr std::size_t PfadHoechstens = 16384;

class TSchreiber {
public:
    void Byte(std::uint8_t b) { Bytes.push_back(b); }
    void Wort(std::uint32_t w) {
        for (int i = 0; i < 4; ++i) {
            Byte(static_cast<std::uint8_t>(w >> (8 * i)));
        }
    }
    void Folge(std::span<const std::uint8_t> b) { Bytes.insert(Bytes.end(), b.begin(), b.end()); }
    void Text(const std::string& t) {
        Wort(static_cast<std::uint32_t>(t.size()));
        Folge({reinterpret_cast<const std::uint8_t*>(t.data()), t.size()});
    }
    void Zug(TZug z) {
        Byte(z.VonSpalte);
        Byte(z.VonReihe);
        Byte(z.NachSpalte);
        Byte(z.NachReihe);
    }
    void Stellung(const TStellung& s) {
        // File by file, piece before colour: the board's own layout, so one
        // copy writes it.
        Folge({reinterpret_cast<const std::uint8_t*>(&s.Brett), sizeof s.Brett});
        Wort(static_cast<std::uint32_t>(s.Zugnummer));
        Byte(s.Zugfarbe);
        Folge(s.Rochade);
        Folge(s.ImSchach);
        Byte(static_cast<std::uint8_t>(s.Ergebnis));
    }
    std::vector<std::uint8_t> Bytes;
};

// One step of the history as TSchreiber writes it: two positions, three
// moves and two flags.
constexpr std::size_t StellungGroesse = 8 * 8 * 2 + 4 + 1 + 3 + 2 + 1;
constexpr std::size_t SchrittGroesse = 2 * StellungGroesse + 3 * 4 + 2;

class TLeser {
public:
    explicit TLeser(std::span<const std::uint8_t> b) : Rest(b) {}
    bool Ok = true;

    std::uint8_t Byte() {
        if (Rest.empty()) {
            Ok = false;
            return 0;
        }
        const std::uint8_t b = Rest.front();
        Rest = Rest.subspan(1);
        return b;
    }
    std::uint8_t Bis(std::uint8_t Hoechstens) {
        const std::uint8_t b = Byte();
        Ok = Ok && b <= Hoechstens;
        return b;
    }
    bool Bool() { return Bis(1) != 0; }
    std::uint32_t Wort() {
        std::uint32_t w = 0;
        for (int i = 0; i < 4; ++i) {
            w |= std::uint32_t{Byte()} << (8 * i);
        }
        return w;
    }
    std::span<const std::uint8_t> Folge(std::size_t n) {
        if (Rest.size() < n) {
            Ok = false;
            Rest = {};
            return {};
        }
        const auto f = Rest.first(n);
        Rest = Rest.subspan(n);
        return f;
    }
    std::string Text(std::size_t Hoechstens) {
        const std::uint32_t n = Wort();
        if (n > Hoechstens) {
            Ok = false;
            return {};
        }
        const auto f = Folge(n);
        return {f.begin(), f.end()};
    }
    // The move of a half-move: both squares on the board.
    TZug Zug() {
        const TZug z = Roh();
        Ok = Ok && AufDemBrett(z);
        return z;
    }
    // A record entry, exactly as the game file's loader takes it: an empty one
    // may hold leftover bytes, and they stay.
    TZug Eintrag() {
        const TZug z = Roh();
        Ok = Ok && EintragLesbar(z);
        return z;
    }
    TStellung Stellung() {
        TStellung s{};
        for (auto& spalte : s.Brett.Feld) {
            for (TFeld& f : spalte) {
                f.Figur = Bis(Leer);
                f.Farbe = Bis(Keine);
                // Empty exactly when colourless, as a game file demands.
                Ok = Ok && ((f.Figur == Leer) == (f.Farbe == Keine));
            }
        }
        s.Zugnummer = static_cast<std::int32_t>(Wort());
        Ok = Ok && s.Zugnummer >= 1;
        s.Zugfarbe = Bis(Schwarz);
        for (TBool& r : s.Rochade) {
            r = Byte();
        }
        s.ImSchach = {Bis(1), Bis(1)};
        s.Ergebnis = static_cast<TErgebnis>(Bis(static_cast<std::uint8_t>(TErgebnis::Remis)));
        return s;
    }
    [[nodiscard]] bool AmEnde() const { return Rest.empty(); }

private:
    TZug Roh() { return {Byte(), Byte(), Byte(), Byte()}; }

    std::span<const std::uint8_t> Rest;
};

} // namespace

std::vector<std::uint8_t> TSitzung::Zustand() const {
    TSchreiber w;
    w.Folge(Kennung);
    if (Regeln_ == TRegelwerk::Einfach) {
        w.Byte(Version);
    } else {
        w.Byte(VersionMitRegeln);
        w.Byte(static_cast<std::uint8_t>(Regeln_));
    }
    w.Folge(SpielstandKodieren(AusSpiel(Spiel)));
    w.Folge(Spiel.ImSchach);
    w.Byte(Offen_);
    w.Byte(static_cast<std::uint8_t>(Ergebnis_));
    w.Byte(NeuGestartet_);
    w.Byte(Ungesichert_);
    w.Text(Datei_);
    for (const std::string* t :
         {&Daten_.Event, &Daten_.Site, &Daten_.Date, &Daten_.Round, &Daten_.White, &Daten_.Black}) {
        w.Text(*t);
    }
    w.Byte(static_cast<std::uint8_t>(Verlauf_->Grenze()));
    w.Wort(static_cast<std::uint32_t>(Verlauf_->Stehende()));
    w.Wort(static_cast<std::uint32_t>(Verlauf_->Laenge()));
    // Each change of a game hands this copy to the journal, so it grows once.
    w.Bytes.reserve(w.Bytes.size() + Verlauf_->Laenge() * SchrittGroesse);
    for (std::size_t i = 0; i < Verlauf_->Laenge(); ++i) {
        const TVerlauf::TSchritt& s = Verlauf_->Schritt(i);
        w.Stellung(s.Vorher);
        w.Stellung(s.Nachher);
        w.Zug(s.Zug);
        w.Byte(s.Eingetragen);
        w.Zug(s.AltEintrag);
        w.Zug(s.NeuEintrag);
        w.Byte(s.Ende);
    }
    // The game's id comes last, so that a journal of a version without it
    // still reads, and a game without one is written back as it came.
    if (Kennung_ != 0) {
        w.Wort(static_cast<std::uint32_t>(Kennung_));
        w.Wort(static_cast<std::uint32_t>(Kennung_ >> 32));
    }
    return std::move(w.Bytes);
}

bool TSitzung::Wiederherstellen(std::span<const std::uint8_t> Bytes) {
    TLeser r(Bytes);
    const auto kennung = r.Folge(Kennung.size());
    if (!r.Ok || !std::equal(kennung.begin(), kennung.end(), Kennung.begin())) {
        return false;
    }
    const std::uint8_t version = r.Byte();
    if (version != Version && version != VersionMitRegeln) {
        return false;
    }
    // Only the full rules are said; the program's own are the older format.
    const auto regeln = version == Version ? TRegelwerk::Einfach : TRegelwerk::Voll;
    if (version == VersionMitRegeln && r.Byte() != static_cast<std::uint8_t>(TRegelwerk::Voll)) {
        return false;
    }
    const TDekodiert spiel = SpielstandDekodieren(r.Folge(SpielstandGroesse));
    if (!r.Ok || !spiel.Ok()) {
        return false;
    }
    const std::array<TBool, 2> imSchach{r.Bis(1), r.Bis(1)};
    const bool offen = r.Bool();
    const auto ergebnis =
        static_cast<TErgebnis>(r.Bis(static_cast<std::uint8_t>(TErgebnis::Remis)));
    const bool neuGestartet = r.Bool();
    const bool ungesichert = r.Bool();
    std::string datei = r.Text(PfadHoechstens);
    TPartiedaten daten;
    for (std::string* t :
         {&daten.Event, &daten.Site, &daten.Date, &daten.Round, &daten.White, &daten.Black}) {
        *t = r.Text(PgnTagHoechstlaenge);
    }
    const auto grenze =
        static_cast<TVerlaufGrenze>(r.Bis(static_cast<std::uint8_t>(TVerlaufGrenze::Obergrenze)));
    const std::uint32_t stand = r.Wort();
    const std::uint32_t laenge = r.Wort();
    if (!r.Ok || laenge > TVerlauf::MaxHalbzuege || stand > laenge) {
        return false;
    }
    std::deque<TVerlauf::TSchritt> schritte;
    for (std::uint32_t i = 0; i < laenge && r.Ok; ++i) {
        TVerlauf::TSchritt s{};
        s.Vorher = r.Stellung();
        s.Nachher = r.Stellung();
        s.Zug = r.Zug();
        s.Eingetragen = r.Bool();
        s.AltEintrag = r.Eintrag();
        s.NeuEintrag = r.Eintrag();
        s.Ende = r.Bool();
        // A record entry can only be written for a move number the record has;
        // the move itself names two squares of the board (rank 0 would read
        // before the board when its text is made).
        r.Ok = r.Ok && AufDemBrett(s.Zug) &&
               (!s.Eingetragen || TProtokoll::HatEintrag(s.Vorher.Zugnummer));
        schritte.push_back(s);
    }
    std::uint64_t partie = 0;
    if (r.Ok && !r.AmEnde()) {
        partie = r.Wort();
        partie |= std::uint64_t{r.Wort()} << 32;
        // Written only when there is one.
        r.Ok = r.Ok && partie != 0;
    }
    if (!r.Ok || !r.AmEnde()) {
        return false;
    }

    Verwirf();

    InsSpiel(spiel.Spielstand, Spiel);
    Spiel.ImSchach = imSchach;
    Spiel.Ausgewaehlt = 0;
    Regeln_ = regeln;
    Verlauf_->Beginne();
    Verlauf_->SetzeRegeln(regeln);
    Verlauf_->Setze(std::move(schritte), stand, grenze);
    Offen_ = offen;
    Ergebnis_ = ergebnis;
    NeuGestartet_ = neuGestartet;
    Datei_ = std::move(datei);
    Kennung_ = partie;
    daten.Result = std::string(ErgebnisText(ergebnis));
    Daten_ = std::move(daten);
    VorNeu_.reset();
    VergissNachNeu();
    Ungesichert_ = ungesichert;
    Gemeldet(TAenderung::Neu, false);
    return true;
}
