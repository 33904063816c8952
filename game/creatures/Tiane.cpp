/*
 * Drives the swan. On entering the stage it adds a hidden star child, tagged kStarTag, if none
 * exists yet. A tap picks one of four poses at random and moves the star to that pose's place. It
 * then plays frame 6, frame 1 and the chosen pose three times, and the star shows 0.8 s in. funND
 * hides the star again before the common reset.
 */
#include "game/creatures/Tiane.h"

#include "engine/core/VXActionComposite.h"
#include "engine/core/VXActionInstant.h"
#include "engine/core/VXAnimate.h"
#include "game/creatures/CreatureSteps.h"
#include "game/DesignUnits.h"
#include "platform/Random.h"

namespace {
const FrameClip kIdle{"e%d.png", 1, 2, 0.5f};
const char* const kPose = "e_%d.png";
constexpr float kPoseDelay = 0.3f;
constexpr int kPoseRepeats = 3;  // the chosen pose, shown last
constexpr float kStarShows = 0.8f;
const char* const kStarFile = "xingxing.png";
const CGPoint kStarAtEntry{40, 180};  // design units in the swan's own space
const CGPoint kStarPlaces[] = {{48, 185}, {180, 165}, {50, 190}, {180, 175}};
constexpr int kStarZ = 1;
}  // namespace

Ref<Tiane> Tiane::spriteWithFile(const std::string& file) { return creatureWithFile<Tiane>(file); }

void Tiane::enterStage() {
    IdleCreature::enterStage();
    // An existing star is kept, so entering the stage again does not add a second one.
    if (star() != nullptr) return;
    Ref<VXSprite> sprite = VXSprite::spriteWithFile(kStarFile);
    if (!sprite) return;
    sprite->setPosition(designPoint(kStarAtEntry.x, kStarAtEntry.y));
    addChild(sprite, kStarZ, kStarTag);
    sprite->setVisible(false);
}

std::string Tiane::restImage() const { return "e1.png"; }

std::string Tiane::tapSound() const { return "ejiao.mp3"; }

Ref<VXAnimate> Tiane::idleAnimation() { return play(kIdle); }

Ref<VXFiniteTimeAction> Tiane::tapSequence() {
    // c in 0 to 3 picks both the star place and the pose frame; c = 2 puts the star at (50, 190)
    // and shows e_4.png.
    int c = static_cast<int>(randomUInt32() % 4);
    if (VXNode* s = star()) s->setPosition(designPoint(kStarPlaces[c].x, kStarPlaces[c].y));

    Ref<VXAnimation> frames = VXAnimation::animationWithFrames({}, kPoseDelay);
    frames->addFrameWithFilename(frameName(kPose, 6));
    frames->addFrameWithFilename(frameName(kPose, 1));
    // Five frames at 0.3 s make a 1.5 s clip; the pose fills the last 0.9 s. The star, at 0.8 s,
    // appears during its first copy.
    for (int i = 0; i < kPoseRepeats; ++i) frames->addFrameWithFilename(frameName(kPose, c + 2));
    Ref<VXAnimate> pose = VXAnimate::actionWithAnimation(frames);
    Ref<VXFiniteTimeAction> starShows = VXSequence::actions(
        {VXDelayTime::actionWithDuration(kStarShows), call(callfuncND_selector(&Tiane::xingxingCall))});
    return VXSequence::actions({VXSpawn::actionOne(pose, starShows), callFunND(), callDoAnimation()});
}

void Tiane::xingxingCall(Object*, void*) {
    if (VXNode* s = star()) s->setVisible(true);
}

void Tiane::funND(Object* sender, void* data) {
    // Hidden before the reset, so the star shows only during a tap.
    if (VXNode* s = star()) s->setVisible(false);
    IdleCreature::funND(sender, data);
}
