#pragma once
// A plain URL connection: one request (any method, headers, body) whose reply is reported as it
// arrives: the response (status), the body in pieces, then the end of loading, or a failure when
// no HTTP reply came (transport error, time-out). Any HTTP status counts as a reply. Redirects are
// not followed: a 3xx reply is delivered like any other. Callbacks run on the main thread from
// the event loop, never from inside the call that started the transfer. Main thread only; a
// QCoreApplication must exist.
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

struct URLRequest {
    std::string url;
    std::string method = "GET";
    /// Seconds without traffic after which the transfer fails.
    double timeoutSeconds = 60;
    std::vector<std::pair<std::string, std::string>> headers;
    std::vector<uint8_t> body;
};

class URLConnection {
public:
    struct Callbacks {
        std::function<void(int status)> didReceiveResponse;
        std::function<void(const uint8_t* bytes, size_t length)> didReceiveData;
        std::function<void(const std::string& error)> didFail;
        std::function<void()> didFinishLoading;
    };

    /// Starts the transfer; null when it cannot be made (an address that is not http or https).
    /// The connection keeps itself and its callbacks alive until it has ended or is cancelled;
    /// after the last callback it lets go of them.
    static std::shared_ptr<URLConnection> connectionWithRequest(const URLRequest& request, Callbacks callbacks);
    ~URLConnection();
    URLConnection(const URLConnection&) = delete;
    URLConnection& operator=(const URLConnection&) = delete;

    /// Stops the transfer; no further callback is made. Safe from inside any callback, also when
    /// the caller then lets go of its last reference to the connection.
    void cancel();
    bool isFinished() const { return finished_; }

private:
    URLConnection() = default;
    struct Impl;
    // Takes the steps of one signal of the reply in turn while the connection goes on, keeping it
    // alive throughout: a callback may cancel it and let go of the last reference to it.
    void run(std::initializer_list<void (URLConnection::*)()> steps);
    void respond();     // reports the status, once, as soon as the reply has one
    void passOnData();  // hands on what the reply holds unread
    void complete();    // reports the end: loaded for an HTTP reply, failed otherwise
    void end();

    Callbacks callbacks_;
    bool finished_ = false;
    std::unique_ptr<Impl> impl_;
    std::shared_ptr<URLConnection> keepAlive_;
};

/// The text with URL percent escapes added for UTF-8: characters a URL may hold
/// ("!#$&'()*+,/:;=?@", letters, digits and "-._~") stay as they are, everything else is escaped.
std::string addingPercentEscapes(const std::string& text);
