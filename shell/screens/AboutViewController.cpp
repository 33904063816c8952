/*
 * Builds the About screen in code and runs its feedback post. loadView lays out the header, the
 * form made by makeForm, the stored introduction and a notice, then may start an introduction
 * refresh. sumbitData checks the text and the network and then starts one asynchronous HttpRequest
 * held in post_. Its finish and fail callbacks clear post_ and hide the progress view. A non-null
 * post_ blocks a second send, and the post is cancelled when the screen leaves its navigation
 * stack or is destroyed. Starting an edit moves the form to the "Up" frames, and a background tap
 * puts it back.
 */
#include "shell/screens/AboutViewController.h"

#include "game/AppKey.h"
#include "platform/Log.h"
#include "platform/ui/ProgressHUD.h"
#include "platform/ui/UIAlertView.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UINavigationController.h"
#include "shell/services/AnalyticsHook.h"
#include "shell/services/AppsBoxStrings.h"
#include "shell/catalogue/ClientHelper.h"
#include "shell/catalogue/DataBaseUtil.h"
#include "shell/catalogue/FileManagerUtil.h"

namespace {
constexpr CGRect kSubmitFrame{{421, 172}, {51, 22}};
constexpr CGRect kFeedFrame{{291, 77}, {176, 82}};
constexpr CGRect kEmailFrame{{291, 170}, {126, 25}};
constexpr CGRect kSubmitUpFrame{{421, 125}, {51, 22}};
constexpr CGRect kFeedUpFrame{{291, 34}, {176, 82}};
constexpr CGRect kEmailUpFrame{{291, 125}, {126, 25}};
constexpr int kIntroRefreshMinutes = 10080;  // a week
constexpr double kPostTimeOutSeconds = 30;  // without traffic
constexpr const char* kFeedbackPath = "/api/feedback.php";

/// The length of UTF-8 text in UTF-16 units, as the phone counts a string's characters.
int utf16Length(const std::string& text) {
    int length = 0;
    // Each character is counted once, by its lead byte. For example, "é" (C3 A9) counts 1, and a
    // four-byte emoji (F0 ...) counts 2, matching its two UTF-16 units.
    for (unsigned char c : text) {
        if ((c & 0xC0) == 0x80) continue;  // continuation byte
        length += c >= 0xF0 ? 2 : 1;       // four-byte sequences are surrogate pairs
    }
    return length;
}

// A label with a clear background and a system font of fontSize, used for every fixed text on the
// screen.
Ref<UILabel> clearLabel(const std::string& text, CGRect frame, float fontSize) {
    Ref<UILabel> label = makeRef<UILabel>(frame);
    label->setText(text);
    label->setFont(UIFont::systemFontOfSize(fontSize));
    label->setBackgroundColor(UIColor::clearColor());
    return label;
}
}  // namespace

AboutViewController::AboutViewController() = default;

AboutViewController::~AboutViewController() {
    // Runs before the delegates and the button target are detached, because the post's callbacks
    // hold this as a raw pointer.
    cancelPost();
    if (feed_) feed_->setDelegate(nullptr);
    if (email_) email_->setDelegate(nullptr);
    if (submitButton_) submitButton_->removeTarget(this);
}

void AboutViewController::loadView() {
    Ref<UIView> root = makeRef<UIView>(CGRectMake(0, 0, 480, 320));
    setView(root.get());
    const std::string language = ClientHelper::getLocalLanguage();
    addHeader(root.get());
    // makeForm only creates the form views. They are added here and below, so their stacking
    // follows the order of the addSubview calls.
    makeForm();
    root->addSubview(submitButton_.get());
    addIntroduction(root.get(), language);
    Ref<UILabel> notice = clearLabel(appsBoxString("nimboloLegal"), CGRectMake(50, 300, 400, 20), 12);
    notice->setTextAlignment(UITextAlignment::Center);
    root->addSubview(notice.get());
    root->addSubview(email_.get());  // the fields lie on top of everything
    root->addSubview(feed_.get());
    // Starts after the stored introduction is already shown, so the text on screen comes from what
    // was stored when the view loaded.
    refreshIntroductionWhenDue(language);
}

void AboutViewController::addHeader(UIView* root) {
    Ref<UIImageView> background = makeRef<UIImageView>(CGRectMake(0, 0, 480, 320));
    background->setImage(UIImage::imageNamed("aboutBackground").get());
    background->setUserInteractionEnabled(true);
    root->addSubview(background.get());

    Ref<UIButton> back = UIButton::buttonWithType(UIButtonType::Custom);
    back->setFrame(CGRectMake(55, 3, 60, 24));
    back->setBackgroundImage(UIImage::imageNamed("backToBoxIndex").get(), UIControlStateNormal);
    // The back button pops this screen through goBack.
    back->addTarget(this, callfunc_selector(&AboutViewController::goBack), UIControlEventTouchUpInside);
    root->addSubview(back.get());

    root->addSubview(clearLabel(appsBoxString("nimboloName"), CGRectMake(110, 40, 130, 25), 18).get());
    root->addSubview(clearLabel(appsBoxString("nimboloSite"), CGRectMake(104, 70, 150, 20), 13).get());
    root->addSubview(clearLabel(appsBoxString("nimboloBusiness"), CGRectMake(104, 90, 150, 20), 13).get());
    root->addSubview(clearLabel(appsBoxString("feedName"), CGRectMake(346, 40, 120, 30), 16).get());
}

void AboutViewController::makeForm() {
    feed_ = makeRef<UITextView>(kFeedFrame);
    feed_->setBackgroundColor(UIColor::whiteColor());
    feed_->setFont(UIFont::systemFontOfSize(14));
    feed_->setCornerRadius(6);
    feed_->setClipsToBounds(true);
    feed_->setBorderColor(UIColor::grayColor());
    feed_->setBorderWidth(1);
    // With this controller as the delegate, textViewShouldBeginEditing moves the form up when
    // editing starts.
    feed_->setDelegate(this);

    email_ = makeRef<UITextField>(kEmailFrame);
    email_->setBackgroundColor(UIColor::clearColor());
    email_->setFont(UIFont::systemFontOfSize(12));
    email_->setBorderStyle(UITextBorderStyle::RoundedRect);
    email_->setKeyboardType(UIKeyboardType::EmailAddress);
    email_->setPlaceholder(appsBoxString("feedEmailTip"));
    // Same as for the feedback text: starting to edit the address moves the form up.
    email_->setDelegate(this);

    submitButton_ = UIButton::buttonWithType(UIButtonType::Custom);
    submitButton_->setFrame(kSubmitFrame);
    submitButton_->setBackgroundImage(UIImage::imageNamed("submit").get(), UIControlStateNormal);
    submitButton_->addTarget(this, callfunc_selector(&AboutViewController::sumbitData), UIControlEventTouchUpInside);
}

void AboutViewController::addIntroduction(UIView* root, const std::string& language) {
    intro_ = makeRef<UITextView>(CGRectMake(10, 125, 250, 160));
    intro_->setBackgroundColor(UIColor::clearColor());
    intro_->setFont(UIFont::systemFontOfSize(12));
    intro_->setEditable(false);
    // When no row is stored for language, the view stays empty. Stored text passes through
    // replaceCodeString before it is shown.
    if (Ref<NimboloIntro> intro = DataBaseUtil::shareDataBaseUtil()->getIntroByLanguage(language))
        intro_->setText(FileManagerUtil::replaceCodeString(intro->intro()));
    root->addSubview(intro_.get());
}

void AboutViewController::refreshIntroductionWhenDue(const std::string& language) {
    DataBaseUtil* store = DataBaseUtil::shareDataBaseUtil();
    // Wi-Fi is checked first, so the throttle is not consulted when offline. The key includes the
    // language, so each language has its own 10080-minute throttle.
    if (ClientHelper::checkIsWIFIAndReachable() &&
        store->isNeedUpdate(kIntroRefreshMinutes, "v_key_update_nimbolo_about_info_4_" + language))
        store->checkIntroIsUpdateByLanguage(language);
}

void AboutViewController::viewDidDisappear(bool) {
    // A screen that is only covered by another pushed screen still has its navigation controller,
    // so its post keeps running.
    if (!navigationController()) cancelPost();  // popped: nobody is left to read the answer
}

void AboutViewController::sumbitData() {
    const std::string text = feed_ ? feed_->text() : std::string();
    const int length = utf16Length(text);
    // The checks run in order: empty, too long, no network, already sending. For example, 501
    // units shows "sendIsTooLong" and exactly 500 passes. Bad input shows its message even while a
    // post is in flight.
    if (length == 0) return showMessage("sendIsNull");
    if (length > kMaxFeedbackLength) return showMessage("sendIsTooLong");
    if (!ClientHelper::isEnable3G() && !ClientHelper::isEnableWIFI()) return showMessage("networkTip");
    if (post_) return;  // the form is on its way already

    ProgressHUD::showHUDAddedTo(view(), true);
    // The post always goes to the English server, whatever the local language.
    post_ = HttpRequest::requestWithURL(ClientHelper::serverApiHostNameForLanguage("en") + kFeedbackPath);
    post_->setTimeOutSeconds(kPostTimeOutSeconds);
    post_->setPostValue("info", text);
    // An empty address is still sent as an empty "email" value.
    post_->setPostValue("email", email_ ? email_->text() : std::string());
    post_->setPostValue("appKey", ownApplicationKey());
    // Both callbacks hold this as a raw pointer; cancelPost in viewDidDisappear and the destructor
    // covers that.
    post_->setDidFinish([this](HttpRequest& request) { sendDataFinish(request); });
    post_->setDidFail([this](HttpRequest& request) { sendDataFail(request); });
    post_->startAsynchronous();
}

void AboutViewController::sendDataFinish(HttpRequest&) {
    // Keeps the controller alive to the end of the method while post_, the request that called
    // back, is released.
    Ref<AboutViewController> keep(this);
    post_ = nullptr;
    vxLog("%s", "Send Success.");
    ProgressHUD::hideHUDForView(view(), true);
    AnalyticsHook::event("FeedBack_Click", ClientHelper::getLocalLanguage());
    if (feed_) feed_->setText("");
    if (email_) email_->setText("");
    showMessage("sendSuccess");
}

void AboutViewController::sendDataFail(HttpRequest& request) {
    Ref<AboutViewController> keep(this);
    post_ = nullptr;
    ProgressHUD::hideHUDForView(view(), true);
    // The address and the reason only: the body holds the user's text and e-mail address.
    const std::string& reason = request.errorDescription();
    // An empty reason is logged as a fixed phrase, so the line always names a cause.
    vxLog("The feedback post to %s failed: %s", request.url().c_str(), reason.empty() ? "no reason given" : reason.c_str());
}

void AboutViewController::showMessage(const char* key) {
    // An alert with an empty title, the text of key and a single cancel button.
    makeRef<UIAlertView>("", appsBoxString(key), nullptr, appsBoxString("sendCancle"))->show();
}

void AboutViewController::cancelPost() {
    if (!post_) return;
    // post_ is cleared before cancel runs, so from then on sumbitData and cancelPost both see no
    // post.
    std::exchange(post_, nullptr)->cancel();
    // Hides without animation, and only when the view was loaded, so cancelling from the
    // destructor never asks for a view that was not loaded.
    if (isViewLoaded()) ProgressHUD::hideHUDForView(view(), false);
}

bool AboutViewController::textFieldShouldBeginEditing(UITextField*) {
    toUp();
    return true;
}

bool AboutViewController::textViewShouldBeginEditing(UITextView*) {
    toUp();
    return true;
}

// The "Up" frames keep each x and size and raise y: the button from 172 to 125, the text from 77
// to 34 and the address from 170 to 125. The null checks make calls before loadView do nothing.
void AboutViewController::toUp() {
    if (submitButton_) submitButton_->setFrame(kSubmitUpFrame);
    if (feed_) feed_->setFrame(kFeedUpFrame);
    if (email_) email_->setFrame(kEmailUpFrame);
}

void AboutViewController::recover() {
    if (submitButton_) submitButton_->setFrame(kSubmitFrame);
    if (feed_) feed_->setFrame(kFeedFrame);
    if (email_) email_->setFrame(kEmailFrame);
}

void AboutViewController::goBack() {
    // Does nothing when the screen is not in a navigation controller.
    if (UINavigationController* navigation = navigationController()) navigation->popViewControllerAnimated(true);
}

void AboutViewController::touchesBegan(const UITouchSet&, UIEvent*) { backgroundClick(nullptr); }

// sender is ignored. Both fields give up the keyboard before the frames go back.
void AboutViewController::backgroundClick(Object*) {
    if (feed_) feed_->resignFirstResponder();
    if (email_) email_->resignFirstResponder();
    recover();
}
