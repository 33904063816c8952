#pragma once
// Actions that move a node's look-at camera.
#include "engine/core/VXActionInterval.h"

class VXCamera;

/// Records its target node's camera (centre, eye and up, in points) when it starts.
class VXActionCamera : public VXActionInterval {
public:
    static Ref<VXActionCamera> actionWithDuration(float d);

    /// A camera action of the same duration.
    Ref<VXAction> copy() const override;
    /// Records the target node's camera, created on first use; a target that is not a node
    /// has no camera and leaves the recorded values as they were.
    void startWithTarget(Object* target) override;
    /// A copy of this action played backwards in time.
    Ref<VXFiniteTimeAction> reverse() const override;

protected:
    /// The running target node's camera; null without a target node.
    VXCamera* targetCamera() const;

    float centerXOrig_ = 0, centerYOrig_ = 0, centerZOrig_ = 0;  // points
    float eyeXOrig_ = 0, eyeYOrig_ = 0, eyeZOrig_ = 0;           // points
    float upXOrig_ = 0, upYOrig_ = 0, upZOrig_ = 0;
};

/// Moves the camera's eye over a sphere around the recorded centre, turning the node's
/// picture about that centre.
class VXOrbitCamera : public VXActionCamera {
public:
    /// Radii in units of the camera's rest eye distance, angles in degrees.
    static Ref<VXOrbitCamera> actionWithDuration(float d, float radius, float deltaRadius, float angleZ,
                                                 float deltaAngleZ, float angleX, float deltaAngleX);
    bool initWithDuration(float d, float radius, float deltaRadius, float angleZ, float deltaAngleZ, float angleX,
                          float deltaAngleX);

    /// The same duration, radii and angles.
    Ref<VXAction> copy() const override;
    /// Records the camera and converts the start angles to radians.
    void startWithTarget(Object* target) override;
    /// Puts the eye at the radius and angles reached at t.
    void update(float t) override;
    /// The running target camera's eye seen from its centre: radius in rest eye distances,
    /// zenith and azimuth in radians; the outputs are left unchanged without a target node.
    void sphericalRadius(float* radius, float* zenith, float* azimuth) const;

private:
    float radius_ = 0;        // rest eye distances
    float deltaRadius_ = 0;   // reached at t = 1
    float angleZ_ = 0;        // zenith, degrees
    float deltaAngleZ_ = 0;   // degrees
    float angleX_ = 0;        // azimuth, degrees
    float deltaAngleX_ = 0;   // degrees
    float radZ_ = 0, radDeltaZ_ = 0, radX_ = 0, radDeltaX_ = 0;  // the same angles in radians
};
