#include "Pgn.h"

#include "Nachspiel.h"
#include "Partie.h"
#include "Text.h"
#include "ZugText.h"

#include <algorithm>
#include <cstddef>
#include <span>
#include <string_view>
#include <vector>

namespace {

constexpr std::size_t Zeilenbreite = 79;

[[nodiscard]] std::string_view FarbName(std::uint8_t Seite) {
    return Seite == Weiss ? "White" : "Black";
}

[[nodiscard]] std::string Warum(TUrteil Urteil) {
    switch (Urteil) {
    case TUrteil::Erlaubt:
        break;
    case TUrteil::Programmwidrig:
        return "is not a move the recording program allows in this position.";
    case TUrteil::KoenigGeschlagen:
        return "takes the king, which standard chess does not allow.";
    case TUrteil::RochadeOhneTurm:
        return "castles after its rook has moved or been taken, which standard chess does "
               "not allow.";
    case TUrteil::RochadeAusSchach:
        return "castles out of check, which standard chess does not allow.";
    case TUrteil::RochadeDurchSchach:
        return "castles across an attacked square, which standard chess does not allow.";
    }
    return {};
}

// Move text as tokens; a comment is split into words so that it can wrap.
class TZugtext {
public:
    void Wort(std::string w) { woerter_.push_back(std::move(w)); }
    void Kommentar(std::string_view Text) {
        Wort("{");
        std::size_t i = 0;
        while (i < Text.size()) {
            const std::size_t ende = std::min(Text.find(' ', i), Text.size());
            if (ende > i) {
                Wort(std::string(Text.substr(i, ende - i)));
            }
            i = ende + 1;
        }
        Wort("}");
    }
    [[nodiscard]] std::string Zeilen() const {
        std::string s;
        std::size_t zeile = 0;
        for (const std::string& w : woerter_) {
            if (zeile > 0 && zeile + 1 + w.size() > Zeilenbreite) {
                s += '\n';
                zeile = 0;
            }
            if (zeile > 0) {
                s += ' ';
                ++zeile;
            }
            s += w;
            zeile += w.size();
        }
        return s + '\n';
    }

private:
    std::vector<std::string> woerter_;
};

// A tag value with its quote and backslash escaped, as the standard writes them;
// a line end would end the tag, so it becomes a space.
[[nodiscard]] std::string TagWert(std::string_view Wert) {
    std::string w;
    for (const char c : Wert) {
        if (c == '"' || c == '\\') {
            w += '\\';
        }
        w += c == '\n' || c == '\r' ? ' ' : c;
    }
    return w;
}

// Whose word a decided Result tag is.
enum class TErgebnisVon : std::uint8_t {
    Tags,    // came with the tags: it belongs to the game exactly as it was read
    Spieler, // the players' own, for the game as it stands
};

[[nodiscard]] std::string Ausgabe(const TSpielstandDatei& Stand, const TPgnTags& Tags,
                                  TErgebnisVon Von, TRegelwerk Regeln = TRegelwerk::Einfach,
                                  std::span<const std::uint8_t> Umwandlungen = {}) {
    // Half-moves the record should hold: up to the side to move, or all of
    // its 279 moves when the game went on beyond them.
    const bool ueberlang = Stand.Zugnummer > MaxZuege + 1 ||
                           (Stand.Zugnummer == MaxZuege + 1 && Stand.Zugfarbe != Weiss);
    const int sollHalbzuege =
        ueberlang ? 2 * MaxZuege : 2 * (Stand.Zugnummer - 1) + (Stand.Zugfarbe == Schwarz);

    TPartieStand st = Anfangsstand();
    // Under the full rules they judge and tell the moves; `st` then keeps only
    // the program's castling flags and the side to move.
    const bool vollRegeln = Regeln == TRegelwerk::Voll;
    TVollStellung voll = VollGrundstellung();
    TZugtext text;
    bool matt = false;
    const TProtokollZuege zuege(Stand.Protokoll,
                                static_cast<std::size_t>(std::max(sollHalbzuege, 0)));
    int halbzug = 0;
    bool abgebrochen = false;
    if (vollRegeln) {
        // The piece each promotion became rides beside the walk's squares.
        std::size_t index = 0;
        const auto umwandlung = [&] {
            return index < Umwandlungen.size() ? Umwandlungen[index] : std::uint8_t{Leer};
        };
        const auto gang = GeheProtokoll(
            voll, zuege,
            [&](TVollStellung& p, TZug zug) {
                const TVollZug z{zug, umwandlung()};
                const TVollUrteil urteil = Beurteile(p, z);
                if (urteil == TVollUrteil::Erlaubt) {
                    Ziehe(st, zug);
                    Ziehe(p, z);
                }
                return urteil;
            },
            [&](const THalbzug& h, const TVollStellung& vorher, const TVollStellung& nachher,
                TVollUrteil) {
                const std::string nr =
                    vorher.Zugfarbe == Weiss ? std::to_string(h.Nummer()) + ". " : "";
                text.Wort(nr + VollSanText(vorher, {h.Zug, umwandlung()}));
                matt = ImSchach(nachher) && !HatLegalenZug(nachher);
                ++index;
            });
        halbzug = static_cast<int>(gang.Gespielt);
        abgebrochen = gang.Abgelehnt.has_value();
        if (abgebrochen) {
            text.Kommentar(std::string(FarbName(voll.Zugfarbe)) + "'s move " +
                           std::to_string(halbzug / 2 + 1) + " in the record, " +
                           ZugText(gang.AbgelehnterZug) +
                           ", is not a move standard chess allows in this position. The game is "
                           "given up to here.");
        }
    } else {
        // Standard chess judges each half-move; the first it does not allow ends the move text.
        const auto gang = GeheProtokoll(
            st, zuege,
            [](TPartieStand& p, TZug zug) {
                const TUrteil urteil = Beurteile(p, zug);
                if (urteil == TUrteil::Erlaubt) {
                    Ziehe(p, zug);
                }
                return urteil;
            },
            [&text, &matt](const THalbzug& h, const TPartieStand& vorher,
                           const TPartieStand& nachher, TUrteil) {
                // A move number stays on the line of its move.
                const std::string nr =
                    vorher.Zugfarbe == Weiss ? std::to_string(h.Nummer()) + ". " : "";
                text.Wort(nr + SanText(vorher, h.Zug));
                matt = IstSchachmatt(nachher);
            });
        halbzug = static_cast<int>(gang.Gespielt);
        abgebrochen = gang.Abgelehnt.has_value();
        if (abgebrochen) {
            text.Kommentar(std::string(FarbName(st.Zugfarbe)) + "'s move " +
                           std::to_string(halbzug / 2 + 1) + " in the record, " +
                           ZugText(gang.AbgelehnterZug) + ", " + Warum(*gang.Abgelehnt) +
                           " The game is given up to here.");
        }
    }

    bool patt = false;
    bool vollstaendig = false; // the whole game is told, up to the stored position
    bool bisZumBrett = false;  // the moves lead to the stored board, or beyond the record
    if (!abgebrochen) {
        if (ueberlang) {
            text.Kommentar("The game went on beyond move 279; the later moves were not "
                           "recorded.");
        }
        const bool erreicht = halbzug == sollHalbzuege;
        const TBrett& brett = vollRegeln ? voll.Brett : st.Brett;
        const bool gleich = ueberlang || FuehrtZu(brett, st.Rochade, Stand.Brett, Stand.Rochade);
        vollstaendig = erreicht && gleich && !ueberlang;
        bisZumBrett = erreicht && gleich;
        if (!erreicht || !gleich) {
            text.Kommentar("Replaying the recorded moves does not lead to the position stored "
                           "in the file.");
        } else if (!ueberlang &&
                   (vollRegeln ? !ImSchach(voll) && !HatLegalenZug(voll) : IstPatt(st))) {
            // The program plays on without a word, but the game is over: a draw.
            patt = true;
            text.Kommentar(std::string(FarbName(st.Zugfarbe)) + " is stalemated.");
        }
    }

    // After a mate the side to move is the loser. A game the board leaves
    // open may have been decided off the board (a resignation, an agreed
    // draw). A result read with the tags stands only for the whole game; the
    // players' own also for a game longer than its record.
    const bool entschieden =
        Tags.Result == "1-0" || Tags.Result == "0-1" || Tags.Result == "1/2-1/2";
    const bool steht = Von == TErgebnisVon::Spieler ? bisZumBrett : vollstaendig;
    const std::string ergebnis = patt                   ? "1/2-1/2"
                                 : matt                 ? (st.Zugfarbe == Weiss ? "0-1" : "1-0")
                                 : steht && entschieden ? Tags.Result
                                                        : "*";
    text.Wort(ergebnis);

    std::string s;
    for (const auto& [name, wert] :
         {std::pair<std::string_view, const std::string&>{"Event", Tags.Event},
          {"Site", Tags.Site},
          {"Date", Tags.Date},
          {"Round", Tags.Round},
          {"White", Tags.White},
          {"Black", Tags.Black},
          {"Result", ergebnis}}) {
        s += Text({"[", name, " \"", TagWert(wert), "\"]\n"});
    }
    s += '\n';
    s += text.Zeilen();
    s += '\n';
    return s;
}

} // namespace

std::string PgnText(const TSpielstandDatei& Stand) {
    return PgnText(Stand, TPgnTags{});
}

std::string PgnText(const TSpielstandDatei& Stand, const TPgnTags& Tags) {
    return Ausgabe(Stand, Tags, TErgebnisVon::Tags);
}

std::string PgnTextMitErgebnis(const TSpielstandDatei& Stand, const TPgnTags& Tags) {
    return Ausgabe(Stand, Tags, TErgebnisVon::Spieler);
}

std::string PgnText(const TSpielstandDatei& Stand, const TPgnTags& Tags, TRegelwerk Regeln,
                    std::span<const std::uint8_t> Umwandlungen) {
    return Ausgabe(Stand, Tags, TErgebnisVon::Tags, Regeln, Umwandlungen);
}

std::string PgnTextMitErgebnis(const TSpielstandDatei& Stand, const TPgnTags& Tags,
                               TRegelwerk Regeln, std::span<const std::uint8_t> Umwandlungen) {
    return Ausgabe(Stand, Tags, TErgebnisVon::Spieler, Regeln, Umwandlungen);
}
