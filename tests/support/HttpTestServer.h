#pragma once
// A small HTTP/1.1 server on 127.0.0.1 (any free port) for network tests: canned answers per
// path, every request recorded, and answers that come late, never, with an error status, as
// garbage, as a redirect (extra headers), a byte at a time or as a flood. It runs on the test's Qt
// event loop (a flood alone writes from a thread of its own): spin the loop (spinUntil) while waiting.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

class HttpTestServer {
public:
    struct Request {
        std::string method;                             // "GET", "POST", ...
        std::string path;                               // without the query
        std::string query;                              // the raw text after "?", "" when none
        std::map<std::string, std::string> queryItems;  // decoded query
        std::map<std::string, std::string> headers;     // names in lower case
        std::string body;                               // the request body
        /// The body read as a URL-encoded form.
        std::map<std::string, std::string> formFields() const;
    };

    struct Response {
        enum class Mode {
            Normal,   // status, headers and body
            Silent,   // reads the request and never answers
            Garbage,  // answers bytes that are not HTTP, then closes
            Drop,     // closes the connection without answering
            Drip,     // sends the head, then one byte of the body every dripIntervalMs
            Flood,    // sends the head, then the body floodRepeats times from a thread of its own, so it
                      // keeps sending while the test's main thread is busy, then closes
        };
        int status = 200;
        std::string body;
        std::string contentType = "application/json";
        int delayMs = 0;  // wait before answering
        Mode mode = Mode::Normal;
        std::map<std::string, std::string> headers{};  // extra headers; with "Transfer-Encoding" the body
                                                      // is sent as given, without a Content-Length
        int dripIntervalMs = 50;                      // Drip only
        std::size_t floodRepeats = 1;                 // Flood only
    };
    /// A redirect (status 302 unless given) to location.
    static Response redirectTo(const std::string& location, int status = 302);
    /// A 200 reply of at least bytes bytes in chunks of 64 KiB, with no length announced, sent from a
    /// thread of its own (Mode::Flood).
    static Response flood(std::size_t bytes, const std::string& contentType = "application/json");
    using Handler = std::function<Response(const Request&)>;

    /// Listens at once; makes the test's QCoreApplication when there is none.
    HttpTestServer();
    ~HttpTestServer();
    HttpTestServer(const HttpTestServer&) = delete;
    HttpTestServer& operator=(const HttpTestServer&) = delete;

    uint16_t port() const;
    /// "http://127.0.0.1:<port>".
    std::string baseUrl() const;

    /// Answers requests for path (the part before "?") with response; unknown paths get 404.
    void route(const std::string& path, Response response);
    /// Answers requests for path with what handler makes of each.
    void route(const std::string& path, Handler handler);
    /// A 200 reply with body.
    void route(const std::string& path, const std::string& body) { route(path, Response{200, body}); }

    /// Every request received, in order of arrival.
    const std::vector<Request>& requests() const;
    /// The requests received for path.
    std::vector<Request> requestsFor(const std::string& path) const;
    void clearRequests();
    /// Connections that have closed, from either side.
    std::size_t closedConnections() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

/// Makes the process's QCoreApplication when none exists yet; it is destroyed at exit, and with it
/// the network manager and its threads.
void ensureTestApplication();
/// Handles Qt events until done answers true or timeoutMs have passed; answers done().
bool spinUntil(const std::function<bool()>& done, int timeoutMs = 5000);
/// Handles the Qt events that arrive within ms milliseconds.
void spinFor(int ms);
