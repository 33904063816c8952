#pragma once
// Constants shared across the engine.
#include <cstdint>

/// The index answered when a search finds nothing: the largest signed 32-bit integer.
inline constexpr uint32_t NSNotFound = 0x7FFFFFFF;
