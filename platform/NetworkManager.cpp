#include "platform/NetworkManager.h"

#include <QCoreApplication>
#include <QNetworkAccessManager>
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

void releaseSharedNetworkAccessManager() { delete sharedManager().data(); }
