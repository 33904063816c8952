#include "platform/HttpClient.h"

#include "tests/support/HttpTestServer.h"
#include "PlatformTestSupport.h"

#include <QCoreApplication>
#include <QThread>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

using Response = HttpTestServer::Response;

// The outcome of one request as its handlers saw it.
struct Outcome {
    int finished = 0;
    int failed = 0;
    bool onMainThread = false;
    std::string text;
    std::string error;
    HttpRequest::UserInfo userInfo;
};

std::shared_ptr<HttpRequest> makeRequest(const std::string& url, Outcome& out, double timeOut = 5) {
    auto request = HttpRequest::requestWithURL(url);
    request->setTimeOutSeconds(timeOut);
    auto record = [&out](HttpRequest& r, int& counter) {
        ++counter;
        out.onMainThread = QThread::currentThread() == QCoreApplication::instance()->thread();
        out.text = r.responseString();
        out.error = r.errorDescription();
        out.userInfo = r.userInfo();
    };
    request->setDidFinish([&out, record](HttpRequest& r) { record(r, out.finished); });
    request->setDidFail([&out, record](HttpRequest& r) { record(r, out.failed); });
    return request;
}

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(HttpRequest, GetFinishesLaterOnTheMainThreadWithBodyAndUserInfo) {
    HttpTestServer server;
    server.route("/api/lastupdate.php", R"({"lastupdate":7})");
    Outcome out;
    {
        auto request = makeRequest(server.baseUrl() + "/api/lastupdate.php?id=13", out);
        request->setUserInfo({{"check_setting_box_id", "13"}});
        request->startAsynchronous();
        EXPECT_EQ(out.finished + out.failed, 0);  // never from inside the start
    }  // the caller's reference is gone; the request keeps itself alive
    ASSERT_TRUE(spinUntil([&] { return out.finished + out.failed > 0; }));
    EXPECT_EQ(out.finished, 1);
    EXPECT_TRUE(out.onMainThread);
    EXPECT_EQ(out.text, R"({"lastupdate":7})");
    EXPECT_EQ(out.userInfo.at("check_setting_box_id"), "13");
    ASSERT_EQ(server.requests().size(), 1u);
    EXPECT_EQ(server.requests()[0].method, "GET");
    EXPECT_EQ(server.requests()[0].queryItems.at("id"), "13");
}

TEST(HttpRequest, EveryKindOfFailureCallsTheFailHandlerOnce) {
    HttpTestServer server;
    server.route("/error", Response{500, "<html>oops</html>", "text/html"});
    server.route("/garbage", Response{200, "", "", 0, Response::Mode::Garbage});
    server.route("/drop", Response{200, "", "", 0, Response::Mode::Drop});
    server.route("/silent", Response{200, "", "", 0, Response::Mode::Silent});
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
    for (const auto& [url, expected] : cases) {
        Outcome out;
        makeRequest(url, out, 0.3)->startAsynchronous();
        ASSERT_TRUE(spinUntil([&] { return out.finished + out.failed > 0; })) << url;
        spinFor(20);
        EXPECT_EQ(out.failed, 1) << url;
        EXPECT_EQ(out.finished, 0) << url;
        EXPECT_FALSE(out.error.empty()) << url;
        EXPECT_NE(out.error.find(expected), std::string::npos) << url << ": " << out.error;
    }
}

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
    const HttpTestServer::Request& got = server.requests().at(0);
    EXPECT_EQ(got.method, "POST");
    EXPECT_EQ(got.headers.at("content-type"), "application/x-www-form-urlencoded");
    auto fields = got.formFields();
    EXPECT_EQ(fields.at("info"), "a&b=c d\xE7\x86\x8A+");
    EXPECT_EQ(fields.at("email"), "");
    EXPECT_EQ(fields.at("appKey"), "vbox:com.example.box");
}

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

TEST(HttpRequest, InvalidUtf8BodyHasNoText) {
    HttpTestServer server;
    server.route("/bytes", Response{200, std::string("\xff\xfe\x00{", 4), "application/octet-stream"});
    Outcome out;
    auto request = makeRequest(server.baseUrl() + "/bytes", out);
    request->startAsynchronous();
    ASSERT_TRUE(spinUntil([&] { return out.finished == 1; }));
    EXPECT_EQ(request->responseData().size(), 4u);
    EXPECT_EQ(out.text, "");
}

// The queue's reports, collected.
struct QueueLog {
    std::vector<HttpDownloadQueue::Download> finished, failed;
    void attach(HttpDownloadQueue& queue) {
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
    EXPECT_TRUE(queue.addDownload(server.baseUrl() + "/a.png", dir.path() + "/logo/1/icon.png"));
    EXPECT_TRUE(queue.addDownload(server.baseUrl() + "/b.png", dir.path() + "/logo/1/iconDark.png"));
    EXPECT_FALSE(queue.addDownload(server.baseUrl() + "/b.png", dir.path() + "/logo/1/iconDark.png"));
    EXPECT_FALSE(queue.addDownload("", dir.path() + "/x.png"));
    spinFor(50);
    EXPECT_TRUE(server.requests().empty());  // held until go
    queue.go();
    ASSERT_TRUE(spinUntil([&] { return log.ended() == 2; }));
    EXPECT_TRUE(log.failed.empty());
    EXPECT_EQ(readFile(dir.path() + "/logo/1/icon.png"), "AAAA");
    EXPECT_EQ(readFile(dir.path() + "/logo/1/iconDark.png"), std::string("B\0B", 3));
    EXPECT_EQ(server.requests().size(), 2u);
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
    ScratchDir dir;
    std::string old = dir.write("logo/2/icon.png", "OLD");
    HttpDownloadQueue queue;
    QueueLog log;
    log.attach(queue);
    queue.addDownload(server.baseUrl() + "/broken.png", old);
    queue.addDownload(server.baseUrl() + "/good.png", dir.path() + "/good.png");
    queue.go();
    ASSERT_TRUE(spinUntil([&] { return log.ended() == 2; }));
    ASSERT_EQ(log.failed.size(), 1u);
    EXPECT_EQ(log.failed[0].destinationPath, old);
    EXPECT_EQ(log.failed[0].statusCode, 404);
    EXPECT_FALSE(log.failed[0].errorDescription.empty());
    EXPECT_EQ(readFile(old), "OLD");
    EXPECT_EQ(readFile(dir.path() + "/good.png"), "GOOD");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path() + "/logo/2"), {}), 1);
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
        queue.setMaxConcurrentOperationCount(1);
        queue.go();
        ASSERT_TRUE(spinUntil([&] { return !server.requests().empty(); }));
    }
    spinFor(300);
    EXPECT_EQ(log.ended(), 0u);
    EXPECT_FALSE(std::filesystem::exists(dir.path() + "/slow.png"));
    EXPECT_EQ(server.requests().size(), 1u);
}

}  // namespace
