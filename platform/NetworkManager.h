#pragma once
// The main thread's QNetworkAccessManager, shared by every HTTP client of the platform layer, and
// what every reader of replies does alike. Included only by platform .cpp files (platform/ui among
// them).
#include <cstddef>

class QByteArray;
class QNetworkAccessManager;
class QNetworkReply;
class QObject;

/// The manager, made on first use as a child of the application so it goes away before Qt does.
QNetworkAccessManager* sharedNetworkAccessManager();

/// Aborts what is in flight (each client reports its failure as usual), then deletes the shared
/// manager, which stops its network thread; the next use makes a new one. For processes whose application object is never destroyed (tests):
/// a request still running at exit would otherwise meet Qt's statics being torn down.
void releaseSharedNetworkAccessManager();

/// Lets a reply go: disconnects the client's own handlers (only those: the manager's links to the
/// reply carry an abort to the connection serving it, and a connection never told stays taken
/// while its server is silent), aborts it when asked, and deletes it later.
void letReplyGo(QNetworkReply* reply, QObject* handlers, bool abort);

/// Bytes a reply may hold unread before the network thread stops reading its socket.
inline constexpr long long kReplyReadBufferBytes = 64 * 1024;

/// Caps what the network thread takes in for reply ahead of its reader at kReplyReadBufferBytes,
/// so a main thread busy elsewhere cannot leave it buffering a whole reply. Call it right after
/// the reply is made; the reader must then read as bytes arrive (readyRead): a reply whose buffer
/// is full is never finished.
void boundReplyBuffer(QNetworkReply* reply);

/// Appends what reply holds to body, one byte past limit at most; false when body then holds more
/// than limit.
bool readReplyWithin(QNetworkReply* reply, QByteArray& body, std::size_t limit);
