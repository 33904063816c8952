// ctest: one process per test
#include "engine/core/VXDirector.h"

#include "engine/core/VXScene.h"
#include "platform/Log.h"
#include "tests/support/GLFixture.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <functional>

namespace {
// A scene that counts its updates and can act on them.
class CountingScene : public VXScene {
public:
    void update(float) override {
        ++updates;
        if (onUpdate) onUpdate();
    }
    int updates = 0;
    std::function<void()> onUpdate;
};

// Each test picks its loop type first: a test runs in a process of its own.
class DirectorLoopTest : public GLTest {
protected:
    void start(int type) {
        ASSERT_TRUE(VXDirector::setDirectorType(type));
        director = VXDirector::sharedDirector();
        director->reshapeProjection(CGSizeMake(64, 64));
        scene = create<CountingScene>(&CountingScene::init);
        scene->scheduleUpdate();
        director->runWithScene(scene);
    }
    // Handles events until `done` holds; gives up after five seconds (a failing test, never a hang).
    bool spinUntil(const std::function<bool()>& done) {
        QElapsedTimer clock;
        clock.start();
        while (!done() && clock.elapsed() < 5000) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        return done();
    }
    void TearDown() override {
        director->end();
        GLTest::TearDown();
    }
    VXDirectorIOS* director = nullptr;
    Ref<CountingScene> scene;
};
}  // namespace

TEST_F(DirectorLoopTest, TypeIsChosenOnceAndOtherValuesChangeNothing) {
    start(3);
    EXPECT_NE(dynamic_cast<VXDirectorDisplayLink*>(director), nullptr);
    EXPECT_TRUE(VXDirector::setDirectorType(0));
    EXPECT_TRUE(VXDirector::setDirectorType(-1));
    EXPECT_EQ(VXDirector::sharedDirector(), director);
    EXPECT_EQ(VXDirectorTimer::sharedDirector(), director);
}

TEST_F(DirectorLoopTest, DisplayLinkDrawsEveryRefreshAndSlowsDownWhenPaused) {
    start(3);
    auto* link = dynamic_cast<VXDirectorDisplayLink*>(director);
    ASSERT_NE(link, nullptr);
    EXPECT_TRUE(link->isAnimating());
    EXPECT_EQ(link->frameInterval(), 1);
    EXPECT_TRUE(spinUntil([&] { return scene->updates >= 2; }));
    director->pause();
    EXPECT_EQ(link->frameInterval(), 15);
    EXPECT_TRUE(link->isAnimating());
    director->resume();
    EXPECT_EQ(link->frameInterval(), 1);
    director->stopAnimation();
    EXPECT_FALSE(link->isAnimating());
    int updates = scene->updates;
    QCoreApplication::processEvents();
    EXPECT_EQ(scene->updates, updates);
}

TEST_F(DirectorLoopTest, TimerDrawsAtItsIntervalUntilStoppedFromItsOwnFrame) {
    start(0);
    auto* timer = dynamic_cast<VXDirectorTimer*>(director);
    ASSERT_NE(timer, nullptr);
    scene->onUpdate = [&] {
        if (scene->updates == 3) director->stopAnimation();
    };
    EXPECT_TRUE(spinUntil([&] { return !timer->isAnimating(); }));
    EXPECT_EQ(scene->updates, 3);
}

TEST_F(DirectorLoopTest, FastLoopRunsUntilStoppedAndThenReturns) {
    start(1);
    scene->onUpdate = [&] {
        if (scene->updates == 5) director->stopAnimation();
    };
    director->setAnimationInterval(0.5);  // refused with a log, the loop keeps its speed
    QCoreApplication::processEvents();  // runs the loop, which returns once stopped
    EXPECT_EQ(scene->updates, 5);
    EXPECT_FALSE(dynamic_cast<VXDirectorFast*>(director)->isAnimating());
}

TEST_F(DirectorLoopTest, ThreadedLoopEndsItsThreadWhenStopped) {
    start(2);
    auto* threaded = dynamic_cast<VXDirectorFastThreaded*>(director);
    ASSERT_NE(threaded, nullptr);
    EXPECT_TRUE(spinUntil([&] { return scene->updates >= 3; }));
    director->stopAnimation();  // joins the thread
    EXPECT_FALSE(threaded->isAnimating());
    int updates = scene->updates;
    QCoreApplication::processEvents();  // a frame queued before the stop is dropped
    EXPECT_EQ(scene->updates, updates);
    director->startAnimation();
    EXPECT_TRUE(spinUntil([&] { return scene->updates >= updates + 2; }));
    scene->onUpdate = [&] { director->stopAnimation(); };  // stopping from inside a frame
    EXPECT_TRUE(spinUntil([&] { return !threaded->isAnimating(); }));
}
