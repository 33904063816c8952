#pragma once
// How numbers enter the catalogue's 32-bit record fields: server ids and change marks keep the
// low 32 bits of their 64-bit value (4294967297 becomes 1), as the database's 32-bit reads do.
#include "platform/Value.h"

#include <cstdint>

/// The low 32 bits of v as a signed value.
inline int32_t lowInt32(int64_t v) { return static_cast<int32_t>(static_cast<uint64_t>(v)); }
/// A server value (number or decimal text; anything else 0) cut to its low 32 bits.
inline int32_t lowInt32(const Value& v) { return lowInt32(v.longLongValue()); }
