/*
 * Words register with the touch dispatcher while on stage and claim touches that land inside their
 * sprite. A tap that did not move speaks the word; isTouch_ then blocks further taps until the
 * delayed funND or setTouchNO clears it.
 */
#include "game/Word.h"

#include "engine/core/VXTouchDispatcher.h"
#include "game/FrameUtil.h"
#include "game/ShellServices.h"
#include "platform/Bundle.h"
#include "platform/MainLoop.h"

std::string wordLanguageSuffix() { return Bundle::mainBundle().lookupLocalizedString("suffix").value_or(""); }

Ref<Word> Word::spriteWithFile(const std::string& imageName, const std::string& sFile) {
    Ref<Word> word = makeRef<Word>();
    // Example: image "lion" with suffix "en" loads "lion_en.png"; an empty suffix gives
    // "lion_.png".
    if (!word->initWithFile(imageName + "_" + wordLanguageSuffix() + ".png")) return nullptr;
    word->setSoundfile(sFile);
    return word;
}

void Word::onEnter() {
    VXSprite::onEnter();
    // An entered word starts unlocked, whatever state it left the stage in.
    isTouch_ = false;
    VXTouchDispatcher::sharedDispatcher()->addTargetedDelegate(this, 0, false);
}

void Word::onExit() {
    VXTouchDispatcher::sharedDispatcher()->removeDelegate(this);
    VXSprite::onExit();
}

bool Word::vxTouchBegan(UITouch* touch, UIEvent*) { return FrameUtil::isTouchInSprite(this, touch); }

void Word::vxTouchMoved(UITouch*, UIEvent*) { hasMoved_ = true; }

void Word::vxTouchEnded(UITouch*, UIEvent*) {
    // A locked word and a dragged touch are both ignored here, but the move flag below is still
    // reset.
    if (!isTouch_ && !hasMoved_) {
        isTouch_ = true;
        stopAllActions();
        if (!soundfile_.empty()) soundService().playEffect(soundfile_ + "_" + wordLanguageSuffix() + ".mp3");
        // The delayed call retains the word, so it unlocks even after its page was rebuilt.
        MainLoop::current().performSelector(this, callfunc_selector(&Word::funND), kLockSeconds);
    }
    // Reset after every touch ends, so a drag suppresses only its own touch.
    hasMoved_ = false;
}

void Word::funND() { isTouch_ = false; }

void Word::setTouchNO() { isTouch_ = false; }
