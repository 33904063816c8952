/*
 * Exercises FrameUtil's animation builders, hit tests and geometry helpers against real textures.
 * The fixture writes solid PNGs whose width equals their file number, so fileNumbers reads which
 * file each frame came from out of its rect width. Builders either load files or look names up in
 * the shared sprite-frame cache. Both caches are purged after each test so no texture carries
 * over. Hit tests take GL points, and touchAt flips y into top-left touch coordinates of a 480 x
 * 320 view.
 */
#include "game/FrameUtil.h"

#include "engine/core/VXDirector.h"
#include "engine/core/VXSprite.h"
#include "engine/core/VXSpriteFrameCache.h"
#include "engine/core/VXTextureCache.h"
#include "platform/Bundle.h"
#include "platform/UITouch.h"
#include "tests/engine/core/SpriteTestSupport.h"
#include "tests/platform/PlatformTestSupport.h"
#include "tests/support/TextureFixtures.h"

#include <QImage>

#include <cfloat>
#include <cmath>
#include <numbers>

namespace {
// Frame files f1.png .. f5.png in a temporary folder; file i is i pixels wide, so a frame's rect
// tells which file it shows.
class FrameUtilTest : public GLTest {
protected:
    void SetUp() override {
        GLTest::SetUp();
        // File i is i pixels wide and 2 high, so f3.png gives a frame rect 3 wide.
        for (int i = 1; i <= 5; ++i) dir.writeSolidPNG("f" + std::to_string(i) + ".png", i, 2, 255, 0, 0);
        pattern = dir.path("f%d.png");
        // Sets GL space to 480 x 320, the height touchAt flips against.
        VXDirector::sharedDirector()->reshapeProjection(CGSizeMake(480, 320));
    }
    void TearDown() override {
        // Purged before the GL teardown so no texture outlives the context, and the next test
        // starts with empty caches.
        VXSpriteFrameCache::purgeSharedSpriteFrameCache();
        VXTextureCache::purgeSharedTextureCache();
        GLTest::TearDown();
    }

    // The file number each frame shows (its width), 0 for a frame without texture.
    static std::vector<int> fileNumbers(VXAnimate* animate) {
        std::vector<int> numbers;
        for (const Ref<VXSpriteFrame>& f : animate->animation()->frames())
            numbers.push_back(f->texture() ? int(f->rect().size.width) : 0);
        return numbers;
    }
    // A touch at a point of GL space (origin bottom-left, 480 x 320).
    static Ref<UITouch> touchAt(CGPoint gl) {
        // For example, GL (100, 100) becomes touch point (100, 220).
        CGPoint ui = CGPointMake(gl.x, 320 - gl.y);
        return makeRef<UITouch>(nullptr, ui, ui, 0.0, 1u);
    }

    TempFolder dir;
    std::string pattern;
};
}  // namespace

// An empty animation is expected to last FLT_EPSILON rather than 0, while missing files still
// count toward the duration: two frames of 0.1 s give 0.2 s.
TEST_F(FrameUtilTest, BuildersPlayTheirFramesInOrder) {
    struct Case {
        const char* name;
        Ref<VXAnimate> animate;
        std::vector<int> files;
        float duration;
    } cases[] = {
        {"1..n", FrameUtil::getAnimation(pattern, 3, 0.25f), {1, 2, 3}, 0.75f},
        {"n..1", FrameUtil::getFanAnimation(pattern, 4, 0.25f), {4, 3, 2, 1}, 1},
        {"fan of one", FrameUtil::getFanAnimation(pattern, 1, 0.3f), {1}, 0.3f},
        {"first..last", FrameUtil::getAnimation(pattern, 2, 5, 0.5f), {2, 3, 4, 5}, 2},
        {"repeat", FrameUtil::getRepAnimation(dir.path("f2.png"), 3, 0.2f), {2, 2, 2}, 0.6f},
        {"count 0", FrameUtil::getAnimation(pattern, 0, 0.3f), {}, FLT_EPSILON},
        {"fan count -1", FrameUtil::getFanAnimation(pattern, -1, 0.3f), {}, FLT_EPSILON},
        {"last below first", FrameUtil::getAnimation(pattern, 4, 2, 0.3f), {}, FLT_EPSILON},
        {"repeat 0", FrameUtil::getRepAnimation(dir.path("f2.png"), 0, 0.3f), {}, FLT_EPSILON},
        {"missing files", FrameUtil::getAnimation(dir.path("g%d.png"), 2, 0.1f), {0, 0}, 0.2f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(c.animate);
        EXPECT_EQ(fileNumbers(c.animate), c.files);
        EXPECT_FLOAT_EQ(c.animate->duration(), c.duration);
        EXPECT_TRUE(c.animate->restoreOriginalFrame());
    }
}

TEST_F(FrameUtilTest, BuildersShareTexturesThroughTheCache) {
    auto repeat = FrameUtil::getRepAnimation(dir.path("f2.png"), 3, 0.2f);
    auto again = FrameUtil::getAnimation(pattern, 2, 2, 0.2f);
    const auto& frames = repeat->animation()->frames();
    EXPECT_EQ(frames[0]->texture(), frames[2]->texture());
    EXPECT_EQ(again->animation()->frames()[0]->texture(), frames[0]->texture());
    // f2.png is 2 x 2, so its full rect is expected.
    EXPECT_EQ(frames[0]->rect(), CGRectMake(0, 0, 2, 2));
}

TEST_F(FrameUtilTest, PatternsOtherThanOneIntegerAreTakenLiterally) {
    LogCapture logs;
    // Only a pattern with a single integer conversion is formatted; %s%d is logged and used as a
    // literal file name that does not exist.
    auto animate = FrameUtil::getAnimation(dir.path("f%s%d.png"), 2, 0.1f);
    EXPECT_EQ(fileNumbers(animate), (std::vector<int>{0, 0}));
    EXPECT_NE(logs.text().find("is not a frame pattern"), std::string::npos);
    // A width flag on the integer is still accepted, and f%1d.png with 1 gives f1.png.
    EXPECT_EQ(fileNumbers(FrameUtil::getAnimation(dir.path("f%1d.png"), 1, 0.1f)), (std::vector<int>{1}));
}

TEST_F(FrameUtilTest, CacheBuildersLookFramesUpByName) {
    VXSpriteFrameCache* cache = VXSpriteFrameCache::sharedSpriteFrameCache();
    Ref<VXTexture2D> texture = solidTexture(8, 8, {255, 0, 0, 255});
    // All three frames share one 8 x 8 texture, and frame i's rect is i wide, so widths identify
    // the names.
    for (int i = 1; i <= 3; ++i) cache->addSpriteFrame(VXSpriteFrame::frameWithTexture(texture, CGRectMake(0, 0, float(i), 1)), "s" + std::to_string(i));
    LogCapture logs;
    EXPECT_EQ(fileNumbers(FrameUtil::getFanAnimation2("s%d", 3, 0.1f)), (std::vector<int>{3, 2, 1}));
    EXPECT_EQ(fileNumbers(FrameUtil::getAnimation2("s%d", 2, 4, 0.1f)), (std::vector<int>{2, 3}));  // s4 skipped
    EXPECT_EQ(fileNumbers(FrameUtil::getRepAnimation2("s2", 2, 0.1f)), (std::vector<int>{2, 2}));
    EXPECT_EQ(fileNumbers(FrameUtil::getAnimation2("s%d", 1, 0.1f)), (std::vector<int>{1}));
    // The only name not in the cache is s4, so exactly one log line is expected across all four
    // builders.
    EXPECT_EQ(logs.lines().size(), 1u);
}

TEST_F(FrameUtilTest, HitTestTakesMinimumEdgesInAndMaximumEdgesOut) {
    // A 20 x 10 picture centred on (100, 100): x in [90, 110), y in [95, 105).
    Ref<VXSprite> sprite = VXSprite::spriteWithTexture(solidTexture(32, 16, {0, 0, 255, 255}), CGRectMake(0, 0, 20, 10));
    sprite->setPosition(CGPointMake(100, 100));
    Ref<VXSprite> shifted = VXSprite::spriteWithTexture(solidTexture(32, 16, {0, 0, 255, 255}), CGRectMake(0, 0, 20, 10));
    shifted->setAnchorPoint(CGPointZero);
    shifted->setPosition(CGPointMake(100, 100));  // drawn over [100, 120) x [100, 110)
    Ref<VXSprite> empty = VXSprite::node();
    empty->setPosition(CGPointMake(100, 100));
    struct Case {
        VXSprite* sprite;
        CGPoint gl;
        bool hit;
    } cases[] = {
        {sprite, {100, 100}, true},  {sprite, {90, 100}, true},     {sprite, {100, 95}, true},
        {sprite, {90, 95}, true},    {sprite, {110, 100}, false},   {sprite, {100, 105}, false},
        {sprite, {109.5f, 104.5f}, true}, {sprite, {89.5f, 100}, false}, {sprite, {100, 94.5f}, false},
        {shifted, {100, 100}, true}, {shifted, {115, 105}, false},  // the rect stays centred on the anchor
        {empty, {100, 100}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.gl.x << ", " << c.gl.y);
        EXPECT_EQ(FrameUtil::isTouchInSprite(c.sprite, touchAt(c.gl)), c.hit);
        EXPECT_EQ(FrameUtil::isPointInSprite(c.sprite, c.gl), c.hit);
    }
    EXPECT_FALSE(FrameUtil::isTouchInSprite(nullptr, touchAt({100, 100})));
    // With a rectangle given, only its size counts.
    EXPECT_TRUE(FrameUtil::isTouchInSprite(sprite, touchAt({80, 100}), CGRectMake(500, 500, 40, 2)));
    EXPECT_FALSE(FrameUtil::isTouchInSprite(sprite, touchAt({100, 101}), CGRectMake(0, 0, 40, 2)));
}

TEST_F(FrameUtilTest, PixelHitTestReadsTheNamedImage) {
    QImage image(4, 2, QImage::Format_RGBA8888);
    image.fill(Qt::transparent);
    image.setPixelColor(0, 0, Qt::red);  // top-left pixel only
    TempFolder bundleDir;
    bundleDir.writeImage("shape.png", image);
    // Points the main bundle at the temporary folder; the reset makes the bundle read the variable
    // again, and the reset at the end stops later tests from seeing the folder.
    ScopedEnv env("APPBOX_BUNDLE", bundleDir.path(""));
    Bundle::resetMainBundle();
    Ref<VXSprite> sprite = VXSprite::spriteWithTexture(solidTexture(4, 2, {0, 0, 255, 255}));
    sprite->setPosition(CGPointMake(100, 100));  // spans [98, 102) x [99, 101)
    // The point is in sprite space with y up, so (0.5, 1.5) is the image's top row and finds the
    // red pixel, while (0.5, 0.5) is the bottom row and transparent.
    EXPECT_TRUE(FrameUtil::isTouchInSprite2(sprite, CGPointMake(0.5f, 1.5f), "shape.png"));
    EXPECT_FALSE(FrameUtil::isTouchInSprite2(sprite, CGPointMake(0.5f, 0.5f), "shape.png"));
    // GL (98.5, 100.5) lands at sprite point (0.5, 1.5), the red pixel; 101.5 maps to x 3.5, which
    // is transparent.
    EXPECT_TRUE(FrameUtil::isTouchInSprite2(sprite, touchAt({98.5f, 100.5f}), "shape.png"));
    EXPECT_FALSE(FrameUtil::isTouchInSprite2(sprite, touchAt({101.5f, 100.5f}), "shape.png"));
    EXPECT_FALSE(FrameUtil::isTouchInSprite2(sprite, CGPointMake(0.5f, 1.5f), "absent.png"));
    Bundle::resetMainBundle();
}

TEST_F(FrameUtilTest, DistanceAndAngle) {
    EXPECT_FLOAT_EQ(FrameUtil::distanceBetweenPoints(CGPointMake(1, 1), CGPointMake(4, 5)), 5);
    const float pi = std::numbers::pi_v<float>;
    struct Case {
        int x, y;
        float angle;
    } cases[] = {{5, 0, 0}, {1, 1, pi / 4}, {0, 3, pi / 2}, {-1, 1, 3 * pi / 4}, {-2, 0, pi},
                 {-1, -1, 5 * pi / 4}, {0, -3, 3 * pi / 2}, {1, -1, 7 * pi / 4}, {0, 0, 0}};
    // The angle of (x1 - x2, y1 - y2) in [0, 2π); the offsets by (10, 20) show only the difference
    // counts, and equal points give 0.
    for (const Case& c : cases) EXPECT_FLOAT_EQ(FrameUtil::getAngle(c.x + 10, c.y + 20, 10, 20), c.angle) << c.x << "," << c.y;
}
