#pragma once
// GL matrix builders for the projection, the camera and the node's cached transform.
#include "platform/Geometry.h"

/// Multiplies a perspective projection onto the current GL matrix: field of view in degrees.
void multPerspectiveMatrix(float fovY, float aspect, float zNear, float zFar);
/// Multiplies onto the current GL matrix the view of a camera at the eye looking at the centre.
void multLookAtMatrix(float eyeX, float eyeY, float eyeZ, float centerX, float centerY, float centerZ,
                      float upX, float upY, float upZ);
/// Writes the column-major 4x4 GL matrix of a 2-D affine transform (z passes through unchanged).
void affineToGLMatrix(const CGAffineTransform& t, float m[16]);
