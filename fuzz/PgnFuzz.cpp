// libFuzzer target for the PGN reader and the replay: see PgnPruefung.h for
// what it checks. Built with clang by -DKLADDE_FUZZ=ON (preset "fuzz"); run as
//   build/fuzz/fuzz/pgn_fuzz -max_len=4096 -dict=fuzz/pgn.dict NEW_DIR fuzz/korpus
// and keep an input it finds in fuzz/korpus/, where the PGN tests read it.
#include "PgnPruefung.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Daten, std::size_t Groesse) {
    const std::string fehler =
        PgnPruefen(std::string_view(reinterpret_cast<const char*>(Daten), Groesse));
    if (!fehler.empty()) {
        std::fprintf(stderr, "PgnPruefen: %s\n", fehler.c_str());
        std::abort();
    }
    return 0;
}
