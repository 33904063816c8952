#include "platform/HttpClient.h"

#include "platform/AtomicFile.h"
#include "platform/Convert.h"
#include "platform/Log.h"
#include "platform/NetworkManager.h"
#include "platform/Utf8.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QTimer>
#include <QUrl>

#include <utility>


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

// The reply in flight, the body read so far and the timers that guard it. The Qt objects are
// deleted later from the event loop, never from inside one of their own signals.
struct HttpRequest::Impl {
    QPointer<QNetworkReply> reply;
    QPointer<QTimer> timer;     // inactivity, a child of the reply
    QPointer<QTimer> deadline;  // start to last byte, a child of the reply
    QObject handlers;           // receives the reply's and the timers' signals for this request
    QByteArray body;            // read as it arrives, so the limit counts what was really received
    std::string refusal;        // why the request was cut off, when it was
    bool sent = false;          // bytes of the request went out on a connection

    ~Impl() { release(true); }

    static QNetworkReply* send(const HttpRequest& owner, const QUrl& address);
    void watch(HttpRequest& owner);
    void guardLimits(HttpRequest& owner);
    // Cuts the transfer off with reason (logged, with why when the request was never sent),
    // reported when the reply finishes.
    void refuse(const HttpRequest& owner, std::string reason);
    // Reads what arrived into body; false (refused) once it exceeds the owner's limit.
    bool drain(const HttpRequest& owner);
    std::string failure(int status) const;

    // Lets the reply go without letting it report; aborts it when it is still running.
    void release(bool abort) {
        if (timer) timer->stop();
        if (deadline) deadline->stop();
        if (!reply) return;
        QNetworkReply* r = reply;
        reply = nullptr;
        letReplyGo(r, &handlers, abort);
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
    boundReplyBuffer(impl_->reply);
    impl_->watch(*this);
}

QNetworkReply* HttpRequest::Impl::send(const HttpRequest& owner, const QUrl& address) {
    QNetworkRequest request(address);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::SameOriginRedirectPolicy);
    request.setMaximumRedirectsAllowed(kMaxRedirects);
    if (owner.form_.empty()) return manager()->get(request);
    request.setHeader(QNetworkRequest::ContentTypeHeader, "application/x-www-form-urlencoded");
    return manager()->post(request, formBody(owner.form_));
}

// Arms the inactivity timer (restarted by any traffic) and the deadline, and reports when the
// reply ends.
void HttpRequest::Impl::watch(HttpRequest& owner) {
    Impl* impl = this;
    QNetworkReply* r = reply;
    impl->timer = new QTimer(r);
    impl->timer->setSingleShot(true);
    impl->timer->setInterval(saturatingCast<int>(owner.timeOutSeconds_ * 1000, 0));
    QObject::connect(impl->timer, &QTimer::timeout, &impl->handlers, [impl, r, o = &owner] {
        // A request never sent waited for a connection to its host all along: say so in the log.
        if (!impl->sent) return impl->refuse(*o, "The request timed out");
        if (impl->refusal.empty()) impl->refusal = "The request timed out";
        r->abort();
    });
    auto activity = [impl] { impl->timer->start(); };
    QObject::connect(r, &QNetworkReply::downloadProgress, &impl->handlers, activity);
    QObject::connect(r, &QNetworkReply::uploadProgress, &impl->handlers, [impl, activity](qint64 bytesSent) {
        impl->sent = impl->sent || bytesSent > 0;
        activity();
    });
    QObject::connect(r, &QNetworkReply::requestSent, &impl->handlers, [impl] { impl->sent = true; });
    guardLimits(owner);
    QObject::connect(r, &QNetworkReply::finished, &impl->handlers, [impl, r, owner = &owner] {
        impl->drain(*owner);
        int status = r->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        QByteArray bytes = impl->refusal.empty() ? std::exchange(impl->body, {}) : QByteArray();
        owner->complete(status, std::vector<uint8_t>(bytes.begin(), bytes.end()), impl->failure(status));
    });
    impl->timer->start();
}

// The deadline, the size limit (announced or received) and the same-origin redirect rule.
void HttpRequest::Impl::guardLimits(HttpRequest& owner) {
    Impl* impl = this;
    QNetworkReply* r = reply;
    const HttpRequest* o = &owner;
    impl->deadline = new QTimer(r);
    impl->deadline->setSingleShot(true);
    impl->deadline->setInterval(saturatingCast<int>(owner.deadlineSeconds_ * 1000, 0));
    QObject::connect(impl->deadline, &QTimer::timeout, &impl->handlers, [impl, o] {
        impl->refuse(*o, "The request took longer than " + std::to_string(o->deadlineSeconds_) + " seconds");
    });
    QObject::connect(r, &QNetworkReply::metaDataChanged, &impl->handlers, [impl, r, o] {
        const QVariant length = r->header(QNetworkRequest::ContentLengthHeader);
        if (length.isValid() && length.toULongLong() > o->maxResponseBytes_)
            impl->refuse(*o, "The reply announces more than " + std::to_string(o->maxResponseBytes_) + " bytes");
    });
    QObject::connect(r, &QNetworkReply::readyRead, &impl->handlers, [impl, o] { impl->drain(*o); });
    impl->deadline->start();
}

void HttpRequest::Impl::refuse(const HttpRequest& owner, std::string reason) {
    if (!refusal.empty() || !reply) return;
    const char* unsent = sent ? "" : " before it was sent, waiting for a connection to its host";
    vxLog("HTTP request refused: %s%s (%s)", reason.c_str(), unsent, owner.url_.c_str());
    refusal = std::move(reason);
    body.clear();
    reply->abort();
}

bool HttpRequest::Impl::drain(const HttpRequest& owner) {
    if (!refusal.empty() || !reply || !reply->isOpen()) return refusal.empty();
    if (readReplyWithin(reply, body, owner.maxResponseBytes_)) return true;
    refuse(owner, "The reply is larger than " + std::to_string(owner.maxResponseBytes_) + " bytes");
    return false;
}

std::string HttpRequest::Impl::failure(int status) const {
    if (!refusal.empty()) return refusal;
    const QNetworkReply::NetworkError code = reply ? reply->error() : QNetworkReply::OperationCanceledError;
    if (code == QNetworkReply::InsecureRedirectError || code == QNetworkReply::TooManyRedirectsError) {
        vxLog("HTTP request refused: a redirect to another origin or too many redirects");
        return "Redirect refused: " + reply->errorString().toStdString();
    }
    if (code != QNetworkReply::NoError) return reply->errorString().toStdString();
    if (status < 200 || status > 299) return "HTTP status " + std::to_string(status);
    return {};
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
        request->setMaxResponseBytes(maxResponseBytes_);
        request->setDeadlineSeconds(deadlineSeconds_);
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


void HttpDownloadQueue::downloadEnded(const std::string& destination, const HttpRequest& request) {
    auto it = running_.find(destination);
    if (it == running_.end() || it->second.get() != &request) return;
    std::shared_ptr<HttpRequest> keep = it->second;
    running_.erase(it);
    Download done{request.url(), destination, request.responseStatusCode(), request.errorDescription()};
    if (done.errorDescription.empty()) {
        QDir().mkpath(QFileInfo(QString::fromStdString(destination)).absolutePath());
        done.errorDescription = AtomicFile::write(destination, request.responseData(), "download");
    }
    std::weak_ptr<bool> alive = alive_;
    if (done.errorDescription.empty()) {
        if (finished_) finished_(done);
    } else {
        if (cancelAllOnFailure_) cancelAllOperations();
        if (failed_) failed_(done);
    }
    if (!alive.expired() && *alive.lock()) startWaiting();
}
