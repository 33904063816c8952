#pragma once
// Plane geometry in 32-bit floats: points, sizes, rectangles and affine transforms.
// A transform maps (x, y) to (a*x + c*y + tx, b*x + d*y + ty); "translate(t, ...)"
// makes the translation act before t.
#include <cmath>

struct CGPoint {
    float x = 0, y = 0;
};
struct CGSize {
    float width = 0, height = 0;
};
struct CGRect {
    CGPoint origin;
    CGSize size;
};
struct CGAffineTransform {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
};

inline constexpr CGPoint CGPointZero{0, 0};
inline constexpr CGSize CGSizeZero{0, 0};
inline constexpr CGRect CGRectZero{{0, 0}, {0, 0}};
inline constexpr CGAffineTransform CGAffineTransformIdentity{1, 0, 0, 1, 0, 0};

inline CGPoint CGPointMake(float x, float y) { return {x, y}; }
inline CGSize CGSizeMake(float w, float h) { return {w, h}; }
inline CGRect CGRectMake(float x, float y, float w, float h) { return {{x, y}, {w, h}}; }

inline bool CGPointEqualToPoint(CGPoint p, CGPoint q) { return p.x == q.x && p.y == q.y; }
inline bool CGSizeEqualToSize(CGSize s, CGSize t) { return s.width == t.width && s.height == t.height; }
inline bool CGRectEqualToRect(CGRect r, CGRect s) {
    return CGPointEqualToPoint(r.origin, s.origin) && CGSizeEqualToSize(r.size, s.size);
}
inline bool operator==(CGPoint p, CGPoint q) { return CGPointEqualToPoint(p, q); }
inline bool operator==(CGSize s, CGSize t) { return CGSizeEqualToSize(s, t); }
inline bool operator==(CGRect r, CGRect s) { return CGRectEqualToRect(r, s); }

/// A rectangle with non-negative width and height covering the same area.
CGRect CGRectStandardize(CGRect r);
inline float CGRectGetMinX(CGRect r) { return CGRectStandardize(r).origin.x; }
inline float CGRectGetMinY(CGRect r) { return CGRectStandardize(r).origin.y; }
inline float CGRectGetMaxX(CGRect r) { CGRect s = CGRectStandardize(r); return s.origin.x + s.size.width; }
inline float CGRectGetMaxY(CGRect r) { CGRect s = CGRectStandardize(r); return s.origin.y + s.size.height; }
inline float CGRectGetMidX(CGRect r) { return (CGRectGetMinX(r) + CGRectGetMaxX(r)) / 2; }
inline float CGRectGetMidY(CGRect r) { return (CGRectGetMinY(r) + CGRectGetMaxY(r)) / 2; }
inline float CGRectGetWidth(CGRect r) { return std::fabs(r.size.width); }
inline float CGRectGetHeight(CGRect r) { return std::fabs(r.size.height); }
inline bool CGRectIsEmpty(CGRect r) { return r.size.width == 0 || r.size.height == 0; }
/// True when p lies in [minX, maxX) x [minY, maxY).
bool CGRectContainsPoint(CGRect r, CGPoint p);
/// True when the two rectangles share interior area.
bool CGRectIntersectsRect(CGRect r, CGRect s);
/// The smallest rectangle holding both.
CGRect CGRectUnion(CGRect r, CGRect s);
CGRect CGRectOffset(CGRect r, float dx, float dy);
CGRect CGRectInset(CGRect r, float dx, float dy);

inline CGAffineTransform CGAffineTransformMake(float a, float b, float c, float d, float tx, float ty) {
    return {a, b, c, d, tx, ty};
}
inline CGAffineTransform CGAffineTransformMakeTranslation(float tx, float ty) { return {1, 0, 0, 1, tx, ty}; }
inline CGAffineTransform CGAffineTransformMakeScale(float sx, float sy) { return {sx, 0, 0, sy, 0, 0}; }
CGAffineTransform CGAffineTransformMakeRotation(float radians);
/// t1 then t2.
CGAffineTransform CGAffineTransformConcat(CGAffineTransform t1, CGAffineTransform t2);
CGAffineTransform CGAffineTransformTranslate(CGAffineTransform t, float tx, float ty);
CGAffineTransform CGAffineTransformScale(CGAffineTransform t, float sx, float sy);
CGAffineTransform CGAffineTransformRotate(CGAffineTransform t, float radians);
/// The inverse; a singular transform is answered unchanged.
CGAffineTransform CGAffineTransformInvert(CGAffineTransform t);
bool CGAffineTransformIsIdentity(CGAffineTransform t);
bool CGAffineTransformEqualToTransform(CGAffineTransform t1, CGAffineTransform t2);

CGPoint CGPointApplyAffineTransform(CGPoint p, CGAffineTransform t);
/// Applies the linear part only.
CGSize CGSizeApplyAffineTransform(CGSize s, CGAffineTransform t);
/// The smallest axis-aligned rectangle around the four mapped corners.
CGRect CGRectApplyAffineTransform(CGRect r, CGAffineTransform t);
