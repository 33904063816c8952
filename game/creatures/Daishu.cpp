/*
 * Gives the kangaroo its idle loop and a randomly drawn tap, and gives the pouch zone the joey
 * clip played on the kangaroo. Each side refuses a tap while the other's flag is set, so the two
 * sequences never run on the kangaroo at once. The pouch's end step puts the kangaroo back on its
 * rest picture and restarts its idle loop.
 */
#include "game/creatures/Daishu.h"

#include "engine/core/VXActionComposite.h"
#include "engine/core/VXActionInstant.h"
#include "engine/core/VXAnimate.h"
#include "engine/core/VXTextureCache.h"
#include "platform/Random.h"

namespace {
const char* const kRest = "daishu1.png";
const FrameClip kIdle{"daishu%d.png", 1, 2, 0.8f};
const char* const kActions[] = {"daishu1_%d.png", "daishu2_%d.png", "daishu3_%d.png"};
constexpr float kActionDelay = 0.3f;
constexpr float kActionHold = 0.5f;
const FrameClip kJoey{"daishu4_%d.png", 1, 3, 0.5f};
constexpr float kJoeyHold = 0.5f;
}  // namespace

void Daishu::chidongxi(Object* sender, void* data) { playSound("changjinglu.mp3"); }

std::string Daishu::restImage() const { return kRest; }

Ref<VXAnimate> Daishu::idleAnimation() { return play(kIdle); }

bool Daishu::partnerIsTapping() const { return koudai_ && koudai_->isTouch(); }

Ref<VXFiniteTimeAction> Daishu::tapSequence() {
    // randomUInt32() % 3 gives index 0, 1 or 2; a draw of 7 gives 1, so the pattern is
    // "daishu2_%d.png".
    const std::string action = kActions[randomUInt32() % 3];
    const FrameClip first{action, 1, 4, kActionDelay};
    const FrameClip second{action, 5, 9, kActionDelay};
    // Frames 1 to 4 at 0.3 s (1.2 s), the sound, frames 5 to 9 (1.5 s), then frame 9 held 0.5 s
    // before the flag clears and the idle loop restarts.
    return VXSequence::actions({play(first), call(callfuncND_selector(&Daishu::chidongxi)), play(second),
                                holdLast(second, kActionHold), callFunND(), callDoAnimation()});
}

void Koudai::funND(Object* sender, void* data) {
    setIsTouch(false);
    if (!ds_) return;
    ds_->setTexture(VXTextureCache::sharedTextureCache()->addImage(kRest));
    // The kangaroo's idle loop was stopped with the tap; it comes back, so the kangaroo does not
    // stand frozen until its page leaves the view.
    ds_->doAnimation();
}

std::string Koudai::restImage() const { return "koudai.png"; }

std::string Koudai::tapSound() const { return "xiaodaishu.mp3"; }

bool Koudai::partnerIsTapping() const { return ds_ && ds_->isTouch(); }

VXNode* Koudai::tappedNode() { return ds_; }

Ref<VXFiniteTimeAction> Koudai::tapSequence() {
    return tapAndReset(kJoey, kJoeyHold);
}
