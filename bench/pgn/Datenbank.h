#pragma once
// A PGN database of many short games for the benchmarks,
// game (46 MB for a million): a few dozen random but legal games repeated under changing players,
// and an event on every tenth game, so that a search has something to find.

#include "Pgn.h"
#include "Zufallspartie.h"

#include <string>
#include <vector>

// The move text of a game as PgnText writes it, result included, on one line.
inline std::string Zugtext(const TSpielstandDatei& Stand) {
    const std::string pgn = PgnText(Stand);
    std::string z = pgn.substr(pgn.find("\n\n") + 2);
    for (char& c : z) {
        c = c == '\n' ? ' ' : c;
    }
    while (!z.empty() && z.back() == ' ') {
        z.pop_back();
    }
    return z;
}

inline std::string Datenbank(std::size_t Anzahl) {
    std::vector<std::string> vorrat;
    for (std::uint32_t saat = 1; saat <= 48; ++saat) {
        vorrat.push_back(Zugtext(Zufallspartie(saat, saat % 3 == 0 ? 2 : 1)));
    }
    std::string db;
    db.reserve(Anzahl * 44);
    for (std::size_t i = 0; i < Anzahl; ++i) {
        db += "[White \"W";
        db += std::to_string(i % 997);
        db += "\"]\n[Black \"B";
        db += std::to_string(i % 97);
        db += "\"]\n";
        if (i % 10 == 0) {
            db += "[Event \"Open ";
            db += std::to_string(i / 10000);
            db += "\"]\n";
        }
        db += vorrat[i % vorrat.size()];
        db += "\n\n";
    }
    return db;
}
