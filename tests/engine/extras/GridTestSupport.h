#pragma once
// Helpers of the grid tests: a director on a small window driven frame by frame with a test
// clock, and a node whose picture is four coloured quadrants.
#include "engine/core/VXAction.h"
#include "engine/core/VXDirector.h"
#include "engine/core/VXNode.h"
#include "engine/core/VXScene.h"
#include "tests/support/GLFixture.h"

#include <cstdint>
#include <cstdlib>
#include <vector>

/// Fills w x h from its origin: bottom-left red, bottom-right green, top-left blue, top-right white.
class QuadrantNode : public VXNode {
public:
    static Ref<QuadrantNode> make(float w, float h) {
        auto node = create<QuadrantNode>(&QuadrantNode::init);
        node->setContentSize(CGSizeMake(w, h));
        return node;
    }
    void draw() override {
        glDisable(GL_TEXTURE_2D);
        glDisableClientState(GL_COLOR_ARRAY);
        glDisableClientState(GL_TEXTURE_COORD_ARRAY);
        const float w = contentSizeInPixels().width / 2, h = contentSizeInPixels().height / 2;
        fill(0, 0, w, h, 255, 0, 0);
        fill(w, 0, w, h, 0, 255, 0);
        fill(0, h, w, h, 0, 0, 255);
        fill(w, h, w, h, 255, 255, 255);
        glEnableClientState(GL_TEXTURE_COORD_ARRAY);
        glEnableClientState(GL_COLOR_ARRAY);
        glEnable(GL_TEXTURE_2D);
    }

private:
    static void fill(float x, float y, float w, float h, uint8_t r, uint8_t g, uint8_t b) {
        const GLfloat quad[] = {x, y, x + w, y, x, y + h, x + w, y + h};
        glVertexPointer(2, GL_FLOAT, 0, quad);
        glColor4ub(r, g, b, 255);
        glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    }
};

/// A director on a window of the framebuffer's size, a scene to draw and a clock the test moves.
class GridFixture : public GLTest {
protected:
    void SetUp() override {
        GLTest::SetUp();
        director->setClock([this](VXTimeVal& t) {
            t.tv_sec = static_cast<int32_t>(micros / 1000000);
            t.tv_usec = static_cast<int32_t>(micros % 1000000);
            return true;
        });
        window(64, 48);
        // The context outlives each case: start from the state the director's defaults give.
        glDisable(GL_DEPTH_TEST);
        glEnable(GL_BLEND);
        glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        glClearColor(0, 0, 0, 1);
    }
    void TearDown() override {
        if (resizing_) {  // useFramebuffer drops the old framebuffer through TearDown
            GLTest::TearDown();
            return;
        }
        director->end();
        director->setClock(nullptr);
        GLTest::TearDown();
    }
    /// A window (and framebuffer) of w x h pixels.
    void window(int w, int h) {
        resizing_ = true;
        useFramebuffer(w, h);
        resizing_ = false;
        director->reshapeProjection(CGSizeMake(static_cast<float>(w), static_cast<float>(h)));
    }
    /// Runs a scene holding `node` and draws the first frame.
    void show(VXNode* node) {
        scene = VXScene::node();
        scene->addChild(node);
        director->runWithScene(scene);
        frame(0);
    }
    /// One frame after `seconds`.
    void frame(double seconds = 1.0 / 60) {
        micros += static_cast<int64_t>(seconds * 1e6 + 0.5);
        director->drawScene();
    }
    std::vector<RGBA> screen() const { return readPixels(0, 0, width_, height_); }
    /// Starts `effect` on a fresh node (`effectNode`) and answers it; the fixture keeps it alive.
    template <class Effect>
    Effect* start(const Ref<Effect>& effect) {
        effectNode = VXNode::node();
        started.push_back(effect);
        effect->startWithTarget(effectNode);
        return effect.get();
    }

    VXDirectorIOS* director = VXDirector::sharedDirector();
    Ref<VXScene> scene;
    Ref<VXNode> effectNode;                // the node of the last started effect
    std::vector<Ref<VXAction>> started;    // the effects started
    int64_t micros = 1000000000;
    bool resizing_ = false;
};

/// True when every channel differs by at most `tolerance`.
inline bool near(RGBA a, RGBA b, int tolerance = 8) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance &&
           std::abs(a.a - b.a) <= tolerance;
}

inline constexpr RGBA kRed{255, 0, 0, 255}, kGreen{0, 255, 0, 255}, kBlue{0, 0, 255, 255}, kWhite{255, 255, 255, 255};
