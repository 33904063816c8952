#include "engine/core/VXTextureAtlas.h"

#include "tests/engine/core/SpriteTestSupport.h"

namespace {
constexpr _vxColor4B kRed{255, 0, 0, 255};
constexpr _vxColor4B kGreen{0, 255, 0, 255};
constexpr _vxColor4B kBlue{0, 0, 255, 255};

class VXTextureAtlasTest : public GLTest {
protected:
    void SetUp() override {
        GLTest::SetUp();
        white_ = solidTexture(2, 2, {255, 255, 255, 255});
    }

    Ref<VXTextureAtlas> atlas(uint32_t capacity) { return VXTextureAtlas::textureAtlasWithTexture(white_, capacity); }

    // The address of a quad that lives until the end of the full expression.
    static const _vxV3F_C4B_T2F_Quad* ptr(const _vxV3F_C4B_T2F_Quad& q) { return &q; }

    // A quad told apart from others by its x coordinate.
    static _vxV3F_C4B_T2F_Quad marked(float x) { return colouredQuad(x, 0, 1, 1, kRed); }

    // The x marks of the quads in use.
    static std::vector<float> marks(VXTextureAtlas* a) {
        std::vector<float> out;
        for (uint32_t i = 0; i < a->totalQuads(); ++i) out.push_back(a->quads()[i].bl.vertices.x);
        return out;
    }

    void draw(VXTextureAtlas* a, uint32_t n, uint32_t start) {
        beginSpriteFrame(width_, height_);
        a->drawNumberOfQuads(n, start);
        expectNoGLError();
    }

    Ref<VXTexture2D> white_;
};
}  // namespace

TEST_F(VXTextureAtlasTest, InsertRemoveMoveAndUpdateKeepTheSlotsInOrder) {
    Ref<VXTextureAtlas> a = atlas(8);
    for (float x : {1, 2, 3, 4}) a->insertQuad(ptr(marked(x)) /* A B C D */, a->totalQuads());
    EXPECT_EQ(marks(a), (std::vector<float>{1, 2, 3, 4}));

    a->insertQuadFromIndex(0, 3);
    EXPECT_EQ(marks(a), (std::vector<float>{2, 3, 4, 1}));
    a->insertQuadFromIndex(3, 0);
    EXPECT_EQ(marks(a), (std::vector<float>{1, 2, 3, 4}));

    a->insertQuad(ptr(marked(9)), 1);
    EXPECT_EQ(marks(a), (std::vector<float>{1, 9, 2, 3, 4}));
    a->removeQuadAtIndex(1);
    a->removeQuadAtIndex(3);  // the last one: nothing moves
    EXPECT_EQ(marks(a), (std::vector<float>{1, 2, 3}));

    // Updating past the quads in use extends them; the slots between keep what they held, here
    // never-used slots, which start zeroed.
    Ref<VXTextureAtlas> fresh = atlas(8);
    fresh->updateQuad(ptr(marked(1)), 0);
    fresh->updateQuad(ptr(marked(2)), 1);
    fresh->updateQuad(ptr(marked(7)), 5);
    EXPECT_EQ(fresh->totalQuads(), 6u);
    EXPECT_EQ(marks(fresh), (std::vector<float>{1, 2, 0, 0, 0, 7}));
    for (uint32_t i = 2; i < 5; ++i) EXPECT_EQ(fresh->quads()[i], _vxV3F_C4B_T2F_Quad{}) << "slot " << i;
}

TEST_F(VXTextureAtlasTest, ResizeKeepsQuadsAndZeroesNewSlots) {
    Ref<VXTextureAtlas> a = atlas(4);
    for (float x : {1, 2, 3, 4}) a->updateQuad(ptr(marked(x)), a->totalQuads());
    a->removeQuadAtIndex(3);  // slot 3 still holds D's bytes beyond the quads in use

    EXPECT_TRUE(a->resizeCapacity(4));
    EXPECT_EQ(a->capacity(), 4u);
    EXPECT_EQ(marks(a), (std::vector<float>{1, 2, 3}));

    ASSERT_TRUE(a->resizeCapacity(2));
    EXPECT_EQ(a->capacity(), 2u);
    EXPECT_EQ(marks(a), (std::vector<float>{1, 2}));

    ASSERT_TRUE(a->resizeCapacity(10));
    EXPECT_EQ(marks(a), (std::vector<float>{1, 2}));
    for (uint32_t i = 2; i < 10; ++i) EXPECT_EQ(a->quads()[i], _vxV3F_C4B_T2F_Quad{}) << "slot " << i;
}

TEST_F(VXTextureAtlasTest, OutOfRangeOperationsAreRefusedAndLogged) {
    Ref<VXTextureAtlas> a = atlas(2);
    a->insertQuad(ptr(marked(1)), 0);
    LogCapture log;
    a->updateQuad(ptr(marked(5)), 2);        // past the capacity
    a->insertQuad(ptr(marked(5)), 3);        // past the quads in use
    a->removeQuadAtIndex(1);             // not in use
    a->insertQuadFromIndex(0, 7);        // past the capacity
    a->insertQuad(ptr(marked(2)), 1);
    a->insertQuad(ptr(marked(3)), 0);        // full
    EXPECT_EQ(marks(a), (std::vector<float>{1, 2}));
    EXPECT_EQ(log.lines().size(), 5u) << log.text();

    EXPECT_FALSE(a->resizeCapacity(VXTextureAtlas::kMaxCapacity + 1));
    EXPECT_EQ(a->capacity(), 2u);  // a refused resize leaves the atlas as it was
    EXPECT_EQ(marks(a), (std::vector<float>{1, 2}));
    EXPECT_FALSE(atlas(VXTextureAtlas::kMaxCapacity + 1));
}

// Quads split along their bl-tr diagonal: (tl, bl, tr) and (br, tr, bl). A colour given only to
// tl then never reaches the lower-right half, in the first quad and in a later one.
TEST_F(VXTextureAtlasTest, QuadsAreDrawnAsTwoTrianglesSplitAtTheBottomLeftTopRightDiagonal) {
    Ref<VXTextureAtlas> a = atlas(2);
    for (uint32_t i = 0; i < 2; ++i) {
        _vxV3F_C4B_T2F_Quad q = colouredQuad(32.0f * float(i), 0, 32, 64, {0, 0, 0, 255});
        q.tl.colors = {255, 255, 255, 255};
        a->updateQuad(&q, i);
    }
    draw(a, 2, 0);
    for (int left : {0, 32}) {
        EXPECT_EQ(pixelAt(left + 26, 10), (RGBA{0, 0, 0, 255})) << "lower-right half of the quad at " << left;
        EXPECT_GT(pixelAt(left + 4, 54).r, 100) << "upper-left half of the quad at " << left;
    }
}

TEST_F(VXTextureAtlasTest, DrawsRangesAndUploadsChangesLazily) {
    Ref<VXTextureAtlas> a = atlas(3);
    a->updateQuad(ptr(colouredQuad(0, 0, 32, 64, kRed)), 0);
    a->updateQuad(ptr(colouredQuad(32, 0, 32, 64, kGreen)), 1);
    draw(a, a->totalQuads(), 0);
    EXPECT_EQ(pixelAt(10, 10), (RGBA{255, 0, 0, 255}));
    EXPECT_EQ(pixelAt(50, 10), (RGBA{0, 255, 0, 255}));

    a->updateQuad(ptr(colouredQuad(32, 0, 32, 64, kBlue)), 1);
    draw(a, 1, 1);
    EXPECT_EQ(pixelAt(10, 10), (RGBA{0, 0, 0, 0}));  // only quad 1 drawn
    EXPECT_EQ(pixelAt(50, 10), (RGBA{0, 0, 255, 255}));

    a->removeAllQuads();
    draw(a, a->totalQuads(), 0);
    EXPECT_EQ(pixelAt(50, 10), (RGBA{0, 0, 0, 0}));
}

// Beyond 16,384 quads 16-bit indices cannot address the vertices: the atlas switches to 32-bit ones.
TEST_F(VXTextureAtlasTest, QuadsBeyondShortIndexRangeDrawWhereTheyBelong) {
    uint32_t capacity = VXTextureAtlas::kMaxShortIndexedQuads + 10;
    Ref<VXTextureAtlas> a = atlas(capacity);
    uint32_t far = capacity - 2;
    a->updateQuad(ptr(colouredQuad(0, 0, 64, 64, kRed)), 0);
    a->updateQuad(ptr(colouredQuad(16, 16, 16, 16, kBlue)), far);
    draw(a, a->totalQuads(), 0);
    EXPECT_EQ(pixelAt(20, 20), (RGBA{0, 0, 255, 255}));
    EXPECT_EQ(pixelAt(40, 40), (RGBA{255, 0, 0, 255}));

    draw(a, 1, far);
    EXPECT_EQ(pixelAt(20, 20), (RGBA{0, 0, 255, 255}));
    EXPECT_EQ(pixelAt(40, 40), (RGBA{0, 0, 0, 0}));

    // Growing an atlas across the boundary keeps drawing correctly too.
    Ref<VXTextureAtlas> grown = atlas(4);
    grown->updateQuad(ptr(colouredQuad(0, 0, 64, 64, kGreen)), 0);
    ASSERT_TRUE(grown->resizeCapacity(capacity));
    grown->updateQuad(ptr(colouredQuad(16, 16, 16, 16, kBlue)), far);
    draw(grown, grown->totalQuads(), 0);
    EXPECT_EQ(pixelAt(20, 20), (RGBA{0, 0, 255, 255}));
    EXPECT_EQ(pixelAt(40, 40), (RGBA{0, 255, 0, 255}));
}

// Long runs go to GL in several draws: every quad of the range is drawn, later quads over earlier.
TEST_F(VXTextureAtlasTest, RangesLongerThanOneDrawAreDrawnWholeAndInOrder) {
    useFramebuffer(64, 64);
    const uint32_t count = 3 * VXTextureAtlas::kQuadsPerDraw + 7;
    Ref<VXTextureAtlas> a = atlas(count + 1);
    auto colourOf = [](uint32_t i) { return _vxColor4B{uint8_t(i), uint8_t(i >> 8), 200, 255}; };
    for (uint32_t i = 0; i < count; ++i)
        a->updateQuad(ptr(colouredQuad(float(i % 64), float(i / 64), 1, 1, colourOf(i))), i);
    a->updateQuad(ptr(colouredQuad(0, 0, 1, 1, kGreen)), count);  // over quad 0, in the last draw
    auto expectDrawn = [&](uint32_t n, uint32_t start) {
        draw(a, n, start);
        std::vector<RGBA> pixels = readPixels(0, 0, 64, 64);
        for (uint32_t i = 0; i < count; ++i) {
            bool inRange = i >= start && i < start + n;
            _vxColor4B c = colourOf(i);
            RGBA want = !inRange ? RGBA{} : RGBA{c.r, c.g, c.b, c.a};
            if (i == 0 && start + n > count) want = RGBA{0, 255, 0, 255};
            ASSERT_EQ(pixels[i], want) << "quad " << i << " of range " << start << " + " << n;
        }
    };
    expectDrawn(count + 1, 0);
    expectDrawn(VXTextureAtlas::kQuadsPerDraw + 100, 1000);
}
