/*
 * Turns a typed move into a TEingabe: a move, or a refusal or question with its reason in German.
 * ZugEingabe trims the text, strips trailing marks, tries castling and then reads the rest both as
 * a pair of squares and as short algebraic notation. The parsers look only at characters; TLeser
 * holds their result against the position and judges candidates through Pruefe under the chosen
 * rules. Nothing is played: trial moves run on a copy of the board. A move that leaves the mover's
 * own king in check still comes back as a move, not as a refusal.
 */
#include "Eingabe.h"

#include "Regeln.h"
#include "Text.h"
#include "VolleRegeln.h"

#include <array>
#include <cstdlib>
#include <optional>
#include <vector>

namespace {

constexpr TFeld LeeresFeld{Leer, Keine};

// SelbstSchach is kept apart from Regelwidrig because such a move is still handed on, though San
// prefers a Spielbar candidate to it.
enum class TProbe : std::uint8_t { Regelwidrig, SelbstSchach, Spielbar };

[[nodiscard]] bool IstSpalte(char c) {
    return (c >= 'a' && c <= 'h') || (c >= 'A' && c <= 'H');
}
[[nodiscard]] bool IstKleineSpalte(char c) {
    return c >= 'a' && c <= 'h';
}
[[nodiscard]] bool IstReihe(char c) {
    return c >= '1' && c <= '8';
}
// Needs a character that IstSpalte accepts; 'e' and 'E' both give 4.
[[nodiscard]] std::uint8_t SpalteAus(char c) {
    return static_cast<std::uint8_t>(IstKleineSpalte(c) ? c - 'a' : c - 'A');
}
// Ranks keep their printed number, 1 to 8, while files count from 0.
[[nodiscard]] std::uint8_t ReiheAus(char c) {
    return static_cast<std::uint8_t>(c - '0');
}

// The piece a letter at the start of a move names, German or English; -1 for
// none. Small b and d are files.
[[nodiscard]] int FigurAus(char c) {
    switch (c) {
    case 'K':
    case 'k':
        return Koenig;
    // The small d is left out, so that d4 stays a pawn move; a small q can stand here because it
    // is no file.
    case 'D':
    case 'Q':
    case 'q':
        return Dame;
    case 'T':
    case 't':
    case 'R':
    case 'r':
        return Turm;
    case 'L':
    case 'l':
    case 'B':
        return Laeufer;
    case 'S':
    case 's':
    case 'N':
    case 'n':
        return Springer;
    default:
        return -1;
    }
}

// After the target square a letter can only be the promotion piece.
[[nodiscard]] int UmwandlungAus(char c) {
    // Adds the two small letters FigurAus leaves to the files, so e7e8b asks for a bishop. A king
    // letter passes too and is refused by UmwandlungsFehler.
    return c == 'd' ? Dame : c == 'b' ? Laeufer : FigurAus(c);
}

[[nodiscard]] std::string FeldName(TKoord k) {
    return {static_cast<char>('a' + k.Spalte), static_cast<char>('0' + k.Reihe)};
}

[[nodiscard]] std::string_view SeitenName(std::uint8_t Seite) {
    return Seite == Weiss ? "Weiß" : "Schwarz";
}

// Indexed by the piece code, so the order must follow the codes of the pieces.
constexpr std::array<std::string_view, 6> FigurNamen{"Turm", "Springer", "Läufer",
                                                     "Dame", "König",    "Bauer"};

// "Kein weißer Springer", "Keine schwarze Dame".
[[nodiscard]] std::string KeinFigur(std::uint8_t Figur, std::uint8_t Seite) {
    // Dame is the one feminine name among the pieces, so article and adjective ending change
    // together.
    const bool dame = Figur == Dame;
    const std::string_view farbe =
        Seite == Weiss ? (dame ? "weiße " : "weißer ") : (dame ? "schwarze " : "schwarzer ");
    return Text({dame ? "Keine " : "Kein ", farbe, FigurNamen[Figur]});
}

// "Der weiße Springer", "Die schwarze Dame".
[[nodiscard]] std::string DerFigur(std::uint8_t Figur, std::uint8_t Seite) {
    const bool dame = Figur == Dame;
    const std::string_view farbe = Seite == Weiss ? "weiße " : "schwarze ";
    return Text({dame ? "Die " : "Der ", farbe, FigurNamen[Figur]});
}

// A candidate as German notation names it: Sb1, Da1; a pawn by its square.
[[nodiscard]] std::string Kandidat(const TBrett& b, TKoord Von) {
    const std::uint8_t figur = b[Von].Figur;
    // The letters stand in the order of the piece codes below Bauer. They are German even when the
    // move was typed with English ones.
    std::string s = figur < Bauer ? std::string(1, "TSLDK"[figur]) : std::string();
    return s + FeldName(Von);
}

// Why the king's two-file step from `Von` towards `Nach` is no castling
// here; empty when it is one. The rook's corner is not looked at: the
// program castles with whatever stands there.
[[nodiscard]] std::string RochadeHindernis(const TSpielstand& s, TKoord Von, TKoord Nach) {
    const std::uint8_t seite = s.Zugfarbe;
    if (!s.Rochade[seite]) {
        return Text(
            {SeitenName(seite), " darf nicht mehr rochieren: der König hat schon gezogen."});
    }
    if (s.ImSchach[seite]) {
        return "Wer im Schach steht, darf nicht rochieren.";
    }
    const bool kurz = Nach.Spalte > Von.Spalte;
    // Castling short looks at files 5 and 6, castling long at 1 to 3. File 1 must be empty too,
    // although the king does not cross it, because the rook does.
    for (int f = kurz ? 5 : 1; f <= (kurz ? 6 : 3); ++f) {
        if (s.Brett(f, Von.Reihe).Figur != Leer) {
            return "Zwischen König und Turm steht eine Figur.";
        }
    }
    return {};
}

// How the move entry would take the move, without playing it: the rules as
// a click judges them, then the mover's king on a copy of the board.
[[nodiscard]] TProbe Pruefe(const TSpielstand& s, TZug z, TRegelwerk Regeln,
                            const TVollRechte& Rechte) {
    // The move goes in with Umwandlung Leer, since the piece a pawn becomes makes no difference to
    // the mover's own king; UmwandlungsFehler judges the wish itself. Each verdict returns, so the
    // simple rules below are not reached.
    if (Regeln == TRegelwerk::Voll) {
        switch (Beurteile(TVollStellung{s.Brett, s.Zugfarbe, Rechte}, TVollZug{z, Leer})) {
        case TVollUrteil::Erlaubt:
            return TProbe::Spielbar;
        case TVollUrteil::SelbstSchach:
            return TProbe::SelbstSchach;
        case TVollUrteil::Regelwidrig:
            return TProbe::Regelwidrig;
        }
    }
    const TBrett& b = s.Brett;
    const TKoord von = z.Von();
    const TKoord nach = z.Nach();
    if (b[von].Farbe != s.Zugfarbe) {
        return TProbe::Regelwidrig;
    }
    const bool regel = ZugGueltig(von, nach, b, true);
    // Castling is considered only when the ordinary rules refuse the step, and the king may not
    // land on a piece of its own side.
    const bool rochade = !regel && IstRochade(b, von, nach) && b[nach].Farbe != s.Zugfarbe &&
                         RochadeHindernis(s, von, nach).empty();
    if (!regel && !rochade) {
        return TProbe::Regelwidrig;
    }
    TBrett probe = b;
    // The rook moves as well, because it may block a line to the king in the final position: from
    // file 7 to 5 when short, from 0 to 3 when long.
    if (rochade) {
        const bool kurz = nach.Spalte > von.Spalte;
        probe(kurz ? 5 : 3, von.Reihe) = probe(kurz ? 7 : 0, von.Reihe);
        probe(kurz ? 7 : 0, von.Reihe) = LeeresFeld;
    }
    // Copy first, clear second. A captured piece is overwritten; a pawn on the last rank stays a
    // pawn here, which blocks lines to the king just as a queen would.
    probe[nach] = probe[von];
    probe[von] = LeeresFeld;
    return KoenigBedroht(s.Zugfarbe, probe) ? TProbe::SelbstSchach : TProbe::Spielbar;
}

// Why the promotion piece cannot be; empty when none is given or it is a queen.
[[nodiscard]] std::string UmwandlungsFehler(std::uint8_t Figur, std::uint8_t Seite, TKoord Nach,
                                            int Umwandlung, TRegelwerk Regeln) {
    // -1 means no piece was named, which is fine for every move, also for a pawn reaching the last
    // rank.
    if (Umwandlung < 0) {
        return {};
    }
    // Comes before the tests on the kind of piece, so that Sf3=D is told about pawns, not about
    // which pieces are allowed.
    if (Figur != Bauer || Nach.Reihe != (Seite == Weiss ? 8 : 1)) {
        return "Umgewandelt wird nur ein Bauer, der die letzte Reihe erreicht.";
    }
    if (Regeln == TRegelwerk::Voll && Umwandlung == Koenig) {
        return "Ein Bauer wird in eine Dame, einen Turm, einen Läufer oder einen Springer "
               "umgewandelt.";
    }
    if (Regeln == TRegelwerk::Einfach && Umwandlung != Dame) {
        return "Das Programm wandelt einen Bauern immer in eine Dame um.";
    }
    return {};
}

// Ties one input to one position and builds the answers. It keeps a reference to the position,
// which must outlive it, but its own copy of the rights.
class TLeser {
public:
    TLeser(const TSpielstand& Stand, std::string_view Roh, TRegelwerk Regeln,
           const TVollRechte& Rechte)
        : stand_(Stand), seite_(Stand.Zugfarbe), regeln_(Regeln), rechte_(Rechte) {
        // The input is named in the reason only as far as it is short and
        // plain; anything else could not be shown as it was typed.
        bool zeigbar = !Roh.empty() && Roh.size() <= 16;
        for (const char c : Roh) {
            // A byte beyond ASCII fails one of the two bounds whether char is signed or not, so a
            // single umlaut drops the whole prefix.
            zeigbar = zeigbar && c >= ' ' && c <= '~';
        }
        if (zeigbar) {
            vorsatz_ = Text({Roh, ": "});
        }
    }

    // A missing promotion piece becomes Leer, which the full rules take as a queen on the last
    // rank.
    [[nodiscard]] static TEingabe Zug(TZug z, int Umwandlung = -1) {
        return {TEingabeFolge::Zug,
                z,
                {},
                Umwandlung < 0 ? std::uint8_t{Leer} : static_cast<std::uint8_t>(Umwandlung)};
    }
    [[nodiscard]] TEingabe Ungueltig(std::string_view Grund) const {
        return {TEingabeFolge::Ungueltig, {}, Text({vorsatz_, Grund})};
    }
    [[nodiscard]] TEingabe Unklar(std::string_view Grund) const {
        return {TEingabeFolge::Unklar, {}, Text({vorsatz_, Grund})};
    }

    [[nodiscard]] TEingabe Rochade(bool Kurz) const {
        const auto heim = static_cast<std::uint8_t>(seite_ == Weiss ? 1 : 8);
        const TKoord von{4, heim};
        // Without this test a rook on e1 could turn 0-0 into the plain move e1-g1.
        if (stand_.Brett[von] != TFeld{Koenig, seite_}) {
            return Ungueltig(
                Text({DerFigur(Koenig, seite_), " steht nicht auf ", FeldName(von), "."}));
        }
        // Castling is passed on as the king's two-file step, e1-g1 for White's 0-0 and e8-c8 for
        // Black's 0-0-0, so it shares the checks and reasons of Einzelzug.
        return Einzelzug({4, heim, static_cast<std::uint8_t>(Kurz ? 6 : 2), heim}, -1);
    }

    // A move given by its two squares.
    [[nodiscard]] TEingabe Einzelzug(TZug z, int Umwandlung) const {
        const TBrett& b = stand_.Brett;
        const TKoord von = z.Von();
        const TKoord nach = z.Nach();
        const TFeld figur = b[von];
        // An enemy piece is told apart from an empty square, because the usual mistake here is the
        // wrong side to move.
        if (figur.Farbe == Gegner(seite_) && figur.Figur < Leer) {
            return Ungueltig(
                Text({"Auf ", FeldName(von), " steht eine ", seite_ == Weiss ? "schwarze" : "weiße",
                      " Figur; ", SeitenName(seite_), " ist am Zug."}));
        }
        if (figur.Farbe != seite_ || figur.Figur >= Leer) {
            return Ungueltig(Text({"Auf ", FeldName(von), " steht keine Figur."}));
        }
        // Must be asked before Pruefe, which does not get to see the promotion piece.
        if (const std::string f = UmwandlungsFehler(figur.Figur, seite_, nach, Umwandlung, regeln_);
            !f.empty()) {
            return Ungueltig(f);
        }
        // SelbstSchach passes as well; only moves against the rules get a reason below.
        if (Pruefe(stand_, z, regeln_, rechte_) != TProbe::Regelwidrig) {
            return Zug(z, Umwandlung);
        }
        if (IstRochade(b, von, nach)) {
            // Under the full rules the refusal may have a cause this does not look for, such as an
            // attacked square on the king's way. The reason is then empty and the general sentence
            // below is used.
            if (const std::string h = RochadeHindernis(stand_, von, nach); !h.empty()) {
                return Ungueltig(h);
            }
        }
        return Ungueltig(Text({DerFigur(figur.Figur, seite_), " auf ", FeldName(von),
                               " kann nicht nach ", FeldName(nach), " ziehen."}));
    }

    // What SanAus read from a short move. Without a piece letter it is a pawn move, and -1 marks
    // whatever was not given.
    struct TSan {
        std::uint8_t Figur = Bauer;
        int VonSpalte = -1; // -1: not given
        int VonReihe = -1;
        TKoord Nach{};
        bool Schlaegt = false;
        int Umwandlung = -1;
    };

    [[nodiscard]] TEingabe San(const TSan& z) const {
        const TBrett& b = stand_.Brett;
        const TFeld ziel = b[z.Nach];
        if (z.Schlaegt && ziel.Farbe == seite_) {
            return Ungueltig(Text({"Auf ", FeldName(z.Nach), " steht eine eigene Figur."}));
        }
        // Under the full rules a pawn may take en passant; the search below decides.
        const bool enPassant = regeln_ == TRegelwerk::Voll && z.Figur == Bauer;
        if (z.Schlaegt && ziel.Farbe != Gegner(seite_) && !enPassant) {
            std::string grund = Text({"Auf ", FeldName(z.Nach), " steht nichts zu schlagen."});
            // The square behind the target as the mover sees it: for White's exd6 it is d5. A
            // target on the mover's own first rank gives 0 or 9, hence the range test before the
            // board is read.
            const int hinter = z.Nach.Reihe - (seite_ == Weiss ? 1 : -1);
            if (z.Figur == Bauer && hinter >= 1 && hinter <= 8 &&
                b(z.Nach.Spalte, hinter) == TFeld{Bauer, Gegner(seite_)}) {
                grund += " Schlagen en passant kennt das Programm nicht.";
            }
            return Ungueltig(grund);
        }
        if (const std::string f = UmwandlungsFehler(z.Figur, seite_, z.Nach, z.Umwandlung, regeln_);
            !f.empty()) {
            return Ungueltig(f);
        }

        // A pawn leaves its own file only when it names the one it comes from.
        const int vonSpalte = z.Figur == Bauer && z.VonSpalte < 0 ? z.Nach.Spalte : z.VonSpalte;
        // Every own piece of the named kind that fits the given file and rank is tried. The scan
        // goes file by file, then up the ranks, which also fixes the order in a question.
        std::vector<TZug> spielbar;
        std::optional<TZug> selbstSchach;
        for (std::uint8_t f = 0; f < 8; ++f) {
            for (std::uint8_t r = 1; r <= 8; ++r) {
                if ((vonSpalte >= 0 && f != vonSpalte) || (z.VonReihe >= 0 && r != z.VonReihe) ||
                    b(f, r) != TFeld{z.Figur, seite_}) {
                    continue;
                }
                const TZug zug{f, r, z.Nach.Spalte, z.Nach.Reihe};
                switch (Pruefe(stand_, zug, regeln_, rechte_)) {
                case TProbe::Spielbar:
                    spielbar.push_back(zug);
                    break;
                case TProbe::SelbstSchach:
                    // The first one is enough, as it is used only when no candidate is playable.
                    if (!selbstSchach) {
                        selbstSchach = zug;
                    }
                    break;
                case TProbe::Regelwidrig:
                    break;
                }
            }
        }
        // Candidates that would expose the king do not make a move ambiguous: with knights on b1
        // and f3 and the latter pinned, Sd2 means the one on b1.
        if (spielbar.size() == 1) {
            return Zug(spielbar.front(), z.Umwandlung);
        }
        if (spielbar.size() > 1) {
            std::string liste;
            for (std::size_t i = 0; i < spielbar.size(); ++i) {
                // Three knights that reach d2 are listed as "Sb1, Sf1 oder Sf3?".
                liste += i == 0 ? "" : i + 1 == spielbar.size() ? " oder " : ", ";
                liste += Kandidat(b, spielbar[i].Von());
            }
            return Unklar(liste + "?");
        }
        // The move is handed on as in Einzelzug, so both notations treat an exposed king alike.
        if (selbstSchach) {
            return Zug(*selbstSchach, z.Umwandlung);
        }
        return Ungueltig(
            Text({KeinFigur(z.Figur, seite_), " kann nach ", FeldName(z.Nach), " ziehen."}));
    }

private:
    const TSpielstand& stand_;
    std::uint8_t seite_;
    TRegelwerk regeln_;
    TVollRechte rechte_;
    // The input and a colon, or empty when it cannot be shown; put before each reason.
    std::string vorsatz_;
};

// The input without surrounding spaces.
[[nodiscard]] std::string_view Getrimmt(std::string_view t) {
    // The result is a view into the caller's text. Input of nothing but white space becomes empty.
    const auto leer = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
    while (!t.empty() && leer(t.front())) {
        t.remove_prefix(1);
    }
    while (!t.empty() && leer(t.back())) {
        t.remove_suffix(1);
    }
    return t;
}

// 1 for 0-0 (O-O), 2 for 0-0-0 (O-O-O), else 0.
[[nodiscard]] int RochadeAus(std::string_view s) {
    // Digit and letter may be mixed. The exact lengths below keep 0-0-0 from being taken for 0-0
    // with a rest.
    const auto null = [](char c) { return c == '0' || c == 'O' || c == 'o'; };
    if (s.size() == 3 && null(s[0]) && s[1] == '-' && null(s[2])) {
        return 1;
    }
    if (s.size() == 5 && null(s[0]) && s[1] == '-' && null(s[2]) && s[3] == '-' && null(s[4])) {
        return 2;
    }
    return 0;
}

struct TKoordinaten {
    TZug Zug{};
    int Umwandlung = -1;
};

// e2e4, e2-e4, E2-E4, e4xd5, e7e8q: squares in any case.
[[nodiscard]] std::optional<TKoordinaten> KoordinatenAus(std::string_view s) {
    // Four characters are the least a move can have, which also makes reading s[2] valid.
    if (s.size() < 4 || !IstSpalte(s[0]) || !IstReihe(s[1])) {
        return std::nullopt;
    }
    std::size_t i = 2;
    if (s[i] == '-' || s[i] == 'x' || s[i] == ':') {
        ++i;
    }
    // The length is tested again because a separator uses up one character: e2-e has four, but its
    // second square is incomplete.
    if (i + 2 > s.size() || !IstSpalte(s[i]) || !IstReihe(s[i + 1])) {
        return std::nullopt;
    }
    TKoordinaten k;
    k.Zug = {SpalteAus(s[0]), ReiheAus(s[1]), SpalteAus(s[i]), ReiheAus(s[i + 1])};
    i += 2;
    if (i < s.size() && s[i] == '=') {
        ++i;
        // An equals sign promises a piece, so e7e8= is refused rather than read as a move without
        // one.
        if (i == s.size()) {
            return std::nullopt;
        }
    }
    if (i < s.size()) {
        k.Umwandlung = UmwandlungAus(s[i]);
        if (k.Umwandlung < 0) {
            return std::nullopt;
        }
        ++i;
    }
    if (i != s.size()) {
        return std::nullopt;
    }
    return k;
}

// Short algebraic notation, taken apart from its end.
[[nodiscard]] std::optional<TLeser::TSan> SanAus(std::string_view s) {
    // Only the piece letter is taken from the front. Sb1xd2 loses S, then from its end d2, x, rank
    // 1 and file b, until nothing is left.
    TLeser::TSan z;
    if (s.empty()) {
        return std::nullopt;
    }
    if (const int figur = FigurAus(s.front()); figur >= 0) {
        z.Figur = static_cast<std::uint8_t>(figur);
        s.remove_prefix(1);
    }
    // A last character that is no rank must be a promotion piece, as in e8q or e8=Q. At least
    // three characters are needed so that the target square remains.
    if (s.size() >= 3 && !IstReihe(s.back())) {
        z.Umwandlung = UmwandlungAus(s.back());
        if (z.Umwandlung < 0) {
            return std::nullopt;
        }
        s.remove_suffix(1);
        if (s.ends_with('=')) {
            s.remove_suffix(1);
        }
    }
    if (s.size() < 2 || !IstSpalte(s[s.size() - 2]) || !IstReihe(s.back())) {
        return std::nullopt;
    }
    z.Nach = {SpalteAus(s[s.size() - 2]), ReiheAus(s.back())};
    s.remove_suffix(2);
    if (!s.empty() && (s.back() == 'x' || s.back() == ':')) {
        z.Schlaegt = true;
        s.remove_suffix(1);
    } else if (!s.empty() && s.back() == '-') {
        // A dash carries no meaning of its own: e2-e4 becomes a pawn from e2 to e4.
        s.remove_suffix(1);
    }
    // Rank before file, since the text is read backwards; either may be missing, as in S1d2 or
    // Sbd2.
    if (!s.empty() && IstReihe(s.back())) {
        z.VonReihe = ReiheAus(s.back());
        s.remove_suffix(1);
    }
    if (!s.empty() && IstSpalte(s.back())) {
        z.VonSpalte = SpalteAus(s.back());
        s.remove_suffix(1);
    }
    // Anything left over means the text was no short notation, so nothing half understood is
    // played.
    if (!s.empty()) {
        return std::nullopt;
    }
    return z;
}

} // namespace

std::string_view Kurzwort(TEingabeFolge Folge) {
    switch (Folge) {
    case TEingabeFolge::Zug:
        // A move needs no short word and gets the empty one below.
        break;
    case TEingabeFolge::Ungueltig:
        return "ungültig";
    case TEingabeFolge::Unklar:
        return "unklar";
    }
    return {};
}

TEingabe ZugEingabe(const TSpielstand& Stand, std::string_view Text, TRegelwerk Regeln,
                    const TVollRechte& Rechte) {
    const std::string_view roh = Getrimmt(Text);
    std::string_view s = roh;
    // Check, mate and comment marks are dropped unchecked. Only s loses them; roh keeps them for
    // the reasons.
    while (!s.empty() && (s.back() == '+' || s.back() == '#' || s.back() == '!' ||
                          s.back() == '?' || s.back() == ' ')) {
        s.remove_suffix(1);
    }
    const TLeser leser(Stand, roh, Regeln, Rechte);
    // Comes first because the later steps look up the opponent and the castling flag by this side.
    if (Stand.Zugfarbe != Weiss && Stand.Zugfarbe != Schwarz) {
        return leser.Ungueltig("Keine Seite ist am Zug.");
    }
    // Tests roh, not s, so an input of marks alone, such as ?!, ends at the last answer instead of
    // counting as empty.
    if (roh.empty()) {
        return leser.Ungueltig("Kein Zug eingegeben.");
    }
    if (const int rochade = RochadeAus(s); rochade != 0) {
        return leser.Rochade(rochade == 1);
    }
    const std::optional<TKoordinaten> koordinaten = KoordinatenAus(s);
    const std::optional<TLeser::TSan> san = SanAus(s);
    if (koordinaten && !san) {
        return leser.Einzelzug(koordinaten->Zug, koordinaten->Umwandlung);
    }
    if (koordinaten) {
        // Both readings fit (e2e4 read as a pawn from e2 is the same move;
        // D1d3 could be a queen from rank 1 or the piece on d1). A capital
        // B or D before a small target file is a piece; the squares count
        // when the piece cannot make the move.
        const std::size_t ziel = s[2] == '-' || s[2] == 'x' || s[2] == ':' ? 3 : 2;
        // D1-d3 has a small letter at s[3] and tries the queen first; D2-D4 has a capital there
        // and is taken as two squares.
        const bool figur = (s[0] == 'B' || s[0] == 'D') && IstKleineSpalte(s[ziel]);
        if (!figur) {
            return leser.Einzelzug(koordinaten->Zug, koordinaten->Umwandlung);
        }
        const TEingabe alsFigur = leser.San(*san);
        // An ambiguous piece move counts as an answer too, so the squares do not override the
        // question.
        if (alsFigur.Folge != TEingabeFolge::Ungueltig) {
            return alsFigur;
        }
        const TEingabe alsFelder = leser.Einzelzug(koordinaten->Zug, koordinaten->Umwandlung);
        // D2-d4 with a pawn on d2 and no queen able to go there is saved by this second reading.
        // When both fail, the reason given is the one for the piece.
        return alsFelder.Folge == TEingabeFolge::Zug ? alsFelder : alsFigur;
    }
    if (san) {
        return leser.San(*san);
    }
    return leser.Ungueltig("Kein Zug erkannt; so geht es: Sf3, Nf3, e2-e4, 0-0.");
}
