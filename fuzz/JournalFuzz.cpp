// libFuzzer target for the states the session takes back from a journal: see
// JournalPruefung.h for what it checks. Built with clang by -DKLADDE_FUZZ=ON
// (preset "fuzz"); run as
//   build/fuzz/fuzz/journal_fuzz -max_len=300000 NEW_DIR fuzz/journal
// and keep a state it finds in fuzz/journal/, where the session tests read it.
#include "JournalPruefung.h"

#include "BrettAnzeige.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Daten, std::size_t Groesse) {
    BrettAnzeige = nullptr; // nothing is drawn
    const std::string fehler = JournalZustandPruefen({Daten, Groesse});
    if (!fehler.empty()) {
        std::fprintf(stderr, "JournalZustandPruefen: %s\n", fehler.c_str());
        std::abort();
    }
    return 0;
}
