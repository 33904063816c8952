#include "platform/ui/UIWebView.h"

#include "platform/Log.h"
#include "platform/NetworkManager.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPointer>
#include <QTextBrowser>
#include <QTextDocument>
#include <QUrl>

struct UIWebView::Loader {
    QNetworkAccessManager network;
    QObject handlers;               // receives the replies' signals for this view
    QPointer<QNetworkReply> reply;  // the load in progress
    std::string loadingURL;         // its address
    bool tooLarge = false;          // the load in progress passed kMaxPageBytes
};

UIWebView::UIWebView(CGRect frame) : UITextInput(frame), loader_(std::make_unique<Loader>()) {
    auto* browser = new QTextBrowser();
    browser->setOpenLinks(false);
    browser->setFrameShape(QFrame::NoFrame);
    browser->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    browser->setStyleSheet("QTextBrowser { background: white; border: none; }");
    QObject::connect(browser, &QTextBrowser::anchorClicked, browser, [this](const QUrl& link) {
        QUrl base(QString::fromStdString(currentURL()));
        load(base.resolved(link).toString().toStdString(), UIWebViewNavigationType::LinkClicked, -1);
    });
    embed(browser);
}

UIWebView::~UIWebView() { stopLoading(); }

void UIWebView::loadRequest(const std::string& url) { load(url, UIWebViewNavigationType::Other, -1); }

void UIWebView::goBack() {
    if (canGoBack()) load(history_[static_cast<std::size_t>(index_ - 1)], UIWebViewNavigationType::BackForward, index_ - 1);
}

void UIWebView::goForward() {
    if (canGoForward()) load(history_[static_cast<std::size_t>(index_ + 1)], UIWebViewNavigationType::BackForward, index_ + 1);
}

void UIWebView::reload() {
    if (index_ >= 0) load(history_[static_cast<std::size_t>(index_)], UIWebViewNavigationType::Reload, index_);
}

void UIWebView::stopLoading() {
    if (!loader_->reply) return;
    QNetworkReply* reply = loader_->reply;
    loader_->reply = nullptr;
    letReplyGo(reply, &loader_->handlers, true);
}

bool UIWebView::isLoading() const { return loader_->reply != nullptr; }

std::string UIWebView::currentURL() const {
    if (loader_->reply) return loader_->loadingURL;
    return index_ >= 0 ? history_[static_cast<std::size_t>(index_)] : std::string();
}

std::string UIWebView::stringByEvaluatingJavaScriptFromString(const std::string& script) const {
    auto* browser = qobject_cast<QTextBrowser*>(editorWidget());
    if (script != "document.title" || !browser) return {};
    return browser->documentTitle().toStdString();
}

void UIWebView::load(const std::string& url, UIWebViewNavigationType type, int historyIndex) {
    Ref<UIWebView> keep(this);
    if (delegate_ && !delegate_->webViewShouldStartLoadWithRequest(this, url, type)) return;
    stopLoading();
    QUrl address(QString::fromStdString(url));
    if (!address.isValid() || (address.scheme() != "http" && address.scheme() != "https")) {
        // Only web pages: an address from a server or a link may name anything else.
        vxLog("UIWebView: refused to load %s", url.c_str());
        if (delegate_) delegate_->webViewDidFailLoadWithError(this, "unsupported URL");
        return;
    }
    QNetworkRequest request(address);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    request.setTransferTimeout(30000);
    QNetworkReply* reply = loader_->network.get(request);
    loader_->reply = reply;
    loader_->loadingURL = url;
    loader_->tooLarge = false;
    auto guardSize = [this, reply](qint64 received, qint64 total) {
        if (loader_->reply != reply || (received <= kMaxPageBytes && total <= kMaxPageBytes)) return;
        loader_->tooLarge = true;
        reply->abort();
    };
    QObject::connect(reply, &QNetworkReply::downloadProgress, &loader_->handlers, guardSize);
    QObject::connect(reply, &QNetworkReply::finished, &loader_->handlers, [this, reply, url, historyIndex] {
        if (loader_->reply != reply) return;
        loader_->reply = nullptr;
        reply->deleteLater();
        bool failed = loader_->tooLarge || reply->error() != QNetworkReply::NoError;
        std::string error = failed ? reply->errorString().toStdString() : std::string();
        if (loader_->tooLarge) {
            vxLog("UIWebView: refused %s: the page is larger than %lld bytes", url.c_str(), kMaxPageBytes);
            error = "page too large";
        }
        finished(historyIndex, url, failed ? std::string() : reply->readAll().toStdString(), error);
    });
    if (delegate_) delegate_->webViewDidStartLoad(this);
}

void UIWebView::finished(int historyIndex, const std::string& url, const std::string& html, const std::string& error) {
    Ref<UIWebView> keep(this);
    if (!error.empty()) {
        if (delegate_) delegate_->webViewDidFailLoadWithError(this, error);
        return;
    }
    if (historyIndex >= 0 && historyIndex < static_cast<int>(history_.size())) {
        index_ = historyIndex;
    } else {
        history_.resize(static_cast<std::size_t>(index_ + 1));
        history_.push_back(url);
        index_ = static_cast<int>(history_.size()) - 1;
    }
    if (auto* browser = qobject_cast<QTextBrowser*>(editorWidget())) {
        browser->document()->setBaseUrl(QUrl(QString::fromStdString(url)));
        browser->setHtml(QString::fromUtf8(html.data(), static_cast<qsizetype>(html.size())));
    }
    if (delegate_) delegate_->webViewDidFinishLoad(this);
}
