#pragma once
// The music switch as a shell button: it shows the on image while the music is on and the off
// image while it is off, and a tap flips the user's switch ("kBackGroudSoundOff") and starts or
// stops its music. The shell has no button views yet, so the button keeps the image name of its
// normal state for the view that shows it; the view calls touchUpInside on a tap.
#include "platform/Object.h"

#include <string>

class MusicButton : public Object {
public:
    /// A button for `music` showing the image of the switch's state; starts the music (unless
    /// switched off) when `musicPlayNow` is true.
    static Ref<MusicButton> buttonWithsoundOnImage(const std::string& onImage, const std::string& offImage,
                                                   const std::string& music, bool musicPlayNow = true);

    /// Starts the music unless the user switched it off; music already playing goes on.
    void musicPlay();
    /// Flips the switch, gives `sender` (a music button) the image of the new state and starts
    /// or stops the music.
    void musicButtonTouched(Object* sender);
    /// The tap action: musicButtonTouched with the button itself.
    void touchUpInside() { musicButtonTouched(this); }

    /// The image file shown in the normal state.
    const std::string& normalImageName() const { return normalImageName_; }
    void setNormalImageName(const std::string& name) { normalImageName_ = name; }
    const std::string& backMusicName() const { return backMusicName_; }
    void setBackMusicName(const std::string& name) { backMusicName_ = name; }
    const std::string& onImageName() const { return onImageName_; }
    void setOnImageName(const std::string& name) { onImageName_ = name; }
    const std::string& offImageName() const { return offImageName_; }
    void setOffImageName(const std::string& name) { offImageName_ = name; }

private:
    std::string backMusicName_;    // the music this switch controls
    std::string onImageName_;      // shown while the music is on
    std::string offImageName_;     // shown while the music is off
    std::string normalImageName_;  // shown now
};
