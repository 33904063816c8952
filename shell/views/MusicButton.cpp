/*
 * Builds a platform button that toggles AudioSoundUtil's shared background-music switch,
 * remembering its music and its on and off image names for its own tap action.
 */
#include "shell/views/MusicButton.h"

#include "platform/ui/UIImage.h"
#include "shell/services/AudioSoundUtil.h"

Ref<MusicButton> MusicButton::buttonWithsoundOnImage(const std::string& onImage, const std::string& offImage,
                                                     const std::string& music, bool musicPlayNow) {
    Ref<MusicButton> button = makeRef<MusicButton>();  // a custom button: it draws only its images
    button->backMusicName_ = music;
    button->onImageName_ = onImage;
    button->offImageName_ = offImage;
    // The button is its own target, so the tap action runs on this object with the tapped button
    // as sender.
    button->addTarget(button.get(), callfuncO_selector(&MusicButton::musicButtonTouched), UIControlEventTouchUpInside);
    const std::string& shown = AudioSoundUtil::canPlayBackgroundMusic() ? onImage : offImage;
    button->setImage(UIImage::imageNamed(shown).get(), UIControlStateNormal);
    if (musicPlayNow) button->musicPlay();
    return button;
}

void MusicButton::musicPlay() {
    if (AudioSoundUtil::canPlayBackgroundMusic()) AudioSoundUtil::playBackgroundMusic(backMusicName_);
}

void MusicButton::musicButtonTouched(Object* sender) {
    // The new state is the inverse of the switch as read just before it is written, and both the
    // image and the music follow that one value.
    const bool nowOn = !AudioSoundUtil::canPlayBackgroundMusic();
    AudioSoundUtil::setCanPlayBackgroundMusic(nowOn);
    if (auto* button = dynamic_cast<UIButton*>(sender))
        button->setImage(UIImage::imageNamed(nowOn ? onImageName_ : offImageName_).get(), UIControlStateNormal);
    if (nowOn)
        AudioSoundUtil::playBackgroundMusic(backMusicName_);
    else
        AudioSoundUtil::stopBackgroundMusic();
}
