#pragma once
// The back-to-box badge of the game's title scene: a small vehicle (body) carrying a panda and
// an eye that leads back to the app box, and 408 points to its right a download-all sign with a
// bobbing key that opens the maker's full app list. The badge itself draws nothing; its parts
// are child sprites. It takes touches as a targeted, swallowing handler at priority 0 while it
// is on screen, and tints the part under a held finger grey.
#include "engine/core/VXSprite.h"
#include "engine/core/VXTouchDelegateProtocol.h"
#include "game/ShellServices.h"
#include "shell/services/ShellNotifications.h"


class BackToVell : public VXSprite, public VXTargetedTouchDelegate {
public:
    /// A new badge with its five parts; null when a part's picture cannot be loaded.
    static Ref<BackToVell> node();

    /// The plain sprite, then body, panda, eye, download sign and key from the bundle.
    bool init() override;

    /// Starts the three loops and registers for touches (priority 0, swallowing).
    void onEnter() override;
    /// Unregisters from the touch dispatcher.
    void onExit() override;

    /// The panda fades out over 10 s, forever.
    void pandaAction();
    /// The eye moves up to (5, 20) and back to (5, 14), a second each way, forever.
    void eyeAction();
    /// The key slides from (52, 18) to (52, 8) in a second while it fades in and out, then the
    /// loop starts again.
    void runKeyAction();

    /// True when the touch, in the badge's node space, lies in the rectangle of the sprite's
    /// texture size centred on its position (minimum edges inside, maximum edges outside).
    bool isTouchInSprite(VXSprite* sprite, UITouch* touch);

    /// Claims a touch that begins on the body or the download sign and tints that part grey.
    bool vxTouchBegan(UITouch* touch, UIEvent* event) override;
    /// Restores the part's colour; a touch still on the part acts as a tap.
    void vxTouchEnded(UITouch* touch, UIEvent* event) override;
    /// As vxTouchEnded.
    void vxTouchCancelled(UITouch* touch, UIEvent* event) override;

    /// Places the download sign at a point of the badge's parent.
    void setDownloadPosition(CGPoint point);

    BackToVellDelegate* delegate() const { return delegate_; }
    void setDelegate(BackToVellDelegate* delegate) { delegate_ = delegate; }

    VXSprite* body() const { return body_.get(); }
    VXSprite* eye() const { return eye_.get(); }
    VXSprite* panda() const { return panda_.get(); }
    VXSprite* download() const { return download_.get(); }
    VXSprite* key() const { return key_.get(); }
    /// The part the current touch began on, or null.
    VXSprite* touchedSprite() const { return touchedSprite_; }

private:
    void finishTouch(UITouch* touch);

    Ref<VXSprite> body_;                   // the vehicle, at (0, 0)
    Ref<VXSprite> eye_;                    // in the body, at (5, 14)
    Ref<VXSprite> panda_;                  // in the body, at (26, 17)
    Ref<VXSprite> download_;               // the download-all sign, at (408, 0)
    Ref<VXSprite> key_;                    // in the sign, at (52, 18)
    VXSprite* touchedSprite_ = nullptr;    // the part the current touch began on (a child, not retained)
    BackToVellDelegate* delegate_ = nullptr;  // the title scene; not retained
};
