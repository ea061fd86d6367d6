#pragma once
// The heap the benchmark program has in use, counted in its own operator new
// and delete (Speicher.cpp), and the most it had since the last reset.

#include <cstddef>

[[nodiscard]] std::size_t SpeicherSpitze();
void SpeicherSpitzeZuruecksetzen();
