/*
 * Builds the music switch and keeps its image in step with the background-music setting held by
 * AudioSoundUtil, which every decision reads instead of keeping state of its own.
 */
#include "shell/MusicButton.h"

#include "shell/AudioSoundUtil.h"

Ref<MusicButton> MusicButton::buttonWithsoundOnImage(const std::string& onImage, const std::string& offImage,
                                                     const std::string& music, bool musicPlayNow) {
    Ref<MusicButton> button = makeRef<MusicButton>();
    button->backMusicName_ = music;
    button->onImageName_ = onImage;
    button->offImageName_ = offImage;
    button->normalImageName_ = AudioSoundUtil::canPlayBackgroundMusic() ? onImage : offImage;
    if (musicPlayNow) button->musicPlay();
    return button;
}

void MusicButton::musicPlay() {
    if (AudioSoundUtil::canPlayBackgroundMusic()) AudioSoundUtil::playBackgroundMusic(backMusicName_);
}

void MusicButton::musicButtonTouched(Object* sender) {
    // Example: music on, so nowOn is false; the switch is stored off, sender gets offImageName_
    // and the music stops.
    const bool nowOn = !AudioSoundUtil::canPlayBackgroundMusic();
    AudioSoundUtil::setCanPlayBackgroundMusic(nowOn);
    auto* button = dynamic_cast<MusicButton*>(sender);
    // The images come from this button; a sender that is not a MusicButton only skips the image
    // change.
    if (button) button->setNormalImageName(nowOn ? onImageName_ : offImageName_);
    if (nowOn)
        AudioSoundUtil::playBackgroundMusic(backMusicName_);
    else
        AudioSoundUtil::stopBackgroundMusic();
}
