// The update prompt against a fixture catalogue, a scratch bundle and an offscreen key window.
#include "shell/services/UpdateUtil.h"

#include "platform/Bundle.h"
#include "platform/NotificationCenter.h"
#include "tests/platform/PlatformTestSupport.h"
#include "tests/platform/ui/UITestSupport.h"
#include "tests/shell/DataBaseUtilFixture.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {
// Key of the app's own catalogue row, which showUpdateByAppKey looks up.
constexpr const char* kOwnKey = "own:app";

// Builds on CatalogueTest, which supplies dir, db and insertApp for these cases.
class UpdateUtilTest : public CatalogueTest {
protected:
    void SetUp() override {
        CatalogueTest::SetUp();
        std::filesystem::create_directories(bundleDir + "/en.lproj");
        setBundleVersion("1.2");
        // The alert's title and button titles come from this strings file, as the tap test checks.
        std::ofstream(bundleDir + "/en.lproj/AppsBox.strings")
            << "\"update_title\" = \"New version\";\n\"update_cancel\" = \"Later\";\n\"update_submit\" = \"Update\";\n";
        setenv("APPBOX_BUNDLE", bundleDir.c_str(), 1);
        // Reset after setting the variable so the bundle is read from the scratch folder.
        Bundle::resetMainBundle();

        ensureUIApplication();
        // A 40 x 20 picture at scale 1 gives the badge its size, as the frame check in the first
        // case shows.
        QImage badge(40, 20, QImage::Format_ARGB32);
        badge.fill(Qt::red);
        ASSERT_TRUE(badge.save(QString::fromStdString(bundleDir + "/appsbox_new.png"), "PNG"));
        setMainScreenScale(1);
        MainLoop::install(&loop);
        window = makeRef<UIWindow>(CGRectMake(0, 0, 480, 320));
        window->makeKeyWindow();
        gameView = makeRef<UIView>(CGRectMake(0, 0, 480, 320));
        window->addSubview(gameView.get());

        // Records the userInfo of each store-page request so the confirm cases can check what was
        // posted.
        NotificationCenter::defaultCenter().addObserver(this, kDownloadToAppstoreNotification,
                                                        [this](const Notification& n) { posts.push_back(n.userInfo); });
    }
    void TearDown() override {
        NotificationCenter::defaultCenter().removeObserver(this);
        // Dismisses alerts left open so none carry into the next case.
        for (UIAlertView* alert : UIAlertView::visibleAlerts()) alert->dismissWithClickedButtonIndex(0, false);
        UpdateUtil::purgeSharedUpdateUtil();
        gameView = nullptr;
        window = nullptr;
        // One more loop step lets pending work run while this loop is still installed.
        loop.advance(1);
        MainLoop::install(nullptr);
        Bundle::resetMainBundle();
        unsetenv("APPBOX_BUNDLE");
        CatalogueTest::TearDown();
    }

    // Rewrites Info.plist with only CFBundleVersion, then resets the bundle so the new version is
    // read.
    void setBundleVersion(const std::string& version) {
        std::ofstream(bundleDir + "/Info.plist")
            << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"
               "<key>CFBundleVersion</key><string>" << version << "</string></dict></plist>\n";
        Bundle::resetMainBundle();
    }
    /// The own app's row in English.
    void insertOwn(const std::string& version, const std::string& tip) {
        // The app URL and storeID 4242 are the values the confirm button posts.
        insertApp("appKey, appLanguage, appVersion, updateTip, appUrl, storeID",
                  {kOwnKey, "en", version, tip, "https://store.example/app", "4242"});
    }
    /// The badges in the view, in order.
    static std::vector<UIButton*> badgesIn(UIView* view) {
        // Only direct subviews that are buttons are collected, so a badge is found only in the
        // view it was added to.
        std::vector<UIButton*> found;
        for (const Ref<UIView>& sub : view->subviews())
            if (auto* button = dynamic_cast<UIButton*>(sub.get())) found.push_back(button);
        return found;
    }

    UpdateUtil& util = *UpdateUtil::shareUpdateUtil();
    std::string bundleDir = dir.path() + "/Bundle";
    ManualMainLoop loop;
    Ref<UIWindow> window;
    Ref<UIView> gameView;
    std::vector<Value> posts;
};
}  // namespace

namespace {
TEST_F(UpdateUtilTest, BadgeOnlyForANewerVersionWithATip) {
    struct Case {
        const char* bundle;
        const char* catalogue;
        const char* tip;
        bool shown;
    };
    // A badge needs a non-empty tip and a catalogue version above the bundle's; an empty catalogue
    // version never shows one, while an empty bundle version counts as below 0.5.
    const Case cases[] = {
        {"1.2", "1.10", "New!", false},  // 1.2 is more than 1.1 as numbers
        {"1.2", "1.3", "New!", true},    {"1.2", "1.2", "New!", false}, {"1.3", "1.2", "New!", false},
        {"1.2", "", "New!", false},      {"1.2", "2.0", "", false},     {"", "0.5", "New!", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "bundle " << c.bundle << ", catalogue " << c.catalogue << ", tip '" << c.tip << "'");
        ASSERT_TRUE(db->executeUpdate("DELETE FROM Apps_Info", {}));
        insertOwn(c.catalogue, c.tip);
        setBundleVersion(c.bundle);
        // Purging the shared instance and removing old badges makes each case start without a
        // cached button.
        UpdateUtil::purgeSharedUpdateUtil();
        for (UIButton* old : badgesIn(gameView.get())) old->removeFromSuperview();

        UpdateUtil::shareUpdateUtil()->showUpdateByAppKey(kOwnKey, CGPointMake(135, 295));
        std::vector<UIButton*> badges = badgesIn(gameView.get());
        ASSERT_EQ(badges.size(), c.shown ? 1u : 0u);
        if (c.shown) {
            EXPECT_EQ(badges[0], UpdateUtil::shareUpdateUtil()->updateButton());
            // The given point is the badge centre: 135 - 40 / 2 = 115 and 295 - 20 / 2 = 285.
            EXPECT_EQ(badges[0]->frame(), CGRectMake(115, 285, 40, 20));
        }
    }
}

// No badge without its picture, and one line saying why: missing, or a file that is no picture.
TEST_F(UpdateUtilTest, MissingOrUndecodableBadgePictureIsLoggedOnce) {
    insertOwn("2.0", "New!");
    const std::string picture = bundleDir + "/appsbox_new.png";
    // First the picture is deleted, then a text file is written under its name; each step logs
    // exactly one line.
    std::filesystem::remove(picture);
    {
        LogCapture log;
        util.showUpdateByAppKey(kOwnKey, CGPointMake(100, 100));
        EXPECT_EQ(LogCapture::lines(), std::vector<std::string>{"UpdateUtil: no picture appsbox_new.png in the bundle\n"});
    }
    std::ofstream(picture, std::ios::binary) << "no picture at all";
    // Reset so the bundle looks up the new file instead of a cached result.
    Bundle::resetMainBundle();
    LogCapture log;
    util.showUpdateByAppKey(kOwnKey, CGPointMake(100, 100));
    ASSERT_EQ(LogCapture::lines().size(), 1u) << log.text();
    EXPECT_EQ(LogCapture::lines()[0].rfind("ImageReader: cannot decode the picture \"" + picture + "\"", 0), 0u);
    EXPECT_EQ(util.updateButton(), nullptr);
    EXPECT_TRUE(badgesIn(gameView.get()).empty());
}

TEST_F(UpdateUtilTest, SameViewReusesTheBadgeAndANewTopmostViewTakesIt) {
    insertOwn("2.0", "New!");
    util.showUpdateByAppKey(kOwnKey, CGPointMake(100, 100));
    UIButton* badge = util.updateButton();
    ASSERT_NE(badge, nullptr);
    // hideUpdate only hides the badge, so showing again reuses the same button instead of adding
    // another.
    util.hideUpdate();
    EXPECT_TRUE(badge->isHidden());
    util.showUpdateByAppKey(kOwnKey, CGPointMake(100, 100));
    EXPECT_EQ(util.updateButton(), badge);
    EXPECT_FALSE(badge->isHidden());
    EXPECT_EQ(badgesIn(gameView.get()).size(), 1u);

    // showUpdate on the same view brings the badge in front of views added since.
    Ref<UIView> cover = makeRef<UIView>(CGRectMake(0, 0, 50, 50));
    gameView->addSubview(cover.get());
    util.hideUpdate();
    util.showUpdate();
    EXPECT_FALSE(badge->isHidden());
    EXPECT_EQ(gameView->subviews().back().get(), badge);

    // Another view on top: the badge moves there and the old one leaves the game view.
    Ref<UIView> home = makeRef<UIView>(CGRectMake(0, 0, 480, 320));
    window->addSubview(home.get());
    util.showUpdate();
    EXPECT_TRUE(badgesIn(gameView.get()).empty());
    ASSERT_EQ(badgesIn(home.get()).size(), 1u);
    EXPECT_EQ(util.showView(), home.get());
}

TEST_F(UpdateUtilTest, TapOpensTheDecodedTipAndConfirmAsksForTheStorePage) {
    // The tip is stored HTML-escaped in the catalogue and appears decoded in the alert.
    insertOwn("2.0", "Faster &amp; safer &lt;3");
    util.showUpdateByAppKey(kOwnKey, CGPointMake(100, 100));
    // A press and a release at the badge 0.2 s apart make a tap, which opens the alert.
    window->pointerPressed(0, CGPointMake(100, 100), loop.now());
    loop.advance(0.2);
    window->pointerReleased(0, CGPointMake(100, 100), loop.now());

    std::vector<UIAlertView*> alerts = UIAlertView::visibleAlerts();
    ASSERT_EQ(alerts.size(), 1u);
    UIAlertView* alert = alerts[0];
    EXPECT_EQ(alert->title(), "New version");
    EXPECT_EQ(alert->message(), "Faster & safer <3");
    EXPECT_EQ(alert->buttonTitleAtIndex(0), "Later");
    EXPECT_EQ(alert->buttonTitleAtIndex(1), "Update");
    EXPECT_EQ(alert->delegate(), &util);

    // Button 0 is Later and posts nothing; button 1, Update, posts the store URL and id.
    alert->dismissWithClickedButtonIndex(0, false);
    EXPECT_TRUE(posts.empty());

    // showUpdateMessage reopens the alert without a tap.
    util.showUpdateMessage();
    ASSERT_EQ(UIAlertView::visibleAlerts().size(), 1u);
    UIAlertView::visibleAlerts()[0]->dismissWithClickedButtonIndex(1, false);
    ASSERT_EQ(posts.size(), 1u);
    EXPECT_EQ(posts[0], Value(Value::Dictionary{{"store_url", "https://store.example/app"}, {"store_id", "4242"}}));
}

TEST_F(UpdateUtilTest, AbsentStoreValuesAreLeftOut) {
    // The row has no storeID, so the posted dictionary holds only store_url.
    insertApp("appKey, appLanguage, appVersion, updateTip, appUrl", {kOwnKey, "en", "2.0", "New!", "https://store.example/app"});
    util.showUpdateByAppKey(kOwnKey, CGPointMake(100, 100));
    // Calling the delegate method directly with index 1 acts as pressing Update, without an alert
    // instance.
    util.alertViewClickedButtonAtIndex(nullptr, 1);
    ASSERT_EQ(posts.size(), 1u);
    EXPECT_EQ(posts[0], Value(Value::Dictionary{{"store_url", "https://store.example/app"}}));
}
}  // namespace
