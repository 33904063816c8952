/*
 * Drives a node's camera with interval actions. The base action finds the target node's camera and
 * records its centre, eye and up vectors when it starts. The orbit action then recomputes the eye
 * on each update from spherical coordinates around that recorded centre. Start angles become
 * radians at start and the deltas become radians at init, so update only interpolates.
 * sphericalRadius reads the live camera back into the same radius and angle units the orbit takes.
 */
#include "engine/core/VXActionCamera.h"

#include "engine/core/VXActionComposite.h"
#include "engine/core/VXCamera.h"
#include "engine/core/VXNode.h"

#include <cfloat>
#include <cmath>

namespace {
constexpr float kRadiansPerDegree = 0.017453292f;
constexpr float kPi = 3.1415927f;
}  // namespace

Ref<VXActionCamera> VXActionCamera::actionWithDuration(float d) {
    return create<VXActionCamera>(&VXActionCamera::initWithDuration, d);
}

Ref<VXAction> VXActionCamera::copy() const { return actionWithDuration(duration()); }

void VXActionCamera::startWithTarget(Object* target) {
    VXActionInterval::startWithTarget(target);
    VXCamera* camera = targetCamera();
    if (!camera) return;
    // The orbit's update places the eye relative to the recorded centre, so these reads must
    // happen before the first update moves the camera.
    camera->centerX(&centerXOrig_, &centerYOrig_, &centerZOrig_);
    camera->eyeX(&eyeXOrig_, &eyeYOrig_, &eyeZOrig_);
    camera->upX(&upXOrig_, &upYOrig_, &upZOrig_);
}

// A copy keeps the reverse's timing apart from this action's own.
Ref<VXFiniteTimeAction> VXActionCamera::reverse() const {
    return VXReverseTime::actionWithAction(copyOf(static_cast<const VXFiniteTimeAction*>(this)));
}

VXCamera* VXActionCamera::targetCamera() const {
    VXNode* node = targetAs<VXNode>();
    return node ? node->camera() : nullptr;
}

Ref<VXOrbitCamera> VXOrbitCamera::actionWithDuration(float d, float radius, float deltaRadius, float angleZ,
                                                     float deltaAngleZ, float angleX, float deltaAngleX) {
    return create<VXOrbitCamera>(&VXOrbitCamera::initWithDuration, d, radius, deltaRadius, angleZ, deltaAngleZ,
                                 angleX, deltaAngleX);
}

bool VXOrbitCamera::initWithDuration(float d, float radius, float deltaRadius, float angleZ, float deltaAngleZ,
                                     float angleX, float deltaAngleX) {
    VXActionInterval::initWithDuration(d);
    radius_ = radius;
    deltaRadius_ = deltaRadius;
    angleZ_ = angleZ;
    deltaAngleZ_ = deltaAngleZ;
    angleX_ = angleX;
    deltaAngleX_ = deltaAngleX;
    // Deltas are converted once here, but the start angles are converted in startWithTarget.
    radDeltaZ_ = deltaAngleZ * kRadiansPerDegree;
    radDeltaX_ = deltaAngleX * kRadiansPerDegree;
    return true;
}

Ref<VXAction> VXOrbitCamera::copy() const {
    return actionWithDuration(duration(), radius_, deltaRadius_, angleZ_, deltaAngleZ_, angleX_, deltaAngleX_);
}

void VXOrbitCamera::startWithTarget(Object* target) {
    VXActionCamera::startWithTarget(target);
    radZ_ = angleZ_ * kRadiansPerDegree;
    radX_ = angleX_ * kRadiansPerDegree;
}

void VXOrbitCamera::update(float t) {
    VXCamera* camera = targetCamera();
    if (!camera) return;
    // The radius runs from radius_ at t = 0 to radius_ + deltaRadius_ at t = 1, scaled by the
    // camera's rest eye distance. For example, radius 1, delta 1 and t 0.5 give 1.5 x getZEye().
    float r = (radius_ + deltaRadius_ * t) * VXCamera::getZEye();
    float z = radZ_ + radDeltaZ_ * t;
    float x = radX_ + radDeltaX_ * t;
    // This maps spherical to Cartesian: z is the zenith measured from the +z axis and x is the
    // azimuth in the xy plane. With z = 0 the eye sits straight above the centre at distance r,
    // whatever x is.
    camera->setEyeX(sinf(z) * cosf(x) * r + centerXOrig_, sinf(z) * sinf(x) * r + centerYOrig_,
                    cosf(z) * r + centerZOrig_);
}

void VXOrbitCamera::sphericalRadius(float* radius, float* zenith, float* azimuth) const {
    VXCamera* camera = targetCamera();
    if (!camera) return;
    float ex, ey, ez, cx, cy, cz;
    camera->eyeX(&ex, &ey, &ez);
    camera->centerX(&cx, &cy, &cz);
    float dx = ex - cx, dy = ey - cy, dz = ez - cz;
    float r = sqrtf(dx * dx + dy * dy + dz * dz);
    // s is the eye's distance in the xy plane. asin(dy / s) alone only spans -pi/2 to pi/2, so the
    // azimuth is mirrored to pi - asin for dx < 0; for example, dx = -1 and dy = 0 give pi.
    float s = sqrtf(dx * dx + dy * dy);
    // A zero length becomes FLT_EPSILON so the divisions below stay finite. An eye on the centre
    // then gets zenith acos(0) = pi/2, and an eye on the z axis gets azimuth 0.
    if (r == 0) r = FLT_EPSILON;
    if (s == 0) s = FLT_EPSILON;
    *zenith = acosf(dz / r);
    *azimuth = dx < 0 ? kPi - asinf(dy / s) : asinf(dy / s);
    *radius = r / VXCamera::getZEye();
}
