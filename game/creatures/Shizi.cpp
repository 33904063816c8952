/*
 * Drives the lion, whose tap reaction is carried by a falling apple rather than by tapSequence.
 * acceptTap adds the apple to the page layer above the view. The apple's own sequence falls,
 * squashes, bounces spinning to its resting point and starts the lion's reaction through
 * shizidongzuo; 6 s later it removes the apple. The reaction plays the startled, thinking and
 * reading clips with holds and the wondering sound. It ends with the common reset and idle steps.
 * The apple callbacks cast their sender to a sprite to change its picture.
 */
#include "game/creatures/Shizi.h"

#include "engine/core/VXActionComposite.h"
#include "engine/core/VXActionInstant.h"
#include "engine/core/VXActionProperty.h"
#include "engine/core/VXAnimate.h"
#include "game/FrameUtil.h"
#include "game/creatures/CreatureSteps.h"
#include "game/DesignUnits.h"

namespace {
const FrameClip kIdle{"shizi%d.png", 1, 2, 0.8f};
const FrameClip kStartled{"shizi_%d.png", 1, 3, 0.2f};
constexpr float kStartledHold = 0.8f;
const FrameClip kThinking{"shizi_%d.png", 4, 8, 0.2f};
constexpr float kWonderHold = 0.5f;  // shizi_9 after the wondering sound
const FrameClip kReading{"shizi_%d.png", 9, 11, 0.5f};
constexpr float kReadingHold = 1.5f;

const char* const kApple = "pingguo%d.png";  // 1 whole, 2 squashed, 3 resting
const CGPoint kAppleStart{800, 780};         // design units, above the top edge
const CGPoint kAppleFall{0, -400};
constexpr float kFall = 0.4f;
constexpr float kSquash = 0.3f;
const CGPoint kAppleRest{920, 80};
constexpr float kBounce = 0.8f;
constexpr float kBounceHeight = 100;  // points
constexpr float kSpin = 360;
constexpr float kAppleLingers = 6.0f;
constexpr int kAppleZ = 1;
}  // namespace

Ref<Shizi> Shizi::spriteWithFile(const std::string& file) { return creatureWithFile<Shizi>(file); }

std::string Shizi::restImage() const { return "shizi1.png"; }

Ref<VXAnimate> Shizi::idleAnimation() { return play(kIdle); }

void Shizi::acceptTap() {
    IdleCreature::acceptTap();
    // The apple drops after the base class's handling; the lion reacts only when the apple's path
    // reaches shizidongzuo.
    createPingguoAni();
}

void Shizi::createPingguoAni() {
    Ref<VXSprite> apple = VXSprite::spriteWithFile(frameName(kApple, 1));
    // With no page layer or no apple picture, nothing drops and shizidongzuo is never reached, so
    // this tap brings no reaction.
    if (parent() == nullptr || !apple) return;
    apple->setPosition(designPoint(kAppleStart.x, kAppleStart.y));
    parent()->addChild(apple, kAppleZ, kAppleTag);
    playSound("diaoluo.mp3");
    Ref<VXSpawn> bounce =
        VXSpawn::actionOne(VXJumpTo::actionWithDuration(kBounce, designPoint(kAppleRest.x, kAppleRest.y), kBounceHeight, 1),
                           VXRotateBy::actionWithDuration(kBounce, kSpin));
    // Timing: a 0.4 s fall by 400 design units down, then impact, 0.3 s squashed, whole again, and
    // a 0.8 s bounce with a full turn. After that comes the resting picture, then the lion's
    // reaction, then 6 s before removal.
    apple->runAction(VXSequence::actions(
        {VXMoveBy::actionWithDuration(kFall, designPoint(kAppleFall.x, kAppleFall.y)),
         call(callfuncND_selector(&Shizi::appfunND)), VXDelayTime::actionWithDuration(kSquash),
         call(callfuncND_selector(&Shizi::appfunND2)), bounce, call(callfuncND_selector(&Shizi::appfunND3)),
         call(callfuncND_selector(&Shizi::shizidongzuo)), VXDelayTime::actionWithDuration(kAppleLingers),
         call(callfuncND_selector(&Shizi::clearapp))}));
}

void Shizi::appfunND(Object* apple, void*) {
    // A sender that is not a sprite keeps its picture; the lion still switches to its first
    // startled frame.
    if (auto* sprite = dynamic_cast<VXSprite*>(apple)) showPicture(sprite, frameName(kApple, 2));
    showPicture(this, frameName(kStartled.pattern, 1));
}

void Shizi::appfunND2(Object* apple, void*) {
    if (auto* sprite = dynamic_cast<VXSprite*>(apple)) showPicture(sprite, frameName(kApple, 1));
}

void Shizi::appfunND3(Object* apple, void*) {
    if (auto* sprite = dynamic_cast<VXSprite*>(apple)) showPicture(sprite, frameName(kApple, 3));
}

void Shizi::shizidongzuo(Object*, void*) { runAction(reaction()); }

Ref<VXFiniteTimeAction> Shizi::reaction() {
    // shizi_9 is held 0.5 s after the wondering sound, and then the reading clip starts from that
    // same frame.
    return VXSequence::actions({play(kStartled), holdLast(kStartled, kStartledHold), play(kThinking),
                                call(callfuncND_selector(&Shizi::wenhaoCall)),
                                FrameUtil::getRepAnimation(frameName(kReading.pattern, kReading.first), 1, kWonderHold),
                                call(callfuncND_selector(&Shizi::kanshuCall)), play(kReading),
                                holdLast(kReading, kReadingHold), callFunND(), callDoAnimation()});
}

void Shizi::wenhaoCall(Object*, void*) { playSound("wenhao.mp3"); }

void Shizi::kanshuCall(Object*, void*) {}

void Shizi::clearapp(Object* node, void*) {
    // As the apple's last step, it takes the apple off its page layer 6 s after the lion's
    // reaction starts.
    removeWithCleanup(node);
}

// No sequence, because the apple's path starts the reaction.
Ref<VXFiniteTimeAction> Shizi::tapSequence() { return nullptr; }
