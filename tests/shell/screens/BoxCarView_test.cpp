/*
 * Tests BoxCarView, the car on the box home screen, using ShellScreenTest's catalogue rows and its
 * manual clock. The tests cover which apps the car's shelf lists and in what order, and how a
 * category-pick notification swaps the shelf after a short leave animation. They check how
 * stopAnimation, startAnimation and carRunning keep or drop a shelf that is due. They also check
 * the panda, bird and start-button animations, how the own logo is read and shared, and that no
 * timer or observer outlives a freed car. The helpers read shelf keys back from the cells and post
 * the notification a category choice sends.
 */
#include "shell/screens/BoxCarView.h"

#include "shell/screens/BoxVellStopView.h"
#include "shell/catalogue/ClientHelper.h"
#include "shell/views/AppLogo.h"
#include "tests/shell/ShellScreenFixture.h"
#include "tests/support/HttpTestServer.h"

#include <QBuffer>

#include <filesystem>
#include <fstream>

namespace {

// Takes the first subview of each cell and keeps it only if it is a MyUIButton. The result lists
// the buttons' keys in cell order. A cell with no subviews, or with some other first subview, adds
// nothing, so a shelf with no buttons reads as an empty vector.
std::vector<std::string> shelfKeys(CarScrollView* strip) {
    std::vector<std::string> keys;
    for (const Ref<UIView>& cell : strip->subviews())
        if (!cell->subviews().empty())
            if (auto* logo = dynamic_cast<MyUIButton*>(cell->subviews()[0].get())) keys.push_back(logo->myKey());
    return keys;
}

// Both ids travel as strings in userInfo, not as numbers. Every BoxCarView observing the
// notification receives the post, so a test with two cars reaches both at once.
void pickCategory(const std::string& box, const std::string& type) {
    NotificationCenter::defaultCenter().postNotification(
        "click_changeCarScrollView", nullptr,
        Value(Value::Dictionary{{"notification_box_id", box}, {"notification_app_type", type}}));
}

}  // namespace

class BoxCarViewTest : public ShellScreenTest {
protected:
    void SetUp() override {
        ShellScreenTest::SetUp();
        prepareHomeViews();
    }
};

// Only the four rows that share box 1 and type 2 with the car appear on its shelf. Installed keys
// come first and absent ones after, and each group keeps the order of the last addApp argument:
// keys with 2 and 4 come before keys with 1 and 3.
TEST_F(BoxCarViewTest, ShelfShowsInstalledAppsFirstInRowOrder) {
    addApp(1, 1, 2, "absent:a", 1);
    addApp(2, 1, 2, "installed:a", 2);
    addApp(3, 1, 2, "absent:b", 3);
    addApp(4, 1, 2, "installed:b", 4);
    addApp(5, 1, 4, "installed:c", 1);  // another category
    addApp(6, 13, 2, "absent:c", 1);    // another box

    // The three-argument constructor builds the shelf at once. The frame check pins where the
    // shelf sits inside the car.
    auto car = makeRef<BoxCarView>(1, 2, "");
    ASSERT_NE(car->carScrollView(), nullptr);
    EXPECT_EQ(car->carScrollView()->superview(), car.get());
    EXPECT_TRUE(CGRectEqualToRect(car->carScrollView()->frame(), CGRectMake(20.5f, 109.5f, 312, 102)));
    EXPECT_EQ(shelfKeys(car->carScrollView()),
              (std::vector<std::string>{"installed:a", "installed:b", "absent:a", "absent:b"}));
    EXPECT_EQ(car->boxid(), 1);
    EXPECT_EQ(car->apptype(), 2);

    // With false, the four-argument constructor leaves the car without a shelf. A car at stop 2
    // reports box 13 even though it was given type 9.
    auto arriving = makeRef<BoxCarView>(2, 9, false, "");
    EXPECT_EQ(arriving->carScrollView(), nullptr);
    EXPECT_EQ(arriving->boxid(), 13);
}

// A pick of box "1", type "4" empties the shown car's shelf pointer at once and switches its
// apptype to 4. The old shelf stays in the view tree only until its leave animation ends, and a
// new type-4 shelf is in place by 0.31 s.
TEST_F(BoxCarViewTest, PickedCategoryReplacesAShownShelfOnly) {
    addApp(1, 1, 2, "absent:a");
    addApp(2, 1, 4, "absent:b");
    auto car = makeRef<BoxCarView>(1, 2, "");
    auto arriving = makeRef<BoxCarView>(1, 2, false, "");
    Ref<CarScrollView> old = car->carScrollView();

    pickCategory("1", "4");
    EXPECT_EQ(car->carScrollView(), nullptr);
    EXPECT_EQ(car->apptype(), 4);
    loop.advance(0.31);
    EXPECT_EQ(old->superview(), nullptr);  // left with its animation
    ASSERT_NE(car->carScrollView(), nullptr);
    EXPECT_EQ(shelfKeys(car->carScrollView()), std::vector<std::string>{"absent:b"});

    // The car that has just arrived has no shelf yet: nothing changes on it.
    EXPECT_EQ(arriving->carScrollView(), nullptr);
    // A car that has no shelf ignores the pick and keeps type 2, so a later showScrollView builds
    // the shelf from type 2 and lists absent:a.
    EXPECT_EQ(arriving->apptype(), 2);
    arriving->showScrollView();
    EXPECT_EQ(shelfKeys(arriving->carScrollView()), std::vector<std::string>{"absent:a"});
}

// Calling stopAnimation after a pick cancels the shelf that is due, so a full second passes with
// no shelf. startAnimation queues the shelf again, and it arrives by 0.31 s, as after a fresh
// pick.
TEST_F(BoxCarViewTest, AShelfCancelledWhileTheScreenWasCoveredComesBackWithTheAnimations) {
    addApp(1, 1, 2, "absent:a");
    addApp(2, 1, 4, "absent:b");
    auto car = makeRef<BoxCarView>(1, 2, "");
    pickCategory("1", "4");
    car->stopAnimation();  // the home screen is covered before the new shelf came
    loop.advance(1);
    EXPECT_EQ(car->carScrollView(), nullptr);
    car->startAnimation();  // and comes back
    loop.advance(0.31);
    ASSERT_NE(car->carScrollView(), nullptr);
    EXPECT_EQ(shelfKeys(car->carScrollView()), std::vector<std::string>{"absent:b"});

    // A car that drives off keeps no shelf due.
    auto leaving = makeRef<BoxCarView>(1, 2, false, "");
    // showScrollViewAfter queues a shelf 0.7 s ahead, and stopAnimation cancels it. carRunning
    // marks the car as driving off, so the following startAnimation must not queue the shelf
    // again; a second later there is still none.
    leaving->showScrollViewAfter(0.7);
    leaving->stopAnimation();
    leaving->carRunning(5.0f);
    leaving->startAnimation();
    loop.advance(1);
    EXPECT_EQ(leaving->carScrollView(), nullptr);
}

// Each pass builds a car at stop 1 and then at stop 2. The car's drinking animation has 3 frames
// at stop 1 and 4 at stop 2, and it has ended by 1.1 s. The car is removed at the end of each pass
// so that only the current car receives the taps.
TEST_F(BoxCarViewTest, PandaReactsOnStopTwoBirdOnBoth) {
    for (int stop : {1, 2}) {
        auto car = makeRef<BoxCarView>(stop, 2, "");
        window->addSubview(car.get());
        EXPECT_TRUE(car->pandaView()->isAnimating());  // drinking
        EXPECT_EQ(car->pandaView()->animationImages().size(), stop == 1 ? 3u : 4u);
        loop.advance(1.1);
        EXPECT_FALSE(car->pandaView()->isAnimating());

        // A tap on the panda animates it again only at stop 2, with the two frames box_panda_4 and
        // box_panda_3 repeated twice. A tap on the bird animates it at both stops, and that
        // animation is over by 0.61 s.
        tap(CGPointMake(105, 65));
        EXPECT_EQ(car->pandaView()->isAnimating(), stop == 2) << stop;
        if (stop == 2) {
            EXPECT_EQ(car->pandaView()->animationImages(),
                      (std::vector<Ref<UIImage>>{UIImage::imageNamed("box_panda_4"), UIImage::imageNamed("box_panda_3")}));
            EXPECT_EQ(car->pandaView()->animationRepeatCount(), 2);
        }
        EXPECT_FALSE(car->birdInCar()->isAnimating());
        tap(CGPointMake(270, 95));
        EXPECT_TRUE(car->birdInCar()->isAnimating()) << stop;
        loop.advance(0.61);
        EXPECT_FALSE(car->birdInCar()->isAnimating());
        car->removeFromSuperview();
    }
}

// Writes a 57×57 magenta PNG at the path that ClientHelper resolves for the own logo.
// create_directories makes the parent folders first, because QImage::save does not create them.
TEST_F(BoxCarViewTest, StartButtonOpensTheGameAndShowsTheOwnLogo) {
    const std::string ownLogo = "logo/1/own.png";
    const std::string fullPath = ClientHelper::getFullImagePath(ownLogo);
    std::filesystem::create_directories(std::filesystem::path(fullPath).parent_path());
    QImage own(57, 57, QImage::Format_ARGB32);
    own.fill(Qt::magenta);
    ASSERT_TRUE(own.save(QString::fromStdString(fullPath), "PNG"));

    // Three inputs are checked: the written logo, a path with no file, and an empty path. Only the
    // first shows magenta; the other two fall back to the default logo colour. The image sits in
    // the same frame inside the start button in every case.
    for (const std::string& path : {ownLogo, std::string("logo/none.png"), std::string()}) {
        auto car = makeRef<BoxCarView>(1, 2, false, path);
        auto* shown = dynamic_cast<UIImageView*>(car->startButton()->subviews().at(0).get());
        ASSERT_NE(shown, nullptr);
        ASSERT_NE(shown->image(), nullptr);
        EXPECT_EQ(shown->image()->qImage().pixelColor(5, 5), path == ownLogo ? QColor(Qt::magenta) : kDefaultLogoColor) << path;
        EXPECT_TRUE(CGRectEqualToRect(shown->frame(), CGRectMake(7, 4, 45.6f, 45.6f)));
    }

    auto car = makeRef<BoxCarView>(1, 2, false, ownLogo);
    window->addSubview(car.get());
    // Heard records posts of the named notification. A tap on the start button must post exactly
    // one, with from_flag set to openSelf, the flag the home screen turns into opening the own
    // app.
    Heard box("Box_Index_Notification");
    tap(CGPointMake(215, 30));
    ASSERT_EQ(box.posts.size(), 1u);
    EXPECT_EQ(box.posts[0].userInfo["from_flag"].asString(), "openSelf");
}

// One car shows the own logo on its start button and, when the own app is in the category, in
// its shelf: the file is read once for both. A file that does not decode says so in one line, both
// show the default logo and the shelf still queues the logo's download; a later shelf reads the
// file again and shows what the download brought.
TEST_F(BoxCarViewTest, OwnLogoIsReadOnceForTheStartButtonAndTheShelfOfOneCar) {
    // The PNG is encoded in memory and served at the logo's download URL. Meanwhile the local file
    // holds plain text, so the first read of the own logo fails to decode.
    QImage picture(57, 57, QImage::Format_ARGB32);
    picture.fill(Qt::magenta);
    QByteArray png;
    QBuffer buffer(&png);
    ASSERT_TRUE(buffer.open(QIODevice::WriteOnly) && picture.save(&buffer, "PNG"));
    startServer();
    server->route("/img/own.png", HttpTestServer::Response{200, png.toStdString(), "image/png"});
    const std::string ownLogo = "logo/1/own.png";
    const std::string fullPath = ClientHelper::getFullImagePath(ownLogo);
    std::filesystem::create_directories(std::filesystem::path(fullPath).parent_path());
    std::ofstream(fullPath) << "not a picture";
    addApp(1, 1, 2, kOwnKey, 1, {{"appLogo", ownLogo}, {"appServerLogoUrl", "/img/own.png"}});
    auto startLogo = [](BoxCarView& car) { return dynamic_cast<UIImageView&>(*car.startButton()->subviews().at(0)).image(); };
    auto shelfLogo = [](BoxCarView& car) {
        return dynamic_cast<UIButton&>(*car.carScrollView()->subviews().at(0)->subviews().at(0)).backgroundImageForState(
            UIControlStateNormal);
    };

    // The log is captured from here on. Building the car must log exactly one decode failure,
    // which shows that the start button and the shelf share a single read of the file.
    LogCapture log;
    auto car = makeRef<BoxCarView>(1, 2, ownLogo);
    EXPECT_EQ(LogCapture::lines(),
              std::vector<std::string>{"ImageReader: cannot decode the picture \"" + fullPath + "\": Unsupported image format\n"});
    // Both views hold the very same defaultLogo object, not two copies of it.
    EXPECT_EQ(startLogo(*car), AppLogo::defaultLogo().get());
    EXPECT_EQ(shelfLogo(*car), AppLogo::defaultLogo().get());

    // Waits until the queued download has overwritten the local file with the served magenta
    // picture. Picking the same category then rebuilds the shelf, which reads the file again; the
    // start button is not checked here.
    ASSERT_TRUE(spinUntil([&] { return QImage(QString::fromStdString(fullPath)).pixelColor(5, 5) == QColor(Qt::magenta); }));
    pickCategory("1", "2");
    loop.advance(0.31);
    EXPECT_EQ(shelfLogo(*car)->qImage().pixelColor(5, 5), QColor(Qt::magenta)) << "the next shelf reads the file again";

    // A new car now reads a valid file once. Its shelf button holds the same image object as its
    // start button, so comparing the two pointers proves that one read serves both views.
    auto next = makeRef<BoxCarView>(1, 2, ownLogo);
    EXPECT_EQ(startLogo(*next)->qImage().pixelColor(5, 5), QColor(Qt::magenta));
    EXPECT_EQ(shelfLogo(*next), startLogo(*next)) << "one read shows in both";
}

// The bob timings traced on the clock: after startAnimation the button is at y 15 at 0.69 s and at
// 20 at 0.71 s. It is back near 17.5 at 1.06 s and at 15 at 1.41 s.
TEST_F(BoxCarViewTest, StartButtonBobsUntilStopped) {
    auto car = makeRef<BoxCarView>(1, 2, false, "");
    car->startAnimation();
    loop.advance(0.69);
    EXPECT_EQ(car->startButton()->frame().origin.y, 15);
    loop.advance(0.02);
    EXPECT_EQ(car->startButton()->frame().origin.y, 20);
    loop.advance(0.35);
    EXPECT_NEAR(car->startButton()->presentationFrame().origin.y, 17.5f, 0.5f);
    loop.advance(0.35);
    EXPECT_EQ(car->startButton()->frame().origin.y, 15);

    // stopAnimation puts both the model frame and the presentation frame at 15 immediately. Five
    // more seconds move neither, so no bob cycle is left queued.
    car->stopAnimation();
    EXPECT_NEAR(car->startButton()->frame().origin.y, 15, 1e-4);
    EXPECT_NEAR(car->startButton()->presentationFrame().origin.y, 15, 1e-4);  // at once
    loop.advance(5);
    EXPECT_EQ(car->startButton()->frame().origin.y, 15);
}

// carRunning(5.0) drops the shelf pointer at once, and the old shelf has left the tree by 4.7 s.
// The wheels cycle through the stop's two frames at 0.4 s per cycle for 12 cycles. Twelve is the
// number of whole cycles that fit into 5 s, and 12 × 0.4 = 4.8 s, so the animation still runs at
// 4.7 s and has stopped by 4.9 s.
TEST_F(BoxCarViewTest, DrivingDropsTheShelfAndTurnsTheWheelsForWholeCycles) {
    auto car = makeRef<BoxCarView>(2, 8, "");
    Ref<CarScrollView> shelf = car->carScrollView();
    car->carRunning(5.0f);
    EXPECT_EQ(car->carScrollView(), nullptr);
    UIImageView* wheels = car->carImageView();
    EXPECT_EQ(wheels->animationRepeatCount(), 12);
    EXPECT_EQ(wheels->animationDuration(), 0.4);
    EXPECT_EQ(wheels->animationImages(),
              (std::vector<Ref<UIImage>>{UIImage::imageNamed("box_car_2_1"), UIImage::imageNamed("box_car_2_2")}));
    loop.advance(4.7);
    EXPECT_TRUE(wheels->isAnimating());
    EXPECT_EQ(shelf->superview(), nullptr);
    loop.advance(0.2);
    EXPECT_FALSE(wheels->isAnimating());
}

// Advancing one second first drains whatever the fixture queued, so the count starts at zero.
// Inside the block the car is shown and bobbing, and a shelf swap is queued when the last Ref
// drops at the closing brace. No timer may remain after 3 s, and a later pick must find no
// observer that queues work.
TEST_F(BoxCarViewTest, PendingCallsDieWithTheCar) {
    addApp(1, 1, 2, "absent:a");
    loop.advance(1);
    ASSERT_EQ(loop.pendingCount(), 0u);
    {
        auto car = makeRef<BoxCarView>(1, 2, "");
        window->addSubview(car.get());
        car->startAnimation();
        loop.advance(0.8);            // bobbing
        pickCategory("1", "4");        // a new shelf is due in 0.3 s, the old one leaving
        car->removeFromSuperview();
    }
    Heard anything("");
    loop.advance(3);
    EXPECT_EQ(loop.pendingCount(), 0u);
    pickCategory("1", "3");  // no observer of a freed car is left
    loop.advance(1);
    EXPECT_EQ(loop.pendingCount(), 0u);
}

// After 0.5 s the render is probed at four points for the car colour, the cell colour and the
// default logo colour. The placeholder probe shows that a shelf with no matching apps still draws
// the default logo.
TEST_F(BoxCarViewTest, CarAndShelfDraw) {
    auto car = makeRef<BoxCarView>(1, 2, "");
    window->addSubview(car.get());
    loop.advance(0.5);
    QImage shot = render();
    EXPECT_TRUE(pixelNear(shot, 98, 160, kCarColor));          // between the first two cells
    EXPECT_TRUE(pixelNear(shot, 27, 150, kCellColor));
    EXPECT_TRUE(pixelNear(shot, 60, 160, kDefaultLogoColor));  // an empty shelf's placeholder
    EXPECT_TRUE(pixelNear(shot, 380, 300, kCarColor));
}
