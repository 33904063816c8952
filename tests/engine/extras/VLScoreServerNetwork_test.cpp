/*
 * Tests the score post and request classes against a local HTTP test server. Each test routes a
 * path to a canned reply and starts a post or a request. It then spins the event loop until the
 * ScoreRecorder delegate has logged a call, and checks the logged calls, the object's status and
 * what the server received. The fixture points the "ScoreServerBaseURL" setting at the server
 * before every test and resets the settings afterwards, so no test sees another's address.
 */
#include "engine/extras/VLScoreServer.h"

#include "platform/DeviceIdentifier.h"
#include "platform/Md5.h"
#include "platform/Paths.h"
#include "platform/Settings.h"
#include "tests/engine/extras/ScoreServerTestSupport.h"
#include "tests/platform/PlatformTestSupport.h"
#include "tests/support/HttpTestServer.h"

#include <gtest/gtest.h>

namespace {
// The service at a local test server, settings under a scratch root.
class ScoreServerNetworkTest : public ::testing::Test {
protected:
    void SetUp() override {
        ensureTestApplication();
        Settings::resetStandardSettings();
        // Without this the clients would use the default address instead of the test server.
        Settings::standardSettings().setString(server.baseUrl(), "ScoreServerBaseURL");
    }
    void TearDown() override { Settings::resetStandardSettings(); }

    ScratchDir root;
    // Members are built in declaration order, so root must come before env, which reads
    // root.path().
    ScopedEnv env{"APPBOX_HOME_ROOT", root.path()};
    HttpTestServer server;
    Ref<ScoreRecorder> delegate = makeRef<ScoreRecorder>();
};
}  // namespace

TEST_F(ScoreServerNetworkTest, APostSendsTheGameFieldsThenTheSignedClientFields) {
    server.route("/api/post-score", "OK:ranking=3,score_updated=1");
    Ref<VLScoreServerPost> post = VLScoreServerPost::serverWithGameName("Zoo Run", "secret", delegate);
    Value::Dictionary fields{{"score", Value(int64_t(100))}, {"name", Value("Ann & Bob")}};
    ASSERT_TRUE(post->sendScore(fields));
    // The reply arrives asynchronously; spinUntil pumps events until the delegate has been told
    // something, and the ASSERT stops the test if that never happens.
    ASSERT_TRUE(spinUntil([&] { return !delegate->calls.empty(); }));
    EXPECT_EQ(delegate->calls, "postOk ");
    EXPECT_EQ(post->ranking(), 3u);
    EXPECT_TRUE(post->scoreDidUpdate());
    // Once the reply is handled the finished connection is released, so the post holds none.
    EXPECT_EQ(post->connection(), nullptr);

    ASSERT_EQ(server.requests().size(), 1u);
    const HttpTestServer::Request& got = server.requests()[0];
    EXPECT_EQ(got.method, "POST");
    EXPECT_EQ(got.headers.at("content-type"), "application/x-www-form-urlencoded");
    Md5 md5;
    md5.update("Ann & Bob100secret");  // keys in order: name, score; then the key
    std::string id = deviceUniqueIdentifier();
    // The body holds the caller's fields first (name, then score), then the vx_ fields in the
    // order device id, game name, hash, protocol version. Spaces become %20 and & becomes %26, so
    // "Ann & Bob" stays one value.
    EXPECT_EQ(got.body, "name=Ann%20%26%20Bob&score=100&vx_device_id=" + id + "&vx_gamename=Zoo%20Run&vx_hash=" +
                            md5.finishHex() + "&vx_prot_ver=1.1");
    EXPECT_EQ(id, deviceUniqueIdentifier());  // the same on every call
}

TEST_F(ScoreServerNetworkTest, AnUpdateGoesToItsOwnPathAndErrorRepliesAreRefusals) {
    // A 500 status with an "ERROR" body counts as the server refusing the post (PostFailed), not
    // as a broken connection.
    server.route("/api/update-score", HttpTestServer::Response{500, "ERROR: database", "text/plain"});
    Ref<VLScoreServerPost> post = VLScoreServerPost::serverWithGameName("Zoo", "k", delegate);
    LogCapture log;
    // updateScore needs vx_playername among the fields, and it posts to /api/update-score rather
    // than /api/post-score.
    ASSERT_TRUE(post->updateScore(Value::Dictionary{{"vx_playername", Value("Ann")}, {"score", Value(int64_t(5))}}));
    ASSERT_TRUE(spinUntil([&] { return !delegate->calls.empty(); }));
    EXPECT_EQ(delegate->calls, "postFail ");
    EXPECT_EQ(post->postStatus(), kPostStatusPostFailed);
    EXPECT_EQ(server.requestsFor("/api/update-score").size(), 1u);
}

TEST_F(ScoreServerNetworkTest, NoServerIsAConnectionFailureAndABadAddressNoConnection) {
    // Drop mode closes the connection without a reply, which the post reports as ConnectionFailed.
    server.route("/api/post-score", HttpTestServer::Response{200, "", "text/plain", 0, HttpTestServer::Response::Mode::Drop});
    Ref<VLScoreServerPost> post = VLScoreServerPost::serverWithGameName("Zoo", "k", delegate);
    ASSERT_TRUE(post->sendScore(Value::Dictionary{{"score", Value(int64_t(1))}}));
    ASSERT_TRUE(spinUntil([&] { return !delegate->calls.empty(); }));
    EXPECT_EQ(delegate->calls, "postFail ");
    EXPECT_EQ(post->postStatus(), kPostStatusConnectionFailed);

    // With an address that cannot be parsed, both calls return false at once. The 50 ms spin then
    // shows that no delegate call arrives later either.
    Settings::standardSettings().setString("not a url", "ScoreServerBaseURL");
    delegate->calls.clear();
    EXPECT_FALSE(post->sendScore(Value::Dictionary{{"score", Value(int64_t(1))}}));
    Ref<VLScoreServerRequest> request = VLScoreServerRequest::serverWithGameName("Zoo", delegate);
    EXPECT_FALSE(request->requestRankForScore(10, ""));
    spinFor(50);
    EXPECT_EQ(delegate->calls, "");
}

TEST_F(ScoreServerNetworkTest, RequestsCarryTheirQueryAndReportByKind) {
    server.route("/api/get-scores", R"({"scores": [{"name": "Ann", "score": 100}]})");
    server.route("/api/get-rank-for-score", HttpTestServer::Response{200, "rank: 42\n", "text/plain"});
    Ref<VLScoreServerRequest> request = VLScoreServerRequest::serverWithGameName("Zoo Run", delegate);

    // The query shows the argument order: querytype 1, limit 10, offset 20, flags 2, then the
    // category "week 1" encoded as week%201.
    ASSERT_TRUE(request->requestScores(1, 10, 20, 2, "week 1"));
    ASSERT_TRUE(spinUntil([&] { return !delegate->calls.empty(); }));
    EXPECT_EQ(delegate->calls, "requestOk ");
    ASSERT_TRUE(request->parseScores());
    EXPECT_EQ(request->parseScores()->at(0)["score"].longLongValue(), 100);
    const HttpTestServer::Request& list = server.requests().back();
    EXPECT_EQ(list.query, "gamename=Zoo%20Run&querytype=1&offset=20&limit=10&flags=2&category=week%201&device=" +
                              deviceUniqueIdentifier());

    // With flags 0 and no category, the device item is still sent but is empty.
    ASSERT_TRUE(request->requestScores(1, 10, 0, 0));
    ASSERT_TRUE(spinUntil([&] { return delegate->calls == "requestOk requestOk "; }));
    EXPECT_EQ(server.requests().back().queryItems.at("device"), "");

    ASSERT_TRUE(request->requestRankForScore(77, "all"));
    ASSERT_TRUE(spinUntil([&] { return delegate->calls == "requestOk requestOk rankOk "; }));
    EXPECT_EQ(request->parseRank(), 42);
    // A rank query carries only the game name, the category and the score, with no device or
    // paging items.
    EXPECT_EQ(server.requests().back().query, "gamename=Zoo%20Run&category=all&score=77");
}

TEST_F(ScoreServerNetworkTest, AReplyPastTheLimitIsCutOffAsAFailure) {
    // Both replies are 8 MiB, eight times the 1048576-byte limit that the log lines report. Each
    // is cut off and reported as a failure of its own kind.
    server.route("/api/post-score", HttpTestServer::flood(8u << 20, "text/plain"));
    server.route("/api/get-scores", HttpTestServer::flood(8u << 20));
    Ref<VLScoreServerPost> post = VLScoreServerPost::serverWithGameName("Zoo", "k", delegate);
    Ref<VLScoreServerRequest> request = VLScoreServerRequest::serverWithGameName("Zoo", delegate);
    LogCapture log;
    ASSERT_TRUE(post->sendScore(Value::Dictionary{{"score", Value(int64_t(1))}}));
    ASSERT_TRUE(spinUntil([&] { return delegate->calls == "postFail "; })) << delegate->calls;
    EXPECT_EQ(post->postStatus(), kPostStatusConnectionFailed);
    EXPECT_EQ(post->connection(), nullptr);
    ASSERT_TRUE(request->requestScores(0, 10, 0, 0));
    ASSERT_TRUE(spinUntil([&] { return delegate->calls == "postFail requestFail "; })) << delegate->calls;
    EXPECT_FALSE(request->parseScores().has_value());
    spinFor(100);  // no further report after the cut
    EXPECT_EQ(delegate->calls, "postFail requestFail ");
    EXPECT_EQ(log.text(), "vexlinlive: reply refused: larger than 1048576 bytes\n"
                          "vexlinlive: reply refused: larger than 1048576 bytes\n");
}
