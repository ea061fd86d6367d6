/*
 * Keeps the games a session lets go of in a store, lists them and opens them again. The session's
 * discard callback passes each game through AlsVerworfen to the store, which is shared so that the
 * function from Warte can watch it without owning it. Liste remembers the store's names in row
 * order and Oeffnen looks a row up there, so a list has to be fetched before a row can be opened.
 */
#include "VerworfenePartien.h"

#include "SitzungIntern.h"

#include "Spielstand.h"
#include "Text.h"

#include <utility>

TVerworfen AlsVerworfen(TVerworfenePartie Partie) {
    TVerworfen v;
    // A game restored from an older journal has no id; it then stands for
    // itself alone.
    v.Kopf = {.Partie = Partie.Kennung != 0 ? Partie.Kennung : NeuePartieKennung(),
              .Zugnummer = Partie.Zugnummer,
              .Ergebnis = std::move(Partie.Ergebnis),
              .Weiss = std::move(Partie.Weiss),
              .Schwarz = std::move(Partie.Schwarz),
              .Zuege = std::move(Partie.Zuege)};
    v.Zustand = std::move(Partie.Zustand);
    return v;
}

// A throwaway session runs every check of Wiederherstellen on the bytes, so what is offered can
// also be restored; damaged bytes give nullopt. The loan is declared first and therefore outlives
// the probe.
std::optional<TVerworfenePartie> AbbildDesZustands(std::span<const std::uint8_t> Zustand) {
    const TSpielLeihe leihe;
    TSitzung probe;
    if (!probe.Wiederherstellen(Zustand)) {
        return std::nullopt;
    }
    return probe.Abbild();
}

// The time stays 0 here; BeginneJournal fills it in from the journal it found.
TPartieZeileText ZeileDerPartie(const TVerworfenePartie& Partie) {
    return {OhneRichtungszeichen(Partie.Weiss), OhneRichtungszeichen(Partie.Schwarz),
            Partie.Zugnummer, Partie.Ergebnis, 0};
}

// Holds the session by reference, so the session must outlive this object.
TVerworfenePartien::TVerworfenePartien(TSitzung& Sitzung, const std::string& Zustandsordner,
                                       TFehlerMeldung BeiFehler)
    : sitzung_(Sitzung),
      ablage_(std::make_shared<TVerworfene>(Zustandsordner, std::move(BeiFehler))) {
    // Only the copy is made here; encoding and writing run on the store's thread.
    nummer_ = sitzung_.BeimVerwerfen([ablage = ablage_.get()](TVerworfenePartie Partie) {
        ablage->Behalte(AlsVerworfen(std::move(Partie)));
    });
}

TVerworfenePartien::~TVerworfenePartien() {
    // The callback holds a bare pointer to the store, so it is unregistered before the members are
    // destroyed.
    sitzung_.VerwerfenAbmelden(nummer_);
}

// A game still in the session has not passed through the discard callback, so it is handed over
// here, then waited for.
void TVerworfenePartien::BehalteZumEnde() {
    if (sitzung_.Verlierbar()) {
        ablage_->Behalte(AlsVerworfen(sitzung_.Abbild()));
    }
    ablage_->Abwarten();
}

void TVerworfenePartien::Abwarten() {
    ablage_->Abwarten();
}

std::function<void()> TVerworfenePartien::Warte() const {
    // Holds the store weakly: once it is gone, the returned function does nothing.
    return [weg = std::weak_ptr(ablage_)] {
        if (const auto ablage = weg.lock()) {
            ablage->Abwarten();
        }
    };
}

TVerworfeneListe TVerworfenePartien::Liste() {
    TVerworfenListe liste = ablage_->Liste();
    TVerworfeneListe l;
    l.Meldung = std::move(liste.Meldung);
    l.Zeilen.reserve(liste.Eintraege.size());
    namen_.clear();
    namen_.reserve(liste.Eintraege.size());
    for (TVerworfenEintrag& e : liste.Eintraege) {
        l.Zeilen.push_back({OhneRichtungszeichen(e.Kopf.Weiss),
                            OhneRichtungszeichen(e.Kopf.Schwarz), e.Kopf.Zugnummer,
                            std::move(e.Kopf.Ergebnis), e.Zeit});
        // Added in step with the rows, so row 2 on screen is namen_[2].
        namen_.push_back(std::move(e.Name));
    }
    return l;
}

TLadeFolge TVerworfenePartien::Oeffnen(std::size_t Zeile) {
    if (Zeile >= namen_.size()) {
        return {};
    }
    const TVerworfenGeoeffnet g = ablage_->Oeffnen(namen_[Zeile]);
    if (!g.Ok()) {
        return {false, g.Meldung};
    }
    // Wiederherstellen keeps the game it replaces, as every replacement does.
    if (!sitzung_.Wiederherstellen(g.Zustand)) {
        return {false, Text({"Die verworfene Partie kann nicht geöffnet werden. Der Spielstand "
                             "darin ist unvollständig oder widersprüchlich."})};
    }
    return {true, {}};
}
