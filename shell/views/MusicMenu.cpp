/*
 * Builds a menu item, from image files or ready sprites, that toggles AudioSoundUtil's shared
 * background-music switch, and can wrap it alone in a menu. The image of the current state is
 * normal and the other is pressed; each tap flips the switch and swaps the two, so the normal
 * image keeps following the switch.
 */
#include "shell/views/MusicMenu.h"

#include "engine/core/VXMadeWith.h"
#include "engine/core/VXSprite.h"
#include "shell/services/AudioSoundUtil.h"

Ref<MusicMenu> MusicMenu::itemFromOnButton(const std::string& onImage, const std::string& offImage,
                                           const std::string& music, bool autoPlayOnEnter) {
    Ref<MusicMenu> item = madeWith<MusicMenu>([&](MusicMenu& m) { return m.initFromNormalImage(onImage, offImage, music); });
    // Init always sets the flag to true, so the caller's value is written here afterwards.
    if (item) item->setAutoPlayOnEnter(autoPlayOnEnter);
    return item;
}

Ref<MusicMenu> MusicMenu::itemFromOnButtonSprite(VXSprite* onSprite, VXSprite* offSprite, const std::string& music,
                                                 bool autoPlayOnEnter) {
    Ref<MusicMenu> item =
        madeWith<MusicMenu>([&](MusicMenu& m) { return m.initFromNormalSprite(onSprite, offSprite, music); });
    if (item) item->setAutoPlayOnEnter(autoPlayOnEnter);
    return item;
}

Ref<VXMenu> MusicMenu::menuFromOnButton(const std::string& onImage, const std::string& offImage,
                                        const std::string& music, bool autoPlayOnEnter) {
    Ref<MusicMenu> item = itemFromOnButton(onImage, offImage, music, autoPlayOnEnter);
    // A failed item gives a null menu rather than an empty one.
    return item ? VXMenu::menuWithItems({item}) : nullptr;
}

Ref<VXMenu> MusicMenu::menuFromOnButtonSprite(VXSprite* onSprite, VXSprite* offSprite, const std::string& music,
                                              bool autoPlayOnEnter) {
    Ref<MusicMenu> item = itemFromOnButtonSprite(onSprite, offSprite, music, autoPlayOnEnter);
    return item ? VXMenu::menuWithItems({item}) : nullptr;
}

bool MusicMenu::initFromNormalImage(const std::string& onImage, const std::string& offImage, const std::string& music) {
    const bool on = AudioSoundUtil::canPlayBackgroundMusic();
    // For example, with music switched off, the off image is normal and the on image is pressed,
    // and no disabled image is given.
    if (!VXMenuItemImage::initFromNormalImage(on ? onImage : offImage, on ? offImage : onImage, std::string(), this,
                                              menu_selector(&MusicMenu::musicButtonTouched)))
        return false;
    autoPlayOnEnter_ = true;
    backMusicName_ = music;
    return true;
}

bool MusicMenu::initFromNormalSprite(VXSprite* onSprite, VXSprite* offSprite, const std::string& music) {
    const bool on = AudioSoundUtil::canPlayBackgroundMusic();
    if (!VXMenuItemSprite::initFromNormalSprite(on ? onSprite : offSprite, on ? offSprite : onSprite, nullptr, this,
                                                menu_selector(&MusicMenu::musicButtonTouched)))
        return false;
    autoPlayOnEnter_ = true;
    backMusicName_ = music;
    return true;
}

void MusicMenu::onEnterTransitionDidFinish() {
    VXMenuItemImage::onEnterTransitionDidFinish();
    // The music starts here rather than in init, so it begins only after the transition into the
    // scene has finished.
    if (autoPlayOnEnter_) musicPlay();
}

void MusicMenu::musicPlay() {
    if (AudioSoundUtil::canPlayBackgroundMusic()) AudioSoundUtil::playBackgroundMusic(backMusicName_);
}

void MusicMenu::musicButtonTouched(Object*) {
    // wasOff is also the new state: true switches the music on and plays it.
    const bool wasOff = !AudioSoundUtil::canPlayBackgroundMusic();
    AudioSoundUtil::setCanPlayBackgroundMusic(wasOff);
    swapImages();
    if (wasOff)
        AudioSoundUtil::playBackgroundMusic(backMusicName_);
    else
        AudioSoundUtil::stopBackgroundMusic();
}

void MusicMenu::swapImages() {
    auto* normal = dynamic_cast<VXSprite*>(normalImage());
    auto* selected = dynamic_cast<VXSprite*>(selectedImage());
    // When either image is not a sprite, the images stay as they are, while the switch and the
    // music still change.
    if (!normal || !selected) return;
    // Both new sprites are made before either is set, so each copies the other's texture and
    // rectangle as they were before the swap.
    Ref<VXSprite> newNormal = VXSprite::spriteWithTexture(selected->texture(), selected->textureRect());
    Ref<VXSprite> newSelected = VXSprite::spriteWithTexture(normal->texture(), normal->textureRect());
    setNormalImage(newNormal);
    setSelectedImage(newSelected);
}
