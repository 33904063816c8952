/*
 * Unit-tests the score classes without a network. reply() feeds a response, one data chunk and a
 * finish straight into a post or a request, as a connection would. The tests then check value
 * encoding, the digest, reply parsing, status and the recorder's log of delegate calls.
 */
#include "engine/extras/VLScoreServer.h"

#include "platform/Exception.h"
#include "platform/Md5.h"
#include "tests/engine/extras/ScoreServerTestSupport.h"
#include "tests/platform/PlatformTestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace {
// Always in this order, with the whole body as a single chunk.
template <class Server>
void reply(Server& server, const std::string& body) {
    server.connectionDidReceiveResponse();
    server.connectionDidReceiveData(reinterpret_cast<const uint8_t*>(body.data()), body.size());
    server.connectionDidFinishLoading();
}

std::string md5Hex(const std::string& text) {
    Md5 md5;
    md5.update(text);
    return md5.finishHex();
}
}  // namespace

// Only &, =, space, % and non-ASCII bytes are escaped, the last as uppercase hex of their UTF-8
// bytes. / ? : pass through unchanged.
TEST(ScoreServer, ValuesAreEncodedSoTheyCannotStartANewField) {
    struct Case {
        const char* in;
        const char* out;
    } cases[] = {
        {"x&y=z", "x%26y%3Dz"},
        {"Ann", "Ann"},
        {"two words", "two%20words"},
        {"100%", "100%25"},
        {"a/b?c:d", "a/b?c:d"},
        {"\xc3\xa9", "%C3%A9"},
    };
    for (const Case& c : cases) EXPECT_EQ(VLScoreServerPost::encodeData(c.in), c.out) << c.in;
}

TEST(ScoreServer, TheDigestCoversTheValuesInKeyOrderThenTheGameKey) {
    Ref<ScoreRecorder> delegate = makeRef<ScoreRecorder>();
    Ref<VLScoreServerPost> post = VLScoreServerPost::serverWithGameName("Game", "secret", delegate);
    // Here the pairs, the digest input "100Ann1.5secret" and the body all follow the order of
    // these calls, and the game key comes last.
    post->calculateHashAndAddValue(Value(int64_t(100)), "score");
    post->calculateHashAndAddValue(Value("Ann"), "name");
    post->calculateHashAndAddValue(Value(1.5), "time");
    EXPECT_EQ(post->formPairs(), (std::vector<std::string>{"score=100", "name=Ann", "time=1.5"}));
    EXPECT_EQ(post->getHashForData(), md5Hex("100Ann1.5secret"));
    std::vector<uint8_t> body = post->getBodyValues();
    EXPECT_EQ(std::string(body.begin(), body.end()), "score=100&name=Ann&time=1.5");

    // Only strings and numbers can be posted.
    try {
        // Arrays are rejected with a VXException, whose name and reason are fixed strings.
        post->calculateHashAndAddValue(Value(Value::Array{}), "list");
        ADD_FAILURE() << "an array was accepted";
    } catch (const VXException& e) {
        EXPECT_EQ(e.name(), "Invalid format for value");
        EXPECT_EQ(e.reason(), "Invalid format for value. addValue");
    }
    try {
        // The player-name check happens before any send, so this throws with no server set up.
        post->updateScore(Value::Dictionary{{"score", Value(int64_t(1))}});
        ADD_FAILURE() << "an update without a player name was accepted";
    } catch (const VXException& e) {
        EXPECT_EQ(e.name(), "vexlinLive:updateScore");
        EXPECT_EQ(e.reason(), "vx_playername not found");
    }
}

TEST(ScoreServer, PostRepliesSetTheRankingAndStatus) {
    Ref<ScoreRecorder> delegate = makeRef<ScoreRecorder>();
    Ref<VLScoreServerPost> post = VLScoreServerPost::serverWithGameName("Game", "secret", delegate);
    // After "OK:", comma-separated key=value items are read. Unknown keys and the trailing
    // "junk:tail" are ignored, so ranking becomes 5 and score_updated becomes true.
    reply(*post, "OK:ranking=5,score_updated=1,other=3,junk:tail");
    EXPECT_EQ(post->ranking(), 5u);
    EXPECT_TRUE(post->scoreDidUpdate());
    EXPECT_EQ(post->postStatus(), kPostStatusOK);
    // A bare OK still reports postOk and leaves the ranking alone.
    reply(*post, "OK");
    EXPECT_EQ(post->ranking(), 5u);  // unchanged by a bare OK
    {
        LogCapture log;
        reply(*post, "ERROR: bad hash");
        EXPECT_NE(log.text().find("vexlinlive: Post Score failed. Reason: ERROR: bad hash"), std::string::npos);
    }
    EXPECT_EQ(post->postStatus(), kPostStatusPostFailed);
    post->connectionDidFail();
    EXPECT_EQ(post->postStatus(), kPostStatusConnectionFailed);
    // Two successes, then one failure from the ERROR reply and one from connectionDidFail.
    EXPECT_EQ(delegate->calls, "postOk postOk postFail postFail ");

    // A delegate that answers nothing is simply not told.
    Ref<VLScoreServerPost> quiet = VLScoreServerPost::serverWithGameName("Game", "k", makeRef<Object>());
    reply(*quiet, "OK:ranking=-4");
    EXPECT_EQ(quiet->ranking(), 0u);
}

TEST(ScoreServer, RequestRepliesGiveScoresOrARank) {
    Ref<ScoreRecorder> delegate = makeRef<ScoreRecorder>();
    Ref<VLScoreServerRequest> request = VLScoreServerRequest::serverWithGameName("My Game", delegate);
    reply(*request, R"({"scores": [{"name": "Ann", "score": 100}]})");
    std::optional<Value> scores = request->parseScores();
    ASSERT_TRUE(scores);
    ASSERT_TRUE(scores->isArray());
    EXPECT_EQ(scores->at(0)["name"].asString(), "Ann");
    struct Case {
        const char* body;
        int rank;
    } ranks[] = {{"rank: 42\n", 42}, {"7", 7}, {"none", 0}, {"", 0}, {"x 12 of 30 y", 12}};
    for (const Case& c : ranks) {
        reply(*request, c.body);
        EXPECT_EQ(request->parseRank(), c.rank) << c.body;
    }
    reply(*request, "[1, 2]");
    EXPECT_FALSE(request->parseScores());
    reply(*request, "not json");
    EXPECT_FALSE(request->parseScores());
    request->connectionDidFail();
    // Every finished reply reports requestOk, even one that cannot be parsed: 1 scores reply, plus
    // 5 rank replies, plus 2 bad replies gives 8, then connectionDidFail gives requestFail.
    EXPECT_EQ(delegate->calls, "requestOk requestOk requestOk requestOk requestOk requestOk requestOk requestOk requestFail ");
}
