/*
 * Cracks crocodile eggs on finger-down. A hit on the egg starts the five-frame crack unless one is
 * already playing, and each kind of egg decides whether to claim the touch.
 */
#include "game/creatures/Eyudan.h"

#include "engine/core/VXActionInterval.h"

namespace {
constexpr int kCrackFrames = 5;
constexpr float kCrackDelay = 0.3f;
}  // namespace

bool CrocodileEgg::vxTouchBegan(UITouch* touch, UIEvent* event) {
    if (!isTouchOnEgg(touch)) return false;
    if (!isTouch()) acceptTap();
    return claimsTouches();
}

bool CrocodileEgg::isTouchOnEgg(UITouch* touch) { return isTouchOnPicture(touch); }

std::string CrocodileEgg::restImage() const { return frameName(pattern(), 1); }

Ref<VXFiniteTimeAction> CrocodileEgg::tapSequence() { return tapAndReset({pattern(), 1, kCrackFrames, kCrackDelay}, hold()); }

bool Eyudan3::isTouchOnEgg(UITouch* touch) {
    CGPoint point = convertTouchToNodeSpaceAR(touch);
    CGSize size = textureRect().size;
    // For a 100×80 texture, points with x from -50 to 50 and y from 0 to 80 count as on the egg.
    return CGRectContainsPoint(CGRectMake(-size.width / 2, 0, size.width, size.height), point);
}
