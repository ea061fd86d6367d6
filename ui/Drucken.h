#pragma once
// The score sheet: one page with the title and the moves in columns of 70 lines.

#include "Typen.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <span>

class QPrinter;
struct TPartiedaten;

// A printer for the score sheet, already named, so that the print dialog
// proposes the job's name for a PDF file instead of "print.pdf".
[[nodiscard]] std::unique_ptr<QPrinter> NeuerDrucker();

// Prints the record on `Drucker` as one page, with the game's data when
// there are any (nullptr: none, today's page; see Druckseite). Returns an
// empty text when the page went out, otherwise the German message for the
// user; a job that fails after it has begun is abandoned.
[[nodiscard]] QString DruckeProtokoll(QPrinter& Drucker, const TProtokoll& Protokoll,
                                      std::int32_t Zugnummer, const TPartiedaten* Daten = nullptr,
                                      std::span<const std::uint8_t> Umwandlungen = {});
