#include "SitzungsJournal.h"

#include "Journal.h"
#include "JournalSchreiber.h"
#include "SitzungIntern.h"
#include "Spielstand.h"
#include "Text.h"

#include <atomic>
#include <optional>
#include <span>
#include <utility>

namespace {

std::string Name(const std::string& Wert) {
    return IstBekannt(Wert) ? OhneRichtungszeichen(Wert) : "?";
}

// The question for one offered game.
std::string Angebot(const TVerworfenePartie& Partie) {
    std::string wer;
    if (IstBekannt(Partie.Weiss) || IstBekannt(Partie.Schwarz)) {
        wer = Text({Name(Partie.Weiss), " – ", Name(Partie.Schwarz), ", "});
    }
    return Text({"Die letzte Partie (", wer, "Zug ", std::to_string(Partie.Zugnummer),
                 ") wurde nicht gesichert. Wiederherstellen?"});
}

} // namespace

TSitzungsJournal::TSitzungsJournal(TSitzung& Sitzung, TJournalPlatz Platz, TFehlerMeldung BeiFehler,
                                   std::function<void()> Zuerst)
    : Schreiber_(std::make_shared<TJournalSchreiber>(std::move(Platz), std::move(BeiFehler),
                                                     std::move(Zuerst))) {
    Sitzung.BeiAenderung([&Sitzung, weg = std::weak_ptr(Schreiber_)](TAenderung) {
        const auto schreiber = weg.lock();
        if (!schreiber) {
            return;
        }
        // A game just loaded or saved is in its file, and a new game without
        // a move or data holds nothing to lose; the journal would only offer
        // them back.
        if (Sitzung.Verlierbar()) {
            schreiber->Melde(Sitzung.Zustand());
        } else {
            schreiber->Sauber(true);
        }
    });
}

TSitzungsJournal::~TSitzungsJournal() = default;

void TSitzungsJournal::Verwerfen() {
    Schreiber_->Verwerfen();
}

void TSitzungsJournal::Abwarten() {
    Schreiber_->Abwarten();
}

TJournalBeginn BeginneJournal(TSitzung& Sitzung, const std::string& Ordner,
                              const std::function<bool(const std::string&)>& Frage,
                              TSitzungsJournal::TFehlerMeldung BeiFehler, const TStartWahl& Wahl) {
    TJournalStart start = JournalStarten(Ordner);
    TJournalBeginn beginn;
    // The journal and the discarded games fail together: one box per run for both.
    auto gemeldet = std::make_shared<std::atomic<bool>>(false);
    TSitzungsJournal::TFehlerMeldung einmal = [gemeldet,
                                               melde = std::move(BeiFehler)](const std::string& t) {
        if (!gemeldet->exchange(true) && melde) {
            melde(t);
        }
    };
    // Without a place of our own the folder cannot be written: the discarded
    // games stay in memory, without a second word about it.
    beginn.Verworfene = std::make_unique<TVerworfenePartien>(
        Sitzung, start.Eigener ? Ordner : std::string(), einmal);
    TVerworfene& ablage = beginn.Verworfene->Ablage();
    // Whatever could not be offered is told in one box, with the folder's troubles.
    beginn.Meldung = start.Meldung;

    struct TAngebot {
        std::size_t Fund;
        TVerworfenePartie Partie;
    };
    std::vector<TAngebot> angebote;
    for (std::size_t i = 0; i < start.Funde.size(); ++i) {
        if (auto partie = AbbildDesZustands(start.Funde[i].Zustand)) {
            angebote.push_back({i, std::move(*partie)});
            continue;
        }
        const std::string text =
            start.Beiseitelegen(i, "Der Spielstand darin ist unvollständig oder widersprüchlich.");
        beginn.Meldung += (beginn.Meldung.empty() ? "" : "\n\n") + text;
    }
    // Several beside one another are one question, not one after the other.
    if (angebote.size() > 1 && Wahl) {
        std::vector<TPartieZeileText> zeilen;
        zeilen.reserve(angebote.size());
        for (const TAngebot& a : angebote) {
            zeilen.push_back(ZeileDerPartie(a.Partie));
            zeilen.back().Zeit = start.Funde[a.Fund].Zeit;
        }
        const std::optional<std::size_t> gewaehlt = Wahl(zeilen);
        if (gewaehlt && *gewaehlt < angebote.size() &&
            Sitzung.Wiederherstellen(start.Funde[angebote[*gewaehlt].Fund].Zustand)) {
            start.Annehmen(angebote[*gewaehlt].Fund);
            beginn.Wiederhergestellt = true;
        }
    } else {
        for (const TAngebot& a : angebote) {
            if (Frage(Angebot(a.Partie)) && Sitzung.Wiederherstellen(start.Funde[a.Fund].Zustand)) {
                start.Annehmen(a.Fund);
                beginn.Wiederhergestellt = true;
                break;
            }
        }
    }
    // The games not taken are kept, not dropped; each journal goes once its
    // game is among the discarded games on the disk, and stays for the next
    // start when it cannot get there.
    for (TAngebot& a : angebote) {
        if (TJournalFund& fund = start.Funde[a.Fund]; fund.Platz) {
            ablage.Behalte(AlsVerworfen(std::move(a.Partie)), std::move(fund.Platz));
        }
    }
    beginn.Journal = std::make_unique<TSitzungsJournal>(
        Sitzung, std::move(start.Eigener), std::move(einmal), beginn.Verworfene->Warte());
    return beginn;
}

std::string NutzerJournalOrdner() {
    return JournalOrdner();
}
