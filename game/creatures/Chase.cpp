/*
 * The dog's tap runs a short bark clip built with tapAndReset. The three chase owners share one
 * sequence, run on the mouse, whose callfuncND steps swap textures, play sounds and start clips.
 * Those steps reach the dog, the cat and the mouse through the owner's dog(), cat() and mouse().
 * Each step looks up its target when it runs and skips an unset link. The final funND restores the
 * resting pictures and clears the owner's tap flag, which the partners' partnerIsTapping reads.
 */
#include "game/creatures/Chase.h"

#include "engine/core/VXActionComposite.h"
#include "engine/core/VXActionInstant.h"
#include "engine/core/VXActionProperty.h"
#include "engine/core/VXAnimate.h"
#include "engine/core/VXTextureCache.h"
#include "game/DesignUnits.h"

namespace {
const FrameClip kBark{"gou%d.png", 1, 2, 0.3f};
constexpr float kBarkHold = 0.2f;
const FrameClip kDogFirstRun{"gou_%d.png", 2, 4, 0.5f};
const FrameClip kDogSecondRun{"gou_%d.png", 5, 7, 0.15f};
const FrameClip kMouseRunsOff{"shu%d.png", 1, 2, 0.125f};
const FrameClip kMouseLooks{"shu%d.png", 2, 3, 0.3f};
const FrameClip kMouseRunsBack{"shu%d.png", 4, 5, 0.05f};
// Used for both the run off and the run back, so the mouse ends where it started.
constexpr float kRunDistance = 120;  // design units

// A partner taps when it is set and its tap flag is set.
bool tapping(const Creature* partner) { return partner && partner->isTouch(); }

void show(VXSprite* sprite, const std::string& file) {
    if (sprite) sprite->setTexture(VXTextureCache::sharedTextureCache()->addImage(file));
}
}  // namespace

std::string Gou::restImage() const { return "gou1.png"; }

std::string Gou::tapSound() const { return "goujiao.mp3"; }

// A dog with no links set never sees a partner tapping.
bool Gou::partnerIsTapping() const {
    return tapping(laoshu_) || tapping(mao_) || tapping(rou_);
}

Ref<VXFiniteTimeAction> Gou::tapSequence() { return tapAndReset(kBark, kBarkHold); }

bool ChaseOwner::hasTapData() const { return mouse() != nullptr; }

std::string ChaseOwner::tapSound() const { return "laoshupax.mp3"; }

void ChaseOwner::acceptTap() {
    setIsTouch(true);
    stopAllActions();
    playSound(tapSound());
    // The chase is run on the mouse, so the stopAllActions above does not cancel a chase already
    // running there.
    if (Ref<VXFiniteTimeAction> chase = tapSequence()) mouse()->runAction(chase);
}

Ref<VXFiniteTimeAction> ChaseOwner::tapSequence() {
    auto step = [this](void (ChaseOwner::*member)(Object*, void*)) { return call(callfuncND_selector(member)); };
    // Steps grouped in one VXSpawn start together. The mouse's two moves of kRunDistance cancel
    // out, and callFunND comes last, after the final 1 s delay.
    return VXSequence::actions({
        VXSpawn::actions({VXMoveBy::actionWithDuration(1.0f, designPoint(-kRunDistance, 0)),
                          VXRepeat::actionWithAction(play(kMouseRunsOff), 4)}),
        VXSpawn::actions({VXRepeat::actionWithAction(play(kMouseLooks), 2), step(&ChaseOwner::goufunND1)}),
        VXSpawn::actions({step(&ChaseOwner::maofunND), step(&ChaseOwner::goufunND2), step(&ChaseOwner::shufunND)}),
        VXDelayTime::actionWithDuration(1.0f),
        VXSpawn::actions({step(&ChaseOwner::maofunND2), VXMoveBy::actionWithDuration(0.5f, designPoint(kRunDistance, 0)),
                          VXRepeat::actionWithAction(play(kMouseRunsBack), 5)}),
        VXSpawn::actions({step(&ChaseOwner::goufunND3), step(&ChaseOwner::maofunND3)}),
        VXDelayTime::actionWithDuration(1.0f),
        callFunND(),
    });
}

void ChaseOwner::goufunND1(Object* sender, void* data) { show(dog(), "gou_1.png"); }

void ChaseOwner::goufunND2(Object* sender, void* data) { show(dog(), "gou_2.png"); }

void ChaseOwner::goufunND3(Object* sender, void* data) {
    playSound("goujiao.mp3");
    if (Gou* d = dog()) d->runAction(play(kDogSecondRun));
}

void ChaseOwner::maofunND(Object* sender, void* data) {
    playSound("mao.mp3");
    show(cat(), "mao2.png");
    if (Gou* d = dog()) d->runAction(play(kDogFirstRun));
}

void ChaseOwner::maofunND2(Object* sender, void* data) { playSound("maojiao2.mp3"); }

void ChaseOwner::maofunND3(Object* sender, void* data) { show(cat(), "mao3.png"); }

void ChaseOwner::shufunND(Object* sender, void* data) { show(mouse(), "shu6.png"); }

void ChaseOwner::funND(Object* sender, void* data) {
    show(cat(), "mao1.png");
    show(dog(), "gou1.png");
    show(mouse(), "shu1.png");
    setIsTouch(false);
}

std::string Mao::restImage() const { return "mao1.png"; }
// The dog's flag is not consulted here, so a barking dog is not among the partners checked.
bool Mao::partnerIsTapping() const { return tapping(laoshu_) || tapping(rou_); }

std::string Laoshu::restImage() const { return "shu1.png"; }
bool Laoshu::partnerIsTapping() const { return tapping(mao_) || tapping(rou_); }

std::string Rou::restImage() const { return "xiangchang.png"; }
bool Rou::partnerIsTapping() const { return tapping(mao_) || tapping(laoshu_); }
