/*
 * Moves the game's data between the text a person types and the values PGN tags hold, and builds
 * the lines that show them. PartiedatenEingabe turns tags into field texts; PartiedatenPruefen
 * goes back, running the same conversion on the old tags to find out which fields were changed.
 * DatumAnzeige and DatumPgn are the two directions for dates. Results go through their index in
 * ErgebnisWahlen, where 0 is the open game and also the fallback.
 */
#include "PartiedatenText.h"

#include "PgnLesen.h"

#include <algorithm>
#include <array>
#include <ctime>
#include <vector>

namespace {

[[nodiscard]] bool IstZiffer(char c) {
    return c >= '0' && c <= '9';
}

[[nodiscard]] bool IstLeerraum(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

// Characters as a person counts them: every byte that does not continue a UTF-8 sequence.
[[nodiscard]] std::size_t Zeichenzahl(std::string_view Text) {
    // "Weiß" has five bytes and counts as 4: the second byte of "ß", 0x9F, masks to 0x80 and is
    // skipped.
    return static_cast<std::size_t>(std::count_if(Text.begin(), Text.end(), [](char c) {
        return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    }));
}

// A tag value is one line: whatever a paste brings along besides text becomes a space.
[[nodiscard]] std::string Bereinigt(std::string_view Eingabe) {
    std::string s(Eingabe);
    for (char& c : s) {
        // Where char is signed, bytes from 0x80 up would be negative and pass for control
        // characters, so every umlaut would turn into spaces.
        const auto b = static_cast<unsigned char>(c);
        if (b < 0x20 || b == 0x7F) {
            c = ' ';
        }
    }
    const auto anfang = std::find_if_not(s.begin(), s.end(), IstLeerraum);
    const auto ende = std::find_if_not(s.rbegin(), s.rend(), IstLeerraum).base();
    // In a text of nothing but spaces, anfang stands at the end and ende at the beginning; the
    // comparison keeps that reversed range out of the constructor.
    return anfang < ende ? std::string(anfang, ende) : std::string();
}

// One part of a typed date: its number, 0 for "unknown", nothing when it is neither
// (a part of zeros too).
[[nodiscard]] std::optional<int> Datumsteil(std::string_view Teil, std::size_t Stellen) {
    if (Teil == "?" || Teil == std::string(Stellen, '?')) {
        return 0;
    }
    // A year needs all four digits, so "26" is refused rather than given a century.
    const std::size_t mindestens = Stellen == 4 ? 4 : 1;
    if (Teil.size() < mindestens || Teil.size() > Stellen ||
        !std::all_of(Teil.begin(), Teil.end(), IstZiffer)) {
        return std::nullopt;
    }
    int n = 0;
    for (const char c : Teil) {
        n = 10 * n + (c - '0');
    }
    // 0 already means "unknown", so a typed "00" must not come out as 0. With at most four digits,
    // n cannot overflow.
    return n == 0 ? std::nullopt : std::optional<int>(n);
}

// Monat must be 1 to 12, since it indexes the table; DatumPgn calls this only after checking that.
[[nodiscard]] int TageImMonat(int Monat, int Jahr) {
    constexpr std::array<int, 12> tage{31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // An unknown year (0) may be a leap year.
    const bool schaltjahr = Jahr == 0 || (Jahr % 4 == 0 && (Jahr % 100 != 0 || Jahr % 400 == 0));
    return Monat == 2 && !schaltjahr ? 28 : tage[static_cast<std::size_t>(Monat - 1)];
}

[[nodiscard]] std::string MitNullen(int Wert, int Anzahl) {
    if (Wert == 0) {
        return std::string(static_cast<std::size_t>(Anzahl), '?');
    }
    const std::string s = std::to_string(Wert);
    return std::string(static_cast<std::size_t>(Anzahl) - s.size(), '0') + s;
}

[[nodiscard]] std::string_view FeldName(TPartiedatenFeld Feld) {
    switch (Feld) {
    case TPartiedatenFeld::Weiss:
        return "Weiß";
    case TPartiedatenFeld::Schwarz:
        return "Schwarz";
    case TPartiedatenFeld::Turnier:
        return "Turnier";
    case TPartiedatenFeld::Ort:
        return "Ort";
    case TPartiedatenFeld::Datum:
        return "Datum";
    case TPartiedatenFeld::Runde:
        return "Runde";
    }
    return {};
}

// Only "?" becomes an empty field; a "-" stays visible, although IstBekannt counts it as unknown.
[[nodiscard]] std::string Angezeigt(std::string_view Wert) {
    return Wert == "?" ? std::string() : std::string(Wert);
}

} // namespace

std::size_t ErgebnisWahl(std::string_view Result) {
    for (std::size_t i = 1; i < ErgebnisWahlen.size(); ++i) {
        if (ErgebnisWahlen[i].Pgn == Result) {
            return i;
        }
    }
    return 0;
}

bool IstEntschieden(std::string_view Result) {
    return ErgebnisWahl(Result) != 0;
}

std::string OhneRichtungszeichen(std::string_view Text) {
    std::string s;
    s.reserve(Text.size());
    while (!Text.empty()) {
        if (IstRichtungszeichen(Text)) {
            // Each of these controls takes three bytes in UTF-8. Other characters are copied byte
            // by byte, which keeps their sequences whole.
            Text.remove_prefix(3);
            continue;
        }
        s += Text.front();
        Text.remove_prefix(1);
    }
    return s;
}

bool IstBekannt(std::string_view Wert) {
    return !Wert.empty() && Wert != "?" && Wert != "-";
}

std::string HeutePgn() {
    const std::time_t jetzt = std::time(nullptr);
    std::tm tag{};
    localtime_r(&jetzt, &tag);
    std::array<char, 16> text{};
    std::strftime(text.data(), text.size(), "%Y.%m.%d", &tag);
    return text.data();
}

std::string DatumAnzeige(std::string_view PgnDatum) {
    // JJJJ.MM.TT, each part all digits or all "?".
    const auto teilGut = [&](std::size_t Anfang, std::size_t Laenge) {
        const std::string_view t = PgnDatum.substr(Anfang, Laenge);
        return std::all_of(t.begin(), t.end(), IstZiffer) ||
               std::all_of(t.begin(), t.end(), [](char c) { return c == '?'; });
    };
    // The length is tested first, so the fixed positions after it are in range. Only the form
    // counts: "2026.3.14" is returned unchanged, while "2026.02.31" is turned round although there
    // is no such day.
    if (PgnDatum.size() != 10 || PgnDatum[4] != '.' || PgnDatum[7] != '.' || !teilGut(0, 4) ||
        !teilGut(5, 2) || !teilGut(8, 2)) {
        return std::string(PgnDatum);
    }
    if (PgnDatum == "????.??.??") {
        return {};
    }
    return std::string(PgnDatum.substr(8, 2)) + "." + std::string(PgnDatum.substr(5, 2)) + "." +
           std::string(PgnDatum.substr(0, 4));
}

std::optional<std::string> DatumPgn(std::string_view Eingabe) {
    const std::string text = Bereinigt(Eingabe);
    if (text.empty()) {
        return "????.??.??";
    }
    const std::size_t p1 = text.find('.');
    // Without a first dot, npos is passed on; npos + 1 would wrap to 0 and start the search over.
    // Exactly two dots are accepted.
    const std::size_t p2 = p1 == std::string::npos ? p1 : text.find('.', p1 + 1);
    if (p2 == std::string::npos || text.find('.', p2 + 1) != std::string::npos) {
        return std::nullopt;
    }
    const std::string_view t(text);
    const auto tag = Datumsteil(t.substr(0, p1), 2);
    const auto monat = Datumsteil(t.substr(p1 + 1, p2 - p1 - 1), 2);
    const auto jahr = Datumsteil(t.substr(p2 + 1), 4);
    if (!tag || !monat || !jahr || *tag > 31 || *monat > 12) {
        return std::nullopt;
    }
    if (*tag != 0 && *monat != 0 && *tag > TageImMonat(*monat, *jahr)) {
        return std::nullopt;
    }
    return MitNullen(*jahr, 4) + "." + MitNullen(*monat, 2) + "." + MitNullen(*tag, 2);
}

TPartiedatenEingabe PartiedatenEingabe(const TPartiedaten& Tags) {
    // The values are matched by position, so they must follow the member order of
    // TPartiedatenEingabe; two swapped strings would still compile.
    return {Angezeigt(Tags.White),
            Angezeigt(Tags.Black),
            Angezeigt(Tags.Event),
            Angezeigt(Tags.Site),
            DatumAnzeige(Tags.Date),
            Angezeigt(Tags.Round),
            Tags.Result};
}

// Stops at the first bad field and leaves the later tags at their defaults, so Tags is complete
// only when Ok() holds.
TPartiedatenPruefung PartiedatenPruefen(const TPartiedatenEingabe& Eingabe,
                                        const TPartiedaten& Vorher) {
    const TPartiedatenEingabe gezeigt = PartiedatenEingabe(Vorher);
    TPartiedatenPruefung p;
    // Going through the table turns a result that is not among the choices into "*".
    p.Tags.Result = std::string(ErgebnisWahlen[ErgebnisWahl(Eingabe.Ergebnis)].Pgn);

    // Ties each field to its old and new places by reference; writing to Tag fills p.Tags
    // directly.
    struct TEintrag {
        TPartiedatenFeld Feld;
        const std::string& Text;
        const std::string& Gezeigt;
        const std::string& Alt;
        std::string& Tag;
    };
    // This order decides which error is reported when several fields are wrong.
    const TEintrag felder[] = {
        {TPartiedatenFeld::Weiss, Eingabe.Weiss, gezeigt.Weiss, Vorher.White, p.Tags.White},
        {TPartiedatenFeld::Schwarz, Eingabe.Schwarz, gezeigt.Schwarz, Vorher.Black, p.Tags.Black},
        {TPartiedatenFeld::Turnier, Eingabe.Turnier, gezeigt.Turnier, Vorher.Event, p.Tags.Event},
        {TPartiedatenFeld::Ort, Eingabe.Ort, gezeigt.Ort, Vorher.Site, p.Tags.Site},
        {TPartiedatenFeld::Datum, Eingabe.Datum, gezeigt.Datum, Vorher.Date, p.Tags.Date},
        {TPartiedatenFeld::Runde, Eingabe.Runde, gezeigt.Runde, Vorher.Round, p.Tags.Round},
    };
    for (const TEintrag& f : felder) {
        // A file's date "2026" is shown as it stands and kept here if untouched; DatumPgn would
        // refuse it for having no dots.
        if (f.Text == f.Gezeigt) {
            f.Tag = f.Alt;
            continue;
        }
        const std::string text = Bereinigt(f.Text);
        // Measured after trimming, so surrounding blanks do not count. The check also comes before
        // the date is parsed, which limits the text quoted in that message.
        const std::size_t laenge = Zeichenzahl(text);
        if (laenge > PartiedatenHoechstlaenge) {
            p.Fehler = "Das Feld „" + std::string(FeldName(f.Feld)) + "“ ist " +
                       std::to_string(laenge) + " Zeichen lang; erlaubt sind höchstens " +
                       std::to_string(PartiedatenHoechstlaenge) + " Zeichen.";
            p.Feld = f.Feld;
            return p;
        }
        if (f.Feld == TPartiedatenFeld::Datum) {
            const auto datum = DatumPgn(text);
            if (!datum) {
                p.Fehler = "„" + text +
                           "“ ist kein Datum. Bitte als TT.MM.JJJJ eingeben, Unbekanntes als "
                           "?? (etwa 14.03.2026 oder ??.03.2026).";
                p.Feld = f.Feld;
                return p;
            }
            f.Tag = *datum;
        } else {
            f.Tag = text.empty() ? "?" : text;
        }
    }
    return p;
}

bool HatPartiedaten(const TPartiedaten& Tags, bool BrettEntscheidet) {
    return IstBekannt(Tags.White) || IstBekannt(Tags.Black) || IstBekannt(Tags.Event) ||
           IstBekannt(Tags.Site) || IstBekannt(Tags.Round) ||
           (!BrettEntscheidet && IstEntschieden(Tags.Result));
}

std::string PartiedatenZeile(const TPartiedaten& Tags) {
    std::vector<std::string> teile;
    const bool weiss = IstBekannt(Tags.White);
    const bool schwarz = IstBekannt(Tags.Black);
    if (weiss || schwarz) {
        std::string s = weiss ? "Weiß: " + Tags.White : "";
        if (schwarz) {
            // The explicit std::string is needed because two string literals cannot be joined with
            // +.
            s += (weiss ? " – " : "") + std::string("Schwarz: ") + Tags.Black;
        }
        teile.push_back(std::move(s));
    }
    const bool turnier = IstBekannt(Tags.Event);
    const bool ort = IstBekannt(Tags.Site);
    if (turnier || ort) {
        teile.push_back(turnier && ort ? Tags.Event + ", " + Tags.Site
                        : turnier      ? Tags.Event
                                       : Tags.Site);
    }
    if (IstBekannt(Tags.Round)) {
        teile.push_back("Runde " + Tags.Round);
    }
    if (std::string datum = DatumAnzeige(Tags.Date); !datum.empty()) {
        teile.push_back(std::move(datum));
    }
    std::string zeile;
    for (const std::string& t : teile) {
        zeile += (zeile.empty() ? "" : " · ") + t;
    }
    // Filtering the finished line covers the names, event, site, round and date at once.
    return OhneRichtungszeichen(zeile);
}

std::string ErgebnisAnzeige(std::string_view Result) {
    const std::size_t i = ErgebnisWahl(Result);
    // Index 0 is caught here because the table would show "offen" for it.
    return i == 0 ? std::string() : std::string(ErgebnisWahlen[i].Anzeige);
}
