/*
 * Keeps one badge button for the catalogue record of an app key. showUpdateByAppKey reloads the
 * record, checks for a newer version, then places or re-shows the badge in the key window's
 * topmost view. When the topmost view changes, the old badge is dropped first. Tapping the badge
 * opens an alert whose confirm button posts the download notification with the record's store
 * address and id. The instance is both the button's target and the alert's delegate, so the
 * destructor detaches it from the button.
 */
#include "shell/services/UpdateUtil.h"

#include "platform/Bundle.h"
#include "platform/Log.h"
#include "platform/NotificationCenter.h"
#include "platform/Parse.h"
#include "platform/Value.h"
#include "platform/ui/UIImage.h"
#include "platform/ui/UIWindow.h"
#include "shell/services/AppsBoxStrings.h"
#include "shell/catalogue/ClientHelper.h"
#include "shell/catalogue/DataBaseUtil.h"
#include "shell/catalogue/FileManagerUtil.h"

#include <utility>

namespace {
// A plain pointer rather than a function-local static, so that purge can release the instance and
// a later call can make a new one.
UpdateUtil* shared = nullptr;

/// The key window's topmost subview, or null.
UIView* topmostView() {
    UIWindow* window = UIWindow::keyWindow();
    if (!window || window->subviews().empty()) return nullptr;
    // The last subview is the one drawn above its siblings.
    return window->subviews().back().get();
}
}  // namespace

UpdateUtil* UpdateUtil::shareUpdateUtil() {
    if (!shared) shared = new UpdateUtil();
    return shared;
}

void UpdateUtil::purgeSharedUpdateUtil() {
    // shared is cleared before release, so shareUpdateUtil can never answer the released instance.
    if (shared) std::exchange(shared, nullptr)->release();
}

UpdateUtil::~UpdateUtil() {
    if (updateButton_) updateButton_->removeTarget(this);
}

bool UpdateUtil::updateExists() const {
    if (!app_ || app_->appVersion().empty() || app_->updateTip().empty()) return false;
    // Both versions are compared as floats. Example: bundle "1.2" against record "1.3" shows the
    // badge, but "1.10" reads as 1.1 and counts as older than "1.9".
    float bundleVersion = Bundle::mainBundle().objectForInfoDictionaryKey("CFBundleVersion").floatValue();
    return bundleVersion < parseFloat(app_->appVersion());
}

void UpdateUtil::showUpdateByAppKey(const std::string& appKey, CGPoint position) {
    // The key and position are stored before any check, so showUpdate can retry with them later.
    appKey_ = appKey;
    point_ = position;
    app_ = DataBaseUtil::shareDataBaseUtil()->getDataFromLocalByKeyAndLanguage(appKey, ClientHelper::getLocalLanguage());
    if (!updateExists()) return;

    UIView* top = topmostView();
    if (!top) return;
    if (top != showView_.get()) {
        forgetButton();
        showView_ = top;
    }
    // An existing badge is only unhidden and keeps the frame it was given when made, even if the
    // position has changed.
    if (updateButton_) {
        updateButton_->setHidden(false);
        return;
    }
    const std::string path = Bundle::mainBundle().pathForResource("appsbox_new", "png");
    if (path.empty()) {
        vxLog("UpdateUtil: no picture appsbox_new.png in the bundle");
        return;
    }
    Ref<UIImage> image = UIImage::imageWithContentsOfFile(path);
    if (!image) return;  // the picture reader has logged why
    Ref<UIButton> button = UIButton::buttonWithType(UIButtonType::Custom);
    button->setBackgroundImage(image.get(), UIControlStateNormal);
    CGSize size = image->size();
    // The badge is centred on point_. Example: a 40×20 picture at (100, 50) gets the frame (80,
    // 40, 40, 20).
    button->setFrame(CGRectMake(point_.x - size.width / 2, point_.y - size.height / 2, size.width, size.height));
    showView_->addSubview(button.get());
    button->addTarget(this, callfunc_selector(&UpdateUtil::showUpdateMessage), UIControlEventTouchUpInside);
    updateButton_ = std::move(button);
}

void UpdateUtil::forgetButton() {
    if (!updateButton_) return;
    updateButton_->removeTarget(this);
    updateButton_->removeFromSuperview();
    updateButton_ = nullptr;
}

void UpdateUtil::hideUpdate() {
    if (updateButton_) updateButton_->setHidden(true);
}

void UpdateUtil::showUpdate() {
    if (updateButton_ && showView_ && topmostView() == showView_.get()) {
        updateButton_->setHidden(false);
        showView_->bringSubviewToFront(updateButton_.get());
        return;
    }
    // A copy is taken because showUpdateByAppKey assigns appKey_ from its parameter.
    std::string key = appKey_;
    showUpdateByAppKey(key, point_);
}

void UpdateUtil::showUpdateMessage() {
    if (!app_ || app_->updateTip().empty()) return;
    Ref<UIAlertView> alert =
        makeRef<UIAlertView>(appsBoxString("update_title"), FileManagerUtil::replaceCodeString(app_->updateTip()), this,
                             appsBoxString("update_cancel"), std::vector<std::string>{appsBoxString("update_submit")});
    alert->show();
}

void UpdateUtil::alertViewClickedButtonAtIndex(UIAlertView*, int buttonIndex) {
    // Index 0 is the cancel button and index 1 is the single "update_submit" button.
    if (buttonIndex != 1 || !app_) return;
    postDownloadToAppstore(app_->appUrl(), app_->storeID());
}
