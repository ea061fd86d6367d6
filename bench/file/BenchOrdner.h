#pragma once
// What the file benchmarks share: a state folder of their own and random
// bytes standing for a session's state.

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include <unistd.h>

// A fresh folder in $KLADDE_BENCH_ORDNER, else in the temporary folder,
// removed at the end; the state folder is "zustand" inside it, not yet made.
class TBenchOrdner {
public:
    TBenchOrdner() {
        namespace fs = std::filesystem;
        const char* wo = std::getenv("KLADDE_BENCH_ORDNER");
        std::string muster =
            ((wo != nullptr && wo[0] != '\0') ? fs::path(wo) : fs::temp_directory_path()) /
            "kladde-bench-XXXXXX";
        if (::mkdtemp(muster.data()) != nullptr)
            basis_ = muster;
    }
    TBenchOrdner(const TBenchOrdner&) = delete;
    TBenchOrdner& operator=(const TBenchOrdner&) = delete;
    ~TBenchOrdner() {
        std::error_code ec;
        if (!basis_.empty())
            std::filesystem::remove_all(basis_, ec);
    }
    [[nodiscard]] std::string Ordner() const { return basis_.empty() ? "" : basis_ + "/zustand"; }

private:
    std::string basis_;
};

inline std::vector<std::uint8_t> Zufallsbytes(std::size_t Groesse, std::uint32_t Saat) {
    std::vector<std::uint8_t> z(Groesse);
    std::mt19937 zufall(Saat);
    for (auto& b : z)
        b = static_cast<std::uint8_t>(zufall());
    return z;
}
