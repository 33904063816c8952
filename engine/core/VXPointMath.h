#pragma once
// Plain number and point functions shared by actions, particles, textures and streaks.
#include "platform/Geometry.h"

#include <cstdint>

/// The smallest power of two >= x; 0 and values above 2^31 give 0.
uint32_t nextPowerOfTwo(uint32_t x);
/// `value` limited to the range between the two bounds, which may come in either order.
float clampFloat(float value, float bound1, float bound2);

/// The length of v.
float pointLength(CGPoint v);
/// v scaled to length 1; a zero vector gives non-finite components.
CGPoint pointNormalize(CGPoint v);
/// The angle of v in radians, atan2(v.y, v.x).
float pointToAngle(CGPoint v);
/// a * (1 - t) + b * t, per component.
CGPoint pointLerp(CGPoint a, CGPoint b, float t);
/// (a.x * b.x, a.y * b.y).
CGPoint pointComponentMultiply(CGPoint a, CGPoint b);
/// v rotated about `pivot` by `angle` radians (counter-clockwise).
CGPoint pointRotateAroundPivot(CGPoint v, CGPoint pivot, float angle);
/// Finds s and t with A + s(B - A) = C + t(D - C) for the lines through A, B and through C, D.
/// Answers false when A equals B, C equals D, or the lines are parallel and distinct; for
/// coincident lines it answers true with s and t left undivided. The caller decides whether
/// the segments themselves meet (both parameters within 0..1).
bool segmentLinesIntersect(CGPoint A, CGPoint B, CGPoint C, CGPoint D, float* s, float* t);
