/*
 * Hands out 32-bit numbers from one lazily made Mersenne Twister seeded from std::random_device,
 * unless a scripted source is set. The vx functions forward straight to the C library's own
 * generator.
 */
#include "platform/Random.h"

#include <cstdlib>
#include <random>

namespace {
std::mt19937& generator() {
    static std::mt19937 gen{std::random_device{}()};
    return gen;
}
std::function<uint32_t()>& scripted() {
    static std::function<uint32_t()> source;
    return source;
}
}  // namespace

uint32_t randomUInt32() {
    // An empty std::function tests false, so setting an empty one falls back to the generator.
    if (scripted()) return scripted()();
    return static_cast<uint32_t>(generator()());
}

void seedRandom(uint64_t seed) { generator().seed(static_cast<std::mt19937::result_type>(seed)); }

void setRandomSource(std::function<uint32_t()> source) { scripted() = std::move(source); }

long vxRandom() { return ::random(); }
void vxSrand(unsigned seed) { ::srand(seed); }
int vxRand() { return ::rand(); }
