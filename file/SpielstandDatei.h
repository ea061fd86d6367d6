#pragma once
// The game file: 2368 bytes without a header, holding the five values needed to
// go on with a game later. Encoding and decoding work on bytes only; reading and
// writing the file on disk is in DateiZugriff.h.
//
// Layout: Zugnummer (4 bytes, little-endian, two's complement), Zugfarbe (1),
// Rochade[Weiss, Schwarz, Keine] (3), Brett (128, file-major), Protokoll (2232).

#include "Regeln.h"
#include "Typen.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

inline constexpr std::size_t SpielstandGroesse = 2368;

// The saved part of a game, as plain values.
struct TSpielstandDatei {
    std::int32_t Zugnummer;
    std::uint8_t Zugfarbe;
    std::array<TBool, 3> Rochade;
    TBrett Brett;
    TProtokoll Protokoll;
    friend bool operator==(const TSpielstandDatei&, const TSpielstandDatei&) = default;
};

using TSpielstandBytes = std::array<std::uint8_t, SpielstandGroesse>;

// Why a file's bytes are not a game the program can play on.
enum class TFormatFehlerArt : std::uint8_t {
    Keiner,
    ZuKurz,              // Wert: the number of bytes the file has
    UngueltigeZugnummer, // Wert: the move number (below 1)
    UngueltigeZugfarbe,  // Wert: the colour code
    UngueltigeFigur,     // Feld, Wert: the piece code
    UngueltigeFarbe,     // Feld, Wert: the colour code
    FeldPasstNicht,      // Feld: piece and colour disagree about the square being empty
    ZugAusserhalb,       // Nummer, Farbe: a recorded move leaves the board
};

struct TFormatFehler {
    TFormatFehlerArt Art = TFormatFehlerArt::Keiner;
    std::int64_t Wert = 0;
    TKoord Feld{};
    std::int32_t Nummer = 0;
    std::uint8_t Farbe = 0;
    friend bool operator==(const TFormatFehler&, const TFormatFehler&) = default;
};

struct TDekodiert {
    TSpielstandDatei Spielstand{}; // all zero when refused
    TFormatFehler Fehler{};
    [[nodiscard]] bool Ok() const { return Fehler.Art == TFormatFehlerArt::Keiner; }
};

[[nodiscard]] TSpielstandBytes SpielstandKodieren(const TSpielstandDatei& Stand);

// Only the first 2368 bytes count; anything after them is ignored. The bytes are
// accepted only when every value lies in its range: at least 2368 bytes, a move
// number of at least 1, White or Black to move, every square either empty
// {Leer, Keine} or a piece 0..5 of White or Black, and every recorded move
// (NachReihe not 0) on the board. The third castling byte may hold anything.
[[nodiscard]] TDekodiert SpielstandDekodieren(std::span<const std::uint8_t> Bytes);

// A record entry as the loader takes it: no move (NachReihe 0, whatever the
// other three bytes hold; they are kept as they came) or a move on the board.
[[nodiscard]] constexpr bool EintragLesbar(const TZug& Eintrag) {
    return Eintrag.IstLeer() || AufDemBrett(Eintrag);
}

// The reason in German, a whole sentence with its full stop, e.g.
// "Feld F3 enthält eine ungültige Figur (Code 9)."
[[nodiscard]] std::string FormatFehlerText(const TFormatFehler& Fehler);
