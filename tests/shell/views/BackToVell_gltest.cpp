// The back-to-box badge on a running scene: its parts, its loops under the driven clock, and
// taps through the real touch dispatcher.
#include "shell/views/BackToVell.h"

#include "engine/core/VXScene.h"
#include "engine/core/VXTouchDispatcher.h"
#include "platform/NotificationCenter.h"
#include "shell/services/AudioSoundUtil.h"
#include "shell/ShellServicesInstall.h"
#include "tests/support/GameFixture.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {
// Stands in as the badge's delegate and counts backButtonClick calls, so a test can see whether a
// body tap reached it.
struct RecordingScene : BackToVellDelegate {
    void backButtonClick() override { ++clicks; }
    int clicks = 0;
};

/// A handler behind the badge that claims everything it is offered.
class BehindHandler : public Object, public VXTargetedTouchDelegate {
public:
    // Claiming every touch it is offered means began counts exactly the touches the badge let
    // through.
    bool vxTouchBegan(UITouch*, UIEvent*) override {
        ++began;
        return true;
    }
    int began = 0;
};

// Grey marks a pressed part and white an idle one, as the tap tests check.
const _vxColor3B kGrey = {166, 166, 166}, kWhite = {255, 255, 255};

class BackToVellTest : public GameTest {
protected:
    // Body 60 x 40 centred on (30, 200) in the scene; sign 72 x 40 centred on (438, 200).
    static constexpr CGPoint kBadgeAt = {30, 200}, kOnBody = {30, 200}, kOnSign = {438, 200};

    // The image sizes fix the part sizes that the test coordinates assume. The observer counts
    // download-all posts and expects each to carry no object.
    void SetUp() override {
        GameTest::SetUp();
        addImage("vell_body.png", 60, 40);
        addImage("vell_eye.png", 10, 10);
        addImage("vell_panda.png", 26, 26);
        addImage("vell_download_all.png", 72, 40);
        addImage("vell_download.png", 16, 20);
        NotificationCenter::defaultCenter().addObserver(
            this, kSigleAppDownloadAllNotification, [this](const Notification& n) {
                ++downloadAllPosts;
                EXPECT_EQ(n.object.get(), nullptr);
            });
    }
    // The observer is removed first, so its lambda, which captures this, cannot run once the
    // fixture is gone. The badge is released before the game fixture tears the scene down.
    void TearDown() override {
        NotificationCenter::defaultCenter().removeObserver(this);
        badge = nullptr;
        GameTest::TearDown();
    }

    /// A badge at kBadgeAt on the running scene, with the recording scene as delegate unless told.
    BackToVell* addBadge(bool withDelegate = true) {
        badge = BackToVell::node();
        EXPECT_TRUE(badge);
        if (withDelegate) badge->setDelegate(&delegate);
        badge->setPosition(kBadgeAt);
        scene()->addChild(badge, 100);
        return badge.get();
    }

    Ref<BackToVell> badge;
    RecordingScene delegate;
    int downloadAllPosts = 0;
};

// The 0.2 tolerance absorbs float rounding in positions set by the running loops.
void expectAt(const VXNode* node, CGPoint p) {
    EXPECT_NEAR(node->position().x, p.x, 0.2) << "x";
    EXPECT_NEAR(node->position().y, p.y, 0.2) << "y";
}

TEST_F(BackToVellTest, PartsSitInTheirParentsInOrder) {
    BackToVell* b = addBadge();
    ASSERT_EQ(b->children()->count(), 2u);
    EXPECT_EQ(b->children()->objectAtIndex(0), b->body());
    EXPECT_EQ(b->children()->objectAtIndex(1), b->download());
    ASSERT_EQ(b->body()->children()->count(), 2u);
    EXPECT_EQ(b->body()->children()->objectAtIndex(0), b->panda());
    EXPECT_EQ(b->body()->children()->objectAtIndex(1), b->eye());
    EXPECT_EQ(b->key()->parent(), b->download());
    expectAt(b->body(), {0, 0});
    expectAt(b->eye(), {5, 14});
    expectAt(b->panda(), {26, 17});
    // The sign sits at (408, 0) inside the badge: its scene centre of 438 minus the badge's x of
    // 30.
    expectAt(b->download(), {408, 0});
    expectAt(b->key(), {52, 18});
    // The badge node itself shows no picture; only its parts do.
    EXPECT_EQ(shownImage(b), "");
    EXPECT_EQ(shownImage(b->body()), "vell_body.png");
    EXPECT_EQ(shownImage(b->key()), "vell_download.png");

    // A scene point is turned into the sign's local position by subtracting the badge position:
    // (300, 250) minus (30, 200) gives (270, 50).
    b->setDownloadPosition({300, 250});
    expectAt(b->download(), {270, 50});
}

TEST_F(BackToVellTest, MissingPictureGivesNoBadge) {
    // Removing one of the pictures from the bundle is enough for node() to return null.
    std::filesystem::remove(bundle.path("vell_download.png"));
    EXPECT_FALSE(BackToVell::node());
}

TEST_F(BackToVellTest, LoopsFollowTheClockWithoutDrift) {
    BackToVell* b = addBadge();
    struct Sample {
        double time;
        CGPoint eye, key;
        int keyOpacity, pandaOpacity;
    };
    // Key: fade in 0.3 s, hold 0.5 s, fade out 0.2 s while it slides 10 points down, every second.
    const Sample samples[] = {
        {0.15, {5, 14.9f}, {52, 16.5f}, 128, 251},  {0.5, {5, 17}, {52, 13}, 255, 242},
        {1.5, {5, 17}, {52, 13}, 255, 217},         {5.25, {5, 18.5f}, {52, 15.5f}, 212, 121},
        {10.5, {5, 17}, {52, 13}, 255, 242},        {30.9, {5, 19.4f}, {52, 9}, 128, 232},
    };
    for (const Sample& s : samples) {
        // advanceTo drives the clock to an absolute time, not by a step.
        advanceTo(s.time);
        SCOPED_TRACE(testing::Message() << "at " << s.time << " s");
        expectAt(b->eye(), s.eye);
        expectAt(b->key(), s.key);
        EXPECT_NEAR(b->key()->opacity(), s.keyOpacity, 20);  // a frame of fading is 14
        EXPECT_NEAR(b->panda()->opacity(), s.pandaOpacity, 3);
    }
}

// A press greys only the touched part. Ending the touch restores white, calls the delegate once,
// plays one click and posts no download-all notification.
TEST_F(BackToVellTest, BodyTapPlaysTheClickAndCallsTheDelegate) {
    BackToVell* b = addBadge();
    Ref<UITouch> touch = touchBegan(kOnBody);
    EXPECT_EQ(b->touchedSprite(), b->body());
    EXPECT_EQ(b->body()->color(), kGrey);
    EXPECT_EQ(b->download()->color(), kWhite);
    touchEnded(touch);
    EXPECT_EQ(b->body()->color(), kWhite);
    EXPECT_EQ(delegate.clicks, 1);
    EXPECT_EQ(sounds.calls, std::vector<std::string>{"playTouchSound"});
    EXPECT_EQ(downloadAllPosts, 0);
}

TEST_F(BackToVellTest, CancelInsideActsAsTapAndSlidingOffDoesNothing) {
    BackToVell* b = addBadge();
    Ref<UITouch> off = touchBegan(kOnBody);
    // Moving to (100, 200) leaves the body, which spans x 0 to 60 in the scene, so ending there
    // neither calls the delegate nor plays a sound.
    touchMoved(off, {100, 200});
    touchEnded(off);
    EXPECT_EQ(b->body()->color(), kWhite);
    EXPECT_EQ(delegate.clicks, 0);
    EXPECT_TRUE(sounds.calls.empty());

    Ref<UITouch> cancelled = touchBegan(kOnBody);
    // A cancel without moving off the body counts as a tap and reaches the delegate.
    touchCancelled(cancelled);
    EXPECT_EQ(b->body()->color(), kWhite);
    EXPECT_EQ(delegate.clicks, 1);
}

TEST_F(BackToVellTest, SignTapPlaysTheClickAndPostsTheNotification) {
    BackToVell* b = addBadge();
    Ref<UITouch> touch = touchBegan(kOnSign);
    EXPECT_EQ(b->download()->color(), kGrey);
    touchEnded(touch);
    EXPECT_EQ(b->download()->color(), kWhite);
    EXPECT_EQ(downloadAllPosts, 1);
    EXPECT_EQ(sounds.calls, std::vector<std::string>{"playTouchSound"});
    EXPECT_EQ(delegate.clicks, 0);
}

TEST_F(BackToVellTest, BodyTapWithoutDelegateIsSilent) {
    addBadge(false);
    // Without a delegate the body tap plays no click either.
    tap(kOnBody);
    EXPECT_TRUE(sounds.calls.empty());
    tap(kOnSign);  // the sign needs no delegate
    EXPECT_EQ(downloadAllPosts, 1);
}

// Minimum edges are inside, maximum edges outside; touches the badge does not claim go on to
// the handlers behind it, claimed ones are swallowed.
TEST_F(BackToVellTest, RectangleEdgesAndSwallowing) {
    addBadge();
    Ref<BehindHandler> behind = makeRef<BehindHandler>();
    // The behind handler is registered with the dispatcher so it can count the touches the badge
    // does not claim.
    VXTouchDispatcher::sharedDispatcher()->addTargetedDelegate(behind.get(), 1, false);
    struct Case {
        CGPoint point;
        bool claimed;
    };
    // The body spans x 0 to 60 and y 180 to 220 in the scene, and the sign spans x 402 to 474. So
    // x 0 and y 180 are claimed, while x 60, y 220 and x 474 are not. (200, 200) lies between the
    // two parts.
    const Case cases[] = {
        {{0, 180}, true},    {{59.9f, 219.9f}, true}, {{60, 200}, false},  {{30, 220}, false},
        {{-0.1f, 200}, false}, {{402, 180}, true},    {{474, 200}, false}, {{438, 220}, false},
        {{200, 200}, false},
    };
    int expectedBehind = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "(" << c.point.x << ", " << c.point.y << ")");
        Ref<UITouch> touch = touchBegan(c.point);
        EXPECT_EQ(badge->touchedSprite() != nullptr, c.claimed);
        // Only unclaimed touches should reach the behind handler, so its count grows just for
        // those cases.
        if (!c.claimed) ++expectedBehind;
        EXPECT_EQ(behind->began, expectedBehind);
        // Each touch is cancelled so that the next case starts with no touch held.
        touchCancelled(touch);
    }
    // Unregistering keeps the dispatcher from holding the handler after the test.
    VXTouchDispatcher::sharedDispatcher()->removeDelegate(behind.get());
}

TEST_F(BackToVellTest, LeavingTheSceneReleasesTheTouchSlot) {
    BackToVell* b = addBadge();
    // Once the badge is off the scene, a tap must not reach it, and the retain count shows that
    // nothing else still holds it.
    b->removeFromParentAndCleanup(true);
    tap(kOnBody);
    EXPECT_EQ(delegate.clicks, 0);
    EXPECT_EQ(b->retainCount(), 1u);  // only the test holds it: no handler, no running loop
}

TEST_F(BackToVellTest, InstalledFactoryMakesABadgeForTheScene) {
    // Installing the shell services supplies the badge factory. The factories and the shared audio
    // are reset afterwards, so later tests start without them.
    installShellServices();
    setSoundService(&sounds);
    Ref<VXNode> node = makeBackToVellBadge(&delegate);
    auto* made = dynamic_cast<BackToVell*>(node.get());
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->delegate(), &delegate);
    setBackToVellFactory({});
    setMusicMenuFactory({});
    AudioSoundUtil::purgeSharedAudioSound();
}
}  // namespace
