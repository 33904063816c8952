/*
 * Loads web pages into an embedded QTextBrowser through a QNetworkAccessManager held by the view's
 * Loader, and keeps a back and forward history. load asks the delegate, stops any earlier load,
 * refuses addresses that are not http or https, and starts a request. The Loader reads the reply
 * as data arrives, aborts it once it passes kMaxPageBytes, and on its end calls finished with the
 * page or the reason. finished either moves to the history entry the load was for or appends a new
 * entry after the current one, then shows the HTML. Only the reply stored in reply may report, so
 * a stopped or replaced load stays silent.
 */
#include "platform/ui/UIWebView.h"

#include "platform/Log.h"
#include "platform/NetworkManager.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPointer>
#include <QTextBrowser>
#include <QTextDocument>
#include <QUrl>

#include <utility>

struct UIWebView::Loader {
    QNetworkAccessManager network;
    QObject handlers;               // receives the replies' signals for this view
    QPointer<QNetworkReply> reply;  // the load in progress
    std::string loadingURL;         // its address
    QByteArray page;                // what arrived of it, read as it arrives
    bool tooLarge = false;          // the load in progress passed kMaxPageBytes

    // Reads what arrived of the load in progress; cuts it off once it passes kMaxPageBytes.
    void read() {
        // A false result from readReplyWithin cuts the load off; a load already cut off reads
        // nothing more.
        if (!reply || tooLarge || readReplyWithin(reply, page, static_cast<std::size_t>(kMaxPageBytes))) return;
        cutOff();
    }
    void cutOff() {
        // tooLarge is set before aborting because abort can emit finished at once, and failure
        // must already see it there.
        tooLarge = true;
        page.clear();
        reply->abort();
    }
    // Sends request for url, reading the page as it arrives, and reports its end to view.
    void start(UIWebView* view, const QNetworkRequest& request, const std::string& url, int historyIndex);
    // Why the ended reply r failed, or "" when it brought the page.
    std::string failure(QNetworkReply* r) const;
};

void UIWebView::Loader::start(UIWebView* view, const QNetworkRequest& request, const std::string& url, int historyIndex) {
    QNetworkReply* r = network.get(request);
    boundReplyBuffer(r);
    reply = r;
    loadingURL = url;
    page.clear();
    tooLarge = false;
    // Each handler compares r with the current reply, so signals from a stopped or replaced reply
    // are ignored. A declared total over the limit fails the load before the body arrives; an
    // unknown total is -1 and passes.
    QObject::connect(r, &QNetworkReply::downloadProgress, &handlers, [this, r](qint64, qint64 total) {
        if (reply == r && !tooLarge && total > kMaxPageBytes) cutOff();
    });
    QObject::connect(r, &QNetworkReply::readyRead, &handlers, [this, r] {
        if (reply == r) read();
    });
    QObject::connect(r, &QNetworkReply::finished, &handlers, [this, view, r, url, historyIndex] {
        if (reply != r) return;
        // Takes the last bytes in. reply is cleared before view->finished, so a load started from
        // a delegate callback is not mistaken for this one.
        read();
        reply = nullptr;
        // deleteLater defers the deletion, so r can still be asked for its error just below.
        r->deleteLater();
        const std::string error = failure(r);
        // Empties page, so the buffer is not held after the load; on failure the view gets no
        // HTML.
        const QByteArray html = std::exchange(page, {});
        view->finished(historyIndex, url, error.empty() ? html.toStdString() : std::string(), error);
    });
}

std::string UIWebView::Loader::failure(QNetworkReply* r) const {
    // With kMaxPageBytes at 2097152 this reads "the page is larger than 2097152 bytes", whatever
    // Qt reports for the abort.
    if (tooLarge) return "the page is larger than " + std::to_string(kMaxPageBytes) + " bytes";
    if (r->error() == QNetworkReply::NoError) return {};
    // Qt's text for a status names the address again; the status alone says why.
    const int status = r->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    // E.g. a 404 reply gives "HTTP status 404". Failures without such a status use Qt's text; the
    // attribute reads 0 when there is none.
    if (status >= 400) return "HTTP status " + std::to_string(status);
    return r->errorString().toStdString();
}

UIWebView::UIWebView(CGRect frame) : UITextInput(frame), loader_(std::make_unique<Loader>()) {
    auto* browser = new QTextBrowser();
    // The browser does not follow links itself; anchorClicked sends them through load, so the
    // delegate is asked and history is kept.
    browser->setOpenLinks(false);
    browser->setFrameShape(QFrame::NoFrame);
    browser->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    browser->setStyleSheet("QTextBrowser { background: white; border: none; }");
    QObject::connect(browser, &QTextBrowser::anchorClicked, browser, [this](const QUrl& link) {
        QUrl base(QString::fromStdString(currentURL()));
        // Relative links resolve against the current address; index -1 makes the loaded page a new
        // history entry.
        load(base.resolved(link).toString().toStdString(), UIWebViewNavigationType::LinkClicked, -1);
    });
    embed(browser);
}

// Lets any reply go before loader_ and the handlers its signals are connected to are destroyed.
UIWebView::~UIWebView() { stopLoading(); }

void UIWebView::loadRequest(const std::string& url) { load(url, UIWebViewNavigationType::Other, -1); }

void UIWebView::goBack() {
    // Passing the target index makes finished move index_ instead of pushing a new entry.
    if (canGoBack()) load(history_[static_cast<std::size_t>(index_ - 1)], UIWebViewNavigationType::BackForward, index_ - 1);
}

void UIWebView::goForward() {
    if (canGoForward()) load(history_[static_cast<std::size_t>(index_ + 1)], UIWebViewNavigationType::BackForward, index_ + 1);
}

void UIWebView::reload() {
    // Loads the shown entry again at its own index; nothing happens before the first page.
    if (index_ >= 0) load(history_[static_cast<std::size_t>(index_)], UIWebViewNavigationType::Reload, index_);
}

void UIWebView::stopLoading() {
    if (!loader_->reply) return;
    QNetworkReply* reply = loader_->reply;
    // reply is cleared first, so isLoading turns false and the finished handler ignores this
    // reply.
    loader_->reply = nullptr;
    letReplyGo(reply, &loader_->handlers, true);
}

bool UIWebView::isLoading() const { return loader_->reply != nullptr; }

std::string UIWebView::currentURL() const {
    // While loading, the address being fetched is reported, not the one shown.
    if (loader_->reply) return loader_->loadingURL;
    return index_ >= 0 ? history_[static_cast<std::size_t>(index_)] : std::string();
}

std::string UIWebView::stringByEvaluatingJavaScriptFromString(const std::string& script) const {
    auto* browser = qobject_cast<QTextBrowser*>(editorWidget());
    // Only the title script is answered; anything else, or a missing browser, gives "".
    if (script != "document.title" || !browser) return {};
    return browser->documentTitle().toStdString();
}

void UIWebView::load(const std::string& url, UIWebViewNavigationType type, int historyIndex) {
    // Holds the view while delegate callbacks run, since a delegate may drop its last reference.
    Ref<UIWebView> keep(this);
    if (delegate_ && !delegate_->webViewShouldStartLoadWithRequest(this, url, type)) return;
    // The earlier load stops before the address is checked, so even a refused address ends it.
    stopLoading();
    QUrl address(QString::fromStdString(url));
    if (!address.isValid() || (address.scheme() != "http" && address.scheme() != "https")) {
        // Only web pages: an address from a server or a link may name anything else.
        return fail(url, "unsupported URL");
    }
    QNetworkRequest request(address);
    // Redirects are followed, except from https down to http.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    // A transfer that stays idle for 30 s fails.
    request.setTransferTimeout(30000);
    loader_->start(this, request, url, historyIndex);
    if (delegate_) delegate_->webViewDidStartLoad(this);
}

void UIWebView::finished(int historyIndex, const std::string& url, const std::string& html, const std::string& error) {
    Ref<UIWebView> keep(this);
    if (!error.empty()) return fail(url, error);
    // A history load whose index is still in range moves there. Otherwise the entries after the
    // current one are dropped and url is appended; e.g. [a, b, c] at index 0 loading d becomes [a,
    // d] at index 1, and the first page gives [url] at index 0.
    if (historyIndex >= 0 && historyIndex < static_cast<int>(history_.size())) {
        index_ = historyIndex;
    } else {
        history_.resize(static_cast<std::size_t>(index_ + 1));
        history_.push_back(url);
        index_ = static_cast<int>(history_.size()) - 1;
    }
    if (auto* browser = qobject_cast<QTextBrowser*>(editorWidget())) {
        // The base URL lets relative image and link addresses in the page resolve.
        browser->document()->setBaseUrl(QUrl(QString::fromStdString(url)));
        browser->setHtml(QString::fromUtf8(html.data(), static_cast<qsizetype>(html.size())));
    }
    if (delegate_) delegate_->webViewDidFinishLoad(this);
}

void UIWebView::fail(const std::string& url, const std::string& reason) {
    // The shown page and history stay as they were; only failingURL_ changes.
    failingURL_ = url;
    if (!delegate_) {
        vxLog("UIWebView: cannot load %s: %s", url.c_str(), reason.c_str());
        return;
    }
    delegate_->webViewDidFailLoadWithError(this, reason);
}
