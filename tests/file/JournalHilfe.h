#pragma once
// What the journal tests share: a state folder of their own and states that
// tell by their first bytes which one they are.

#include "Journal.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

namespace journaltest {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

// State number K: its number in the first four bytes, then bytes that follow
// from it, so that a state read back can be checked whole against the one
// written.
inline Bytes Zustand(std::uint32_t K, std::size_t Groesse) {
    Bytes b(Groesse < 4 ? 4 : Groesse);
    for (int i = 0; i < 4; ++i)
        b[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(K >> (8 * i));
    std::uint32_t x = K * 2654435761u + 1;
    for (std::size_t i = 4; i < b.size(); ++i) {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        b[i] = static_cast<std::uint8_t>(x);
    }
    return b;
}

inline std::uint32_t Nummer(const Bytes& Zustand) {
    std::uint32_t k = 0;
    for (int i = 0; i < 4 && static_cast<std::size_t>(i) < Zustand.size(); ++i)
        k |= static_cast<std::uint32_t>(Zustand[static_cast<std::size_t>(i)]) << (8 * i);
    return k;
}

inline Bytes Kodiert(const Bytes& Zustand) {
    Bytes b;
    JournalKodieren(Zustand, b);
    return b;
}

inline void Schreibe(const fs::path& Pfad, const Bytes& b) {
    std::ofstream(Pfad, std::ios::binary)
        .write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
}

inline Bytes Lies(const fs::path& Pfad) {
    std::ifstream in(Pfad, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// A temporary folder; the state folder is "zustand" inside it, not yet made.
class JournalOrdnerTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string muster = (fs::temp_directory_path() / "kladde-journal-XXXXXX").string();
        ASSERT_NE(::mkdtemp(muster.data()), nullptr);
        basis = muster;
        ordner = (basis / "zustand").string();
    }
    void TearDown() override {
        for (const auto& e :
             fs::recursive_directory_iterator(basis, fs::directory_options::skip_permission_denied))
            if (e.is_directory() && !e.is_symlink())
                fs::permissions(e.path(), fs::perms::owner_all, fs::perm_options::add);
        fs::permissions(basis, fs::perms::owner_all, fs::perm_options::add);
        fs::remove_all(basis);
    }

    [[nodiscard]] fs::path Pfad(const std::string& Name) const { return fs::path(ordner) / Name; }
    [[nodiscard]] std::set<std::string> Inhalt() const {
        std::set<std::string> namen;
        std::error_code ec;
        for (const auto& e : fs::directory_iterator(ordner, ec))
            namen.insert(e.path().filename().string());
        return namen;
    }

    fs::path basis;
    std::string ordner;
};

} // namespace journaltest
