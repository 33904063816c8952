/*
 * Implements, in float, the rectangle and affine-transform functions whose rules Geometry.h
 * states. Rectangles with negative sizes are standardized before their edges are read, so the min
 * and max edges come out the same either way. Transforms compose in the t1-then-t2 order of
 * CGAffineTransformConcat, and translate, scale and rotate use it by putting the new step first,
 * so that step acts before the given transform.
 */
#include "platform/Geometry.h"

#include <algorithm>

CGRect CGRectStandardize(CGRect r) {
    // For example, x 10 with width -4 becomes x 6 with width 4, covering the same span from 6 to
    // 10.
    if (r.size.width < 0) {
        r.origin.x += r.size.width;
        r.size.width = -r.size.width;
    }
    if (r.size.height < 0) {
        r.origin.y += r.size.height;
        r.size.height = -r.size.height;
    }
    return r;
}

bool CGRectContainsPoint(CGRect r, CGPoint p) {
    // Half-open: a point on the max edge is outside, so two rectangles that only touch share no
    // point.
    return p.x >= CGRectGetMinX(r) && p.x < CGRectGetMaxX(r) && p.y >= CGRectGetMinY(r) && p.y < CGRectGetMaxY(r);
}

bool CGRectIntersectsRect(CGRect r, CGRect s) {
    // An empty rectangle intersects nothing, even when it lies inside the other, and the strict
    // comparisons treat rectangles touching at an edge as apart.
    if (CGRectIsEmpty(r) || CGRectIsEmpty(s)) return false;
    return CGRectGetMinX(r) < CGRectGetMaxX(s) && CGRectGetMinX(s) < CGRectGetMaxX(r) &&
           CGRectGetMinY(r) < CGRectGetMaxY(s) && CGRectGetMinY(s) < CGRectGetMaxY(r);
}

// An empty rectangle is not skipped: its origin still widens the union.
CGRect CGRectUnion(CGRect r, CGRect s) {
    float minX = std::min(CGRectGetMinX(r), CGRectGetMinX(s));
    float minY = std::min(CGRectGetMinY(r), CGRectGetMinY(s));
    float maxX = std::max(CGRectGetMaxX(r), CGRectGetMaxX(s));
    float maxY = std::max(CGRectGetMaxY(r), CGRectGetMaxY(s));
    return CGRectMake(minX, minY, maxX - minX, maxY - minY);
}

CGRect CGRectOffset(CGRect r, float dx, float dy) {
    r.origin.x += dx;
    r.origin.y += dy;
    return r;
}

CGRect CGRectInset(CGRect r, float dx, float dy) {
    r = CGRectStandardize(r);
    // Positive insets shrink every side, so (0, 0, 10, 10) inset by 2 gives (2, 2, 6, 6), and
    // insets larger than half the size leave a negative width.
    return CGRectMake(r.origin.x + dx, r.origin.y + dy, r.size.width - 2 * dx, r.size.height - 2 * dy);
}

CGAffineTransform CGAffineTransformMakeRotation(float radians) {
    float c = std::cos(radians), s = std::sin(radians);
    return {c, s, -s, c, 0, 0};
}

CGAffineTransform CGAffineTransformConcat(CGAffineTransform t1, CGAffineTransform t2) {
    // Row vector times matrix: a point goes through t1 and then t2, so scale 2 then translate 5
    // maps x 1 to 7.
    return {t1.a * t2.a + t1.b * t2.c,           t1.a * t2.b + t1.b * t2.d,
            t1.c * t2.a + t1.d * t2.c,           t1.c * t2.b + t1.d * t2.d,
            t1.tx * t2.a + t1.ty * t2.c + t2.tx, t1.tx * t2.b + t1.ty * t2.d + t2.ty};
}

CGAffineTransform CGAffineTransformTranslate(CGAffineTransform t, float tx, float ty) {
    return CGAffineTransformConcat(CGAffineTransformMakeTranslation(tx, ty), t);
}

CGAffineTransform CGAffineTransformScale(CGAffineTransform t, float sx, float sy) {
    return CGAffineTransformConcat(CGAffineTransformMakeScale(sx, sy), t);
}

CGAffineTransform CGAffineTransformRotate(CGAffineTransform t, float radians) {
    return CGAffineTransformConcat(CGAffineTransformMakeRotation(radians), t);
}

CGAffineTransform CGAffineTransformInvert(CGAffineTransform t) {
    float det = t.a * t.d - t.b * t.c;
    if (det == 0) return t;
    // Solves a*x + c*y + tx = u and b*x + d*y + ty = v for x and y; translate (3, 4), for example,
    // inverts to translate (-3, -4).
    return {t.d / det, -t.b / det, -t.c / det, t.a / det,
            (t.c * t.ty - t.d * t.tx) / det, (t.b * t.tx - t.a * t.ty) / det};
}

bool CGAffineTransformIsIdentity(CGAffineTransform t) {
    return CGAffineTransformEqualToTransform(t, CGAffineTransformIdentity);
}

bool CGAffineTransformEqualToTransform(CGAffineTransform t1, CGAffineTransform t2) {
    return t1.a == t2.a && t1.b == t2.b && t1.c == t2.c && t1.d == t2.d && t1.tx == t2.tx && t1.ty == t2.ty;
}

CGPoint CGPointApplyAffineTransform(CGPoint p, CGAffineTransform t) {
    return {t.a * p.x + t.c * p.y + t.tx, t.b * p.x + t.d * p.y + t.ty};
}

CGSize CGSizeApplyAffineTransform(CGSize s, CGAffineTransform t) {
    return {t.a * s.width + t.c * s.height, t.b * s.width + t.d * s.height};
}

CGRect CGRectApplyAffineTransform(CGRect r, CGAffineTransform t) {
    r = CGRectStandardize(r);
    float x0 = r.origin.x, y0 = r.origin.y, x1 = x0 + r.size.width, y1 = y0 + r.size.height;
    // All four corners are mapped because rotation or shear can make any corner the extreme one;
    // the unit square rotated 45 degrees spans x from about -0.71 to 0.71 and y from 0 to about
    // 1.41.
    CGPoint p[4] = {CGPointApplyAffineTransform({x0, y0}, t), CGPointApplyAffineTransform({x1, y0}, t),
                    CGPointApplyAffineTransform({x0, y1}, t), CGPointApplyAffineTransform({x1, y1}, t)};
    float minX = p[0].x, maxX = p[0].x, minY = p[0].y, maxY = p[0].y;
    for (const CGPoint& q : p) {
        minX = std::min(minX, q.x);
        maxX = std::max(maxX, q.x);
        minY = std::min(minY, q.y);
        maxY = std::max(maxY, q.y);
    }
    return CGRectMake(minX, minY, maxX - minX, maxY - minY);
}
