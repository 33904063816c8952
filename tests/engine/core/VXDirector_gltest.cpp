/*
 * Tests VXDirectorIOS in a GL context with a clock the test controls. SetUp installs a clock that
 * reads micros and reports failure while clockWorks is false, and it routes engine log lines into
 * logged. TearDown ends the director and removes the clock before the fixture goes away. LogScene
 * writes its life-cycle events and draws into log and records each update delta, so tests compare
 * the exact order of enter, finish, draw, exit and cleanup across run, replace, push, pop and end.
 * Further tests cover delta time, pause, frame rate, orientation, touch conversion, projections,
 * GL state and cache purging.
 */
#include "engine/core/VXDirector.h"

#include "engine/core/VXScene.h"
#include "engine/core/VXScheduler.h"
#include "engine/core/VXSpriteFrameCache.h"
#include "engine/core/VXTexture2D.h"
#include "engine/core/VXTextureCache.h"
#include "platform/Log.h"
#include "platform/UITouch.h"
#include "tests/engine/core/LifeCycleLog.h"
#include "tests/support/GLFixture.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <string>
#include <vector>

namespace {
using Log = std::vector<std::string>;
// A global is used because the log sink is a plain function; while it is null, engine lines are
// dropped.
Log* logLines = nullptr;
void captureLog(const std::string& line) {
    if (logLines) logLines->push_back(line);
}

// A scene that logs its life cycle and its drawing, and records its update deltas.
class LogScene : public LifeCycleLogger<VXScene> {
public:
    // Builds the scene through create with its init, then sets where it logs and under which name.
    static Ref<LogScene> make(Log* log, std::string name) {
        auto s = create<LogScene>(&LogScene::init);
        s->setLog(log, std::move(name));
        return s;
    }
    // Only logs the draw and issues no GL, so the log records exactly which frames drew this
    // scene.
    void draw() override { log_->push_back(name_ + ":draw"); }
    // onUpdate lets a test act from inside the scheduler's tick.
    void update(float dt) override {
        deltas.push_back(dt);
        if (onUpdate) onUpdate();
    }
    std::vector<float> deltas;
    std::function<void()> onUpdate;
};

class DirectorTest : public GLTest {
protected:
    void SetUp() override {
        GLTest::SetUp();
        logLines = &logged;
        setLogSink(captureLog);
        // Splits micros into whole seconds and microseconds; the lambda captures this, which is
        // why TearDown removes it.
        director->setClock([this](VXTimeVal& t) {
            if (!clockWorks) return false;
            t.tv_sec = static_cast<int32_t>(micros / 1000000);
            t.tv_usec = static_cast<int32_t>(micros % 1000000);
            return true;
        });
        director->reshapeProjection(CGSizeMake(64, 64));
    }
    void TearDown() override {
        director->end();
        director->setClock(nullptr);  // it reads this fixture
        setLogSink(nullptr);
        logLines = nullptr;
        GLTest::TearDown();
    }
    // Rounds to the nearest microsecond, so 1/60 s becomes 16667.
    void advance(double seconds) { micros += static_cast<int64_t>(seconds * 1e6 + 0.5); }
    void frame(double seconds = 1.0 / 60) {
        advance(seconds);
        director->drawScene();
    }
    VXDirectorIOS* director = VXDirector::sharedDirector();
    // Starts 1000 seconds in, so the test that winds the clock back by two seconds still reads a
    // positive time.
    int64_t micros = 1000000000;
    bool clockWorks = true;
    // log receives scene events and logged receives engine log lines.
    Log log, logged;
};
}  // namespace

TEST_F(DirectorTest, ReplaceBeforeTheFirstFrameEntersOnlyTheReplacingScene) {
    auto first = LogScene::make(&log, "a");
    auto second = LogScene::make(&log, "b");
    director->runWithScene(first);
    director->replaceScene(second);
    // The replaced scene never entered; after replacement only the test's Ref still holds it.
    EXPECT_EQ(first->retainCount(), 1u);  // the stack let go of it
    frame();
    EXPECT_EQ(log, (Log{"b:enter", "b:finish", "b:draw"}));
    EXPECT_EQ(director->runningScene(), second.get());
}

TEST_F(DirectorTest, PushAndPopReEnterTheCoveredSceneAndPoppingTheLastEnds) {
    auto a = LogScene::make(&log, "a");
    auto b = LogScene::make(&log, "b");
    director->runWithScene(a);
    frame();
    director->pushScene(b);
    frame();
    director->popScene();
    frame();
    // Pushing exits a before b enters; popping exits and cleans up b, then re-enters a without
    // cleaning it up.
    EXPECT_EQ(log, (Log{"a:enter", "a:finish", "a:draw", "a:exit", "b:enter", "b:finish", "b:draw", "b:exit",
                        "b:cleanup", "a:enter", "a:finish", "a:draw"}));
    log.clear();
    director->popScene();
    // Popping the last scene exits and cleans it up, leaves nothing running and releases the
    // director's hold.
    EXPECT_EQ(log, (Log{"a:exit", "a:cleanup"}));
    EXPECT_EQ(director->runningScene(), nullptr);
    EXPECT_EQ(a->retainCount(), 1u);
}

TEST_F(DirectorTest, SceneReplacedDuringTheTickIsDrawnNoMoreInThatFrame) {
    auto a = LogScene::make(&log, "a");
    auto b = LogScene::make(&log, "b");
    director->runWithScene(a);
    frame();
    a->scheduleUpdate();
    a->onUpdate = [&] { director->replaceScene(b); };
    log.clear();
    frame();
    // The scene replaced in its own update exits and is cleaned up in that frame, and only the new
    // scene is drawn.
    EXPECT_EQ(log, (Log{"a:exit", "a:cleanup", "b:enter", "b:finish", "b:draw"}));
}

TEST_F(DirectorTest, BadSceneRequestsAreRefusedWithALog) {
    director->replaceScene(LogScene::make(&log, "x"));  // nothing to replace yet
    director->runWithScene(nullptr);
    director->pushScene(nullptr);
    director->replaceScene(nullptr);
    // One line each: replace with nothing running, then a null scene to run, push and replace.
    EXPECT_EQ(logged.size(), 4u);
    frame();
    EXPECT_EQ(director->runningScene(), nullptr);
    EXPECT_TRUE(log.empty());
}

TEST_F(DirectorTest, DeltaTimeFollowsTheClock) {
    auto scene = LogScene::make(&log, "a");
    director->runWithScene(scene);  // the first delta counts from here
    scene->scheduleUpdate();
    // The 0.25 s delta of this frame is never recorded, because update starts on the next tick.
    frame(0.25);                    // scene enters; its update runs from the next tick
    frame(0.5);
    // The backward reading gives a delta of 0 but becomes the last good time. The later
    // frame(0.125) is measured from it: (T − 2 + 1 + 0.125) − (T − 2) = 1.125.
    micros -= 2000000;              // a clock that went backwards gives 0
    frame(0);
    clockWorks = false;             // a failed read gives 0 and keeps the previous time
    frame(1);
    clockWorks = true;
    frame(0.125);                   // counted from the last good reading
    director->setNextDeltaTimeZero(true);
    // The flag zeroes one delta and then clears itself.
    frame(0.5);
    frame(600);                     // no upper clamp after a stall
    EXPECT_FLOAT_EQ(director->deltaTime(), 600);
    ASSERT_EQ(scene->deltas.size(), 6u);
    EXPECT_FLOAT_EQ(scene->deltas[0], 0.5f);
    EXPECT_EQ(scene->deltas[1], 0);
    EXPECT_EQ(scene->deltas[2], 0);
    EXPECT_FLOAT_EQ(scene->deltas[3], 1.125f);
    EXPECT_EQ(scene->deltas[4], 0);
    EXPECT_FALSE(director->nextDeltaTimeZero());
}

// While paused, frames are still drawn and counted at a 0.25 s interval, but updates do not run.
// After resume, the first delta is 1/60 rather than the ten paused seconds.
TEST_F(DirectorTest, PauseKeepsDrawingWithTimeStoppedAndResumeCountsFromNow) {
    auto scene = LogScene::make(&log, "a");
    director->runWithScene(scene);
    frame();
    scene->scheduleUpdate();
    director->pause();
    EXPECT_TRUE(director->isPaused());
    EXPECT_DOUBLE_EQ(director->animationInterval(), 0.25);
    uint32_t drawn = director->totalFrames();
    for (int i = 0; i < 40; ++i) frame(0.25);  // ten seconds at four frames a second
    EXPECT_EQ(director->totalFrames(), drawn + 40);
    EXPECT_TRUE(scene->deltas.empty());
    director->resume();
    EXPECT_DOUBLE_EQ(director->animationInterval(), 1.0 / 60);
    frame();
    ASSERT_EQ(scene->deltas.size(), 1u);
    EXPECT_NEAR(scene->deltas[0], 1.0f / 60, 1e-5);
    director->resume();  // not paused: nothing
    EXPECT_FALSE(director->isPaused());
}

TEST_F(DirectorTest, FrameCounterMeasuresTheRate) {
    director->runWithScene(LogScene::make(&log, "a"));
    director->setDisplayFPS(true);
    // Thirteen frames 1/60 s apart on the test clock.
    for (int i = 0; i < 13; ++i) frame();
    EXPECT_NEAR(director->frameRate(), 60.0f, 0.05f);
    EXPECT_EQ(stringWithFormat("%.1f", director->frameRate()), "60.0");
}

TEST_F(DirectorTest, EndDuringATickWaitsForTheTickAndCanBeRepeated) {
    auto scene = LogScene::make(&log, "a");
    director->runWithScene(scene);
    frame();
    scene->scheduleUpdate();
    // end is called from inside the tick, yet the rest of the update still runs before the scene
    // exits.
    scene->onUpdate = [&] {
        director->end();
        log.push_back("still ticking");
    };
    log.clear();
    VXScheduler* before = VXScheduler::sharedScheduler();
    unsigned held = scene->retainCount();
    frame();
    EXPECT_EQ(log, (Log{"still ticking", "a:exit", "a:cleanup"}));
    EXPECT_EQ(director->runningScene(), nullptr);
    // The scene's retain count drops, but a shared scheduler still exists afterwards.
    EXPECT_LT(scene->retainCount(), held);  // scheduler and director let go
    EXPECT_NE(VXScheduler::sharedScheduler(), nullptr);
    (void)before;
    // Repeated end calls and a frame with no scene add nothing to the log.
    director->end();
    director->end();
    frame();
    EXPECT_EQ(log.size(), 3u);
    // The engine starts again with a new scene.
    auto again = LogScene::make(&log, "b");
    director->runWithScene(again);
    frame();
    EXPECT_EQ(log.back(), "b:draw");
}

TEST_F(DirectorTest, OrientationSwapsTheWindowAndConvertsPoints) {
    // The view is 320x480 in portrait. With orientation 1, y flips: 480 − 20 = 460. With 4, both
    // axes flip and swap, so the GL point is (480 − 20, 320 − 10) and the UI point is (320 − 20,
    // 480 − 10). Unknown value 7 logs once, keeps the portrait size and converts to (0, 0).
    director->reshapeProjection(CGSizeMake(320, 480));
    struct Case {
        int orientation;
        CGSize winSize;
        CGPoint gl;  // of the view point (10, 20)
        CGPoint ui;  // of the GL point (10, 20)
    } cases[] = {
        {1, {320, 480}, {10, 460}, {10, 460}},
        {2, {320, 480}, {310, 20}, {310, 20}},
        {3, {480, 320}, {20, 10}, {20, 10}},
        {4, {480, 320}, {460, 310}, {300, 470}},
        {7, {320, 480}, {0, 0}, {0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.orientation);
        logged.clear();
        director->setDeviceOrientation(c.orientation);
        EXPECT_EQ(logged.size(), c.orientation == 7 ? 1u : 0u);
        EXPECT_EQ(director->winSize(), c.winSize);
        EXPECT_EQ(director->displaySizeInPixels(), CGSizeMake(320, 480));
        EXPECT_EQ(director->convertToGL(CGPointMake(10, 20)), c.gl);
        EXPECT_EQ(director->convertToUI(CGPointMake(10, 20)), c.ui);
    }
    EXPECT_EQ(logged, (Log{"Director: Unknown device orientation\n"}));
    director->setDeviceOrientation(1);
    // 480 − 100.7 = 379.3 comes back as 379.
    EXPECT_EQ(director->convertToUI(CGPointMake(3, 100.7f)), CGPointMake(3, 379));
}

TEST_F(DirectorTest, TouchesConvertIntoANodesSpace) {
    director->reshapeProjection(CGSizeMake(320, 480));
    auto view = VXNode::node();
    auto touch = makeRef<UITouch>(view.get(), CGPointMake(10, 20), CGPointMake(10, 20), 0.0, 1u);
    auto node = VXNode::node();
    node->setContentSize(CGSizeMake(40, 40));
    node->setAnchorPoint(CGPointMake(0.5f, 0.5f));
    node->setPosition(CGPointMake(5, 5));
    // The touch (10, 20) becomes GL (10, 460). The node's lower-left corner is 5 − 20 = −15 on
    // each axis, giving (25, 475), or (5, 455) once the 20-point anchor offset is removed.
    // convertToWindowSpace reverses this back to the view point.
    EXPECT_EQ(node->convertTouchToNodeSpace(touch), CGPointMake(25, 475));
    EXPECT_EQ(node->convertTouchToNodeSpaceAR(touch), CGPointMake(5, 455));
    EXPECT_EQ(node->convertToWindowSpace(CGPointMake(25, 475)), CGPointMake(10, 20));
}

TEST_F(DirectorTest, ProjectionsLoadTheirMatrices) {
    useFramebuffer(64, 32);
    director->reshapeProjection(CGSizeMake(64, 32));
    float m[16];
    director->setProjection(kVXDirectorProjection2D);
    glGetFloatv(GL_PROJECTION_MATRIX, m);
    // An orthographic 64x32 window; m[10] = −2/2048 means a total depth range of 2048.
    EXPECT_FLOAT_EQ(m[0], 2.0f / 64);
    EXPECT_FLOAT_EQ(m[5], 2.0f / 32);
    EXPECT_FLOAT_EQ(m[10], -2.0f / 2048);
    glGetFloatv(GL_MODELVIEW_MATRIX, m);
    EXPECT_FLOAT_EQ(m[12], 0);

    director->setProjection(kVXDirectorProjection3D);
    // The eye distance is the height divided by 1.1566: 32 / 1.1566 ≈ 27.67.
    EXPECT_FLOAT_EQ(director->getZEye(), 32 / 1.1566f);
    // The window's centre and corner on the z = 0 plane land on the viewport's centre and corner.
    float p[16], v[16];
    glGetFloatv(GL_PROJECTION_MATRIX, p);
    glGetFloatv(GL_MODELVIEW_MATRIX, v);
    // Applies the column-major modelview and then the projection, divides by w, and maps −1..1
    // onto the 64x32 viewport.
    auto project = [&](float x, float y) {
        float e[4], c[4];
        for (int r = 0; r < 4; ++r) e[r] = v[r] * x + v[4 + r] * y + v[12 + r];
        for (int r = 0; r < 4; ++r) c[r] = p[r] * e[0] + p[4 + r] * e[1] + p[8 + r] * e[2] + p[12 + r] * e[3];
        return CGPointMake((c[0] / c[3] + 1) * 32, (c[1] / c[3] + 1) * 16);
    };
    CGPoint centre = project(32, 16), corner = project(0, 0);
    EXPECT_NEAR(centre.x, 32, 1e-3);
    EXPECT_NEAR(centre.y, 16, 1e-3);
    EXPECT_NEAR(corner.x, 0, 0.1);  // 1.1566 is close to, not exactly, 2 tan 30°
    EXPECT_NEAR(corner.y, 0, 0.1);
    EXPECT_EQ(director->projection(), kVXDirectorProjection3D);

    // Counts how often the director asks the delegate to set up a custom projection.
    struct Custom : VXProjectionProtocol {
        int calls = 0;
        void updateProjection() override { ++calls; }
    };
    auto custom = makeRef<Custom>();
    director->setProjectionDelegate(custom);
    director->setProjection(kVXDirectorProjectionCustom);
    director->setProjection(9);  // unknown: stored, no GL change
    // Only the custom mode called the delegate; the unknown value 9 did not.
    EXPECT_EQ(custom->calls, 1);
    EXPECT_EQ(director->projection(), 9);
    expectNoGLError();
}

TEST_F(DirectorTest, GLDefaultsAndTheFrameLeaveTheDrawingStateAsPromised) {
    useFramebuffer(64, 64);
    director->setGLDefaultValues();
    GLint src = 0, dst = 0, depthFunc = 0;
    glGetIntegerv(GL_BLEND_SRC, &src);
    glGetIntegerv(GL_BLEND_DST, &dst);
    glGetIntegerv(GL_DEPTH_FUNC, &depthFunc);
    // Source ONE with ONE_MINUS_SRC_ALPHA is blending for premultiplied alpha.
    EXPECT_EQ(src, GL_ONE);
    EXPECT_EQ(dst, GL_ONE_MINUS_SRC_ALPHA);
    EXPECT_TRUE(glIsEnabled(GL_BLEND));
    EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
    EXPECT_EQ(depthFunc, GL_LEQUAL);

    // A scene that fills the window green, checking the state every draw may rely on.
    struct Green : VXScene {
        bool stateReady = false;
        void draw() override {
            // Records whether the texture and all three client arrays were enabled when draw was
            // called.
            stateReady = glIsEnabled(GL_TEXTURE_2D) && glIsEnabled(GL_VERTEX_ARRAY) && glIsEnabled(GL_COLOR_ARRAY) &&
                         glIsEnabled(GL_TEXTURE_COORD_ARRAY);
            glDisable(GL_TEXTURE_2D);
            glDisableClientState(GL_COLOR_ARRAY);
            glDisableClientState(GL_TEXTURE_COORD_ARRAY);
            // In the 2D projection this strip covers the whole 64x64 window, so its centre pixel
            // must come out green.
            GLfloat quad[] = {0, 0, 64, 0, 0, 64, 64, 64};
            glVertexPointer(2, GL_FLOAT, 0, quad);
            glColor4ub(0, 255, 0, 255);
            glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
            // Restores the state the director set up, so anything drawn after this scene finds it
            // unchanged.
            glEnable(GL_TEXTURE_2D);
            glEnableClientState(GL_COLOR_ARRAY);
            glEnableClientState(GL_TEXTURE_COORD_ARRAY);
        }
    };
    auto scene = create<Green>(&Green::init);
    director->setProjection(kVXDirectorProjection2D);
    director->runWithScene(scene);
    frame();
    EXPECT_TRUE(scene->stateReady);
    EXPECT_EQ(pixelAt(32, 32), (RGBA{0, 255, 0, 255}));
    // After the frame, the director leaves texturing and the vertex array disabled.
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
    EXPECT_FALSE(glIsEnabled(GL_VERTEX_ARRAY));
    director->setAlphaBlending(false);
    director->setDepthTest(false);
    EXPECT_FALSE(glIsEnabled(GL_BLEND));
    EXPECT_FALSE(glIsEnabled(GL_DEPTH_TEST));
    expectNoGLError();
}

TEST_F(DirectorTest, EndPurgesTheSharedCachesSoTheNextRunStartsFresh) {
    const uint8_t pixels[4 * 4 * 4] = {};
    auto texture = makeRef<VXTexture2D>();
    // A zeroed 4x4 RGBA8888 texture is enough to register a sprite frame under a name.
    ASSERT_TRUE(texture->initWithData(pixels, VXTexture2DPixelFormat::RGBA8888, 4, 4, CGSizeMake(4, 4)));
    VXSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFrame(
        VXSpriteFrame::frameWithTexture(texture, CGRectMake(0, 0, 4, 4)), "frame.png");
    VXScheduler* scheduler = VXScheduler::sharedScheduler();
    ASSERT_NE(VXSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName("frame.png"), nullptr);
    director->end();
    EXPECT_EQ(VXSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName("frame.png"), nullptr);
    // After end, the shared scheduler is a different object from the one taken before.
    EXPECT_NE(VXScheduler::sharedScheduler(), scheduler);
}
