/*
 * Checks the rest screen on an offscreen window driven by a manual loop clock. The tests cover its
 * day or night scene, chosen from the clock's hour, and a single open and close through the rest
 * scheduler, with each notification posted once. They also cover the panda's sequence of moves and
 * when it starts to accept touches, taps made while the screen slides out, and lending the ad
 * banner and giving it back. SetUp writes small coloured pictures, frame sets and a tone into the
 * bundle. TearDown clears the presenter and stops the rest timer before the fixture's own
 * teardown.
 */
#include "shell/screens/RestView.h"

#include "game/GameController.h"
#include "platform/AudioPlayer.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIViewController.h"
#include "shell/views/AdBannerView.h"
#include "shell/services/RestTimeScheduler.h"
#include "tests/shell/ShellScreenFixture.h"

#include <cstdio>

namespace {

// Day and night background colours; the render is sampled at a bottom-right point to see which
// scene is shown.
const QColor kDaySky(120, 200, 250), kNightSky(20, 30, 90);

/// A loop whose wall clock starts at date (seconds since 1970), installed while it lives; the
/// fixture's loop comes back after it.
struct ClockAt {
    // The destructor body reinstalls back before the clock member is destroyed, so the installed
    // loop is never one that has already gone.
    ClockAt(double date, ManualMainLoop& back) : clock(Value::Date{date}), back(back) { MainLoop::install(&clock); }
    ~ClockAt() { MainLoop::install(&back); }
    ManualMainLoop clock;
    ManualMainLoop& back;
};

class RestViewTest : public ShellScreenTest {
protected:
    void SetUp() override {
        ShellScreenTest::SetUp();
        writePicture("rest_1_bg.png", 48, 32, kDaySky);
        writePicture("rest_2_bg.png", 48, 32, kNightSky);
        writePicture("rest_back.png", 50, 35, Qt::red);
        writePicture("rest_cloud.png", 155, 178, Qt::white);
        writeFrames("rest_1_%d.png", 1, 38, 222, 165);
        writeFrames("rest_2_%d.png", 1, 11, 100, 74);
        ASSERT_TRUE(writeToneWav(bundlePath() + "/rest_sound.mp3", 300));
    }
    void TearDown() override {
        RestTimeScheduler::setRestViewPresenter(nullptr);
        RestTimeScheduler::share()->stopRestTimer();
        ShellScreenTest::TearDown();
    }
    void writeFrames(const char* format, int first, int last, int w, int h) {
        for (int i = first; i <= last; ++i) {
            char name[32];
            std::snprintf(name, sizeof name, format, i);
            // Each frame is written at an eighth of the given size using integer division (222 by
            // 165 becomes 27 by 20), in a hue of i*9 degrees.
            writePicture(name, w / 8, h / 8, QColor::fromHsv(i * 9 % 360, 200, 200));
        }
    }
    /// The rest screens in the window.
    std::vector<RestView*> restViews() const {
        std::vector<RestView*> found;
        // Only the window's direct subviews are searched.
        for (const Ref<UIView>& view : window->subviews())
            if (auto* rest = dynamic_cast<RestView*>(view.get())) found.push_back(rest);
        return found;
    }
};

TEST_F(RestViewTest, SceneFollowsTheHourOfTheLoopClock) {
    struct Case {
        int hour, minute;
        bool night;
    };
    // These are the boundary times: day runs from 8:00 up to 17:59, so 7:59, 18:00 and midnight
    // are night.
    for (const Case c : {Case{7, 59, true}, Case{8, 0, false}, Case{17, 59, false}, Case{18, 0, true}, Case{0, 0, true}}) {
        SCOPED_TRACE(testing::Message() << c.hour << ":" << c.minute);
        ClockAt at(kMidnight + c.hour * 3600.0 + c.minute * 60.0, loop);
        ManualMainLoop& clock = at.clock;
        EXPECT_EQ(RestView::currentHour(), c.hour);
        {
            Ref<RestView> rest = RestView::showInWindow(window.get());
            ASSERT_TRUE(rest);
            EXPECT_EQ(rest->isNight(), c.night);
            clock.advance(2.5);  // slid in; the night panda is asleep by now
            EXPECT_TRUE(pixelNear(render(), 460, 310, c.night ? kNightSky : kDaySky));
            // After 2.5 s only the night scene accepts touches; the day panda is still walking to
            // its rest pose.
            EXPECT_EQ(rest->canTouch(), c.night);
            rest->goBack();
        }
        // One more second lets the slide-out end and the view leave the window.
        clock.advance(1);
        EXPECT_TRUE(restViews().empty());
    }
}

TEST_F(RestViewTest, OpensOnceSlidesInAndClosesOnceWithEachNotificationOnce) {
    Heard rest(kTimeRestNotification), resume(kGameResumeNotification),
        restart(RestTimeScheduler::kRestartNotification);
    RestView::installPresenter();
    LogCapture log;
    RestTimeScheduler::share()->showRestView();
    RestTimeScheduler::share()->showRestView();  // the delayed call and a direct one
    ASSERT_EQ(restViews().size(), 1u);
    RestView* shown = restViews().front();
    EXPECT_EQ(rest.count(), 1);
    EXPECT_EQ(rest.posts.back().object, shown);
    // The screen starts one screen width to the left, at center x -240, and reaches the window
    // centre 240,160 after 0.5 s.
    EXPECT_EQ(shown->presentationState().center.x, -240);
    loop.advance(0.25);
    EXPECT_GT(shown->presentationState().center.x, -240);
    EXPECT_LT(shown->presentationState().center.x, 240);
    loop.advance(0.25);
    EXPECT_EQ(shown->presentationState().center, CGPointMake(240, 160));

    // There are four closing attempts in a row: two back taps, the back-to-game notification and a
    // direct goBack. Resume and restart are still posted only once each.
    tap(CGPointMake(35, 27));  // the back button
    tap(CGPointMake(35, 27));
    NotificationCenter::defaultCenter().postNotification(RestView::kBackToGameNotification);
    shown->goBack();
    EXPECT_EQ(resume.count(), 1);
    EXPECT_EQ(resume.posts.back().object, shown);
    EXPECT_EQ(restart.count(), 1);
    EXPECT_FALSE(RestTimeScheduler::share()->showingRestPage());  // counting again
    loop.advance(0.6);
    EXPECT_TRUE(restViews().empty());
    loop.advance(3);  // running panda moves hold the screen until they end
    // The release message shows the view was freed after its moves ended.
    EXPECT_NE(log.text().find("release restView ---- "), std::string::npos);

    RestTimeScheduler::share()->showRestView();  // the next rest opens a new screen
    ASSERT_EQ(restViews().size(), 1u);
    EXPECT_EQ(rest.count(), 2);
    restViews().front()->goBack();
    EXPECT_FALSE(RestTimeScheduler::share()->showingRestPage());
}

TEST_F(RestViewTest, DayPandaWalksToItsRestPoseThenSpeaksWhenTouched) {
    Ref<RestView> rest = RestView::showInWindow(window.get());
    UIImageView* panda = rest->panda();
    EXPECT_FALSE(rest->isNight());
    // The day panda starts at x 188 with 12 walking frames; after 1.21 s it is in its second move,
    // with 4 frames.
    EXPECT_EQ(panda->center(), CGPointMake(188, 228));
    EXPECT_EQ(panda->animationImages().size(), 12u);
    loop.advance(1.21);
    EXPECT_EQ(rest->animationNum(), 1);
    EXPECT_EQ(panda->animationImages().size(), 4u);  // frames 13 to 16
    tap(CGPointMake(400, 42));                       // touches are not accepted yet
    EXPECT_EQ(panda->animationImages().size(), 4u);
    // 1.8 s later it has reached x 220 in its third move, and only now does it accept touches.
    loop.advance(0.4 + 1.4);
    EXPECT_EQ(rest->animationNum(), 3);
    EXPECT_TRUE(rest->canTouch());
    EXPECT_EQ(panda->center(), CGPointMake(220, 228));
    EXPECT_EQ(panda->animationImages().size(), 21u);  // frames 31 to 37, three times

    if (rest->restSound()) rest->restSound()->stop();  // the opening sound has ended (it plays in real time)
    tap(CGPointMake(400, 42));  // the cloud
    EXPECT_EQ(panda->animationImages().size(), 12u);  // frames 37 and 38, six times
    const double speech = rest->restSound() ? rest->restSound()->duration() : 0;
    // The speech lasts the sound's length plus 1.05 s, after which the rest-pose frames return.
    loop.advance(speech + 1.05);
    EXPECT_EQ(panda->animationImages().size(), 21u);  // back to the rest pose
}

TEST_F(RestViewTest, ATapWhileSlidingOutNeverLeavesTheScreenStuck) {
    Ref<RestView> rest = RestView::showInWindow(window.get());
    loop.advance(5);
    ASSERT_TRUE(rest->canTouch());
    rest->goBack();
    loop.advance(0.1);
    // The panda is mid-move, so the tap aims at its drawn frame rather than its model frame.
    const CGRect panda = rest->panda()->presentationFrame();
    tap(CGPointMake(CGRectGetMidX(panda), CGRectGetMidY(panda)));
    tap(CGPointMake(400, 42));
    // Taps during the slide-out are refused, and 0.5 s later the screen has left the window.
    EXPECT_FALSE(rest->canTouch());
    loop.advance(0.5);
    EXPECT_EQ(rest->superview(), nullptr);
}

TEST_F(RestViewTest, BorrowsTheBannerAndGivesItBackToItsController) {
    writeInfoPlist("web");  // banners allowed by the channel
    ASSERT_FALSE(Bundle::mainBundle().objectForInfoDictionaryKey("store").stringValue().empty());
    VantroAdUtil* ads = VantroAdUtil::shareVantroAdUtil();
    Ref<UIViewController> host = makeRef<UIViewController>();
    window->setRootViewController(host.get());
    ads->setRootViewController(host.get());
    // The banner is requested at 10,200 and hidden before the rest screen opens.
    UIView* before = ads->requestADViewWithSize(1, CGPointMake(10, 200));
    ASSERT_TRUE(before);
    ads->hideADView(true);

    Ref<RestView> rest = RestView::showInWindow(window.get());
    UIView* borrowed = ads->getADView();
    ASSERT_TRUE(borrowed);
    EXPECT_EQ(borrowed->superview(), rest.get());
    // While borrowed, the banner is moved to the rest screen's top edge and shown, even though it
    // was hidden.
    EXPECT_EQ(borrowed->frame(), CGRectMake(160, 0, 320, 50));
    EXPECT_FALSE(borrowed->isHidden());
    rest->goBack();
    UIView* back = ads->getADView();
    ASSERT_TRUE(back);
    EXPECT_EQ(back->superview(), host->view());
    // Once given back, it has the frame and hidden state it had before the rest screen opened.
    EXPECT_EQ(back->frame(), CGRectMake(10, 200, 468, 60));
    EXPECT_TRUE(back->isHidden());
    loop.advance(1);

    // The host changes while the screen is up: the banner is not given back to the old one.
    rest = RestView::showInWindow(window.get());
    Ref<UIViewController> other = makeRef<UIViewController>();
    ads->setRootViewController(other.get());
    // Changing the ad helper's root while the screen is up clears the screen's stored controller.
    // On close the banner is then not given back, and the new root stays.
    EXPECT_EQ(rest->rootController(), nullptr);
    rest->goBack();
    EXPECT_EQ(ads->getADView(), nullptr);
    EXPECT_EQ(ads->rootViewController(), other.get());
}

}  // namespace
