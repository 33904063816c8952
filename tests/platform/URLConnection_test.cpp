#include "platform/URLConnection.h"

#include "tests/support/HttpTestServer.h"
#include "PlatformTestSupport.h"

#include <gtest/gtest.h>

#include <QCoreApplication>

#include <memory>
#include <string>
#include <vector>

namespace {

using Response = HttpTestServer::Response;

URLRequest get(const std::string& url) {
    URLRequest request;
    request.url = url;
    return request;
}

// The callbacks of one or more connections, in the order they came.
struct Record {
    std::vector<std::string> log;
    std::string data;

    URLConnection::Callbacks callbacks() {
        URLConnection::Callbacks cb;
        cb.didReceiveResponse = [this](int status) { log.push_back("response " + std::to_string(status)); };
        cb.didReceiveData = [this](const uint8_t* bytes, size_t length) { data.append(bytes, bytes + length); };
        cb.didFail = [this](const std::string&) { log.push_back("fail"); };
        cb.didFinishLoading = [this] { log.push_back("finish"); };
        return cb;
    }
};

// A delegate kept alive only by its connection's callbacks, as the score clients are, that holds
// its connection alone and, in the callback named, cancels it, lets it go and notes that.
struct CancellingDelegate {
    Record* record;
    std::string cancelIn;  // "response" or "data"
    std::shared_ptr<URLConnection> connection;

    void note(const std::string& event) {
        record->log.push_back(event);
        if (event != cancelIn) return;
        connection->cancel();
        connection.reset();
        record->log.push_back("cancelled");
    }

    static URLConnection::Callbacks callbacks(const std::shared_ptr<CancellingDelegate>& self) {
        URLConnection::Callbacks cb;
        cb.didReceiveResponse = [self](int) { self->note("response"); };
        cb.didReceiveData = [self](const uint8_t*, size_t) { self->note("data"); };
        cb.didFail = [self](const std::string&) { self->note("fail"); };
        cb.didFinishLoading = [self] { self->note("finish"); };
        return cb;
    }
};

TEST(URLConnection, DelegateThatCancelsFromACallbackAndLetsGoHearsNothingMore) {
    // The head comes first, then the body a byte at a time, so data arrives after the response.
    HttpTestServer server;
    Response pieces{200, "several pieces", "text/plain", 0, Response::Mode::Drip};
    pieces.dripIntervalMs = 10;
    server.route("/scores", pieces);
    struct Case {
        const char* cancelIn;
        std::vector<std::string> log;
    };
    const Case cases[] = {
        {"response", {"response", "cancelled"}},
        {"data", {"response", "data", "cancelled"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cancelIn);
        const std::size_t closedBefore = server.closedConnections();
        Record record;
        // Not make_shared: the weak pointer below would keep the delegate's memory, hiding a late use.
        std::shared_ptr<CancellingDelegate> delegate(new CancellingDelegate{&record, c.cancelIn, nullptr});
        delegate->connection =
            URLConnection::connectionWithRequest(get(server.baseUrl() + "/scores"), CancellingDelegate::callbacks(delegate));
        ASSERT_TRUE(delegate->connection);
        std::weak_ptr<URLConnection> connection = delegate->connection;
        std::weak_ptr<CancellingDelegate> held = delegate;
        delegate.reset();
        // The cancel closes the connection; what reached the client before then is handled too.
        ASSERT_TRUE(spinUntil([&] { return server.closedConnections() > closedBefore; }));
        QCoreApplication::processEvents();
        EXPECT_EQ(record.log, c.log);
        EXPECT_TRUE(connection.expired());
        EXPECT_TRUE(held.expired());
    }
}

TEST(URLConnection, ConnectionsCancelledWhileTheServerIsSilentLeaveLaterConnectionsFree) {
    // More cancels than the network layer opens connections to one host (six).
    HttpTestServer server;
    server.route("/silent", Response{200, "", "", 0, Response::Mode::Silent});
    server.route("/scores", R"([{"name":"Ann","score":12}])");
    Record cancelled;
    for (std::size_t round = 1; round <= 8; ++round) {
        auto connection = URLConnection::connectionWithRequest(get(server.baseUrl() + "/silent"), cancelled.callbacks());
        ASSERT_TRUE(connection);
        const bool reached = spinUntil([&] { return server.requestsFor("/silent").size() == round; });
        connection->cancel();
        ASSERT_TRUE(reached) << "round " << round;
    }
    Record record;
    auto connection = URLConnection::connectionWithRequest(get(server.baseUrl() + "/scores"), record.callbacks());
    const bool ended = spinUntil([&] { return connection->isFinished(); });
    connection->cancel();
    ASSERT_TRUE(ended);
    EXPECT_EQ(record.log, (std::vector<std::string>{"response 200", "finish"}));
    EXPECT_EQ(record.data, R"([{"name":"Ann","score":12}])");
    EXPECT_TRUE(cancelled.log.empty());
}

TEST(URLConnection, ReplyFloodingInWhileTheMainThreadIsBusyIsHeldToASmallBuffer) {
    // The connection hands each piece on as it arrives, so nothing needs more than a small buffer.
    constexpr uint64_t kSmallBuffer = 1u << 20;
    HttpTestServer server;
    server.route("/scores", HttpTestServer::flood(64u << 20));
    Record record;
    auto connection = URLConnection::connectionWithRequest(get(server.baseUrl() + "/scores"), record.callbacks());
    ASSERT_TRUE(connection);
    ASSERT_TRUE(spinUntil([&] { return !server.requests().empty(); }));
    ASSERT_GT(bytesReadByProcess(), 0u);
    EXPECT_LE(bytesReadWhileTheMainThreadIsBusy(1000), kSmallBuffer);
    ASSERT_TRUE(spinUntil([&] { return record.data.size() > kSmallBuffer; })) << "the reply goes on once read";
    connection->cancel();
}

}  // namespace
