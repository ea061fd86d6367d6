#include "Sitzung.h"

#include "DateiZugriff.h"
#include "Pgn.h"
#include "Spielstand.h"
#include "SpielstandUebertragen.h"
#include "Text.h"

#include <filesystem>
#include <span>
#include <system_error>

namespace {

std::string GrenzeText(TVerlaufGrenze Grenze) {
    const std::string anfang = "Weiter zurück geht es nicht: ";
    switch (Grenze) {
    case TVerlaufGrenze::ProtokollVoll:
        return Text({anfang, "Das Zugprotokoll dieses Spiels endet bei Zug ",
                     std::to_string(MaxZuege), "."});
    case TVerlaufGrenze::FremdeStellung:
        return anfang + "Die Züge im Zugprotokoll führen nicht von der Grundstellung zu "
                        "diesem Spielstand.";
    case TVerlaufGrenze::Obergrenze:
        return Text({anfang, "Es werden nur die letzten ", std::to_string(TVerlauf::MaxHalbzuege),
                     " Halbzüge aufbewahrt."});
    case TVerlaufGrenze::Spielbeginn:
        break;
    }
    return anfang + "Das Spiel hat hier begonnen.";
}

// The file named as the error box names it: absolute, without "." and "..".
std::string VollerName(const std::string& Pfad) {
    std::error_code fehler;
    const std::filesystem::path voll = std::filesystem::absolute(Pfad, fehler);
    return fehler ? Pfad : voll.lexically_normal().string();
}

std::string PgnFehlerText(const std::string& Pfad, const std::string& Grund) {
    return Text({"Datei ", VollerName(Pfad), " kann nicht geladen werden. ", Grund});
}

} // namespace

bool IstPgnPfad(const std::string& Pfad) {
    if (Pfad.size() < 4) {
        return false;
    }
    std::string ende = Pfad.substr(Pfad.size() - 4);
    for (char& c : ende) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return ende == ".pgn";
}

void TSitzung::BeiAenderung(std::function<void()> Hoerer) {
    Hoerer_.push_back(std::move(Hoerer));
}

void TSitzung::Gemeldet() const {
    for (const auto& h : Hoerer_) {
        h();
    }
}

std::optional<TKoord> TSitzung::Gewaehlt() const {
    if (!Spiel.Ausgewaehlt) {
        return std::nullopt;
    }
    return Spiel.AktZug.Von();
}

TFeldErgebnis TSitzung::WaehleFeld(TKoord Feld) {
    TFeldErgebnis e;
    if (!Offen_ || Feld.Spalte > 7 || Feld.Reihe < 1 || Feld.Reihe > 8) {
        return e;
    }
    TSpielstand& s = Spiel;
    if (!s.Ausgewaehlt) {
        if (s.Brett[Feld].Farbe != s.Zugfarbe) {
            return e;
        }
        s.Ausgewaehlt = 1;
        s.AktZug.VonSpalte = Feld.Spalte;
        s.AktZug.VonReihe = Feld.Reihe;
        e.Folge = TFeldFolge::Gewaehlt;
        e.Zug = s.AktZug;
        return e;
    }

    s.Ausgewaehlt = 0;
    s.AktZug.NachSpalte = Feld.Spalte;
    s.AktZug.NachReihe = Feld.Reihe;
    e.Zug = s.AktZug;
    const TSpielstand vorher = s;
    e.Ergebnis = SpieleZug(s.AktZug);
    switch (e.Ergebnis.Folge) {
    case TZugFolge::Regelwidrig:
        e.Folge = TFeldFolge::Regelwidrig;
        return e;
    case TZugFolge::SelbstSchach:
        e.Folge = TFeldFolge::SelbstSchach;
        return e;
    case TZugFolge::Gezogen:
        break;
    }
    e.Folge = TFeldFolge::Gezogen;
    const bool ende = e.Ergebnis.Matt || e.Ergebnis.KoenigGeschlagen;
    Verlauf_.Gezogen(vorher, s, s.AktZug, ende);
    if (ende) {
        Offen_ = false;
    }
    Gemeldet();
    return e;
}

void TSitzung::Neu() {
    Grundstellung();
    Tags_.reset();
    Geoeffnet_ = {};
    Verlauf_.Beginne();
    Offen_ = true;
    Gemeldet();
}

void TSitzung::Aufgeben() {
    Offen_ = false;
    Gemeldet();
}

TZurueckErgebnis TSitzung::Zuruecknehmen() {
    switch (Verlauf_.Zurueck(Spiel)) {
    case TVerlaufFolge::Nichts:
        return {};
    case TVerlaufFolge::Grenze:
        return {TVerlaufFolge::Grenze, GrenzeText(Verlauf_.Grenze())};
    case TVerlaufFolge::Erledigt:
        break;
    }
    // Whatever closed the board (checkmate, a captured king, resigning) came after this position.
    Offen_ = true;
    Spiel.Ausgewaehlt = 0;
    Gemeldet();
    return {TVerlaufFolge::Erledigt, {}};
}

bool TSitzung::Wiederholen() {
    if (Verlauf_.Vor(Spiel) != TVerlaufFolge::Erledigt) {
        return false;
    }
    Offen_ = !Verlauf_.LetzterZugBeendete();
    Spiel.Ausgewaehlt = 0;
    Gemeldet();
    return true;
}

TLadeFolge TSitzung::Laden(const std::string& Pfad, const TPartieWahl& Waehle) {
    // The whole file is read, checked and replayed before the game changes at all.
    if (!IstPgnPfad(Pfad)) {
        const ::TLadeErgebnis gelesen = SpielstandLesen(Pfad);
        if (!gelesen.Ok()) {
            return {false, DateiFehlerText(Pfad, gelesen.Fehler)};
        }
        InsSpiel(gelesen.Stand, Spiel);
        Tags_.reset();
        Geoeffnet_ = gelesen.Stand;
        Offen_ = true;
        // The loaded record's half-moves can be taken back when they lead from
        // the starting position to exactly the loaded game.
        Verlauf_.NachLaden();
        Gemeldet();
        return {true, {}};
    }

    std::string text;
    if (const TDateiFehler f = PgnTextLesen(Pfad, text); f.Art != TDateiFehlerArt::Keiner) {
        return {false, DateiFehlerText(Pfad, f)};
    }
    TPgnLeseErgebnis gelesen = PgnLesen(text);
    if (!gelesen.Ok()) {
        return {false, PgnFehlerText(Pfad, gelesen.Fehler)};
    }
    std::size_t nummer = 0;
    if (gelesen.Partien.size() > 1) {
        const std::optional<std::size_t> gewaehlt = Waehle(gelesen.Partien);
        if (!gewaehlt || *gewaehlt >= gelesen.Partien.size()) {
            return {};
        }
        nummer = *gewaehlt;
    }
    const TPgnPartie& partie = gelesen.Partien[nummer];
    TPgnSpiel spiel = PgnNachspielen(partie, static_cast<int>(nummer) + 1);
    if (!spiel.Ok()) {
        return {false, PgnFehlerText(Pfad, spiel.Fehler)};
    }
    InsSpiel(spiel.Stand, Spiel);
    Spiel.ImSchach = spiel.ImSchach;
    Tags_ = partie.Tags;
    Geoeffnet_ = spiel.Stand;
    Offen_ = true;
    Verlauf_ = std::move(spiel.Verlauf);
    Gemeldet();
    return {true, {}};
}

std::string TSitzung::PgnText() const {
    const TSpielstandDatei stand = AusSpiel(Spiel);
    TPgnTags tags = Tags_.value_or(TPgnTags{});
    if (stand != Geoeffnet_) {
        tags.Result = "*"; // a move made or taken back since: the old result no longer holds
    }
    return ::PgnText(stand, tags);
}

std::optional<std::string> TSitzung::Sichern(const std::string& Pfad) const {
    TSpeicherErgebnis ergebnis;
    if (IstPgnPfad(Pfad)) {
        const std::string text = PgnText();
        ergebnis = DateiSicherSchreiben(
            Pfad, std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
    } else {
        ergebnis = SpielstandSchreiben(Pfad, AusSpiel(Spiel));
    }
    if (!ergebnis.Ok()) {
        return DateiFehlerText(Pfad, ergebnis.Fehler);
    }
    return std::nullopt;
}
