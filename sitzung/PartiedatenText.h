#pragma once
// The game's data (who played, where, when, and how it ended) as a person
// types and reads them, and as PGN's tags hold them. A person writes the date
// as TT.MM.JJJJ, PGN as JJJJ.MM.TT; an unknown part is "??" in both. No Qt:
// the dialog, the score sheet and the session share these rules.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// The game's data as the session hands them out: PGN's seven tag roster,
// with the values PGN gives for "unknown".
struct TPartiedaten {
    std::string Event = "?";
    std::string Site = "?";
    std::string Date = "????.??.??";
    std::string Round = "?";
    std::string White = "?";
    std::string Black = "?";
    std::string Result = "*";
    friend bool operator==(const TPartiedaten&, const TPartiedaten&) = default;
};

// The longest text a field takes, in characters (not bytes).
inline constexpr std::size_t PartiedatenHoechstlaenge = 200;

// The results a person can choose: what the choice shows, and what PGN writes.
struct TErgebnisWahl {
    std::string_view Anzeige;
    std::string_view Pgn;
};
inline constexpr std::array<TErgebnisWahl, 4> ErgebnisWahlen{{
    {"offen", "*"},
    {"1-0", "1-0"},
    {"0-1", "0-1"},
    {"½-½", "1/2-1/2"},
}};

// The place of a PGN result among ErgebnisWahlen; anything but a decided
// result is open (0).
[[nodiscard]] std::size_t ErgebnisWahl(std::string_view Result);

// Whether the result is one of PGN's three decided ones.
[[nodiscard]] bool IstEntschieden(std::string_view Result);

// Whether a tag value says something: "?" (and the "-" some files put in an
// unused tag) and an empty value do not.
[[nodiscard]] bool IstBekannt(std::string_view Wert);

// The text without the controls that turn the direction of what follows
// (U+202A to U+202E, U+2066 to U+2069): a name shown in a sentence or printed
// on a line cannot mirror the rest of it. The PGN keeps them as typed.
[[nodiscard]] std::string OhneRichtungszeichen(std::string_view Text);

// PGN's date as a person reads it: "2026.03.14" as "14.03.2026",
// "2026.??.??" as "??.??.2026", an unknown date as "". A date that is not in
// PGN's form (from some other program's file) is given as it stands.
[[nodiscard]] std::string DatumAnzeige(std::string_view PgnDatum);

// Today's date in local time as PGN writes it, "2026.03.14".
[[nodiscard]] std::string HeutePgn();

// A typed date as PGN's: TT.MM.JJJJ, where a part may be "??" (or "?") and
// day and month may have one digit. Nothing typed is the unknown date
// "????.??.??". Nothing when the text is no date or no day of the calendar.
[[nodiscard]] std::optional<std::string> DatumPgn(std::string_view Eingabe);

// The fields of the game's data, in the order a person fills them.
enum class TPartiedatenFeld : std::uint8_t { Weiss, Schwarz, Turnier, Ort, Datum, Runde };

// What the fields hold as text; the result as PGN writes it.
struct TPartiedatenEingabe {
    std::string Weiss;
    std::string Schwarz;
    std::string Turnier;
    std::string Ort;
    std::string Datum;
    std::string Runde;
    std::string Ergebnis = "*";
    friend bool operator==(const TPartiedatenEingabe&, const TPartiedatenEingabe&) = default;
};

// The tags as the fields show them: an unknown value ("?") is an empty
// field, the date reads TT.MM.JJJJ.
[[nodiscard]] TPartiedatenEingabe PartiedatenEingabe(const TPartiedaten& Tags);

struct TPartiedatenPruefung {
    TPartiedaten Tags;
    std::string Fehler; // German, for the person who typed it; empty when all is well
    TPartiedatenFeld Feld = TPartiedatenFeld::Weiss; // the field Fehler is about
    [[nodiscard]] bool Ok() const { return Fehler.empty(); }
};

// The typed fields as tags: line breaks and other control characters become
// spaces, the texts are trimmed, an empty field is "?", the date is PGN's.
// Refused, with a German message that names the field: a text longer than
// PartiedatenHoechstlaenge, a date that is none. A field still showing what
// `Vorher` gave it keeps Vorher's value untouched, so that a long name or an
// odd date opened from a file does not stop a person who only changes the round.
[[nodiscard]] TPartiedatenPruefung PartiedatenPruefen(const TPartiedatenEingabe& Eingabe,
                                                      const TPartiedaten& Vorher);

// Whether the game has data that a game file (*.brt) cannot keep: a name,
// the event, the site or the round, or a decided result that the board does
// not show itself. `BrettEntscheidet`: the board shows the result (a mate or
// a stalemate), so the Result tag tells nothing more. The date alone is no data.
[[nodiscard]] bool HatPartiedaten(const TPartiedaten& Tags, bool BrettEntscheidet);

// The score sheet's line under the title, e.g. "Weiß: Anna Albrecht –
// Schwarz: Bernd Bauer · Vereinsmeisterschaft 2026, Hamburg · Runde 3 ·
// 14.03.2026", leaving out what is unknown; empty when nothing is known.
// Without the controls that turn the direction (OhneRichtungszeichen).
[[nodiscard]] std::string PartiedatenZeile(const TPartiedaten& Tags);

// A decided result as the score sheet writes it ("1-0", "0-1", "½-½"); empty
// when the game is open.
[[nodiscard]] std::string ErgebnisAnzeige(std::string_view Result);
