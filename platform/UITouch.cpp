/*
 * Keeps touch sets as vectors of retaining references compared by pointer identity, and records
 * for each touch where it is now and where it was one change earlier. moveTo shifts both current
 * locations into the previous ones before storing the new ones, so previousLocationInView answers
 * the position before the latest move.
 */
#include "platform/UITouch.h"

#include <algorithm>

bool UITouchSet::containsObject(const UITouch* touch) const {
    return std::any_of(touches_.begin(), touches_.end(), [touch](const Ref<UITouch>& t) { return t.get() == touch; });
}

void UITouchSet::addObject(UITouch* touch) {
    // Null is ignored and a touch already present is not added twice, so count() is the number of
    // distinct touches.
    if (touch && !containsObject(touch)) touches_.emplace_back(touch);
}

void UITouchSet::removeObject(const UITouch* touch) {
    auto it = std::find_if(touches_.begin(), touches_.end(), [touch](const Ref<UITouch>& t) { return t.get() == touch; });
    if (it == touches_.end()) return;
    Ref<UITouch> keep = std::move(*it);  // released after the vector is consistent again
    touches_.erase(it);
}

// The previous locations start equal to the starting ones, so a touch that has not moved yet
// reports no displacement.
UITouch::UITouch(Object* view, CGPoint location, CGPoint windowLocation, double timestamp, unsigned tapCount)
    : view_(view),
      location_(location),
      previousLocation_(location),
      windowLocation_(windowLocation),
      previousWindowLocation_(windowLocation),
      timestamp_(timestamp),
      tapCount_(tapCount) {}

CGPoint UITouch::locationInView(const Object* view) const {
    // Any view other than the one the touch began in, like null, gets window coordinates; no
    // conversion between views is done.
    return view && view == view_.get() ? location_ : windowLocation_;
}

CGPoint UITouch::previousLocationInView(const Object* view) const {
    return view && view == view_.get() ? previousLocation_ : previousWindowLocation_;
}

void UITouch::moveTo(CGPoint location, CGPoint windowLocation, double timestamp) {
    previousLocation_ = location_;
    previousWindowLocation_ = windowLocation_;
    location_ = location;
    windowLocation_ = windowLocation;
    timestamp_ = timestamp;
}

void UITouch::setPhase(UITouchPhase phase, double timestamp) {
    phase_ = phase;
    timestamp_ = timestamp;
}
