// The box home screen over a fixture catalogue and a scratch bundle, in an offscreen window with a
// manual clock: start-up stop, notification routing, swipes, the car trip, appearance delays,
// the shop button and the app-or-store routing with the product sheet.
#include "shell/screens/BoxIndexViewController.h"

#include "platform/Bundle.h"
#include "platform/NotificationCenter.h"
#include "platform/Paths.h"
#include "platform/Reachability.h"
#include "platform/Settings.h"
#include "platform/URLOpener.h"
#include "platform/ui/ProgressHUD.h"
#include "platform/ui/UIAlertView.h"
#include "platform/ui/UINavigationController.h"
#include "shell/screens/AboutViewController.h"
#include "shell/services/Analytics.h"
#include "shell/services/AudioSoundUtil.h"
#include "shell/screens/BoxBackgroundView.h"
#include "shell/screens/BoxCarView.h"
#include "shell/catalogue/ClientHelper.h"
#include "shell/screens/RecAppViewController.h"
#include "shell/catalogue/SharedKeychainItems.h"
#include "shell/screens/TmallViewController.h"
#include "tests/platform/ui/UITestSupport.h"
#include "tests/shell/ShellScreenFixture.h"
#include "tests/support/HttpTestServer.h"

#include <gtest/gtest.h>

#include <QImage>

#include <cmath>
#include <fstream>
#include <optional>

namespace {

// Records every key passed to openKey, so the tests can see which app the screen asked to open and
// how many times.
struct RecordingDelegate : BoxIndexViewDelegate {
    std::vector<std::string> keys;
    void openKey(const std::string& key) override { keys.push_back(key); }
};

/// A home screen that counts the ad utility's placements instead of asking it.
class CountingBox : public BoxIndexViewController {
public:
    // These counters replace real ad placement. They count each call, and the comma expression
    // returns nullptr so that no ad view is ever added.
    int ownAdRequests = 0, bannerRequests = 0;

protected:
    UIView* placeOwnAd() override { return ++ownAdRequests, nullptr; }
    UIView* placeBanner() override { return ++bannerRequests, nullptr; }
};

class BoxIndexTest : public ShellScreenTest {
protected:
    // quietServer runs after the base SetUp because it writes through the fixture's settings,
    // keychain and clock.
    void SetUp() override {
        ShellScreenTest::SetUp();
        quietServer();
    }
    void TearDown() override {
        // Alerts are dismissed, the screen is released and the product loader is reset before the
        // base TearDown. This keeps alerts, the screen and its navigation controller, and a
        // stubbed loader from carrying over into the next test.
        dismissAlerts();
        nav = nullptr;
        box = nullptr;
        StoreProductViewController::setLoader({});
        ShellScreenTest::TearDown();
    }

    /// Every catalogue and shop-link refresh the home screen starts is fresh, and the server is a
    /// closed local port: the tests send no requests.
    void quietServer() {
        Settings& settings = Settings::standardSettings();
        settings.setString(kClosedServerTemplate, ClientHelper::kServerTemplateKey);
        // Stamping each throttle key with the current date means no interval has run out. As a
        // result, no refresh is due when start builds the screen.
        for (const char* key : {"v_key_update_nimbolo_theme_4_en", "v_key_4_all_apps_url", "v_key_update_ad_show_4_en",
                                "v_key_car_going_ad_4_en", "v_key_update_app_info_4_en_1", "v_key_update_app_info_4_en_13"})
            settings.setObject(Value(loop.currentDate()), key);
        setShopHidden(true);
    }
    // The tests that clear this flag expect a No network overlay where they would otherwise open a
    // page or a sheet.
    void setReachable(bool reachable) { online = reachable; }
    /// The own app's row in English.
    void insertOwnApp(int box, int type) {
        // The appServerID 77 is the value the ad-settings request sends as its id query item.
        insertApp("appKey, appLanguage, boxID, appType, displayvell, appServerID",
                  {kOwnKey, "en", box, std::to_string(type), "1", 77});
    }
    /// The shared shop-link item with its hidden flag.
    void setShopHidden(bool hidden) {
        // Label holds the shop link, and ValueData holds the hidden flag as "1" or "0".
        // Description holds the current time in seconds since 1970.
        KeychainItemWrapper item = SharedKeychainItems::shopItem("en");
        item.setObject(std::string("https://shop.example/"), KeychainItemWrapper::Field::Label);
        item.setObject(std::string(hidden ? "1" : "0"), KeychainItemWrapper::Field::ValueData);
        item.setTime(loop.currentDate().secondsSince1970, KeychainItemWrapper::Field::Description);
    }
    /// The home screen as the application makes it: root of a navigation controller in the window.
    void start() {
        // Each call builds a fresh CountingBox and navigation controller and replaces the window's
        // root. Tests can therefore call start more than once, and reassigning box and nav
        // releases the previous pair.
        box = create<CountingBox>(&BoxIndexViewController::init);
        box->setDelegate(&delegate);
        nav = makeRef<UINavigationController>(box.get());
        nav->setNavigationBarHidden(true);
        window->setRootViewController(nav.get());
    }
    void postBoxIndex(Value::Dictionary info) {
        NotificationCenter::defaultCenter().postNotification("Box_Index_Notification", nullptr, Value(std::move(info)));
    }
    void postDownload(Value::Dictionary info) {
        NotificationCenter::defaultCenter().postNotification("Download_To_Appstore_Notification", nullptr,
                                                             Value(std::move(info)));
    }
    // Counts the BoxBackgroundView subviews. The trip test needs this because the outgoing
    // background must be gone after arrival.
    int backgroundCount() const {
        int n = 0;
        for (const Ref<UIView>& v : box->view()->subviews()) n += dynamic_cast<BoxBackgroundView*>(v.get()) != nullptr;
        return n;
    }

    Ref<CountingBox> box;
    Ref<UINavigationController> nav;
    RecordingDelegate delegate;
};

// Only box 13 starts at stop 2; box 1 and box 7 start at stop 1. With no own row the type falls
// back to 2, so the type 4 in the first case is never used. Otherwise the own row's type is kept,
// for example 9 at stop 2.
TEST_F(BoxIndexTest, StartUpTakesStopAndCategoryFromTheOwnRecord) {
    struct Case { std::optional<int> box; int type; int stop; int wantType; };
    const Case cases[] = {{std::nullopt, 4, 1, 2}, {13, 9, 2, 9}, {1, 4, 1, 4}, {7, 3, 1, 3}};
    for (const Case& c : cases) {
        db->executeUpdate("DELETE FROM Apps_Info");
        if (c.box) insertOwnApp(*c.box, c.type);
        start();
        SCOPED_TRACE(c.box ? *c.box : 0);
        EXPECT_EQ(box->currentStop(), c.stop);
        EXPECT_EQ(box->currentAppType(), c.wantType);
        ASSERT_NE(box->carView(), nullptr);
        EXPECT_EQ(box->carView()->carIndex(), c.stop);
        EXPECT_EQ(box->carView()->superview(), box->view());
        EXPECT_EQ(box->backgroundView()->superview(), box->view());
    }
}

// openSelf hands kOwnKey to the delegate. about pushes the about screen, and recApp pushes the
// recommended list with rec_box_id "13" parsed into the number 13.
TEST_F(BoxIndexTest, FromFlagRoutesToItsScreenAndUnknownValuesDoNothing) {
    insertOwnApp(1, 2);
    start();
    postBoxIndex({{"from_flag", "openSelf"}});
    EXPECT_EQ(delegate.keys, std::vector<std::string>{kOwnKey});

    postBoxIndex({{"from_flag", "about"}});
    EXPECT_NE(dynamic_cast<AboutViewController*>(nav->topViewController()), nullptr);
    nav->popViewControllerAnimated(false);

    postBoxIndex({{"from_flag", "recApp"}, {"rec_box_id", "13"}});
    auto* list = dynamic_cast<RecAppViewController*>(nav->topViewController());
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->boxID(), 13);
    nav->popViewControllerAnimated(false);

    // Unknown, empty, wrongly cased or missing flags must leave the navigation stack, the trip
    // state and the delegate untouched.
    for (const char* flag : {"bogus", "", "OPENSELF"}) postBoxIndex({{"from_flag", flag}});
    postBoxIndex({});
    EXPECT_EQ(nav->topViewController(), box.get());
    EXPECT_FALSE(box->carIsGoing());
    EXPECT_EQ(delegate.keys.size(), 1u);

    box->setDelegate(nullptr);
    postBoxIndex({{"from_flag", "openSelf"}});  // nobody to tell: nothing happens
    EXPECT_EQ(delegate.keys.size(), 1u);

    postBoxIndex({{"from_flag", "nextStop"}});
    EXPECT_TRUE(box->carIsGoing());
}

// Each fetch pairs a settings key holding its last-run date with an interval in minutes. stampAll
// backdates every key by its interval plus an offset. For the theme, an offset of -1 gives 8639
// minutes ago, one short of 8640, so nothing is fetched; +1 gives 8641, so the fetch runs.
TEST_F(BoxIndexTest, CatalogueFetchesRunWhenTheirThrottleIsDueAndTheAdOnlyForAnOwnRecord) {
    HttpTestServer server;
    Settings& settings = Settings::standardSettings();
    settings.setString(server.baseUrl() + "/%@", ClientHelper::kServerTemplateKey);
    struct Fetch { const char* key; int minutes; const char* path; };
    const Fetch fetches[] = {
        {"v_key_update_nimbolo_theme_4_en", 8640, "/en/api/theme.php"},
        {"v_key_4_all_apps_url", 4320, "/en/api/apps_url.php"},
        {"v_key_update_ad_show_4_en", 240, "/en/api/app-lang-ad.php"},
        {"v_key_car_going_ad_4_en", 720, "/en/api/box_ad.php"},
    };
    const auto stampAll = [&](int minutesPastInterval) {
        for (const Fetch& f : fetches)
            settings.setObject(Value(Value::Date{loop.currentDate().secondsSince1970 -
                                                 (f.minutes + minutesPastInterval) * 60.0}), f.key);
    };
    // Waits until every fetch from the given index onward has at least one request. spinFor(100)
    // afterwards gives duplicates time to arrive, so a count of exactly one means each fetch ran
    // once.
    const auto arrived = [&](size_t from) {
        return spinUntil([&] {
            for (size_t i = from; i < std::size(fetches); ++i)
                if (server.requestsFor(fetches[i].path).empty()) return false;
            return true;
        });
    };
    insertOwnApp(1, 2);

    // Because each path is counted exactly once after the second start, the first start must have
    // sent nothing.
    stampAll(-1);  // every throttle a minute short of its interval: nothing is fetched
    start();
    stampAll(+1);  // a minute past: every fetch runs
    start();
    ASSERT_TRUE(arrived(0));
    spinFor(100);
    for (const Fetch& f : fetches) EXPECT_EQ(server.requestsFor(f.path).size(), 1u) << f.path;
    EXPECT_EQ(server.requestsFor("/en/api/app-lang-ad.php")[0].queryItems["id"], "77") << "the own app's server id";

    // Without an own record the ad settings are not asked for, due or not.
    server.clearRequests();
    // Without an own row only box_ad.php is awaited, from index 3. The ad-settings path must stay
    // unrequested even though its throttle is due.
    db->executeUpdate("DELETE FROM Apps_Info");
    start();
    ASSERT_TRUE(arrived(3));
    spinFor(100);
    EXPECT_TRUE(server.requestsFor("/en/api/app-lang-ad.php").empty());
    EXPECT_EQ(server.requestsFor("/en/api/box_ad.php").size(), 1u);
}

// Every drag starts from (380, 300). A drift of 10 up or down is accepted, but 51 is not. A
// 40-point move left is too short, while 60 is enough. Moving 60 up first spoils the gesture even
// though it ends level and 280 to the left.
TEST_F(BoxIndexTest, SwipeLeftStartsATripOnlyWithinTheVerticalDriftLimit) {
    struct Case { const char* name; std::vector<CGPoint> path; bool trip; };
    const CGPoint from{380, 300};
    const Case cases[] = {
        {"60 left, 10 down", {{350, 305}, {320, 310}}, true},
        {"60 left, 10 up", {{320, 290}}, true},
        {"40 left", {{340, 300}}, false},
        {"60 right", {{440, 300}}, false},
        {"60 up first, then far left", {{380, 240}, {100, 300}}, false},
        {"51 down with 60 left", {{320, 249}}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        start();
        drag(from, c.path);
        EXPECT_EQ(box->carIsGoing(), c.trip);
        EXPECT_EQ(box->currentStop(), c.trip ? 2 : 1);
    }
}

// A trip changes the stop at once and switches type 4 to 10. It shows the ad button and disables
// touches on the old and new backgrounds. While a trip runs, further calls, the nextStop flag and
// swipes are all refused.
TEST_F(BoxIndexTest, TripRefusesASecondTripSwapsTheCarAt5sAndEndsAt6s) {
    insertOwnApp(1, 4);
    start();
    BoxCarView* firstCar = box->carView();
    BoxBackgroundView* firstBackground = box->backgroundView();
    box->carGoNextStop();
    EXPECT_TRUE(box->carIsGoing());
    EXPECT_EQ(box->currentStop(), 2);
    EXPECT_EQ(box->currentAppType(), 10) << "songs at stop 1 arrive as songs at stop 2";
    ASSERT_NE(box->goingImgViewButton(), nullptr);
    EXPECT_EQ(box->goingImgViewButton()->frame(), CGRectMake(20, 110, 315, 99));
    EXPECT_FALSE(firstBackground->isUserInteractionEnabled());
    EXPECT_FALSE(box->backgroundView()->isUserInteractionEnabled());

    box->carGoNextStop();
    postBoxIndex({{"from_flag", "nextStop"}});
    drag({380, 300}, {{300, 300}});
    EXPECT_EQ(box->currentStop(), 2) << "a trip in progress refuses another";

    // The car is swapped at 5 s, and the new car is at stop 2 without a shelf. The shelf arrives
    // 0.7 s later, and the trip ends at 6 s. At that point the ad button is removed, touches are
    // back on, and a single background is left at origin.
    loop.advance(4.9);
    EXPECT_EQ(box->carView(), firstCar);
    loop.advance(0.1);
    ASSERT_NE(box->carView(), firstCar);
    EXPECT_EQ(box->carView()->carIndex(), 2);
    EXPECT_EQ(box->carView()->carScrollView(), nullptr) << "the new car's shelf follows later";
    loop.advance(0.7);
    EXPECT_NE(box->carView()->carScrollView(), nullptr);
    EXPECT_TRUE(box->carIsGoing());
    loop.advance(0.3);
    EXPECT_FALSE(box->carIsGoing());
    EXPECT_EQ(box->goingImgViewButton(), nullptr);
    EXPECT_TRUE(box->backgroundView()->isUserInteractionEnabled());
    EXPECT_EQ(backgroundCount(), 1) << "the background that slid out has left";
    EXPECT_EQ(box->backgroundView()->frame(), CGRectMake(0, 0, 720, 320));

    box->carGoNextStop();  // and back: recommended at stop 2 would arrive as type 2
    EXPECT_EQ(box->currentStop(), 1);
    EXPECT_EQ(box->currentAppType(), 4);
}

// Types 3 and 4 at stop 1 pair with 9 and 10 at stop 2, in both directions. Any other type becomes
// 8 on arrival at stop 2 and 2 on arrival at stop 1; for example, 5 becomes 8 and 11 becomes 2.
TEST_F(BoxIndexTest, CategoryFollowsTheStopOnArrival) {
    struct Case { int stop, oldType, newType; };
    const Case cases[] = {{2, 3, 9}, {2, 4, 10}, {2, 2, 8}, {2, 5, 8}, {1, 9, 3}, {1, 10, 4}, {1, 11, 2}, {1, 8, 2}};
    for (const Case& c : cases)
        EXPECT_EQ(BoxIndexViewController::appTypeForStop(c.stop, c.oldType), c.newType) << c.stop << " " << c.oldType;
}

// On the first appearance the music starts at 5.5 s and the own ad is requested at 6 s. With no
// own row and no store channel, no banner is requested.
TEST_F(BoxIndexTest, FirstAppearanceStartsMusicAt5_5sAndAdAt6sUnlessTheScreenGoes) {
    start();
    AudioSoundUtil* sound = AudioSoundUtil::shareAudioSound();
    loop.advance(5.4);
    EXPECT_EQ(sound->backMusicName(), "");
    loop.advance(0.1);
    EXPECT_EQ(sound->backMusicName(), "nimbolo.mp3");
    loop.advance(0.4);
    EXPECT_EQ(box->ownAdRequests, 0);
    loop.advance(0.1);
    EXPECT_EQ(box->ownAdRequests, 1);
    EXPECT_EQ(box->bannerRequests, 0) << "no own record and no store channel: no banner";

    // A later appearance: the ad after 1 s, the music at once.
    nav->pushViewController(makeRef<UIViewController>().get(), false);
    sound->setBackMusicName("");
    nav->popViewControllerAnimated(false);
    EXPECT_EQ(sound->backMusicName(), "nimbolo.mp3");
    loop.advance(1.0);
    EXPECT_EQ(box->ownAdRequests, 2);
}

// Covering the screen at 3 s, before either delay has passed, cancels both. Ten more seconds bring
// neither the music nor an ad request.
TEST_F(BoxIndexTest, LeavingBeforeTheDelaysCancelsMusicAndAd) {
    start();
    loop.advance(3);
    nav->pushViewController(makeRef<UIViewController>().get(), false);
    loop.advance(10);
    EXPECT_EQ(AudioSoundUtil::shareAudioSound()->backMusicName(), "");
    EXPECT_EQ(box->ownAdRequests, 0);
}

// showAdView requests a banner when there is an own row or when the plist names a store channel.
// With neither, no banner is requested.
TEST_F(BoxIndexTest, BannerOnlyForAnOwnRecordOrAStoreBuild) {
    struct Case { bool ownRecord; const char* store; int banners; };
    const Case cases[] = {{false, "", 0}, {false, "shop1", 1}, {true, "", 1}};
    for (const Case& c : cases) {
        db->executeUpdate("DELETE FROM Apps_Info");
        if (c.ownRecord) insertOwnApp(1, 2);
        writeInfoPlist(c.store);
        start();
        box->showAdView();
        EXPECT_EQ(box->bannerRequests, c.banners) << c.ownRecord << " '" << c.store << "'";
    }
}

// While the keychain flag hides the shop, start creates no shop button.
TEST_F(BoxIndexTest, ShopButtonHangsUnlessHiddenAndSwingsBothWays) {
    setShopHidden(true);
    start();
    EXPECT_EQ(box->shopButton(), nullptr);

    // Clearing the flag makes the next arrival, 6 s after the trip, create the button. It hangs
    // from its top-centre anchor at (370, -20) and is 50 by 90 in size.
    setShopHidden(false);  // a later refresh clears the flag: the button comes with the next arrival
    box->carGoNextStop();
    loop.advance(6);
    UIButton* button = box->shopButton();
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->anchorPoint(), CGPointMake(0.5f, 0));
    EXPECT_EQ(button->center(), CGPointMake(370, -20));
    EXPECT_EQ(button->bounds().size, CGSizeMake(50, 90));

    // Each shopButtonShake flips the sign of the rotation, and its size is always 0.06 rad. atan2
    // of the transform's b and a recovers that angle.
    std::vector<float> angles;
    for (int i = 0; i < 3; ++i) {
        box->shopButtonShake();
        angles.push_back(std::atan2(button->transform().b, button->transform().a));
    }
    EXPECT_NEAR(angles[0], -angles[1], 1e-5);
    EXPECT_NEAR(angles[1], -angles[2], 1e-5);
    EXPECT_NEAR(std::fabs(angles[0]), 0.06, 1e-5);

    // shopButtonHidden lifts the button to y -200 and clears its rotation.
    box->shopButtonHidden();
    EXPECT_EQ(button->center().y, -200);
    EXPECT_TRUE(CGAffineTransformIsIdentity(button->transform()));

    // A trip hoists the button out of sight and still; the arrival lowers it and it swings 0.5 s later.
    box->shopButtonShow();
    loop.advance(1);
    box->carGoNextStop();
    EXPECT_EQ(button->center().y, -200);
    EXPECT_TRUE(CGAffineTransformIsIdentity(button->transform()));
    loop.advance(6);
    EXPECT_EQ(button->center(), CGPointMake(370, -20));
    EXPECT_TRUE(CGAffineTransformIsIdentity(button->transform()));
    loop.advance(0.5);
    EXPECT_FALSE(CGAffineTransformIsIdentity(button->transform()));

    // Leaving the screen stops the swinging.
    nav->pushViewController(makeRef<UIViewController>().get(), false);
    const CGAffineTransform left = button->transform();
    loop.advance(10);
    EXPECT_EQ(button->transform().b, left.b);
}

TEST_F(BoxIndexTest, DownloadOpensTheAppTheSheetOrTheStorePage) {
    // The handler list registers only the "other" scheme. The app key other:app therefore counts
    // as installed, while missing:app falls through to its store URL.
    const auto config = std::filesystem::path(Paths::configPath()).parent_path();
    std::filesystem::create_directories(config);
    std::ofstream(config / "mimeapps.list") << "[Default Applications]\nx-scheme-handler/other=other.desktop;\n";
    std::vector<int64_t> loads;
    std::function<void(Ref<SingleApp>)> pendingLoad;
    // The stub records each requested store id and keeps the completion, so the test decides when
    // the load finishes and with what product.
    StoreProductViewController::setLoader([&](int64_t id, std::function<void(Ref<SingleApp>)> done) {
        loads.push_back(id);
        pendingLoad = std::move(done);
    });
    start();
    loop.advance(10);  // past the first appearance

    postDownload({{"app_key", "other:app"}, {"store_id", "55"}, {"store_url", "https://store.example/55"}});
    EXPECT_EQ(opened, std::vector<std::string>{"other:app"}) << "an installed app opens itself";

    opened.clear();
    // An empty store_id opens store_url directly and starts no product load.
    postDownload({{"app_key", "missing:app"}, {"store_id", ""}, {"store_url", "https://store.example/56"}});
    EXPECT_EQ(opened, std::vector<std::string>{"https://store.example/56"});
    EXPECT_TRUE(loads.empty());

    opened.clear();
    // A store_id starts a load behind an overlay that gives up after 30 s. A product that arrives
    // later still presents the sheet, and done dismisses it within 0.5 s.
    postDownload({{"store_id", "57"}, {"store_url", "https://store.example/57"}});
    EXPECT_EQ(loads, std::vector<int64_t>{57});
    EXPECT_TRUE(opened.empty());
    Ref<ProgressHUD> overlay(ProgressHUD::HUDForView(box->view()));
    ASSERT_NE(overlay, nullptr);
    loop.advance(29.9);
    EXPECT_TRUE(overlay->isShowing());
    loop.advance(0.1);
    EXPECT_FALSE(overlay->isShowing()) << "the overlay gives up after 30 s";
    Ref<SingleApp> product = makeRef<SingleApp>();
    product->setAppName("Late");
    pendingLoad(product);  // the late load still presents the sheet
    auto* sheet = dynamic_cast<StoreProductViewController*>(box->modalViewController());
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->product()->appName(), "Late");
    sheet->done();
    loop.advance(0.5);
    EXPECT_EQ(box->modalViewController(), nullptr);

    // A load that ends with nullptr shows a single apology alert, and the overlay has gone within
    // 1 s.
    postDownload({{"store_id", "58"}});
    pendingLoad(nullptr);
    ASSERT_EQ(UIAlertView::visibleAlerts().size(), 1u);
    EXPECT_EQ(UIAlertView::visibleAlerts()[0]->title(), "Oh,I'm sorry!");
    EXPECT_EQ(UIAlertView::visibleAlerts()[0]->message(), "There was a problem displaying the app");
    loop.advance(1);
    EXPECT_EQ(ProgressHUD::HUDForView(box->view()), nullptr);

    // When offline, nothing is opened and a No network tip shows instead, which has gone within
    // 2.5 s.
    setReachable(false);
    opened.clear();
    postDownload({{"store_url", "https://store.example/59"}});
    EXPECT_TRUE(opened.empty());
    ProgressHUD* tip = ProgressHUD::HUDForView(box->view());
    ASSERT_NE(tip, nullptr);
    EXPECT_EQ(tip->labelText(), "No network");
    loop.advance(2.5);
    EXPECT_EQ(ProgressHUD::HUDForView(box->view()), nullptr);
}

// The completion runs after another screen has been pushed. The sheet must then be presented
// neither by the home screen nor by the navigation controller.
TEST_F(BoxIndexTest, ALateSheetDoesNotCoverAnotherScreen) {
    std::function<void(Ref<SingleApp>)> pendingLoad;
    StoreProductViewController::setLoader([&](int64_t, std::function<void(Ref<SingleApp>)> done) { pendingLoad = done; });
    start();
    postDownload({{"store_id", "57"}});
    nav->pushViewController(makeRef<UIViewController>().get(), false);
    pendingLoad(makeRef<SingleApp>());
    EXPECT_EQ(box->modalViewController(), nullptr);
    EXPECT_EQ(nav->modalViewController(), nullptr);
}

// The ad row has no app, so the button keeps the ad's own address. The observer is removed right
// after the tap, before the lambda's by-reference capture of posts goes out of scope.
TEST_F(BoxIndexTest, TripAdButtonAsksForItsAppsStorePage) {
    db->executeUpdate("INSERT INTO Vell_Ad (lang, appServerID, adUrl) VALUES ('en', 0, 'https://ad.example/')");
    std::vector<Value> posts;
    NotificationCenter::defaultCenter().addObserver(this, "Download_To_Appstore_Notification",
                                                    [&](const Notification& n) { posts.push_back(n.userInfo); });
    start();
    box->carGoNextStop();
    ASSERT_NE(box->goingImgViewButton(), nullptr);
    EXPECT_EQ(box->goingImgViewButton()->myUrl(), "https://ad.example/") << "no app: the ad's own address";
    box->goingImgViewButton()->sendActionsForControlEvents(UIControlEventTouchUpInside);
    NotificationCenter::defaultCenter().removeObserver(this);
    ASSERT_EQ(posts.size(), 1u);
    EXPECT_EQ(posts[0]["store_url"].stringValue(), "https://ad.example/");
    // Only store_url is posted. Keys whose values would be empty are left out of the userInfo.
    EXPECT_FALSE(posts[0].asDictionary().contains("store_id")) << "empty values are left out";
    EXPECT_FALSE(posts[0].asDictionary().contains("app_key"));
}

// Until the ad's own picture exists locally, the button shows the bundle's 8×4 default. advance(6)
// lets the first trip end so that the second trip is accepted.
TEST_F(BoxIndexTest, TripAdShowsItsDownloadedPictureElseTheBundlesDefault) {
    const auto writePng = [](const std::string& path, int w, int h) {
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        QImage image(w, h, QImage::Format_ARGB32);
        image.fill(Qt::blue);
        ASSERT_TRUE(image.save(QString::fromStdString(path), "PNG"));
    };
    writePng(bundlePath() + "/going.ad.default.png", 8, 4);
    db->executeUpdate("INSERT INTO Vell_Ad (lang, appServerID, adPath) VALUES ('en', 0, 'en/car.going.ad.png')");
    start();
    box->carGoNextStop();
    ASSERT_NE(box->goingImgViewButton(), nullptr);
    UIImage* picture = box->goingImgViewButton()->backgroundImageForState(UIControlStateNormal);
    ASSERT_NE(picture, nullptr) << "the ad's picture is not there yet: the default";
    EXPECT_EQ(picture->size(), CGSizeMake(8, 4));
    loop.advance(6);

    // Once the 6×3 file exists at the resolved path, the next trip's button shows it instead of
    // the default.
    writePng(ClientHelper::getFullImagePath("en/car.going.ad.png"), 6, 3);
    box->carGoNextStop();
    ASSERT_NE(box->goingImgViewButton(), nullptr);
    picture = box->goingImgViewButton()->backgroundImageForState(UIControlStateNormal);
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->size(), CGSizeMake(6, 3));
}

}  // namespace

namespace {

// When online, the shop notification presents the web page modally. When offline, the same
// notification and showTmallView present nothing and put up a No network overlay instead.
TEST_F(BoxIndexTest, ShopPageOpensOnlyWithTheNetwork) {
    start();
    NotificationCenter::defaultCenter().postNotification("Vell_Ad_To_Tmall_Webview", nullptr, Value("https://shop.example/a"));
    EXPECT_NE(dynamic_cast<TmallViewController*>(nav->modalViewController()), nullptr);
    nav->dismissModalViewControllerAnimated(false);
    loop.advance(1);

    setReachable(false);
    NotificationCenter::defaultCenter().postNotification("Vell_Ad_To_Tmall_Webview", nullptr, Value("https://shop.example/a"));
    box->showTmallView();
    EXPECT_EQ(nav->modalViewController(), nullptr);
    ASSERT_NE(ProgressHUD::HUDForView(box->view()), nullptr);
    EXPECT_EQ(ProgressHUD::HUDForView(box->view())->labelText(), "No network");
}

// The download-all notification opens the default all-apps URL and writes a click event with the
// expected label and a start record to the analytics log. Neither the phone key set here nor the
// second default key may appear in that log.
TEST_F(BoxIndexTest, DownloadAllLogsTheClickWithoutKeysAndOpensTheMakersPage) {
    Settings::standardSettings().setString("00112233445566778899aabbccddeeff", "AnalyticsPhoneKey");
    start();
    NotificationCenter::defaultCenter().postNotification("Sigle_App_Download_All_Notification");
    EXPECT_EQ(opened, std::vector<std::string>{DataBaseUtil::kDefaultAllAppsUrl});
    std::ifstream in(Analytics::logPath());
    const std::string log((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(log.find("\"type\":\"event\",\"event\":\"Single_App_DownAll_Click\",\"label\":\"com.maker.box\"}"),
              std::string::npos) << log;
    EXPECT_NE(log.find("\"type\":\"start\",\"client\":\"usage\""), std::string::npos);
    EXPECT_EQ(log.find("00112233445566778899aabbccddeeff"), std::string::npos) << "keys are never written";
    EXPECT_EQ(log.find(Analytics::kSecondKeyDefault), std::string::npos);
}

}  // namespace
