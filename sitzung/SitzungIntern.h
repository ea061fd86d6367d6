#pragma once
// What the session's own sources share and its users never see: the whole
// state a new game puts aside, and the games of a PGN file as the pick list
// shows them.

#include "PgnLesen.h"
#include "Sitzung.h"
#include "SpielstandDatei.h"
#include "Verlauf.h"
#include "Verworfen.h"

#include <array>
#include <optional>
#include <span>
#include <string>
#include <string_view>

// The game's data as PGN's tags and back: the same seven values.
[[nodiscard]] inline TPartiedaten AlsDaten(const TPgnTags& t) {
    return {t.Event, t.Site, t.Date, t.Round, t.White, t.Black, t.Result};
}
[[nodiscard]] inline TPgnTags AlsTags(const TPartiedaten& d) {
    return {d.Event, d.Site, d.Date, d.Round, d.White, d.Black, d.Result};
}

struct TSitzung::TAbbild {
    TSpielstandDatei Spiel{};
    std::array<TBool, 2> ImSchach{};
    TVerlauf Verlauf;
    bool Offen = false;
    TPartiedaten Daten;
    TErgebnis Ergebnis = TErgebnis::Offen;
    bool NeuGestartet = false;
    std::string Datei;
    std::uint64_t Kennung = 0;
};

// The message for a draw the full rules call or let a player claim.
[[nodiscard]] std::string_view RemisText(TRemisGrund Grund);

// The games of a PGN file to pick from; each game's tags are read only when asked.
class TPgnAuswahl : public TPartienAuswahl {
public:
    explicit TPgnAuswahl(const TPgnDatenbank& Datenbank) : Datenbank_(Datenbank) {}

    [[nodiscard]] std::size_t Anzahl() const override { return Datenbank_.Anzahl(); }
    [[nodiscard]] std::string Zeile(std::size_t Partie) const override;
    [[nodiscard]] std::array<std::string, 3> Namen(std::size_t Partie) const override;

private:
    const TPgnDatenbank& Datenbank_;
};

// "White – Black, Event, Date, n Züge, Runde r, result" (each tag cut to 40
// characters; the round only when it is known, an open result as "offen"),
// and "…, nicht lesbar" for a game whose text cannot be read: how the list
// names a game.
[[nodiscard]] std::string PartieZeile(const TPgnPartie& Partie);

// A game as the store of discarded games keeps it.
[[nodiscard]] TVerworfen AlsVerworfen(TVerworfenePartie Partie);
// A state the session takes, as the discarded games keep it: tried on a
// scratch session over the borrowed live game, so the live game stays
// untouched. Nothing when the session refuses the state.
[[nodiscard]] std::optional<TVerworfenePartie>
AbbildDesZustands(std::span<const std::uint8_t> Zustand);
