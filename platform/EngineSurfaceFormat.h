#pragma once
// Inside platform/ only (Qt): the surface format of the engine's context and of the offscreen
// surface it draws on.
#include <QSurfaceFormat>

/// Compatibility profile 2.1, no depth or stencil buffer on the surface itself.
QSurfaceFormat engineSurfaceFormat();
