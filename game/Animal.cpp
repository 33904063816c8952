/*
 * Creates the data-driven creature from a whole image file or from the sprite-frame cache, then
 * stores its idle and tap data through setFrames and, when given, its sound. doAnimation and
 * hasTapData check that data before anything plays. The tap sequence resets the creature through
 * funND and then restarts the idle loop.
 */
#include "game/Animal.h"

#include "engine/core/VXAnimate.h"
#include "engine/core/VXSpriteFrameCache.h"

Ref<Animal> Animal::spriteWithFile(const std::string& anifile, int anicount, float anidelay, const std::string& clkFile,
                                   int clkcount, float clkdelay, float fdelay) {
    Ref<Animal> animal = creatureWithFile<Animal>(frameName(anifile, 1));
    if (animal) animal->setFrames(anifile, anicount, anidelay, clkFile, clkcount, clkdelay, fdelay);
    return animal;
}

Ref<Animal> Animal::spriteWithFile(const std::string& anifile, int anicount, float anidelay, const std::string& clkFile,
                                   int clkcount, float clkdelay, float fdelay, const std::string& soundfile) {
    Ref<Animal> animal = spriteWithFile(anifile, anicount, anidelay, clkFile, clkcount, clkdelay, fdelay);
    if (animal) animal->setSoundfile(soundfile);
    return animal;
}

Ref<Animal> Animal::spriteWithFile2(const std::string& anifile, int anicount, float anidelay, const std::string& clkFile,
                                    int clkcount, float clkdelay, float fdelay, const std::string& soundfile) {
    Ref<Animal> animal = makeRef<Animal>();
    VXSpriteFrame* frame = VXSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName(frameName(anifile, 1));
    if (!animal->initWithSpriteFrame(frame)) return nullptr;
    animal->setFrames(anifile, anicount, anidelay, clkFile, clkcount, clkdelay, fdelay);
    animal->setSoundfile(soundfile);
    return animal;
}

void Animal::setFrames(const std::string& anifile, int anicount, float anidelay, const std::string& clkFile, int clkcount,
                       float clkdelay, float fdelay) {
    setAnifile(anifile);
    setAnicount(anicount);
    setAnidelay(anidelay);
    setClkfile(clkFile);
    setClkcount(clkcount);
    setClkdelay(clkdelay);
    setFindelay(fdelay);
}

bool Animal::init() {
    if (!IdleCreature::init()) return false;
    anifile_ = clkfile_ = soundfile_ = "";
    anicount_ = clkcount_ = 0;
    anidelay_ = clkdelay_ = findelay_ = 0;
    return true;
}

void Animal::enterStage() {
    // The loop starts before the tap flag clears, so a creature that re-enters with the flag still
    // set from an unfinished tap does not start its loop here.
    doAnimation();
    setIsTouch(false);
}

void Animal::doAnimation() {
    // The delay test is written as !(anidelay_ > 0), so a NaN delay is refused along with zero and
    // negative ones; a refused call leaves the idle flag as it was.
    if (isTouch() || anifile_.empty() || anicount_ <= 0 || !(anidelay_ > 0)) return;
    IdleCreature::doAnimation();
}

Ref<VXAnimate> Animal::idleAnimation() { return play({anifile_, 1, anicount_, anidelay_}); }

bool Animal::hasTapData() const { return !clkfile_.empty() && clkcount_ >= 1 && clkdelay_ > 0; }

std::string Animal::restImage() const { return frameName(anifile_, 1); }

Ref<VXFiniteTimeAction> Animal::tapSequence() {
    // With clkcount 6, clkdelay 0.1 and findelay 0.5, the tap frames take 0.6 s and the last one
    // is held 0.5 s before funND and the loop restart run.
    return tapAndRestart({clkfile_, 1, clkcount_, clkdelay_}, findelay_);
}
