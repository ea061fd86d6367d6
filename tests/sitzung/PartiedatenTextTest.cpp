// The game's data between what a person types and reads and PGN's tags.

#include "PartiedatenText.h"
#include "hilfe/Daten.h"
#include "pgn/PgnHilfe.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

// A value with the fields `Setze` gives it, the others as they start.
template <class T, class F> T Mit(F Setze) {
    // Value-initialisation gives a field that Setze leaves alone its default instead of an
    // indeterminate value. T cannot be deduced from the arguments, so callers name it; F is
    // deduced from the lambda.
    T t{};
    Setze(t);
    return t;
}

// ---------------------------------------------------------------------------
// The date

struct TDatumFall {
    const char* Name;
    const char* Eingabe;
    std::optional<std::string> Pgn; // nothing: refused
    // Found by GoogleTest through the argument's type, so that a failing row is reported by its
    // name.
    friend void PrintTo(const TDatumFall& f, std::ostream* os) { *os << f.Name; }
};

class Datum : public testing::TestWithParam<TDatumFall> {};

TEST_P(Datum, TypedAsAPersonWritesItStoredAsPgnWritesIt) {
    const TDatumFall& f = GetParam();
    const auto pgn = DatumPgn(f.Eingabe);
    // Compares the optionals themselves: a row with nullopt passes only if the input was refused,
    // and a row with a date only if exactly that text came back.
    EXPECT_EQ(pgn, f.Pgn);
    if (pgn) {
        // Shown again, the date reads as typed in its full form and gives the same PGN date.
        const std::string gezeigt = DatumAnzeige(*pgn);
        // Only the PGN form has to survive the round trip, not the typed text: " \t1.3.2026 "
        // becomes 2026.03.01, is shown as 01.03.2026 and must give 2026.03.01 again.
        EXPECT_EQ(DatumPgn(gezeigt), pgn) << gezeigt;
        EXPECT_TRUE(gezeigt.empty() || gezeigt.size() == 10) << gezeigt;
    }
}

// The leap-day rows cover the Gregorian rule from each side: 2000 divides by 400 and has a 29
// February, 1900 divides only by 100 and has none. With the year unknown the 29th is accepted,
// since some year has it. A part is either a number or wholly unknown, so 1? is refused.
const TDatumFall Daten[] = {
    // Known and partly known
    {"Whole", "14.03.2026", "2026.03.14"},
    {"DayUnknown", "??.03.2026", "2026.03.??"},
    {"DayAndMonthUnknown", "??.??.2026", "2026.??.??"},
    {"YearUnknown", "14.03.????", "????.03.14"},
    {"SingleQuestionMarks", "?.?.?", "????.??.??"},
    {"Empty", "", "????.??.??"},
    {"SpacesAround", " \t1.3.2026 ", "2026.03.01"},
    // The calendar
    {"LeapDay", "29.02.2024", "2024.02.29"},
    {"LeapDayOfACentury", "29.02.2000", "2000.02.29"},
    {"LeapDayWhenTheYearIsUnknown", "29.02.????", "????.02.29"},
    {"NoLeapDay", "29.02.2026", std::nullopt},
    {"NoLeapDayOfACentury", "29.02.1900", std::nullopt},
    {"ThirtyFirstOfAShortMonth", "31.04.2026", std::nullopt},
    {"DayZero", "00.03.2026", std::nullopt},
    {"Month13", "14.13.2026", std::nullopt},
    {"YearZero", "14.03.0000", std::nullopt},
    // Not a date
    {"TwoDigitYear", "14.03.26", std::nullopt},
    {"PgnOrder", "2026.03.14", std::nullopt},
    {"OtherSeparator", "14-03-2026", std::nullopt},
    {"FourParts", "14.03.2026.1", std::nullopt},
    {"MissingPart", "14..2026", std::nullopt},
    {"Letters", "vierzehnter März", std::nullopt},
    {"HalfUnknownPart", "1?.03.2026", std::nullopt},
};
INSTANTIATE_TEST_SUITE_P(Faelle, Datum, testing::ValuesIn(Daten), Zeilenname<TDatumFall>);

// Showing is more lenient than typing: a date that is not in PGN's full form is passed through
// unchanged instead of being refused or rearranged, so a value from a file stays visible.
TEST(DatumAnzeige, PgnDatesAsAPersonReadsThem) {
    const struct {
        const char* Pgn;
        const char* Anzeige;
    } faelle[] = {
        {"2026.03.14", "14.03.2026"}, {"2026.??.??", "??.??.2026"}, {"????.??.??", ""}, {"", ""},
        {"2026.3.14", "2026.3.14"}, // another program's way: shown as it stands
        {"20?6.03.14", "20?6.03.14"},
    };
    for (const auto& f : faelle) {
        EXPECT_EQ(DatumAnzeige(f.Pgn), f.Anzeige) << f.Pgn;
    }
}

// ---------------------------------------------------------------------------
// The dialog's fields and the tags

TEST(Partiedaten, TagsToFieldsAndBackUnchanged) {
    // The two samples are the extremes: every tag at its default, and every field filled.
    for (const TPartiedaten& tags : {TPartiedaten{}, BeispielDaten()}) {
        const TPartiedatenEingabe felder = PartiedatenEingabe(tags);
        // The second argument holds the tags the dialog was opened with. Passing the same tags
        // that filled the fields is the case of a person confirming without a change.
        const TPartiedatenPruefung p = PartiedatenPruefen(felder, tags);
        ASSERT_TRUE(p.Ok()) << p.Fehler;
        EXPECT_EQ(p.Tags, tags);
    }
    // Unknown tags must arrive as empty fields, not as question marks that a person would have to
    // delete first.
    EXPECT_EQ(PartiedatenEingabe(TPartiedaten{}), TPartiedatenEingabe{});
    EXPECT_EQ(PartiedatenEingabe(BeispielDaten()),
              (TPartiedatenEingabe{"Anna Albrecht", "Bernd Bauer", "Vereinsmeisterschaft 2026",
                                   "Hamburg", "14.03.2026", "3", "1/2-1/2"}));
}

TEST(Partiedaten, TypedTextsAreTrimmedAndEmptyFieldsUnknown) {
    // The fields run White, Black, event, site, date, round, result, while the tags expected below
    // start with event, site, date and round and put the players after them. Both are filled by
    // position, so reordering members in either type would shift these values.
    const TPartiedatenEingabe felder{
        " Anna  Albrecht\t", "Bernd\nBauer", "   ", "Hamburg ", " ??.03.2026 ", "", "0-1"};
    const TPartiedatenPruefung p = PartiedatenPruefen(felder, BeispielDaten());
    ASSERT_TRUE(p.Ok()) << p.Fehler;
    // White space at the ends goes, a line break inside becomes a space, and the double space
    // inside White's name stays. The blank event and the empty round become "?" although the
    // earlier tags had values for both: clearing a field deletes the value.
    EXPECT_EQ(p.Tags, (TPartiedaten{"?", "Hamburg", "2026.03.??", "?", "Anna  Albrecht",
                                    "Bernd Bauer", "0-1"}));
}

TEST(Partiedaten, OnlyTheFourResultsAreTaken) {
    for (const auto& wahl : ErgebnisWahlen) {
        TPartiedatenEingabe felder;
        felder.Ergebnis = wahl.Pgn;
        EXPECT_EQ(PartiedatenPruefen(felder, {}).Tags.Result, wahl.Pgn);
    }
    TPartiedatenEingabe felder;
    felder.Ergebnis = "Weiß gewinnt";
    // A text that is not one of the four results ends up as the open result.
    EXPECT_EQ(PartiedatenPruefen(felder, {}).Tags.Result, "*");
    EXPECT_EQ(ErgebnisWahlen[ErgebnisWahl("1/2-1/2")].Anzeige, "½-½");
    // ErgebnisWahl returns an index into ErgebnisWahlen, and for an unknown text it falls back to
    // 0, so the result can always be used as a subscript.
    EXPECT_EQ(ErgebnisWahl("Weiß gewinnt"), 0u);
}

// Umlauts take two bytes each and still count as one character.
std::string Umlaute(std::size_t Zeichen) {
    std::string s;
    for (std::size_t i = 0; i < Zeichen; ++i) {
        s += "ä";
    }
    return s;
}

TEST(Partiedaten, RefusedWithAMessageThatNamesTheField) {
    const struct {
        const char* Name;
        TPartiedatenEingabe Felder;
        TPartiedatenFeld Feld;
        // The message is compared whole, so the length it states and the text it quotes are part
        // of the rule. The date is quoted trimmed: " 31.04.2026" is typed with a leading space and
        // appears without it.
        const char* Fehler;
    } faelle[] = {
        {"NameOver200Characters",
         Mit<TPartiedatenEingabe>([](auto& e) { e.Schwarz = Umlaute(201); }),
         TPartiedatenFeld::Schwarz,
         "Das Feld „Schwarz“ ist 201 Zeichen lang; erlaubt sind höchstens 200 Zeichen."},
        {"EventOver200Characters",
         Mit<TPartiedatenEingabe>([](auto& e) { e.Turnier = std::string(250, 'x'); }),
         TPartiedatenFeld::Turnier,
         "Das Feld „Turnier“ ist 250 Zeichen lang; erlaubt sind höchstens 200 Zeichen."},
        {"NoDate", Mit<TPartiedatenEingabe>([](auto& e) { e.Datum = " 31.04.2026"; }),
         TPartiedatenFeld::Datum,
         "„31.04.2026“ ist kein Datum. Bitte als TT.MM.JJJJ eingeben, Unbekanntes als ?? (etwa "
         "14.03.2026 oder ??.03.2026)."},
    };
    for (const auto& f : faelle) {
        const TPartiedatenPruefung p = PartiedatenPruefen(f.Felder, {});
        EXPECT_FALSE(p.Ok()) << f.Name;
        EXPECT_EQ(p.Feld, f.Feld) << f.Name;
        EXPECT_EQ(p.Fehler, f.Fehler) << f.Name;
    }
    TPartiedatenEingabe genau200;
    // Exactly at the limit once trimmed: 202 characters are typed, 200 remain, and these take 400
    // bytes. Counting bytes, or counting before trimming, would refuse this name.
    genau200.Weiss = Umlaute(200) + "  ";
    const TPartiedatenPruefung p = PartiedatenPruefen(genau200, {});
    EXPECT_TRUE(p.Ok()) << p.Fehler;
    EXPECT_EQ(p.Tags.White, Umlaute(200));
}

// A person who opens a file's game and changes the round must not be made to
// shorten a name or mend a date the file brought.
TEST(Partiedaten, FieldsLeftAsTheyCameKeepTheFilesValues) {
    TPartiedaten ausDatei = BeispielDaten();
    // Each of these three values would be refused or altered if it were typed anew: the name is
    // over 200 characters, the date lacks the zero in its month, and the site has spaces that
    // trimming would remove.
    ausDatei.White = std::string(250, 'w');
    ausDatei.Date = "2026.3.14";
    ausDatei.Site = " Hamburg ";
    TPartiedatenEingabe felder = PartiedatenEingabe(ausDatei);
    felder.Runde = "4";
    const TPartiedatenPruefung p = PartiedatenPruefen(felder, ausDatei);
    ASSERT_TRUE(p.Ok()) << p.Fehler;
    TPartiedaten soll = ausDatei;
    soll.Round = "4";
    EXPECT_EQ(p.Tags, soll);

    felder.Datum = "2026.3.15"; // changed, and so checked
    // The overlong name is still in the fields, but it is unchanged and so not reported; the
    // edited date is what gets named.
    EXPECT_EQ(PartiedatenPruefen(felder, ausDatei).Feld, TPartiedatenFeld::Datum);
}

// ---------------------------------------------------------------------------
// What counts as data, and the score sheet's line

TEST(Partiedaten, DataIsANameEventSiteRoundOrAResultTheBoardDoesNotShow) {
    const struct {
        const char* Name;
        TPartiedaten Tags;
        // True when the position itself settles the result, as mate does. The result then adds
        // nothing to what the board shows and does not count as data, but a name beside it still
        // does.
        bool BrettEntscheidet;
        bool Daten;
    } faelle[] = {
        {"Nothing", {}, false, false},
        {"DateAlone", Mit<TPartiedaten>([](TPartiedaten& t) { t.Date = "2026.03.14"; }), false,
         false},
        {"UnknownMarks", Mit<TPartiedaten>([](TPartiedaten& t) {
             // Both "?" and "-" stand for no value, so neither makes the game count as having
             // data.
             t.White = "?";
             t.Round = "-";
         }),
         false, false},
        {"White", Mit<TPartiedaten>([](TPartiedaten& t) { t.White = "Anna"; }), false, true},
        {"Black", Mit<TPartiedaten>([](TPartiedaten& t) { t.Black = "Bernd"; }), false, true},
        {"Event", Mit<TPartiedaten>([](TPartiedaten& t) { t.Event = "Open"; }), false, true},
        {"Site", Mit<TPartiedaten>([](TPartiedaten& t) { t.Site = "Hamburg"; }), false, true},
        {"Round", Mit<TPartiedaten>([](TPartiedaten& t) { t.Round = "3"; }), false, true},
        {"Resigned", Mit<TPartiedaten>([](TPartiedaten& t) { t.Result = "0-1"; }), false, true},
        {"AgreedDraw", Mit<TPartiedaten>([](TPartiedaten& t) { t.Result = "1/2-1/2"; }), false,
         true},
        {"MateTheBoardShows", Mit<TPartiedaten>([](TPartiedaten& t) { t.Result = "1-0"; }), true,
         false},
        {"NameBesideAMate", Mit<TPartiedaten>([](TPartiedaten& t) {
             t.Result = "1-0";
             t.White = "Anna";
         }),
         true, true},
    };
    for (const auto& f : faelle) {
        EXPECT_EQ(HatPartiedaten(f.Tags, f.BrettEntscheidet), f.Daten) << f.Name;
    }
}

TEST(Partiedaten, TheScoreSheetsLineLeavesOutWhatIsUnknown) {
    const struct {
        TPartiedaten Tags;
        // A missing part takes its separator with it: with only Black and a site there is neither
        // a dash before the name nor a comma before the site. The result is left out even when it
        // is known, as the row with round 2.1 and 1-0 shows.
        const char* Zeile;
    } faelle[] = {
        {BeispielDaten(), "Weiß: Anna Albrecht – Schwarz: Bernd Bauer · Vereinsmeisterschaft 2026, "
                          "Hamburg · Runde 3 · 14.03.2026"},
        {Mit<TPartiedaten>([](TPartiedaten& t) { t.White = "Anna"; }), "Weiß: Anna"},
        {Mit<TPartiedaten>([](TPartiedaten& t) {
             t.Black = "Bernd";
             t.Site = "Kiel";
         }),
         "Schwarz: Bernd · Kiel"},
        {Mit<TPartiedaten>([](TPartiedaten& t) {
             t.Event = "Open";
             t.Date = "2026.03.??";
         }),
         "Open · ??.03.2026"},
        {Mit<TPartiedaten>([](TPartiedaten& t) {
             t.Round = "2.1";
             t.Result = "1-0";
         }),
         "Runde 2.1"},
        {TPartiedaten{}, ""},
        // The controls that turn the direction (U+202A to U+202E, U+2066 to
        // U+2069) would mirror the line; the neighbouring U+2029 and U+2065 stay.
        {Mit<TPartiedaten>([](TPartiedaten& t) {
             // The literal is split because a hex escape runs on through every hex digit that
             // follows: unsplit, \xAE would swallow the A of the name. The B and the 3 further
             // down need the same split.
             t.White = "\xE2\x80\xAE"
                       "Anna\xE2\x80\xAA\xE2\x80\xAC";
             t.Black = "\xE2\x81\xA6"
                       "Bernd\xE2\x81\xA9\xE2\x81\xA5";
             t.Event = "Open\xE2\x80\xAD\xE2\x80\xA9";
             t.Site = "\xE2\x81\xA7"
                      "Kiel\xE2\x81\xA8";
             t.Round = "\xE2\x80\xAB"
                       "3";
         }),
         "Weiß: Anna – Schwarz: Bernd\xE2\x81\xA5 · Open\xE2\x80\xA9, Kiel · Runde 3"},
    };
    for (const auto& f : faelle) {
        EXPECT_EQ(PartiedatenZeile(f.Tags), f.Zeile);
    }
    // Only the draw is rewritten with fraction signs; an open result is shown as nothing, so no
    // bare asterisk reaches the reader.
    EXPECT_EQ(ErgebnisAnzeige("1/2-1/2"), "½-½");
    EXPECT_EQ(ErgebnisAnzeige("0-1"), "0-1");
    EXPECT_EQ(ErgebnisAnzeige("*"), "");
}

} // namespace
