#pragma once
// HTTP on QtNetwork: an asynchronous request (a GET, or a form POST once a value is set) with an
// inactivity time-out, an overall deadline and a reply size limit, and a queue of downloads into
// files. Redirects are followed only within the same origin (scheme, host and port), at most
// kMaxRedirects times. Handlers run on the main thread, from the event loop, never from inside the
// call that started the work. A reply counts as finished only with a 2xx status; any other status,
// a transport error, a time-out, a refused redirect or a broken limit is a failure with a
// description (limits and redirects also log one line, and so does a time-out reached while the
// request still waited for a connection). Main thread only; a QCoreApplication must exist before
// anything is started.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

class HttpRequest : public std::enable_shared_from_this<HttpRequest> {
public:
    using UserInfo = std::map<std::string, std::string>;
    using Handler = std::function<void(HttpRequest& request)>;

    /// Defaults of a new request: a body of at most 8 MiB (callers set the limit of their kind of
    /// reply) and 120 seconds from start to the last byte.
    static constexpr std::size_t kDefaultMaxResponseBytes = 8u << 20;
    static constexpr double kDefaultDeadlineSeconds = 120;
    /// Same-origin redirects followed before the request fails.
    static constexpr int kMaxRedirects = 5;

    /// A request for url, not started; the time-out defaults to 60 seconds.
    static std::shared_ptr<HttpRequest> requestWithURL(const std::string& url);
    ~HttpRequest();
    HttpRequest(const HttpRequest&) = delete;
    HttpRequest& operator=(const HttpRequest&) = delete;

    const std::string& url() const { return url_; }
    /// Seconds without any traffic after which the request fails with "The request timed out".
    void setTimeOutSeconds(double seconds) { timeOutSeconds_ = seconds; }
    double timeOutSeconds() const { return timeOutSeconds_; }
    /// Seconds from start after which the request fails however steadily bytes arrive.
    void setDeadlineSeconds(double seconds) { deadlineSeconds_ = seconds; }
    double deadlineSeconds() const { return deadlineSeconds_; }
    /// The largest body accepted; a reply that announces or sends more fails as soon as it does.
    void setMaxResponseBytes(std::size_t bytes) { maxResponseBytes_ = bytes; }
    std::size_t maxResponseBytes() const { return maxResponseBytes_; }
    /// Strings the handlers read back.
    void setUserInfo(UserInfo info) { userInfo_ = std::move(info); }
    const UserInfo& userInfo() const { return userInfo_; }
    /// Adds a field of a URL-encoded (UTF-8) form; a request with fields is sent as a POST.
    void setPostValue(const std::string& key, const std::string& value);
    /// Called once when a 2xx reply has been read in full.
    void setDidFinish(Handler handler) { didFinish_ = std::move(handler); }
    /// Called once when the request fails (never after cancel).
    void setDidFail(Handler handler) { didFail_ = std::move(handler); }

    /// Sends the request; it keeps itself alive until its handler has run or it is cancelled.
    /// A request starts once; later calls do nothing.
    void startAsynchronous();
    /// Stops the request without calling a handler.
    void cancel();

    bool isStarted() const { return started_; }
    bool isFinished() const { return done_; }
    /// The HTTP status of the reply, 0 when none arrived.
    int responseStatusCode() const { return status_; }
    /// The body of the reply.
    const std::vector<uint8_t>& responseData() const { return body_; }
    /// The body as text: empty when there is none or it is not valid UTF-8.
    std::string responseString() const;
    /// What went wrong; empty unless the request failed.
    const std::string& errorDescription() const { return error_; }

private:
    explicit HttpRequest(std::string url);
    struct Impl;
    friend struct Impl;
    void complete(int status, std::vector<uint8_t> body, std::string error);

    std::string url_;                             // the address asked for
    double timeOutSeconds_ = 60;                  // inactivity time-out
    double deadlineSeconds_ = kDefaultDeadlineSeconds;          // start to last byte
    std::size_t maxResponseBytes_ = kDefaultMaxResponseBytes;   // body size limit
    UserInfo userInfo_;                           // carried for the handlers
    std::vector<std::pair<std::string, std::string>> form_;  // POST fields in order
    Handler didFinish_;                           // 2xx reply handler
    Handler didFail_;                             // failure handler
    bool started_ = false;                        // startAsynchronous was called
    bool done_ = false;                           // finished, failed or cancelled
    int status_ = 0;                              // HTTP status of the reply
    std::vector<uint8_t> body_;                   // reply body
    std::string error_;                           // failure description
    std::unique_ptr<Impl> impl_;                  // the reply in flight
    std::shared_ptr<HttpRequest> keepAlive_;      // self while in flight
};

/// Downloads of URLs into files. Each body is written beside its destination (as
/// "<destination>.download-<pid>-<n>") and moved onto it only when the download succeeds, so a
/// failed or partial transfer leaves the old file as it was.
/// A download whose destination is already queued or running is dropped. Until go() the queue
/// holds its downloads; afterwards it runs them, a few at once, as they are added.
class HttpDownloadQueue {
public:
    struct Download {
        std::string url;               // the address fetched
        std::string destinationPath;   // the file written
        int statusCode = 0;            // HTTP status, 0 when none arrived
        std::string errorDescription;  // empty unless it failed
    };
    using Handler = std::function<void(const Download& download)>;

    HttpDownloadQueue();
    /// Cancels every download, calling no handler.
    ~HttpDownloadQueue();
    HttpDownloadQueue(const HttpDownloadQueue&) = delete;
    HttpDownloadQueue& operator=(const HttpDownloadQueue&) = delete;

    /// Called after each download that succeeded.
    void setDownloadFinished(Handler handler) { finished_ = std::move(handler); }
    /// Called after each download that failed.
    void setDownloadFailed(Handler handler) { failed_ = std::move(handler); }
    /// When true, the first failure cancels every other download (default false).
    void setShouldCancelAllRequestsOnFailure(bool cancel) { cancelAllOnFailure_ = cancel; }
    /// How many downloads run at once (at least 1; default 4).
    void setMaxConcurrentOperationCount(int count) { maxConcurrent_ = count < 1 ? 1 : count; }
    /// The body size limit of downloads started from now on (HttpRequest's default until set).
    void setMaxResponseBytes(std::size_t bytes) { maxResponseBytes_ = bytes; }
    /// The overall deadline of downloads started from now on (HttpRequest's default until set).
    void setDeadlineSeconds(double seconds) { deadlineSeconds_ = seconds; }

    /// Queues a GET of url written to destinationPath, replacing it; answers false when dropped
    /// (an empty url or path, or the destination is already queued or running).
    bool addDownload(const std::string& url, const std::string& destinationPath, double timeOutSeconds = 60);
    /// Starts running the queued downloads and any added later.
    void go();
    /// Stops every queued and running download without calling a handler.
    void cancelAllOperations();
    /// Queued plus running downloads.
    std::size_t operationCount() const { return waiting_.size() + running_.size(); }
    bool isRunning() const { return going_; }

private:
    struct Pending {
        Download download;
        double timeOutSeconds;
    };
    void startWaiting();
    void downloadEnded(const std::string& destination, const HttpRequest& request);
    bool holds(const std::string& destination) const;

    Handler finished_;                                                   // success handler
    Handler failed_;                                                     // failure handler
    bool cancelAllOnFailure_ = false;                                    // one failure stops all
    int maxConcurrent_ = 4;                                              // downloads at once
    std::size_t maxResponseBytes_ = HttpRequest::kDefaultMaxResponseBytes;  // per download
    double deadlineSeconds_ = HttpRequest::kDefaultDeadlineSeconds;         // per download
    bool going_ = false;                                                 // go() was called
    std::vector<Pending> waiting_;                                       // not yet started, in order
    std::map<std::string, std::shared_ptr<HttpRequest>> running_;        // by destination
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);         // false once destroyed
};
