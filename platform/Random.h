#pragma once
// Chance: the game's uniform 32-bit random numbers from one seeded generator, and the
// C library's random()/srand() where the engine names them. Tests seed or script both.
#include <cstdint>
#include <functional>

/// A uniform 32-bit random number from the process-wide source.
uint32_t randomUInt32();
/// Seeds the process-wide generator.
void seedRandom(uint64_t seed);
/// Replaces the source (tests script the values); an empty function restores the generator.
void setRandomSource(std::function<uint32_t()> source);

/// The C library's random(), in [0, 2^31).
long vxRandom();
/// The C library's srand().
void vxSrand(unsigned seed);
/// The C library's rand(), in [0, RAND_MAX].
int vxRand();
