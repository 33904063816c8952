#pragma once
// The music switch as a platform button: a custom button whose normal image is the on image
// while the music is on and the off image while it is off; a tap (touch-up-inside) flips the
// user's switch ("kBackGroudSoundOff"), changes the image and starts or stops its music.
#include "platform/ui/UIButton.h"

#include <string>

class MusicButton : public UIButton {
public:
    /// A button for `music` showing the image of the switch's state (from the named-image cache);
    /// starts the music (unless switched off) when `musicPlayNow` is true.
    static Ref<MusicButton> buttonWithsoundOnImage(const std::string& onImage, const std::string& offImage,
                                                   const std::string& music, bool musicPlayNow = true);

    /// Starts the music unless the user switched it off; music already playing goes on.
    void musicPlay();
    /// Flips the switch, gives `sender` (a button) the normal image of the new state and starts
    /// or stops the music; the button's touch-up-inside action.
    void musicButtonTouched(Object* sender);

    const std::string& backMusicName() const { return backMusicName_; }
    void setBackMusicName(const std::string& name) { backMusicName_ = name; }
    const std::string& onImageName() const { return onImageName_; }
    void setOnImageName(const std::string& name) { onImageName_ = name; }
    const std::string& offImageName() const { return offImageName_; }
    void setOffImageName(const std::string& name) { offImageName_ = name; }

private:
    std::string backMusicName_;  // the music this switch controls
    std::string onImageName_;    // shown while the music is on
    std::string offImageName_;   // shown while the music is off
};
