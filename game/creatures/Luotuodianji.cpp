/*
 * Runs the drink on the camel sprite, which is the zone's tapped node: 2 bend frames, the slurp, 7
 * drink frames at 0.3 s (2.1 s), a 0.1 s hold, and then the end step.
 */
#include "game/creatures/Luotuodianji.h"

#include "engine/core/VXActionComposite.h"
#include "engine/core/VXActionInstant.h"
#include "engine/core/VXAnimate.h"
#include "engine/core/VXTextureCache.h"

namespace {
const FrameClip kBend{"luotuo%d.png", 1, 2, 0.3f};
const FrameClip kDrink{"luotuo%d.png", 3, 9, 0.3f};
constexpr float kHold = 0.1f;
}  // namespace

void Luotuodianji::heshuisheng(Object* sender, void* data) { playSound("luotuoxishui.mp3"); }

void Luotuodianji::funND(Object* sender, void* data) {
    // The camel has no idle loop to restart, so its first picture is set directly.
    if (luotuo_) luotuo_->setTexture(VXTextureCache::sharedTextureCache()->addImage("luotuo1.png"));
    setIsTouch(false);
}

std::string Luotuodianji::restImage() const { return "dianji.png"; }

Ref<VXFiniteTimeAction> Luotuodianji::tapSequence() {
    return VXSequence::actions({play(kBend), call(callfuncND_selector(&Luotuodianji::heshuisheng)), play(kDrink),
                                holdLast(kDrink, kHold), callFunND()});
}
