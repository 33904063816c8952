/*
 * Keeps the screen scale (2.0 at start) and the status bar orientation (3 at start) as plain
 * file-level values; the setters only record them, and animated is ignored.
 */
#include "platform/Screen.h"

namespace {
float screenScale = 2.0f;
int barOrientation = 3;
}  // namespace

float mainScreenScale() { return screenScale; }
void setMainScreenScale(float scale) { screenScale = scale; }

int statusBarOrientation() { return barOrientation; }
void setStatusBarOrientation(int orientation, bool) { barOrientation = orientation; }
