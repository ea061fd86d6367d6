// Writes N game files of random legal games into a folder, for
// bench/pgnvergleich.sh: spiel0001.brt … with 20 to 150 moves each.

#include "DateiZugriff.h"
#include "Zufallspartie.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

// The game number is the only seed, so a larger count repeats the earlier games and adds new ones.
int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "Aufruf: %s ORDNER ANZAHL\n", argv[0]);
        return 2;
    }
    const std::filesystem::path ordner = argv[1];
    const int anzahl = std::atoi(argv[2]);
    std::filesystem::create_directories(ordner);
    for (int i = 1; i <= anzahl; ++i) {
        const auto saat = static_cast<std::uint32_t>(i);
        // The product wraps at 32 bits and its remainder is 0 to 130; game 1 leaves 53, so it gets
        // at most 73 moves.
        const int zuege = 20 + static_cast<int>(saat * 2654435761u % 131);
        char name[32];
        // Four digits are a minimum: game 10000 gets five, which still fits.
        std::snprintf(name, sizeof name, "spiel%04d.brt", i);
        if (!SpielstandSchreiben((ordner / name).string(), Zufallspartie(saat, zuege)).Ok()) {
            std::fprintf(stderr, "%s kann nicht geschrieben werden\n", name);
            return 1;
        }
    }
    return 0;
}
