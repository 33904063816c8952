#pragma once
// The interval action that plays a frame animation on a sprite.
#include "engine/core/VXActionInterval.h"
#include "engine/core/VXAnimation.h"

/// Shows the animation's frames on its sprite, each for an equal share of the duration; with the
/// restore flag it puts back, when it stops, the frame the sprite showed when it started.
/// The animation is shared with copies and cache entries, not copied.
class VXAnimate : public VXActionInterval {
public:
    /// Plays the animation with the restore flag set.
    static Ref<VXAnimate> actionWithAnimation(VXAnimation* animation);
    /// Plays the animation over frames x delay seconds.
    static Ref<VXAnimate> actionWithAnimation(VXAnimation* animation, bool restoreOriginalFrame);
    /// Plays the animation over the given duration, its frames spread evenly.
    static Ref<VXAnimate> actionWithDuration(float d, VXAnimation* animation, bool restoreOriginalFrame);

    /// The restore flag set.
    bool initWithAnimation(VXAnimation* animation);
    /// Duration = frames x delay (an animation without frames lasts FLT_EPSILON); a null
    /// animation plays nothing.
    bool initWithAnimation(VXAnimation* animation, bool restoreOriginalFrame);
    /// The given duration; a null animation plays nothing.
    bool initWithDuration(float d, VXAnimation* animation, bool restoreOriginalFrame);

    /// The same duration, the same animation object and the same flag.
    Ref<VXAction> copy() const override;
    /// With the restore flag, remembers the frame the sprite shows now.
    void startWithTarget(Object* target) override;
    /// Shows frame trunc(t x n), clamped to the frames there are; nothing without frames.
    void update(float t) override;
    /// With the restore flag, puts the remembered frame back; nothing on a stopped action.
    void stop() override;
    /// Plays copies of the frames in reverse order, with the same duration and flag.
    Ref<VXFiniteTimeAction> reverse() const override;

    VXAnimation* animation() const { return animation_.get(); }
    void setAnimation(VXAnimation* animation) { animation_ = animation; }
    bool restoreOriginalFrame() const { return restoreOriginalFrame_; }

private:
    Ref<VXAnimation> animation_;       // shared, not copied
    Ref<VXSpriteFrame> origFrame_;     // what the sprite showed at the last start (restore only)
    bool restoreOriginalFrame_ = false;  // put origFrame_ back on stop
};
