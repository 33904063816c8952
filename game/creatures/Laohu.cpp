/*
 * Plays the tiger's idle loop and a tap split around its laugh: 2 frames at 0.2 s (0.4 s), the
 * laugh, 5 frames at 0.3 s (1.5 s), and a 0.5 s hold of frame 7. Then the flag clears and the idle
 * loop returns.
 */
#include "game/creatures/Laohu.h"

#include "engine/core/VXActionComposite.h"
#include "engine/core/VXActionInstant.h"
#include "engine/core/VXAnimate.h"

namespace {
const FrameClip kIdle{"laohu%d.png", 1, 4, 0.3f};
const FrameClip kTapStart{"laohu_%d.png", 1, 2, 0.2f};
const FrameClip kTapEnd{"laohu_%d.png", 3, 7, 0.3f};
constexpr float kHold = 0.5f;
}  // namespace

void Laohu::laohuxiaoCall(Object* sender, void* data) { playSound("laohuxiaosheng.mp3"); }

std::string Laohu::restImage() const { return "laohu1.png"; }

std::string Laohu::tapSound() const { return "laohujianshen.mp3"; }

Ref<VXAnimate> Laohu::idleAnimation() { return play(kIdle); }

Ref<VXFiniteTimeAction> Laohu::tapSequence() {
    return VXSequence::actions({play(kTapStart), call(callfuncND_selector(&Laohu::laohuxiaoCall)), play(kTapEnd),
                                holdLast(kTapEnd, kHold), callFunND(), callDoAnimation()});
}
