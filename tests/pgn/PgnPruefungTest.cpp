// The fuzz target's checks in the normal suite, and so under the sanitizers:
// for every input kept in fuzz/korpus/ and for mutations of them.

#include "PgnPruefung.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace {

// Each directory entry becomes one pair of file name and content, opened in binary so that bytes
// such as \r and 0xff arrive unchanged. The mutants below pick from this list by index, so adding
// or removing a kept input changes which mutants are tried.
std::vector<std::pair<std::string, std::string>> Korpus() {
    std::vector<std::pair<std::string, std::string>> k;
    for (const auto& e : std::filesystem::directory_iterator(KLADDE_FUZZ_KORPUS)) {
        std::ifstream in(e.path(), std::ios::binary);
        k.emplace_back(e.path().filename().string(),
                       std::string(std::istreambuf_iterator<char>(in), {}));
    }
    return k;
}

// An input as a C string literal, for the failure message.
std::string AlsLiteral(const std::string& s) {
    std::string l = "\"";
    for (const char c : s) {
        // Where char is signed, a byte such as 0xE2 is negative and would index before the digit
        // table. As an unsigned value it gives hex[14] and hex[2], so \xe2.
        const auto b = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            l += '\\';
            l += c;
        } else if (b >= 0x20 && b < 0x7F) {
            l += c;
        } else {
            static constexpr char hex[] = "0123456789abcdef";
            l += "\\x";
            l += hex[b >> 4];
            l += hex[b & 15];
            // A hex escape in C++ takes in as many hex digits as follow, so byte 0x01 before the
            // letter a would read as \x01a. Closing and reopening the literal ends the escape.
            l += "\"\"";
        }
    }
    return l + "\"";
}

TEST(PgnPruefung, EveryKeptInputHolds) {
    const auto korpus = Korpus();
    // Without a lower limit an empty directory would let the loop pass with nothing checked.
    ASSERT_GE(korpus.size(), 5u) << KLADDE_FUZZ_KORPUS;
    for (const auto& [name, text] : korpus) {
        // PgnPruefen returns the fault it found as text, and an empty string when the input holds.
        EXPECT_EQ(PgnPruefen(text), "") << name;
    }
}

// The same mutants on every run: bytes changed, cut out and doubled, and the
// pieces PGN is made of put in where they do not belong.
TEST(PgnPruefung, MutantsOfTheKeptInputsHold) {
    const auto korpus = Korpus();
    // With no inputs, bis(0) gives 0 and korpus[0] would lie outside the vector.
    ASSERT_FALSE(korpus.empty());
    constexpr std::string_view stuecke[] = {"{",        "}",       "(",
                                            ")",        "[",       "]",
                                            "\"",       "\\",      "*",
                                            "1-0",      "1/2-1/2", "x",
                                            "=Q",       "=N",      "O-O",
                                            "0-0-0",    "\n",      "\r",
                                            "%",        ";",       "$1",
                                            "e.p.",     ".",       "\xff",
                                            "\xe2\x82", "[FEN \"", "[SetUp \"1\"]",
                                            "Kxe8",     "Nbd7",    "exd6",
                                            "xd6",      "h8=Q+",   "[White \"\"x\"\"]"};
    // The sequence of mt19937 for a given seed is fixed by the standard, while the results of
    // uniform_int_distribution are left to the library. The plain remainder in bis therefore gives
    // the same numbers everywhere.
    std::mt19937 zufall(17);
    const auto bis = [&zufall](std::size_t n) { return n == 0 ? 0 : zufall() % n; };
    for (int runde = 0; runde < 1500; ++runde) {
        std::string t = korpus[bis(korpus.size())].second;
        for (std::size_t k = 1 + bis(4); k > 0; --k) {
            // The position may equal t.size(), which erase, insert and substr all accept. Only the
            // overwriting of a byte needs its own bounds check.
            const std::size_t stelle = bis(t.size() + 1);
            // From 1 to 16 bytes; erase and substr stop at the end of the text when fewer are
            // left.
            const std::size_t laenge = 1 + bis(16);
            switch (bis(5)) {
            case 0:
                if (stelle < t.size()) {
                    t[stelle] = static_cast<char>(zufall());
                }
                break;
            case 1:
                t.erase(stelle, laenge);
                break;
            case 2:
                t.insert(stelle, stuecke[bis(std::size(stuecke))]);
                break;
            case 3:
                t.insert(stelle, t.substr(stelle, laenge));
                break;
            default: {
                const std::string& anderer = korpus[bis(korpus.size())].second;
                // Up to 4 * 16 = 64 bytes of a kept input, possibly the same one. An empty input
                // gives position 0, which substr accepts.
                t.insert(stelle, anderer.substr(bis(anderer.size()), 4 * laenge));
            }
            }
        }
        const std::string fehler = PgnPruefen(t);
        if (!fehler.empty()) {
            ADD_FAILURE() << fehler << "\nmutant " << runde << ": " << AlsLiteral(t);
            // One failing mutant is enough: its round and its literal are in the message.
            break;
        }
    }
}

} // namespace
