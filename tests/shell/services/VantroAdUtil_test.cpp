/*
 * Tests the shared ad service against an in-memory screen. It checks when a banner is shown, based
 * on the own catalogue record and the bundle's store setting. It checks how banners are reused or
 * replaced by size, controller and parent, and how mediation banners resize. It also checks how
 * the stored own ad is shown and how taps on it are handled. Each case runs in the shell screen
 * fixture, whose window has host as root controller, and the catalogue is read through
 * DataBaseUtil at the fixture's path in English. Since the service is shared, cases reset its
 * controller or view wherever earlier state would change the result.
 */
#include "shell/services/VantroAdUtil.h"

#include "platform/KeychainStore.h"
#include "platform/SqliteDatabase.h"
#include "platform/URLOpener.h"
#include "platform/ui/UIViewController.h"
#include "shell/views/AdBannerView.h"
#include "shell/catalogue/DataBaseUtil.h"
#include "shell/catalogue/SharedKeychainItems.h"
#include "shell/views/VellAdView.h"
#include "tests/shell/ShellScreenFixture.h"
#include "tests/support/SourceDir.h"

#include <QBuffer>

#include <fstream>
#include <iterator>
#include <random>

namespace {

using Field = KeychainItemWrapper::Field;

class VantroAdUtilTest : public ShellScreenTest {
protected:
    void SetUp() override {
        ShellScreenTest::SetUp();
        // One banner picture for each size code from 0 to 2.
        for (const char* banner : {"ad_banner_320x50.png", "ad_banner_468x60.png", "ad_banner_728x90.png"})
            writePicture(banner, 32, 5, Qt::yellow);
        // DataBaseUtil reads the fixture database at path, with en as the language.
        DataBaseUtil::setEnvironment({[this] { return path; }, [] { return std::string("en"); }, {}});
        host = makeRef<UIViewController>();
        window->setRootViewController(host.get());
    }
    /// The application's own record with its ad columns.
    void ownRecord(const char* adShow, const char* adType, const char* adFrameShow = "0", const char* adFrameType = "1") {
        // Clears the table first so the own record is the only row.
        ASSERT_TRUE(db->executeUpdate("DELETE FROM Apps_Info", {}));
        ASSERT_TRUE(db->executeUpdate(
            "INSERT INTO Apps_Info (appServerID, appLanguage, appKey, adShow, adType, adFrameShow, adFrameType) "
            "VALUES (1, 'en', ?, ?, ?, ?, ?)",
            {kOwnKey, adShow, adType, adFrameShow, adFrameType}));
    }
    /// Stores the own ad as the refresh does: the reply as comment, the picture as label, fresh.
    void storeOwnAd(const std::string& reply, const std::vector<uint8_t>& picture) {
        // The own ad item is kept per language; en matches the language set in SetUp.
        KeychainItemWrapper item = SharedKeychainItems::ownAdItem("en");
        item.setFieldValue(reply, Field::Comment);
        item.setFieldValue(Value(picture), Field::Label);
        item.setFieldValue(KeychainItemWrapper::timeText(loop.currentDate().secondsSince1970), Field::Description);
        ASSERT_TRUE(item.writeToKeychain());
    }
    /// A PNG of w x h noisy pixels (it compresses badly), padded with zero bytes to at least size.
    static std::vector<uint8_t> png(int w, int h, std::size_t size = 0) {
        QImage image(w, h, QImage::Format_RGB32);
        // A fixed seed gives the same bytes on every run, so the encoded sizes stay stable.
        std::mt19937 noise(7);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) image.setPixel(x, y, noise());
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        std::vector<uint8_t> data(bytes.begin(), bytes.end());
        // Zero padding raises a smaller encoded PNG to exactly size bytes, for the 5000 and 5001
        // byte cases.
        if (data.size() < size) data.resize(size, 0);
        return data;
    }
    static VantroAdUtil* ads() { return VantroAdUtil::shareVantroAdUtil(); }

    Ref<UIViewController> host;
};

TEST_F(VantroAdUtilTest, RecordAndStoreDecideWhetherABannerShows) {
    struct Case {
        const char* adShow;  // nullptr: no own record
        const char* store;
        const char* adType;
        bool shown;
        AdBannerView::Source source;
    };
    // adShow 1 shows a banner whose source follows adType: 1 network, 2 mediation. With adShow 0
    // or no record, a banner shows only when the store setting is web, and then as a network
    // banner.
    const Case cases[] = {
        {"1", "", "1", true, AdBannerView::Source::Network},
        {"1", "", "2", true, AdBannerView::Source::Mediation},
        {"0", "", "1", false, {}},
        {"0", "web", "1", true, AdBannerView::Source::Network},
        {nullptr, "", "1", false, {}},
        {nullptr, "web", "1", true, AdBannerView::Source::Network},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.adShow ? c.adShow : "none") << " store '" << c.store << "' type " << c.adType);
        writeInfoPlist(c.store);
        if (c.adShow) ownRecord(c.adShow, c.adType);
        else ASSERT_TRUE(db->executeUpdate("DELETE FROM Apps_Info", {}));
        // Clearing the controller first shows that a request passing a controller sets it, even
        // when no banner results.
        ads()->setRootViewController(nullptr);
        UIView* banner = ads()->requestADViewWithSize(0, host.get(), CGPointMake(80, -5));
        EXPECT_EQ(banner != nullptr, c.shown);
        EXPECT_EQ(ads()->rootViewController(), host.get());
        if (!banner) continue;
        EXPECT_EQ(banner->superview(), host->view());
        // The requested point becomes the origin, and size 0 gives 320 x 50.
        EXPECT_EQ(banner->frame(), CGRectMake(80, -5, 320, 50));
        EXPECT_EQ(dynamic_cast<AdBannerView*>(banner)->source(), c.source);
    }
}

TEST_F(VantroAdUtilTest, SameSizeControllerAndParentReuseTheBannerOthersReplaceIt) {
    ownRecord("1", "1");
    ads()->setRootViewController(host.get());
    const struct {
        int size;
        CGSize points;
        int mediationCode;
    } sizes[] = {{0, {320, 50}, 2}, {1, {468, 60}, 4}, {2, {728, 90}, 5}};
    for (const auto& s : sizes) {
        SCOPED_TRACE(s.size);
        UIView* banner = ads()->requestADViewWithSize(s.size, CGPointMake(0, 0));
        ASSERT_TRUE(banner);
        EXPECT_EQ(banner->frame().size, s.points);
        EXPECT_EQ(ads()->PreferBannerSize(), s.mediationCode);
    }

    Ref<UIView> first(ads()->requestADViewWithSize(0, CGPointMake(80, -5)));
    ads()->hideADView(true);
    EXPECT_TRUE(first->isHidden());
    // The same size, controller and parent return the hidden banner, shown again and moved to the
    // new point.
    EXPECT_EQ(ads()->requestADViewWithSize(0, CGPointMake(10, 20)), first.get());
    EXPECT_FALSE(first->isHidden());
    EXPECT_EQ(first->frame(), CGRectMake(10, 20, 320, 50));

    Ref<UIView> other = makeRef<UIView>(CGRectMake(0, 0, 480, 320));
    host->view()->addSubview(other.get());
    // A different parent gives a new banner and takes the old one off screen.
    UIView* elsewhere = ads()->requestADViewWithSize(0, other.get(), host.get(), CGPointMake(10, 20));
    EXPECT_NE(elsewhere, first.get());
    EXPECT_EQ(first->superview(), nullptr);
    EXPECT_EQ(elsewhere->superview(), other.get());

    ownRecord("0", "1", "1", "1");  // the home screen's own columns
    Ref<UIView> box(ads()->boxADViewWithSize(0, host.get(), CGPointMake(18, 209)));
    EXPECT_EQ(box.get(), elsewhere);  // the home screen's reuse ignores the parent
    ads()->hideADView(true, makeRef<UIViewController>().get());  // another controller's request is ignored
    EXPECT_FALSE(box->isHidden());
    ads()->hideADView(true, host.get());
    EXPECT_TRUE(box->isHidden());
    ads()->removeADViewFromView(host->view());  // not its parent
    EXPECT_EQ(ads()->getADView(), box.get());
    // Removing by controller takes the banner off screen and clears the service's view.
    ads()->removeADViewFrom(host.get());
    EXPECT_EQ(ads()->getADView(), nullptr);
    EXPECT_EQ(box->superview(), nullptr);
}

TEST_F(VantroAdUtilTest, MediationBannerTakesTheReceivedAdsSizeInPlace) {
    // A received mediation ad keeps its origin: 300 x 32 shows as 320 x 32, 468 x 468 as 468 x 60,
    // and the matching sizes are kept.
    const struct {
        CGSize actual, shown;
    } cases[] = {
        {{320, 50}, {320, 50}},
        {{300, 32}, {320, 32}},   // a 32-point ad is as wide as the small banner
        {{468, 468}, {468, 60}},  // a 468-point height becomes 60
        {{468, 60}, {468, 60}},
    };
    ownRecord("1", "2");
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.actual.width << " x " << c.actual.height);
        ads()->setRootViewController(nullptr);
        auto* banner = dynamic_cast<AdBannerView*>(ads()->requestADViewWithSize(1, host.get(), CGPointMake(6, 7)));
        ASSERT_TRUE(banner);
        loop.advance(1);
        banner->setActualAdSize(c.actual);
        ads()->adViewDidReceiveAd(banner);
        EXPECT_EQ(banner->frame(), (CGRect{{6, 7}, c.shown}));
        EXPECT_TRUE(banner->isPresentationAnimating());
        // The presentation animation lasts 0.7 s: it still runs at 0.69 s and has ended by 0.74 s.
        loop.advance(0.69);
        EXPECT_TRUE(banner->isPresentationAnimating());  // 0.7 s
        loop.advance(0.05);
        EXPECT_FALSE(banner->isPresentationAnimating());
    }
    EXPECT_FALSE(ads()->adGpsMode());
}

TEST_F(VantroAdUtilTest, AFreedControllerLeavesNoDanglingBanner) {
    writeInfoPlist("web");
    int changes = 0;
    // The observer counts root controller changes; only the explicit setRootViewController and the
    // freeing below are expected to reach it.
    ads()->addRootViewControllerObserver(this, [&changes] { ++changes; });
    Ref<UIView> banner;
    {
        Ref<UIViewController> game = makeRef<UIViewController>();
        window->addSubview(game->view());
        ads()->setRootViewController(game.get());
        banner = ads()->requestADViewWithSize(0, CGPointMake(80, -5));
        ASSERT_TRUE(banner);
        game->view()->removeFromSuperview();
    }
    EXPECT_EQ(changes, 1);  // requests change the controller without telling observers
    // Freeing the controller clears it from the service and takes the banner off screen, so later
    // requests with no controller return null.
    EXPECT_EQ(ads()->rootViewController(), nullptr);
    EXPECT_EQ(ads()->getADView(), nullptr);
    EXPECT_EQ(banner->superview(), nullptr);
    EXPECT_EQ(ads()->requestADViewWithSize(0, CGPointMake(80, -5)), nullptr);
    ads()->hideADView(true);
    ads()->removeRootViewControllerObserver(this);
}

TEST_F(VantroAdUtilTest, OwnAdShowsOnlyWhenVisibleWithALargeEnoughPicture) {
    const std::string visible = R"({"hidden": false, "openInApp": true, "url": "https://shop.example.com/a"})";
    struct Case {
        const char* name;
        std::string reply;
        std::vector<uint8_t> picture;
        bool shown;
        const char* line;  // the one line logged, or null for none
    };
    // An own ad shows only when the reply parses as JSON with hidden false and the picture has
    // more than 5000 bytes; a 5 MiB picture is refused as too large. An empty picture or a reply
    // that is not JSON fails without a log line.
    const Case cases[] = {
        {"visible", visible, png(80, 80), true, nullptr},
        {"hidden", R"({"hidden": true, "openInApp": true, "url": "https://shop.example.com/a"})", png(80, 80), false,
            nullptr},
        {"picture of 5000 bytes", visible, png(4, 4, 5000), false,
            "VantroAdUtil: the own ad stored for en is not shown: its picture has 5000 bytes, where more than 5000 are "
            "needed\n"},
        {"no picture yet", visible, {}, false, nullptr},
        {"picture of 5001 bytes", visible, png(4, 4, 5001), true, nullptr},
        {"not JSON", "{hidden", png(80, 80), false, nullptr},
        {"over the size limit", visible, png(4, 4, 5 * 1024 * 1024), false,
            "VantroAdUtil: the stored own ad is too large, not shown\n"},
    };
    const CGRect frame = CGRectMake(10, 10, 200, 60);
    LogCapture log;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh visible ad is stored and shown first, so each case checks whether the second
        // call updates that view or removes it.
        storeOwnAd(visible, png(80, 80));
        Ref<VellAdView> before(ads()->vellADView4RootViewController(host.get(), frame));
        ASSERT_TRUE(before);
        storeOwnAd(c.reply, c.picture);
        // Only lines logged by the second call are compared.
        log.lines().clear();
        VellAdView* ad = ads()->vellADView4RootViewController(host.get(), frame);
        EXPECT_EQ(ad != nullptr, c.shown);
        EXPECT_EQ(log.lines(), c.line ? std::vector<std::string>{c.line} : std::vector<std::string>{});
        if (c.shown) {
            EXPECT_EQ(ad, before.get());  // the own ad on screen is updated in place
            EXPECT_EQ(ad->superview(), host->view());
            EXPECT_EQ(ad->frame(), frame);
            EXPECT_TRUE(ad->openInApp());
            EXPECT_EQ(ad->vellAdUrl(), "https://shop.example.com/a");
        } else {
            EXPECT_EQ(before->superview(), nullptr);  // the one on screen is removed
            EXPECT_EQ(ads()->getADView(), nullptr);
        }
    }
}

TEST_F(VantroAdUtilTest, TappingTheUnfoldedOwnAdOpensOnlyWebAddresses) {
    Heard shop(kTmallWebviewNotification);
    struct Case {
        bool folded, inApp;
        const char* url;
        int shopPosts;
        std::vector<std::string> browser;
    };
    // An unfolded ad with openInApp posts its address for an in-app page; without openInApp the
    // address goes to the browser. Folded ads and addresses other than http or https open nothing.
    const Case cases[] = {
        {false, true, "https://shop.example.com/a", 1, {}},
        {false, false, "http://example.com/b", 0, {"http://example.com/b"}},
        {true, true, "https://shop.example.com/a", 0, {}},
        {true, false, "http://example.com/b", 0, {}},
        {false, false, "file:///etc/passwd", 0, {}},
        {false, true, "javascript:alert(1)", 0, {}},
        {false, false, "", 0, {}},
    };
    Ref<UIImage> picture = solidImage(20, 6, Qt::blue);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        shop.posts.clear();
        opened.clear();
        Ref<VellAdView> ad = VellAdView::viewWithImage(picture.get(), host->view(), CGRectMake(100, 100, 200, 60));
        ad->setOpenInApp(c.inApp);
        ad->setVellAdUrl(c.url);
        ad->setHidden(c.folded);
        // Lets the fold take effect before the frames are checked.
        loop.advance(0.2);
        EXPECT_FALSE(ad->isHidden());  // only the picture folds
        // Folding shrinks the picture to zero height around its vertical centre: 60 / 2 = 30.
        EXPECT_EQ(ad->imageView()->frame(), c.folded ? CGRectMake(0, 30, 200, 0) : CGRectMake(0, 0, 200, 60));
        // The tap lands at the centre of the ad's 100, 100, 200, 60 frame.
        tap(CGPointMake(200, 130));
        EXPECT_EQ(shop.count(), c.shopPosts);
        if (c.shopPosts) {
            EXPECT_EQ(shop.posts.back().userInfo.stringValue(), c.url);
        }
        EXPECT_EQ(opened, c.browser);
        ad->removeFromSuperview();
    }
}

}  // namespace
