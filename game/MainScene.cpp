/*
 * Builds the title layer in init and keeps the panda waving and PLAY rocking with repeat-forever
 * actions. Leaving the title takes three steps: goToNext sets flag_ and schedules nextCall through
 * an instant action; nextCall starts the 2 s fly-outs and chains nextCall2 after the button's
 * move; nextCall2 frees the title's sprites and textures and replaces the scene with the play
 * scene. Any sprite member is null when its image is missing, and every step checks for that. The
 * banner and music start when the enter transition finishes, the banner is hidden on exit, and
 * taps on the back-to-box badge go to the delegate.
 */
#include "game/MainScene.h"

#include "engine/core/VXActionComposite.h"
#include "engine/core/VXActionEase.h"
#include "engine/core/VXActionInstant.h"
#include "engine/core/VXActionProperty.h"
#include "engine/core/VXAnimate.h"
#include "engine/core/VXAnimation.h"
#include "engine/core/VXDirector.h"
#include "engine/core/VXMenu.h"
#include "engine/core/VXMenuItem.h"
#include "engine/core/VXScene.h"
#include "engine/core/VXSprite.h"
#include "engine/core/VXSpriteFrame.h"
#include "engine/core/VXTextureCache.h"
#include "game/AppKey.h"
#include "game/DesignUnits.h"
#include "game/Scene1.h"
#include "platform/Bundle.h"

namespace {
constexpr float kFlyOutSeconds = 2.0f;
// The fly-out offsets, in design units of a 1024-wide window.
constexpr float kWordFlyOut = -708, kPandaFlyOut = 595, kPlayFlyOut = -430;
// Frame order 1, 2, 1, 3, after which the loop goes back to frame 1.
const char* const kPandaFrames[] = {"xiongmao1.png", "xiongmao2.png", "xiongmao1.png", "xiongmao3.png"};
// Four frames at 0.3 s each make one wave last 1.2 s.
constexpr float kPandaFrameDelay = 0.3f;
// PLAY starts tilted at 10 degrees, turns by -20 over 1 s to -10 degrees, then turns +20 back, so
// one full swing takes 2 s.
constexpr float kPlayTilt = 10, kPlaySwing = 20, kPlaySwingSeconds = 1.0f;
}  // namespace

// With no delegate, a tap on the badge only hides the update badge.
Ref<VXScene> MainScene::shareScene() { return sceneWithDelegate(nullptr); }

Ref<VXScene> MainScene::sceneWithDelegate(MainSceneDelegate* delegate) {
    Ref<VXScene> scene = VXScene::node();
    Ref<MainScene> layer = MainScene::node();
    // When the layer cannot be made, the scene is still answered, but it is empty.
    if (!layer) return scene;
    layer->setDelegate(delegate);
    scene->addChild(layer);
    return scene;
}

std::string MainScene::titleWordFile() {
    // When the localized "suffix" string is missing, the suffix is empty and the file is
    // "word_.png".
    std::string suffix = Bundle::mainBundle().lookupLocalizedString("suffix").value_or("");
    return "word_" + suffix + ".png";
}

MainScene::~MainScene() {
    // Stops the panda's and PLAY's repeat-forever actions when the layer is destroyed.
    if (xiongmao_) xiongmao_->stopAllActions();
    if (nextButton_) nextButton_->stopAllActions();
}

bool MainScene::init() {
    if (!VXLayer::init()) return false;
    // The background is anchored at its bottom-left corner at the origin. The grass is anchored at
    // its top-left corner at y 320.
    bgsp_ = addSprite("mainbg.png", CGPointMake(0, 0), CGPointMake(0, 0), 1);
    cao_ = addSprite("cao.png", CGPointMake(0, 1), CGPointMake(0, 320), 100);
    xiongmao_ = addSprite("xiongmao1.png", CGPointMake(0, 1), CGPointMake(250, 300), 50);
    word_ = addSprite(titleWordFile(), CGPointMake(0.5f, 0.5f), CGPointMake(170, 170), 50);
    addPlayButton();
    doAnimation();
    playAni();
    // Cleared after the setup, so the first tap on PLAY is accepted.
    flag_ = false;
    // The badge is made with this layer, which receives its taps through backButtonClick.
    if (Ref<VXNode> badge = makeBackToVellBadge(this)) {
        badge->setPosition(CGPointMake(30, 300));
        addChild(badge, 100);
    }
    updateService().showUpdateByAppKey(ownApplicationKey(), CGPointMake(135, 295));
    return true;
}

Ref<VXSprite> MainScene::addSprite(const std::string& file, CGPoint anchor, CGPoint position, int z) {
    Ref<VXSprite> sprite = VXSprite::spriteWithFile(file);
    if (!sprite) return nullptr;
    sprite->setAnchorPoint(anchor);
    sprite->setPosition(position);
    addChild(sprite, z);
    return sprite;
}

void MainScene::addPlayButton() {
    // A tap on the item calls goToNext.
    nextButton_ = VXMenuItemImage::itemFromNormalImage("PLAY.png", "PLAY.png", this, menu_selector(&MainScene::goToNext));
    if (!nextButton_) return;
    Ref<VXMenu> menu = VXMenu::menuWithItems({nextButton_.get()});
    menu->setPosition(CGPointMake(140, 80));
    addChild(menu, 1);
}

void MainScene::doAnimation() {
    if (!xiongmao_) return;
    std::vector<Ref<VXSpriteFrame>> frames;
    for (const char* file : kPandaFrames) {
        Ref<VXTexture2D> texture = VXTextureCache::sharedTextureCache()->addImage(file);
        // A frame whose image is missing is skipped, and the wave plays only the frames that
        // loaded.
        if (!texture) continue;
        CGSize size = texture->contentSize();
        frames.push_back(VXSpriteFrame::frameWithTexture(texture, CGRectMake(0, 0, size.width, size.height)));
    }
    Ref<VXAnimation> animation = VXAnimation::animationWithFrames(frames, kPandaFrameDelay);
    xiongmao_->runAction(VXRepeatForever::actionWithAction(VXAnimate::actionWithAnimation(animation)));
}

void MainScene::playAni() {
    if (!nextButton_) return;
    nextButton_->setRotation(kPlayTilt);
    Ref<VXSequence> swing = VXSequence::actionOne(
        VXEaseSineInOut::actionWithAction(VXRotateBy::actionWithDuration(kPlaySwingSeconds, -kPlaySwing)),
        VXEaseSineInOut::actionWithAction(VXRotateBy::actionWithDuration(kPlaySwingSeconds, kPlaySwing)));
    nextButton_->runAction(VXRepeatForever::actionWithAction(swing));
}

void MainScene::goToNext(Object*) {
    // flag_ blocks repeated taps until nextCall2 clears it.
    if (flag_) return;
    flag_ = true;
    Ref<VXNode> carrier = word_ ? static_cast<VXNode*>(word_.get()) : this;  // the step comes from an action
    // The instant action runs on the director's action step, so nextCall starts after the menu's
    // tap handling has returned.
    carrier->runAction(VXCallFuncND::actionWithTarget(this, callfuncND_selector(&MainScene::nextCall), nullptr));
}

void MainScene::nextCall(Object*, void*) {
    if (word_) word_->runAction(VXMoveBy::actionWithDuration(kFlyOutSeconds, designPoint(kWordFlyOut, 0)));
    if (xiongmao_) xiongmao_->runAction(VXMoveBy::actionWithDuration(kFlyOutSeconds, designPoint(kPandaFlyOut, 0)));
    // Only the button's sequence carries the callback. All three moves last the same 2 s, and
    // nextCall2 runs once, after the button's move ends.
    Ref<VXSequence> buttonOut = VXSequence::actionOne(
        VXMoveBy::actionWithDuration(kFlyOutSeconds, designPoint(kPlayFlyOut, 0)),
        VXCallFuncND::actionWithTarget(this, callfuncND_selector(&MainScene::nextCall2), nullptr));
    // Without a button, the layer itself runs the move and the callback, so nextCall2 still runs
    // after 2 s.
    VXNode* carrier = nextButton_ ? static_cast<VXNode*>(nextButton_.get()) : this;
    carrier->runAction(buttonOut);
}

void MainScene::nextCall2(Object*, void*) {
    updateService().hideUpdate();
    // Cleared here, so if this layer keeps running, PLAY works again.
    flag_ = false;
    releasePictures();
    // When the play scene cannot be made, nothing replaces the running scene, and the title stays
    // with no children.
    if (Ref<VXScene> next = Scene1::shareScene()) VXDirector::sharedDirector()->replaceScene(next);
}

void MainScene::releasePictures() {
    // This step runs in the director's tick, and the frame it belongs to already shows the
    // panorama: the title is never drawn again, so its pictures go before the panorama's are
    // loaded and the two sets are never held at once.
    Ref<MainScene> self(this);  // the button whose action calls this goes with the children
    // Removes every child along with its actions and scheduled callbacks.
    removeAllChildrenWithCleanup(true);
    bgsp_ = nullptr;
    cao_ = nullptr;
    word_ = nullptr;
    xiongmao_ = nullptr;
    nextButton_ = nullptr;
    // Runs after the sprite references are dropped, so the title's textures are no longer held by
    // this layer when the cache is swept.
    VXTextureCache::sharedTextureCache()->removeUnusedTextures();
}

void MainScene::backButtonClick() {
    updateService().hideUpdate();
    // The delegate is not retained. When it is null, the tap only hides the update badge.
    if (delegate_) delegate_->backtovell();
}

void MainScene::onEnterTransitionDidFinish() {
    VXLayer::onEnterTransitionDidFinish();
    bannerService().requestADViewWithSize(0, CGPointMake(80, -5));
    soundService().playBackgroundMusic("welcomeBg.mp3");
}

void MainScene::onExit() {
    // The banner is hidden before the base class runs its own exit steps.
    bannerService().hideADView(true);
    VXLayer::onExit();
}
