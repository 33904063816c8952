// The recommended-apps list over a fixture catalogue, a scratch bundle and an offscreen window.
#include "shell/screens/RecAppViewController.h"

#include "platform/Image.h"
#include "platform/ui/ProgressHUD.h"
#include "platform/ui/UINavigationController.h"
#include "shell/services/AudioSoundUtil.h"
#include "shell/catalogue/FileManagerUtil.h"
#include "shell/screens/RecAppCell.h"
#include "shell/screens/StoreProductViewController.h"
#include "tests/shell/ShellScreenFixture.h"
#include "tests/support/AudioFixture.h"

#include <QBuffer>

#include <filesystem>

namespace {
const QColor kBackground(40, 160, 60);
const QColor kGround(150, 100, 50);

class RecAppViewControllerTest : public ShellScreenTest {
protected:
    void SetUp() override {
        ShellScreenTest::SetUp();
        // The HTTP server is started before any list is pushed, since a shown list sends its
        // refresh check and logo downloads to it; the logo test counts exactly two requests.
        startServer();
        writePicture("rec_app_bg.png", 480, 320, kBackground);
        writePicture("rec_app_chaodi.png", 480, 68, kGround);
        writePicture("defaultlogo57x57.png", 57, 57, Qt::gray);
        writePicture("rec_app_wo_niu_1.png", 30, 25, Qt::yellow);
        writePicture("rec_app_wo_niu_2.png", 30, 25, Qt::darkYellow);
        // Seven ostrich frames, told apart by their red channel: 30 for frame 1, rising in steps
        // of 30 up to 210 for frame 7.
        for (int i = 1; i <= 7; ++i) writePicture("rec_app_tuo_niao_" + std::to_string(i) + ".png", 60, 80, QColor(i * 30, 0, 0));
        root = makeRef<UIViewController>();
        // Lists are pushed onto this controller above root, so the back button or a pop lands on
        // root, which several tests check.
        navigation = makeRef<UINavigationController>(root.get());
        window->setRootViewController(navigation.get());
    }
    void TearDown() override {
        // The loader lambda captures this fixture, so it is cleared first; otherwise a later
        // test's sheet could call into a destroyed fixture.
        StoreProductViewController::setLoader({});
        pendingLoad = nullptr;
        list = nullptr;
        navigation = nullptr;
        root = nullptr;
        // Let the snail's last leg end on this test's clock: the view animator would otherwise keep
        // the snail into the next test, whose loop reuses timer ids the snail still names.
        loop.advance(21);
        ShellScreenTest::TearDown();
    }

    /// A recommended app of box and category with a name, key, store id and store page.
    void insertRec(int box, int type, const std::string& name, const std::string& key, Value storeID,
                   int display = 0) {
        // serverID is incremented before use, so the first inserted app gets 1 and every id stays
        // unique within a test. appInfo is stored with an HTML entity, which the row shows decoded
        // as "Fun & games". appUrl is the store page plus the name. storeID is a Value so callers
        // can pass a number-like string, an empty string or a null.
        insertApp("appServerID, appLanguage, boxID, appType, displayIndex, isDelete, appKey, appName, appPrice, "
                  "appSize, appVersion, appInfo, appUrl, storeID",
                  {static_cast<int64_t>(++serverID), "en", box, std::to_string(type), display, 0, key, name, "Free",
                   "12 MB", "2.1", "Fun &amp; games", "https://store.example/" + name, std::move(storeID)});
    }
    /// Product loads wait in pendingLoad (their store ids in loads) until the test ends them.
    void holdProductLoads() {
        // Only one load is held at a time: a second request overwrites the earlier callback, while
        // its id is still appended to loads.
        StoreProductViewController::setLoader([this](int64_t id, std::function<void(Ref<SingleApp>)> done) {
            loads.push_back(id);
            pendingLoad = std::move(done);
        });
    }
    /// Ends the waiting load with product (null: not found).
    void endLoad(Ref<SingleApp> product) {
        ASSERT_TRUE(pendingLoad);
        // The callback is moved out and the member reset before it runs. A callback that starts
        // another load then leaves that new load pending, and no check relies on a moved-from
        // std::function being empty.
        auto done = std::move(pendingLoad);
        pendingLoad = nullptr;
        done(std::move(product));
    }
    /// Pushes a list of box and lets the slide end.
    void showList(int box) {
        // Pushed without animation, so rows can be read as soon as this returns.
        list = makeRef<RecAppViewController>();
        list->setBoxID(box);
        navigation->pushViewController(list.get(), false);
    }
    RecAppCell* row(int index) const {
        // Rows live in section 0; a cell that is not a RecAppCell comes back null.
        return dynamic_cast<RecAppCell*>(list->recAppTableView()->cellForRowAtIndexPath({0, index}));
    }
    std::vector<std::string> rowNames() const {
        // Names follow row order, so a test comparing the whole vector also checks the sort.
        std::vector<std::string> names;
        for (int i = 0; i < list->recAppTableView()->numberOfRowsInSection(0); ++i) names.push_back(row(i)->nameLabel()->text());
        return names;
    }

    int serverID = 0;
    std::vector<int64_t> loads;
    std::function<void(Ref<SingleApp>)> pendingLoad;
    Ref<UIViewController> root;
    Ref<UINavigationController> navigation;
    Ref<RecAppViewController> list;
};

TEST_F(RecAppViewControllerTest, BoxOneListsCategoryFiveAndBoxThirteenCategoryEleven) {
    // Box 1 shows only category 5, sorted by displayIndex: First (1) comes before Second (2), and
    // the category-2 app is left out. Box 13 shows only category 11, so the category-5 app there
    // is dropped.
    insertRec(1, 5, "Second", "a:1", "", 2);
    insertRec(1, 5, "First", "a:2", "", 1);
    insertRec(1, 2, "Shelf app", "a:3", "");
    insertRec(13, 11, "Ocean", "a:4", "");
    insertRec(13, 5, "Wrong box", "a:5", "");

    const std::pair<int, std::vector<std::string>> cases[] = {{1, {"First", "Second"}}, {13, {"Ocean"}}};
    for (const auto& [box, names] : cases) {
        showList(box);
        EXPECT_EQ(rowNames(), names) << "box " << box;
        // Popped without animation, so the next showList pushes onto root again.
        navigation->popViewControllerAnimated(false);
    }
}

TEST_F(RecAppViewControllerTest, RowShowsTheRecordsTextsAndKeepsTheListItReadFirst) {
    insertRec(1, 5, "Zoo", "a:1", "77");
    showList(1);
    RecAppCell* cell = row(0);
    ASSERT_NE(cell, nullptr);
    // Price, size and version get fixed prefixes in front of the stored text.
    EXPECT_EQ(cell->priceLabel()->text(), "Price:Free");
    EXPECT_EQ(cell->sizeLabel()->text(), "Size:12 MB");
    EXPECT_EQ(cell->versionLabel()->text(), "Version:2.1");
    EXPECT_EQ(cell->infoLabel()->text(), "Fun & games");
    EXPECT_EQ(cell->frame().size.height, 90);
    const MyUIButton* down = cell->downButton();  // the button carries the app it opens
    EXPECT_EQ(down->myUrl(), "https://store.example/Zoo");
    EXPECT_EQ(down->myKey(), "a:1");
    EXPECT_EQ(down->myAppName(), "Zoo");
    EXPECT_EQ(down->storeID(), "77");
    // The button's server id must match the record the list holds for that row.
    EXPECT_EQ(down->myAppServerID(), list->dataList()[0]->appServerID());

    // Added after the list is shown. A reload still lists only Zoo, because the list keeps the
    // records it read when it was shown.
    insertRec(1, 5, "Late", "a:2", "");
    list->recAppTableView()->reloadData();
    EXPECT_EQ(rowNames(), std::vector<std::string>{"Zoo"});
}

TEST_F(RecAppViewControllerTest, EmptyListShowsTheSceneryWithAnEmptyTable) {
    showList(13);
    EXPECT_EQ(list->recAppTableView()->numberOfRowsInSection(0), 0);
    QImage shot = render();
    EXPECT_TRUE(pixelNear(shot, 200, 150, kBackground));  // through the empty table
    // A point near the bottom edge must show the ground picture's colour.
    EXPECT_TRUE(pixelNear(shot, 240, 315, kGround));
    EXPECT_EQ(list->backButton()->frame(), CGRectMake(410, 10, 60, 24));
}

TEST_F(RecAppViewControllerTest, MissingLogoShowsTheDefaultAndAsksForOneDownload) {
    // A 120-by-120 blue PNG, encoded in memory, is what the server returns for the one app that
    // has a server logo URL.
    QImage logo(120, 120, QImage::Format_ARGB32);
    logo.fill(Qt::blue);
    QByteArray png;
    {
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        logo.save(&buffer, "PNG");
    }
    server->route("/img/a.png", HttpTestServer::Response{200, png.toStdString(), "image/png"});
    insertRec(1, 5, "Missing", "a:1", "");
    // Three rows: one with no logo fields, one with a local logo path and a server URL, and one
    // with a local path but no server URL. Only the second can be downloaded.
    insertApp("appServerID, appLanguage, boxID, appType, appName, appLogo, appServerLogoUrl, isDelete",
              {int64_t{90}, "en", 1, "5", "Downloads", "logos/a.png", "/img/a.png", 0});
    insertApp("appServerID, appLanguage, boxID, appType, appName, appLogo, isDelete",
              {int64_t{91}, "en", 1, "5", "No server logo", "logos/b.png", 0});
    showList(1);

    Ref<UIImage> fallback = UIImage::imageNamed("defaultlogo57x57");
    // Before any download lands, every row shows the bundled default logo.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(row(i)->iconView()->image(), fallback.get()) << i;
    const std::string saved = FileManagerUtil::getCachesDocumentsPath() + "/logos/a.png";
    // The download is saved under the caches path at the row's relative appLogo path. Waiting 100
    // ms more gives a duplicate request time to show up before the requests are counted.
    ASSERT_TRUE(spinUntil([&] { return std::filesystem::exists(saved); }));
    spinFor(100);
    EXPECT_EQ(server->requestsFor("/img/a.png").size(), 1u);
    EXPECT_EQ(server->requests().size(), 2u);  // and the list's refresh check

    list->recAppTableView()->reloadData();
    const QImage shown = row(1)->iconView()->image()->qImage();
    // The 120-pixel source is drawn into a 57-point icon with transparent rounded corners and the
    // logo colour in the middle.
    EXPECT_EQ(row(1)->iconView()->image()->size(), CGSizeMake(57, 57));
    EXPECT_EQ(qAlpha(shown.pixel(0, 0)), 0);  // rounded corner
    EXPECT_EQ(QColor(shown.pixel(28, 28)), QColor(Qt::blue));

    setMainScreenScale(2);  // drawn at the screen's pixels, same size in points
    list->recAppTableView()->reloadData();
    EXPECT_EQ(row(1)->iconView()->image()->size(), CGSizeMake(57, 57));
    // At scale 2 the 57-point icon is 114 pixels across; the scale is set back to 1 so later tests
    // draw at 1.
    EXPECT_EQ(row(1)->iconView()->image()->qImage().width(), 114);
    setMainScreenScale(1);
}

TEST_F(RecAppViewControllerTest, RowAndButtonOpenTheInstalledAppElseTheSheetElseTheStorePage) {
    // Only the zooapp scheme counts as installed, so only the first app opens by its key.
    installScheme("zooapp");
    holdProductLoads();
    insertRec(1, 5, "Installed", "zooapp:com.maker.zoo", "123", 1);
    insertRec(1, 5, "ZeroId", "farm:com.maker.farm", "0", 2);
    insertRec(1, 5, "EmptyId", "farm:com.maker.farm2", "", 3);
    insertRec(1, 5, "NullId", "farm:com.maker.farm3", Value(), 4);
    showList(1);

    struct Case {
        const char* what;
        std::vector<std::string> opened;
        std::vector<int64_t> sheets;
    };
    // Per row, in display order: the installed key opens directly; store id 0 still asks for a
    // product sheet with id 0; an empty or null store id falls back to the app's store page URL.
    const Case cases[] = {
        {"installed", {"zooapp:com.maker.zoo"}, {}},
        {"store id 0", {}, {0}},
        {"empty store id", {"https://store.example/EmptyId"}, {}},
        {"null store id", {"https://store.example/NullId"}, {}},
    };
    for (int i = 0; i < 4; ++i) {
        // Each row is tried both by selecting it and by firing its download button, and both paths
        // must give the same result.
        for (bool byButton : {false, true}) {
            opened.clear();
            loads.clear();
            if (byButton) row(i)->downButton()->sendActionsForControlEvents(UIControlEventTouchUpInside);
            else list->tableViewDidSelectRowAtIndexPath(list->recAppTableView(), {0, i});
            EXPECT_EQ(opened, cases[i].opened) << cases[i].what << (byButton ? " (button)" : " (row)");
            EXPECT_EQ(loads, cases[i].sheets) << cases[i].what << (byButton ? " (button)" : " (row)");
            if (pendingLoad) {  // the sheet fails, so the next one may load
                endLoad(nullptr);
                dismissAlerts();
            }
        }
    }

    // There is one analytics event per click: four rows, two ways each, each event named by the
    // app.
    EXPECT_EQ(analytics.size(), 8u);
    EXPECT_EQ(analytics.front(), "HotApp_Click:Installed");

    // Real taps reach the same paths: the first row's text, then its button.
    opened.clear();
    tap({200, 100});
    tap({11.5f + 342, 30 + 19});
    EXPECT_EQ(opened, (std::vector<std::string>{"zooapp:com.maker.zoo", "zooapp:com.maker.zoo"}));
}

TEST_F(RecAppViewControllerTest, ProductSheetShowsWhenLoadedAndAlertsWhenNot) {
    holdProductLoads();
    insertRec(1, 5, "Zoo", "zoo:com.maker.zoo", "4242");
    showList(1);
    UIView* screen = list->view();

    // Selecting the row starts a load and shows a progress indicator over the list's view, with
    // the back button kept above it.
    list->tableViewDidSelectRowAtIndexPath(list->recAppTableView(), {0, 0});
    ASSERT_NE(ProgressHUD::HUDForView(screen), nullptr);
    EXPECT_EQ(screen->subviews().back().get(), list->backButton());  // above the indicator
    // A null product is a failed load. Within 0.5 s the indicator is gone or hidden, one alert
    // shows, no sheet is presented and nothing is opened.
    endLoad(nullptr);
    loop.advance(0.5);
    EXPECT_EQ(ProgressHUD::HUDForView(screen) && ProgressHUD::HUDForView(screen)->isShowing(), false);
    EXPECT_EQ(alertMessages(), std::vector<std::string>{"There was a problem displaying the app"});
    EXPECT_EQ(UIAlertView::visibleAlerts().front()->title(), "Oh,I'm sorry!");
    EXPECT_EQ(list->modalViewController(), nullptr);
    EXPECT_TRUE(opened.empty());
    dismissAlerts();

    // A failed load is not remembered: selecting the row again asks for 4242 a second time.
    list->tableViewDidSelectRowAtIndexPath(list->recAppTableView(), {0, 0});
    EXPECT_EQ(loads, (std::vector<int64_t>{4242, 4242}));
    // The sheet is held here before the load ends, so it can be compared with the presented
    // controller.
    Ref<StoreProductViewController> sheet(list->storeSheet());
    endLoad(makeRef<SingleApp>());
    EXPECT_EQ(list->modalViewController(), sheet.get());
    EXPECT_EQ(sheet->delegate(), list.get());
    loop.advance(0.5);
    tap({410, 284});  // the sheet's done button
    loop.advance(0.5);
    // The done button dismisses the sheet, and the indicator stays gone.
    EXPECT_EQ(list->modalViewController(), nullptr);
    EXPECT_FALSE(ProgressHUD::HUDForView(screen) && ProgressHUD::HUDForView(screen)->isShowing());
}

TEST_F(RecAppViewControllerTest, ASheetThatLoadsWhileTheListSlidesAwayIsDropped) {
    holdProductLoads();
    insertRec(1, 5, "Zoo", "zoo:com.maker.zoo", "4242");
    showList(1);
    list->tableViewDidSelectRowAtIndexPath(list->recAppTableView(), {0, 0});

    tap({440, 22});      // back: the list slides away for 0.35 s
    loop.advance(0.1);
    // The load ends 0.1 s into the 0.35 s slide, while the list is still leaving; after the slide,
    // nothing has been presented.
    endLoad(makeRef<SingleApp>());
    loop.advance(1);
    list = nullptr;      // the navigation let go of the list: it is freed here

    EXPECT_EQ(navigation->visibleViewController(), root.get());
    EXPECT_EQ(window->subviews().size(), 1u) << "nothing covers the home screen";
    EXPECT_EQ(window->subviews().front().get(), navigation->view());
    tap({410, 284});     // where the sheet's done button would be
}

TEST_F(RecAppViewControllerTest, SnailWalksToTheTurnInTwentySecondsTurnsAndWalksBack) {
    showList(1);
    UIImageView* snail = list->woniu();
    // The presentation state is where the snail is drawn. The center is already the leg's end
    // point, so the walk starts at x 20 while the center reads 385.
    EXPECT_EQ(snail->presentationState().center.x, 20);
    EXPECT_EQ(snail->center(), CGPointMake(385, 18));
    EXPECT_EQ(snail->transform().a, 1);
    loop.advance(19.9);
    EXPECT_NEAR(snail->presentationState().center.x, 385, 1);
    EXPECT_EQ(snail->center(), CGPointMake(385, 18));
    loop.advance(0.2);
    EXPECT_EQ(snail->center(), CGPointMake(20, 18));  // turned round at once
    EXPECT_EQ(snail->transform().a, -1);
    // Halfway through the return leg, the snail is well between the two ends.
    loop.advance(10);
    EXPECT_GT(snail->presentationState().center.x, 30);
    EXPECT_LT(snail->presentationState().center.x, 375);
    loop.advance(10);
    // At 40 s it turns again: the center is back at 385 and the transform is no longer mirrored.
    EXPECT_EQ(snail->center(), CGPointMake(385, 18));
    EXPECT_EQ(snail->transform().a, 1);

    navigation->popViewControllerAnimated(false);  // no further leg once the list has gone
    // 20.5 s lets the leg already under way end. With the list gone no new leg starts, so the
    // snail stays at 385.
    loop.advance(20.5);
    EXPECT_FALSE(snail->isPresentationAnimating());
    EXPECT_EQ(snail->center(), CGPointMake(385, 18));
}

TEST_F(RecAppViewControllerTest, TappingTheOstrichPlaysItsSoundAndReplaysItsFrames) {
    prepareAudioTestEnvironment();
    // A short tone is saved under the .mp3 name the view asks for.
    ASSERT_TRUE(writeToneWav(bundle.path() + "/box_tuoniao.mp3", 100));
    // The ostrich has sounded once the audio helper holds a non-empty effect pool for its file.
    auto sounded = [] {
        const auto& pools = AudioSoundUtil::shareAudioSound()->effectDict();
        auto pool = pools.find("box_tuoniao.mp3");
        return pool != pools.end() && !pool->second.empty();
    };
    showList(1);
    UIImageView* ostrich = list->tuoNiao();
    // The frames play once when the list is shown and stop within 1 s.
    EXPECT_TRUE(ostrich->isAnimating());
    loop.advance(1);
    EXPECT_FALSE(ostrich->isAnimating());  // once, 0.7 s
    tap({100, 300});                       // elsewhere on the scenery
    EXPECT_FALSE(ostrich->isAnimating());
    EXPECT_FALSE(sounded());
    // A tap on the ostrich plays its sound and restarts its frames.
    tap({435, 260});
    EXPECT_TRUE(ostrich->isAnimating());
    EXPECT_TRUE(sounded());
    // The shared audio helper is purged so its effect pools do not carry over into the next test.
    AudioSoundUtil::purgeSharedAudioSound();
}

TEST_F(RecAppViewControllerTest, BackButtonPopsTheList) {
    showList(1);
    tap({440, 22});
    // One second lets the 0.35 s pop slide finish.
    loop.advance(1);
    EXPECT_EQ(navigation->topViewController(), root.get());
}
}  // namespace
