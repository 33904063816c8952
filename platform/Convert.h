#pragma once
// Float-to-integer conversions with defined answers: NaN gives 0 and out-of-range
// values saturate, where a plain cast would be undefined.
#include <cmath>
#include <cstdint>
#include <limits>

/// Truncates toward zero into [lo, hi]; NaN gives 0 clamped into the range.
template <class Int>
Int saturatingCast(double v, Int lo = std::numeric_limits<Int>::min(), Int hi = std::numeric_limits<Int>::max()) {
    if (std::isnan(v)) return 0 < lo ? lo : (0 > hi ? hi : 0);
    if (v <= static_cast<double>(lo)) return lo;
    if (v >= static_cast<double>(hi)) return hi;
    return static_cast<Int>(v);
}

/// A byte (colour channel, opacity) from a float, truncated and clamped to 0..255.
inline uint8_t toByte(double v) { return saturatingCast<uint8_t>(v); }
/// A signed 32-bit integer from a float, truncated and saturated.
inline int32_t toInt(double v) { return saturatingCast<int32_t>(v); }
/// An unsigned 32-bit integer from a float, truncated and saturated (negative gives 0).
inline uint32_t toUInt(double v) { return saturatingCast<uint32_t>(v); }
