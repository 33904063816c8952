#include "engine/extras/VXMotionStreak.h"
#include "engine/extras/VXRibbon.h"

#include "engine/core/VXDirector.h"
#include "engine/core/VXTextureCache.h"
#include "tests/engine/core/SpriteTestSupport.h"
#include "tests/support/TextureFixtures.h"

#include <cmath>
#include <cstdlib>

namespace {
class RibbonTest : public GLTest {
protected:
    void SetUp() override {
        GLTest::SetUp();
        useFramebuffer(64, 32);
        white_ = folder_.writeSolidPNG("white.png", 8, 8, 255, 255, 255);
    }
    void TearDown() override {
        VXDirector::sharedDirector()->end();
        GLTest::TearDown();
    }
    Ref<VXRibbon> ribbon(float width = 8, float length = 32, float fade = 1) {
        return VXRibbon::ribbonWithWidth(width, white_, length, ccc4(255, 255, 255, 255), fade);
    }
    // Draws the ribbon over black and answers the red channel at (x, y).
    int redAt(VXRibbon* r, int x, int y) {
        beginSpriteFrame(width_, height_);
        r->visit();
        expectNoGLError();
        return pixelAt(x, y).r;
    }

    TempFolder folder_;
    std::string white_;
};

// Vertex v (0 or 1) of point i of a segment.
CGPoint vertex(const VXRibbonSegment& s, uint32_t i, int v) { return CGPointMake(s.verts[i * 6 + v * 3], s.verts[i * 6 + v * 3 + 1]); }
void expectNear(CGPoint got, CGPoint want) {
    EXPECT_NEAR(got.x, want.x, 1e-4);
    EXPECT_NEAR(got.y, want.y, 1e-4);
}
}  // namespace

TEST_F(RibbonTest, TheSecondPointMakesTheFirstQuadAcrossTheDirectionOfTravel) {
    Ref<VXRibbon> r = ribbon(4, 32);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->contentSizeInPixels(), CGSizeMake(8, 8));
    r->addPointAt(CGPointMake(0, 0), 4);
    const VXRibbonSegment& seg = *r->segments().front();
    EXPECT_EQ(seg.end, 0u);
    r->addPointAt(CGPointMake(16, 0), 4);
    ASSERT_EQ(seg.end, 2u);
    expectNear(vertex(seg, 0, 0), CGPointMake(0, 2));
    expectNear(vertex(seg, 0, 1), CGPointMake(0, -2));
    expectNear(vertex(seg, 1, 0), CGPointMake(16, 2));
    expectNear(vertex(seg, 1, 1), CGPointMake(16, -2));
    // 16 pixels of a 32-pixel texture length advance v by a half per point.
    EXPECT_FLOAT_EQ(seg.coords[1], 0);
    EXPECT_FLOAT_EQ(seg.coords[5], 0.5f);
    r->addPointAt(CGPointMake(32, 0), 4);
    EXPECT_FLOAT_EQ(seg.coords[9], 1.0f);
    EXPECT_FLOAT_EQ(seg.coords[8], 0);
    EXPECT_FLOAT_EQ(seg.coords[10], 1);
}

TEST_F(RibbonTest, PointsFadeOverTheFadeTimeAndLeaveTheStripOnceFaded) {
    Ref<VXRibbon> r = ribbon();
    r->addPointAt(CGPointMake(8, 16), 8);
    r->addPointAt(CGPointMake(56, 16), 8);
    // Before the first update the strip has the colour's own alpha.
    EXPECT_GE(redAt(r, 32, 16), 254);
    EXPECT_EQ(redAt(r, 32, 24), 0);  // outside the 8-point strip
    struct Step {
        float dt;
        int alpha;
    } steps[] = {{0.25f, 191}, {0.25f, 127}};
    for (const Step& s : steps) {
        r->update(s.dt);
        EXPECT_LE(std::abs(redAt(r, 32, 16) - s.alpha), 2) << "at " << r->curTime();
        EXPECT_EQ(r->segments().front()->colors[3], s.alpha);
    }
    r->update(0.51f);
    EXPECT_EQ(redAt(r, 32, 16), 0);
    EXPECT_EQ(r->segments().front()->begin, 2u);
}

TEST_F(RibbonTest, FullSegmentsAreFollowedByJoinedOnesAndReusedOnceFaded) {
    Ref<VXRibbon> r = ribbon(4, 32, 1);
    for (int i = 0; i < 50; ++i) r->addPointAt(CGPointMake(float(i), 0), 4);
    ASSERT_EQ(r->segments().size(), 1u);
    Ref<VXRibbonSegment> first = r->segments().front();
    EXPECT_EQ(first->end, 50u);
    r->addPointAt(CGPointMake(50, 0), 4);  // the 51st point
    ASSERT_EQ(r->segments().size(), 2u);
    const VXRibbonSegment& second = *r->segments().back();
    EXPECT_EQ(second.end, 2u);
    expectNear(vertex(second, 0, 0), vertex(*first, 49, 0));
    expectNear(vertex(second, 0, 1), vertex(*first, 49, 1));
    EXPECT_FLOAT_EQ(second.coords[1], first->coords[49 * 4 + 1]);

    // Every point of the first segment fades; a draw walks it to the end, the next marks it finished,
    // and the next point sets it aside.
    r->update(2);
    redAt(r, 0, 0);
    EXPECT_EQ(first->begin, 50u);
    redAt(r, 0, 0);
    EXPECT_TRUE(first->finished);
    r->addPointAt(CGPointMake(51, 0), 4);
    ASSERT_EQ(r->segments().size(), 1u);
    ASSERT_EQ(r->deletedSegments().size(), 1u);
    EXPECT_EQ(r->deletedSegments().front(), first);
    // Filling the second segment takes the set-aside one again, emptied and joined.
    for (int i = 52; r->segments().back()->end < 50; ++i) r->addPointAt(CGPointMake(float(i), 0), 4);
    r->addPointAt(CGPointMake(200, 0), 4);
    EXPECT_EQ(r->segments().back(), first);
    EXPECT_EQ(first->end, 2u);
    EXPECT_EQ(first->begin, 0u);
    EXPECT_FALSE(first->finished);
    EXPECT_TRUE(r->deletedSegments().empty());
}

TEST_F(RibbonTest, MotionStreakAddsAPointOnlyWhenTheNodeMovedFurtherThanItsThreshold) {
    Ref<VXNode> parent = VXNode::node();
    parent->setPosition(CGPointMake(100, 0));
    Ref<VXMotionStreak> streak = VXMotionStreak::streakWithFade(1, 5, white_, 4, 32, ccc4(255, 255, 255, 255));
    ASSERT_TRUE(streak);
    parent->addChild(streak);
    const VXRibbonSegment& seg = *streak->ribbon()->segments().front();

    streak->update(0.1f);  // world (100, 0): the first point, which draws nothing yet
    EXPECT_EQ(streak->ribbon()->position(), CGPointMake(-100, 0));
    for (int i = 1; i <= 3; ++i) {
        streak->setPosition(CGPointMake(10.0f * float(i), 0));
        streak->update(0.1f);
    }
    EXPECT_EQ(seg.end, 4u);  // a point every frame: the first pair, then one per move
    for (int i = 0; i < 3; ++i) {
        streak->setPosition(CGPointMake(30 + 1.5f * float(i + 1), 0));  // 4.5 points at most: under 5
        streak->update(0.1f);
    }
    EXPECT_EQ(seg.end, 4u);
    EXPECT_FLOAT_EQ(streak->ribbon()->curTime(), 0.7f);
    EXPECT_EQ(streak->ribbon()->position(), CGPointMake(-134.5f, 0));
    EXPECT_EQ(streak->texture(), streak->ribbon()->texture());
}
