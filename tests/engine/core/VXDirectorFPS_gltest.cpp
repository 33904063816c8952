#include "engine/core/VXDirector.h"

#include "engine/core/VXLabelAtlas.h"
#include "engine/core/VXScene.h"
#include "engine/core/VXTexture2D.h"
#include "tests/support/GLFixture.h"

#include <cstdint>

namespace {
// The director drawing into the test framebuffer with a clock the test advances.
class FrameCounterTest : public GLTest {
protected:
    void SetUp() override {
        GLTest::SetUp();
        useFramebuffer(96, 64);
        director->setClock([this](VXTimeVal& t) {
            t.tv_sec = static_cast<int32_t>(micros / 1000000);
            t.tv_usec = static_cast<int32_t>(micros % 1000000);
            return true;
        });
        director->reshapeProjection(CGSizeMake(96, 64));
        director->setProjection(kVXDirectorProjection2D);
        director->setGLDefaultValues();
        director->setAlphaBlending(true);
        director->setDepthTest(false);
        director->runWithScene(VXScene::node());
    }
    void TearDown() override {
        director->end();
        director->setClock(nullptr);  // it reads this fixture
        GLTest::TearDown();
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            micros += 16667;
            director->drawScene();
        }
    }
    // Whether any pixel of the block is lit (the character map draws light glyphs).
    bool inkIn(int x, int y, int w, int h) const {
        for (const RGBA& p : readPixels(x, y, w, h))
            if (p.r > 100) return true;
        return false;
    }
    VXDirectorIOS* director = VXDirector::sharedDirector();
    int64_t micros = 1000000000;
};
}  // namespace

TEST_F(FrameCounterTest, LabelIsMadeInRGBA4444WithTheCounterOff) {
    VXLabelAtlas* label = director->FPSLabel();
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->string(), "00.0");
    EXPECT_EQ(label->texture()->pixelFormat(), VXTexture2DPixelFormat::RGBA4444);
    EXPECT_EQ(VXTexture2D::defaultAlphaPixelFormat(), VXTexture2DPixelFormat::RGBA8888);
    EXPECT_EQ(label->contentSize(), CGSizeMake(64, 24));
    frames(13);
    EXPECT_EQ(label->string(), "00.0");  // not counting while off
    EXPECT_FALSE(inkIn(0, 0, 96, 64));
}

TEST_F(FrameCounterTest, SteadySixtyFramesASecondShowsSixtyInTheBottomLeftCorner) {
    director->setDisplayFPS(true);
    frames(5);  // less than a tenth of a second: the label keeps its text
    EXPECT_EQ(director->FPSLabel()->string(), "00.0");
    frames(8);
    VXLabelAtlas* label = director->FPSLabel();
    EXPECT_EQ(label->string(), "60.0");
    EXPECT_EQ(label->quadsToDraw(), 4u);
    // "6", "0", ".", "0" are cells 8, 2, 0, 2 of the map counted from '.'.
    const _vxV3F_C4B_T2F_Quad* quads = label->textureAtlas()->quads();
    float cell = 16.0f / label->texture()->pixelsWide();
    const int cells[] = {8, 2, 0, 2};
    for (int i = 0; i < 4; ++i) EXPECT_FLOAT_EQ(quads[i].bl.texCoords.u, cells[i] * cell) << i;
    EXPECT_TRUE(inkIn(0, 0, 16, 24));    // the "6"
    EXPECT_TRUE(inkIn(48, 0, 16, 24));   // the last "0"
    EXPECT_FALSE(inkIn(0, 26, 96, 38));  // nothing above the label
    EXPECT_FALSE(inkIn(66, 0, 30, 24));  // nor right of its four cells
    frames(7);
    EXPECT_EQ(label->string(), "60.0");
}
