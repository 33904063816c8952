/*
 * Sets up the cow, which only loops its idle frames, and the two zones laid over it. A zone's tap
 * runs that zone's cow action through tapAndReset, holding the last frame 0.1 s. funND then clears
 * the zone's tap flag, puts the rest picture back on the cow and restarts its idle loop.
 * partnerIsTapping reports the other zone's touch flag, which is how the two zones exclude each
 * other.
 */
#include "game/creatures/Niu.h"

#include "engine/core/VXActionComposite.h"
#include "engine/core/VXActionInstant.h"
#include "engine/core/VXAnimate.h"
#include "engine/core/VXTextureCache.h"
#include "game/FrameUtil.h"

namespace {
const char* const kRest = "niu1.png";
const FrameClip kIdle{"niu%d.png", 1, 2, 0.8f};
const FrameClip kMilking{"niu2_%d.png", 1, 9, 0.2f};
const FrameClip kGrazing{"niu1_%d.png", 1, 7, 0.2f};
constexpr float kHold = 0.1f;
}  // namespace

Ref<Niu> Niu::spriteWithFile(const std::string& file) {
    Ref<Niu> cow = makeRef<Niu>();
    // Null when the image fails to load, so callers must check the result.
    return cow->initWithFile(file) ? cow : nullptr;
}

void Niu::onEnter() {
    VXSprite::onEnter();
    doAnimation();
}

void Niu::doAnimation() {
    // isani_ is set even when the idle frames cannot be built and no loop runs.
    isani_ = true;
    if (Ref<VXAnimate> cycle = FrameUtil::getAnimation(kIdle.pattern, kIdle.first, kIdle.last, kIdle.delay))
        runAction(VXRepeatForever::actionWithAction(cycle));
}

void NiuZone::funND(Object* sender, void* data) {
    // Cleared before the cow check, so the zone takes taps again even when no cow is set.
    setIsTouch(false);
    if (!niu_) return;
    niu_->setTexture(VXTextureCache::sharedTextureCache()->addImage(kRest));
    // The zone's tap stopped the cow's idle loop; it comes back, so the cow does not stand
    // frozen until its page leaves the view.
    niu_->doAnimation();
}

bool NiuZone::partnerIsTapping() const {
    const Creature* other = otherZone();
    // False when no partner zone is set.
    return other && other->isTouch();
}

Ref<VXFiniteTimeAction> NiuZone::tapSequence() {
    return tapAndReset(action(), kHold);
}

std::string Niu2::restImage() const { return "niuhou.png"; }
std::string Niu2::tapSound() const { return "niujinai.mp3"; }
const Creature* Niu2::otherZone() const { return niu3_; }
FrameClip Niu2::action() const { return kMilking; }

std::string Niu3::restImage() const { return "niuqian.png"; }
std::string Niu3::tapSound() const { return "niuchicao.mp3"; }
const Creature* Niu3::otherZone() const { return niu2_; }
FrameClip Niu3::action() const { return kGrazing; }
