/*
 * Builds fixed-function GL matrices: a perspective frustum and a camera view are multiplied onto
 * the current matrix, while a 2-D affine transform is written into an array for the caller to
 * load.
 */
#include "engine/core/VXGLMatrix.h"

#include "platform/GLES.h"

#include <cmath>

namespace {
struct Vec3 {
    float x, y, z;
};

Vec3 cross(Vec3 a, Vec3 b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }

// Scales v to length 1; a zero vector is left unchanged.
Vec3 normalized(Vec3 v) {
    float length = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    if (length == 0) return v;
    return {v.x / length, v.y / length, v.z / length};
}
}  // namespace

void multPerspectiveMatrix(float fovY, float aspect, float zNear, float zFar) {
    const float pi = 3.1415927f;
    // fovY * pi / 360 is half the field of view in radians, so with fovY 60 and zNear 1, ymax =
    // tan(30°) ≈ 0.577.
    float ymax = zNear * std::tan(fovY * pi / 360);
    glFrustumf(-ymax * aspect, ymax * aspect, -ymax, ymax, zNear, zFar);
}

void multLookAtMatrix(float eyeX, float eyeY, float eyeZ, float centerX, float centerY, float centerZ,
                      float upX, float upY, float upZ) {
    // f points from the centre back to the eye; s = up × f points right and u = f × s is the
    // corrected up, orthonormal unless up is parallel to f.
    Vec3 f = normalized({eyeX - centerX, eyeY - centerY, eyeZ - centerZ});
    Vec3 sRaw = cross({upX, upY, upZ}, f);
    Vec3 s = normalized(sRaw);
    Vec3 u = normalized(cross(f, sRaw));
    // Rows s, u, f and (0, 0, 0, 1), stored column by column.
    GLfloat m[16] = {s.x, u.x, f.x, 0, s.y, u.y, f.y, 0, s.z, u.z, f.z, 0, 0, 0, 0, 1};
    glMultMatrixf(m);
    // Issued after the rotation, so each vertex is first shifted to put the eye at the origin and
    // then rotated.
    glTranslatef(-eyeX, -eyeY, -eyeZ);
}

void affineToGLMatrix(const CGAffineTransform& t, float m[16]) {
    for (int i = 0; i < 16; ++i) m[i] = 0;
    m[0] = t.a;
    m[1] = t.b;
    m[4] = t.c;
    m[5] = t.d;
    m[10] = 1;
    m[12] = t.tx;
    m[13] = t.ty;
    m[15] = 1;
}
