/*
 * Checks the orbit camera action against hand-worked eye positions. Each test starts an orbit on a
 * fresh node's camera, drives update directly with a fraction t, and reads the eye back through
 * eyeOf. The tests cover zenith and azimuth sweeps, the centre recorded at start, change of
 * radius, reverse and copy, and sphericalRadius, which turns the current eye back into a radius
 * and two angles.
 */
#include "engine/core/VXActionCamera.h"

#include "engine/core/VXActionComposite.h"
#include "engine/core/VXCamera.h"
#include "engine/core/VXNode.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <typeinfo>

namespace {
// The orbit's radius is counted in units of FLT_EPSILON: passing this value puts the eye 100
// points from the centre, and sphericalRadius reads such an eye back as this value.
constexpr float kHundred = 100 / FLT_EPSILON;  // an orbit radius of 100 points

struct Vec {
    float x, y, z;
};

Vec eyeOf(VXNode* node) {
    Vec v{};
    node->camera()->eyeX(&v.x, &v.y, &v.z);
    return v;
}

void expectNear(Vec got, Vec want, const char* what) {
    EXPECT_NEAR(got.x, want.x, 1e-3f) << what;
    EXPECT_NEAR(got.y, want.y, 1e-3f) << what;
    EXPECT_NEAR(got.z, want.z, 1e-3f) << what;
}

Ref<VXOrbitCamera> orbit(float angleZ, float deltaZ, float angleX, float deltaX, float radius = kHundred,
                         float deltaRadius = 0) {
    return VXOrbitCamera::actionWithDuration(1, radius, deltaRadius, angleZ, deltaZ, angleX, deltaX);
}

struct OrbitCase {
    const char* name;
    float angleZ, deltaZ, angleX, deltaX, t;
    Vec eye;  // relative to the centre, in units of the radius
};

// Angles are in degrees: zenith sweeps from angleZ by deltaZ and azimuth from angleX by deltaX.
// For example, "halfway to 180" sweeps zenith from 0 to 180, so at t 0.5 it is 90 and the eye sits
// on +x.
const OrbitCase kOrbits[] = {
    {"start looks along z", 0, 90, 0, 0, 0, {0, 0, 1}},
    {"zenith 90 is edge-on from +x", 0, 90, 0, 0, 1, {1, 0, 0}},
    {"zenith 180 is from behind", 0, 180, 0, 0, 1, {0, 0, -1}},
    {"halfway to 180", 0, 180, 0, 0, 0.5f, {1, 0, 0}},
    {"azimuth 90 is from +y", 90, 0, 0, 90, 1, {0, 1, 0}},
    {"start angles count", 90, 0, 180, 0, 0, {-1, 0, 0}},
};
}  // namespace

TEST(VXActionCamera, OrbitMovesTheEyeAroundTheRecordedCentre) {
    for (const OrbitCase& c : kOrbits) {
        auto node = VXNode::node();
        VXCamera* camera = node->camera();
        camera->setCenterX(10, 20, 0);
        camera->setUpX(0, 0, 1);
        auto action = orbit(c.angleZ, c.deltaZ, c.angleX, c.deltaX);
        action->startWithTarget(node);
        action->update(c.t);
        // The eye's z is 100 times the unit z because the centre's z is 0; the centre and up must
        // come through unchanged.
        expectNear(eyeOf(node), {10 + 100 * c.eye.x, 20 + 100 * c.eye.y, 100 * c.eye.z}, c.name);
        float cx, cy, cz, ux, uy, uz;
        camera->centerX(&cx, &cy, &cz);
        camera->upX(&ux, &uy, &uz);
        EXPECT_EQ(cx, 10) << c.name;
        EXPECT_EQ(cy, 20) << c.name;
        EXPECT_EQ(uz, 1) << c.name;
        EXPECT_TRUE(camera->dirty()) << c.name;
    }
}

TEST(VXActionCamera, OrbitRecordsTheCentreAtEveryStartAndChangesRadius) {
    auto node = VXNode::node();
    auto action = orbit(0, 90, 0, 0, kHundred, kHundred);
    action->startWithTarget(node);
    // With deltaRadius equal to the radius, the radius grows from 100 to 200 points by t 1, and
    // zenith 90 puts the eye on +x of the default centre.
    action->update(1);
    expectNear(eyeOf(node), {200, 0, 0}, "radius doubled at the end");
    node->camera()->setCenterX(-50, 0, 0);
    // Starting again after the centre moved records (-50, 0, 0); at t 0 the radius is back to 100,
    // so the eye sits 100 above that centre.
    action->startWithTarget(node);
    action->update(0);
    expectNear(eyeOf(node), {-50, 0, 100}, "about the new centre");
}

TEST(VXActionCamera, ReversePlaysACopyBackwards) {
    auto node = VXNode::node();
    auto action = orbit(0, 90, 0, 0);
    Ref<VXFiniteTimeAction> reversed = action->reverse();
    ASSERT_TRUE(reversed);
    EXPECT_EQ(typeid(*reversed), typeid(VXReverseTime));
    reversed->startWithTarget(node);
    reversed->update(0);
    expectNear(eyeOf(node), {100, 0, 0}, "reverse starts at the orbit's end");
    reversed->update(1);
    expectNear(eyeOf(node), {0, 0, 100}, "reverse ends at the orbit's start");
    // The reverse holds a copy of the orbit, so running the reverse never gives the original
    // action a target.
    EXPECT_EQ(action->target(), nullptr);  // the original was not started by its reverse

    auto base = VXActionCamera::actionWithDuration(2);
    Ref<VXFiniteTimeAction> baseReversed = base->reverse();
    ASSERT_TRUE(baseReversed);
    EXPECT_EQ(baseReversed->duration(), 2);
}

TEST(VXActionCamera, CopyKeepsTheOrbit) {
    auto node = VXNode::node();
    auto copy = copyOf<VXOrbitCamera>(orbit(0, 180, 0, 0).get());
    ASSERT_TRUE(copy);
    copy->startWithTarget(node);
    copy->update(1);
    expectNear(eyeOf(node), {0, 0, -100}, "copy");
}

TEST(VXActionCamera, SphericalRadiusReadsTheCurrentEye) {
    auto node = VXNode::node();
    auto action = orbit(0, 0, 0, 0);
    action->startWithTarget(node);
    float radius = -1, zenith = -1, azimuth = -1;
    action->sphericalRadius(&radius, &zenith, &azimuth);
    // A fresh camera's eye reads as radius 1 in the epsilon units, at zenith 0.
    EXPECT_FLOAT_EQ(radius, 1);
    EXPECT_FLOAT_EQ(zenith, 0);

    // Zenith and azimuth come back in radians: an eye on +y is 90° from z and 90° round from x,
    // one on -x is 180° round, and one on -z is 180° from z.
    struct {
        Vec eye;
        float zenith, azimuth;
    } cases[] = {{{0, 100, 0}, 1.5707964f, 1.5707964f}, {{-100, 0, 0}, 1.5707964f, 3.1415927f}, {{0, 0, -100}, 3.1415927f, 0}};
    for (const auto& c : cases) {
        node->camera()->setEyeX(c.eye.x, c.eye.y, c.eye.z);
        action->sphericalRadius(&radius, &zenith, &azimuth);
        EXPECT_NEAR(radius, kHundred, kHundred * 1e-6f);
        EXPECT_NEAR(zenith, c.zenith, 1e-6f);
        EXPECT_NEAR(azimuth, c.azimuth, 1e-6f);
    }
}
