#pragma once
// The game's title layer: a painted background, grass, a waving panda, the title word in the
// device's language and a rocking PLAY button, with the shell's back-to-box badge, update badge,
// banner and title music. PLAY flies the word, the panda and the button out and then replaces
// the scene with the play scene.
#include "engine/core/VXLayer.h"
#include "engine/core/VXMenuItem.h"
#include "engine/core/VXSprite.h"
#include "game/MainSceneDelegate.h"
#include "game/ShellServices.h"

#include <string>

class VXScene;

class MainScene : public VXLayer, public BackToVellDelegate {
public:
    VX_NODE_FACTORY(MainScene)

    /// A new scene holding a new title layer (without a delegate).
    static Ref<VXScene> shareScene();
    /// A new scene holding a new title layer that reports to delegate (not retained; may be null).
    static Ref<VXScene> sceneWithDelegate(MainSceneDelegate* delegate);
    /// The title picture's file name: "word_<suffix>.png", the suffix being the localized
    /// "suffix" string ("word_.png" when it is missing).
    static std::string titleWordFile();

    ~MainScene() override;
    /// Builds the children, starts the panda's wave and PLAY's rocking, adds the back-to-box
    /// badge and shows the update badge.
    bool init() override;

    /// The panda waves for ever: xiongmao1, 2, 1, 3 at 0.3 s a frame.
    void doAnimation();
    /// PLAY rocks for ever between 10 and -10 degrees.
    void playAni();
    /// PLAY's action: starts the fly-out at the next action step, once.
    void goToNext(Object* sender);
    /// Flies the word, the panda and PLAY out in 2 s, then calls nextCall2.
    void nextCall(Object* node, void* data);
    /// Hides the update badge and replaces the running scene with the play scene.
    void nextCall2(Object* node, void* data);
    /// The badge's body was tapped: hides the update badge and tells the delegate.
    void backButtonClick() override;

    /// Asks for the banner and starts the title music.
    void onEnterTransitionDidFinish() override;
    /// Hides the banner.
    void onExit() override;

    VXSprite* bgsp() const { return bgsp_.get(); }
    VXSprite* cao() const { return cao_.get(); }
    VXSprite* word() const { return word_.get(); }
    VXSprite* xiongmao() const { return xiongmao_.get(); }
    VXMenuItemImage* nextButton() const { return nextButton_.get(); }
    /// True while the fly-out runs.
    bool isFlyingOut() const { return flag_; }
    MainSceneDelegate* delegate() const { return delegate_; }
    /// Receives backtovell; not retained.
    void setDelegate(MainSceneDelegate* delegate) { delegate_ = delegate; }

private:
    /// Adds a sprite of file with its anchor, position and z; null (nothing added) when the file is missing.
    Ref<VXSprite> addSprite(const std::string& file, CGPoint anchor, CGPoint position, int z);
    /// Adds the menu holding the PLAY button.
    void addPlayButton();
    /// Lets go of the title's sprites and the pictures only they used.
    void releasePictures();

    Ref<VXSprite> bgsp_;                 // background
    Ref<VXSprite> cao_;                  // grass
    Ref<VXSprite> word_;                 // localized title word
    Ref<VXSprite> xiongmao_;             // waving panda
    Ref<VXMenuItemImage> nextButton_;    // PLAY
    bool flag_ = false;                  // the fly-out runs; PLAY is ignored
    MainSceneDelegate* delegate_ = nullptr;  // receives backtovell; not retained
};
