/*
 * Makes a node trail a fading ribbon. initWithFade builds the ribbon as a child and schedules
 * update. Each frame, update pins the ribbon to world coordinates, appends the node's world
 * position once it has moved past the threshold, and advances the ribbon's clock.
 */
#include "engine/extras/VXMotionStreak.h"

#include "engine/core/VXMadeWith.h"
#include "engine/core/VXPointMath.h"

Ref<VXMotionStreak> VXMotionStreak::streakWithFade(float fade, float minSeg, const std::string& image, float width,
                                                   float length, _vxColor4B color) {
    return madeWith<VXMotionStreak>(
        [&](VXMotionStreak& s) { return s.initWithFade(fade, minSeg, image, width, length, color); });
}

bool VXMotionStreak::initWithFade(float fade, float minSeg, const std::string& image, float width, float length,
                                  _vxColor4B color) {
    if (!VXNode::init()) return false;
    segThreshold_ = minSeg;
    width_ = width;
    lastLocation_ = CGPointZero;
    ribbon_ = VXRibbon::ribbonWithWidth(width_, image, length, color, fade);
    if (!ribbon_) return false;
    addChild(ribbon_.get());
    schedule(schedule_selector(&VXMotionStreak::update), 0);
    return true;
}

void VXMotionStreak::update(float dt) {
    CGPoint location = convertToWorldSpace(CGPointZero);
    // The ribbon sits at minus the node's world position, so points given in world coordinates
    // stay where they were recorded while the node moves.
    ribbon_->setPosition(CGPointMake(-location.x, -location.y));
    float moved = pointLength(CGPointMake(location.x - lastLocation_.x, location.y - lastLocation_.y));
    if (moved > segThreshold_) {
        ribbon_->addPointAt(location, width_);
        lastLocation_ = location;
    }
    ribbon_->update(dt);
}
