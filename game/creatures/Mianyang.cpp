/*
 * Ties the sheep and the worm together: the sheep idles and bleats, and a tap on the worm runs a
 * meal on the sheep while the worm crawls and turns about. Each ignores a tap while the other's
 * flag is set. The worm's flag_ is its heading, flipped by the turn call at the end of each crawl.
 * It chooses the crawl direction and whether the sheep's eating frames run forward or backward.
 */
#include "game/creatures/Mianyang.h"

#include "engine/core/VXActionComposite.h"
#include "engine/core/VXActionInstant.h"
#include "engine/core/VXActionProperty.h"
#include "engine/core/VXAnimate.h"
#include "engine/core/VXTextureCache.h"
#include "game/FrameUtil.h"
#include "game/DesignUnits.h"

namespace {
const char* const kSheepRest = "mianyang1.png";
const FrameClip kIdle{"mianyang%d.png", 1, 4, 0.3f};
const FrameClip kBleat{"mianyang_%d.png", 1, 4, 0.3f};
constexpr float kBleatHold = 0.2f;
const char* const kEating = "mianyang2_%d.png";  // frames 1 to 3: the head goes down to the grass
constexpr int kEatingFrames = 3;
constexpr float kEatingDelay = 3.0f;
constexpr float kEatingHold = 0.2f;
const FrameClip kCrawlCycle{"chong%d.png", 1, 4, 0.25f};
constexpr int kCrawlCycles = 9;
constexpr float kCrawlSeconds = 9.0f;
constexpr float kCrawlDistance = 200;  // design units

// The worm's crawl: left (right when `right`) over 9 s with its crawling cycle, then the call
// that turns it about.
Ref<VXFiniteTimeAction> crawl(bool right, Object* target, SEL_CallFuncND turn) {
    const CGPoint by = designPoint(right ? kCrawlDistance : -kCrawlDistance, 0);
    Ref<VXAnimate> cycle = FrameUtil::getAnimation(kCrawlCycle.pattern, kCrawlCycle.first, kCrawlCycle.last,
                                                   kCrawlCycle.delay);
    // Nine repeats of a 4 × 0.25 s cycle take 9 s, matching the move, so the crawling frames stop
    // as the worm arrives. The turn call comes only after both have finished.
    return VXSequence::actions({VXSpawn::actions({VXMoveBy::actionWithDuration(kCrawlSeconds, by),
                                                  VXRepeat::actionWithAction(cycle, kCrawlCycles)}),
                                VXCallFuncND::actionWithTarget(target, turn, nullptr)});
}
}  // namespace

std::string Mianyang::restImage() const { return kSheepRest; }

std::string Mianyang::tapSound() const { return "yangj.mp3"; }

Ref<VXAnimate> Mianyang::idleAnimation() { return play(kIdle); }

void Mianyang::enterStage() {
    IdleCreature::enterStage();
    flag_ = false;
}

bool Mianyang::partnerIsTapping() const { return chong_ && chong_->isTouch(); }

Ref<VXFiniteTimeAction> Mianyang::tapSequence() { return tapAndRestart(kBleat, kBleatHold); }

void Mianyang::chongfunND(Object* sender, void* data) {
    if (!chong_) return;
    // The turn callbacks here target the sheep, so they flip the sheep's flag_, not the worm's.
    chong_->runAction(crawl(flag_, this,
                            flag_ ? callfuncND_selector(&Mianyang::chongfunND2N)
                                  : callfuncND_selector(&Mianyang::chongfunND2Y)));
}

void Mianyang::chongfunND2Y(Object* sender, void* data) {
    flag_ = true;
    if (chong_) chong_->setFlipX(true);
}

void Mianyang::chongfunND2N(Object* sender, void* data) {
    flag_ = false;
    if (chong_) chong_->setFlipX(false);
}

std::string Chongzi::restImage() const { return "chong1.png"; }

void Chongzi::enterStage() {
    Creature::enterStage();
    flag_ = false;
}

bool Chongzi::partnerIsTapping() const { return yang_ && yang_->isTouch(); }

void Chongzi::acceptTap() {
    setIsTouch(true);
    stopAllActions();
    // The meal runs on the sheep without stopping its idle loop, so the eating frames play over
    // it.
    if (Ref<VXFiniteTimeAction> meal = tapSequence()) yang_->runAction(meal);
}

Ref<VXFiniteTimeAction> Chongzi::tapSequence() {
    // Heading left the sheep lowers its head (1, 2, 3); heading right it raises it (3, 2, 1).
    Ref<VXAnimate> eating = flag_ ? FrameUtil::getFanAnimation(kEating, kEatingFrames, kEatingDelay)
                                  : FrameUtil::getAnimation(kEating, kEatingFrames, kEatingDelay);
    // Heading left (flag_ false) plays frames 1, 2, 3 and holds frame 3; heading right plays 3, 2,
    // 1 and holds frame 1. Three frames at 3.0 s last 9 s, as long as the crawl.
    const std::string held = frameName(kEating, flag_ ? 1 : kEatingFrames);
    // The spawn starts the worm's crawl together with the eating. The flag clears 0.2 s after both
    // end, so the worm has already turned about before it takes a tap again.
    return VXSequence::actions({VXSpawn::actions({eating, call(callfuncND_selector(&Chongzi::chongfunND))}),
                                FrameUtil::getRepAnimation(held, 1, kEatingHold), callFunND()});
}

void Chongzi::chongfunND(Object* sender, void* data) {
    runAction(crawl(flag_, this,
                    flag_ ? callfuncND_selector(&Chongzi::chongfunND2N) : callfuncND_selector(&Chongzi::chongfunND2Y)));
}

void Chongzi::chongfunND2Y(Object* sender, void* data) {
    flag_ = true;
    setFlipX(true);
}

void Chongzi::chongfunND2N(Object* sender, void* data) {
    flag_ = false;
    setFlipX(false);
}

void Chongzi::funND(Object* sender, void* data) {
    if (yang_) yang_->setTexture(VXTextureCache::sharedTextureCache()->addImage(kSheepRest));
    setIsTouch(false);
}
