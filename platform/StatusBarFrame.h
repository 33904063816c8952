#pragma once
// The status bar's frame as the engine sees it. The desktop window has no status bar, so the
// frame is empty unless something (a test) sets one.
#include "platform/Geometry.h"

/// The status bar's frame in points; empty when there is none (the desktop's case).
CGRect statusBarFrame();
/// Replaces the status bar's frame (tests place a bar the desktop does not have).
void setStatusBarFrame(CGRect frame);
