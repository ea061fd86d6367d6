// Every allocation of the benchmark program goes through here, so that the
// peak is that of the library's real allocations, in usable bytes.
#include "Speicher.h"

#include <atomic>
#include <cstdlib>
#include <new>

#include <malloc.h>

namespace {

std::atomic<std::size_t> jetzt{0};
std::atomic<std::size_t> spitze{0};

void* Hole(std::size_t n) {
    void* p = std::malloc(n == 0 ? 1 : n);
    if (p == nullptr) {
        throw std::bad_alloc();
    }
    const std::size_t neu = jetzt += malloc_usable_size(p);
    for (std::size_t alt = spitze; neu > alt && !spitze.compare_exchange_weak(alt, neu);) {
    }
    return p;
}

void Gib(void* p) noexcept {
    if (p != nullptr) {
        jetzt -= malloc_usable_size(p);
        std::free(p);
    }
}

} // namespace

std::size_t SpeicherSpitze() {
    return spitze;
}

void SpeicherSpitzeZuruecksetzen() {
    spitze = jetzt.load();
}

void* operator new(std::size_t n) {
    return Hole(n);
}
void* operator new[](std::size_t n) {
    return Hole(n);
}
void operator delete(void* p) noexcept {
    Gib(p);
}
void operator delete[](void* p) noexcept {
    Gib(p);
}
void operator delete(void* p, std::size_t) noexcept {
    Gib(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    Gib(p);
}
