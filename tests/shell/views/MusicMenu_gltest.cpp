/*
 * Checks the music switch in its menu item, menu, sprite and button forms. Each tap flips a saved
 * "music off" setting, swaps the on and off pictures, and stops or starts the background music.
 * The fixture points the bundle and home root at a temporary folder through environment variables,
 * then resets the shared bundle and settings so they read them. TearDown purges the shared audio,
 * textures, settings and bundle and ends the director, so no state carries from one test to the
 * next.
 */
#include "shell/views/MusicMenu.h"

#include "engine/core/VXDirector.h"
#include "engine/core/VXSprite.h"
#include "engine/core/VXTextureCache.h"
#include "platform/Bundle.h"
#include "platform/Settings.h"
#include "shell/services/AudioSoundUtil.h"
#include "shell/views/MusicButton.h"
#include "platform/ui/UIImage.h"
#include "tests/support/AudioFixture.h"
#include "tests/support/GLFixture.h"
#include "tests/support/TextureFixtures.h"

#include <cstdlib>
#include <filesystem>

namespace {
// A bundle holding the switch's two pictures and a music file, and settings of the test's own.
class MusicSwitchTest : public GLTest {
protected:
    void SetUp() override {
        GLTest::SetUp();
        prepareAudioTestEnvironment();
        // The parent of a path inside the temporary folder is the folder itself.
        bundle_ = std::filesystem::path(dir_.path("x")).parent_path();
        ::setenv("APPBOX_BUNDLE", bundle_.c_str(), 1);
        ::setenv("APPBOX_HOME_ROOT", (bundle_ / "home").c_str(), 1);
        // The resets must follow the setenv calls, or the shared bundle and settings would keep
        // the old locations.
        Bundle::resetMainBundle();
        Settings::resetStandardSettings();
        dir_.writeSolidPNG("muiscon.png", 32, 32, 0, 255, 0);
        dir_.writeSolidPNG("muiscoff.png", 32, 32, 255, 0, 0);
        // A ten-second tone, so the music is still playing when the tests check it.
        ASSERT_TRUE(writeToneWav(dir_.path("gameBg.wav"), 10000));
    }
    void TearDown() override {
        AudioSoundUtil::purgeSharedAudioSound();
        VXTextureCache::purgeSharedTextureCache();
        Settings::resetStandardSettings();
        Bundle::resetMainBundle();
        VXDirector::sharedDirector()->end();
        GLTest::TearDown();
    }
    // Reads the stored setting directly, so a test sees what the switch saved and not just what it
    // shows.
    static bool musicOffSetting() { return Settings::standardSettings().boolForKey("kBackGroudSoundOff"); }
    // Music counts as playing only when a player exists, is playing, and is playing this test's
    // file.
    static bool musicPlays() {
        AudioMusicPlayer* p = AudioSoundUtil::shareAudioSound()->backgroundPlayer();
        return p && p->isPlaying() && AudioSoundUtil::shareAudioSound()->backMusicName() == "gameBg.wav";
    }
    // Comparisons with this texture rely on the cache giving back the same texture for a file it
    // already holds.
    static VXTexture2D* picture(const char* name) { return VXTextureCache::sharedTextureCache()->addImage(name); }
    // Assumes the item's images are sprites.
    static VXTexture2D* shown(VXNode* image) { return static_cast<VXSprite*>(image)->texture(); }

    TempFolder dir_;
    std::filesystem::path bundle_;
};
}  // namespace

TEST_F(MusicSwitchTest, TappingFlipsTheSwitchTheImagesAndTheMusic) {
    Ref<MusicMenu> item = MusicMenu::itemFromOnButton("muiscon.png", "muiscoff.png", "gameBg.wav");
    ASSERT_TRUE(item);
    // Music starts only when the item finishes entering, since autoPlayOnEnter is set.
    EXPECT_TRUE(item->autoPlayOnEnter());
    EXPECT_EQ(shown(item->normalImage()), picture("muiscon.png"));
    EXPECT_EQ(shown(item->selectedImage()), picture("muiscoff.png"));
    item->onEnterTransitionDidFinish();
    EXPECT_TRUE(musicPlays());

    // The first tap turns music off: the setting is saved, the player is released, and the two
    // pictures trade places. The child count staying at 2 shows the images are swapped rather than
    // added.
    item->activate();
    EXPECT_TRUE(musicOffSetting());
    EXPECT_FALSE(AudioSoundUtil::shareAudioSound()->backgroundPlayer());
    EXPECT_EQ(shown(item->normalImage()), picture("muiscoff.png"));
    EXPECT_EQ(shown(item->selectedImage()), picture("muiscon.png"));
    EXPECT_EQ(item->childrenCount(), 2u);

    item->activate();
    EXPECT_FALSE(musicOffSetting());
    EXPECT_TRUE(musicPlays());
    EXPECT_EQ(shown(item->normalImage()), picture("muiscon.png"));
}

TEST_F(MusicSwitchTest, SwitchedOffTheItemShowsOffAndStaysSilentOnEnter) {
    // With background music turned off before the item is made, the item starts by showing the off
    // picture and stays silent on enter.
    AudioSoundUtil::setCanPlayBackgroundMusic(false);
    Ref<MusicMenu> item = MusicMenu::itemFromOnButton("muiscon.png", "muiscoff.png", "gameBg.wav");
    ASSERT_TRUE(item);
    EXPECT_EQ(shown(item->normalImage()), picture("muiscoff.png"));
    item->onEnterTransitionDidFinish();
    EXPECT_FALSE(AudioSoundUtil::shareAudioSound()->backgroundPlayer());

    AudioSoundUtil::setCanPlayBackgroundMusic(true);
    // The trailing false turns off autoPlayOnEnter, so entering plays nothing even with music
    // allowed.
    Ref<MusicMenu> quiet = MusicMenu::itemFromOnButton("muiscon.png", "muiscoff.png", "gameBg.wav", false);
    quiet->onEnterTransitionDidFinish();
    EXPECT_FALSE(AudioSoundUtil::shareAudioSound()->backgroundPlayer()) << "autoPlayOnEnter off";

    Ref<VXMenu> menu = MusicMenu::menuFromOnButton("muiscon.png", "muiscoff.png", "gameBg.wav");
    ASSERT_TRUE(menu);
    EXPECT_EQ(menu->childrenCount(), 1u);
    // A picture that does not exist gives no item.
    EXPECT_FALSE(MusicMenu::itemFromOnButton("missing.png", "muiscoff.png", "gameBg.wav"));
}

TEST_F(MusicSwitchTest, SpriteFormSwapsTheSpritesPictures) {
    Ref<VXSprite> on = VXSprite::spriteWithFile("muiscon.png"), off = VXSprite::spriteWithFile("muiscoff.png");
    // In the sprite form the given sprite becomes the normal image itself, and a tap swaps that
    // sprite's texture.
    Ref<MusicMenu> item = MusicMenu::itemFromOnButtonSprite(on, off, "gameBg.wav");
    ASSERT_TRUE(item);
    EXPECT_EQ(item->normalImage(), on.get());
    item->activate();
    EXPECT_EQ(shown(item->normalImage()), picture("muiscoff.png"));
    EXPECT_TRUE(musicOffSetting());
}

TEST_F(MusicSwitchTest, MusicButtonFlipsTheSwitchAndItsImage) {
    Ref<MusicButton> button = MusicButton::buttonWithsoundOnImage("muiscon.png", "muiscoff.png", "gameBg.wav");
    const Ref<UIImage> onImage = UIImage::imageNamed("muiscon.png"), offImage = UIImage::imageNamed("muiscoff.png");
    ASSERT_TRUE(onImage && offImage);
    EXPECT_EQ(button->buttonType(), UIButtonType::Custom);
    EXPECT_EQ(button->imageForState(UIControlStateNormal), onImage.get());
    // The button starts the music as soon as it is made.
    EXPECT_TRUE(musicPlays()) << "plays at once by default";
    button->sendActionsForControlEvents(UIControlEventTouchUpInside);
    EXPECT_TRUE(musicOffSetting());
    EXPECT_EQ(button->imageForState(UIControlStateNormal), offImage.get());
    EXPECT_FALSE(AudioSoundUtil::shareAudioSound()->backgroundPlayer());
    button->sendActionsForControlEvents(UIControlEventTouchUpInside);
    EXPECT_FALSE(musicOffSetting());
    EXPECT_EQ(button->imageForState(UIControlStateNormal), onImage.get());
    EXPECT_TRUE(musicPlays());

    // Both the allowed flag and the running player are cleared, so the new button has to start in
    // its off state.
    AudioSoundUtil::setCanPlayBackgroundMusic(false);
    AudioSoundUtil::stopBackgroundMusic();
    Ref<MusicButton> off = MusicButton::buttonWithsoundOnImage("muiscon.png", "muiscoff.png", "gameBg.wav");
    EXPECT_EQ(off->imageForState(UIControlStateNormal), offImage.get());
    EXPECT_FALSE(AudioSoundUtil::shareAudioSound()->backgroundPlayer());
}
