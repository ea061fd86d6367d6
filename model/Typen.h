#pragma once
// The game's data types. Every type here is a plain, fixed-size value whose
// bytes are exactly what the game file stores, so a game file can be read
// straight into them and a board can be copied by assignment.

#include <array>
#include <cstddef>
#include <cstdint>
#include <type_traits>

// One-byte Boolean: 0 and 1 are written, any non-zero byte reads as true.
using TBool = std::uint8_t;

// Piece kind codes (the byte `Figur` of a square). The byte may hold any value
// when it comes from a game file, so the fields below are plain bytes and
// these names are only the codes.
enum TFigur : std::uint8_t {
    Turm = 0,
    Springer = 1,
    Laeufer = 2,
    Dame = 3,
    Koenig = 4,
    Bauer = 5,
    Leer = 6
};

// Colour codes (the byte `Farbe` of a square, and the side to move).
enum TFarbe : std::uint8_t { Weiss = 0, Schwarz = 1, Keine = 2 };

struct TFeld {
    std::uint8_t Figur;
    std::uint8_t Farbe;
    friend constexpr bool operator==(const TFeld&, const TFeld&) = default;
};

// A square as the rules take it: file 0..7 (A..H), rank 1..8.
struct TKoord {
    std::uint8_t Spalte;
    std::uint8_t Reihe;
    friend constexpr bool operator==(const TKoord&, const TKoord&) = default;
};

// The board, file-major: the 16 bytes of one file run from rank 1 to rank 8.
struct TBrett {
    std::array<std::array<TFeld, 8>, 8> Feld; // [file][rank - 1]

    constexpr TFeld& operator()(int Spalte, int Reihe) { return Feld[Spalte][Reihe - 1]; }
    constexpr const TFeld& operator()(int Spalte, int Reihe) const {
        return Feld[Spalte][Reihe - 1];
    }
    constexpr TFeld& operator[](TKoord k) { return Feld[k.Spalte][k.Reihe - 1]; }
    constexpr const TFeld& operator[](TKoord k) const { return Feld[k.Spalte][k.Reihe - 1]; }
    friend constexpr bool operator==(const TBrett&, const TBrett&) = default;
};

// One move; a move whose NachReihe is 0 is no move.
struct TZug {
    std::uint8_t VonSpalte;
    std::uint8_t VonReihe;
    std::uint8_t NachSpalte;
    std::uint8_t NachReihe;

    [[nodiscard]] constexpr TKoord Von() const { return {VonSpalte, VonReihe}; }
    [[nodiscard]] constexpr TKoord Nach() const { return {NachSpalte, NachReihe}; }
    [[nodiscard]] constexpr bool IstLeer() const { return NachReihe == 0; }
    friend constexpr bool operator==(const TZug&, const TZug&) = default;
};

// The record holds 279 full moves, not 280.
inline constexpr int MaxZuege = 279;

// The move record: for each move number 1..279, White's move, then Black's.
struct TProtokoll {
    std::array<std::array<TZug, 2>, MaxZuege> Zug; // [move - 1][colour]

    [[nodiscard]] static constexpr bool HatEintrag(std::int32_t Nummer) {
        return Nummer >= 1 && Nummer <= MaxZuege;
    }
    // Only for move numbers 1..279 and the colours Weiss and Schwarz.
    constexpr TZug& operator()(std::int32_t Nummer, int Farbe) { return Zug[Nummer - 1][Farbe]; }
    constexpr const TZug& operator()(std::int32_t Nummer, int Farbe) const {
        return Zug[Nummer - 1][Farbe];
    }
    friend constexpr bool operator==(const TProtokoll&, const TProtokoll&) = default;
};

static_assert(sizeof(TFeld) == 2 && offsetof(TFeld, Farbe) == 1);
static_assert(sizeof(TKoord) == 2);
static_assert(sizeof(TBrett) == 128);
static_assert(sizeof(TZug) == 4 && offsetof(TZug, NachReihe) == 3);
static_assert(sizeof(TProtokoll) == 2232);
static_assert(std::is_trivially_copyable_v<TBrett> && std::is_standard_layout_v<TBrett>);
static_assert(std::is_trivially_copyable_v<TProtokoll> && std::is_standard_layout_v<TProtokoll>);
