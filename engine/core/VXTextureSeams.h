#pragma once
// Stand-ins used by the texture files until the director is in.
#include <cstdint>

/// The director's content-scale factor.
inline float textureContentScale() { return 1.0f; }
