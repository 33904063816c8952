#pragma once
// The web view stand-in: a page loader over an embedded text browser. It fetches http and
// https pages (other schemes are refused as failed loads; pages over kMaxPageBytes fail too), shows their HTML without scripts,
// keeps a back and forward history, and tells its delegate when a load may start, starts,
// finishes or fails (with the reason; a view without a delegate logs the failure). Links open in the view. Replies arrive on the main thread. The only page
// script it answers is "document.title". The delegate is not retained.
#include "platform/ui/UITextField.h"

#include <string>
#include <vector>

class UIWebView;

enum class UIWebViewNavigationType { LinkClicked = 0, FormSubmitted = 1, BackForward = 2, Reload = 3, Other = 5 };

class UIWebViewDelegate {
public:
    virtual ~UIWebViewDelegate() = default;
    virtual bool webViewShouldStartLoadWithRequest(UIWebView*, const std::string& /*url*/, UIWebViewNavigationType) {
        return true;
    }
    virtual void webViewDidStartLoad(UIWebView*) {}
    virtual void webViewDidFinishLoad(UIWebView*) {}
    virtual void webViewDidFailLoadWithError(UIWebView*, const std::string& /*error*/) {}
};

class UIWebView : public UITextInput {
public:
    explicit UIWebView(CGRect frame);
    ~UIWebView() override;

    /// Starts loading url (after asking the delegate).
    void loadRequest(const std::string& url);
    void goBack();
    void goForward();
    void reload();
    /// Stops the load in progress (no callback follows).
    void stopLoading();
    bool canGoBack() const { return index_ > 0; }
    bool canGoForward() const { return index_ + 1 < static_cast<int>(history_.size()); }
    bool isLoading() const;
    /// The address of the page shown (or loading), or "".
    std::string currentURL() const;
    /// The address of the last load that failed, or "": the page shown stays the one before it.
    const std::string& failingURL() const { return failingURL_; }
    /// "document.title" answers the page's title; any other script answers "".
    std::string stringByEvaluatingJavaScriptFromString(const std::string& script) const;
    bool scalesPageToFit() const { return scalesPageToFit_; }
    /// Kept only: pages are laid out to the view's width.
    void setScalesPageToFit(bool scales) { scalesPageToFit_ = scales; }
    UIWebViewDelegate* delegate() const { return delegate_; }
    void setDelegate(UIWebViewDelegate* delegate) { delegate_ = delegate; }

    /// The largest page accepted, in bytes: the pages shown are the maker's shop and ad pages,
    /// plain HTML well under this; a larger reply is cut off and fails the load.
    static constexpr long long kMaxPageBytes = 2 * 1024 * 1024;

protected:
    bool shouldBeginEditing() override { return true; }
    bool isEditable() const override { return false; }

private:
    struct Loader;
    void load(const std::string& url, UIWebViewNavigationType type, int historyIndex);
    void finished(int historyIndex, const std::string& url, const std::string& html, const std::string& error);
    // Tells the delegate that the load of url failed and why; with no delegate, logs it.
    void fail(const std::string& url, const std::string& reason);

    UIWebViewDelegate* delegate_ = nullptr;  // not retained
    std::vector<std::string> history_;       // addresses of the pages loaded
    int index_ = -1;                         // the page shown in history_
    std::string failingURL_;                 // the address of the last failed load
    bool scalesPageToFit_ = false;
    std::unique_ptr<Loader> loader_;
};
