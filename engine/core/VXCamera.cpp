/*
 * Holds a look-at camera whose eye and centre are stored in pixels while callers work in points,
 * converting with the content scale factor on each set and get. Setters mark the camera dirty;
 * locate applies the look-at to the current GL matrix only while dirty, and restore puts it back
 * at rest and clears the flag.
 */
#include "engine/core/VXCamera.h"

#include "engine/core/VXDirector.h"
#include "engine/core/VXGLMatrix.h"
#include "platform/Log.h"

#include <cfloat>
#include <cinttypes>

Ref<VXCamera> VXCamera::camera() { return create<VXCamera>(&VXCamera::init); }

bool VXCamera::init() {
    restore();
    return true;
}

void VXCamera::restore() {
    eyeX_ = eyeY_ = 0;
    eyeZ_ = getZEye();
    centerX_ = centerY_ = centerZ_ = 0;
    upX_ = 0;
    upY_ = 1;
    upZ_ = 0;
    dirty_ = false;
}

float VXCamera::getZEye() { return FLT_EPSILON; }

void VXCamera::setEyeX(float x, float y, float z) {
    float s = vxContentScaleFactor();
    // At scale 2, setEyeX(10, 0, 0) stores 20, and eyeX answers 10 again as long as the scale has
    // not changed in between.
    eyeX_ = x * s;
    eyeY_ = y * s;
    eyeZ_ = z * s;
    dirty_ = true;
}

void VXCamera::setCenterX(float x, float y, float z) {
    float s = vxContentScaleFactor();
    centerX_ = x * s;
    centerY_ = y * s;
    centerZ_ = z * s;
    dirty_ = true;
}

void VXCamera::setUpX(float x, float y, float z) {
    upX_ = x;
    upY_ = y;
    upZ_ = z;
    dirty_ = true;
}

void VXCamera::eyeX(float* x, float* y, float* z) const {
    float s = vxContentScaleFactor();
    *x = eyeX_ / s;
    *y = eyeY_ / s;
    *z = eyeZ_ / s;
}

void VXCamera::centerX(float* x, float* y, float* z) const {
    float s = vxContentScaleFactor();
    *x = centerX_ / s;
    *y = centerY_ / s;
    *z = centerZ_ / s;
}

void VXCamera::upX(float* x, float* y, float* z) const {
    *x = upX_;
    *y = upY_;
    *z = upZ_;
}

void VXCamera::locate() {
    // A camera at rest adds nothing to the matrix.
    if (!dirty_) return;
    multLookAtMatrix(eyeX_, eyeY_, eyeZ_, centerX_, centerY_, centerZ_, upX_, upY_, upZ_);
}

std::string VXCamera::description() const {
    // The centre printed is the stored pixel value, not the point value centerX answers.
    return stringWithFormat("<%s = %08" PRIXPTR " | center = (%.2f,%.2f,%.2f)>", className().c_str(),
                            reinterpret_cast<uintptr_t>(this), centerX_, centerY_, centerZ_);
}
