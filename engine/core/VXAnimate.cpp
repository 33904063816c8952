/*
 * Builds an interval action that steps a sprite through an animation's frames over a duration.
 * Each factory makes an instance and runs an init; initWithAnimation derives the duration from the
 * frame count and delay before delegating to initWithDuration, which stores the shared animation
 * and the restore flag. startWithTarget records the displayed frame only when restoring, update
 * maps progress to a frame index, and stop puts the recorded frame back before the base stop.
 * reverse builds a fresh animation from copied frames in reverse order.
 */
#include "engine/core/VXAnimate.h"

#include "engine/core/VXSprite.h"
#include "platform/Convert.h"

#include <algorithm>

Ref<VXAnimate> VXAnimate::actionWithAnimation(VXAnimation* animation) {
    return actionWithAnimation(animation, true);
}

Ref<VXAnimate> VXAnimate::actionWithAnimation(VXAnimation* animation, bool restoreOriginalFrame) {
    Ref<VXAnimate> a = makeRef<VXAnimate>();
    a->initWithAnimation(animation, restoreOriginalFrame);
    return a;
}

Ref<VXAnimate> VXAnimate::actionWithDuration(float d, VXAnimation* animation, bool restoreOriginalFrame) {
    Ref<VXAnimate> a = makeRef<VXAnimate>();
    a->initWithDuration(d, animation, restoreOriginalFrame);
    return a;
}

bool VXAnimate::initWithAnimation(VXAnimation* animation) { return initWithAnimation(animation, true); }

bool VXAnimate::initWithAnimation(VXAnimation* animation, bool restoreOriginalFrame) {
    // Duration is frames times delay: 8 frames at 0.1 s give 0.8 s; a null animation gives 0.
    float frames = animation ? float(animation->frames().size()) : 0;
    return initWithDuration(frames * (animation ? animation->delay() : 0), animation, restoreOriginalFrame);
}

bool VXAnimate::initWithDuration(float d, VXAnimation* animation, bool restoreOriginalFrame) {
    VXActionInterval::initWithDuration(d);
    animation_ = animation;
    // Cleared so a reinitialized action carries no frame from an earlier run.
    origFrame_ = nullptr;
    restoreOriginalFrame_ = restoreOriginalFrame;
    return true;
}

Ref<VXAction> VXAnimate::copy() const { return actionWithDuration(duration(), animation_, restoreOriginalFrame_); }

void VXAnimate::startWithTarget(Object* target) {
    VXActionInterval::startWithTarget(target);
    // Cleared on every start, so a non-sprite target or an unset flag leaves nothing to restore
    // from a previous target.
    origFrame_ = nullptr;
    if (!restoreOriginalFrame_) return;
    if (auto* sprite = targetAs<VXSprite>()) origFrame_ = sprite->displayedFrame();
}

void VXAnimate::update(float t) {
    auto* sprite = targetAs<VXSprite>();
    if (!sprite || !animation_ || animation_->frames().empty()) return;
    const std::vector<Ref<VXSpriteFrame>>& frames = animation_->frames();
    // The product is clamped in float (negative and NaN give 0) before it becomes an index.
    size_t i = std::min<size_t>(toUInt(t * float(frames.size())), frames.size() - 1);
    // With 4 frames, t = 0.6 gives 2.4, so index 2; t = 1 gives 4, clamped to 3, so the last frame
    // shows at the end.
    Ref<VXSpriteFrame> frame = frames[i];
    // Skips the set when the sprite already shows this frame, so repeated ticks within one frame
    // cost nothing.
    if (!sprite->isFrameDisplayed(frame)) sprite->setDisplayFrame(frame);
}

void VXAnimate::stop() {
    auto* sprite = targetAs<VXSprite>();
    // Restores only when the flag is set, the target is a sprite and a frame was recorded;
    // otherwise only the base stop runs.
    if (restoreOriginalFrame_ && sprite && origFrame_) sprite->setDisplayFrame(origFrame_);
    VXActionInterval::stop();
}

Ref<VXFiniteTimeAction> VXAnimate::reverse() const {
    std::vector<Ref<VXSpriteFrame>> reversed;
    if (animation_) {
        // Each frame is copied, so the reversed animation shares no frame objects with this one;
        // the delay is kept.
        for (auto it = animation_->frames().rbegin(); it != animation_->frames().rend(); ++it)
            reversed.push_back((*it)->copyWithZone());
    }
    Ref<VXAnimation> animation = VXAnimation::animationWithFrames(reversed, animation_ ? animation_->delay() : 0);
    // Reuses this action's duration rather than frames times delay, so a custom duration carries
    // over.
    return actionWithDuration(duration(), animation, restoreOriginalFrame_);
}
