#pragma once
// Clients of an online high-score service. VLScoreServerPost posts one score record as a
// URL-encoded form signed with an MD5 digest over the field values and the game's secret key,
// and reports the player's ranking; VLScoreServerRequest fetches score lists (JSON) or the rank a
// score would have. Both work asynchronously, report to a retained delegate and refuse redirects.
#include "platform/Md5.h"
#include "platform/Object.h"
#include "platform/URLConnection.h"
#include "platform/Value.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class VLScoreServerPost;
class VLScoreServerRequest;

/// What a score client's delegate may answer; every operation is optional.
class VLScoreServerDelegate {
public:
    virtual ~VLScoreServerDelegate() = default;
    virtual void scorePostOk(VLScoreServerPost* server) {}
    virtual void scorePostFail(VLScoreServerPost* server) {}
    virtual void scoreRequestOk(VLScoreServerRequest* server) {}
    virtual void scoreRequestRankOk(VLScoreServerRequest* server) {}
    virtual void scoreRequestFail(VLScoreServerRequest* server) {}
};

/// The service's base address (scheme and host): the setting "ScoreServerBaseURL", else a default.
std::string scoreServerBaseURL();

enum : int32_t { kPostStatusOK = 0, kPostStatusConnectionFailed = 1, kPostStatusPostFailed = 2 };

class VLScoreServerPost : public Object {
public:
    static Ref<VLScoreServerPost> serverWithGameName(const std::string& gameName, const std::string& gameKey,
                                                     Object* delegate);
    bool initWithGameName(const std::string& gameName, const std::string& gameKey, Object* delegate);

    /// Posts a new score (the game's fields); false when no connection could be made.
    bool sendScore(const Value::Dictionary& score);
    /// Updates a player's score; the fields must hold "vx_playername" (else an exception).
    bool updateScore(const Value::Dictionary& score);
    bool submitScore(const Value::Dictionary& score, bool forUpdate);

    /// A form POST to url with a 10-second time-out.
    URLRequest scoreServerRequestWithURLString(const std::string& url) const;
    /// Adds a string or number field to the form and feeds its text into the digest; any other
    /// value raises an exception.
    void calculateHashAndAddValue(const Value& value, const std::string& key);
    /// Appends "key=value", both encoded.
    void addValue(const std::string& value, const std::string& key);
    /// Percent escapes for a URL, then "&" as "%26" and "=" as "%3D".
    static std::string encodeData(const std::string& text);
    /// The pairs joined by "&".
    std::vector<uint8_t> getBodyValues() const;
    /// Feeds the game key into the digest and answers it as 32 lower-case hexadecimal digits.
    std::string getHashForData();

    int32_t postStatus() const { return postStatus_; }
    uint32_t ranking() const { return ranking_; }
    bool scoreDidUpdate() const { return scoreDidUpdate_; }
    URLConnection* connection() const { return connection_.get(); }
    void setConnection(std::shared_ptr<URLConnection> connection) { connection_ = std::move(connection); }
    /// The form pairs added so far.
    const std::vector<std::string>& formPairs() const { return bodyValues; }

    // The connection's reports.
    void connectionDidReceiveResponse();
    void connectionDidReceiveData(const uint8_t* bytes, size_t length);
    void connectionDidFail();
    void connectionDidFinishLoading();

private:
    VLScoreServerDelegate* answeringDelegate() const;

    std::string gameKey;
    std::string gameName;
    Ref<Object> delegate;
    uint32_t ranking_ = 0;
    bool scoreDidUpdate_ = false;
    std::vector<uint8_t> receivedData;
    std::vector<std::string> bodyValues;
    int32_t postStatus_ = kPostStatusOK;
    Md5 md5Ctx;
    std::shared_ptr<URLConnection> connection_;
};

class VLScoreServerRequest : public Object {
public:
    static Ref<VLScoreServerRequest> serverWithGameName(const std::string& gameName, Object* delegate);
    bool initWithGameName(const std::string& gameName, Object* delegate);

    /// Asks for a list of scores; bit 2 of flags sends the device identifier.
    bool requestScores(int queryType, int limit, int offset, int flags, const std::string& category);
    bool requestScores(int queryType, int limit, int offset, int flags) {
        return requestScores(queryType, limit, offset, flags, "");
    }
    /// Asks for the rank a score would have in a category.
    bool requestRankForScore(int score, const std::string& category);

    /// The "scores" value of the reply's JSON dictionary; nothing when the reply is not one.
    std::optional<Value> parseScores() const;
    /// The reply's digits (everything else trimmed from both ends) as an integer; 0 without digits.
    int parseRank() const;

    bool reqRankOnly() const { return reqRankOnly_; }
    URLConnection* connection() const { return connection_.get(); }
    void setConnection(std::shared_ptr<URLConnection> connection) { connection_ = std::move(connection); }

    void connectionDidReceiveResponse();
    void connectionDidReceiveData(const uint8_t* bytes, size_t length);
    void connectionDidFail();
    void connectionDidFinishLoading();

private:
    bool start(const std::string& url);
    VLScoreServerDelegate* answeringDelegate() const;

    std::string gameName;
    Ref<Object> delegate;
    std::vector<uint8_t> receivedData;
    bool reqRankOnly_ = false;
    std::shared_ptr<URLConnection> connection_;
};
