/*
 * Turns the saved values of a game into a fixed block of bytes and back, and puts a refusal into
 * words. Encoding copies without checking; decoding copies first and then runs Pruefe over the
 * finished value, which stops at the first violation. The TFormatFehler it returns carries just
 * the details its kind needs, and FormatFehlerText reads those same fields. A new kind of error
 * therefore has to be filled in and worded consistently.
 */
#include "SpielstandDatei.h"

#include "Text.h"
#include "ZugText.h"

#include <cstring>

namespace {

// Move number 4, side to move 1, castling 3. The board then starts at 8 and the record at 8 + 128
// = 136, which with 2232 more bytes gives 2368.
constexpr std::size_t KopfGroesse = 8;
constexpr std::size_t ProtokollBeginn = KopfGroesse + sizeof(TBrett);
static_assert(ProtokollBeginn + sizeof(TProtokoll) == SpielstandGroesse);

TFormatFehler PruefeFeld(const TFeld& f, TKoord k) {
    if (f.Figur > Leer)
        return {.Art = TFormatFehlerArt::UngueltigeFigur, .Wert = f.Figur, .Feld = k};
    if (f.Farbe > Keine)
        return {.Art = TFormatFehlerArt::UngueltigeFarbe, .Wert = f.Farbe, .Feld = k};
    // Both sides must say the same about emptiness: Leer with Weiss gives true != false and is
    // refused, as is a piece with Keine.
    if ((f.Figur == Leer) != (f.Farbe == Keine))
        return {.Art = TFormatFehlerArt::FeldPasstNicht, .Feld = k};
    return {};
}

TFormatFehler Pruefe(const TSpielstandDatei& s) {
    if (s.Zugnummer < 1)
        return {.Art = TFormatFehlerArt::UngueltigeZugnummer, .Wert = s.Zugnummer};
    if (s.Zugfarbe != Weiss && s.Zugfarbe != Schwarz)
        return {.Art = TFormatFehlerArt::UngueltigeZugfarbe, .Wert = s.Zugfarbe};
    // Files count from 0 but ranks from 1. The first bad square in this order is the one reported.
    for (std::uint8_t f = 0; f < 8; ++f)
        for (std::uint8_t r = 1; r <= 8; ++r)
            if (auto e = PruefeFeld(s.Brett(f, r), {f, r}); e.Art != TFormatFehlerArt::Keiner)
                return e;
    for (std::int32_t m = 1; m <= MaxZuege; ++m)
        for (std::uint8_t c : {Weiss, Schwarz}) {
            if (!EintragLesbar(s.Protokoll(m, c)))
                return {.Art = TFormatFehlerArt::ZugAusserhalb, .Nummer = m, .Farbe = c};
        }
    return {};
}

} // namespace

TSpielstandBytes SpielstandKodieren(const TSpielstandDatei& Stand) {
    TSpielstandBytes b{};
    // Byte by byte, so the file is little-endian whatever the host is.
    const auto n = static_cast<std::uint32_t>(Stand.Zugnummer);
    for (int i = 0; i < 4; ++i)
        b[i] = static_cast<std::uint8_t>(n >> (8 * i));
    b[4] = Stand.Zugfarbe;
    std::memcpy(&b[5], Stand.Rochade.data(), 3);
    // The memory layout of TBrett and TProtokoll is the file's layout. Reordering their fields
    // would change the format even though the size check above still holds.
    std::memcpy(&b[KopfGroesse], &Stand.Brett, sizeof(TBrett));
    std::memcpy(&b[ProtokollBeginn], &Stand.Protokoll, sizeof(TProtokoll));
    return b;
}

TDekodiert SpielstandDekodieren(std::span<const std::uint8_t> Bytes) {
    if (Bytes.size() < SpielstandGroesse)
        return {.Fehler = {.Art = TFormatFehlerArt::ZuKurz,
                           .Wert = static_cast<std::int64_t>(Bytes.size())}};
    TSpielstandDatei s{};
    std::uint32_t n = 0;
    for (int i = 0; i < 4; ++i)
        n |= static_cast<std::uint32_t>(Bytes[i]) << (8 * i);
    // A set top bit makes the number negative, so FF FF FF FF becomes -1 and Pruefe refuses it as
    // below 1.
    s.Zugnummer = static_cast<std::int32_t>(n);
    s.Zugfarbe = Bytes[4];
    std::memcpy(s.Rochade.data(), &Bytes[5], 3);
    std::memcpy(&s.Brett, &Bytes[KopfGroesse], sizeof(TBrett));
    std::memcpy(&s.Protokoll, &Bytes[ProtokollBeginn], sizeof(TProtokoll));
    if (auto e = Pruefe(s); e.Art != TFormatFehlerArt::Keiner)
        return {.Fehler = e};
    return {.Spielstand = s};
}

std::string FormatFehlerText(const TFormatFehler& Fehler) {
    // Both texts are made before the kind is known; for kinds that do not use them they come from
    // the defaults and are dropped.
    const auto wert = std::to_string(Fehler.Wert);
    const auto feld = FeldText(Fehler.Feld);
    switch (Fehler.Art) {
    case TFormatFehlerArt::Keiner:
        return {};
    case TFormatFehlerArt::ZuKurz:
        return Text({"Die Datei ist zu kurz (", wert, " von ", std::to_string(SpielstandGroesse),
                     " Bytes)."});
    case TFormatFehlerArt::UngueltigeZugnummer:
        return Text({"Die Zugnummer ist ungültig (", wert, ")."});
    case TFormatFehlerArt::UngueltigeZugfarbe:
        return Text({"Die Farbe am Zug ist ungültig (Code ", wert, ")."});
    case TFormatFehlerArt::UngueltigeFigur:
        return Text({"Feld ", feld, " enthält eine ungültige Figur (Code ", wert, ")."});
    case TFormatFehlerArt::UngueltigeFarbe:
        return Text({"Feld ", feld, " enthält eine ungültige Farbe (Code ", wert, ")."});
    case TFormatFehlerArt::FeldPasstNicht:
        return Text({"Feld ", feld, ": Figur und Farbe passen nicht zusammen."});
    case TFormatFehlerArt::ZugAusserhalb:
        return Text({"Zug ", std::to_string(Fehler.Nummer), " von ",
                     Fehler.Farbe == Weiss ? "Weiß" : "Schwarz",
                     ": ein Feld liegt außerhalb des Bretts."});
    }
    // Reached only by a value that is none of the enumerators, since each of them returns above.
    return "Der Inhalt ist ungültig.";
}
