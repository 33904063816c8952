// The shop page browser against pages served on 127.0.0.1, in an offscreen window on a manual clock.
#include "shell/screens/TmallViewController.h"

#include "platform/NotificationCenter.h"
#include "platform/ui/ProgressHUD.h"
#include "shell/services/RestTimeScheduler.h"
#include "shell/catalogue/SharedKeychainItems.h"
#include "tests/shell/ShellScreenFixture.h"

#include <functional>

namespace {
// A colour no other picture uses, so the rendered toolbar can be recognised at (240, 5).
const QColor kToolbar(90, 90, 200);

// The title is used both as the document title, which the title item shows, and as body text.
std::string page(const std::string& title) {
    return "<html><head><title>" + title + "</title></head><body><p>" + title + "</p></body></html>";
}

class TmallViewControllerTest : public ShellScreenTest {
protected:
    // Pictures are written under the names the browser loads; the five welcome frames get red
    // levels 40 to 200, so the first frame renders as (40, 0, 0).
    void SetUp() override {
        ShellScreenTest::SetUp();
        startServer();
        writePicture("tmall_toolbar.png", 480, 40, kToolbar);
        writePicture("tmall_bg.png", 480, 320, Qt::white);
        for (int i = 1; i <= 5; ++i) writePicture("tmall_welcome_" + std::to_string(i) + ".png", 220, 165, QColor(i * 40, 0, 0));
        for (const char* name : {"tmall_back_on", "tmall_next_on", "tmall_refresh_on", "tmall_home_on", "tmall_close_on"})
            writePicture(std::string(name) + ".png", 30, 26, Qt::black);
        server->route("/a.html", HttpTestServer::Response{200, page("Page A"), "text/html"});
        server->route("/b.html", HttpTestServer::Response{200, page("Page B"), "text/html"});
        root = makeRef<UIViewController>();
        window->setRootViewController(root.get());
        NotificationCenter& center = NotificationCenter::defaultCenter();
        // Counting the scheduler's stop and start notifications shows how often the browser pauses
        // and resumes the play time counter.
        center.addObserver(this, RestTimeScheduler::kTimeStopNotification, [this](const Notification&) { ++stops; });
        center.addObserver(this, RestTimeScheduler::kTimeStartNotification, [this](const Notification&) { ++starts; });
    }
    void TearDown() override {
        // Releasing the browser while the observers are still registered lets its final start
        // notification be counted.
        shop = nullptr;
        root = nullptr;
        NotificationCenter::defaultCenter().removeObserver(this);
        ShellScreenTest::TearDown();
    }

    std::string url(const char* path) const { return server->baseUrl() + path; }
    /// Opens the browser on url over the root screen.
    void open(const std::string& address) {
        shop = TmallViewController::viewControllerWithUrl(address);
        ASSERT_TRUE(shop);
        // Presented without animation, so the browser's view is in the window at once.
        root->presentModalViewController(shop.get(), false);
    }
    /// Waits until the page in flight has loaded (or failed).
    void waitForLoad() { ASSERT_TRUE(spinUntil([&] { return !shop->tmallWebView()->isLoading(); })); }
    bool overlayShown() const {
        // HUDForView may find no overlay, so both null and hidden count as not shown.
        ProgressHUD* hud = ProgressHUD::HUDForView(shop->view());
        return hud && hud->isShowing();
    }
    /// The progress overlays on the browser's view, shown or fading out.
    std::vector<ProgressHUD*> overlays() const {
        std::vector<ProgressHUD*> found;
        for (const auto& sub : shop->view()->subviews())
            if (auto* hud = dynamic_cast<ProgressHUD*>(sub.get())) found.push_back(hud);
        return found;
    }
    /// Back and forward enabled.
    std::pair<bool, bool> history() const { return {shop->backItem()->isEnabled(), shop->nextItem()->isEnabled()}; }

    Ref<UIViewController> root;
    Ref<TmallViewController> shop;
    int stops = 0;
    int starts = 0;
};

// The first load keeps the web view hidden behind the walking panda with no overlay; once it
// loads, the panda goes and the page shows.
TEST_F(TmallViewControllerTest, FirstPageLoadsBehindTheWalkingPandaWithoutAnOverlay) {
    open(url("/a.html"));
    EXPECT_TRUE(shop->tmallWebView()->isLoading());
    EXPECT_TRUE(shop->tmallWebView()->isHidden());
    ASSERT_NE(shop->panda(), nullptr);
    EXPECT_FALSE(overlayShown());
    EXPECT_TRUE(shop->activityView()->isAnimating());
    EXPECT_EQ(history(), std::make_pair(false, false));
    QImage shot = render();
    EXPECT_TRUE(pixelNear(shot, 240, 5, kToolbar));
    EXPECT_TRUE(pixelNear(shot, 300, 160, QColor(40, 0, 0)));  // the panda, walking on its first frame

    waitForLoad();
    EXPECT_EQ(shop->panda(), nullptr);
    EXPECT_FALSE(shop->tmallWebView()->isHidden());
    EXPECT_EQ(shop->titleItem()->text(), "Page A");
    EXPECT_FALSE(shop->activityView()->isAnimating());
    EXPECT_FALSE(overlayShown());
    EXPECT_EQ(server->requestsFor("/a.html").size(), 1u);
}

// Toolbar tap points: 20 back, 60 forward, 100 reload, 140 home, 460 close.
TEST_F(TmallViewControllerTest, ToolbarFollowsTheHistoryAndHomeReloadsTheFirstPage) {
    open(url("/a.html"));
    waitForLoad();
    EXPECT_EQ(history(), std::make_pair(false, false));

    shop->tmallWebView()->loadRequest(url("/b.html"));  // as a link on the page does
    EXPECT_TRUE(overlayShown());
    EXPECT_FALSE(ProgressHUD::HUDForView(shop->view())->isUserInteractionEnabled());  // touches pass
    EXPECT_TRUE(shop->activityView()->isAnimating());
    waitForLoad();
    EXPECT_EQ(shop->titleItem()->text(), "Page B");
    EXPECT_EQ(history(), std::make_pair(true, false));
    EXPECT_FALSE(overlayShown());

    tap({20, 20});  // back
    waitForLoad();
    EXPECT_EQ(shop->titleItem()->text(), "Page A");
    EXPECT_EQ(history(), std::make_pair(false, true));

    tap({60, 20});  // forward
    waitForLoad();
    EXPECT_EQ(shop->tmallWebView()->currentURL(), url("/b.html"));
    EXPECT_EQ(history(), std::make_pair(true, false));

    // Home requests the first page again as a new history entry: back stays enabled, forward is
    // cleared, and the server sees one more request.
    const std::size_t firstPageLoads = server->requestsFor("/a.html").size();
    tap({140, 20});  // home
    waitForLoad();
    EXPECT_EQ(shop->tmallWebView()->currentURL(), url("/a.html"));
    EXPECT_EQ(shop->titleItem()->text(), "Page A");
    EXPECT_EQ(server->requestsFor("/a.html").size(), firstPageLoads + 1);
    EXPECT_EQ(history(), std::make_pair(true, false));

    tap({100, 20});  // reload
    waitForLoad();
    EXPECT_EQ(server->requestsFor("/a.html").size(), firstPageLoads + 2);
}

// The silent route never answers, so each cutting load replaces one still in flight.
TEST_F(TmallViewControllerTest, ALoadCutShortLeavesOneOverlayThatGoesWithTheLastLoad) {
    server->route("/slow.html", HttpTestServer::Response{200, "", "text/html", 0, HttpTestServer::Response::Mode::Silent});
    open(url("/a.html"));
    waitForLoad();
    struct Cut {
        const char* by;
        std::function<void()> act;
        bool loading;  // the load that cuts in is still on its way
    };
    const Cut cuts[] = {
        {"home", [&] { tap({140, 20}); }, true},
        {"reload", [&] { tap({100, 20}); }, true},
        {"link", [&] { shop->tmallWebView()->loadRequest(url("/b.html")); }, true},
        {"link to a missing page", [&] { shop->tmallWebView()->loadRequest(url("/missing.html")); }, true},
        {"link that is not a web page", [&] { shop->tmallWebView()->loadRequest("file:///etc/hostname"); }, false},
    };
    // However the slow load is cut, one overlay remains; it is shown only while the cutting load
    // is in flight, since a non-web link is refused and leaves it fading.
    for (const Cut& cut : cuts) {
        shop->tmallWebView()->loadRequest(url("/slow.html"));
        cut.act();
        EXPECT_EQ(overlays().size(), 1u) << cut.by;
        EXPECT_EQ(overlayShown(), cut.loading) << cut.by;
        waitForLoad();
        loop.advance(1);  // past the overlay's fade
        EXPECT_TRUE(overlays().empty()) << cut.by;
    }

    // A load that starts while the last overlay still fades out shows that overlay again.
    shop->tmallWebView()->loadRequest(url("/b.html"));
    waitForLoad();
    shop->tmallWebView()->loadRequest(url("/a.html"));
    loop.advance(1);
    // The overlay fading from the /b.html load is reused, not joined by a second one.
    EXPECT_EQ(overlays().size(), 1u);
    EXPECT_TRUE(overlayShown());
    waitForLoad();
    loop.advance(1);
    EXPECT_TRUE(overlays().empty());
}

// Opening posts one stop and two analytics events; the counter restarts only when the browser
// object is released, not when it is dismissed.
TEST_F(TmallViewControllerTest, PlayTimeCounterStopsWhileOpenAndStartsOnceWhenClosed) {
    open(url("/a.html"));
    EXPECT_EQ(stops, 1);
    EXPECT_EQ(starts, 0);
    EXPECT_EQ(analytics, (std::vector<std::string>{"Vell_To_Tmall:", "begin:baby_mall"}));
    tap({460, 20});  // close, while the panda still walks
    loop.advance(1);
    EXPECT_EQ(root->modalViewController(), nullptr);
    EXPECT_EQ(starts, 0);  // the browser is still held here
    shop = nullptr;
    EXPECT_EQ(starts, 1);
    EXPECT_EQ(analytics.back(), "end:baby_mall");
    // Later time and events add no notifications, so the restart happens once.
    loop.advance(5);
    spinFor(100);
    EXPECT_EQ(starts, 1);
    EXPECT_EQ(stops, 1);

    // A browser that was never shown gives the counter back as well.
    shop = TmallViewController::viewControllerWithUrl(url("/a.html"));
    shop = nullptr;
    EXPECT_EQ(stops, 2);
    EXPECT_EQ(starts, 2);
}

// Each 1.2 s turn swaps direction between x = 350 and x = 250 at y = 160: leftward turns begin on
// welcome frame 1, rightward turns on frame 3, with 12 frames each.
TEST_F(TmallViewControllerTest, PandaWalksLeftAndRightInTurnsOfOnePointTwoSeconds) {
    server->route("/slow.html", HttpTestServer::Response{200, "", "text/html", 0, HttpTestServer::Response::Mode::Silent});
    open(url("/slow.html"));  // never answered: the panda keeps walking
    Ref<UIImage> first = UIImage::imageNamed("tmall_welcome_1.png"), third = UIImage::imageNamed("tmall_welcome_3.png");
    struct Step {
        int steps;
        CGPoint from, to;
        UIImage* frame;
    };
    const Step walk[] = {{1, {350, 160}, {250, 160}, first.get()},
                         {2, {250, 160}, {350, 160}, third.get()},
                         {3, {350, 160}, {250, 160}, first.get()}};
    for (const Step& step : walk) {
        UIImageView* panda = shop->panda();
        ASSERT_NE(panda, nullptr);
        EXPECT_EQ(shop->animationNum(), step.steps);
        // The presentation state holds where the turn starts and the model centre where it ends.
        EXPECT_EQ(panda->presentationState().center, step.from);
        EXPECT_EQ(panda->center(), step.to);
        ASSERT_EQ(panda->animationImages().size(), 12u);
        EXPECT_EQ(panda->animationImages()[0].get(), step.frame);
        EXPECT_TRUE(panda->isAnimating());
        loop.advance(1.2);
    }
}

// For addresses that are not web pages the first load fails, so the panda keeps walking to turn 3,
// the web view stays hidden and the server gets no request.
TEST_F(TmallViewControllerTest, OnlyWebPagesLoad) {
    for (const char* address : {"file:///etc/hostname", "javascript:alert(1)", ""}) {
        open(address);
        loop.advance(2.4);
        EXPECT_NE(shop->panda(), nullptr) << address;  // a failed first load leaves the panda walking
        EXPECT_EQ(shop->animationNum(), 3) << address;
        EXPECT_TRUE(shop->tmallWebView()->isHidden()) << address;
        EXPECT_FALSE(overlayShown()) << address;
        // Closed and given a second to leave before the next address is opened over root.
        shop->goClose();
        loop.advance(1);
    }
    EXPECT_TRUE(server->requests().empty());
}

// A failed load, after a page is shown, logs one line naming the address that failed (not the
// page still shown) and why.
TEST_F(TmallViewControllerTest, FailedLoadLogsItsAddressAndWhyOnce) {
    // One byte over the page limit; the expected reason names 2097152 bytes, so it assumes
    // kMaxPageBytes has that value.
    server->route("/big.html", HttpTestServer::Response{200, std::string(UIWebView::kMaxPageBytes + 1, 'x'), "text/html"});
    open(url("/a.html"));
    waitForLoad();
    struct Case {
        std::string address;
        const char* why;
        bool starts;  // the load starts before it fails
    };
    // Port 9 on the local host is expected to refuse the connection; the file address is refused
    // before loading starts, so it logs no start line.
    const Case cases[] = {
        {url("/missing.html"), "HTTP status 404", true},
        {url("/big.html"), "the page is larger than 2097152 bytes", true},
        {"http://127.0.0.1:9/shop.html", "Connection refused", true},
        {"file:///etc/hostname", "unsupported URL", false},
    };
    for (const Case& c : cases) {
        LogCapture log;
        shop->tmallWebView()->loadRequest(c.address);
        waitForLoad();
        std::vector<std::string> lines{"shouldStartLoadWithRequest : " + c.address + "\n"};
        if (c.starts) lines.push_back("webViewDidStartLoad\n");
        lines.push_back("didFailLoadWithError : " + c.address + " (" + c.why + ")\n");
        EXPECT_EQ(LogCapture::lines(), lines);
        // Each failure leaves the page already shown in place, with no overlay.
        EXPECT_EQ(shop->tmallWebView()->currentURL(), url("/a.html")) << c.address;
        EXPECT_FALSE(overlayShown()) << c.address;
    }
}

TEST_F(TmallViewControllerTest, ShopPageComesFromTheSharedShopLink) {
    // The shop address is stored in the English shop item's Label field, where tmallViewController
    // reads its home page.
    ASSERT_TRUE(SharedKeychainItems::shopItem("en").setObject(Value(url("/b.html")), KeychainItemWrapper::Field::Label));
    shop = TmallViewController::tmallViewController();
    ASSERT_TRUE(shop);
    EXPECT_EQ(shop->homePage(), url("/b.html"));
    root->presentModalViewController(shop.get(), false);
    waitForLoad();
    EXPECT_EQ(shop->titleItem()->text(), "Page B");
}
}  // namespace
