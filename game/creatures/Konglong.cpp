/*
 * Gives the dinosaur and its eggs taps that pick one of two clips by the parity of a random draw.
 * The dinosaur's tap uses tapAndRestart to bring back its idle loop, while the egg, which has no
 * idle loop, uses tapAndReset.
 */
#include "game/creatures/Konglong.h"

#include "engine/core/VXActionInterval.h"
#include "engine/core/VXAnimate.h"
#include "platform/Random.h"

namespace {
// One way a tap can go: the clip, then a hold of its last frame.
struct TapVariant {
    FrameClip clip;
    float hold;
};
// Index 0 for an even draw, 1 for an odd one.
const TapVariant& drawVariant(const TapVariant (&variants)[2]) { return variants[randomUInt32() % 2]; }

const FrameClip kDinosaurIdle{"konglong%d.png", 1, 2, 0.8f};
// Variant 0 lasts 5 × 0.2 s + 0.3 s = 1.3 s, and variant 1 lasts 4 × 0.2 s + 1.0 s = 1.8 s.
const TapVariant kDinosaurTaps[2] = {
    {{"konglong1_%d.png", 1, 5, 0.2f}, 0.3f},
    {{"konglong2_%d.png", 1, 4, 0.2f}, 1.0f},
};
const TapVariant kEggTaps[2] = {
    {{"kldan1_%d.png", 1, 5, 0.2f}, 1.0f},
    {{"kldan2_%d.png", 1, 8, 0.2f}, 1.0f},
};
}  // namespace

std::string Konglong::restImage() const { return "konglong1.png"; }

std::string Konglong::tapSound() const { return "lihua.mp3"; }

void Konglong::enterStage() {
    // Starts the loop before clearing the flag, and does not call Creature's enterStage.
    doAnimation();
    setIsTouch(false);
}

Ref<VXAnimate> Konglong::idleAnimation() { return play(kDinosaurIdle); }

Ref<VXFiniteTimeAction> Konglong::tapSequence() {
    const TapVariant& tap = drawVariant(kDinosaurTaps);
    return tapAndRestart(tap.clip, tap.hold);
}

std::string Konglongdan::restImage() const { return "kldan1_1.png"; }

std::string Konglongdan::tapSound() const { return "lihua.mp3"; }

Ref<VXFiniteTimeAction> Konglongdan::tapSequence() {
    const TapVariant& tap = drawVariant(kEggTaps);
    return tapAndReset(tap.clip, tap.hold);
}
