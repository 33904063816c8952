/*
 * Exercises VXProgressTimer against a live GL context. Each test builds a timer, mostly over the
 * four-colour quadrant texture, then sets a type and a percentage. It then checks either the
 * generated vertex list (texture coordinates, positions, colours, count) or the framebuffer pixels
 * after visiting the node. Vertices are built when the percentage is set and dropped when the type
 * or sprite changes, so the checks come after a setPercentage call. quadrants() begins a fresh
 * sprite frame before each visit, so each read shows only the node just drawn.
 */
#include "engine/extras/VXProgressTimer.h"

#include "engine/core/VXActionManager.h"
#include "engine/core/VXActionProperty.h"
#include "engine/core/VXSprite.h"
#include "tests/engine/core/SpriteTestSupport.h"

#include <cmath>

namespace {
// kNone is the transparent black that pixelAt returns where the timer drew nothing over the
// freshly begun frame.
constexpr RGBA kRed{255, 0, 0, 255}, kGreen{0, 255, 0, 255}, kBlue{0, 0, 255, 255}, kWhite{255, 255, 255, 255},
    kNone{0, 0, 0, 0};

class VXProgressTimerTest : public GLTest {
protected:
    // A timer over the quadrant texture (top-left red, top-right green, bottom-left blue,
    // bottom-right white), scaled to fill the 64 x 64 framebuffer.
    Ref<VXProgressTimer> quadrantTimer(int32_t type) {
        Ref<VXProgressTimer> timer = VXProgressTimer::progressWithTexture(quadrantTexture().get());
        timer->setType(type);
        timer->setPosition(CGPointMake(32, 32));
        // The texture's content is 16 x 16, so scale 4 makes it 64 x 64. With the centred anchor,
        // position 32, 32 lays it exactly over the framebuffer, and each quadrant covers one 32 x
        // 32 corner.
        timer->setScale(4);
        return timer;
    }
    // The centres of the quadrants as drawn: top-left, top-right, bottom-left, bottom-right.
    std::vector<RGBA> quadrants(VXNode* node) {
        beginSpriteFrame(width_, height_);
        node->visit();
        expectNoGLError();
        // Framebuffer y grows upward here, so y 48 samples the upper quadrants and y 16 the lower
        // ones. Each point is the centre of a 32 x 32 corner.
        return {pixelAt(16, 48), pixelAt(48, 48), pixelAt(16, 16), pixelAt(48, 16)};
    }
    static std::vector<CGPoint> texCoords(const VXProgressTimer& timer) {
        std::vector<CGPoint> points;
        // Collects each vertex's u, v in vertex order, so a fan can be compared point by point
        // with the expected list.
        for (const _vxV2F_C4B_T2F& v : timer.vertexData()) points.push_back(CGPointMake(v.texCoords.u, v.texCoords.v));
        return points;
    }
    static void expectNear(const std::vector<CGPoint>& got, const std::vector<CGPoint>& want) {
        // ASSERT_EQ inside a helper only returns from the helper. The size check keeps the loop
        // from indexing past the shorter list.
        ASSERT_EQ(got.size(), want.size());
        for (size_t i = 0; i < got.size(); ++i) {
            EXPECT_NEAR(got[i].x, want[i].x, 1e-5) << "vertex " << i;
            EXPECT_NEAR(got[i].y, want[i].y, 1e-5) << "vertex " << i;
        }
    }
};
}  // namespace

TEST_F(VXProgressTimerTest, NewTimerBuildsNothingUntilAPercentageOtherThanZero) {
    Ref<VXProgressTimer> timer = quadrantTimer(kVXProgressTimerTypeRadialCW);
    EXPECT_EQ(timer->contentSize(), CGSizeMake(16, 16));
    EXPECT_EQ(timer->anchorPoint(), CGPointMake(0.5f, 0.5f));
    timer->setPercentage(0);
    // Zero percent leaves the vertex list empty, so visiting draws nothing and every quadrant
    // stays kNone.
    EXPECT_TRUE(timer->vertexData().empty());
    EXPECT_EQ(quadrants(timer.get()), (std::vector<RGBA>{kNone, kNone, kNone, kNone}));
}

TEST_F(VXProgressTimerTest, PercentageIsClampedToZeroToHundred) {
    Ref<VXProgressTimer> timer = quadrantTimer(kVXProgressTimerTypeRadialCCW);
    timer->setPercentage(150);
    EXPECT_EQ(timer->percentage(), 100);
    timer->setPercentage(-5);
    EXPECT_EQ(timer->percentage(), 0);
}

TEST_F(VXProgressTimerTest, RadialFanVertices) {
    // Texture coordinates run with v pointing down, so top (0.5, 0) is twelve o'clock and (0, 0)
    // is the top-left corner.
    const CGPoint m{0.5f, 0.5f}, top{0.5f, 0};
    struct Case {
        int32_t type;
        float percent;
        std::vector<CGPoint> texCoords;
    } cases[] = {
        // Counter-clockwise a quarter: the midpoint, twelve o'clock, the top-left corner, the left edge's middle.
        {kVXProgressTimerTypeRadialCCW, 25, {m, top, {0, 0}, {0, 0.5f}}},
        // Clockwise a quarter: through the top-right corner to the right edge's middle.
        {kVXProgressTimerTypeRadialCW, 25, {m, top, {1, 0}, {1, 0.5f}}},
        // Full: every corner and twelve o'clock again.
        {kVXProgressTimerTypeRadialCCW, 100, {m, top, {0, 0}, {0, 1}, {1, 1}, {1, 0}, top}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << c.type << " at " << c.percent);
        Ref<VXProgressTimer> timer = quadrantTimer(c.type);
        timer->setPercentage(c.percent);
        expectNear(texCoords(*timer), c.texCoords);
        // The count is the centre, twelve o'clock, each corner passed, then the sweep's end point.
        // At 100 percent that is 1 + 1 + 4 + 1 = 7.
        EXPECT_EQ(timer->vertexDataCount(), static_cast<int32_t>(c.texCoords.size()));
    }
    // Positions are the texture points in pixels with v pointing down: the midpoint of the 16 x 16 picture.
    Ref<VXProgressTimer> timer = quadrantTimer(kVXProgressTimerTypeRadialCCW);
    timer->setPercentage(25);
    // Vertex 2 is texture point (0, 0). With v pointing down it lands at x 0, y 16, the top of the
    // 16 x 16 picture, while the centre vertex sits at x 8.
    EXPECT_FLOAT_EQ(timer->vertexData()[2].vertices.x, 0);
    EXPECT_FLOAT_EQ(timer->vertexData()[2].vertices.y, 16);
    EXPECT_FLOAT_EQ(timer->vertexData()[0].vertices.x, 8);
}

TEST_F(VXProgressTimerTest, SweepPassingACornerGrowsTheFanAndKeepsItsLastVertexCurrent) {
    Ref<VXProgressTimer> timer = quadrantTimer(kVXProgressTimerTypeRadialCW);
    // 5 percent is 18 degrees clockwise from twelve o'clock, short of the top-right corner at 45
    // degrees. The fan is therefore centre, twelve o'clock and the sweep point.
    timer->setPercentage(5);
    EXPECT_EQ(timer->vertexDataCount(), 3);
    timer->setPercentage(10);
    EXPECT_EQ(timer->vertexDataCount(), 3);
    EXPECT_GT(timer->vertexData()[2].texCoords.u, 0.5f + 0.3f);  // tan(36 deg) / 2 past twelve o'clock
    timer->setPercentage(70);
    // 70 percent is 252 degrees, past the corners at 45, 135 and 225 degrees, giving 2 + 3 + 1
    // vertices.
    EXPECT_EQ(timer->vertexDataCount(), 6);  // past three corners
    timer->setPercentage(10);
    // Going back to 10 percent shrinks the fan to three vertices again. 36 degrees is pi / 5, so
    // the end point lies on the top edge at u = 0.5 + 0.5 tan(36 deg), about 0.863.
    expectNear(texCoords(*timer), {{0.5f, 0.5f}, {0.5f, 0}, {0.5f + 0.5f * std::tan(float(M_PI) / 5), 0}});
}

TEST_F(VXProgressTimerTest, ShowsTheSweptOrBarredPartOfThePicture) {
    struct Case {
        int32_t type;
        float percent;
        bool flipY;
        std::vector<RGBA> shown;  // top-left, top-right, bottom-left, bottom-right
    } cases[] = {
        {kVXProgressTimerTypeRadialCW, 25, false, {kNone, kGreen, kNone, kNone}},
        {kVXProgressTimerTypeRadialCCW, 25, false, {kRed, kNone, kNone, kNone}},
        {kVXProgressTimerTypeRadialCW, 50, false, {kNone, kGreen, kNone, kWhite}},
        {kVXProgressTimerTypeRadialCW, 75, false, {kNone, kGreen, kBlue, kWhite}},
        {kVXProgressTimerTypeRadialCCW, 100, false, {kRed, kGreen, kBlue, kWhite}},
        // Upside down in the same sweep: the top right now shows the bottom right's white.
        {kVXProgressTimerTypeRadialCW, 25, true, {kNone, kWhite, kNone, kNone}},
        {kVXProgressTimerTypeHorizontalBarLR, 50, false, {kRed, kNone, kBlue, kNone}},
        {kVXProgressTimerTypeHorizontalBarRL, 50, false, {kNone, kGreen, kNone, kWhite}},
        {kVXProgressTimerTypeVerticalBarBT, 50, false, {kNone, kNone, kBlue, kWhite}},
        {kVXProgressTimerTypeVerticalBarTB, 50, false, {kRed, kGreen, kNone, kNone}},
        {kVXProgressTimerTypeVerticalBarBT, 50, true, {kNone, kNone, kRed, kGreen}},
        {kVXProgressTimerTypeHorizontalBarLR, 100, false, {kRed, kGreen, kBlue, kWhite}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << c.type << " at " << c.percent << (c.flipY ? " flipped" : ""));
        Ref<VXProgressTimer> timer = quadrantTimer(c.type);
        // The flip is set before setPercentage, so the vertices built by that call are the ones
        // drawn.
        timer->sprite()->setFlipY(c.flipY);
        timer->setPercentage(c.percent);
        EXPECT_EQ(quadrants(timer.get()), c.shown);
    }
}

TEST_F(VXProgressTimerTest, BarWithPartlyUsedTextureStopsAtTheUsedFraction) {
    // 100 x 50 pixels in a 128 x 64 texture: maxS = 0.78125, maxT = 0.78125.
    Ref<VXTexture2D> texture = textureWithPixels(100, 50, std::vector<uint8_t>(100 * 50 * 4, 255), true);
    Ref<VXProgressTimer> timer = VXProgressTimer::progressWithTexture(texture.get());
    timer->setType(kVXProgressTimerTypeHorizontalBarLR);
    timer->setPercentage(50);
    const auto& v = timer->vertexData();
    ASSERT_EQ(v.size(), 4u);
    // Half of the used width gives u = 0.78125 / 2 = 0.390625, and the bottom vertex's v reaches
    // maxT rather than 1.
    EXPECT_FLOAT_EQ(v[2].texCoords.u, 0.78125f / 2);
    EXPECT_FLOAT_EQ(v[3].texCoords.v, 0.78125f);
    EXPECT_FLOAT_EQ(v[2].vertices.x, 50);  // half of the 100 pixels
    EXPECT_FLOAT_EQ(v[3].vertices.y, 0);
    // Positions use the 100 x 50 content, not the 128 x 64 texture. Vertex 0 is at the top, y 50,
    // and vertex 3, with v = maxT, is at y 0.
    EXPECT_FLOAT_EQ(v[0].vertices.y, 50);
}

TEST_F(VXProgressTimerTest, ChangingTypeOrSpriteDropsTheVerticesUntilTheNextUpdate) {
    Ref<VXProgressTimer> timer = quadrantTimer(kVXProgressTimerTypeRadialCW);
    timer->setPercentage(50);
    // Changing the type discards the 50 percent fan instead of reshaping it. The next
    // setPercentage builds a four-vertex bar.
    timer->setType(kVXProgressTimerTypeHorizontalBarLR);
    EXPECT_TRUE(timer->vertexData().empty());
    timer->setPercentage(60);
    EXPECT_EQ(timer->vertexDataCount(), 4);
    // Replacing the sprite also empties the vertices, even though the texture is the same.
    timer->setSprite(VXSprite::spriteWithTexture(quadrantTexture().get()).get());
    EXPECT_TRUE(timer->vertexData().empty());
}

TEST_F(VXProgressTimerTest, VertexColourTakesSpriteColourAndOpacity) {
    Ref<VXProgressTimer> premultiplied = quadrantTimer(kVXProgressTimerTypeRadialCW);
    premultiplied->sprite()->setOpacity(128);
    premultiplied->setPercentage(30);
    // On the quadrant texture the colour channels scale with opacity: white at opacity 128 gives
    // 128 in every channel.
    EXPECT_EQ(premultiplied->vertexData()[0].colors, ccc4(128, 128, 128, 128));

    Ref<VXTexture2D> straight = solidTexture(16, 16, ccc4(255, 255, 255, 255), false);
    Ref<VXProgressTimer> timer = VXProgressTimer::progressWithTexture(straight.get());
    timer->sprite()->setColor(ccc3(200, 100, 50));
    timer->sprite()->setOpacity(128);
    timer->setType(kVXProgressTimerTypeVerticalBarTB);
    timer->setPercentage(30);
    // On the texture made with false as its last argument, the sprite colour stays unscaled and
    // only alpha takes the opacity. Every bar vertex is therefore 200, 100, 50, 128.
    for (const _vxV2F_C4B_T2F& v : timer->vertexData()) EXPECT_EQ(v.colors, ccc4(200, 100, 50, 128));
}

TEST_F(VXProgressTimerTest, ProgressActionDrivesThePercentage) {
    Ref<VXProgressTimer> timer = quadrantTimer(kVXProgressTimerTypeRadialCW);
    Ref<VXProgressFromTo> action = VXProgressFromTo::actionWithDuration(2, 100, 0);
    action->startWithTarget(timer.get());
    // update takes the elapsed fraction. A quarter of the way from 100 to 0 is 100 - 25 = 75, a
    // clockwise sweep covering every quadrant but the top-left.
    action->update(0.25f);
    EXPECT_FLOAT_EQ(timer->percentage(), 75);
    EXPECT_EQ(quadrants(timer.get()), (std::vector<RGBA>{kNone, kGreen, kBlue, kWhite}));
}
