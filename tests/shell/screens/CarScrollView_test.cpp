/*
 * Tests CarScrollView, the paged strip of app cells on the car. The fixture puts a touch-counting
 * host on the window with a car view inside it. shelf() places a strip at the car's frame and
 * advances the loop until the cells have dropped in, and tapLogo() taps a first-page logo by
 * computing its position. The tests check how cells are padded and laid out, the drop-in and
 * rise-out animations, what a logo tap does for each kind of app, the detail panel attached to the
 * strip's grandparent, and the logo downloads made from the test server.
 */
#include "shell/screens/CarScrollView.h"

#include "platform/URLOpener.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UITextField.h"
#include "tests/shell/ShellScreenFixture.h"
#include "tests/support/HttpTestServer.h"

namespace {

Ref<SingleApp> app(int appID, const std::string& key, bool installed = false) {
    // Sets only the ID, key and installed flag; the other fields keep their defaults.
    auto row = makeRef<SingleApp>();
    row->setAppID(appID);
    row->setAppKey(key);
    row->setIsInstall(installed);
    return row;
}

/// The cells of a strip (non-button subviews with a positive tag), in order.
std::vector<UIView*> cellsOf(CarScrollView* strip) {
    std::vector<UIView*> cells;
    // Cells are the subviews with a positive tag; everything else on the strip is skipped.
    for (const Ref<UIView>& view : strip->subviews())
        if (view->tag() > 0) cells.push_back(view.get());
    return cells;
}

MyUIButton* logoOf(UIView* cell) {
    // Placeholder cells have no subviews, so they return null here. That is how the tests tell
    // placeholders from app cells.
    return cell->subviews().empty() ? nullptr : dynamic_cast<MyUIButton*>(cell->subviews()[0].get());
}

/// The home screen's view: counts the touches that reach it through the responder chain.
struct TouchCountingView : UIView {
    using UIView::UIView;
    // Counts every touch that reaches the host, so tests can tell whether the panel swallowed a
    // tap.
    void touchesBegan(const UITouchSet&, UIEvent*) override { ++touches; }
    int touches = 0;
};

}  // namespace

class CarScrollViewTest : public ShellScreenTest {
protected:
    void SetUp() override {
        ShellScreenTest::SetUp();
        prepareHomeViews();
        // The host is the strip's grandparent, which is where the detail panel is attached.
        host = makeRef<TouchCountingView>(CGRectMake(0, 0, 480, 320));
        car = makeRef<UIView>(CGRectMake(0, 0, 400, 320));
        window->addSubview(host.get());
        host->addSubview(car.get());
    }
    /// A strip on the car at the car's shelf frame, with its cells settled.
    Ref<CarScrollView> shelf(const std::vector<Ref<SingleApp>>& rows) {
        auto strip = makeRef<CarScrollView>(CGRectMake(20.5f, 109.5f, 312, 102), rows);
        car->addSubview(strip.get());
        // Half a second is enough for the drop-in, which ends by 0.35 s.
        loop.advance(0.5);
        return strip;
    }
    /// Taps the logo of cell index (on the first page).
    void tapLogo(int index) { tap(CGPointMake(20.5f + 5 + 78 * index + 30, 109.5f + 12 + 30)); }

    Ref<TouchCountingView> host;
    Ref<UIView> car;
};

TEST_F(CarScrollViewTest, CellsArePaddedToOnePageAndPageThroughTheRest) {
    struct Case { int rows; int placeholders; float contentWidth; };
    // Fewer than four rows are padded with placeholders up to one 312-wide page. Nine rows give a
    // width of 9 × 78 = 702.
    const Case cases[] = {{0, 4, 312}, {2, 2, 312}, {4, 0, 312}, {9, 0, 702}};
    for (const Case& c : cases) {
        std::vector<Ref<SingleApp>> rows;
        for (int i = 0; i < c.rows; ++i) rows.push_back(app(100 + i, "k" + std::to_string(i) + ":x"));
        auto strip = shelf(rows);
        SCOPED_TRACE(c.rows);
        EXPECT_EQ(strip->contentSize().width, c.contentWidth);
        EXPECT_EQ(strip->contentSize().height, 102);
        EXPECT_TRUE(strip->isPagingEnabled());
        EXPECT_TRUE(strip->clipsToBounds());
        auto cells = cellsOf(strip.get());
        ASSERT_EQ(cells.size(), static_cast<size_t>(c.rows + c.placeholders));
        for (size_t i = 0; i < cells.size(); ++i) {
            EXPECT_TRUE(CGRectEqualToRect(cells[i]->frame(), CGRectMake(5 + 78.0f * i, 12, 68, 80))) << i;
            // App cells come first, then placeholders.
            EXPECT_EQ(logoOf(cells[i]) != nullptr, static_cast<int>(i) < c.rows) << i;  // placeholders come last
        }
        // Each logo's tag is the app ID of its row.
        for (int i = 0; i < c.rows; ++i) EXPECT_EQ(logoOf(cells[i])->tag(), 100 + i);
        strip->removeFromSuperview();
    }
}

// Cells start 150 points above their place and have settled by 0.35 s. Animated removal keeps the
// strip on the car until about 0.3 s.
TEST_F(CarScrollViewTest, CellsDropInAndRiseOutWithTheStrip) {
    auto strip = makeRef<CarScrollView>(CGRectMake(20.5f, 109.5f, 312, 102), std::vector<Ref<SingleApp>>{});
    car->addSubview(strip.get());
    UIView* cell = cellsOf(strip.get())[0];
    // 52 is the cell's y of 12 plus half its 80-point height.
    EXPECT_EQ(cell->center().y, 52);
    EXPECT_NEAR(cell->presentationState().center.y, 52 - 150, 0.5);
    loop.advance(0.15);
    EXPECT_GT(cell->presentationState().center.y, -98);
    loop.advance(0.2);
    EXPECT_NEAR(cell->presentationState().center.y, 52, 0.01);

    CarScrollView* leaving = strip.get();
    // Only the car keeps the strip alive now, so the removal must hold on by itself.
    strip = nullptr;  // the car holds the strip now
    leaving->removeFromSuperWithAnimation();
    loop.advance(0.29);
    // At 0.29 s the strip is still there; 0.02 s later the car is empty.
    EXPECT_EQ(leaving->superview(), car.get());
    loop.advance(0.02);
    EXPECT_TRUE(car->subviews().empty());
}

// The own app posts "openSelf" instead of launching, and an installed app is opened by its key. An
// absent app gets one detail panel built from its catalogue row, with HTML entities decoded.
TEST_F(CarScrollViewTest, LogoTapOpensOwnGameLaunchesInstalledAppOrShowsOnePanel) {
    addApp(7, 1, 2, "absent:app", 0, {{"appName", "Zoo &amp; Farm"}, {"appUrl", "https://store.example/zoo"},
                                      {"storeID", "123"}, {"appPrice", "0.99"}, {"appInfo", "Cows &amp; hens"}});
    const int appID = 1;  // the first row of the catalogue
    auto strip = shelf({app(90, kOwnKey, true), app(91, "installed:a", true), app(appID, "absent:app")});
    Heard box("Box_Index_Notification");

    tapLogo(0);  // the own app counts as installed, yet opens the game
    ASSERT_EQ(box.posts.size(), 1u);
    EXPECT_EQ(box.posts[0].userInfo["from_flag"].asString(), "openSelf");
    EXPECT_TRUE(opened.empty());
    EXPECT_EQ(strip->appDetailView(), nullptr);

    tapLogo(1);
    EXPECT_EQ(opened, std::vector<std::string>{"installed:a"});
    EXPECT_EQ(strip->appDetailView(), nullptr);

    // This tap lands outside the strip, so it reaches the host; it is the only touch the host
    // should ever count.
    tap(CGPointMake(450, 10));
    EXPECT_EQ(host->touches, 1);  // the home screen hears touches on its own ground
    tapLogo(2);
    UIView* panel = strip->appDetailView();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->superview(), host.get());  // the strip's grandparent
    EXPECT_TRUE(CGRectEqualToRect(panel->frame(), CGRectMake(0, 0, 480, 320)));
    // Waits for the panel to finish appearing before its background is read.
    loop.advance(0.6);
    UIView* background = panel->subviews().at(0).get();
    EXPECT_TRUE(CGRectEqualToRect(background->frame(), CGRectMake(40, 40, 350, 250)));
    // Nine subviews: index 2 is the name, 3 the price, 7 the description and 8 the close button.
    ASSERT_EQ(background->subviews().size(), 9u);
    EXPECT_EQ(static_cast<UILabel*>(background->subviews()[2].get())->text(), "Zoo & Farm");
    EXPECT_EQ(static_cast<UILabel*>(background->subviews()[3].get())->text(), "Price : 0.99");
    // The description scrolls in a text view that cannot be edited.
    auto* description = dynamic_cast<UITextView*>(background->subviews()[7].get());
    ASSERT_NE(description, nullptr);
    EXPECT_EQ(description->text(), "Cows & hens");
    EXPECT_FALSE(description->isEditable());
    EXPECT_EQ(description->font().pointSize, 14);
    EXPECT_TRUE(CGRectEqualToRect(description->frame(), CGRectMake(20, 110, 310, 120)));
    EXPECT_TRUE(CGRectEqualToRect(background->subviews()[8]->frame(), CGRectMake(297, 19, 27, 27)));

    // The panel swallows touches on its dimmed ground and on its background.
    tap(CGPointMake(450, 10));
    tap(CGPointMake(380, 280));
    EXPECT_EQ(host->touches, 1);

    // Pressing again while the panel is open reuses the same panel and posts or opens nothing new.
    strip->buttonPressShow(logoOf(cellsOf(strip.get())[2]));  // a second tap while it is open
    EXPECT_EQ(strip->appDetailView(), panel);
    // The two subviews are the car and the single panel.
    EXPECT_EQ(host->subviews().size(), 2u);
    EXPECT_EQ(box.posts.size(), 1u);
    EXPECT_EQ(opened.size(), 1u);

    // The "download all" button opens the catalogue-wide URL.
    tap(CGPointMake(40 + 250 + 31, 40 + 60 + 19));  // download all
    EXPECT_EQ(opened.back(), DataBaseUtil::shareDataBaseUtil()->getAllAppsUrl());
}

// A row with a store URL posts its URL and store ID on the download button. An empty URL makes the
// button a disabled "in review" button that does nothing.
TEST_F(CarScrollViewTest, PanelDownloadButtonAsksForTheStoreUnlessInReview) {
    addApp(7, 1, 2, "absent:a", 0, {{"appUrl", "https://store.example/a"}, {"storeID", "123"}});
    addApp(8, 1, 2, "absent:b", 0, {{"appUrl", ""}, {"storeID", "456"}});
    auto strip = shelf({app(1, "absent:a"), app(2, "absent:b")});
    Heard store("Download_To_Appstore_Notification");
    // The panel's download button stands at (30, 85) of the background at (40, 40).
    const CGPoint downloadButton = CGPointMake(40 + 30 + 21, 40 + 85 + 10);
    // Center of the close button, which is 27 points square at (297, 19) on the background.
    const CGPoint closeButton = CGPointMake(40 + 297 + 13, 40 + 19 + 13);

    tapLogo(0);
    loop.advance(0.6);
    tap(downloadButton);
    ASSERT_EQ(store.posts.size(), 1u);
    EXPECT_EQ(store.posts[0].userInfo["store_url"].asString(), "https://store.example/a");
    EXPECT_EQ(store.posts[0].userInfo["store_id"].asString(), "123");
    tap(closeButton);
    EXPECT_EQ(strip->appDetailView(), nullptr);
    EXPECT_EQ(host->subviews().size(), 1u);

    tapLogo(1);
    loop.advance(0.6);
    // Goes from the panel to its background, where subview 1 is the download button.
    auto* inReview = dynamic_cast<MyUIButton*>(strip->appDetailView()->subviews().at(0)->subviews().at(1).get());
    ASSERT_NE(inReview, nullptr);
    EXPECT_FALSE(inReview->isEnabled());
    EXPECT_EQ(inReview->backgroundImageForState(UIControlStateNormal), UIImage::imageNamed("box_inreview").get());
    tap(downloadButton);
    EXPECT_EQ(store.posts.size(), 1u);
    EXPECT_TRUE(opened.empty());

    // Freeing the strip takes its panel away too.
    strip->removeFromSuperview();
    strip = nullptr;
    EXPECT_EQ(host->subviews().size(), 1u);
}

// A row with a dark-logo path but no file shows the default logo and downloads only its dark logo,
// once per strip build. A row without a logo path downloads nothing.
TEST_F(CarScrollViewTest, MissingLogoShowsTheDefaultAndQueuesOneDownloadPerBuild) {
    HttpTestServer server;
    // Only the dark-logo path of server ID 7 is routed.
    server.route("/en/img/7d.png", HttpTestServer::Response{200, "PNG", "image/png"});
    Settings::standardSettings().setString(server.baseUrl() + "/%@", "CatalogueServerTemplate");
    auto row = app(1, "absent:a");
    row->setAppServerID(7);
    row->setAppDarkLogo("logo/7/d.png");
    row->setAppServerDarkLogoUrl("/img/7d.png");
    row->setAppServerLogoUrl("/img/7.png");  // the installed logo is not the one shown
    row->setAppShortName("Zoo &amp; Farm");
    row->setIsNew("1");
    auto newApp = app(2, "absent:b");  // no logo path yet: nowhere to put a download
    newApp->setAppServerID(8);
    newApp->setAppServerDarkLogoUrl("/img/8d.png");

    for (size_t build = 1; build <= 2; ++build) {
        auto strip = shelf({row, newApp});
        UIView* cell = cellsOf(strip.get())[0];
        EXPECT_EQ(logoOf(cell)->backgroundImageForState(UIControlStateNormal), UIImage::imageNamed("defaultlogo57x57").get());
        EXPECT_EQ(static_cast<UILabel*>(cell->subviews().at(1).get())->text(), "Zoo & Farm");
        // The new mark appears because isNew is "1".
        EXPECT_EQ(cell->subviews().size(), 3u);  // logo, name and the new mark
        // Waits for this build's request. The extra 50 spins below leave time for any duplicate to
        // arrive.
        ASSERT_TRUE(spinUntil([&] { return server.requests().size() >= build; }));
        spinFor(50);
        EXPECT_EQ(server.requestsFor("/en/img/7d.png").size(), build);
        EXPECT_TRUE(server.requestsFor("/en/img/7.png").empty());
        EXPECT_TRUE(server.requestsFor("/en/img/8d.png").empty());
        EXPECT_EQ(logoOf(cellsOf(strip.get())[1])->backgroundImageForState(UIControlStateNormal),
                  UIImage::imageNamed("defaultlogo57x57").get());
        strip->removeFromSuperview();
    }
}

// Samples the first cell's edge, its default logo and a placeholder cell.
TEST_F(CarScrollViewTest, ShelfDraws) {
    auto strip = shelf({app(1, "absent:a")});
    QImage shot = render();
    EXPECT_TRUE(pixelNear(shot, 27, 150, kCellColor));         // the first cell's edge
    EXPECT_TRUE(pixelNear(shot, 55, 150, kDefaultLogoColor));  // its missing logo
    EXPECT_TRUE(pixelNear(shot, 140, 160, kDefaultLogoColor)); // a placeholder
}
