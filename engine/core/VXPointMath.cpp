/*
 * Standalone helpers for scalars and 2D points. Each function is pure and independent of the
 * others, and the segment test reports line parameters that callers range-check themselves.
 */
#include "engine/core/VXPointMath.h"

#include <cmath>

uint32_t nextPowerOfTwo(uint32_t x) {
    // Subtracting one first leaves exact powers unchanged: 8 becomes 7 (0b111), the shifts fill
    // every lower bit, and adding one gives 8 again; 5 becomes 4, fills to 7 and gives 8.
    x = x - 1;
    x = x | (x >> 1);
    x = x | (x >> 2);
    x = x | (x >> 4);
    x = x | (x >> 8);
    x = x | (x >> 16);
    return x + 1;
}

float clampFloat(float value, float bound1, float bound2) {
    float lo = bound1 < bound2 ? bound1 : bound2;
    float hi = bound1 < bound2 ? bound2 : bound1;
    if (value < lo) return lo;
    if (value < hi) return value;
    return hi;
}

float pointLength(CGPoint v) { return std::sqrt(v.x * v.x + v.y * v.y); }

CGPoint pointNormalize(CGPoint v) {
    float k = 1 / pointLength(v);
    return {v.x * k, v.y * k};
}

float pointToAngle(CGPoint v) { return std::atan2(v.y, v.x); }

CGPoint pointLerp(CGPoint a, CGPoint b, float t) { return {a.x * (1 - t) + b.x * t, a.y * (1 - t) + b.y * t}; }

CGPoint pointComponentMultiply(CGPoint a, CGPoint b) { return {a.x * b.x, a.y * b.y}; }

CGPoint pointRotateAroundPivot(CGPoint v, CGPoint pivot, float angle) {
    float dx = v.x - pivot.x, dy = v.y - pivot.y;
    float c = std::cos(angle), s = std::sin(angle);
    return {pivot.x + dx * c - dy * s, pivot.y + dy * c + dx * s};
}

bool segmentLinesIntersect(CGPoint A, CGPoint B, CGPoint C, CGPoint D, float* s, float* t) {
    if (A == B || C == D) return false;
    float denominator = (D.y - C.y) * (B.x - A.x) - (D.x - C.x) * (B.y - A.y);
    *s = (D.x - C.x) * (A.y - C.y) - (D.y - C.y) * (A.x - C.x);
    *t = (B.x - A.x) * (A.y - C.y) - (B.y - A.y) * (A.x - C.x);
    // The lines are parallel here. A zero numerator means a point of one line lies on the other,
    // so the lines coincide.
    if (denominator == 0) return *s == 0 || *t == 0;
    *s = *s / denominator;
    *t = *t / denominator;
    return true;
}
