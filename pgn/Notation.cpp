#include "Notation.h"

#include "Nachspiel.h"
#include "Regeln.h"
#include "ZugText.h"

#include <algorithm>

namespace {

// Standard notation's letters as a German score sheet writes them; zeros for
// castling, and the promotion piece straight after the square.
[[nodiscard]] std::string Eingedeutscht(const std::string& San) {
    std::string s;
    s.reserve(San.size());
    for (const char c : San) {
        switch (c) {
        case 'R':
            s.push_back('T');
            break;
        case 'N':
            s.push_back('S');
            break;
        case 'B':
            s.push_back('L');
            break;
        case 'Q':
            s.push_back('D');
            break;
        case 'O':
            s.push_back('0');
            break;
        case '=':
            break;
        default:
            s.push_back(c);
        }
    }
    return s;
}

} // namespace

std::string DeutscherSanText(const TBrett& Vorher, std::uint8_t Seite, TZug Zug) {
    if (!AufDemBrett(Zug)) {
        return KeinZugText;
    }
    if ((Seite != Weiss && Seite != Schwarz) || Vorher[Zug.Von()].Farbe != Seite) {
        return ZugText(Zug);
    }
    const TPartieStand stand{.Brett = Vorher, .Zugfarbe = Seite};
    std::string s = Eingedeutscht(SanText(stand, Zug));
    // Standard chess may let an en-passant capture out of a check that the
    // program, which knows no such capture, has announced as mate.
    if (s.ends_with('+')) {
        TPartieStand danach = stand;
        Ziehe(danach, Zug);
        if (IstMatt(danach.Zugfarbe, danach.Brett)) {
            s.back() = '#';
        }
    }
    return s;
}

std::string VollDeutscherSanText(const TVollStellung& Vorher, TVollZug Zug) {
    return Eingedeutscht(VollSanText(Vorher, Zug));
}

bool ProgrammSpielt(const TPartieStand& Stand, TZug Zug) {
    const std::uint8_t seite = Stand.Zugfarbe;
    if (!AufDemBrett(Zug) || (seite != Weiss && seite != Schwarz) ||
        Beurteile(Stand, Zug) == TUrteil::Programmwidrig) {
        return false;
    }
    // The program keeps a flag for a side in check and refuses to castle while
    // it is set; replaying from the start, that flag is set exactly when the
    // king stands attacked.
    return !IstRochade(Stand.Brett, Zug) || !KoenigBedroht(seite, Stand.Brett);
}

int ProtokollHalbzuege(std::int32_t Zugnummer, std::uint8_t Zugfarbe) {
    if (Zugnummer < 1) {
        return 0;
    }
    const std::int64_t halbzuege =
        2 * (static_cast<std::int64_t>(Zugnummer) - 1) + (Zugfarbe == Schwarz ? 1 : 0);
    return static_cast<int>(std::min<std::int64_t>(halbzuege, 2 * MaxZuege));
}

bool ZieheWieProgramm(TPartieStand& Stand, TZug Zug) {
    if (!ProgrammSpielt(Stand, Zug)) {
        return false;
    }
    Ziehe(Stand, Zug);
    return true;
}

TZugliste DeutscheZugliste(const TProtokoll& Protokoll, int Halbzuege) {
    const int anzahl = std::clamp(Halbzuege, 0, 2 * MaxZuege);
    TZugliste liste;
    liste.Texte.reserve(static_cast<std::size_t>(anzahl));
    TPartieStand st = Anfangsstand();
    const auto gang = GeheProtokoll(
        st, TProtokollZuege(Protokoll, static_cast<std::size_t>(anzahl)), ZieheWieProgramm,
        [&liste](const THalbzug& h, const TPartieStand& vorher, const TPartieStand&, bool) {
            liste.Texte.push_back(DeutscherSanText(vorher.Brett, vorher.Zugfarbe, h.Zug));
        });
    liste.Nachgespielt = gang.Gespielt;
    for (int halbzug = static_cast<int>(gang.Gespielt); halbzug < anzahl; ++halbzug) {
        const TZug zug = Protokoll(halbzug / 2 + 1, halbzug % 2);
        liste.Texte.push_back(AufDemBrett(zug) ? ZugText(zug) : KeinZugText);
    }
    return liste;
}
