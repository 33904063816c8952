/*
 * Gives the hippo its idle loop, its own tap, and the reaction frames the frog triggers. Its tap
 * waits on the frog's flag.
 */
#include "game/creatures/Hema.h"

#include "engine/core/VXActionComposite.h"
#include "engine/core/VXActionInstant.h"
#include "engine/core/VXAnimate.h"
#include "game/FrameUtil.h"
#include "game/creatures/CreatureSteps.h"
#include "game/creatures/Qingwa.h"

namespace {
const FrameClip kIdle{"hema%d.png", 1, 2, 0.8f};
const FrameClip kTap{"hema%d.png", 1, 3, 0.3f};
const FrameClip kReaction{"hema_%d.png", 1, 5, 0.3f};  // while the frog waits on the middle spot
constexpr float kHold = 0.1f;                           // frame 1 (not the last) held after the tap
}  // namespace

Ref<Hema> Hema::spriteWithFile(const std::string& file) { return creatureWithFile<Hema>(file); }

// Runs beside the idle loop without stopping it: five frames at 0.3 s take 1.5 s.
void Hema::react() { runAction(play(kReaction)); }

std::string Hema::restImage() const { return "hema1.png"; }

std::string Hema::tapSound() const { return "hema.mp3"; }

Ref<VXAnimate> Hema::idleAnimation() { return play(kIdle); }

Ref<VXFiniteTimeAction> Hema::tapSequence() {
    // One repeat of frame 1 for 0.1 s returns the hippo to its rest pose before the flag clears
    // and the idle loop restarts.
    Ref<VXAnimate> hold = FrameUtil::getRepAnimation(frameName(kTap.pattern, 1), 1, kHold);
    return VXSequence::actions({play(kTap), hold, callFunND(), callDoAnimation()});
}

bool Hema::partnerIsTapping() const { return qw_ == nullptr || qw_->isTouch(); }
