#include "Sitzung.h"

#include "DateiZugriff.h"
#include "Pgn.h"
#include "Spielstand.h"
#include "SpielstandDatei.h"
#include "SpielstandUebertragen.h"
#include "Text.h"

#include <filesystem>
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

bool Unbekannt(const std::string& Wert) {
    return Wert.empty() || Wert == "?";
}

} // namespace

std::string_view ErgebnisText(TErgebnis Ergebnis) {
    switch (Ergebnis) {
    case TErgebnis::WeissGewinnt:
        return "1-0";
    case TErgebnis::SchwarzGewinnt:
        return "0-1";
    case TErgebnis::Remis:
        return "1/2-1/2";
    case TErgebnis::Offen:
        break;
    }
    return "*";
}

TErgebnis ErgebnisAus(std::string_view Text) {
    if (Text == "1-0") {
        return TErgebnis::WeissGewinnt;
    }
    if (Text == "0-1") {
        return TErgebnis::SchwarzGewinnt;
    }
    if (Text == "1/2-1/2") {
        return TErgebnis::Remis;
    }
    return TErgebnis::Offen;
}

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

TSitzung::TSitzung() = default;
TSitzung::~TSitzung() = default;

TSitzung::TStand TSitzung::Jetzt() const {
    return {AusSpiel(Spiel), Spiel.ImSchach, Verlauf_,      Offen_,
            Daten_,          Ergebnis_,      NeuGestartet_, Datei_};
}

void TSitzung::Setze(TStand Stand) {
    InsSpiel(Stand.Spiel, Spiel);
    Spiel.ImSchach = Stand.ImSchach;
    Spiel.Ausgewaehlt = 0;
    Verlauf_ = std::move(Stand.Verlauf);
    Offen_ = Stand.Offen;
    Daten_ = std::move(Stand.Daten);
    Ergebnis_ = Stand.Ergebnis;
    NeuGestartet_ = Stand.NeuGestartet;
    Datei_ = std::move(Stand.Datei);
}

void TSitzung::BeiAenderung(std::function<void(TAenderung)> Hoerer) {
    Hoerer_.push_back(std::move(Hoerer));
}

void TSitzung::Gemeldet(TAenderung Art, bool Geaendert) {
    if (Geaendert) {
        Ungesichert_ = true;
    }
    for (const auto& h : Hoerer_) {
        h(Art);
    }
}

std::optional<TKoord> TSitzung::Gewaehlt() const {
    if (!Spiel.Ausgewaehlt) {
        return std::nullopt;
    }
    return Spiel.AktZug.Von();
}

void TSitzung::Abwaehlen() {
    Spiel.Ausgewaehlt = 0;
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
    const TErgebnis ergebnisVorher = Ergebnis_;
    Ergebnis_ = ErgebnisNach(e.Ergebnis);
    Verlauf_.Gezogen(vorher, s, s.AktZug, ende, ergebnisVorher, Ergebnis_);
    NachNeu_.reset(); // a new move forgets what could be made again, a new game too
    if (ende) {
        Offen_ = false;
    }
    Gemeldet(TAenderung::Zug);
    return e;
}

void TSitzung::Neu() {
    // A game with something in it can come back by a take-back.
    // A new game is one more step in the game's history: it drops what could
    // be made again, and a take-back right after it brings back the old game.
    if (Verlauf_.Laenge() > 0 || !Datei_.empty() || Offen_) {
        Verlauf_.VergissWiederzumachende();
        VorNeu_ = std::make_unique<TStand>(Jetzt());
    }
    NachNeu_.reset();
    Grundstellung();
    Daten_ = {};
    Ergebnis_ = TErgebnis::Offen;
    NeuGestartet_ = true;
    Datei_.clear();
    Verlauf_.Beginne();
    Offen_ = true;
    Gemeldet(TAenderung::Neu);
}

void TSitzung::Aufgeben() {
    if (Offen_ && Ergebnis_ == TErgebnis::Offen) {
        Ergebnis_ = Spiel.Zugfarbe == Schwarz ? TErgebnis::WeissGewinnt : TErgebnis::SchwarzGewinnt;
    }
    Offen_ = false;
    Gemeldet(TAenderung::Ende);
}

void TSitzung::Remis() {
    // A decided game stays decided, and a board not yet opened holds no game to agree on.
    if (!Offen_ || Ergebnis_ != TErgebnis::Offen) {
        return;
    }
    Ergebnis_ = TErgebnis::Remis;
    Offen_ = false;
    Gemeldet(TAenderung::Ende);
}

bool TSitzung::ZurueckStill() {
    if (Verlauf_.Zurueck(Spiel) != TVerlaufFolge::Erledigt) {
        return false;
    }
    // Whatever closed the board (checkmate, a captured king, resigning) came after this position.
    Offen_ = true;
    Ergebnis_ = Verlauf_.Ergebnis(TErgebnis::Offen);
    Spiel.Ausgewaehlt = 0;
    return true;
}

bool TSitzung::VorStill() {
    if (Verlauf_.Vor(Spiel) != TVerlaufFolge::Erledigt) {
        return false;
    }
    Offen_ = !Verlauf_.LetzterZugBeendete();
    Ergebnis_ = Verlauf_.Ergebnis(TErgebnis::Offen);
    Spiel.Ausgewaehlt = 0;
    return true;
}

TZurueckErgebnis TSitzung::Zuruecknehmen() {
    if (Verlauf_.Zurueckzunehmen() == 0) {
        if (VorNeu_) {
            NachNeu_ = std::make_unique<TStand>(Jetzt());
            Setze(std::move(*VorNeu_));
            VorNeu_.reset();
            Gemeldet(TAenderung::Neu);
            return {TVerlaufFolge::Erledigt, {}};
        }
        if (Verlauf_.Grenze() == TVerlaufGrenze::Spielbeginn) {
            return {};
        }
        return {TVerlaufFolge::Grenze, GrenzeText(Verlauf_.Grenze())};
    }
    ZurueckStill();
    Gemeldet(TAenderung::Zurueck);
    return {TVerlaufFolge::Erledigt, {}};
}

bool TSitzung::Wiederholen() {
    if (Verlauf_.Wiederzumachen() == 0 && NachNeu_) {
        VorNeu_ = std::make_unique<TStand>(Jetzt());
        Setze(std::move(*NachNeu_));
        NachNeu_.reset();
        Gemeldet(TAenderung::Neu);
        return true;
    }
    if (!VorStill()) {
        return false;
    }
    Gemeldet(TAenderung::Zurueck);
    return true;
}

void TSitzung::GeheZu(std::size_t Halbzuege) {
    bool bewegt = false;
    while (Verlauf_.Zurueckzunehmen() > Halbzuege && ZurueckStill()) {
        bewegt = true;
    }
    while (Verlauf_.Zurueckzunehmen() < Halbzuege && VorStill()) {
        bewegt = true;
    }
    if (bewegt) {
        Gemeldet(TAenderung::Zurueck);
    }
}

TLadeFolge TSitzung::Laden(const std::string& Pfad, const TPartieWahl& Waehle) {
    // The whole file is read, checked and replayed before the game changes at all.
    if (!IstPgnPfad(Pfad)) {
        const ::TLadeErgebnis gelesen = SpielstandLesen(Pfad);
        if (!gelesen.Ok()) {
            return {false, DateiFehlerText(Pfad, gelesen.Fehler)};
        }
        InsSpiel(gelesen.Stand, Spiel);
        // The loaded record's half-moves can be taken back when they lead from
        // the starting position to exactly the loaded game.
        Verlauf_.NachLaden();
        return Angekommen({}, Pfad);
    }

    std::string text;
    if (const TDateiFehler f = PgnTextLesen(Pfad, text); f.Art != TDateiFehlerArt::Keiner) {
        return {false, DateiFehlerText(Pfad, f)};
    }
    return LadePgn(std::move(text), "Datei " + VollerName(Pfad), Waehle, Pfad);
}

TLadeFolge TSitzung::LadenPgnText(std::string_view Text, const std::string& Herkunft,
                                  const TPartieWahl& Waehle) {
    return LadePgn(std::string(Text), Herkunft, Waehle, {});
}

TLadeFolge TSitzung::LadePgn(std::string Text, const std::string& Herkunft,
                             const TPartieWahl& Waehle, const std::string& Datei) {
    const auto fehler = [&Herkunft](const std::string& Grund) {
        return TLadeFolge{false, ::Text({Herkunft, " kann nicht geladen werden. ", Grund})};
    };
    const TPgnDatenbank datenbank(std::move(Text));
    if (!datenbank.Ok()) {
        return fehler(datenbank.Fehler());
    }
    std::size_t nummer = 0;
    if (datenbank.Anzahl() > 1) {
        const std::optional<std::size_t> gewaehlt = Waehle(datenbank);
        if (!gewaehlt || *gewaehlt >= datenbank.Anzahl()) {
            return {};
        }
        nummer = *gewaehlt;
    }
    const TPgnPartie partie = datenbank.Partie(nummer);
    TPgnSpiel spiel = PgnNachspielen(partie, static_cast<int>(nummer) + 1);
    if (!spiel.Ok()) {
        return fehler(spiel.Fehler);
    }
    return Uebernimm(std::move(spiel), partie, Datei);
}

TLadeFolge TSitzung::Uebernimm(TPgnSpiel Neu, const TPgnPartie& Partie, const std::string& Datei) {
    InsSpiel(Neu.Stand, Spiel);
    Spiel.ImSchach = Neu.ImSchach;
    Verlauf_ = std::move(Neu.Verlauf);
    return Angekommen(Partie.Tags, Datei);
}

TLadeFolge TSitzung::Angekommen(TPgnTags Daten, const std::string& Datei) {
    // The board decides where it can; a result decided off the board comes from the tags.
    Ergebnis_ = ErgebnisDerStellung();
    if (Ergebnis_ == TErgebnis::Offen) {
        Ergebnis_ = ErgebnisAus(Daten.Result);
    }
    Verlauf_.SetzeLetztesErgebnis(Ergebnis_);
    Daten_ = std::move(Daten);
    NeuGestartet_ = false;
    Datei_ = Datei;
    Offen_ = true;
    VorNeu_.reset();
    NachNeu_.reset();
    Ungesichert_ = false;
    Gemeldet(TAenderung::Neu, false);
    return {true, {}};
}

TPgnTags TSitzung::Daten() const {
    TPgnTags d = Daten_;
    d.Result = std::string(ErgebnisText(Ergebnis_));
    return d;
}

void TSitzung::SetzeDaten(const TPgnTags& Daten) {
    const TErgebnis neu = ErgebnisAus(Daten.Result);
    Daten_ = Daten;
    if (neu != Ergebnis_) {
        Ergebnis_ = neu;
        Offen_ = neu == TErgebnis::Offen && !Verlauf_.LetzterZugBeendete();
    }
    Gemeldet(TAenderung::Daten);
}

bool TSitzung::HatDaten() const {
    const TPgnTags& d = Daten_;
    if (!Unbekannt(d.White) || !Unbekannt(d.Black) || !Unbekannt(d.Event) || !Unbekannt(d.Site) ||
        !Unbekannt(d.Round)) {
        return true;
    }
    return Ergebnis_ != ErgebnisDerStellung();
}

std::string TSitzung::PgnText() const {
    return PgnTextMitErgebnis(AusSpiel(Spiel), Daten());
}

std::optional<std::string> TSitzung::Sichern(const std::string& Pfad) {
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
    Datei_ = Pfad;
    Ungesichert_ = false;
    Gemeldet(TAenderung::Gesichert, false);
    return std::nullopt;
}
