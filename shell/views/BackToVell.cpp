#include "shell/views/BackToVell.h"

#include "engine/core/VXAction.h"
#include "engine/core/VXActionComposite.h"
#include "engine/core/VXActionInstant.h"
#include "engine/core/VXActionProperty.h"
#include "engine/core/VXTouchDispatcher.h"
#include "platform/Log.h"
#include "platform/NotificationCenter.h"

#include <utility>

namespace {
const _vxColor3B kHeldTint = {166, 166, 166};
const _vxColor3B kWhite = {255, 255, 255};

constexpr CGPoint kKeyTop = {52, 18}, kKeyBottom = {52, 8};
constexpr int kKeyLoopTag = 1;
constexpr CGPoint kEyeDown = {5, 14}, kEyeUp = {5, 20};

/// A part of the badge from its bundle picture, added to parent at position with z 0.
Ref<VXSprite> addPart(VXNode* parent, const char* file, CGPoint position) {
    Ref<VXSprite> part = VXSprite::spriteWithFile(file);
    if (!part) {
        vxLog("BackToVell: cannot load %s", file);
        return nullptr;
    }
    part->setPosition(position);
    parent->addChild(part, 0);
    return part;
}
}  // namespace

Ref<BackToVell> BackToVell::node() { return create<BackToVell>(&BackToVell::init); }

bool BackToVell::init() {
    if (!VXSprite::init()) return false;
    body_ = addPart(this, "vell_body.png", CGPointMake(0, 0));
    if (!body_) return false;
    panda_ = addPart(body_.get(), "vell_panda.png", CGPointMake(26, 17));
    eye_ = addPart(body_.get(), "vell_eye.png", kEyeDown);
    download_ = addPart(this, "vell_download_all.png", CGPointMake(408, 0));
    if (!panda_ || !eye_ || !download_) return false;
    key_ = addPart(download_.get(), "vell_download.png", kKeyTop);
    return key_ != nullptr;
}

void BackToVell::onEnter() {
    VXSprite::onEnter();
    pandaAction();
    eyeAction();
    runKeyAction();
    VXTouchDispatcher::sharedDispatcher()->addTargetedDelegate(this, 0, true);
}

void BackToVell::onExit() {
    VXTouchDispatcher::sharedDispatcher()->removeDelegate(this);
    VXSprite::onExit();
}

void BackToVell::pandaAction() {
    panda_->runAction(VXRepeatForever::actionWithAction(VXFadeOut::actionWithDuration(10.0f).get()).get());
}

void BackToVell::eyeAction() {
    Ref<VXSequence> upAndDown = VXSequence::actionOne(VXMoveTo::actionWithDuration(1.0f, kEyeUp).get(),
                                                      VXMoveTo::actionWithDuration(1.0f, kEyeDown).get());
    eye_->runAction(VXRepeatForever::actionWithAction(upAndDown.get()).get());
}

// The loop restarts itself from its last step: the call stops the action that is running it,
// which the action manager allows from inside a step. A new action would lose its first frame
// (its first step counts no time) and the frame time past the loop's end, so a restart at the
// end of a loop takes both over and the key keeps to one loop per second.
void BackToVell::runKeyAction() {
    float carried = -1;  // seconds past the end of the loop that just finished; < 0: none
    if (auto* running = dynamic_cast<VXActionInterval*>(key_->getActionByTag(kKeyLoopTag)))
        carried = running->elapsed() - running->duration();
    key_->stopAllActions();
    Ref<VXFiniteTimeAction> slide = VXSequence::actions(
        {VXMoveTo::actionWithDuration(0.0f, kKeyTop).get(), VXMoveTo::actionWithDuration(1.0f, kKeyBottom).get(),
         VXCallFunc::actionWithTarget(this, callfunc_selector(&BackToVell::runKeyAction)).get()});
    Ref<VXFiniteTimeAction> blink =
        VXSequence::actions({VXFadeIn::actionWithDuration(0.3f).get(), VXDelayTime::actionWithDuration(0.5f).get(),
                             VXFadeOut::actionWithDuration(0.2f).get()});
    Ref<VXSpawn> loop = VXSpawn::actionOne(slide.get(), blink.get());
    loop->setTag(kKeyLoopTag);
    key_->runAction(loop.get());
    if (carried >= 0) {
        loop->step(0);  // the first step, which counts no time
        if (carried > 0) loop->step(carried);
    }
}

bool BackToVell::isTouchInSprite(VXSprite* sprite, UITouch* touch) {
    if (!sprite || !touch) return false;
    CGPoint point = convertTouchToNodeSpace(touch);
    CGSize size = sprite->textureRect().size;
    CGPoint centre = sprite->position();
    return CGRectContainsPoint(
        CGRectMake(centre.x - size.width / 2, centre.y - size.height / 2, size.width, size.height), point);
}

bool BackToVell::vxTouchBegan(UITouch* touch, UIEvent*) {
    if (isTouchInSprite(body_.get(), touch)) {
        touchedSprite_ = body_.get();
    } else if (isTouchInSprite(download_.get(), touch)) {
        touchedSprite_ = download_.get();
    } else {
        touchedSprite_ = nullptr;
        return false;
    }
    touchedSprite_->setColor(kHeldTint);
    return true;
}

void BackToVell::vxTouchEnded(UITouch* touch, UIEvent*) { finishTouch(touch); }

void BackToVell::vxTouchCancelled(UITouch* touch, UIEvent*) { finishTouch(touch); }

void BackToVell::finishTouch(UITouch* touch) {
    VXSprite* part = std::exchange(touchedSprite_, nullptr);
    if (!part) return;
    part->setColor(kWhite);
    if (!isTouchInSprite(part, touch)) return;
    if (part == body_.get()) {
        if (!delegate_) return;
        soundService().playTouchSound();
        delegate_->backButtonClick();
    } else if (part == download_.get()) {
        soundService().playTouchSound();
        NotificationCenter::defaultCenter().postNotification(kSigleAppDownloadAllNotification);
    }
}

void BackToVell::setDownloadPosition(CGPoint point) {
    CGPoint at = position();
    download_->setPosition(CGPointMake(point.x - at.x, point.y - at.y));
}
