#pragma once
// Design units: the game places things on a 1024 x 768 grid spread over the window,
// so (x, y) is (x * W / 1024, y * H / 768) points for the window size W x H read now.
#include "engine/core/VXDirector.h"
#include "platform/Geometry.h"

/// The design-unit point (x, y) in points of the current window.
inline CGPoint designPoint(float x, float y) {
    const CGSize win = VXDirector::sharedDirector()->winSize();
    return CGPointMake(x * win.width / 1024, y * win.height / 768);
}
