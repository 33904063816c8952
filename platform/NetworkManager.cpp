#include "platform/NetworkManager.h"

#include <QCoreApplication>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPointer>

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
