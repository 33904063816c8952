/*
 * GL tests for VXSprite. They check the quad a sprite builds: corner positions and texture
 * coordinates for whole textures, rotated and trimmed frames, flips and content scale. They also
 * cover how colour and opacity are premultiplied, which blend function follows the texture, and
 * the factories' results for missing or null input. Drawing tests render a tree with root->visit()
 * into the framebuffer and compare pixels. The batching test checks that sibling sprites drawn
 * together in one run give the same picture as drawing each node under its own GL matrix,
 * including runs too long for 16-bit indices. TearDown purges the frame and texture caches between
 * tests.
 */
#include "engine/core/VXSprite.h"

#include "engine/core/VXDirector.h"
#include "engine/core/VXLayer.h"
#include "engine/core/VXSpriteFrame.h"
#include "engine/core/VXSpriteFrameCache.h"
#include "engine/core/VXTextureCache.h"
#include "tests/engine/core/SpriteTestSupport.h"
#include "tests/support/TextureFixtures.h"

#include <algorithm>
#include <cmath>

namespace {
class VXSpriteTest : public GLTest {
protected:
    void TearDown() override {
        VXSpriteFrameCache::purgeSharedSpriteFrameCache();
        VXTextureCache::purgeSharedTextureCache();
        GLTest::TearDown();
    }

    // A premultiplied texture of a 100 x 50 picture: 128 x 64 texels.
    static Ref<VXTexture2D> picture100x50() {
        // All texels are 255 and the texture is premultiplied. The 128 x 64 texel size makes the
        // picture's far edge 100 / 128 = 0.78125 across and 50 / 64 = 0.78125 down.
        return textureWithPixels(100, 50, std::vector<uint8_t>(100 * 50 * 4, 255), true);
    }

    // Corners are read in the order bl, br, tl, tr, which is the order the expected vectors use.
    static std::vector<_vxVertex3F> positions(const VXSprite& s) {
        const _vxV3F_C4B_T2F_Quad& q = s.quad();
        return {q.bl.vertices, q.br.vertices, q.tl.vertices, q.tr.vertices};
    }
    static std::vector<_vxTex2F> texCoords(const VXSprite& s) {
        const _vxV3F_C4B_T2F_Quad& q = s.quad();
        return {q.bl.texCoords, q.br.texCoords, q.tl.texCoords, q.tr.texCoords};
    }
    // Only the top-left corner's colour is read.
    static _vxColor4B glColour(const VXSprite& s) { return s.quad().tl.colors; }

    // Draws a tree under a plain root node and answers the framebuffer.
    std::vector<RGBA> drawn(VXNode* root) {
        // Starts a frame, visits the tree, fails on any GL error, then reads back the whole
        // framebuffer.
        beginSpriteFrame(width_, height_);
        root->visit();
        expectNoGLError();
        return readPixels(0, 0, width_, height_);
    }
};
}  // namespace

TEST_F(VXSpriteTest, WholeTextureGeometryAndFlips) {
    Ref<VXSprite> s = VXSprite::spriteWithTexture(picture100x50());
    ASSERT_TRUE(s);
    EXPECT_EQ(s->contentSize(), CGSizeMake(100, 50));
    EXPECT_EQ(s->textureRect(), CGRectMake(0, 0, 100, 50));
    // The default anchor (0.5, 0.5) of the 100 x 50 content gives (50, 25).
    EXPECT_EQ(s->anchorPointInPixels(), CGPointMake(50, 25));
    std::vector<_vxVertex3F> corners{{0, 0, 0}, {100, 0, 0}, {0, 50, 0}, {100, 50, 0}};
    EXPECT_EQ(positions(*s), corners);
    // e is the texture coordinate of the picture's far edge: 100 / 128 on u and 50 / 64 on v.
    const float e = 0.78125f;
    struct Case {
        bool flipX, flipY;
        std::vector<_vxTex2F> coords;  // bl, br, tl, tr
    } cases[] = {
        {false, false, {{0, e}, {e, e}, {0, 0}, {e, 0}}},
        {true, false, {{e, e}, {0, e}, {e, 0}, {0, 0}}},
        {false, true, {{0, 0}, {e, 0}, {0, e}, {e, e}}},
        {true, true, {{e, 0}, {0, 0}, {e, e}, {0, e}}},
    };
    for (const Case& c : cases) {
        s->setFlipX(c.flipX);
        s->setFlipY(c.flipY);
        EXPECT_EQ(texCoords(*s), c.coords) << "flipX " << c.flipX << " flipY " << c.flipY;
        // Flips change only texture coordinates; the corners stay where they were.
        EXPECT_EQ(positions(*s), corners);
    }
}

TEST_F(VXSpriteTest, RotatedRectsTakeTheirCoordinatesTurned) {
    Ref<VXSprite> s = VXSprite::spriteWithTexture(picture100x50());
    // A 20 x 10 picture stored turned at (8, 16): 10 texels wide, 20 high.
    s->setTextureRectInPixels(CGRectMake(8, 16, 20, 10), true, CGSizeMake(20, 10));
    // The stored rect is 10 texels wide and 20 high at (8, 16). So l = 8/128, r = (8 + 10)/128, t
    // = 16/64 and b = (16 + 20)/64. The bottom-left corner takes (l, t) because the picture is
    // stored turned.
    float l = 8 / 128.0f, r = 18 / 128.0f, t = 16 / 64.0f, b = 36 / 64.0f;
    EXPECT_EQ(texCoords(*s), (std::vector<_vxTex2F>{{l, t}, {l, b}, {r, t}, {r, b}}));
    s->setFlipX(true);  // turned: a horizontal flip swaps top and bottom
    EXPECT_EQ(texCoords(*s), (std::vector<_vxTex2F>{{l, b}, {l, t}, {r, b}, {r, t}}));
    s->setFlipX(false);
    s->setFlipY(true);
    EXPECT_EQ(texCoords(*s), (std::vector<_vxTex2F>{{r, t}, {r, b}, {l, t}, {l, b}}));
    EXPECT_TRUE(s->textureRectRotated());
    // The content size keeps the upright 20 x 10, not the turned stored size.
    EXPECT_EQ(s->contentSizeInPixels(), CGSizeMake(20, 10));
}

// A picture stored turned clockwise in its texture shows upright.
TEST_F(VXSpriteTest, RotatedFrameShowsThePictureUpright) {
    // The upright picture is 4 x 2, left half red, right half green; turned, it is 2 x 4 with red above green.
    std::vector<uint8_t> turned;
    // Rows 0 and 1 are red and rows 2 and 3 green, each 2 texels wide, giving the turned 2 x 4
    // picture.
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 2; ++x) turned.insert(turned.end(), {uint8_t(y < 2 ? 255 : 0), uint8_t(y < 2 ? 0 : 255), 0, 255});
    Ref<VXTexture2D> texture = textureWithPixels(2, 4, turned, false);
    // Nearest sampling keeps the red and green exact at the boundary between them.
    texture->setAliasTexParameters();
    Ref<VXSprite> s = VXSprite::spriteWithSpriteFrame(
        VXSpriteFrame::frameWithTexture(texture, CGRectMake(0, 0, 4, 2), true, CGPointZero, CGSizeMake(4, 2)));
    s->setAnchorPoint(CGPointZero);
    s->setScale(8);  // 32 x 16 pixels on screen
    Ref<VXNode> root = VXNode::node();
    root->addChild(s);
    drawn(root);
    // At scale 8 the upright picture covers 0..32 by 0..16. Pixel x = 4 is in the red left half, x
    // = 28 in the green right half, and x = 40 lies outside and stays clear.
    EXPECT_EQ(pixelAt(4, 8), (RGBA{255, 0, 0, 255}));
    EXPECT_EQ(pixelAt(28, 8), (RGBA{0, 255, 0, 255}));
    EXPECT_EQ(pixelAt(40, 8), (RGBA{0, 0, 0, 0}));
}

TEST_F(VXSpriteTest, TrimmedFramesPlaceTheRectInsideTheOriginalPicture) {
    Ref<VXTexture2D> texture = picture100x50();
    // A 20 x 10 rect whose centre lies (3, -2) from the centre of a 40 x 30 picture.
    Ref<VXSpriteFrame> frame =
        VXSpriteFrame::frameWithTexture(texture, CGRectMake(0, 0, 20, 10), false, CGPointMake(3, -2), CGSizeMake(40, 30));
    Ref<VXSprite> s = VXSprite::spriteWithSpriteFrame(frame);
    EXPECT_EQ(s->contentSizeInPixels(), CGSizeMake(40, 30));
    // The rect is placed at half the spare room plus the offset. x = (40 - 20) / 2 + 3 = 13 and y
    // = (30 - 10) / 2 - 2 = 8.
    EXPECT_EQ(s->offsetPositionInPixels(), CGPointMake(13, 8));
    EXPECT_EQ(positions(*s), (std::vector<_vxVertex3F>{{13, 8, 0}, {33, 8, 0}, {13, 18, 0}, {33, 18, 0}}));
    s->setFlipX(true);
    s->setFlipY(true);
    // Flipping both ways negates the offset: x = 10 - 3 = 7 and y = 10 + 2 = 12.
    EXPECT_EQ(s->offsetPositionInPixels(), CGPointMake(7, 12));
    EXPECT_TRUE(s->isFrameDisplayed(frame));

    // The displayed frame is built from the sprite's current state and must match the frame it was
    // given.
    Ref<VXSpriteFrame> shown = s->displayedFrame();
    EXPECT_EQ(shown->rectInPixels(), frame->rectInPixels());
    EXPECT_EQ(shown->offsetInPixels(), frame->offsetInPixels());
    EXPECT_EQ(shown->originalSizeInPixels(), frame->originalSizeInPixels());
    EXPECT_EQ(shown->texture(), texture.get());
}

TEST_F(VXSpriteTest, FrameIsDisplayedOnlyForTheExactRectAndTexture) {
    Ref<VXTexture2D> texture = picture100x50();
    Ref<VXSprite> s = VXSprite::spriteWithTexture(texture, CGRectMake(0, 0, 10, 10));
    EXPECT_TRUE(s->isFrameDisplayed(VXSpriteFrame::frameWithTexture(texture, CGRectMake(0, 0, 10, 10))));
    float almost = std::nextafter(10.0f, 11.0f);
    // Rects are compared exactly: a width one float step above 10 no longer matches.
    EXPECT_FALSE(s->isFrameDisplayed(VXSpriteFrame::frameWithTexture(texture, CGRectMake(0, 0, almost, 10))));
    // A second texture with the same pixels is a different texture, so the frame does not match.
    EXPECT_FALSE(s->isFrameDisplayed(VXSpriteFrame::frameWithTexture(picture100x50(), CGRectMake(0, 0, 10, 10))));
    EXPECT_FALSE(s->isFrameDisplayed(nullptr));

    // A null frame shows nothing: no texture, an empty rect.
    s->setDisplayFrame(nullptr);
    EXPECT_FALSE(s->texture());
    EXPECT_EQ(s->textureRect(), CGRectZero);
    EXPECT_TRUE(s->isFrameDisplayed(nullptr));
}

TEST_F(VXSpriteTest, OpacityModifiesTheColourOfPremultipliedTexturesOnly) {
    Ref<VXSprite> s = VXSprite::spriteWithTexture(picture100x50());
    ASSERT_TRUE(s->doesOpacityModifyRGB());
    s->setColor({200, 100, 50});
    s->setOpacity(128);
    // Premultiplied colour is colour × opacity / 255, truncated. 200 × 128 / 255 = 100.4 gives
    // 100, 100 gives 50.2 → 50 and 50 gives 25.1 → 25. color() still answers the unscaled colour.
    EXPECT_EQ(glColour(*s), (_vxColor4B{100, 50, 25, 128}));
    EXPECT_EQ(s->color(), (_vxColor3B{200, 100, 50}));
    s->setOpacityModifyRGB(false);
    EXPECT_EQ(glColour(*s), (_vxColor4B{200, 100, 50, 128}));
    EXPECT_EQ(s->color(), (_vxColor3B{200, 100, 50}));

    // The false argument makes a texture without premultiplied alpha; its sprite keeps the
    // straight-alpha blend and the raw colour.
    Ref<VXSprite> straight = VXSprite::spriteWithTexture(solidTexture(4, 4, {255, 255, 255, 255}, false));
    EXPECT_FALSE(straight->doesOpacityModifyRGB());
    EXPECT_EQ(straight->blendFunc(), (_vxBlendFunc{GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA}));
    straight->setColor({200, 100, 50});
    straight->setOpacity(128);
    EXPECT_EQ(glColour(*straight), (_vxColor4B{200, 100, 50, 128}));
}

TEST_F(VXSpriteTest, BlendFollowsTheTextureAndDrawRestoresTheDefault) {
    Ref<VXSprite> none = VXSprite::node();
    EXPECT_FALSE(none->texture());
    EXPECT_EQ(none->blendFunc(), (_vxBlendFunc{GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA}));
    EXPECT_FALSE(none->doesOpacityModifyRGB());

    Ref<VXTexture2D> texture = picture100x50();
    none->setTexture(texture);
    // A premultiplied texture switches the source factor to GL_ONE.
    EXPECT_EQ(none->blendFunc(), (_vxBlendFunc{GL_ONE, GL_ONE_MINUS_SRC_ALPHA}));

    // Setting the texture the sprite already holds keeps it alive.
    VXTexture2D* raw = texture.get();
    texture = nullptr;
    // After the local reference is dropped the sprite holds the only one. Setting the same texture
    // again must not release it, so one reference remains and the GL texture still exists.
    none->setTexture(raw);
    EXPECT_EQ(none->texture(), raw);
    EXPECT_EQ(raw->retainCount(), 1u);
    EXPECT_NE(raw->name(), 0u);

    Ref<VXSprite> straight = VXSprite::spriteWithTexture(solidTexture(4, 4, {255, 255, 255, 255}, false));
    Ref<VXNode> root = VXNode::node();
    root->addChild(straight);
    drawn(root);
    // Drawing must leave the blend function at its default value.
    EXPECT_EQ(currentBlendFunc(), _vxBlendFunc{});
}

TEST_F(VXSpriteTest, DrawsItsRectAroundTheAnchorWithColourAndOpacity) {
    Ref<VXSprite> s = VXSprite::spriteWithTexture(solidTexture(8, 8, {255, 255, 255, 255}), CGRectMake(0, 0, 8, 4));
    s->setPosition(CGPointMake(20, 20));  // anchor (0.5, 0.5): covers (16..24, 18..22)
    s->setColor({255, 128, 0});
    s->setOpacity(128);
    Ref<VXNode> root = VXNode::node();
    root->addChild(s);
    drawn(root);
    RGBA inside = pixelAt(20, 20);
    // 255 × 128 / 255 = 128 and 128 × 128 / 255 = 64.25 → 64, with alpha 128.
    EXPECT_EQ(inside, (RGBA{128, 64, 0, 128}));
    // (17, 19) lies inside the covered area, while (14, 20) is left of x = 16 and (20, 23) is
    // above y = 22.
    EXPECT_EQ(pixelAt(17, 19), inside);
    EXPECT_EQ(pixelAt(14, 20), (RGBA{0, 0, 0, 0}));
    EXPECT_EQ(pixelAt(20, 23), (RGBA{0, 0, 0, 0}));
}

TEST_F(VXSpriteTest, FactoriesAndInitialisers) {
    TempFolder dir;
    std::string file = dir.writeSolidPNG("sprite.png", 12, 6, 0, 0, 255);
    Ref<VXSprite> whole = VXSprite::spriteWithFile(file);
    ASSERT_TRUE(whole);
    EXPECT_EQ(whole->contentSize(), CGSizeMake(12, 6));
    EXPECT_EQ(VXSprite::spriteWithFile(file, CGRectMake(2, 2, 4, 4))->textureRect(), CGRectMake(2, 2, 4, 4));
    // Both overloads answer null for a missing file.
    EXPECT_FALSE(VXSprite::spriteWithFile(dir.path("missing.png")));
    EXPECT_FALSE(VXSprite::spriteWithFile(dir.path("missing.png"), CGRectMake(0, 0, 1, 1)));

    // A null texture still gives a sprite, with an empty rect and the default anchor, opacity and
    // atlas index.
    Ref<VXSprite> empty = VXSprite::spriteWithTexture(nullptr);
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty->textureRect(), CGRectZero);
    EXPECT_EQ(empty->anchorPoint(), CGPointMake(0.5f, 0.5f));
    EXPECT_EQ(empty->opacity(), 255);
    EXPECT_EQ(empty->atlasIndex(), VXSpriteIndexNotInitialized);
    EXPECT_FALSE(empty->usesBatchNode());

    Ref<VXSprite> image = VXSprite::spriteWithCGImage(Image::imageWithRGBA(3, 5, std::vector<uint8_t>(60, 255)), "key");
    EXPECT_EQ(image->contentSize(), CGSizeMake(3, 5));
    // The image's texture is stored in the texture cache under the given key.
    EXPECT_EQ(VXTextureCache::sharedTextureCache()->textureForKey("key").get(), image->texture());

    // A name the frame cache does not know gives an empty sprite.
    Ref<VXSprite> unknown = VXSprite::spriteWithSpriteFrameName("no such frame");
    ASSERT_TRUE(unknown);
    EXPECT_FALSE(unknown->texture());
    EXPECT_EQ(unknown->textureRect(), CGRectZero);
}

TEST_F(VXSpriteTest, RectsInPointsArePixelsOverTheContentScale) {
    // At content scale 2 a rect in points is twice as large in pixels.
    VXDirector::sharedDirector()->setContentScaleFactor(2);
    Ref<VXTexture2D> texture = solidTexture(64, 64, {255, 255, 255, 255});
    Ref<VXSprite> s = VXSprite::spriteWithTexture(texture, CGRectMake(1, 2, 10, 5));
    EXPECT_EQ(s->textureRect(), CGRectMake(1, 2, 10, 5));
    EXPECT_EQ(s->contentSizeInPixels(), CGSizeMake(20, 10));
    EXPECT_EQ(s->contentSize(), CGSizeMake(10, 5));
    // The rect (1, 2, 10, 5) in points is (2, 4, 20, 10) in pixels. The top-right vertex is
    // therefore (20, 10), and its texture coordinate is ((2 + 20) / 64, 4 / 64).
    EXPECT_EQ(s->quad().tr.vertices, (_vxVertex3F{20, 10, 0}));
    EXPECT_EQ(s->quad().tr.texCoords, (_vxTex2F{22 / 64.0f, 4 / 64.0f}));

    Ref<VXSpriteFrame> frame = VXSpriteFrame::frameWithTexture(texture, CGRectMake(10, 10, 20, 20));
    EXPECT_EQ(frame->rectInPixels(), CGRectMake(20, 20, 40, 40));
    // Without an original size the frame's original size is the rect size in pixels.
    EXPECT_EQ(frame->originalSizeInPixels(), CGSizeMake(40, 40));
    Ref<VXSpriteFrame> copy = frame->copyWithZone();
    EXPECT_NE(copy.get(), frame.get());
    EXPECT_EQ(copy->texture(), texture.get());
    EXPECT_EQ(copy->rect(), CGRectMake(10, 10, 20, 20));
    // The checks above use EXPECT, which does not return early, so the scale is always set back to
    // 1 here.
    VXDirector::sharedDirector()->setContentScaleFactor(1);
}

namespace {
// Draws a subtree the way every node drew before childless sprites shared one run: its own GL
// matrix for every node, then children with negative z, the node, the rest.
void drawUnderOwnMatrices(VXNode* node) {
    // An invisible node hides its whole subtree.
    if (!node->visible()) return;
    glPushMatrix();
    node->transform();
    uint32_t i = 0, n = node->childrenCount();
    auto child = [&](uint32_t k) { return static_cast<VXNode*>(node->children()->objectAtIndex(k)); };
    // The loop stops at the first child with z at or above zero, so it relies on the children
    // being ordered by z.
    for (; i < n && child(i)->zOrder() < 0; ++i) drawUnderOwnMatrices(child(i));
    node->draw();
    for (; i < n; ++i) drawUnderOwnMatrices(child(i));
    // Popping the matrix after the children keeps each node's transform from reaching its
    // siblings.
    glPopMatrix();
}
}  // namespace

TEST_F(VXSpriteTest, SiblingSpritesInOneRunDrawWhatTheirOwnMatricesDraw) {
    // Axis-aligned, every vertex is exact either way, so the pictures match to the bit; turned,
    // a vertex computed on the CPU may round differently from GL's matrix product, which may move
    // an edge across a pixel centre here and there.
    struct Case {
        bool turned;
        size_t allowedDifferences;
    } cases[] = {{false, 0}, {true, 4}};
    // A 96 x 96 framebuffer holds the whole tree in both cases.
    useFramebuffer(96, 96);
    Ref<VXTexture2D> quadrants = quadrantTexture();
    Ref<VXTexture2D> straight = solidTexture(8, 8, {40, 200, 90, 160}, false);
    for (const Case& c : cases) {
        Ref<VXNode> root = VXNode::node();
        root->setPosition(CGPointMake(48, 44));
        root->setRotation(c.turned ? 17 : 0);
        root->setScale(c.turned ? 1.25f : 2);
        // Overlapping sprites of two textures and two blends, with a colour layer, a sprite with
        // a child and an invisible sprite among them: the order of the pictures must survive.
        for (int i = 0; i < 14; ++i) {
            // Every third sprite uses the straight-alpha texture, so runs change texture and blend
            // function.
            Ref<VXSprite> s = VXSprite::spriteWithTexture(i % 3 == 2 ? straight.get() : quadrants.get());
            s->setPosition(CGPointMake(float(i * 4 - 24), float((i * 7) % 19 - 9)));
            s->setRotation(c.turned ? float(i * 23 % 360) : 0);
            s->setScaleX(0.5f + float(i % 3) * 0.5f);
            s->setSkewY(c.turned && i == 5 ? 12.f : 0.f);
            s->setFlipX(i % 2 == 1);
            s->setOpacity(uint8_t(255 - i * 9));
            s->setVertexZ(float(i));
            // Sprite 8 is hidden and sprite 11 sits at z -1, so it draws before the root's own
            // content.
            s->setVisible(i != 8);
            root->addChild(s, i == 11 ? -1 : 0);
            // A colour layer after sprite 6 breaks the run of sprites.
            if (i == 6) root->addChild(VXLayerColor::layerWithColor({0, 0, 255, 200}, 10, 6));
            // Sprite 9 gets a child behind it, so it is no longer childless.
            if (i == 9) s->addChild(VXSprite::spriteWithTexture(quadrants), -1);
        }
        // The reference picture is drawn first with per-node matrices; the same tree is then drawn
        // by the normal visit.
        beginSpriteFrame(width_, height_);
        drawUnderOwnMatrices(root);
        std::vector<RGBA> expected = readPixels(0, 0, width_, height_);
        std::vector<RGBA> actual = drawn(root);
        EXPECT_LE(differingPixels(actual, expected), c.allowedDifferences) << "turned " << c.turned;
        // Requiring more than 1500 covered pixels means a blank result cannot pass just by
        // matching a blank reference.
        EXPECT_GT(std::count_if(actual.begin(), actual.end(), [](RGBA p) { return p.a != 0; }), 1500);
        EXPECT_EQ(currentBlendFunc(), _vxBlendFunc{});
    }
}

TEST_F(VXSpriteTest, RunsBeyondSixteenBitIndicesAreDrawnWhole) {
    // 130 x 130 one-pixel sprites: more quads than one draw with 16-bit indices can address.
    const int side = 130;
    // 130 × 130 = 16900 quads, four vertices each, gives 67600 vertices. That is more than a
    // 16-bit index can reach.
    useFramebuffer(side, side);
    Ref<VXTexture2D> white = solidTexture(1, 1, {255, 255, 255, 255});
    Ref<VXNode> root = VXNode::node();
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            Ref<VXSprite> s = VXSprite::spriteWithTexture(white);
            // Centring each 1 x 1 sprite on a pixel centre makes it cover exactly that pixel.
            s->setPosition(CGPointMake(float(x) + 0.5f, float(y) + 0.5f));
            // Each colour encodes its sprite's x and y, so a missing or misplaced quad shows at
            // its own pixel.
            s->setColor({uint8_t(x), uint8_t(y), uint8_t(x ^ y)});
            root->addChild(s);
        }
    // ASSERT_EQ stops at the first wrong pixel, so a failure reports one place rather than
    // thousands.
    std::vector<RGBA> pixels = drawn(root);
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x)
            ASSERT_EQ(pixels[size_t(y * side + x)], (RGBA{uint8_t(x), uint8_t(y), uint8_t(x ^ y), 255}))
                << "at " << x << ", " << y;
}
