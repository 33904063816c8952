/*
 * Supplies the rabbit's rest image, idle clip and tap sequence to the IdleCreature base; the tap's
 * sound is played from a member callback placed between the tap's two frame clips.
 */
#include "game/creatures/Tuzi.h"

#include "engine/core/VXActionComposite.h"
#include "engine/core/VXActionInstant.h"
#include "engine/core/VXAnimate.h"

namespace {
const FrameClip kIdle{"tuzi%d.png", 1, 5, 0.2f};
const FrameClip kTapStart{"tuzi_%d.png", 1, 2, 0.2f};
const FrameClip kTapEnd{"tuzi_%d.png", 3, 8, 0.2f};
constexpr float kHold = 0.8f;
}  // namespace

void Tuzi::laohuxiaoCall(Object* sender, void* data) { playSound("changjinglu.mp3"); }

std::string Tuzi::restImage() const { return "tuzi1.png"; }

Ref<VXAnimate> Tuzi::idleAnimation() { return play(kIdle); }

Ref<VXFiniteTimeAction> Tuzi::tapSequence() {
    // The steps run one after another, so the sound starts only once kTapStart has finished, and
    // the base's two closing calls come after the last frames are held.
    return VXSequence::actions({play(kTapStart), call(callfuncND_selector(&Tuzi::laohuxiaoCall)), play(kTapEnd),
                                holdLast(kTapEnd, kHold), callFunND(), callDoAnimation()});
}
