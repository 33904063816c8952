#pragma once
// The music switch of the play scene: a menu item whose normal image shows whether the music
// is on and whose pressed image shows what a tap leads to. A tap flips the user's switch
// ("kBackGroudSoundOff"), swaps the two images and starts or stops the item's music.
#include "engine/core/VXMenu.h"
#include "engine/core/VXMenuItem.h"

#include <string>

class VXSprite;

class MusicMenu : public VXMenuItemImage {
public:
    /// An item of the on and off image files controlling `music`; it starts the music when its
    /// scene has entered unless `autoPlayOnEnter` is false. Null when an image cannot be loaded.
    static Ref<MusicMenu> itemFromOnButton(const std::string& onImage, const std::string& offImage,
                                           const std::string& music, bool autoPlayOnEnter = true);
    /// The same with two ready sprites.
    static Ref<MusicMenu> itemFromOnButtonSprite(VXSprite* onSprite, VXSprite* offSprite, const std::string& music,
                                                 bool autoPlayOnEnter = true);
    /// itemFromOnButton alone in a menu.
    static Ref<VXMenu> menuFromOnButton(const std::string& onImage, const std::string& offImage,
                                        const std::string& music, bool autoPlayOnEnter = true);
    /// itemFromOnButtonSprite alone in a menu.
    static Ref<VXMenu> menuFromOnButtonSprite(VXSprite* onSprite, VXSprite* offSprite, const std::string& music,
                                              bool autoPlayOnEnter = true);

    /// The image of the switch's current state as normal image, the other as pressed image.
    virtual bool initFromNormalImage(const std::string& onImage, const std::string& offImage, const std::string& music);
    /// The same with two ready sprites.
    virtual bool initFromNormalSprite(VXSprite* onSprite, VXSprite* offSprite, const std::string& music);
    using VXMenuItemImage::initFromNormalImage;
    using VXMenuItemImage::initFromNormalSprite;

    /// Starts the music once the scene has entered, when autoPlayOnEnter is set.
    void onEnterTransitionDidFinish() override;
    /// Starts the music unless the user switched it off; music already playing goes on.
    void musicPlay();
    /// Flips the switch, swaps the images and starts or stops the music.
    void musicButtonTouched(Object* sender);

    const std::string& backMusicName() const { return backMusicName_; }
    bool autoPlayOnEnter() const { return autoPlayOnEnter_; }
    void setAutoPlayOnEnter(bool autoPlay) { autoPlayOnEnter_ = autoPlay; }

private:
    void swapImages();

    std::string backMusicName_;    // the music this switch controls
    bool autoPlayOnEnter_ = true;  // start the music when the scene has entered
};
