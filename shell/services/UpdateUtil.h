#pragma once
// The "new version" prompt over the game's title scene. When the catalogue's record of the
// application has an update tip and a version above the bundle's CFBundleVersion (both read as
// numbers), a small "appsbox_new" badge sits in the key window's topmost view; tapping it opens
// an alert with the tip, whose confirm button asks the box home to open the store page
// ("Download_To_Appstore_Notification" with "store_url" and "store_id"). One shared instance;
// main thread only.
#include "game/ShellServices.h"
#include "platform/Geometry.h"
#include "platform/Object.h"
#include "platform/ui/UIAlertView.h"
#include "platform/ui/UIButton.h"
#include "shell/catalogue/SingleApp.h"
#include "shell/services/ShellNotifications.h"

#include <string>


class UpdateUtil : public Object, public UpdateService, public UIAlertViewDelegate {
public:
    /// The shared instance, made on first call.
    static UpdateUtil* shareUpdateUtil();
    /// Frees the shared instance (tests).
    static void purgeSharedUpdateUtil();

    /// Reads the record of the key in the current language and shows the badge centred on
    /// position in the key window's topmost view when an update exists.
    void showUpdateByAppKey(const std::string& appKey, CGPoint position) override;
    /// Hides the badge when there is one (it is kept for the next showing).
    void hideUpdate() override;
    /// Unhides the badge and brings it to the front when its view is still the topmost one;
    /// otherwise shows it again for the remembered key and position.
    void showUpdate();
    /// The badge's action: an alert with the decoded update tip.
    void showUpdateMessage();
    /// The confirm button (index 1) posts kDownloadToAppstoreNotification; cancel does nothing.
    void alertViewClickedButtonAtIndex(UIAlertView* alertView, int buttonIndex) override;

    UIView* showView() const { return showView_.get(); }
    UIButton* updateButton() const { return updateButton_.get(); }
    const std::string& appKey() const { return appKey_; }
    CGPoint point() const { return point_; }
    SingleApp* app() const { return app_.get(); }

private:
    UpdateUtil() = default;
    ~UpdateUtil() override;

    /// True when the record offers a version newer than the bundle's, with a tip to show.
    bool updateExists() const;
    /// Takes the badge out of its view and forgets it.
    void forgetButton();

    Ref<UIView> showView_;       // the view the badge was placed in; held so a new view at the
                                 // same address is never taken for it
    Ref<UIButton> updateButton_;  // the badge, or null
    std::string appKey_;          // the key asked for
    CGPoint point_{};             // the badge's centre in showView's coordinates
    Ref<SingleApp> app_;          // the catalogue record of appKey in the current language
};
