/*
 * Table-driven checks of the free functions in VXPointMath: power-of-two rounding, clamping, point
 * arithmetic, pivot rotation and line intersection.
 */
#include "engine/core/VXPointMath.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

TEST(NextPowerOfTwo, RoundsUpToAPowerOfTwo) {
    const struct {
        uint32_t in, out;
    } cases[] = {{1, 1}, {2, 2}, {3, 4}, {64, 64}, {65, 128}, {0, 0}, {1023, 1024}, {0x80000000u, 0x80000000u},
                 {0x80000001u, 0}, {0xFFFFFFFFu, 0}};
    for (auto c : cases) EXPECT_EQ(nextPowerOfTwo(c.in), c.out) << c.in;
}

TEST(ClampFloat, AcceptsTheBoundsInEitherOrder) {
    const struct {
        float value, bound1, bound2, out;
    } cases[] = {{5, 10, 0, 5}, {-1, 10, 0, 0}, {11, 10, 0, 10}, {5, 0, 10, 5}, {-1, 0, 10, 0},
                 {11, 0, 10, 10}, {10, 0, 10, 10}, {0, 10, 0, 0}, {3, 2, 2, 2}};
    for (auto c : cases) EXPECT_EQ(clampFloat(c.value, c.bound1, c.bound2), c.out) << c.value << " " << c.bound1 << " " << c.bound2;
}

TEST(PointMath, LengthAngleLerpAndProducts) {
    EXPECT_FLOAT_EQ(pointLength({3, 4}), 5);
    CGPoint n = pointNormalize({3, 4});
    EXPECT_FLOAT_EQ(n.x, 0.6f);
    EXPECT_FLOAT_EQ(n.y, 0.8f);
    CGPoint z = pointNormalize({0, 0});
    // The zero vector has length 0, so normalizing divides by zero and gives a non-finite result.
    EXPECT_FALSE(std::isfinite(z.x) && std::isfinite(z.y));
    EXPECT_FLOAT_EQ(pointToAngle({0, 2}), 3.14159265f / 2);
    EXPECT_FLOAT_EQ(pointToAngle({-1, 0}), 3.14159265f);
    EXPECT_EQ(pointLerp({0, 10}, {10, 20}, 0.25f), (CGPoint{2.5f, 12.5f}));
    EXPECT_EQ(pointLerp({1, 2}, {5, 6}, 0), (CGPoint{1, 2}));
    EXPECT_EQ(pointLerp({1, 2}, {5, 6}, 1), (CGPoint{5, 6}));
    EXPECT_EQ(pointComponentMultiply({2, -3}, {4, 5}), (CGPoint{8, -15}));
}

TEST(PointMath, RotateAroundPivotIsCounterClockwise) {
    const float halfPi = 3.14159265f / 2;
    CGPoint r = pointRotateAroundPivot({1, 0}, {0, 0}, halfPi);
    EXPECT_NEAR(r.x, 0, 1e-6f);
    EXPECT_NEAR(r.y, 1, 1e-6f);
    r = pointRotateAroundPivot({3, 2}, {1, 2}, halfPi);  // two units right of the pivot goes two units above it
    EXPECT_NEAR(r.x, 1, 1e-6f);
    EXPECT_NEAR(r.y, 4, 1e-6f);
    r = pointRotateAroundPivot({2, 1}, {1, 1}, -halfPi);
    EXPECT_NEAR(r.x, 1, 1e-6f);
    EXPECT_NEAR(r.y, 0, 1e-6f);
}

TEST(SegmentLinesIntersect, AnswersTheLineParameters) {
    const struct {
        const char* what;
        CGPoint a, b, c, d;
        bool hit;
        float s, t;
    } cases[] = {
        {"crossing diagonals", {0, 0}, {2, 2}, {0, 2}, {2, 0}, true, 0.5f, 0.5f},
        {"lines meeting beyond the segments", {0, 0}, {1, 0}, {3, -1}, {3, 1}, true, 3, 0.5f},
        {"distinct parallel lines", {0, 0}, {1, 1}, {0, 1}, {1, 2}, false, 0, 0},
        {"coincident lines, undivided", {0, 0}, {1, 1}, {2, 2}, {3, 3}, true, 0, 0},
        {"A equals B", {1, 1}, {1, 1}, {0, 2}, {2, 0}, false, -9, -9},
        {"C equals D", {0, 0}, {2, 2}, {1, 0}, {1, 0}, false, -9, -9},
    };
    for (const auto& c : cases) {
        float s = -9, t = -9;
        EXPECT_EQ(segmentLinesIntersect(c.a, c.b, c.c, c.d, &s, &t), c.hit) << c.what;
        // s and t are checked on a hit, and also when the expected values are -9, which proves a
        // degenerate segment leaves them unwritten.
        if (c.hit || c.s == -9) {
            EXPECT_FLOAT_EQ(s, c.s) << c.what;
            EXPECT_FLOAT_EQ(t, c.t) << c.what;
        }
    }
}
