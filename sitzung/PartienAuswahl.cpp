/*
 * Builds the line that describes one game of a PGN collection, so that a person can pick it;
 * TPgnAuswahl looks the game up and PartieZeile words it.
 */
#include "SitzungIntern.h"

#include "Text.h"

std::string TPgnAuswahl::Zeile(std::size_t Partie) const {
    return PartieZeile(Datenbank_.Partie(Partie));
}

std::array<std::string, 3> TPgnAuswahl::Namen(std::size_t Partie) const {
    TPgnTags t = Datenbank_.Tags(Partie);
    return {std::move(t.White), std::move(t.Black), std::move(t.Event)};
}

std::string PartieZeile(const TPgnPartie& Partie) {
    const TPgnTags& t = Partie.Tags;
    // Rounds up, so 5 half-moves count as 3 moves.
    const std::size_t zuege = (Partie.Halbzuege + 1) / 2;
    std::string zeile = Text({PgnZitat(t.White), " – ", PgnZitat(t.Black), ", ", PgnZitat(t.Event),
                              ", ", PgnZitat(t.Date), ", "});
    // An unreadable game gets no move count, round or result.
    if (!Partie.Lesbar()) {
        return zeile + "nicht lesbar";
    }
    zeile += zuege == 1 ? std::string("1 Zug") : std::to_string(zuege) + " Züge";
    if (IstBekannt(t.Round)) {
        zeile += Text({", Runde ", PgnZitat(t.Round)});
    }
    return Text({zeile, ", ", ErgebnisWahlen[ErgebnisWahl(t.Result)].Anzeige});
}
