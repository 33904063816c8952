/*
 * Tests the asynchronous HTTP client and its download queue against a local HttpTestServer. Each
 * request test builds a request through makeRequest, which routes both the finish and the fail
 * handler into one Outcome record. It then starts the request and spins the event loop until a
 * handler has run. It checks how often each handler ran, the body or error text, the log lines and
 * what the server recorded. Queue tests attach a QueueLog to collect finished and failed
 * downloads, then check the files left on disk.
 */
#include "platform/HttpClient.h"

#include "tests/support/HttpTestServer.h"
#include "PlatformTestSupport.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

using Response = HttpTestServer::Response;

// The outcome of one request as its handlers saw it.
struct Outcome {
    // Counts rather than flags, so a handler called twice, or both handlers called, shows up as a
    // count other than exactly one.
    int finished = 0;
    int failed = 0;
    // Overwritten on every handler call, so it reflects the most recent call.
    bool onMainThread = false;
    std::string text;
    std::string error;
    HttpRequest::UserInfo userInfo;
};

// Both handlers hold out by reference, so the Outcome must outlive every call they could make. The
// later tests cancel or await each request before its Outcome leaves scope.
std::shared_ptr<HttpRequest> makeRequest(const std::string& url, Outcome& out, double timeOut = 5) {
    auto request = HttpRequest::requestWithURL(url);
    request->setTimeOutSeconds(timeOut);
    // Bumps the chosen counter and then snapshots the request. Comparing the current thread with
    // the application's thread tells whether delivery came through the main thread.
    auto record = [&out](HttpRequest& r, int& counter) {
        ++counter;
        out.onMainThread = QThread::currentThread() == QCoreApplication::instance()->thread();
        out.text = r.responseString();
        out.error = r.errorDescription();
        out.userInfo = r.userInfo();
    };
    // Each handler passes its own counter field of out into the shared record lambda, which it
    // holds by copy.
    request->setDidFinish([&out, record](HttpRequest& r) { record(r, out.finished); });
    request->setDidFail([&out, record](HttpRequest& r) { record(r, out.failed); });
    return request;
}

// Checks that the handlers run only from the event loop, after startAsynchronous returns, and that
// the request still completes once the caller's shared_ptr is gone.
TEST(HttpRequest, GetFinishesLaterOnTheMainThreadWithBodyAndUserInfo) {
    HttpTestServer server;
    server.route("/api/lastupdate.php", R"({"lastupdate":7})");
    Outcome out;
    {
        auto request = makeRequest(server.baseUrl() + "/api/lastupdate.php?id=13", out);
        // User info set on the request comes back unchanged through r.userInfo() inside the
        // handler.
        request->setUserInfo({{"check_setting_box_id", "13"}});
        request->startAsynchronous();
        EXPECT_EQ(out.finished + out.failed, 0);  // never from inside the start
    }  // the caller's reference is gone; the request keeps itself alive
    // Delivery happens through the event loop, so the test must spin it; nothing arrives while the
    // test merely waits.
    ASSERT_TRUE(spinUntil([&] { return out.finished + out.failed > 0; }));
    EXPECT_EQ(out.finished, 1);
    EXPECT_TRUE(out.onMainThread);
    EXPECT_EQ(out.text, R"({"lastupdate":7})");
    EXPECT_EQ(out.userInfo.at("check_setting_box_id"), "13");
    // The server parsed the query string, so id=13 is checked as a decoded item rather than as raw
    // URL text.
    ASSERT_EQ(server.requests().size(), 1u);
    EXPECT_EQ(server.requests()[0].method, "GET");
    EXPECT_EQ(server.requests()[0].queryItems.at("id"), "13");
}

// Covers an error status, an unknown route, garbage bytes, a dropped connection, a silent server,
// a body slower than the time-out, a port with no listener, an unsupported scheme and an
// unparseable string.
TEST(HttpRequest, EveryKindOfFailureCallsTheFailHandlerOnce) {
    HttpTestServer server;
    server.route("/error", Response{500, "<html>oops</html>", "text/html"});
    server.route("/garbage", Response{200, "", "", 0, Response::Mode::Garbage});
    server.route("/drop", Response{200, "", "", 0, Response::Mode::Drop});
    server.route("/silent", Response{200, "", "", 0, Response::Mode::Silent});
    // Its delay must outlast the 0.3-second time-out given below, so that the time-out message
    // appears instead of "late".
    server.route("/slow", Response{200, "late", "text/plain", 3000});
    const std::pair<std::string, std::string> cases[] = {
        {server.baseUrl() + "/error", "Internal Server Error"},
        {server.baseUrl() + "/missing", "Not Found"},
        {server.baseUrl() + "/garbage", ""},
        {server.baseUrl() + "/drop", ""},
        {server.baseUrl() + "/silent", "The request timed out"},
        {server.baseUrl() + "/slow", "The request timed out"},
        {"http://127.0.0.1:1/nothing-listens", ""},
        {"ftp://127.0.0.1/file", "Unsupported URL: ftp://127.0.0.1/file"},
        {"not a url at all", "Unsupported URL: not a url at all"},
    };
    // An empty expected string matches at position 0 in find, so those cases only require some
    // non-empty error text.
    for (const auto& [url, expected] : cases) {
        Outcome out;
        // The returned shared_ptr is dropped at once, which relies on the request keeping itself
        // alive as shown in the first test.
        makeRequest(url, out, 0.3)->startAsynchronous();
        ASSERT_TRUE(spinUntil([&] { return out.finished + out.failed > 0; })) << url;
        // A short extra spin gives a second, wrong handler call time to arrive, so the once-only
        // counts below mean something.
        spinFor(20);
        EXPECT_EQ(out.failed, 1) << url;
        EXPECT_EQ(out.finished, 0) << url;
        EXPECT_FALSE(out.error.empty()) << url;
        EXPECT_NE(out.error.find(expected), std::string::npos) << url << ": " << out.error;
    }
}

// The info value holds the characters form encoding must escape (&, =, space, multi-byte UTF-8 and
// +). It must decode back byte for byte, and an empty value must still arrive as a field.
TEST(HttpRequest, FormPostSendsUrlEncodedFields) {
    HttpTestServer server;
    server.route("/api/feedback.php", "ok");
    Outcome out;
    auto request = makeRequest(server.baseUrl() + "/api/feedback.php", out);
    request->setPostValue("info", "a&b=c d\xE7\x86\x8A+");
    request->setPostValue("email", "");
    request->setPostValue("appKey", "vbox:com.example.box");
    request->startAsynchronous();
    ASSERT_TRUE(spinUntil([&] { return out.finished == 1; }));
    // at(0) throws if the server recorded nothing, rather than reading past an empty list.
    const HttpTestServer::Request& got = server.requests().at(0);
    EXPECT_EQ(got.method, "POST");
    EXPECT_EQ(got.headers.at("content-type"), "application/x-www-form-urlencoded");
    auto fields = got.formFields();
    EXPECT_EQ(fields.at("info"), "a&b=c d\xE7\x86\x8A+");
    EXPECT_EQ(fields.at("email"), "");
    EXPECT_EQ(fields.at("appKey"), "vbox:com.example.box");
}

// Cancelling straight after the start and dropping the request must silence both handlers. The 300
// spin is longer than the route's 100 delay, so a reply that was not stopped would have been
// delivered.
TEST(HttpRequest, CancelledRequestCallsNoHandler) {
    HttpTestServer server;
    server.route("/slow", Response{200, "late", "text/plain", 100});
    Outcome out;
    auto request = makeRequest(server.baseUrl() + "/slow", out);
    request->startAsynchronous();
    request->cancel();
    request.reset();
    spinFor(300);
    EXPECT_EQ(out.finished + out.failed, 0);
}

TEST(HttpRequest, RequestsCancelledWhileTheServerIsSilentLeaveLaterRequestsFree) {
    // More cancels than the network layer opens connections to one host (six).
    HttpTestServer server;
    server.route("/silent", Response{200, "", "", 0, Response::Mode::Silent});
    server.route("/api/lastupdate.php", R"({"lastupdate":7})");
    // One Outcome serves all eight cancelled requests, so any handler call from any of them shows
    // up in the final check.
    Outcome cancelled;
    for (std::size_t round = 1; round <= 8; ++round) {
        auto request = makeRequest(server.baseUrl() + "/silent", cancelled);
        request->startAsynchronous();
        // Evaluated before cancel but asserted after it, so even a failed wait cancels the request
        // before the test returns. Otherwise a handler could later write into the destroyed
        // Outcome.
        const bool reached = spinUntil([&] { return server.requestsFor("/silent").size() == round; });
        request->cancel();
        ASSERT_TRUE(reached) << "round " << round;
    }
    Outcome out;
    // This request can only succeed if the connections opened to the silent server were released
    // on cancel, rather than held until it answers.
    makeRequest(server.baseUrl() + "/api/lastupdate.php", out)->startAsynchronous();
    ASSERT_TRUE(spinUntil([&] { return out.finished + out.failed > 0; }));
    EXPECT_EQ(out.finished, 1);
    EXPECT_EQ(out.text, R"({"lastupdate":7})");
    EXPECT_EQ(cancelled.finished + cancelled.failed, 0);
}

// Case one is sent at once and times out without logging. Cases two and three wait behind six held
// connections and fail through the inactivity time-out or the overall deadline. Only these two log
// one line saying the request never left.
TEST(HttpRequest, RequestThatTimesOutBehindSixBusyConnectionsLogsWhyOnce) {
    // The network layer opens six connections to one host; a seventh request waits for one.
    HttpTestServer server;
    server.route("/silent", Response{200, "", "", 0, Response::Mode::Silent});
    struct Case {
        bool queued;        // six requests hold every connection first
        double timeOut;     // inactivity time-out
        double deadline;    // overall deadline
        const char* error;  // the failure reported, as before
        const char* line;   // the one line logged, or "" for none
    };
    // The deadline message prints 0.3 with six decimals as 0.300000. Each logged line is the
    // case's line, then this suffix, then the URL in parentheses.
    const std::string unsent = " before it was sent, waiting for a connection to its host";
    const Case cases[] = {
        // Long enough for a loaded machine to send it; the waiting cases cannot be sent in any time.
        {false, 2, 60, "The request timed out", ""},
        {true, 0.3, 60, "The request timed out", "HTTP request refused: The request timed out"},
        {true, 60, 0.3, "The request took longer than 0.300000 seconds",
         "HTTP request refused: The request took longer than 0.300000 seconds"},
    };
    for (const Case& c : cases) {
        // Cleared per case so the request count below covers only this case's traffic.
        server.clearRequests();
        Outcome holding;
        std::vector<std::shared_ptr<HttpRequest>> held;
        // Runs only for queued cases; otherwise held stays empty and the wait below is satisfied
        // at zero requests.
        for (int i = 0; c.queued && i < 6; ++i) {
            held.push_back(makeRequest(server.baseUrl() + "/silent", holding, 60));
            held.back()->startAsynchronous();
        }
        // The seventh request starts only after the server has seen all six, so every connection
        // is already occupied.
        ASSERT_TRUE(spinUntil([&] { return server.requests().size() == held.size(); }));
        LogCapture log;
        Outcome out;
        auto request = makeRequest(server.baseUrl() + "/silent?waiting", out, c.timeOut);
        request->setDeadlineSeconds(c.deadline);
        request->startAsynchronous();
        ASSERT_TRUE(spinUntil([&] { return out.finished + out.failed > 0; })) << c.error;
        EXPECT_EQ(out.failed, 1);
        EXPECT_EQ(out.error, c.error);
        // Queued, the server still has six requests, proving the seventh never left; unqueued, it
        // has exactly the one.
        EXPECT_EQ(server.requests().size(), c.queued ? 6u : 1u) << "sent only when no connection was free";
        // For case two this gives "HTTP request refused: The request timed out before it was sent,
        // waiting for a connection to its host (<base>/silent?waiting)" with a newline. A line
        // whose first character is NUL expects no log at all.
        const std::string expected = *c.line ? c.line + unsent + " (" + server.baseUrl() + "/silent?waiting)\n" : "";
        EXPECT_EQ(log.text(), expected);
        // Cancelling frees the connections for the next case and stops late calls into holding,
        // which is destroyed at the end of this iteration.
        for (auto& r : held) r->cancel();
        EXPECT_EQ(holding.finished + holding.failed, 0);
    }
}

TEST(HttpRequest, InvalidUtf8BodyHasNoText) {
    HttpTestServer server;
    // The explicit length 4 is needed because the embedded NUL would otherwise end the literal
    // after two bytes. The bytes are not valid UTF-8, so the text comes back empty while all four
    // raw bytes stay.
    server.route("/bytes", Response{200, std::string("\xff\xfe\x00{", 4), "application/octet-stream"});
    Outcome out;
    auto request = makeRequest(server.baseUrl() + "/bytes", out);
    request->startAsynchronous();
    ASSERT_TRUE(spinUntil([&] { return out.finished == 1; }));
    EXPECT_EQ(request->responseData().size(), 4u);
    EXPECT_EQ(out.text, "");
}

// The body in HTTP/1.1 chunks of at most 100 bytes.
std::string chunked(const std::string& body) {
    std::string out;
    // A 250-byte body becomes chunks of 100, 100 and 50 bytes, headed by the hex sizes 64, 64 and
    // 32.
    for (std::size_t at = 0; at < body.size(); at += 100) {
        const std::string piece = body.substr(at, 100);
        char size[16];
        std::snprintf(size, sizeof size, "%zx\r\n", piece.size());
        out += size + piece + "\r\n";
    }
    // The zero-size chunk and blank line end the chunked body.
    return out + "0\r\n\r\n";
}

TEST(HttpRequest, RepliesOverTheSizeLimitFailWhetherTheirLengthIsAnnouncedOrNot) {
    // A limit above what a reply holds unread, so a body at the limit is read as it arrives.
    constexpr std::size_t kLimit = 100u << 10;
    HttpTestServer server;
    Response streamed{200, chunked(std::string(kLimit + 1, 'x')), "text/plain"};
    streamed.headers["Transfer-Encoding"] = "chunked";
    // Copying streamed keeps its chunked Transfer-Encoding header; only the body shrinks to
    // exactly the limit.
    Response fits = streamed;
    fits.body = chunked(std::string(kLimit, 'x'));
    server.route("/announced", Response{200, std::string(kLimit + 1, 'x'), "text/plain"});
    server.route("/streamed", streamed);
    server.route("/fits", fits);
    server.route("/fits-announced", Response{200, std::string(kLimit, 'x'), "text/plain"});
    const std::pair<const char*, bool> cases[] = {
        {"/announced", false}, {"/streamed", false}, {"/fits", true}, {"/fits-announced", true}};
    // One body over the limit and one at it, each sent with a Content-Length and again chunked
    // without one. Refusal must not depend on the length being announced.
    for (const auto& [path, passes] : cases) {
        LogCapture log;
        Outcome out;
        auto request = makeRequest(server.baseUrl() + path, out);
        request->setMaxResponseBytes(kLimit);
        request->startAsynchronous();
        ASSERT_TRUE(spinUntil([&] { return out.finished + out.failed > 0; })) << path;
        EXPECT_EQ(out.finished, passes ? 1 : 0) << path;
        // A refused reply keeps no partial data; a passing one keeps exactly kLimit bytes.
        EXPECT_EQ(request->responseData().size(), passes ? kLimit : 0u) << path;
        EXPECT_EQ(LogCapture::lines().size(), passes ? 0u : 1u) << path << ": " << log.text();
        if (!passes) {
            EXPECT_NE(out.error.find("102400 bytes"), std::string::npos) << out.error;
        }
    }
}

TEST(HttpRequest, ReplyFloodingInWhileTheMainThreadIsBusyIsHeldWithinTheLimitThenRefused) {
    // A first start keeps the main thread busy unpacking while its first requests are out.
    constexpr std::size_t kLimit = 1u << 20;
    HttpTestServer server;
    server.route("/flood", HttpTestServer::flood(64u << 20));
    server.route("/moved", HttpTestServer::redirectTo("/flood"));
    struct Case {
        const char* path;
        bool post;             // sent as a form
        std::size_t requests;  // the server has seen them all when the flood begins
    };
    // The redirect case counts two server requests, /moved and then /flood, before the flood
    // begins.
    for (const Case& c : {Case{"/flood", false, 1}, Case{"/flood", true, 1}, Case{"/moved", false, 2}}) {
        const std::string url = server.baseUrl() + c.path;
        server.clearRequests();
        LogCapture log;
        Outcome out;
        auto request = makeRequest(url, out);
        request->setMaxResponseBytes(kLimit);
        if (c.post) request->setPostValue("info", "feedback");
        request->startAsynchronous();
        ASSERT_TRUE(spinUntil([&] { return server.requests().size() == c.requests; })) << url;
        // Guards the next check: a byte counter that always read zero would pass the upper bound
        // without measuring anything.
        ASSERT_GT(bytesReadByProcess(), 0u);
        // While the main thread cannot process the reply, bytes taken from the socket must stay
        // within the limit instead of buffering the whole flood.
        EXPECT_LE(bytesReadWhileTheMainThreadIsBusy(1000), kLimit) << url << (c.post ? " POST" : " GET");
        ASSERT_TRUE(spinUntil([&] { return out.finished + out.failed > 0; })) << url;
        EXPECT_EQ(out.failed, 1);
        // The logged URL is the one requested, so the redirect case names /moved, not /flood.
        EXPECT_EQ(log.text(), "HTTP request refused: The reply is larger than 1048576 bytes (" + url + ")\n");
    }
}

TEST(HttpRequest, ServerThatDripsBytesIsCutOffAtTheDeadline) {
    HttpTestServer server;
    Response dripping{200, std::string(200, 'd'), "text/plain"};
    dripping.mode = Response::Mode::Drip;
    // Each arriving byte resets the 5-second inactivity time-out, so only the 0.3-second overall
    // deadline can end this reply.
    dripping.dripIntervalMs = 20;  // well inside the inactivity time-out
    server.route("/drip", dripping);
    Outcome out;
    auto request = makeRequest(server.baseUrl() + "/drip", out, 5);
    request->setDeadlineSeconds(0.3);
    QElapsedTimer clock;
    clock.start();
    request->startAsynchronous();
    ASSERT_TRUE(spinUntil([&] { return out.finished + out.failed > 0; }));
    EXPECT_EQ(out.failed, 1);
    // The bound leaves wide room over the deadline for a loaded machine while still failing if the
    // drip ran to completion.
    EXPECT_LT(clock.elapsed(), 2000);
    EXPECT_NE(out.error.find("took longer"), std::string::npos) << out.error;
}

TEST(HttpRequest, RedirectsAreFollowedOnlyWithinTheSameOrigin) {
    HttpTestServer server, other;
    other.route("/api/box.php", R"([{"id":1}])");
    server.route("/api/box.php", R"([{"id":2}])");
    server.route("/moved", HttpTestServer::redirectTo("/api/box.php"));
    server.route("/elsewhere", HttpTestServer::redirectTo(other.baseUrl() + "/api/box.php"));
    Outcome same, elsewhere;
    makeRequest(server.baseUrl() + "/moved", same)->startAsynchronous();
    makeRequest(server.baseUrl() + "/elsewhere", elsewhere)->startAsynchronous();
    // Both requests run at once; the wait ends when the two outcomes together hold two handler
    // calls.
    ASSERT_TRUE(spinUntil([&] { return same.finished + same.failed + elsewhere.finished + elsewhere.failed == 2; }));
    EXPECT_EQ(same.finished, 1);
    EXPECT_EQ(same.text, R"([{"id":2}])");
    EXPECT_EQ(elsewhere.failed, 1);
    EXPECT_EQ(elsewhere.text, "");
    // The cross-origin redirect fails without the other server ever being contacted.
    EXPECT_TRUE(other.requests().empty());
}

// The queue's reports, collected.
struct QueueLog {
    // Records are copied in, so they stay valid after the queue is gone.
    std::vector<HttpDownloadQueue::Download> finished, failed;
    void attach(HttpDownloadQueue& queue) {
        // The handlers hold this, so the QueueLog must outlive any report, which is why the
        // destroyed-queue test declares it outside the queue's scope.
        queue.setDownloadFinished([this](const HttpDownloadQueue::Download& d) { finished.push_back(d); });
        queue.setDownloadFailed([this](const HttpDownloadQueue::Download& d) { failed.push_back(d); });
    }
    std::size_t ended() const { return finished.size() + failed.size(); }
};

TEST(HttpDownloadQueue, WritesEachBodyToItsFileOnceStarted) {
    HttpTestServer server;
    server.route("/a.png", Response{200, "AAAA", "image/png"});
    server.route("/b.png", Response{200, std::string("B\0B", 3), "image/png"});
    ScratchDir dir;
    HttpDownloadQueue queue;
    QueueLog log;
    log.attach(queue);
    // The test creates no logo/1 folder, so the queue must create the missing directories itself.
    EXPECT_TRUE(queue.addDownload(server.baseUrl() + "/a.png", dir.path() + "/logo/1/icon.png"));
    EXPECT_TRUE(queue.addDownload(server.baseUrl() + "/b.png", dir.path() + "/logo/1/iconDark.png"));
    // The same URL and destination a second time is refused, as is an empty URL; neither adds a
    // request.
    EXPECT_FALSE(queue.addDownload(server.baseUrl() + "/b.png", dir.path() + "/logo/1/iconDark.png"));
    EXPECT_FALSE(queue.addDownload("", dir.path() + "/x.png"));
    spinFor(50);
    EXPECT_TRUE(server.requests().empty());  // held until go
    queue.go();
    ASSERT_TRUE(spinUntil([&] { return log.ended() == 2; }));
    EXPECT_TRUE(log.failed.empty());
    EXPECT_EQ(readFile(dir.path() + "/logo/1/icon.png"), "AAAA");
    // The explicit length keeps the embedded NUL, so the file must hold all three bytes, not one.
    EXPECT_EQ(readFile(dir.path() + "/logo/1/iconDark.png"), std::string("B\0B", 3));
    EXPECT_EQ(server.requests().size(), 2u);
    // Finished downloads leave the queue, so its count falls to zero.
    EXPECT_EQ(queue.operationCount(), 0u);
    // Once going, a new download starts at once.
    EXPECT_TRUE(queue.addDownload(server.baseUrl() + "/a.png", dir.path() + "/again.png"));
    ASSERT_TRUE(spinUntil([&] { return log.ended() == 3; }));
    EXPECT_EQ(readFile(dir.path() + "/again.png"), "AAAA");
}

TEST(HttpDownloadQueue, FailureKeepsTheOldFileAndTheOtherDownloads) {
    HttpTestServer server;
    server.route("/broken.png", Response{404, "<html>not here</html>", "text/html"});
    server.route("/good.png", Response{200, "GOOD", "image/png", 50});
    // At 1025 bytes this body is one over the queue limit set below, so its download fails.
    server.route("/big.png", Response{200, std::string(1025, 'B'), "image/png"});
    ScratchDir dir;
    std::string old = dir.write("logo/2/icon.png", "OLD");
    std::string oldDark = dir.write("logo/2/iconDark.png", "OLD DARK");
    HttpDownloadQueue queue;
    QueueLog log;
    log.attach(queue);
    queue.setMaxResponseBytes(1024);
    queue.addDownload(server.baseUrl() + "/broken.png", old);
    queue.addDownload(server.baseUrl() + "/big.png", oldDark);
    queue.addDownload(server.baseUrl() + "/good.png", dir.path() + "/good.png");
    queue.go();
    ASSERT_TRUE(spinUntil([&] { return log.ended() == 3; }));
    ASSERT_EQ(log.failed.size(), 2u);
    // Failures arrive in completion order, so they are sorted by path. "icon.png" sorts before
    // "iconDark.png" because '.' is below 'D'.
    std::sort(log.failed.begin(), log.failed.end(), [](const auto& a, const auto& b) {
        return a.destinationPath < b.destinationPath;
    });
    EXPECT_EQ(log.failed[0].destinationPath, old);
    EXPECT_EQ(log.failed[0].statusCode, 404);
    EXPECT_FALSE(log.failed[0].errorDescription.empty());
    EXPECT_EQ(log.failed[1].destinationPath, oldDark);
    EXPECT_EQ(readFile(old), "OLD");
    EXPECT_EQ(readFile(oldDark), "OLD DARK");
    EXPECT_EQ(readFile(dir.path() + "/good.png"), "GOOD");
    // Exactly the two original files remain in logo/2, so failed downloads left no partial or
    // temporary file beside them.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path() + "/logo/2"), {}), 2);  // no temporaries
}

TEST(HttpDownloadQueue, DestroyedQueueCancelsItsDownloadsSilently) {
    HttpTestServer server;
    server.route("/slow.png", Response{200, "SLOW", "image/png", 100});
    ScratchDir dir;
    QueueLog log;
    {
        HttpDownloadQueue queue;
        log.attach(queue);
        queue.addDownload(server.baseUrl() + "/slow.png", dir.path() + "/slow.png");
        queue.addDownload(server.baseUrl() + "/slow.png", dir.path() + "/waiting.png");
        // Set before go, so only one download is sent; the second waits and is never requested.
        queue.setMaxConcurrentOperationCount(1);
        queue.go();
        ASSERT_TRUE(spinUntil([&] { return !server.requests().empty(); }));
    }
    // Destroying the queue cancelled the running download. No report arrives, no file is written
    // and the server saw only the first request.
    spinFor(300);
    EXPECT_EQ(log.ended(), 0u);
    EXPECT_FALSE(std::filesystem::exists(dir.path() + "/slow.png"));
    EXPECT_EQ(server.requests().size(), 1u);
}

}  // namespace
