#pragma once
// A small browser for the maker's shop page (or the own ad's page): a toolbar with back,
// forward, reload, home and close, the page title and a spinning wheel over a web view. The
// page stays hidden while a panda walks to and fro until the first load has finished; after
// that every load shows a progress overlay. The play-time counter of the rest reminder is
// stopped while the browser exists and started again, once, when it goes. Only http and https
// pages are loaded. The box home presents it modally.
#include "platform/MainLoop.h"
#include "platform/ui/UIActivityIndicatorView.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIViewController.h"
#include "platform/ui/UIWebView.h"

#include <string>

class TmallViewController : public UIViewController, public UIWebViewDelegate {
public:
    /// A browser on the shop page stored in the shared shop-link item of the current language.
    static Ref<TmallViewController> tmallViewController();
    /// A browser on url.
    static Ref<TmallViewController> viewControllerWithUrl(const std::string& url);

    TmallViewController();
    /// Starts the play-time counter again and cancels the pending walk steps.
    ~TmallViewController() override;

    /// initWithUrl with the shop page of the shared shop-link item of the current language.
    bool initTmall();
    /// Stops the play-time counter, builds the browser and starts loading url behind the walking panda.
    bool initWithUrl(const std::string& url);

    /// A custom button of 40 x 30 showing the bundle image, calling action on touch-up-inside.
    static Ref<UIButton> buttonWithImage(const std::string& imageName, Object* target, SEL_CallFunc action);

    void goBack();
    void goNext();
    void goRefresh();
    /// Loads the first page again.
    void goHome();
    /// Cancels the pending walk steps and dismisses the browser, animated.
    void goClose();

    bool webViewShouldStartLoadWithRequest(UIWebView* webView, const std::string& url,
                                           UIWebViewNavigationType type) override;
    void webViewDidStartLoad(UIWebView* webView) override;
    void webViewDidFinishLoad(UIWebView* webView) override;
    void webViewDidFailLoadWithError(UIWebView* webView, const std::string& error) override;

    /// Takes the panda away for good (the first page is there).
    void hidePandaAnimation();
    /// One 1.2-second walk step of the panda; the direction alternates.
    void animation();
    /// Runs a walk step and schedules the next one after 1.2 s.
    void animationDidStop();

    /// True for the two landscape orientations (3 and 4) only.
    bool shouldAutorotateToInterfaceOrientation(int orientation) const { return orientation == 3 || orientation == 4; }

    UIButton* backItem() const { return backItem_.get(); }
    UIButton* nextItem() const { return nextItem_.get(); }
    UIButton* refreshItem() const { return refreshItem_.get(); }
    UIButton* homeItem() const { return homeItem_.get(); }
    UILabel* titleItem() const { return titleItem_.get(); }
    UIButton* closeItem() const { return closeItem_.get(); }
    UIWebView* tmallWebView() const { return tmallWebView_.get(); }
    UIImageView* panda() const { return panda_.get(); }
    int animationNum() const { return animationNum_; }
    const std::string& homePage() const { return homePage_; }
    UIActivityIndicatorView* activityView() const { return activityView_.get(); }

private:
    /// The toolbar with its five buttons and the spinning wheel; answers the toolbar.
    UIView* addToolbar(UIView* root);
    /// The page title label.
    void addTitle(UIView* root);
    void updateHistoryButtons();
    /// Shows the one progress overlay of the browser, touches passing through it.
    void showProgressOverlay();

    Ref<UIButton> backItem_;                   // toolbar: back
    Ref<UIButton> nextItem_;                   // toolbar: forward
    Ref<UIButton> refreshItem_;                // toolbar: reload
    Ref<UIButton> homeItem_;                   // toolbar: first page
    Ref<UILabel> titleItem_;                   // the page title
    Ref<UIButton> closeItem_;                  // closes the browser
    Ref<UIWebView> tmallWebView_;              // the page
    Ref<UIImageView> panda_;                   // the walking panda until the first load ends
    int animationNum_ = 0;                     // walk steps made
    std::string homePage_;                     // the first URL
    Ref<UIActivityIndicatorView> activityView_;  // spins while a page loads
    bool counterStopped_ = false;              // this browser stopped the play-time counter
};
