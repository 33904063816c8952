/*
 * Talks to a score server over HTTP: VLScoreServerPost sends a score as a form body signed with an
 * MD5 digest, and VLScoreServerRequest fetches score lists or the rank of a score through a query
 * string. Each request starts a URLConnection whose callbacks hold a reference to the object. The
 * object collects the reply in receivedData up to a size limit, drops its connection when it ends,
 * and reports the outcome to its delegate when that delegate implements VLScoreServerDelegate. The
 * base URL comes from the settings when set there.
 */
#include "engine/extras/VLScoreServer.h"

#include "engine/core/VXMadeWith.h"
#include "platform/DeviceIdentifier.h"
#include "platform/Exception.h"
#include "platform/Json.h"
#include "platform/Log.h"
#include "platform/Parse.h"
#include "platform/Settings.h"

#include <algorithm>
#include <cctype>

namespace {
constexpr const char* kDefaultBaseURL = "http://scores.appbox.example";
constexpr double kTimeoutSeconds = 10;
// Bytes of one reply: a page of scores is a few KB; a reply that grows past this is cut off.
constexpr size_t kMaxReplyBytes = 1u << 20;
constexpr const char* kProtocolVersion = "1.1";

std::string lowered(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return s;
}

bool startsWith(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }

// Appends a piece of client's reply to data; a reply that would grow past kMaxReplyBytes is cut
// off (logged) and reported to the client as a failed connection.
template <class Client>
void takeReplyPiece(Client* client, std::vector<uint8_t>& data, const uint8_t* bytes, size_t length) {
    // Compares the room left with the length so nothing overflows: with 10 bytes of room left a
    // 20-byte piece is refused and a 10-byte one taken.
    if (length <= kMaxReplyBytes - std::min(data.size(), kMaxReplyBytes)) {
        data.insert(data.end(), bytes, bytes + length);
        return;
    }
    vxLog("vexlinlive: reply refused: larger than %zu bytes", kMaxReplyBytes);
    data.clear();
    // The connection's running callback keeps client alive through the cancel.
    if (URLConnection* connection = client->connection()) connection->cancel();
    client->connectionDidFail();
}

// A connection's reports sent to a score client, which the connection keeps alive until it ends.
template <class Client>
URLConnection::Callbacks reportsTo(Client* client) {
    Ref<Client> self(client);
    URLConnection::Callbacks callbacks;
    callbacks.didReceiveResponse = [self](int) { self->connectionDidReceiveResponse(); };
    callbacks.didReceiveData = [self](const uint8_t* b, size_t n) { self->connectionDidReceiveData(b, n); };
    callbacks.didFail = [self](const std::string&) { self->connectionDidFail(); };
    callbacks.didFinishLoading = [self] { self->connectionDidFinishLoading(); };
    return callbacks;
}
}  // namespace

std::string scoreServerBaseURL() {
    std::string base = Settings::standardSettings().stringForKey("ScoreServerBaseURL");
    // An empty setting falls back to the built-in address.
    return base.empty() ? kDefaultBaseURL : base;
}

// ---- Posting scores ----

Ref<VLScoreServerPost> VLScoreServerPost::serverWithGameName(const std::string& gameName, const std::string& gameKey,
                                                             Object* delegate) {
    return madeWith<VLScoreServerPost>(
        [&](VLScoreServerPost& s) { return s.initWithGameName(gameName, gameKey, delegate); });
}

bool VLScoreServerPost::initWithGameName(const std::string& name, const std::string& key, Object* del) {
    gameName = name;
    gameKey = key;
    // Kept as a plain Object; answeringDelegate checks its kind at each report.
    delegate = del;
    bodyValues.clear();
    bodyValues.reserve(5);
    receivedData.clear();
    ranking_ = 0;
    return true;
}

VLScoreServerDelegate* VLScoreServerPost::answeringDelegate() const {
    return dynamic_cast<VLScoreServerDelegate*>(delegate.get());
}

bool VLScoreServerPost::sendScore(const Value::Dictionary& score) { return submitScore(score, false); }

bool VLScoreServerPost::updateScore(const Value::Dictionary& score) {
    // Only updates require the player name; a missing one throws before any request is built.
    if (!score.contains("vx_playername")) throw VXException("vexlinLive:updateScore", "vx_playername not found");
    return submitScore(score, true);
}

URLRequest VLScoreServerPost::scoreServerRequestWithURLString(const std::string& url) const {
    URLRequest request;
    request.url = url;
    request.method = "POST";
    request.timeoutSeconds = kTimeoutSeconds;
    request.headers.emplace_back("Content-Type", "application/x-www-form-urlencoded");
    return request;
}

std::string VLScoreServerPost::encodeData(const std::string& text) {
    std::string escaped = addingPercentEscapes(text);
    std::string out;
    // Any & or = left by the percent escaping is escaped too, since they separate the fields of
    // the form body.
    for (char c : escaped) {
        if (c == '&') out += "%26";
        else if (c == '=') out += "%3D";
        else out += c;
    }
    return out;
}

void VLScoreServerPost::addValue(const std::string& value, const std::string& key) {
    bodyValues.push_back(encodeData(key) + "=" + encodeData(value));
}

void VLScoreServerPost::calculateHashAndAddValue(const Value& value, const std::string& key) {
    // Only string and number values can be sent; anything else throws partway through building the
    // body.
    if (!value.isString() && !value.isNumber())
        throw VXException("Invalid format for value", "Invalid format for value. addValue");
    std::string text = value.stringValue();
    addValue(text, key);
    // The same text that goes into the body feeds the digest, in the order the values are added.
    md5Ctx.update(text);
}

std::vector<uint8_t> VLScoreServerPost::getBodyValues() const {
    std::string body;
    for (size_t i = 0; i < bodyValues.size(); ++i) {
        if (i) body += '&';
        body += bodyValues[i];
    }
    return {body.begin(), body.end()};
}

std::string VLScoreServerPost::getHashForData() {
    // The game key closes the digest but is never sent itself.
    md5Ctx.update(gameKey);
    return md5Ctx.finishHex();
}

bool VLScoreServerPost::submitScore(const Value::Dictionary& score, bool forUpdate) {
    receivedData.clear();
    bodyValues.clear();
    postStatus_ = kPostStatusOK;
    URLRequest request = scoreServerRequestWithURLString(scoreServerBaseURL() +
                                                         (forUpdate ? "/api/update-score" : "/api/post-score"));

    // Restarted for each submission, so the digest covers only this score's values.
    md5Ctx.reset();
    std::vector<std::string> keys = score.keys();
    // Sorted ignoring case so the values are hashed in a fixed order; stable, so keys that differ
    // only in case keep the dictionary's order. Example: Score, level, name sorts to level, name,
    // Score, and the digest is MD5 of those three texts followed by the game key.
    std::stable_sort(keys.begin(), keys.end(),
                     [](const std::string& a, const std::string& b) { return lowered(a) < lowered(b); });
    for (const std::string& key : keys) calculateHashAndAddValue(score[key], key);

    // These four fields follow the score values and are not in the digest; vx_hash must be
    // computed here, after every score value went in.
    addValue(deviceUniqueIdentifier(), "vx_device_id");
    addValue(gameName, "vx_gamename");
    addValue(getHashForData(), "vx_hash");
    addValue(kProtocolVersion, "vx_prot_ver");
    request.body = getBodyValues();

    std::shared_ptr<URLConnection> connection = URLConnection::connectionWithRequest(request, reportsTo(this));
    if (!connection) return false;
    setConnection(std::move(connection));
    return true;
}

// A new response restarts the collected reply.
void VLScoreServerPost::connectionDidReceiveResponse() { receivedData.clear(); }

void VLScoreServerPost::connectionDidReceiveData(const uint8_t* bytes, size_t length) {
    takeReplyPiece(this, receivedData, bytes, length);
}

void VLScoreServerPost::connectionDidFail() {
    // Dropping the connection may release the callbacks' references; this one keeps the object
    // alive through the delegate call.
    Ref<VLScoreServerPost> hold(this);
    postStatus_ = kPostStatusConnectionFailed;
    setConnection(nullptr);
    if (VLScoreServerDelegate* d = answeringDelegate()) d->scorePostFail(this);
}

void VLScoreServerPost::connectionDidFinishLoading() {
    Ref<VLScoreServerPost> hold(this);
    setConnection(nullptr);
    std::string reply(receivedData.begin(), receivedData.end());
    VLScoreServerDelegate* d = answeringDelegate();
    // Tested before the plain OK case, which would also match it.
    if (startsWith(reply, "OK:")) {
        // The fields lie between the first and second colon as comma-separated name=value pairs.
        // Example: OK:ranking=12,score_updated=1 sets ranking_ to 12 and scoreDidUpdate_ from "1".
        size_t from = reply.find(':') + 1;
        size_t to = reply.find(':', from);
        std::string fields = reply.substr(from, to == std::string::npos ? std::string::npos : to - from);
        size_t start = 0;
        // The <= lets an empty last piece be read; pieces without = and unknown names are skipped.
        while (start <= fields.size()) {
            size_t comma = fields.find(',', start);
            std::string piece = fields.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
            size_t eq = piece.find('=');
            if (eq != std::string::npos) {
                std::string name = piece.substr(0, eq), value = piece.substr(eq + 1);
                // A ranking is never negative: a negative reply counts as none.
                if (name == "ranking") ranking_ = uint32_t(std::max(0, parseInt(value)));
                else if (name == "score_updated") scoreDidUpdate_ = parseBool(value);
            }
            if (comma == std::string::npos) break;
            start = comma + 1;
        }
        if (d) d->scorePostOk(this);
    } else if (startsWith(reply, "OK")) {
        postStatus_ = kPostStatusOK;
        if (d) d->scorePostOk(this);
    } else {
        // Any reply not starting with OK, an empty one included, is a failed post.
        vxLog("vexlinlive: Post Score failed. Reason: %s", reply.c_str());
        postStatus_ = kPostStatusPostFailed;
        if (d) d->scorePostFail(this);
    }
}

// ---- Requesting scores ----

Ref<VLScoreServerRequest> VLScoreServerRequest::serverWithGameName(const std::string& name, Object* delegate) {
    return madeWith<VLScoreServerRequest>([&](VLScoreServerRequest& s) { return s.initWithGameName(name, delegate); });
}

bool VLScoreServerRequest::initWithGameName(const std::string& name, Object* del) {
    // Escaped once here, so each request puts it in the query string as is.
    gameName = addingPercentEscapes(name);
    delegate = del;
    receivedData.clear();
    return true;
}

VLScoreServerDelegate* VLScoreServerRequest::answeringDelegate() const {
    return dynamic_cast<VLScoreServerDelegate*>(delegate.get());
}

bool VLScoreServerRequest::requestScores(int queryType, int limit, int offset, int flags, const std::string& category) {
    receivedData.clear();
    reqRankOnly_ = false;
    // Bit 2 of flags adds this device's identifier; otherwise the device field is sent empty.
    std::string device = (flags & 2) ? deviceUniqueIdentifier() : "";
    std::string url = stringWithFormat("%s?gamename=%s&querytype=%d&offset=%d&limit=%d&flags=%d&category=%s&device=%s",
                                       (scoreServerBaseURL() + "/api/get-scores").c_str(), gameName.c_str(), queryType,
                                       offset, limit, flags, addingPercentEscapes(category).c_str(), device.c_str());
    return start(url);
}

bool VLScoreServerRequest::requestRankForScore(int score, const std::string& category) {
    receivedData.clear();
    // Chooses which delegate method reports the reply.
    reqRankOnly_ = true;
    std::string url = stringWithFormat("%s?gamename=%s&category=%s&score=%d",
                                       (scoreServerBaseURL() + "/api/get-rank-for-score").c_str(), gameName.c_str(),
                                       addingPercentEscapes(category).c_str(), score);
    return start(url);
}

bool VLScoreServerRequest::start(const std::string& url) {
    URLRequest request;
    request.url = url;
    request.timeoutSeconds = kTimeoutSeconds;
    std::shared_ptr<URLConnection> connection = URLConnection::connectionWithRequest(request, reportsTo(this));
    // When no connection can be made, false is answered and no delegate method is called.
    if (!connection) return false;
    setConnection(std::move(connection));
    return true;
}

std::optional<Value> VLScoreServerRequest::parseScores() const {
    std::optional<Value> root = parseJson(std::string_view(reinterpret_cast<const char*>(receivedData.data()),
                                                           receivedData.size()));
    // A reply that is not a JSON object yields no value.
    if (!root || !root->isDictionary()) return std::nullopt;
    return root->asDictionary()["scores"];
}

int VLScoreServerRequest::parseRank() const {
    std::string text(receivedData.begin(), receivedData.end());
    // Takes the span from the first digit to the last, so "rank: 42\n" gives "42"; any non-digits
    // inside that span reach parseInt too. A reply with no digits gives 0.
    size_t first = text.find_first_of("0123456789");
    if (first == std::string::npos) return 0;
    size_t last = text.find_last_of("0123456789");
    return parseInt(std::string_view(text).substr(first, last - first + 1));
}

void VLScoreServerRequest::connectionDidReceiveResponse() { receivedData.clear(); }

void VLScoreServerRequest::connectionDidReceiveData(const uint8_t* bytes, size_t length) {
    takeReplyPiece(this, receivedData, bytes, length);
}

void VLScoreServerRequest::connectionDidFail() {
    // Holds the object through the delegate call, as in posting.
    Ref<VLScoreServerRequest> hold(this);
    setConnection(nullptr);
    if (VLScoreServerDelegate* d = answeringDelegate()) d->scoreRequestFail(this);
}

void VLScoreServerRequest::connectionDidFinishLoading() {
    Ref<VLScoreServerRequest> hold(this);
    setConnection(nullptr);
    VLScoreServerDelegate* d = answeringDelegate();
    // The reply stays in receivedData, where the delegate can read it through parseScores or
    // parseRank.
    if (!d) return;
    if (reqRankOnly_) d->scoreRequestRankOk(this);
    else d->scoreRequestOk(this);
}
