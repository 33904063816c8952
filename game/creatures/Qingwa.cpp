/*
 * Drives the frog, which has two spots, home and far, and hops between them by way of a middle
 * spot. A 5 s timer handles eating while the page layer's x is within 480 points of zero. If
 * caneat_ holds and the insect shows, the frog hides the insect, chews, waits 5 s and shows it
 * again; otherwise the timer only shows the insect. flag_ records the current spot and picks both
 * the hop target and the landing step. caneat_ is cleared while eating or jumping. It is set again
 * by the insect's return, by a landing at home, or by enterStage.
 */
#include "game/creatures/Qingwa.h"

#include "engine/core/VXActionComposite.h"
#include "engine/core/VXActionInstant.h"
#include "engine/core/VXActionProperty.h"
#include "engine/core/VXAnimate.h"
#include "game/FrameUtil.h"
#include "game/Word.h"
#include "game/creatures/CreatureSteps.h"
#include "game/DesignUnits.h"
#include "game/creatures/Feichong.h"
#include "game/creatures/Hema.h"

namespace {
const char* const kPose = "qingwa%d.png";  // 1 home, 2 jumping, 3 on the middle spot, 4 landed far
const FrameClip kChew{"qingwa_%d.png", 2, 4, 0.3f};  // after frame 1 held while catching
constexpr float kCatch = 0.3f;                       // qingwa_1 held before the insect vanishes
constexpr float kDigest = 5.0f;                      // until the insect comes back
constexpr float kEatWindow = 480;                    // points either side of the view

constexpr float kJump = 0.8f;          // seconds per hop
constexpr float kJumpHeight = 100;     // points, not design units
constexpr float kSecondHopDelay = 0.6f;  // on the middle spot
const CGPoint kHome{200, 200};         // design units
const CGPoint kMiddle{550, 280};
const CGPoint kFar{900, 120};
const CGPoint kWordHome{200, 340};
const CGPoint kWordFar{900, 240};

Ref<VXJumpTo> hopTo(CGPoint design) {
    return VXJumpTo::actionWithDuration(kJump, designPoint(design.x, design.y), kJumpHeight, 1);
}
}  // namespace

Ref<Qingwa> Qingwa::spriteWithFile(const std::string& file) { return creatureWithFile<Qingwa>(file); }

void Qingwa::onExit() {
    // Stops the eating timer, so eatChong no longer ticks once the frog leaves.
    unscheduleAllSelectors();
    Creature::onExit();
}

void Qingwa::enterStage() {
    Creature::enterStage();
    flag_ = false;
    caneat_ = true;
    schedule(schedule_selector(&Qingwa::eatChong), kEatInterval);
}

void Qingwa::eatChong(float) {
    // Without a page layer, x counts as 0, which lies inside the window.
    float x = parent() != nullptr ? parent()->position().x : 0;
    // A layer at x = -500 lies outside (-480, 480), so this tick does nothing, not even show the
    // insect.
    if (!(-kEatWindow < x && x < kEatWindow)) return;
    if (caneat_ && fc_ != nullptr && fc_->visible()) {
        // Cleared before the meal, so a later tick cannot start a second meal before
        // feichongchuxian sets it again.
        caneat_ = false;
        runAction(eatingSequence());
        return;
    }
    if (fc_ != nullptr) fc_->setVisible(true);
}

Ref<VXFiniteTimeAction> Qingwa::eatingSequence() {
    // qingwa_1 is held 0.3 s as the catch; the insect vanishes only after that, and then chewing
    // frames 2 to 4 play.
    Ref<VXAnimate> grab = FrameUtil::getRepAnimation(frameName(kChew.pattern, 1), 1, kCatch);
    return VXSequence::actions({grab, call(callfuncND_selector(&Qingwa::feichongxiaoshi)), play(kChew),
                                VXDelayTime::actionWithDuration(kDigest),
                                call(callfuncND_selector(&Qingwa::feichongchuxian))});
}

void Qingwa::feichongxiaoshi(Object*, void*) {
    if (fc_ != nullptr) fc_->setVisible(false);
}

void Qingwa::feichongchuxian(Object*, void*) {
    if (fc_ != nullptr) fc_->setVisible(true);
    caneat_ = true;
}

std::string Qingwa::restImage() const { return frameName(kPose, 1); }

std::string Qingwa::tapSound() const { return "qingwatiao.mp3"; }

void Qingwa::tapStarted() {
    // Blocks eating for the whole jump; landing at home gives it back.
    caneat_ = false;
    if (word_ != nullptr) word_->setVisible(false);
    showPicture(this, frameName(kPose, 2));
}

Ref<VXFiniteTimeAction> Qingwa::tapSequence() {
    // flag_ false means the frog is at home, so it heads far. Once qwfunND2 sets flag_, the next
    // tap hops it back home.
    CGPoint goal = flag_ ? kHome : kFar;
    Ref<VXFiniteTimeAction> secondHop = VXSequence::actions(
        {VXDelayTime::actionWithDuration(kSecondHopDelay), call(callfuncND_selector(&Qingwa::qwfunND3)), hopTo(goal)});
    // hemaND runs at the start of this part, alongside the 0.6 s delay, so the hippo reacts as
    // soon as the frog reaches the middle.
    Ref<VXSpawn> fromMiddle = VXSpawn::actionOne(secondHop, call(callfuncND_selector(&Qingwa::hemaND)));
    Ref<VXCallFuncND> bowen = call(callfuncND_selector(&Qingwa::bowenfunND));
    Ref<VXCallFuncND> middle = call(callfuncND_selector(&Qingwa::qwfunND1));
    // The two orders differ only in where the empty bowen step sits and in which landing step ends
    // the jump.
    if (!flag_) {
        return VXSequence::actions(
            {bowen, hopTo(kMiddle), middle, fromMiddle, call(callfuncND_selector(&Qingwa::qwfunND2))});
    }
    return VXSequence::actions(
        {hopTo(kMiddle), middle, fromMiddle, call(callfuncND_selector(&Qingwa::qwfunND4)), bowen});
}

void Qingwa::qwfunND1(Object*, void*) { showPicture(this, frameName(kPose, 3)); }

void Qingwa::qwfunND3(Object*, void*) {
    showPicture(this, frameName(kPose, 2));
    playSound("qingwatiao.mp3");
}

void Qingwa::hemaND(Object*, void*) {
    if (hema_ != nullptr) hema_->react();
}

void Qingwa::qwfunND2(Object*, void*) {
    showPicture(this, frameName(kPose, 4));
    flag_ = true;
    setFlipX(true);
    // Clearing the tap flag lets the frog take taps again once it has landed.
    setIsTouch(false);
    // Moves the word to the far spot, so it travels with the frog.
    showWordAt(kWordFar.x, kWordFar.y);
}

void Qingwa::qwfunND4(Object*, void*) {
    showPicture(this, frameName(kPose, 1));
    flag_ = false;
    setFlipX(false);
    setIsTouch(false);
    // Back home, the frog may eat again.
    caneat_ = true;
    showWordAt(kWordHome.x, kWordHome.y);
}

void Qingwa::bowenfunND(Object*, void*) {}

void Qingwa::showWordAt(float x, float y) {
    if (word_ == nullptr) return;
    word_->setPosition(designPoint(x, y));
    word_->setVisible(true);
}
