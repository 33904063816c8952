#pragma once
// Inside platform/ only (Qt): the surface format of the engine's context, which the widget
// that shows its frames must share so the two contexts can share objects.
#include <QSurfaceFormat>

/// Compatibility profile 2.1, no depth or stencil buffer on the surface itself.
QSurfaceFormat engineSurfaceFormat();
