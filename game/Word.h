#pragma once
// A creature's name written in the device language, placed on a page near its creature; a tap
// says the name. Image and sound are chosen by the language suffix.
#include "engine/core/VXSprite.h"
#include "engine/core/VXTouchDelegateProtocol.h"
#include "game/PageActor.h"

#include <string>

/// The language suffix of the word files: the localized "suffix" string, empty when missing.
std::string wordLanguageSuffix();

/// A sprite of "<image>_<suffix>.png" that plays "<sound>_<suffix>.mp3" when tapped, then ignores
/// taps for two seconds.
class Word : public VXSprite, public VXTargetedTouchDelegate, public PageTouchActor {
public:
    /// How long a tap locks the word, in seconds.
    static constexpr double kLockSeconds = 2.0;

    /// A word showing the image for the current suffix and saying the sound's file; null when the
    /// image cannot be loaded.
    static Ref<Word> spriteWithFile(const std::string& imageName, const std::string& sFile);

    /// Unlocks and registers for touches (priority 0, not swallowing, so the page still scrolls).
    void onEnter() override;
    /// Unregisters from the touch dispatcher.
    void onExit() override;

    /// Claims touches that fall on the word.
    bool vxTouchBegan(UITouch* touch, UIEvent* event) override;
    /// Marks the touch as a drag: it will say nothing.
    void vxTouchMoved(UITouch* touch, UIEvent* event) override;
    /// A clean tap on an unlocked word: lock, stop the word's actions, say the sound, unlock in 2 s.
    void vxTouchEnded(UITouch* touch, UIEvent* event) override;

    /// Unlocks (the delayed call of a tap).
    void funND();
    /// Unlocks; the play scene sends it when it stops a page.
    void setTouchNO() override;

    /// True from a tap until it unlocks.
    bool isTouch() const { return isTouch_; }
    /// The base name of the spoken word.
    const std::string& soundfile() const { return soundfile_; }
    void setSoundfile(const std::string& soundfile) { soundfile_ = soundfile; }

private:
    bool isTouch_ = false;   // locked after a tap; further taps are ignored
    std::string soundfile_;  // base name of the spoken word
    bool hasMoved_ = false;  // the current touch has moved
};
