#include "platform/URLConnection.h"

#include "platform/NetworkManager.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QUrl>

#include <cmath>

namespace {
// Calls a copy of callback: a cancel from inside it drops the connection's callbacks, and the
// function that runs, with what it holds (often its delegate), must outlive its call.
template <class... Params, class... Args>
void callCopy(const std::function<void(Params...)>& callback, Args... args) {
    std::function<void(Params...)> running = callback;
    if (running) running(args...);
}
}  // namespace

struct URLConnection::Impl {
    QPointer<QNetworkReply> reply;
    QObject handlers;  // receives the reply's signals for this connection
    bool responded = false;

    // Lets the reply go without letting it report; aborts it when it is still running.
    void release() {
        QNetworkReply* r = reply;
        if (!r) return;
        reply = nullptr;
        letReplyGo(r, &handlers, r->isRunning());
    }
};

std::shared_ptr<URLConnection> URLConnection::connectionWithRequest(const URLRequest& request, Callbacks callbacks) {
    QUrl url(QString::fromStdString(request.url), QUrl::StrictMode);
    QString scheme = url.scheme().toLower();
    if (!url.isValid() || url.host().isEmpty() || (scheme != "http" && scheme != "https")) return nullptr;

    QNetworkRequest req(url);
    req.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    double seconds = std::isfinite(request.timeoutSeconds) && request.timeoutSeconds > 0 ? request.timeoutSeconds : 60;
    req.setTransferTimeout(int(std::min(seconds, 3600.0) * 1000));
    for (const auto& [name, value] : request.headers)
        req.setRawHeader(QByteArray::fromStdString(name), QByteArray::fromStdString(value));
    QByteArray body(reinterpret_cast<const char*>(request.body.data()), qsizetype(request.body.size()));

    std::shared_ptr<URLConnection> connection(new URLConnection());
    connection->callbacks_ = std::move(callbacks);
    connection->impl_ = std::make_unique<Impl>();
    QNetworkReply* reply =
        sharedNetworkAccessManager()->sendCustomRequest(req, QByteArray::fromStdString(request.method), body);
    boundReplyBuffer(reply);
    connection->impl_->reply = reply;
    connection->keepAlive_ = connection;

    URLConnection* self = connection.get();
    QObject* handlers = &connection->impl_->handlers;
    QObject::connect(reply, &QNetworkReply::metaDataChanged, handlers, [self] { self->run({&URLConnection::respond}); });
    QObject::connect(reply, &QNetworkReply::readyRead, handlers,
                     [self] { self->run({&URLConnection::respond, &URLConnection::passOnData}); });
    QObject::connect(reply, &QNetworkReply::finished, handlers, [self] {
        self->run({&URLConnection::respond, &URLConnection::passOnData, &URLConnection::complete});
    });
    return connection;
}

void URLConnection::run(std::initializer_list<void (URLConnection::*)()> steps) {
    std::shared_ptr<URLConnection> hold = keepAlive_;
    for (auto step : steps) {
        if (finished_) return;
        (this->*step)();
    }
}

void URLConnection::respond() {
    if (impl_->responded) return;
    QVariant status = impl_->reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (!status.isValid()) return;
    impl_->responded = true;
    callCopy(callbacks_.didReceiveResponse, status.toInt());
}

void URLConnection::passOnData() {
    QByteArray chunk = impl_->reply->readAll();
    if (chunk.isEmpty()) return;
    callCopy(callbacks_.didReceiveData, reinterpret_cast<const uint8_t*>(chunk.constData()), size_t(chunk.size()));
}

void URLConnection::complete() {
    // Any HTTP reply, error statuses included, is a loaded reply; no reply, or a transfer cut off
    // by the network or the time-out, is a failure.
    int code = int(impl_->reply->error());
    bool transport = (code >= 1 && code < 200) || (code >= 300 && code < 400);
    bool loaded = impl_->responded && !transport;
    std::string error = impl_->reply->errorString().toStdString();
    Callbacks cb = std::move(callbacks_);
    end();
    if (loaded && cb.didFinishLoading) cb.didFinishLoading();
    if (!loaded && cb.didFail) cb.didFail(error.empty() ? "The connection failed" : error);
}

URLConnection::~URLConnection() {
    if (impl_) impl_->release();
}

void URLConnection::end() {
    finished_ = true;
    callbacks_ = {};
    impl_->release();
    keepAlive_.reset();  // may destroy this object: callers hold their own reference
}

void URLConnection::cancel() {
    if (finished_) return;
    std::shared_ptr<URLConnection> hold = keepAlive_;
    end();
}

std::string addingPercentEscapes(const std::string& text) {
    static const QByteArray kKept = "!#$&'()*+,/:;=?@";
    return QUrl::toPercentEncoding(QString::fromUtf8(text.data(), qsizetype(text.size())), kKept).toStdString();
}
