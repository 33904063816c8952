/*
 * Serves test HTTP on a QTcpServer driven by the caller's Qt event loop. Bytes from each accepted
 * socket collect in a buffer. parse cuts one request from the front of it, read records that
 * request, and answer picks the route's response and replies by its mode: at once, after a timer,
 * one byte per timer tick, or from a flood thread. Impl owns the routes, the log, the buffers, the
 * closed-connection count and the flood threads, and it stops and joins those threads when it
 * goes. ensureTestApplication and the spin helpers provide the application and the event pumping
 * all of this needs.
 */
#include "tests/support/HttpTestServer.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QHostAddress>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <QUrl>

#include <atomic>
#include <cerrno>
#include <thread>

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// Turns '+' into a space before percent-decoding, as form encoding writes spaces: "a+b%20c" gives
// "a b c".
std::string decode(const QByteArray& text) {
    QByteArray plus = text;
    plus.replace('+', ' ');
    return QUrl::fromPercentEncoding(plus).toStdString();
}

// Sends all of bytes on the non-blocking descriptor fd, waiting while it is full; false once the
// peer has gone or stop is set.
bool sendAll(int fd, const QByteArray& bytes, const std::atomic<bool>& stop) {
    qsizetype sent = 0;
    while (sent < bytes.size()) {
        if (stop) return false;
        pollfd writable{fd, POLLOUT, 0};
        // Waits at most 20 ms for room at a time, so stop is checked often; a timeout just loops.
        if (::poll(&writable, 1, 20) <= 0) continue;
        const std::size_t left = std::size_t(bytes.size() - sent);
        // MSG_NOSIGNAL keeps a vanished peer from raising SIGPIPE. EAGAIN and EINTR are retried,
        // and any other error ends the send.
        const ssize_t n = ::send(fd, bytes.constData() + sent, left, MSG_NOSIGNAL | MSG_DONTWAIT);
        if (n < 0 && errno != EAGAIN && errno != EINTR) return false;
        if (n > 0) sent += n;
    }
    return true;
}

std::map<std::string, std::string> decodeItems(const std::string& text) {
    std::map<std::string, std::string> items;
    // Empty pairs are skipped and a later duplicate overwrites an earlier one: "a=1&&b&a=2" gives
    // {a: "2", b: ""}.
    for (const QByteArray& pair : QByteArray::fromStdString(text).split('&')) {
        if (pair.isEmpty()) continue;
        int eq = pair.indexOf('=');
        if (eq < 0) items[decode(pair)] = "";
        else items[decode(pair.left(eq))] = decode(pair.mid(eq + 1));
    }
    return items;
}

const char* reason(int status) {
    switch (status) {
        case 200: return "OK";
        case 301: return "Moved Permanently";
        case 302: return "Found";
        case 404: return "Not Found";
        case 500: return "Internal Server Error";
        default: return "Status";
    }
}

}  // namespace

std::map<std::string, std::string> HttpTestServer::Request::formFields() const { return decodeItems(body); }

HttpTestServer::Response HttpTestServer::redirectTo(const std::string& location, int status) {
    Response response{status, "", "text/plain"};
    response.headers["Location"] = location;
    return response;
}

HttpTestServer::Response HttpTestServer::flood(std::size_t bytes, const std::string& contentType) {
    constexpr std::size_t kPiece = 64u << 10;
    const std::string size = QByteArray::number(qulonglong(kPiece), 16).toStdString();
    Response response{200, size + "\r\n" + std::string(kPiece, 'f') + "\r\n", contentType, 0, Response::Mode::Flood};
    response.headers["Transfer-Encoding"] = "chunked";
    // Rounds up to whole pieces: 100000 bytes asks for 2 repeats, 131072 body bytes in all.
    response.floodRepeats = (bytes + kPiece - 1) / kPiece;
    return response;
}

struct HttpTestServer::Impl {
    QTcpServer server;
    std::map<std::string, Handler> routes;
    std::vector<Request> received;
    std::size_t closed = 0;               // connections closed, from either side
    std::map<QTcpSocket*, QByteArray> buffers;
    std::vector<std::thread> floods;      // one per flooded connection
    std::atomic<bool> stopping = false;  // tells the floods to end

    ~Impl() {
        // Raising stopping first lets every sendAll give up within one poll interval, so the joins
        // finish even when clients have stopped reading.
        stopping = true;
        for (std::thread& flood : floods) flood.join();
    }

    void accept();
    void read(QTcpSocket* socket);
    // Parses one complete request from the front of buffer; false while more bytes are needed.
    static bool parse(QByteArray& buffer, Request& out);
    void answer(QTcpSocket* socket, const Request& request);
    static void write(QPointer<QTcpSocket> socket, const Response& response);
    static QByteArray head(const Response& response);
    static void drip(QPointer<QTcpSocket> socket, const Response& response, std::size_t next);
    void flood(QTcpSocket* socket, const Response& response);
};

void HttpTestServer::Impl::accept() {
    while (QTcpSocket* socket = server.nextPendingConnection()) {
        QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] { read(socket); });
        QObject::connect(socket, &QTcpSocket::disconnected, socket, [this, socket] {
            // On disconnect the buffer is dropped and the socket is deleted later, once Qt has
            // finished delivering this signal.
            buffers.erase(socket);
            ++closed;
            socket->deleteLater();
        });
    }
}

void HttpTestServer::Impl::read(QTcpSocket* socket) {
    QByteArray& buffer = buffers[socket];
    buffer += socket->readAll();
    Request request;
    // Nothing happens until a whole request is buffered. Any bytes after the first request stay in
    // the buffer.
    if (!parse(buffer, request)) return;
    received.push_back(request);
    answer(socket, request);
}

bool HttpTestServer::Impl::parse(QByteArray& buffer, Request& out) {
    int end = buffer.indexOf("\r\n\r\n");
    if (end < 0) return false;
    QList<QByteArray> lines = buffer.left(end).split('\n');
    QList<QByteArray> first = lines.value(0).trimmed().split(' ');
    for (int i = 1; i < lines.size(); ++i) {
        int colon = lines[i].indexOf(':');
        // Lines with no name before a colon are skipped. Names are lowered so that lookups ignore
        // case; trimming also drops the '\r' left by splitting on '\n'.
        if (colon > 0)
            out.headers[lines[i].left(colon).trimmed().toLower().toStdString()] = lines[i].mid(colon + 1).trimmed().toStdString();
    }
    // A missing Content-Length reads as 0, and this lookup leaves an empty content-length entry in
    // the headers.
    qsizetype length = QByteArray::fromStdString(out.headers["content-length"]).toLongLong();
    // Answers false, leaving buffer untouched, until the whole body has arrived. read then
    // discards the partly filled request.
    if (buffer.size() < end + 4 + length) return false;
    out.body = buffer.mid(end + 4, length).toStdString();
    buffer.remove(0, end + 4 + length);
    out.method = first.value(0).toStdString();
    QByteArray target = first.value(1);
    // A target of "/a?x=1" gives path "/a", query "x=1" and queryItems {x: "1"}.
    int q = target.indexOf('?');
    out.path = (q < 0 ? target : target.left(q)).toStdString();
    out.query = q < 0 ? std::string() : target.mid(q + 1).toStdString();
    out.queryItems = decodeItems(out.query);
    return true;
}

void HttpTestServer::Impl::answer(QTcpSocket* socket, const Request& request) {
    auto route = routes.find(request.path);
    Response response = route == routes.end() ? Response{404, "not found", "text/plain"} : route->second(request);
    // Silent leaves the connection open with no reply.
    if (response.mode == Response::Mode::Silent) return;
    if (response.mode == Response::Mode::Flood) return flood(socket, response);
    // The QPointer turns null if the socket is deleted before a delayed reply. The timer also uses
    // the socket as its context, so it is dropped along with the socket.
    QPointer<QTcpSocket> target(socket);
    if (response.delayMs <= 0) return write(target, response);
    QTimer::singleShot(response.delayMs, socket, [target, response] { write(target, response); });
}

QByteArray HttpTestServer::Impl::head(const Response& response) {
    QByteArray head = "HTTP/1.1 " + QByteArray::number(response.status) + ' ' + reason(response.status) + "\r\n";
    head += "Content-Type: " + QByteArray::fromStdString(response.contentType) + "\r\n";
    // Content-Length is left out when the caller supplies Transfer-Encoding, so the body is not
    // framed twice.
    if (!response.headers.count("Transfer-Encoding"))
        head += "Content-Length: " + QByteArray::number(static_cast<qsizetype>(response.body.size())) + "\r\n";
    for (const auto& [name, value] : response.headers)
        head += QByteArray::fromStdString(name) + ": " + QByteArray::fromStdString(value) + "\r\n";
    // Every reply ends its head with Connection: close, to match the server closing after each
    // answer. For example, a 200 with body "{}" starts "HTTP/1.1 200 OK", then gives Content-Type:
    // application/json and Content-Length: 2.
    return head + "Connection: close\r\n\r\n";
}

void HttpTestServer::Impl::write(QPointer<QTcpSocket> socket, const Response& response) {
    if (!socket) return;
    using Mode = Response::Mode;
    if (response.mode == Mode::Drip) {
        socket->write(head(response));
        return drip(socket, response, 0);
    }
    if (response.mode == Mode::Garbage) socket->write("\x01\x02 garbage \xff\xfe not http\r\n\r\n");
    // Drop writes nothing and falls through to the disconnect. disconnectFromHost lets queued
    // bytes go out before it closes.
    if (response.mode == Mode::Normal) socket->write(head(response) + QByteArray::fromStdString(response.body));
    socket->disconnectFromHost();
}

// Sends body byte next after the drip interval, and the rest in turn; stops when the client goes.
void HttpTestServer::Impl::drip(QPointer<QTcpSocket> socket, const Response& response, std::size_t next) {
    // A socket closed by the client, or deleted, ends the chain without writing.
    if (!socket || socket->state() != QAbstractSocket::ConnectedState) return;
    if (next >= response.body.size()) return socket->disconnectFromHost();
    // Each byte waits on its own single-shot timer, so the chain runs on the event loop and not on
    // the stack. With the default 50 ms interval, body "abc" goes out at 50, 100 and 150 ms, and
    // the connection then closes.
    QTimer::singleShot(response.dripIntervalMs, socket, [socket, response, next] {
        if (!socket) return;
        socket->write(&response.body[next], 1);
        drip(socket, response, next + 1);
    });
}

// Writes the head, then the body again and again, on a copy of the socket's descriptor from a
// thread of its own, so the client's network thread can take in as much as it will while the
// test's main thread is busy; ends the reply when done, the client has gone or the server goes.
void HttpTestServer::Impl::flood(QTcpSocket* socket, const Response& response) {
    // The copied descriptor belongs to the thread alone and stays open whatever Qt does with the
    // socket. If dup fails, no reply is sent.
    const int fd = ::dup(int(socket->socketDescriptor()));
    if (fd < 0) return;
    // The head is built here on the main thread; the thread reads only its own copies and the
    // stopping flag.
    floods.emplace_back([this, fd, head = head(response), body = QByteArray::fromStdString(response.body),
                         repeats = response.floodRepeats] {
        bool open = sendAll(fd, head, stopping);
        // After the last repeat, or once a send gives up, shutting down writing signals end of
        // stream even though Qt still holds the original descriptor.
        for (std::size_t i = 0; open && i < repeats; ++i) open = sendAll(fd, body, stopping);
        ::shutdown(fd, SHUT_WR);
        ::close(fd);
    });
}

HttpTestServer::HttpTestServer() : impl_(std::make_unique<Impl>()) {
    ensureTestApplication();
    impl_->server.listen(QHostAddress::LocalHost, 0);
    // The handler holds Impl by pointer and uses the server as its context, so it cannot fire
    // after the server is destroyed.
    QObject::connect(&impl_->server, &QTcpServer::newConnection, &impl_->server, [impl = impl_.get()] { impl->accept(); });
}

HttpTestServer::~HttpTestServer() {
    impl_->server.close();
    // The sockets are the server's children; they must not call back while it goes.
    for (QTcpSocket* socket : impl_->server.findChildren<QTcpSocket*>()) {
        // Disconnecting the signals first keeps the disconnected handler, which touches Impl, from
        // running during abort.
        socket->disconnect();
        socket->abort();
    }
}

uint16_t HttpTestServer::port() const { return impl_->server.serverPort(); }

std::string HttpTestServer::baseUrl() const { return "http://127.0.0.1:" + std::to_string(port()); }

void HttpTestServer::route(const std::string& path, Response response) {
    // The response is copied into the handler, so every request for path gets the same answer.
    impl_->routes[path] = [response](const Request&) { return response; };
}

void HttpTestServer::route(const std::string& path, Handler handler) { impl_->routes[path] = std::move(handler); }

const std::vector<HttpTestServer::Request>& HttpTestServer::requests() const { return impl_->received; }

std::vector<HttpTestServer::Request> HttpTestServer::requestsFor(const std::string& path) const {
    std::vector<Request> out;
    for (const Request& r : impl_->received)
        if (r.path == path) out.push_back(r);
    return out;
}

void HttpTestServer::clearRequests() { impl_->received.clear(); }

std::size_t HttpTestServer::closedConnections() const { return impl_->closed; }

void ensureTestApplication() {
    if (QCoreApplication::instance()) return;
    // argc and argv are static because QCoreApplication keeps references to them for its whole
    // life.
    static int argc = 1;
    static char name[] = "tests";
    static char* argv[] = {name, nullptr};
    // Destroyed at exit, and with it the network manager and its threads.
    static QCoreApplication app(argc, argv);
    // Lets replies and connections that were let go finish their clean-up before Qt goes.
    static struct Drain {
        // Drain is constructed after app, so at exit it is destroyed first and spins while the
        // application still exists.
        ~Drain() { spinFor(200); }
    } drain;
}

bool spinUntil(const std::function<bool()>& done, int timeoutMs) {
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < timeoutMs) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    return done();
}

void spinFor(int ms) {
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}
