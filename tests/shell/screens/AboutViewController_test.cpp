// The About screen and its feedback form against a loopback catalogue server and an offscreen window.
#include "shell/screens/AboutViewController.h"

#include "platform/ui/ProgressHUD.h"
#include "platform/ui/UINavigationController.h"
#include "tests/platform/ui/AlertTestSupport.h"
#include "tests/shell/ShellScreenFixture.h"
#include "tests/support/SourceDir.h"

#include <algorithm>
#include <fstream>
#include <sstream>

namespace {
using Response = HttpTestServer::Response;
// The feedback path is appended to the server's base URL, and the tests use it to count and filter
// requests.
constexpr const char* kFeedback = "/api/feedback.php";

class AboutViewControllerTest : public ShellScreenTest {
protected:
    // A navigation controller over a plain root lets tests push About and check that leaving
    // returns to the root. The feedback route answers OK unless a test reroutes it.
    void SetUp() override {
        ShellScreenTest::SetUp();
        startServer();
        // The background gets a known color, which the last test samples.
        writePicture("aboutBackground.png", 480, 320, QColor(200, 220, 240));
        root = makeRef<UIViewController>();
        navigation = makeRef<UINavigationController>(root.get());
        window->setRootViewController(navigation.get());
        server->route(kFeedback, "OK");
    }
    void TearDown() override {
        // The screens are released before the base fixture tears down the window they are shown
        // in.
        about = nullptr;
        navigation = nullptr;
        root = nullptr;
        ShellScreenTest::TearDown();
    }
    void showAbout() {
        about = makeRef<AboutViewController>();
        navigation->pushViewController(about.get(), false);
    }
    /// Fills the form and presses send.
    void send(const std::string& text, const std::string& address = "") {
        about->feed()->setText(text);
        about->email()->setText(address);
        about->submitButton()->sendActionsForControlEvents(UIControlEventTouchUpInside);
    }
    /// Waits until the post in flight has had its answer.
    void waitForPost() { ASSERT_TRUE(spinUntil([&] { return about->pendingPost() == nullptr; }, 5000)); }
    // The overlay counts as shown only while it is attached to the About view and is showing.
    bool overlayShown() const {
        ProgressHUD* hud = ProgressHUD::HUDForView(about->view());
        return hud && hud->isShowing();
    }

    Ref<UIViewController> root;
    Ref<UINavigationController> navigation;
    Ref<AboutViewController> about;
};

/// The project's own "AppsBox" strings table of language.
std::string appsBoxStrings(const std::string& language) {
    // The file comes from the source tree, so a missing file gives an empty string, which the
    // caller asserts against.
    std::ifstream in(std::string(kAppBoxSourceDir) + "/resources/strings/" + language + "/AppsBox.strings");
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string emoji(int count) {
    std::string text;
    for (int i = 0; i < count; ++i) text += "\xF0\x9F\x98\x80";  // U+1F600, two UTF-16 units
    return text;
}

TEST_F(AboutViewControllerTest, TextLengthAndNetworkAreCheckedBeforeSending) {
    showAbout();
    struct Case {
        const char* what;
        std::string text;
        bool network;
        std::vector<std::string> alerts;
        std::size_t posts;  // feedback posts received so far
    };
    // Cases run in order on one screen, so the post counts add up. The limit is 500 UTF-16 units,
    // so 250 emoji fit and 251 do not. The empty-offline case gives the empty-text alert, so
    // emptiness is checked before the network.
    const Case cases[] = {
        {"empty, offline", "", false, {"Write something"}, 0},
        {"empty, online", "", true, {"Write something"}, 0},
        {"501 characters", std::string(501, 'a'), true, {"Too long"}, 0},
        {"251 emoji are 502 units", emoji(251), true, {"Too long"}, 0},
        {"offline", "hello", false, {"No network"}, 0},
        {"500 characters", std::string(500, 'a'), true, {"Thanks"}, 1},
        {"250 emoji are 500 units", emoji(250), true, {"Thanks"}, 2},
    };
    for (const Case& c : cases) {
        online = c.network;
        send(c.text);
        waitForPost();
        EXPECT_EQ(alertMessages(), c.alerts) << c.what;
        EXPECT_EQ(server->requestsFor(kFeedback).size(), c.posts) << c.what;
        // Dismissing the alerts lets each case see only its own.
        dismissAlerts();
    }
}

TEST_F(AboutViewControllerTest, AcceptedPostCarriesTheFormThanksAndEmptiesBothFields) {
    showAbout();
    // Form separators and a non-ASCII letter in the text show through the decoded fields that the
    // body was form-encoded.
    send("a&b=c + ü");
    // The overlay is up while the post is in flight.
    EXPECT_TRUE(overlayShown());
    waitForPost();
    // Advancing the fixture loop lets delayed UI work run before the checks.
    loop.advance(0.5);

    ASSERT_EQ(server->requestsFor(kFeedback).size(), 1u);
    const HttpTestServer::Request post = server->requestsFor(kFeedback)[0];
    EXPECT_EQ(post.method, "POST");
    // The address is sent even when empty, together with the app's own key.
    const std::map<std::string, std::string> want{{"info", "a&b=c + ü"}, {"email", ""}, {"appKey", kOwnKey}};
    EXPECT_EQ(post.formFields(), want);
    EXPECT_EQ(alertMessages(), std::vector<std::string>{"Thanks"});
    // The accepted send records one analytics event tagged with the language.
    EXPECT_EQ(analytics, std::vector<std::string>{"FeedBack_Click:en"});
    EXPECT_EQ(about->feed()->text(), "");
    EXPECT_EQ(about->email()->text(), "");
    EXPECT_FALSE(overlayShown());
}

// A failed post logs one line with its address and why, never the form's texts.
TEST_F(AboutViewControllerTest, FailedPostKeepsTheTextsAndShowsNoSuccess) {
    showAbout();
    struct Case {
        const char* what;
        Response response;
        bool refused;  // the server is gone: nothing listens at the catalogue's address
    };
    // Three failures come from the server's reply and one from having no server at all. In every
    // case the form stays filled and no alert appears.
    const Case cases[] = {
        {"server error", Response{500, "oops"}, false},
        {"not found", Response{404, ""}, false},
        {"connection dropped", Response{200, "", "text/plain", 0, Response::Mode::Drop}, false},
        {"connection refused", Response{}, true},
    };
    for (const Case& c : cases) {
        LogCapture log;
        // Stopping the server leaves it null, so the request count and the prefix fall back to the
        // fixed address that refuses connections.
        if (c.refused) stopServer();
        else server->route(kFeedback, c.response);
        const std::size_t before = server ? server->requestsFor(kFeedback).size() : 0;
        const std::string prefix =
            "The feedback post to " + (server ? server->baseUrl() : std::string("http://127.0.0.1:9/en")) + kFeedback + " failed: ";
        send("Please add a giraffe", "parent@example.com");
        EXPECT_TRUE(overlayShown()) << c.what << ": the post is on its way";
        waitForPost();
        loop.advance(0.5);
        EXPECT_TRUE(alertMessages().empty()) << c.what;
        EXPECT_EQ(about->feed()->text(), "Please add a giraffe") << c.what;
        EXPECT_EQ(about->email()->text(), "parent@example.com") << c.what;
        EXPECT_FALSE(overlayShown()) << c.what;
        std::vector<std::string> lines;  // about the post (the introduction refresh may log too)
        std::copy_if(LogCapture::lines().begin(), LogCapture::lines().end(), std::back_inserter(lines),
                     [](const std::string& l) { return l.find(kFeedback) != std::string::npos; });
        ASSERT_EQ(lines.size(), 1u) << c.what << ": " << log.text();
        const std::string& line = lines[0];
        // rfind with position 0 checks that the line starts with the prefix.
        EXPECT_EQ(line.rfind(prefix, 0), 0u) << c.what << ": " << line;
        EXPECT_GT(line.size(), prefix.size() + 1) << c.what << ": a reason follows";
        // Neither the feedback text nor the address may appear in the log line.
        EXPECT_EQ(line.find("giraffe"), std::string::npos) << line;
        EXPECT_EQ(line.find("parent@"), std::string::npos) << line;
        if (c.refused) EXPECT_EQ(line, prefix + "Connection refused\n");
        else EXPECT_GT(server->requestsFor(kFeedback).size(), before) << c.what;  // it was sent
    }
    // No failed post records the analytics event.
    EXPECT_TRUE(analytics.empty());

    // A failure that came without a description still says what failed.
    LogCapture log;
    std::shared_ptr<HttpRequest> unsent = HttpRequest::requestWithURL("http://127.0.0.1:9/en/api/feedback.php");
    // A request that never got an answer has no error text, so the line ends with the fixed
    // phrase.
    about->sendDataFail(*unsent);
    EXPECT_EQ(LogCapture::lines(),
              std::vector<std::string>{"The feedback post to http://127.0.0.1:9/en/api/feedback.php failed: no reason given\n"});
}

TEST_F(AboutViewControllerTest, ReplyAfterTheScreenClosedIsIgnored) {
    // The reply is held back so that it arrives only after the screen has left.
    server->route(kFeedback, Response{200, "OK", "text/plain", 300});
    showAbout();
    send("late");
    ASSERT_NE(about->pendingPost(), nullptr);
    about->goBack();
    loop.advance(1);
    EXPECT_EQ(navigation->topViewController(), root.get());
    EXPECT_EQ(about->pendingPost(), nullptr);  // cancelled when the screen left
    about = nullptr;

    // Waiting past the held reply shows that it raises no alert.
    spinFor(600);
    EXPECT_TRUE(alertMessages().empty());

    // A controller freed with its post in flight never hears the reply either.
    showAbout();
    send("later");
    // Popping and freeing the controller while its post is pending must keep the reply from
    // reaching it.
    navigation->popViewControllerAnimated(false);
    about = nullptr;
    spinFor(600);
    EXPECT_TRUE(alertMessages().empty());
}

TEST_F(AboutViewControllerTest, EditingMovesTheFormUpAndATapOutsidePutsItBack) {
    showAbout();
    const CGRect feed = about->feed()->frame(), address = about->email()->frame(), button = about->submitButton()->frame();
    EXPECT_EQ(feed, CGRectMake(291, 77, 176, 82));
    EXPECT_EQ(address, CGRectMake(291, 170, 126, 25));
    EXPECT_EQ(button, CGRectMake(421, 172, 51, 22));

    // Tapping either field raises the form into one layout. Tapping the background restores the
    // original frames and resigns both fields.
    for (CGPoint field : {CGPointMake(380, 120), CGPointMake(350, 182)}) {
        tap(field);
        EXPECT_EQ(about->feed()->frame(), CGRectMake(291, 34, 176, 82));
        EXPECT_EQ(about->email()->frame(), CGRectMake(291, 125, 126, 25));
        EXPECT_EQ(about->submitButton()->frame(), CGRectMake(421, 125, 51, 22));
        tap({150, 60});  // the background
        EXPECT_EQ(about->feed()->frame(), feed);
        EXPECT_EQ(about->email()->frame(), address);
        EXPECT_EQ(about->submitButton()->frame(), button);
        EXPECT_FALSE(about->feed()->isFirstResponder());
        EXPECT_FALSE(about->email()->isFirstResponder());
    }
}

TEST_F(AboutViewControllerTest, FeedbackTextShowsNoCaretOnceItGivesUpTheKeyboard) {
    SteadyCaret steady;
    window->makeKeyAndVisible();
    QCoreApplication::processEvents();
    QWindow* host = window->hostWidget()->windowHandle();
    showAbout();
    struct Case {
        const char* what;
        QPointF tap;  // after the feedback text took the keyboard (the form is up)
    };
    const Case cases[] = {
        {"the address tapped", {350, 137}},
        {"a tap outside the form", {150, 60}},
    };
    for (const Case& c : cases) {
        const CGRect feed = about->feed()->frame();
        // Clicking the middle of the feedback text gives it the keyboard and raises the form,
        // which is why the address point lies in the raised frame.
        clickWindow(host, {CGRectGetMidX(feed), CGRectGetMidY(feed)});
        EXPECT_GT(caretPixels(render(), about->feed()), 0) << c.what << ": the caret is in the feedback text";
        clickWindow(host, c.tap);
        EXPECT_EQ(caretPixels(render(), about->feed()), 0) << c.what << ": and gone with the keyboard";
        EXPECT_FALSE(about->feed()->isFirstResponder()) << c.what;
    }
}

TEST_F(AboutViewControllerTest, EmptyFormAlertCanBeReadAndTheFeedbackTextTakesTheTypingAfterIt) {
    window->makeKeyAndVisible();
    QCoreApplication::processEvents();
    QWindow* host = window->hostWidget()->windowHandle();
    // Each language puts its own strings table in the test bundle and resets the main bundle, so
    // the alert text comes from that table.
    for (const char* language : {"en", "ja", "zh-Hans", "zh-Hant"}) {
        const std::string strings = appsBoxStrings(language);
        ASSERT_FALSE(strings.empty()) << language;
        bundle.write(std::string(language) + ".lproj/AppsBox.strings", strings);
        Bundle::resetMainBundle();
        Bundle::mainBundle().setPreferredLanguages({language});
        showAbout();
        clickWindow(host, {380, 120});  // the feedback text
        clickWindow(host, {350, 137});  // the address, moved up
        typeInto(host, "a@b.c");
        // This point lies on the raised send button, pressed with only an address filled in.
        clickWindow(host, {446, 136});  // send, moved up, with no feedback text
        ASSERT_EQ(alertMessages(), std::vector<std::string>{Bundle::mainBundle().localizedString("sendIsNull", "", "AppsBox")})
            << language;
        QMessageBox* box = shownBox();
        ASSERT_NE(box, nullptr) << language;
        expectReadable(box, language);
        clickBoxButton(box, 0);
        EXPECT_TRUE(alertMessages().empty()) << language;

        // This point lies inside the raised feedback text, which spans y 34 to 116.
        clickWindow(host, {380, 75});  // the feedback text, still up
        typeInto(host, "Hello");
        EXPECT_EQ(about->feed()->text(), "Hello") << language;
        EXPECT_EQ(about->email()->text(), "a@b.c") << language;
        EXPECT_TRUE(editorOf(about->feed())->hasFocus()) << language << ": the caret is in the feedback text";
        EXPECT_FALSE(editorOf(about->email())->hasFocus()) << language << ": and not in the address";
        navigation->popViewControllerAnimated(false);
        about = nullptr;
        // Running the deferred deletions removes the popped screen's widgets before the next
        // language.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(AboutViewControllerTest, IntroductionIsDecodedAndRefreshedWeeklyWhenOnline) {
    // The stored intro holds encoded entities, and the screen decodes them for display.
    ASSERT_TRUE(db->executeUpdate("INSERT INTO nimbolo_intro (lang, intro, lastupdate) VALUES (?, ?, ?)",
                                  {"en", "Hello&lt;br /&gt;world &amp; friends", 3}));
    server->route("/api/about.php", R"({"lastupdate": 3, "intro": "x"})");
    // This settings key holds the time of the last refresh check for en.
    const std::string stamp = "v_key_update_nimbolo_about_info_4_en";
    struct Case {
        const char* what;
        bool network;
        double stampAgeMinutes;  // < 0: no stamp
        std::size_t requests;    // about requests so far
    };
    // A refresh goes out only when online and the stamp is more than a week old, so the offline
    // and one-day-old cases send nothing.
    const Case cases[] = {
        {"offline", false, -1, 0},
        {"checked yesterday", true, 24 * 60, 0},
        {"checked eight days ago", true, 8 * 24 * 60, 1},
    };
    for (const Case& c : cases) {
        online = c.network;
        if (c.stampAgeMinutes < 0) Settings::standardSettings().removeObjectForKey(stamp);
        else Settings::standardSettings().setObject(Value(Value::Date{loop.currentDate().secondsSince1970 - c.stampAgeMinutes * 60}), stamp);
        showAbout();
        EXPECT_EQ(about->introView()->text(), "Hello\nworld & friends") << c.what;
        // Returns at once when zero requests are expected. Otherwise it waits for the request, so
        // the next check also catches any extra request.
        spinUntil([&] { return server->requestsFor("/api/about.php").size() >= c.requests; });
        EXPECT_EQ(server->requestsFor("/api/about.php").size(), c.requests) << c.what;
        navigation->popViewControllerAnimated(false);
    }
    // The refresh's reply renews the stamp; a request an earlier case had sent by mistake went out
    // before the refresh and is in by then.
    ASSERT_TRUE(spinUntil([&] { return !DataBaseUtil::shareDataBaseUtil()->isNeedUpdate(10080, stamp); }));  // a week
    EXPECT_EQ(server->requestsFor("/api/about.php").size(), 1u);
}

TEST_F(AboutViewControllerTest, MissingIntroductionLeavesTheTextEmpty) {
    showAbout();
    // With no intro row the text stays empty, and a corner pixel still shows the background
    // picture.
    EXPECT_EQ(about->introView()->text(), "");
    EXPECT_TRUE(pixelNear(render(), 20, 310, QColor(200, 220, 240)));  // the background
}
}  // namespace
