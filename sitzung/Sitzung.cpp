#include "Sitzung.h"

#include "SitzungIntern.h"

#include "DateiZugriff.h"
#include "Eingabe.h"
#include "Fen.h"
#include "Notation.h"
#include "Pgn.h"
#include "Spielstand.h"
#include "SpielstandUebertragen.h"
#include "Text.h"
#include "Verworfen.h"
#include "ZugText.h"

#include <algorithm>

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

// The half-move (0 = White's first) that a position's side to move plays next.
// A game file may say any move number, but no game reaches this one; the
// half-moves before the history (the list's rows, a kept game's moves) are
// counted no further, so a number near the largest cannot make them unbounded.
constexpr std::int32_t ZugnummerHoechstens = 100'000;

std::size_t HalbzugIn(const TStellung& Stellung) {
    const std::int32_t nummer =
        std::clamp<std::int32_t>(Stellung.Zugnummer, 1, ZugnummerHoechstens);
    return static_cast<std::size_t>(nummer - 1) * 2 + (Stellung.Zugfarbe == Schwarz ? 1 : 0);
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

TSitzung::TSitzung() : Verlauf_(std::make_unique<TVerlauf>()) {}
TSitzung::~TSitzung() = default;

std::unique_ptr<TSitzung::TAbbild> TSitzung::Jetzt() const {
    return std::make_unique<TAbbild>(TAbbild{AusSpiel(Spiel), Spiel.ImSchach, *Verlauf_, Offen_,
                                             Daten_, Ergebnis_, NeuGestartet_, Datei_, Kennung_});
}

void TSitzung::Setze(TAbbild Abbild) {
    InsSpiel(Abbild.Spiel, Spiel);
    Spiel.ImSchach = Abbild.ImSchach;
    Spiel.Ausgewaehlt = 0;
    *Verlauf_ = std::move(Abbild.Verlauf);
    // The rules are the session's: a game brought back is judged by them from now on.
    Verlauf_->SetzeRegeln(Regeln_);
    Offen_ = Abbild.Offen;
    Daten_ = std::move(Abbild.Daten);
    Ergebnis_ = Abbild.Ergebnis;
    NeuGestartet_ = Abbild.NeuGestartet;
    Datei_ = std::move(Abbild.Datei);
    Kennung_ = Abbild.Kennung;
}

std::size_t TSitzung::BeiAenderung(std::function<void(TAenderung)> Hoerer) {
    Hoerer_.push_back(std::move(Hoerer));
    return Hoerer_.size() - 1;
}

void TSitzung::Abmelden(std::size_t Nummer) {
    if (Nummer < Hoerer_.size()) {
        Hoerer_[Nummer] = nullptr;
    }
}

void TSitzung::Gemeldet(TAenderung Art, bool Geaendert, bool ImVerlauf) {
    if (Geaendert) {
        Ungesichert_ = true;
    }
    // A move waiting for its piece belongs to the game as it stood.
    Umwandlung_.reset();
    ImVerlaufBewegt_ = ImVerlauf;
    Letzte_ = {Art, StehendeGemeldet_, ErgebnisGemeldet_, Aufgegeben_};
    StehendeGemeldet_ = Verlauf_->Stehende();
    ErgebnisGemeldet_ = Ergebnis_;
    Aufgegeben_ = false;
    for (std::size_t i = 0; i < Hoerer_.size(); ++i) {
        if (Hoerer_[i]) {
            Hoerer_[i](Art);
        }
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
    Umwandlung_.reset();
}

TFeldAusgang TSitzung::WaehleFeld(TKoord Feld) {
    TFeldAusgang e;
    Umwandlung_.reset();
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
    if (BrauchtUmwandlung(s.AktZug)) {
        Umwandlung_ = s.AktZug;
        e.Folge = TFeldFolge::Umwandlung;
        e.Zug = s.AktZug;
        return e;
    }
    Spiele(e);
    return e;
}

TTippFolge TSitzung::SpieleEingabe(std::string_view Text) {
    TTippFolge f;
    Umwandlung_.reset();
    if (!Offen_) {
        f.Wort = Kurzwort(TEingabeFolge::Ungueltig);
        f.Grund = ::Text({Text, ": Es läuft kein Spiel; erst ein Spiel starten oder laden."});
        return f;
    }
    const TEingabe e = Regeln_ == TRegelwerk::Einfach ? ZugEingabe(Spiel, Text)
                                                      : ZugEingabe(Spiel, Text, Regeln_, Rechte());
    if (e.Folge != TEingabeFolge::Zug) {
        f.Wort = Kurzwort(e.Folge);
        f.Grund = e.Grund;
        return f;
    }
    // A typed move starts afresh, whatever was picked by hand; it names an
    // own piece, so it is played as the second choice of its square would.
    f.Gespielt = true;
    Spiel.Ausgewaehlt = 0;
    Spiel.AktZug = e.Zug;
    Spiele(f.Feld, e.Umwandlung);
    return f;
}

void TSitzung::Spiele(TFeldAusgang& e, std::uint8_t Umwandlung) {
    TSpielstand& s = Spiel;
    e.Zug = s.AktZug;
    // A move after take-backs cuts off the moves a bring-back would make
    // again: the game as it stands now is kept first.
    std::optional<TVerworfenePartie> vorDemSchnitt;
    if (Verwerfen_ && Verlauf_->Wiederzumachen() > 0 && Verlierbar()) {
        vorDemSchnitt = Abbild();
    }
    const TSpielstand vorher = s;
    if (Regeln_ == TRegelwerk::Einfach) {
        e.Zugausgang = SpieleZug(s.AktZug);
    } else {
        TVollRechte rechte = Rechte();
        e.Zugausgang = SpieleZug(s.AktZug, Regeln_, Umwandlung, rechte);
    }
    switch (e.Zugausgang.Folge) {
    case TZugFolge::Regelwidrig:
        e.Folge = TFeldFolge::Regelwidrig;
        return;
    case TZugFolge::SelbstSchach:
        e.Folge = TFeldFolge::SelbstSchach;
        e.Meldung =
            e.Zugausgang.WarImSchach ? "Du bist im Schach!" : "Nicht selber ins Schach setzen!";
        return;
    case TZugFolge::Gezogen:
        break;
    }
    e.Folge = TFeldFolge::Gezogen;
    if (vorDemSchnitt) {
        Verwerfen_(std::move(*vorDemSchnitt));
    }
    if (e.Zugausgang.Schach) {
        e.Meldung = e.Zugausgang.Matt ? "Schachmatt!" : "Schach!";
    }
    bool ende = e.Zugausgang.Matt || e.Zugausgang.KoenigGeschlagen;
    const TErgebnis ergebnisVorher = Ergebnis_;
    Ergebnis_ = ErgebnisNach(e.Zugausgang);
    Verlauf_->Gezogen(vorher, s, s.AktZug, ende, ergebnisVorher, Ergebnis_);
    if (Regeln_ == TRegelwerk::Voll) {
        NachVollZug(e, ende);
    }
    VergissNachNeu(); // a new move forgets what could be made again, a new game too
    if (ende) {
        Offen_ = false;
    }
    Gemeldet(TAenderung::Zug);
}

void TSitzung::Neu() {
    Verwirf();
    // A game with something in it can come back by a take-back.
    // A new game is one more step in the game's history: it drops what could
    // be made again, and a take-back right after it brings back the old game.
    if (Verlauf_->Laenge() > 0 || !Datei_.empty() || Offen_) {
        Verlauf_->VergissWiederzumachende();
        VorNeu_ = Jetzt();
    }
    VergissNachNeu();
    Grundstellung();
    Daten_ = {};
    Ergebnis_ = TErgebnis::Offen;
    NeuGestartet_ = true;
    Datei_.clear();
    Kennung_ = NeuePartieKennung();
    Verlauf_->Beginne();
    Offen_ = true;
    Gemeldet(TAenderung::Neu);
}

void TSitzung::Aufgeben() {
    if (Offen_ && Ergebnis_ == TErgebnis::Offen) {
        Ergebnis_ = Spiel.Zugfarbe == Schwarz ? TErgebnis::WeissGewinnt : TErgebnis::SchwarzGewinnt;
        Aufgegeben_ = true;
        // It came after the last half-move: a take-back clears it, a bring-back restores it.
        Verlauf_->SetzeLetztesErgebnis(Ergebnis_);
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
    Verlauf_->SetzeLetztesErgebnis(Ergebnis_);
    Offen_ = false;
    Gemeldet(TAenderung::Ende);
}

TErgebnis TSitzung::ErgebnisDesBretts() const {
    if (Verlauf_->LetzterZugBeendete()) {
        // Mate, a captured king, or a draw the full rules call: the move that
        // ended the game keeps its result.
        return Verlauf_->Ergebnis(TErgebnis::Offen);
    }
    return BrettErgebnis();
}

void TSitzung::NachVerlauf() {
    Ergebnis_ = Verlauf_->Ergebnis(TErgebnis::Offen);
    // Checkmate and a captured king close the board; a stalemate leaves it
    // open, as after the move itself; a result from off the board (a
    // resignation, an agreed draw, one typed in) closes it.
    Offen_ = !Verlauf_->LetzterZugBeendete() &&
             (Ergebnis_ == TErgebnis::Offen || Ergebnis_ == BrettErgebnis());
    Spiel.Ausgewaehlt = 0;
}

bool TSitzung::ZurueckStill() {
    if (Verlauf_->Zurueck(Spiel) != TVerlaufFolge::Erledigt) {
        return false;
    }
    NachVerlauf();
    return true;
}

bool TSitzung::VorStill() {
    if (Verlauf_->Vor(Spiel) != TVerlaufFolge::Erledigt) {
        return false;
    }
    NachVerlauf();
    return true;
}

TZurueckAusgang TSitzung::Zuruecknehmen() {
    if (Verlauf_->Zurueckzunehmen() == 0) {
        if (VorNeu_) {
            // The new game steps aside for the old one; should it never come
            // back, it is kept as it stands now.
            if (Verwerfen_ && Verlierbar()) {
                NachNeuAbbild_ = std::make_unique<TVerworfenePartie>(Abbild());
            }
            NachNeu_ = Jetzt();
            Setze(std::move(*VorNeu_));
            VorNeu_.reset();
            Gemeldet(TAenderung::Neu, true, true);
            return {TRueckFolge::Erledigt, {}};
        }
        if (Verlauf_->Grenze() == TVerlaufGrenze::Spielbeginn) {
            return {};
        }
        return {TRueckFolge::Grenze, GrenzeText(Verlauf_->Grenze())};
    }
    ZurueckStill();
    Gemeldet(TAenderung::Zurueck, true, true);
    return {TRueckFolge::Erledigt, {}};
}

TZurueckAusgang TSitzung::Wiederholen() {
    if (Verlauf_->Wiederzumachen() == 0 && NachNeu_) {
        VorNeu_ = Jetzt();
        Setze(std::move(*NachNeu_));
        NachNeu_.reset();
        NachNeuAbbild_.reset();
        Gemeldet(TAenderung::Neu, true, true);
        return {TRueckFolge::Erledigt, {}};
    }
    if (!VorStill()) {
        return {};
    }
    Gemeldet(TAenderung::Zurueck, true, true);
    return {TRueckFolge::Erledigt, {}};
}

TZurueckAusgang TSitzung::GeheZu(std::size_t Halbzuege) {
    bool bewegt = false;
    while (Verlauf_->Zurueckzunehmen() > Halbzuege && ZurueckStill()) {
        bewegt = true;
    }
    while (Verlauf_->Zurueckzunehmen() < Halbzuege && VorStill()) {
        bewegt = true;
    }
    if (!bewegt) {
        return {};
    }
    Gemeldet(TAenderung::Zurueck, true, true);
    return {TRueckFolge::Erledigt, {}};
}

TLadeFolge TSitzung::Laden(const std::string& Pfad, const TPartieWahl& Waehle) {
    // The whole file is read, checked and replayed before the game changes at all.
    if (!IstPgnPfad(Pfad)) {
        const ::TLadeAusgang gelesen = SpielstandLesen(Pfad);
        if (!gelesen.Ok()) {
            return {false, DateiFehlerText(Pfad, gelesen.Fehler)};
        }
        Verwirf();
        InsSpiel(gelesen.Spielstand, Spiel);
        // The loaded record's half-moves can be taken back when they lead from
        // the starting position to exactly the loaded game; under the full
        // rules that replay also gives the rooks' rights and en passant.
        Verlauf_->NachLaden(Regeln_);
        return Angekommen({}, Pfad);
    }

    std::string text;
    if (const TDateiFehler f = PgnTextLesen(Pfad, text); f.Art != TDateiFehlerArt::Keiner) {
        return {false, DateiFehlerText(Pfad, f)};
    }
    return LadePgn(std::move(text), "Datei " + VollerPfad(Pfad), Waehle, Pfad);
}

static_assert(TSitzung::PgnTextHoechstens == PgnHoechstGroesse);

TLadeFolge TSitzung::LadenPgnText(std::string Text, const std::string& Herkunft,
                                  const TPartieWahl& Waehle) {
    return LadePgn(std::move(Text), Herkunft, Waehle, {});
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
    std::size_t lesbar = 0;
    for (std::size_t i = 0; i < datenbank.Anzahl() && lesbar == 0; ++i) {
        lesbar += datenbank.Lesbar(i) ? 1 : 0;
    }
    // Bytes that are no text split into many games none of which can be
    // read: one message, not a list to pick a useless game from.
    if (datenbank.Anzahl() > 1 && lesbar == 0) {
        return fehler(
            ::Text({"Keine der ", std::to_string(datenbank.Anzahl()),
                    " Partien darin ist lesbar, die erste: ", datenbank.Partie(0).Fehler}));
    }
    if (datenbank.Anzahl() > 1) {
        const std::optional<std::size_t> gewaehlt = Waehle(TPgnAuswahl(datenbank));
        if (!gewaehlt || *gewaehlt >= datenbank.Anzahl()) {
            return {};
        }
        nummer = *gewaehlt;
    }
    const TPgnPartie partie = datenbank.Partie(nummer);
    TPgnSpiel spiel = PgnNachspielen(partie, static_cast<int>(nummer) + 1, Regeln_);
    if (!spiel.Ok()) {
        return fehler(spiel.Fehler);
    }
    Verwirf();
    InsSpiel(spiel.Spielstand, Spiel);
    Spiel.ImSchach = spiel.ImSchach;
    *Verlauf_ = std::move(spiel.Verlauf);
    return Angekommen(AlsDaten(partie.Tags), Datei);
}

TLadeFolge TSitzung::Angekommen(TPartiedaten Daten, const std::string& Datei) {
    // The board decides where it can; a result decided off the board comes from the tags.
    Ergebnis_ = BrettErgebnis();
    if (Ergebnis_ == TErgebnis::Offen) {
        Ergebnis_ = ErgebnisAus(Daten.Result);
    }
    Verlauf_->SetzeLetztesErgebnis(Ergebnis_);
    Daten_ = std::move(Daten);
    NeuGestartet_ = false;
    Datei_ = Datei;
    Kennung_ = NeuePartieKennung();
    Offen_ = true;
    VorNeu_.reset();
    VergissNachNeu();
    // A pasted game is in no file.
    Ungesichert_ = Datei.empty();
    Gemeldet(TAenderung::Neu, false);
    return {true, {}};
}

TPartiedaten TSitzung::Daten() const {
    TPartiedaten d = Daten_;
    d.Result = std::string(ErgebnisText(Ergebnis_));
    return d;
}

TDatenAngebot TSitzung::DatenAngebot() const {
    TDatenAngebot a{Daten(), ErgebnisDesBretts() != TErgebnis::Offen};
    // A game started here was most likely played today.
    if (DatumAnzeige(a.Daten.Date).empty() && NeuGestartet_) {
        a.Daten.Date = HeutePgn();
    }
    return a;
}

void TSitzung::SetzeDaten(const TPartiedaten& Daten) {
    // What the board decides, no dialog contradicts.
    const TErgebnis brett = ErgebnisDesBretts();
    const TErgebnis neu = brett != TErgebnis::Offen ? brett : ErgebnisAus(Daten.Result);
    Daten_ = Daten;
    if (neu != Ergebnis_) {
        Ergebnis_ = neu;
        Offen_ = neu == TErgebnis::Offen && !Verlauf_->LetzterZugBeendete();
        Verlauf_->SetzeLetztesErgebnis(Ergebnis_);
    }
    Gemeldet(TAenderung::Daten);
}

bool TSitzung::HatDaten() const {
    const TPartiedaten& d = Daten_;
    if (!Unbekannt(d.White) || !Unbekannt(d.Black) || !Unbekannt(d.Event) || !Unbekannt(d.Site) ||
        !Unbekannt(d.Round)) {
        return true;
    }
    return Ergebnis_ != BrettErgebnis();
}

std::optional<TPartiedaten> TSitzung::BlattDaten() const {
    if (!HatDaten()) {
        return std::nullopt;
    }
    return Daten();
}

std::string TSitzung::PgnText() const {
    if (Erzaehlregeln() == TRegelwerk::Voll) {
        return PgnTextMitErgebnis(AusSpiel(Spiel), AlsTags(Daten()), TRegelwerk::Voll,
                                  Umwandlungen());
    }
    return PgnTextMitErgebnis(AusSpiel(Spiel), AlsTags(Daten()));
}

std::string TSitzung::Fen() const {
    return FenText(Spiel);
}

std::optional<TZug> TSitzung::LetzterZug() const {
    return Verlauf_->LetzterZug();
}

std::string TSitzung::LetzterZugText() const {
    const auto letzter = Verlauf_->LetzterZug();
    return letzter ? ZugText(*letzter) : std::string();
}

std::size_t TSitzung::Halbzuege() const {
    return Verlauf_->Laenge();
}

std::size_t TSitzung::Stehende() const {
    return Verlauf_->Stehende();
}

std::size_t TSitzung::Anfang() const {
    if (Verlauf_->Laenge() == 0) {
        return static_cast<std::size_t>(ProtokollHalbzuege(Spiel.Zugnummer, Spiel.Zugfarbe));
    }
    return HalbzugIn(Verlauf_->Schritt(0).Vorher);
}

std::string TSitzung::HalbzugDeutsch(std::size_t i) const {
    if (auto voll = VollHalbzugText(i)) {
        return std::move(*voll);
    }
    const TVerlauf::TSchritt& s = Verlauf_->Schritt(i);
    return DeutscherSanText(s.Vorher.Brett, s.Vorher.Zugfarbe, s.Zug);
}

std::vector<std::string> TSitzung::Zugtexte() const {
    const std::size_t anfang = Anfang();
    // What came before the history is known only from the record, which shows
    // the program's own move text from where it stops following the rules.
    TZugliste protokoll = DeutscheZugliste(Spiel.Protokoll, static_cast<int>(anfang));
    std::vector<std::string> texte = std::move(protokoll.Texte);
    texte.reserve(anfang + Verlauf_->Laenge());
    // Beyond the record's last move nothing is written down.
    texte.resize(anfang, KeinZugText);
    for (std::size_t i = 0; i < Verlauf_->Laenge(); ++i) {
        texte.push_back(HalbzugDeutsch(i));
    }
    return texte;
}

TSicherFolge TSitzung::SichernAls(const std::string& Pfad, const TFrage& Frage,
                                  const TDateiFrage& NeuerName) {
    std::string pfad = Pfad;
    // A game file has no room for names and result, nor for the piece a pawn
    // became; they are not dropped without a word.
    const bool daten = HatDaten();
    const bool figur = HatUnterverwandlung();
    if ((daten || figur) && !IstPgnPfad(pfad)) {
        const std::string_view frage = !figur  ? PgnFrage
                                       : daten ? PgnFrageDatenUndFigur
                                               : PgnFrageFigur;
        switch (Frage(std::string(frage))) {
        case TFrageAntwort::Nein:
            break;
        case TFrageAntwort::Abbrechen:
            return {};
        case TFrageAntwort::Ja: {
            std::string vorschlag = pfad;
            if (vorschlag.size() >= 4) {
                std::string ende = vorschlag.substr(vorschlag.size() - 4);
                for (char& c : ende) {
                    c = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
                }
                if (ende == ".brt") {
                    vorschlag.resize(vorschlag.size() - 4);
                }
            }
            const std::optional<std::string> neu = NeuerName(vorschlag + ".pgn");
            if (!neu) {
                return {};
            }
            pfad = *neu;
            break;
        }
        }
    }
    if (auto fehler = Sichern(pfad)) {
        return {false, std::move(*fehler)};
    }
    return {true, {}};
}

std::optional<std::string> TSitzung::Sichern(const std::string& Pfad) {
    TSpeicherAusgang ergebnis;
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
    // A game file has no room for names and result: they stay unsaved.
    Ungesichert_ = !IstPgnPfad(Pfad) && HatDaten();
    Gemeldet(TAenderung::Gesichert, false);
    return std::nullopt;
}

bool TSitzung::Verlierbar() const {
    const bool nichtsDrin = NeuGestartet_ && Verlauf_->Laenge() == 0 && !HatDaten();
    return Ungesichert_ && !nichtsDrin;
}

TVerworfenePartie TSitzung::Abbild() const {
    TVerworfenePartie p;
    p.Kennung = Kennung_;
    p.Zugnummer = static_cast<std::uint32_t>(std::max<std::int32_t>(Spiel.Zugnummer, 1));
    p.Ergebnis = std::string(ErgebnisText(Ergebnis_));
    p.Weiss = Daten_.White;
    p.Schwarz = Daten_.Black;
    const std::size_t anfang = Anfang();
    p.Zuege.reserve((anfang + Verlauf_->Laenge()) * sizeof(TZug));
    const auto dazu = [&p](TZug z) {
        p.Zuege.insert(p.Zuege.end(), {z.VonSpalte, z.VonReihe, z.NachSpalte, z.NachReihe});
    };
    for (std::size_t i = 0; i < anfang; ++i) {
        const auto nummer = static_cast<std::int32_t>(i / 2 + 1);
        dazu(TProtokoll::HatEintrag(nummer) ? Spiel.Protokoll(nummer, static_cast<int>(i % 2))
                                            : TZug{});
    }
    for (std::size_t i = 0; i < Verlauf_->Laenge(); ++i) {
        dazu(Verlauf_->Schritt(i).Zug);
    }
    p.Zustand = Zustand();
    return p;
}

std::size_t TSitzung::BeimVerwerfen(std::function<void(TVerworfenePartie)> Empfaenger) {
    Verwerfen_ = std::move(Empfaenger);
    return ++VerwerfenNummer_;
}

void TSitzung::VerwerfenAbmelden(std::size_t Nummer) {
    if (Nummer == VerwerfenNummer_) {
        Verwerfen_ = nullptr;
    }
}

void TSitzung::VergissNachNeu() {
    NachNeu_.reset();
    if (NachNeuAbbild_ && Verwerfen_) {
        Verwerfen_(std::move(*NachNeuAbbild_));
    }
    NachNeuAbbild_.reset();
}

void TSitzung::Verwirf() {
    if (Verwerfen_ && Verlierbar()) {
        Verwerfen_(Abbild());
    }
}
