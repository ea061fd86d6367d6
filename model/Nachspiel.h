#pragma once
// The one walk of a move record from the starting position. Whatever tells a
// game's moves (PGN, the German move list, FEN's clock) or takes a game in
// (the replay that fills the take-back history) walks it here: half-move by
// half-move, each judged and played on a position of the caller's kind, until
// the moves end or one is refused.

#include "Typen.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <utility>

// One half-move of a walk.
struct THalbzug {
    std::size_t Index; // 0 = White's first
    TZug Zug;
    [[nodiscard]] constexpr std::int32_t Nummer() const {
        return static_cast<std::int32_t>(Index / 2 + 1);
    }
};

// The first `Anzahl` half-moves of a record (at most its 558), White's first,
// up to its first empty entry.
class TProtokollZuege {
public:
    TProtokollZuege(const TProtokoll& Protokoll, std::size_t Anzahl)
        : Protokoll_(Protokoll), Anzahl_(std::min(Anzahl, 2 * static_cast<std::size_t>(MaxZuege))) {
    }
    [[nodiscard]] std::optional<TZug> operator()(std::size_t i) const {
        if (i >= Anzahl_) {
            return std::nullopt;
        }
        const TZug zug = Protokoll_(static_cast<std::int32_t>(i / 2 + 1), static_cast<int>(i % 2));
        if (zug.IstLeer()) {
            return std::nullopt;
        }
        return zug;
    }

private:
    const TProtokoll& Protokoll_;
    std::size_t Anzahl_;
};

// How a walk ended.
template <class TFolge> struct TGang {
    std::size_t Gespielt = 0;        // half-moves played
    std::optional<TFolge> Abgelehnt; // the judge's answer to the half-move it refused
    TZug AbgelehnterZug{};           // ... and that half-move
};

// A judge that answers yes or no: yes means played.
[[nodiscard]] constexpr bool IstGespielt(bool Folge) {
    return Folge;
}

// Walks from `Stand`, which the caller has set to the starting position. For
// each half-move i it asks `Naechster(i)` (nothing ends the walk), lets
// `Spiele(Stand, Zug)` judge it and play it on `Stand`, and hands a played one
// to `Besuch(THalbzug, Vorher, Nachher, Folge)`: the position before, the one
// after and what playing it did. `IstGespielt(Folge)` false means refused:
// `Spiele` left `Stand` as it was, and the walk ends there.
template <class TStand, class TNaechster, class TSpiele, class TBesuch>
auto GeheProtokoll(TStand& Stand, TNaechster&& Naechster, TSpiele&& Spiele, TBesuch&& Besuch) {
    using TFolge = decltype(Spiele(Stand, TZug{}));
    TGang<TFolge> g;
    for (;;) {
        const std::optional<TZug> zug = Naechster(g.Gespielt);
        if (!zug) {
            break;
        }
        const TStand vorher = Stand;
        const TFolge folge = Spiele(Stand, *zug);
        if (!IstGespielt(folge)) {
            g.Abgelehnt = folge;
            g.AbgelehnterZug = *zug;
            break;
        }
        Besuch(THalbzug{g.Gespielt, *zug}, vorher, std::as_const(Stand), folge);
        ++g.Gespielt;
    }
    return g;
}

// Whether a walk that stands at `Brett` with the castling flags `Rochade` has
// reached the game that stands at `Ziel` with `ZielRochade`: the same board,
// and each side's castling flag set or clear alike (a file's flag may be any
// non-zero byte).
template <class TRochade, class TZielRochade>
[[nodiscard]] constexpr bool FuehrtZu(const TBrett& Brett, const TRochade& Rochade,
                                      const TBrett& Ziel, const TZielRochade& ZielRochade) {
    return Brett == Ziel && (Rochade[Weiss] != 0) == (ZielRochade[Weiss] != 0) &&
           (Rochade[Schwarz] != 0) == (ZielRochade[Schwarz] != 0);
}
