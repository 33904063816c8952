#include "platform/NetworkManager.h"

#include <QCoreApplication>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPointer>

#include <algorithm>
#include <cstdint>

namespace {
QPointer<QNetworkAccessManager>& sharedManager() {
    static QPointer<QNetworkAccessManager> shared;
    return shared;
}
}  // namespace

QNetworkAccessManager* sharedNetworkAccessManager() {
    QPointer<QNetworkAccessManager>& shared = sharedManager();
    if (!shared) shared = new QNetworkAccessManager(QCoreApplication::instance());
    return shared;
}

void releaseSharedNetworkAccessManager() {
    QNetworkAccessManager* manager = sharedManager().data();
    if (!manager) return;
    for (QNetworkReply* reply : manager->findChildren<QNetworkReply*>()) reply->abort();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    delete manager;
}

void letReplyGo(QNetworkReply* reply, QObject* handlers, bool abort) {
    QObject::disconnect(reply, nullptr, handlers, nullptr);
    if (abort) reply->abort();
    reply->deleteLater();
}

namespace {
// A request with a body, and the request after a redirect, is started from the event loop, and a
// size set before then never reaches its network thread: it is set again right after the start,
// queued behind it.
void setReadBufferNowAndAfterStart(QNetworkReply* reply) {
    reply->setReadBufferSize(kReplyReadBufferBytes);
    QMetaObject::invokeMethod(
        reply, [reply] { reply->setReadBufferSize(kReplyReadBufferBytes); }, Qt::QueuedConnection);
}
}  // namespace

void boundReplyBuffer(QNetworkReply* reply) {
    setReadBufferNowAndAfterStart(reply);
    QObject::connect(reply, &QNetworkReply::redirected, reply, [reply] { setReadBufferNowAndAfterStart(reply); });
}

bool readReplyWithin(QNetworkReply* reply, QByteArray& body, std::size_t limit) {
    const qint64 room = static_cast<qint64>(std::min<std::size_t>(limit, INT32_MAX)) - body.size();
    // One byte more than the room shows that the reply is too large without reading all of it.
    body += reply->read(room + 1);
    return static_cast<std::size_t>(body.size()) <= limit;
}
