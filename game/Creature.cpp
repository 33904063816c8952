/*
 * Runs the shared creature life cycle: entering runs the stage steps and then registers for
 * touches, and leaving unregisters first. A touch is claimed when it begins on the picture, marked
 * by any move, and judged at its end by the tap rule. Accepting a tap stops the tapped node, plays
 * the sound and runs the subclass's sequence. IdleCreature adds the endless idle loop and
 * sequences that restart it after funND.
 */
#include "game/Creature.h"

#include "engine/core/VXAction.h"
#include "engine/core/VXActionComposite.h"
#include "engine/core/VXActionInstant.h"
#include "engine/core/VXAnimate.h"
#include "engine/core/VXTextureCache.h"
#include "engine/core/VXTouchDispatcher.h"
#include "game/FrameUtil.h"
#include "game/ShellServices.h"

void Creature::onEnter() {
    VXSprite::onEnter();
    // The stage steps come before registration, so the tap flag is clear and any idle loop is
    // running before the first touch can arrive.
    enterStage();
    VXTouchDispatcher::sharedDispatcher()->addTargetedDelegate(this, 0, swallowsTouches());
}

void Creature::onExit() {
    VXTouchDispatcher::sharedDispatcher()->removeDelegate(this);
    VXSprite::onExit();
}

void Creature::enterStage() { setIsTouch(false); }

bool Creature::vxTouchBegan(UITouch* touch, UIEvent* event) { return isTouchOnPicture(touch); }

bool Creature::isTouchOnPicture(UITouch* touch) { return FrameUtil::isTouchInSprite(this, touch); }

void Creature::vxTouchMoved(UITouch* touch, UIEvent* event) { hasMoved_ = true; }

void Creature::vxTouchEnded(UITouch* touch, UIEvent* event) {
    if (!isTouch_ && !partnerIsTapping() && !hasMoved_ && hasTapData()) acceptTap();
    // The mark is cleared after the test, so a drag blocks only the touch it belongs to.
    hasMoved_ = false;
}

void Creature::acceptTap() {
    // The flag is set before anything runs, so a touch that ends during the sequence fails the tap
    // rule. Stopping the node's actions also ends a running idle loop.
    setIsTouch(true);
    Ref<VXNode> node = tappedNode();
    if (node) node->stopAllActions();
    tapStarted();
    if (std::string sound = tapSound(); !sound.empty()) playSound(sound);
    Ref<VXFiniteTimeAction> sequence = tapSequence();
    if (node && sequence) node->runAction(sequence);
}

void Creature::funND(Object* sender, void* data) {
    setTexture(VXTextureCache::sharedTextureCache()->addImage(restImage()));
    setIsTouch(false);
}

std::string Creature::frameName(const std::string& pattern, int i) { return FrameUtil::frameName(pattern, i); }

Ref<VXAnimate> Creature::play(const FrameClip& clip) {
    return FrameUtil::getAnimation(clip.pattern, clip.first, clip.last, clip.delay);
}

Ref<VXAnimate> Creature::holdLast(const FrameClip& clip, float seconds) {
    return FrameUtil::getRepAnimation(frameName(clip.pattern, clip.last), 1, seconds);
}

Ref<VXFiniteTimeAction> Creature::tapAndReset(const FrameClip& clip, float hold) {
    return VXSequence::actions({play(clip), holdLast(clip, hold), callFunND()});
}

Ref<VXCallFuncND> Creature::callFunND() { return call(callfuncND_selector(&Creature::funND)); }

Ref<VXCallFuncND> Creature::call(SEL_CallFuncND selector) { return VXCallFuncND::actionWithTarget(this, selector, nullptr); }

void Creature::playSound(const std::string& fileName) { soundService().playEffect(fileName); }

void IdleCreature::doAnimation() {
    // The idle flag is set before the loop is looked up, so it stays set even when idleAnimation
    // gives nothing.
    isani_ = true;
    if (Ref<VXAnimate> cycle = idleAnimation()) runAction(VXRepeatForever::actionWithAction(cycle));
}

void IdleCreature::enterStage() {
    setIsTouch(false);
    doAnimation();
}

Ref<VXFiniteTimeAction> IdleCreature::tapAndRestart(const FrameClip& clip, float hold) {
    // funND comes before the restart, so the tap flag is already clear when doAnimation runs;
    // Animal's doAnimation returns early while that flag is set.
    return VXSequence::actions({play(clip), holdLast(clip, hold), callFunND(), callDoAnimation()});
}

Ref<VXCallFuncND> IdleCreature::callDoAnimation() { return call(callfuncND_selector(&IdleCreature::doAnimationND)); }
