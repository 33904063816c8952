/*
 * Shows the shop's web page in a modal screen, with a walking panda over it until the first page
 * finishes loading. initTmall reads the shop address from the shared keychain item of the current
 * language and passes it to initWithUrl. That call builds the background, toolbar, title, a hidden
 * web view and the panda, then starts the load and the walk. The controller is the web view's
 * delegate: every callback refreshes the back and forward buttons, and the first finished load
 * reveals the page and removes the panda. After that, loads show a progress overlay. initWithUrl
 * posts the rest-time stop notification and begins an analytics page; the destructor posts start
 * and ends the page.
 */
#include "shell/screens/TmallViewController.h"

#include "platform/Log.h"
#include "platform/NotificationCenter.h"
#include "platform/ui/ProgressHUD.h"
#include "shell/services/AnalyticsHook.h"
#include "shell/catalogue/ClientHelper.h"
#include "shell/services/RestTimeScheduler.h"
#include "shell/catalogue/SharedKeychainItems.h"
#include "shell/views/AnimationFrames.h"

#include <string>

namespace {
// The frame animation and the move of one step both take this long, and animationDidStop is
// rescheduled at the same interval, so each step begins as the previous one ends.
constexpr double kWalkStep = 1.2;           // seconds per panda step
constexpr CGPoint kPandaRight{350, 160};    // where even steps start
constexpr CGPoint kPandaLeft{250, 160};     // where odd steps start
constexpr const char* kPandaFrames = "tmall_welcome_%d.png";
constexpr const char* kPageName = "baby_mall";

Ref<UIImageView> bundleImageView(const char* name, CGRect frame) {
    Ref<UIImageView> view = makeRef<UIImageView>(frame);
    view->setImage(UIImage::imageNamed(name).get());
    return view;
}
}  // namespace

Ref<TmallViewController> TmallViewController::tmallViewController() {
    return create<TmallViewController>(&TmallViewController::initTmall);
}

Ref<TmallViewController> TmallViewController::viewControllerWithUrl(const std::string& url) {
    return create<TmallViewController>(&TmallViewController::initWithUrl, url);
}

TmallViewController::TmallViewController() = default;

TmallViewController::~TmallViewController() {
    // Drops the pending walk step, whose closure captures this without a reference.
    MainLoop::current().cancelPreviousPerformRequests(this);
    if (activityView_) activityView_->stopAnimating();
    if (tmallWebView_) {
        // The web view loses its delegate before its load is stopped, so it no longer calls back
        // into this controller.
        tmallWebView_->setDelegate(nullptr);
        tmallWebView_->stopLoading();
    }
    // Buttons that outlive the controller no longer target it.
    for (UIButton* button : {backItem_.get(), nextItem_.get(), refreshItem_.get(), homeItem_.get(), closeItem_.get()})
        if (button) button->removeTarget(this);
    // Only initWithUrl sets counterStopped_, so a controller that never initialised posts no start
    // notification and ends no page, keeping stop and start paired.
    if (!counterStopped_) return;
    AnalyticsHook::endPage(kPageName);
    NotificationCenter::defaultCenter().postNotification(RestTimeScheduler::kTimeStartNotification);
}

bool TmallViewController::initTmall() {
    KeychainItemWrapper item = SharedKeychainItems::shopItem(ClientHelper::getLocalLanguage());
    return initWithUrl(item.stringForKey(KeychainItemWrapper::Field::Label));
}

bool TmallViewController::initWithUrl(const std::string& url) {
    // A second init would post a second stop notification and rebuild the views, so it is refused.
    if (counterStopped_) return false;  // initialised once
    homePage_ = url;
    counterStopped_ = true;
    NotificationCenter::defaultCenter().postNotification(RestTimeScheduler::kTimeStopNotification);

    UIView* root = view();
    root->addSubview(bundleImageView("tmall_bg.png", CGRectMake(0, 0, 480, 320)).get());
    UIView* toolbar = addToolbar(root);
    addTitle(root);
    tmallWebView_ = makeRef<UIWebView>(CGRectMake(0, 35, 480, 285));
    tmallWebView_->setBackgroundColor(UIColor::clearColor());
    tmallWebView_->setScalesPageToFit(true);
    tmallWebView_->setDelegate(this);
    tmallWebView_->setHidden(true);
    // The web view goes below the toolbar, so the toolbar's buttons stay on top of the page.
    root->insertSubviewBelowSubview(tmallWebView_.get(), toolbar);
    panda_ = bundleImageView("tmall_welcome_5.png", CGRectMake(0, 0, 220, 165));
    panda_->setCenter({400, 200});
    root->addSubview(panda_.get());
    // The load starts once the panda is there, so the first load is known to run behind it.
    tmallWebView_->loadRequest(homePage_);
    // Runs the first step at once; each call schedules the next one.
    animationDidStop();

    AnalyticsHook::event("Vell_To_Tmall");
    AnalyticsHook::beginPage(kPageName);
    return true;
}

UIView* TmallViewController::addToolbar(UIView* root) {
    Ref<UIImageView> toolbar = bundleImageView("tmall_toolbar.png", CGRectMake(0, 0, 480, 40));
    toolbar->setUserInteractionEnabled(true);
    root->addSubview(toolbar.get());
    struct Item {
        Ref<UIButton> TmallViewController::*field;
        const char* image;
        void (TmallViewController::*action)();
        float x;  // centre; y is 20
    };
    const Item items[] = {
        {&TmallViewController::backItem_, "tmall_back_on.png", &TmallViewController::goBack, 20},
        {&TmallViewController::nextItem_, "tmall_next_on.png", &TmallViewController::goNext, 60},
        {&TmallViewController::refreshItem_, "tmall_refresh_on.png", &TmallViewController::goRefresh, 100},
        {&TmallViewController::homeItem_, "tmall_home_on.png", &TmallViewController::goHome, 140},
        {&TmallViewController::closeItem_, "tmall_close_on.png", &TmallViewController::goClose, 460},
    };
    for (const Item& item : items) {
        // The pointer to member stores each new button in its own field, which the destructor and
        // updateHistoryButtons use.
        Ref<UIButton>& button = this->*item.field;
        button = buttonWithImage(item.image, this, callfunc_selector(item.action));
        button->setCenter({item.x, 20});
        toolbar->addSubview(button.get());
    }
    activityView_ = makeRef<UIActivityIndicatorView>(UIActivityIndicatorViewStyle::Gray);
    activityView_->setCenter({165, 20});
    toolbar->addSubview(activityView_.get());
    activityView_->startAnimating();
    // Back and forward stay disabled until the web view reports history.
    backItem_->setEnabled(false);
    nextItem_->setEnabled(false);
    return toolbar.get();
}

void TmallViewController::addTitle(UIView* root) {
    titleItem_ = makeRef<UILabel>(CGRectMake(170, 0, 280, 40));
    titleItem_->setTextAlignment(UITextAlignment::Center);
    titleItem_->setFont(UIFont::fontWithName("Helvetica-Bold", 14));
    // The slate grey (113, 120, 129) darkened, same hue, until it reads at 4.5:1 against every
    // row of the orange-red toolbar, down to its darkest bottom edge.
    titleItem_->setTextColor(UIColor::colorWithRed(21 / 255.0f, 22 / 255.0f, 24 / 255.0f, 1));
    titleItem_->setShadowColor(UIColor::whiteColor());
    titleItem_->setShadowOffset({0, 0.5f});
    titleItem_->setBackgroundColor(UIColor::clearColor());
    root->addSubview(titleItem_.get());
}

Ref<UIButton> TmallViewController::buttonWithImage(const std::string& imageName, Object* target, SEL_CallFunc action) {
    Ref<UIButton> button = UIButton::buttonWithType(UIButtonType::Custom);
    button->setImage(UIImage::imageNamed(imageName).get(), UIControlStateNormal);
    button->addTarget(target, action, UIControlEventTouchUpInside);
    button->setFrame(CGRectMake(0, 0, 40, 30));
    return button;
}

void TmallViewController::goBack() {
    if (tmallWebView_) tmallWebView_->goBack();
}

void TmallViewController::goNext() {
    if (tmallWebView_) tmallWebView_->goForward();
}

void TmallViewController::goRefresh() {
    if (tmallWebView_) tmallWebView_->reload();
}

void TmallViewController::goHome() {
    if (tmallWebView_) tmallWebView_->loadRequest(homePage_);
}

void TmallViewController::goClose() {
    MainLoop::current().cancelPreviousPerformRequests(this);
    dismissModalViewControllerAnimated(true);
}

void TmallViewController::updateHistoryButtons() {
    if (!tmallWebView_) return;
    backItem_->setEnabled(tmallWebView_->canGoBack());
    nextItem_->setEnabled(tmallWebView_->canGoForward());
}

// Every request is allowed; the call only refreshes the history buttons.
bool TmallViewController::webViewShouldStartLoadWithRequest(UIWebView*, const std::string& url, UIWebViewNavigationType) {
    updateHistoryButtons();
    vxLog("shouldStartLoadWithRequest : %s", url.c_str());
    return true;
}

void TmallViewController::webViewDidStartLoad(UIWebView*) {
    vxLog("webViewDidStartLoad");
    updateHistoryButtons();
    // While the panda is shown, that is until the first load finishes, it is the only load
    // indicator: no overlay, no spinner restart, no title.
    if (panda_) return;
    showProgressOverlay();
    activityView_->startAnimating();
    // At start the document may still be the previous page, so webViewDidFinishLoad sets the title
    // again.
    titleItem_->setText(tmallWebView_->stringByEvaluatingJavaScriptFromString("document.title"));
}

void TmallViewController::showProgressOverlay() {
    // A load that cuts another short ends the first without a callback, so the first load's
    // overlay (shown or still fading out) is shown again instead of stacking a second one.
    if (ProgressHUD* hud = ProgressHUD::HUDForView(view())) return hud->show(true);
    Ref<ProgressHUD> hud = ProgressHUD::showHUDAddedTo(view(), true);
    // The overlay lets touches through, so the toolbar stays usable during a load.
    hud->setUserInteractionEnabled(false);
}

void TmallViewController::webViewDidFinishLoad(UIWebView* webView) {
    updateHistoryButtons();
    titleItem_->setText(webView->stringByEvaluatingJavaScriptFromString("document.title"));
    vxLog("webViewDidFinishLoad : %s", webView->currentURL().c_str());
    // Reveals the web view, which has been hidden since init.
    webView->setHidden(false);
    hidePandaAnimation();
    activityView_->stopAnimating();
    ProgressHUD::hideHUDForView(view(), true);
}

void TmallViewController::webViewDidFailLoadWithError(UIWebView* webView, const std::string& error) {
    vxLog("didFailLoadWithError : %s (%s)", webView->failingURL().c_str(), error.empty() ? "no reason given" : error.c_str());
    // Hides only the overlay; after a failed first load the panda keeps walking and the web view
    // stays hidden.
    ProgressHUD::hideHUDForView(view(), true);
}

void TmallViewController::hidePandaAnimation() {
    if (!panda_) return;
    // Cancelling the scheduled step ends the walk; animation() also returns early once panda_ is
    // null.
    MainLoop::current().cancelPreviousPerformRequests(this);
    panda_->stopAnimating();
    panda_->removeFromSuperview();
    panda_ = nullptr;
}

void TmallViewController::animation() {
    if (!panda_) return;
    // Example: step 0 walks from (350,160) to (250,160) and step 1 walks back, so the panda paces
    // between the two points with frames chosen by parity.
    const bool even = animationNum_ % 2 == 0;
    if (!even) panda_->stopAnimating();
    const CGPoint from = even ? kPandaRight : kPandaLeft;
    const CGPoint to = even ? kPandaLeft : kPandaRight;
    std::vector<Ref<UIImage>> frames;
    panda_->setCenter(from);
    panda_->setAnimationImages(getAnimateArray(frames, kPandaFrames, even ? 1 : 3, even ? 2 : 4, 6, UIImage::imageNamed));
    panda_->setAnimationDuration(kWalkStep);
    panda_->setAnimationRepeatCount(1);
    panda_->startAnimating();
    // The closure holds its own reference, so the move can finish even after hidePandaAnimation
    // clears panda_.
    Ref<UIImageView> panda = panda_;
    UIView::animateWithDuration(kWalkStep, 0, UIViewAnimationCurve::Linear, [panda, to] { panda->setCenter(to); });
    ++animationNum_;
}

void TmallViewController::animationDidStop() {
    animation();
    // Registered with this as owner, so cancelPreviousPerformRequests(this) in goClose,
    // hidePandaAnimation or the destructor breaks the chain.
    MainLoop::current().performAfterDelay(this, kWalkStep, [this] { animationDidStop(); });
}
