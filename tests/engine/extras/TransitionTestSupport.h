#pragma once
// The transition tests' fixture: a 64 x 64 window on a director driven by a test clock, scenes of
// one colour that log their life cycle, and a run that steps frames until a scene has taken over.
#include "engine/core/VXCamera.h"
#include "engine/core/VXDirector.h"
#include "engine/core/VXLayer.h"
#include "engine/core/VXScene.h"
#include "engine/core/VXTouchDispatcher.h"
#include "engine/extras/VXTransitionScene.h"
#include "tests/engine/core/LifeCycleLog.h"
#include "tests/support/GLFixture.h"

#include <cstdint>
#include <functional>
#include <string>

/// One kind of transition and how to make it around an incoming scene.
struct TransitionKind {
    std::string name;
    std::function<Ref<VXTransitionScene>(float, VXScene*)> make;
};

template <class T>
TransitionKind transitionKind(const char* name) {
    return {name, [](float t, VXScene* s) -> Ref<VXTransitionScene> { return T::transitionWithDuration(t, s); }};
}

/// A scene that logs its life cycle as "name:enter" and so on.
class LogScene : public LifeCycleLogger<VXScene> {};

class TransitionTest : public GLTest {
protected:
    void SetUp() override {
        GLTest::SetUp();
        director->setClock([this](VXTimeVal& t) {
            t.tv_sec = static_cast<int32_t>(micros / 1000000);
            t.tv_usec = static_cast<int32_t>(micros % 1000000);
            return true;
        });
        director->reshapeProjection(CGSizeMake(64, 64));
        glDisable(GL_DEPTH_TEST);
        glEnable(GL_BLEND);
        glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        VXTouchDispatcher::sharedDispatcher()->setDispatchEvents(true);
    }
    void TearDown() override {
        director->end();
        director->setClock(nullptr);  // it reads this fixture
        VXTouchDispatcher::sharedDispatcher()->setDispatchEvents(true);
        GLTest::TearDown();
    }

    /// One frame after `seconds` of the test clock.
    void frame(double seconds = 1.0 / 60) {
        micros += static_cast<int64_t>(seconds * 1e6 + 0.5);
        director->drawScene();
    }
    /// Installs a transition requested before (its actions start) and gives its actions their first
    /// step, which counts no time: the next frame's seconds are the transition's own.
    void startTransition() {
        frame();
        frame(0);
    }
    /// Steps frames of 0.05 s until `scene` is the running scene (at most 20 s of them).
    void runUntilRunning(VXScene* scene) {
        for (int i = 0; i < 400 && director->runningScene() != scene; ++i) frame(0.05);
        ASSERT_EQ(director->runningScene(), scene) << "the transition never handed over";
    }
    /// A scene holding one window-sized layer of a colour, logging into `log` under `name`.
    Ref<LogScene> colourScene(_vxColor4B colour, const std::string& name) {
        Ref<LogScene> scene = create<LogScene>(&LogScene::init);
        scene->setLog(&log, name);
        scene->addChild(VXLayerColor::layerWithColor(colour).get());
        return scene;
    }
    /// Runs a scene of the `outgoing` colour for a frame, then starts the transition `make` builds over it.
    void startOver(_vxColor4B outgoing, const std::function<Ref<VXTransitionScene>()>& make) {
        director->runWithScene(colourScene(outgoing, "S"));
        frame();
        director->replaceScene(make());
        startTransition();
    }
    RGBA centrePixel() const { return pixelAt(32, 32); }

    /// Replaces a red running scene by a blue one through the kind (1 s) and checks the hand-over:
    /// the life-cycle order, touches on again, both scenes visible, at rest and without an active grid.
    void expectHandOver(const TransitionKind& kind) {
        log.clear();
        Ref<LogScene> outgoing = colourScene(ccc4(255, 0, 0, 255), "S");
        Ref<LogScene> incoming = colourScene(ccc4(0, 0, 255, 255), "I");
        director->runWithScene(outgoing);
        frame();
        Ref<VXTransitionScene> transition = kind.make(1, incoming);
        ASSERT_TRUE(transition);
        EXPECT_FALSE(VXTouchDispatcher::sharedDispatcher()->dispatchEvents());
        director->replaceScene(transition);
        transition = nullptr;
        runUntilRunning(incoming);
        EXPECT_EQ(log, (LifeLog{"S:enter", "S:finish", "I:enter", "S:exit", "I:finish", "S:cleanup"}));
        EXPECT_TRUE(VXTouchDispatcher::sharedDispatcher()->dispatchEvents());
        for (VXScene* scene : {static_cast<VXScene*>(outgoing.get()), static_cast<VXScene*>(incoming.get())}) {
            EXPECT_EQ(scene->position(), CGPointZero);
            EXPECT_EQ(scene->scaleX(), 1.0f);
            EXPECT_EQ(scene->scaleY(), 1.0f);
            EXPECT_EQ(scene->rotation(), 0.0f);
            EXPECT_FALSE(scene->camera()->dirty());
            EXPECT_TRUE(scene->visible());
            EXPECT_TRUE(!scene->grid() || !scene->grid()->active());
        }
        director->end();
    }

    /// Through the kind from a red scene to a blue one: red shows when the transition is installed
    /// (nothing has moved yet), blue once the incoming scene has taken over.
    void expectOutgoingThenIncoming(const TransitionKind& kind) {
        Ref<LogScene> incoming = colourScene(ccc4(0, 0, 255, 255), "I");
        director->runWithScene(colourScene(ccc4(255, 0, 0, 255), "S"));
        frame();
        director->replaceScene(kind.make(1, incoming));
        frame();
        EXPECT_EQ(centrePixel(), (RGBA{255, 0, 0, 255}));
        runUntilRunning(incoming);
        EXPECT_EQ(centrePixel(), (RGBA{0, 0, 255, 255}));
        director->end();
    }

    /// A transition made before any scene was installed (no outgoing scene) still brings its
    /// incoming scene in, which then shows.
    void expectHandOverWithoutOutgoingScene(const TransitionKind& kind) {
        Ref<LogScene> incoming = colourScene(ccc4(0, 0, 255, 255), "I");
        director->runWithScene(colourScene(ccc4(0, 255, 0, 255), "F"));  // pushed, not yet running
        Ref<VXTransitionScene> transition = kind.make(1, incoming);
        ASSERT_TRUE(transition);
        EXPECT_EQ(transition->outScene(), nullptr);
        director->replaceScene(transition);
        transition = nullptr;
        runUntilRunning(incoming);
        EXPECT_EQ(centrePixel(), (RGBA{0, 0, 255, 255}));
        EXPECT_TRUE(VXTouchDispatcher::sharedDispatcher()->dispatchEvents());
        director->end();
    }

    VXDirectorIOS* director = VXDirector::sharedDirector();
    int64_t micros = 1000000000;
    LifeLog log;
};
