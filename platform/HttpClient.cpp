#include "platform/HttpClient.h"

#include "platform/Convert.h"
#include "platform/NetworkManager.h"
#include "platform/Utf8.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QSaveFile>
#include <QTimer>
#include <QUrl>

#include <algorithm>

namespace {

QNetworkAccessManager* manager() { return sharedNetworkAccessManager(); }

QByteArray formBody(const std::vector<std::pair<std::string, std::string>>& fields) {
    QByteArray body;
    for (const auto& [key, value] : fields) {
        if (!body.isEmpty()) body += '&';
        body += QUrl::toPercentEncoding(QString::fromStdString(key));
        body += '=';
        body += QUrl::toPercentEncoding(QString::fromStdString(value));
    }
    return body;
}

}  // namespace

// The reply in flight and the inactivity timer that guards it. Both are Qt objects deleted
// later from the event loop, never from inside one of their own signals.
struct HttpRequest::Impl {
    QPointer<QNetworkReply> reply;
    QPointer<QTimer> timer;  // a child of the reply
    bool timedOut = false;

    ~Impl() { release(true); }

    static QNetworkReply* send(const HttpRequest& owner, const QUrl& address);
    void watch(HttpRequest& owner);

    // Lets the reply go without letting it report; aborts it when it is still running.
    void release(bool abort) {
        if (timer) timer->stop();
        if (!reply) return;
        QNetworkReply* r = reply;
        reply = nullptr;
        r->disconnect();
        if (abort) r->abort();
        r->deleteLater();
    }
};

std::shared_ptr<HttpRequest> HttpRequest::requestWithURL(const std::string& url) {
    return std::shared_ptr<HttpRequest>(new HttpRequest(url));
}

HttpRequest::HttpRequest(std::string url) : url_(std::move(url)) {}

HttpRequest::~HttpRequest() = default;

void HttpRequest::setPostValue(const std::string& key, const std::string& value) {
    form_.emplace_back(key, value);
}

std::string HttpRequest::responseString() const {
    std::string text(body_.begin(), body_.end());
    return isValidUtf8(text) ? text : std::string();
}

void HttpRequest::startAsynchronous() {
    if (started_) return;
    started_ = true;
    keepAlive_ = shared_from_this();
    if (!QCoreApplication::instance()) {
        complete(0, {}, "No event loop");
        return;
    }
    QUrl address(QString::fromStdString(url_), QUrl::TolerantMode);
    if (!address.isValid() || (address.scheme() != "http" && address.scheme() != "https")) {
        QTimer::singleShot(0, QCoreApplication::instance(), [self = keepAlive_] {
            self->complete(0, {}, "Unsupported URL: " + self->url_);
        });
        return;
    }
    impl_ = std::make_unique<Impl>();
    impl_->reply = Impl::send(*this, address);
    impl_->watch(*this);
}

QNetworkReply* HttpRequest::Impl::send(const HttpRequest& owner, const QUrl& address) {
    QNetworkRequest request(address);
    if (owner.form_.empty()) return manager()->get(request);
    request.setHeader(QNetworkRequest::ContentTypeHeader, "application/x-www-form-urlencoded");
    return manager()->post(request, formBody(owner.form_));
}

// Arms the inactivity timer (restarted by any traffic) and reports when the reply ends.
void HttpRequest::Impl::watch(HttpRequest& owner) {
    Impl* impl = this;
    QNetworkReply* r = reply;
    impl->timer = new QTimer(r);
    impl->timer->setSingleShot(true);
    impl->timer->setInterval(saturatingCast<int>(owner.timeOutSeconds_ * 1000, 0));
    QObject::connect(impl->timer, &QTimer::timeout, r, [impl, r] {
        impl->timedOut = true;
        r->abort();
    });
    auto activity = [impl] { impl->timer->start(); };
    QObject::connect(r, &QNetworkReply::downloadProgress, r, activity);
    QObject::connect(r, &QNetworkReply::uploadProgress, r, activity);
    QObject::connect(r, &QNetworkReply::finished, r, [impl, r, owner = &owner] {
        QByteArray bytes = r->isOpen() ? r->readAll() : QByteArray();
        int status = r->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        std::string error;
        if (impl->timedOut) error = "The request timed out";
        else if (r->error() != QNetworkReply::NoError) error = r->errorString().toStdString();
        else if (status < 200 || status > 299) error = "HTTP status " + std::to_string(status);
        owner->complete(status, std::vector<uint8_t>(bytes.begin(), bytes.end()), error);
    });
    impl->timer->start();
}

void HttpRequest::cancel() {
    if (done_) return;
    done_ = true;
    impl_.reset();
    keepAlive_.reset();
}

// Records the outcome, lets the reply go and runs the one handler; the request stays alive
// until the handler has returned even when nothing else holds it.
void HttpRequest::complete(int status, std::vector<uint8_t> body, std::string error) {
    if (done_) return;
    done_ = true;
    status_ = status;
    body_ = std::move(body);
    error_ = std::move(error);
    if (impl_) impl_->release(false);
    std::shared_ptr<HttpRequest> self = std::move(keepAlive_);
    Handler handler = error_.empty() ? didFinish_ : didFail_;
    if (handler) handler(*this);
}

HttpDownloadQueue::HttpDownloadQueue() = default;

HttpDownloadQueue::~HttpDownloadQueue() {
    *alive_ = false;
    cancelAllOperations();
}

bool HttpDownloadQueue::holds(const std::string& destination) const {
    if (running_.count(destination)) return true;
    for (const Pending& p : waiting_)
        if (p.download.destinationPath == destination) return true;
    return false;
}

bool HttpDownloadQueue::addDownload(const std::string& url, const std::string& destinationPath, double timeOutSeconds) {
    if (url.empty() || destinationPath.empty() || holds(destinationPath)) return false;
    waiting_.push_back({{url, destinationPath, 0, {}}, timeOutSeconds});
    if (going_) startWaiting();
    return true;
}

void HttpDownloadQueue::go() {
    going_ = true;
    startWaiting();
}

void HttpDownloadQueue::cancelAllOperations() {
    waiting_.clear();
    auto running = std::move(running_);
    running_.clear();
    for (auto& [destination, request] : running) request->cancel();
}

void HttpDownloadQueue::startWaiting() {
    while (!waiting_.empty() && static_cast<int>(running_.size()) < maxConcurrent_) {
        Pending next = std::move(waiting_.front());
        waiting_.erase(waiting_.begin());
        auto request = HttpRequest::requestWithURL(next.download.url);
        request->setTimeOutSeconds(next.timeOutSeconds);
        std::string destination = next.download.destinationPath;
        std::weak_ptr<bool> alive = alive_;
        auto ended = [this, alive, destination](HttpRequest& r) {
            if (!alive.expired() && *alive.lock()) downloadEnded(destination, r);
        };
        request->setDidFinish(ended);
        request->setDidFail(ended);
        running_[destination] = request;
        request->startAsynchronous();
    }
}

namespace {
// Writes bytes to path through a temporary file beside it; the old file stays until the rename.
std::string writeAtomically(const std::string& path, const std::vector<uint8_t>& bytes) {
    QString target = QString::fromStdString(path);
    QDir().mkpath(QFileInfo(target).absolutePath());
    QSaveFile file(target);
    if (!file.open(QIODevice::WriteOnly)) return file.errorString().toStdString();
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<qint64>(bytes.size()));
    if (!file.commit()) return file.errorString().toStdString();
    return {};
}
}  // namespace

void HttpDownloadQueue::downloadEnded(const std::string& destination, const HttpRequest& request) {
    auto it = running_.find(destination);
    if (it == running_.end() || it->second.get() != &request) return;
    std::shared_ptr<HttpRequest> keep = it->second;
    running_.erase(it);
    Download done{request.url(), destination, request.responseStatusCode(), request.errorDescription()};
    if (done.errorDescription.empty()) done.errorDescription = writeAtomically(destination, request.responseData());
    std::weak_ptr<bool> alive = alive_;
    if (done.errorDescription.empty()) {
        if (finished_) finished_(done);
    } else {
        if (cancelAllOnFailure_) cancelAllOperations();
        if (failed_) failed_(done);
    }
    if (!alive.expired() && *alive.lock()) startWaiting();
}
