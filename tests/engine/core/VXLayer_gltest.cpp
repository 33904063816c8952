/*
 * Checks layers against a real GL context: the sizes new scenes and layers take from the window,
 * the pixels that colour and gradient layers draw, when layers sign up for touches, and how a
 * multiplex swaps its one shown child. The fixture sets a 64 x 48 window. `drawn` then visits a
 * node over a cleared background and reads the framebuffer back, so pixel tests compare colours
 * and not calls. The director and the touch dispatcher are shared singletons, so TearDown and each
 * test that changes their settings put them back before the next test runs.
 */
#include "engine/core/VXLayer.h"

#include "engine/core/VXDirector.h"
#include "engine/core/VXScene.h"
#include "engine/core/VXTouchDispatcher.h"
#include "tests/engine/core/SpriteTestSupport.h"
#include "tests/platform/PlatformTestSupport.h"

#include <cstdlib>
#include <string>

namespace {
class LayerTest : public GLTest {
protected:
    void SetUp() override {
        GLTest::SetUp();
        // Every new scene and layer takes this size as its content size, as the first test checks.
        director->reshapeProjection(CGSizeMake(64, 48));
    }
    void TearDown() override {
        // The dispatcher outlives each test, so a delegate left registered here would break the
        // next test's checks that its handler lists start empty.
        VXTouchDispatcher::sharedDispatcher()->removeAllDelegates();
        director->end();
        GLTest::TearDown();
    }
    // Draws `layer` at the origin over `background` and answers the framebuffer.
    std::vector<RGBA> drawn(VXNode* layer, RGBA background = {0, 0, 0, 255}) {
        beginSpriteFrame(width_, height_);
        glClearColor(background.r / 255.0f, background.g / 255.0f, background.b / 255.0f, background.a / 255.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        layer->visit();
        expectNoGLError();
        return readPixels(0, 0, width_, height_);
    }
    // Pixels are stored one row of `width_` after another, so with the 64-pixel width, (31, 15) is
    // entry 15 * 64 + 31 = 991.
    RGBA at(const std::vector<RGBA>& pixels, int x, int y) const { return pixels[size_t(y * width_ + x)]; }

    VXDirectorIOS* director = VXDirector::sharedDirector();
};

// Only red, green and blue are compared, with `tolerance` allowed per channel. Alpha is ignored
// because the drawn results are checked against an opaque background.
void expectNear(RGBA got, RGBA want, int tolerance, const std::string& what) {
    EXPECT_LE(std::abs(got.r - want.r), tolerance) << what;
    EXPECT_LE(std::abs(got.g - want.g), tolerance) << what;
    EXPECT_LE(std::abs(got.b - want.b), tolerance) << what;
}

// Copies the four corner colours in the strip's order: (0, 0), (w, 0), (0, h), (w, h).
std::vector<_vxColor4B> corners(const VXLayerColor& l) {
    return {l.squareColors(), l.squareColors() + 4};
}
}  // namespace

TEST_F(LayerTest, NewScenesAndLayersCoverTheWindowFromTheOrigin) {
    Ref<VXNode> nodes[] = {VXScene::node(), VXLayer::node(),
                           VXLayerColor::layerWithColor(ccc4(1, 2, 3, 4)),
                           VXLayerGradient::layerWithColor(ccc4(1, 2, 3, 4), ccc4(5, 6, 7, 8))};
    for (const Ref<VXNode>& n : nodes) {
        ASSERT_TRUE(n);
        // The anchor stays at the centre, but with the relative anchor off the bounding box still
        // starts at the origin.
        EXPECT_EQ(n->anchorPoint(), CGPointMake(0.5f, 0.5f)) << n->className();
        EXPECT_FALSE(n->isRelativeAnchorPoint()) << n->className();
        EXPECT_EQ(n->contentSize(), CGSizeMake(64, 48)) << n->className();
        EXPECT_EQ(n->boundingBox(), CGRectMake(0, 0, 64, 48)) << n->className();
    }
    // A landscape orientation swaps the window's sides, so nodes made now get 48 x 64 instead of
    // 64 x 48.
    director->setDeviceOrientation(VXDeviceOrientationLandscapeLeft);
    EXPECT_EQ(VXScene::node()->contentSize(), CGSizeMake(48, 64));
    EXPECT_EQ(VXLayer::node()->contentSize(), CGSizeMake(48, 64));
    // The director is shared, so the orientation goes back to portrait for the tests that follow.
    director->setDeviceOrientation(VXDeviceOrientationPortrait);
}

// For the empty blend cases the expected pixels match source-alpha blending: red alpha 128 gives
// 255 * 128 / 255 = 128. Over blue 254, the blue left is 254 * 127 / 255 = 126.5, which is within
// 1 of 127. Blend (1, 1) adds red 100 + 50 = 150, and blend (0, 1) keeps the background.
TEST_F(LayerTest, ColourLayerDrawsItsColourWithTheBlendItsOpacityNeeds) {
    struct Case {
        const char* what;
        _vxColor4B colour;
        _vxBlendFunc blend;
        RGBA background, want;
    } cases[] = {
        {"opaque red", ccc4(255, 0, 0, 255), {}, {0, 0, 255, 255}, {255, 0, 0, 255}},
        {"half-transparent red blends with (770, 771)", ccc4(255, 0, 0, 128), {}, {0, 0, 0, 255}, {128, 0, 0, 255}},
        {"half-transparent red over blue", ccc4(255, 0, 0, 128), {}, {0, 0, 254, 255}, {128, 0, 127, 255}},
        {"own blend (1, 1) adds", ccc4(100, 0, 0, 128), {GL_ONE, GL_ONE}, {50, 60, 0, 255}, {150, 60, 0, 255}},
        {"own blend (0, 1) leaves the background", ccc4(255, 255, 255, 255), {GL_ZERO, GL_ONE}, {10, 20, 30, 255},
         {10, 20, 30, 255}},
    };
    for (const Case& c : cases) {
        // The explicit width and height make a 32 x 16 layer, so column 32 and row 16 are the
        // first pixels outside it.
        Ref<VXLayerColor> layer = VXLayerColor::layerWithColor(c.colour, 32, 16);
        ASSERT_TRUE(layer);
        // The four-byte colour splits into a three-byte colour and the opacity taken from its
        // alpha.
        EXPECT_EQ(layer->color(), ccc3(c.colour.r, c.colour.g, c.colour.b));
        EXPECT_EQ(layer->opacity(), c.colour.a);
        layer->setBlendFunc(c.blend);
        std::vector<RGBA> px = drawn(layer, c.background);
        expectNear(at(px, 0, 0), c.want, 1, c.what);
        expectNear(at(px, 31, 15), c.want, 1, c.what);
        expectNear(at(px, 32, 0), c.background, 0, std::string(c.what) + ": outside the width");
        expectNear(at(px, 0, 16), c.background, 0, std::string(c.what) + ": outside the height");

        // The frame's drawing state is back as it was.
        EXPECT_EQ(currentBlendFunc(), _vxBlendFunc{}) << c.what;
        EXPECT_TRUE(glIsEnabled(GL_TEXTURE_2D)) << c.what;
        EXPECT_TRUE(glIsEnabled(GL_TEXTURE_COORD_ARRAY)) << c.what;
    }
}

TEST_F(LayerTest, ColourAndOpacityChangesRecolourEveryCorner) {
    Ref<VXLayerColor> layer = VXLayerColor::layerWithColor(ccc4(255, 0, 0, 255), 64, 48);
    layer->setColor(ccc3(0, 255, 0));
    layer->setOpacity(255);
    // Changing the colour or the opacity rewrites all four corner colours, not only the first.
    EXPECT_EQ(corners(*layer), std::vector<_vxColor4B>(4, ccc4(0, 255, 0, 255)));
    expectNear(at(drawn(layer), 40, 40), {0, 255, 0, 255}, 0, "green");
    layer->setOpacity(0);
    // With opacity 0 and alpha blending the layer leaves the background unchanged, so the pixel
    // stays 9, 9, 9.
    expectNear(at(drawn(layer, {9, 9, 9, 255}), 40, 40), {9, 9, 9, 255}, 0, "transparent");
}

TEST_F(LayerTest, ContentSizeSetsTheStripInPixels) {
    // At scale factor 2 the vertices are in pixels: content 100 x 50 gives corners up to (200,
    // 100), in the order (0, 0), (w, 0), (0, h), (w, h).
    director->setContentScaleFactor(2);
    Ref<VXLayerColor> layer = VXLayerColor::layerWithColor(ccc4(0, 0, 255, 255), 10, 10);
    layer->setContentSize(CGSizeMake(100, 50));
    const _vxVertex2F* v = layer->squareVertices();
    std::vector<std::pair<float, float>> got{{v[0].x, v[0].y}, {v[1].x, v[1].y}, {v[2].x, v[2].y}, {v[3].x, v[3].y}};
    EXPECT_EQ(got, (std::vector<std::pair<float, float>>{{0, 0}, {200, 0}, {0, 100}, {200, 100}}));
    // Each of changeWidth and changeHeight changes one side and rebuilds the strip, so the far
    // corner becomes 20 * 2 = 40 and 8 * 2 = 16.
    layer->changeWidth(20);
    EXPECT_EQ(layer->contentSize(), CGSizeMake(20, 50));
    layer->changeHeight(8);
    EXPECT_EQ(layer->contentSize(), CGSizeMake(20, 8));
    EXPECT_EQ(layer->squareVertices()[3].x, 40);
    EXPECT_EQ(layer->squareVertices()[3].y, 16);
    // The scale factor is shared director state and goes back to 1 before the window-sized layer
    // below is made.
    director->setContentScaleFactor(1);

    // The window-sized initialiser sets the strip even though the layer already has that size.
    Ref<VXLayerColor> window = VXLayerColor::layerWithColor(ccc4(0, 0, 255, 255));
    EXPECT_EQ(window->squareVertices()[3].x, 64);
    EXPECT_EQ(window->squareVertices()[3].y, 48);
}

TEST_F(LayerTest, GradientCornersFollowTheDirection) {
    const _vxColor4B white = ccc4(255, 255, 255, 255), black = ccc4(0, 0, 0, 255);
    const _vxColor4B W = white, B = black, mid = ccc4(127, 127, 127, 255);
    const _vxColor4B almostW = ccc4(254, 254, 254, 255);
    const _vxColor4B low = ccc4(37, 37, 37, 255), high = ccc4(217, 217, 217, 255);
    struct Case {
        const char* what;
        CGPoint vector;
        bool compressed;
        _vxColor4B corner[4];  // (0, 0), (w, 0), (0, h), (w, h)
    } cases[] = {
        {"down: white at the top", {0, -1}, true, {B, B, W, W}},
        {"right: white at the left", {1, 0}, true, {W, B, W, B}},
        {"up, longer vector", {0, 5}, true, {W, W, B, B}},
        {"diagonal up-right (the truncation costs the start one step)", {1, 1}, true, {almostW, mid, mid, B}},
        {"down, uncompressed: the corners fall short", {0, -1}, false, {low, low, high, high}},
        {"zero vector: one plain colour", {0, 0}, true, {W, W, W, W}},
    };
    // Each case starts with white and builds a fresh gradient, so `setCompressedInterpolation`
    // alone decides between the compressed and the uncompressed corner colours.
    for (const Case& c : cases) {
        Ref<VXLayerGradient> g = VXLayerGradient::layerWithColor(white, black, c.vector);
        ASSERT_TRUE(g);
        g->setCompressedInterpolation(c.compressed);
        EXPECT_EQ(corners(*g), std::vector<_vxColor4B>(c.corner, c.corner + 4)) << c.what;

        std::vector<RGBA> px = drawn(g);
        // The four probes sit on the first and last columns and on rows 0 and 47, the edges of the
        // 48-pixel-high window. The tolerance of 8 allows for the interpolation between a corner
        // and the nearest pixel centre.
        const int xs[4] = {0, width_ - 1, 0, width_ - 1}, ys[4] = {0, 0, 47, 47};
        for (int k = 0; k < 4; ++k)
            expectNear(at(px, xs[k], ys[k]), {c.corner[k].r, c.corner[k].g, c.corner[k].b, 255}, 8,
                       std::string(c.what) + ", corner " + std::to_string(k));
    }
}

// A corner's alpha is its end's own opacity times the layer opacity / 255. Index 2 is the top-left
// corner and holds the start colour, and index 0 is the bottom-left corner and holds the end
// colour.
TEST_F(LayerTest, GradientOpacitiesScaleWithTheLayerOpacity) {
    Ref<VXLayerGradient> g = VXLayerGradient::layerWithColor(ccc4(200, 0, 0, 255), ccc4(0, 0, 100, 51));
    EXPECT_EQ(g->opacity(), 255);
    EXPECT_EQ(g->startColor(), ccc3(200, 0, 0));
    EXPECT_EQ(g->endColor(), ccc3(0, 0, 100));
    EXPECT_EQ(g->startOpacity(), 255);
    EXPECT_EQ(g->endOpacity(), 51);
    EXPECT_EQ(g->squareColors()[2], ccc4(200, 0, 0, 255));
    EXPECT_EQ(g->squareColors()[0], ccc4(0, 0, 100, 51));
    g->setOpacity(128);  // f = 128/255: the alphas become 128 and 25
    EXPECT_EQ(g->squareColors()[2], ccc4(200, 0, 0, 128));
    // 51 * 128 / 255 = 25.6, and the fraction is dropped, giving 25.
    EXPECT_EQ(g->squareColors()[0], ccc4(0, 0, 100, 25));
    g->setStartColor(ccc3(0, 255, 0));
    g->setEndOpacity(0);
    g->setVector(CGPointMake(-1, 0));  // start colour on the right
    // The vector now points left, so corner 1 at (w, 0) takes the green start colour with alpha
    // 255 * 128 / 255 = 128, and corner 0 takes the end colour with alpha 0.
    EXPECT_EQ(g->squareColors()[1], ccc4(0, 255, 0, 128));
    EXPECT_EQ(g->squareColors()[0], ccc4(0, 0, 100, 0));
}

TEST_F(LayerTest, GradientOfNotANumberVectorGivesDefinedBytes) {
    Ref<VXLayerGradient> g = VXLayerGradient::layerWithColor(ccc4(255, 255, 255, 255), ccc4(0, 0, 0, 255),
                                                            CGPointMake(std::nanf(""), 1));
    ASSERT_TRUE(g);  // every channel clamped: no undefined conversion under the sanitizer
    // Even with both components huge, corner (0, 0) still comes out as the whole start colour.
    g->setVector(CGPointMake(1e30f, 1e30f));
    EXPECT_EQ(g->squareColors()[0], ccc4(255, 255, 255, 255));
}

namespace {
// A layer that notes whether it was registered with the dispatcher when its child entered.
class ProbeChild : public VXNode {
public:
    void onEnter() override {
        // The check runs before the base `onEnter`, so it sees whether the parent registered
        // itself before it passed `onEnter` to its children.
        parentRegistered = VXTouchDispatcher::sharedDispatcher()->findHandler(parent()) != nullptr;
        VXNode::onEnter();
    }
    bool parentRegistered = false;
};

// A layer taking single touches with the layer's default began method.
class TargetedLayer : public VXLayer {
public:
    // Priority 0 with swallowing on, so a touch this layer claims in began goes to no other
    // targeted handler.
    void registerWithTouchDispatcher() override {
        VXTouchDispatcher::sharedDispatcher()->addTargetedDelegate(this, 0, true);
    }
    // Counts ended touches. The dispatcher sends this only for a touch that began claimed, so it
    // shows what the default began method returned.
    void vxTouchEnded(UITouch*, UIEvent*) override { ++ended; }
    int ended = 0;
};

// Returns the dispatcher's live list by reference, so each call sees the registrations as they are
// at that moment.
const std::vector<Ref<VXStandardTouchHandler>>& standard() {
    return VXTouchDispatcher::sharedDispatcher()->standardHandlers();
}
}  // namespace

TEST_F(LayerTest, TouchRegistrationFollowsEnterAndExit) {
    Ref<VXLayer> layer = VXLayer::node();
    Ref<ProbeChild> child = makeRef<ProbeChild>();
    child->init();
    layer->addChild(child);
    layer->setIsTouchEnabled(true);
    // Turning touch on while the layer is not running only sets the flag. Registration waits for
    // `onEnter`.
    EXPECT_TRUE(standard().empty()) << "not running: nothing registered";

    layer->onEnter();
    ASSERT_EQ(standard().size(), 1u);
    EXPECT_EQ(standard()[0]->delegate(), layer.get());
    EXPECT_EQ(standard()[0]->priority(), 0);
    EXPECT_TRUE(child->parentRegistered) << "registered before the children enter";

    layer->onExit();
    EXPECT_TRUE(standard().empty());

    // While running, each change of the flag registers or unregisters at once. Setting the same
    // value again adds no second handler.
    layer->onEnter();
    layer->setIsTouchEnabled(false);
    EXPECT_TRUE(standard().empty()) << "switched off while running";
    layer->setIsTouchEnabled(true);
    EXPECT_EQ(standard().size(), 1u) << "switched on while running";
    layer->setIsTouchEnabled(true);
    EXPECT_EQ(standard().size(), 1u) << "unchanged: no second registration";
    layer->onExit();
    EXPECT_TRUE(standard().empty());

    Ref<VXLayer> quiet = VXLayer::node();
    quiet->onEnter();
    EXPECT_TRUE(standard().empty()) << "touch off: never registered";
    // The accelerometer flag is only read back here. The touch lists stay empty because touch was
    // never turned on.
    quiet->setIsAccelerometerEnabled(true);
    EXPECT_TRUE(quiet->isAccelerometerEnabled());
    quiet->onExit();
}

TEST_F(LayerTest, TargetedLayerClaimsEveryTouchByDefault) {
    Ref<TargetedLayer> layer = create<TargetedLayer>(&TargetedLayer::init);
    layer->setIsTouchEnabled(true);
    layer->onEnter();
    ASSERT_EQ(VXTouchDispatcher::sharedDispatcher()->targetedHandlers().size(), 1u);

    Ref<UITouch> touch = makeRef<UITouch>(nullptr, CGPointMake(5, 5), CGPointMake(5, 5), 0, 1);
    UITouchSet set;
    set.addObject(touch);
    Ref<UIEvent> event = makeRef<UIEvent>(0, set);
    // `ended` reaches 1 only because the default began method claimed the touch. A touch left
    // unclaimed would get no ended call.
    VXTouchDispatcher::sharedDispatcher()->touchesBegan(set, event);
    VXTouchDispatcher::sharedDispatcher()->touchesEnded(set, event);
    EXPECT_EQ(layer->ended, 1);
    layer->onExit();
    EXPECT_TRUE(VXTouchDispatcher::sharedDispatcher()->targetedHandlers().empty());
}

TEST_F(LayerTest, MultiplexShowsOneLayerAndRefusesBadIndexes) {
    Ref<VXLayer> a = VXLayer::node(), b = VXLayer::node(), c = VXLayer::node();
    // The multiplex starts by showing the first layer and keeps all three in its slots.
    Ref<VXLayerMultiplex> m = VXLayerMultiplex::layerWithLayers({a, b, c});
    ASSERT_TRUE(m);
    m->onEnter();
    auto shows = [&](VXLayer* l) {
        // A layer counts as shown when it is the multiplex's only child and is running.
        return m->childrenCount() == 1 && m->children()->objectAtIndex(0) == l && l->isRunning();
    };
    EXPECT_TRUE(shows(a));

    m->switchTo(2);
    EXPECT_TRUE(shows(c));
    EXPECT_EQ(m->enabledLayer(), 2u);
    // Switching removes the old layer from the children, so it stops running and loses its parent.
    EXPECT_FALSE(a->isRunning());
    EXPECT_EQ(a->parent(), nullptr);

    {
        LogCapture log;
        // An index past the last slot is logged and the shown layer stays.
        m->switchTo(3);
        EXPECT_NE(log.text().find("invalid index 3"), std::string::npos) << log.text();
    }
    EXPECT_TRUE(shows(c));

    // Releasing the shown layer drops two references to it, one as a child and one in its slot.
    // That is why the count falls by 2 and slot 2 then reads null.
    unsigned before = c->retainCount();
    m->switchToAndReleaseMe(1);
    EXPECT_TRUE(shows(b));
    EXPECT_EQ(m->layerAt(2), nullptr);
    EXPECT_EQ(c->retainCount(), before - 2) << "neither child nor slot any more";

    {
        LogCapture log;
        m->switchTo(2);
        EXPECT_NE(log.text().find("was released"), std::string::npos) << log.text();
        // Clearing the captured lines lets each `find` see only the message from the call just
        // made.
        log.lines().clear();
        m->switchToAndReleaseMe(1);
        EXPECT_NE(log.text().find("is the layer shown"), std::string::npos) << log.text();
        log.lines().clear();
        m->switchToAndReleaseMe(7);
        EXPECT_NE(log.text().find("invalid index 7"), std::string::npos) << log.text();
    }
    EXPECT_TRUE(shows(b));
    m->switchTo(0);
    EXPECT_TRUE(shows(a));
    m->onExit();

    LogCapture log;
    EXPECT_FALSE(VXLayerMultiplex::layerWithLayers({}));
    EXPECT_FALSE(VXLayerMultiplex::layerWithLayers({a, nullptr}));
    // Exactly two lines were captured: an empty list and a list with a null entry each fail and
    // log once.
    EXPECT_EQ(LogCapture::lines().size(), 2u);
}
