#pragma once
// A node's optional look-at camera: once moved from its rest position it multiplies its look-at
// onto the model-view matrix every time the node is drawn.
#include "platform/Object.h"

#include <string>

class VXCamera : public Object {
public:
    /// A camera at rest.
    static Ref<VXCamera> camera();

    /// Puts the camera at rest; answers true.
    virtual bool init();
    /// Eye (0, 0, getZEye()), centre (0, 0, 0), up (0, 1, 0), not dirty.
    void restore();
    /// The eye's distance at rest: the smallest float step above 1 (FLT_EPSILON).
    static float getZEye();

    /// Moves the eye, in points (stored in pixels); marks the camera dirty.
    void setEyeX(float x, float y, float z);
    /// Moves the point looked at, in points (stored in pixels); marks the camera dirty.
    void setCenterX(float x, float y, float z);
    /// Sets the up vector (unscaled); marks the camera dirty.
    void setUpX(float x, float y, float z);
    /// The eye in points.
    void eyeX(float* x, float* y, float* z) const;
    /// The point looked at, in points.
    void centerX(float* x, float* y, float* z) const;
    /// The up vector.
    void upX(float* x, float* y, float* z) const;

    bool dirty() const { return dirty_; }
    void setDirty(bool dirty) { dirty_ = dirty; }

    /// Multiplies the current GL matrix by the look-at, only while dirty; the flag stays set.
    void locate();

    /// "<VXCamera = ADDRESS | center = (x,y,z)>" with the stored centre.
    std::string description() const override;

private:
    float eyeX_ = 0, eyeY_ = 0, eyeZ_ = 0;           // pixels
    float centerX_ = 0, centerY_ = 0, centerZ_ = 0;  // pixels
    float upX_ = 0, upY_ = 1, upZ_ = 0;              // unscaled
    bool dirty_ = false;                             // moved since it was last restored
};
