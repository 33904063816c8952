/*
 * Drives the mother pig. A repeating timer plays a snore while the page layer's x lies inside a
 * band scaled to the window width. A tap stops that timer, adds a random food sprite to the page
 * layer under kFoodTag and plays the tap clip. The clip ends by calling funND, which schedules the
 * snore again, and then clearChi, which removes the food by its tag. Scheduling is undone with
 * unscheduleAllSelectors, so any other selector on this node stops as well.
 */
#include "game/creatures/Muzhu.h"

#include "engine/core/VXActionComposite.h"
#include "engine/core/VXActionInstant.h"
#include "engine/core/VXAnimate.h"
#include "engine/core/VXDirector.h"
#include "game/creatures/CreatureSteps.h"
#include "game/DesignUnits.h"
#include "platform/Random.h"

namespace {
const FrameClip kIdle{"mzhu%d.png", 1, 4, 0.3f};
const FrameClip kTap{"mzhu_%d.png", 1, 5, 0.2f};
constexpr float kHold = 1.0f;
const char* const kFood = "zhux%d.png";  // 1, 2 or 3
constexpr int kFoods = 3;
const CGPoint kFoodPlace{140, 380};  // design units
constexpr int kFoodZ = 2;
constexpr float kSnoreLeft = -300, kSnoreRight = 800;  // design units of the window width
}  // namespace

Ref<Muzhu> Muzhu::spriteWithFile(const std::string& file) { return creatureWithFile<Muzhu>(file); }

void Muzhu::enterStage() {
    IdleCreature::enterStage();
    scheduleSnore();
}

void Muzhu::onExit() {
    unscheduleAllSelectors();
    IdleCreature::onExit();
}

void Muzhu::scheduleSnore() { schedule(schedule_selector(&Muzhu::shuijiao), kSnoreInterval); }

void Muzhu::shuijiao(float) {
    if (parent() == nullptr) return;
    float x = parent()->position().x;
    float w = VXDirector::sharedDirector()->winSize().width;
    // The band is given for a 1024-point-wide window and scaled by the real width; with W = 2048,
    // x must lie strictly between -600 and 1600.
    if (kSnoreLeft * w / 1024 < x && x < kSnoreRight * w / 1024) playSound("zhushuij.mp3");
}

std::string Muzhu::restImage() const { return "mzhu1.png"; }

Ref<VXAnimate> Muzhu::idleAnimation() { return play(kIdle); }

void Muzhu::tapStarted() {
    IdleCreature::tapStarted();
    // Silences the snore for the meal; funND schedules it again.
    unscheduleAllSelectors();
    // randomUInt32() % 3 + 1 yields 1, 2 or 3, the number of the food picture.
    std::string food = frameName(kFood, static_cast<int>(randomUInt32() % kFoods) + 1);
    Ref<VXSprite> sprite = VXSprite::spriteWithFile(food);
    // With no page layer or no loadable picture, no food is added.
    if (parent() == nullptr || !sprite) return;
    sprite->setPosition(designPoint(kFoodPlace.x, kFoodPlace.y));
    parent()->addChild(sprite, kFoodZ, kFoodTag);
}

Ref<VXFiniteTimeAction> Muzhu::tapSequence() {
    return VXSequence::actions({play(kTap), holdLast(kTap, kHold), callFunND(), callDoAnimation(),
                                call(callfuncND_selector(&Muzhu::clearChi))});
}

void Muzhu::funND(Object* sender, void* data) {
    scheduleSnore();
    IdleCreature::funND(sender, data);
}

void Muzhu::clearChi(Object*, void*) {
    if (parent() != nullptr) parent()->removeChildByTag(kFoodTag, true);
}
