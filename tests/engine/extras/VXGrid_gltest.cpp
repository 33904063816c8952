/*
 * Checks, against a live GL context, the frame grabber and the two grid meshes that grid effects
 * draw through. The grabber tests bind, paint and unbind its framebuffer by hand and read the
 * texture back. The mesh tests build grids over a known texture and compare vertex, index and
 * texture-coordinate arrays with worked values. They then cover flipping, reuse counts, size
 * limits and restoring the projection. The last tests draw through real grids and effects and
 * compare screen pixels with the plain picture.
 */
#include "engine/extras/VXGrid.h"

#include "engine/core/VXTexture2D.h"
#include "engine/extras/VXActionGrid3D.h"
#include "engine/extras/VXActionTiledGrid.h"
#include "engine/extras/VXGrabber.h"
#include "platform/Exception.h"
#include "tests/engine/extras/GridTestSupport.h"

#include <functional>
#include <string>

namespace {
class GridTest : public GridFixture {
protected:
    // A texture of w x h texels with a content size of cw x ch pixels.
    static Ref<VXTexture2D> blankTexture(unsigned w, unsigned h, float cw, float ch) {
        // Four zero bytes per texel for RGBA8888; the content size may be smaller than w x h, as
        // in the 128 x 64 texture holding 100 x 60.
        std::vector<uint8_t> zeros(size_t(w) * h * 4, 0);
        return create<VXTexture2D>(&VXTexture2D::initWithData, zeros.data(), VXTexture2DPixelFormat::RGBA8888, w, h,
                                   CGSizeMake(cw, ch));
    }
    // Reads the 16 floats of the fixed-function matrix named by which.
    static std::vector<float> matrix(GLenum which) {
        std::vector<float> m(16);
        glGetFloatv(which, m.data());
        return m;
    }
};

using Indices = std::vector<uint16_t>;
}  // namespace

TEST_F(GridTest, GrabberDrawsIntoItsTextureAndRestoresTheFramebufferAndClearColour) {
    auto texture = blankTexture(16, 16, 16, 16);
    auto grabber = VXGrabber::grabber();
    // The binding read after grab is the one afterRender must restore at the end.
    grabber->grab(texture);
    GLint screenFBO = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &screenFBO);
    glClearColor(0.2f, 0.4f, 0.6f, 1.0f);

    // Between beforeRender and afterRender, drawing goes into the texture through the grabber's
    // framebuffer.
    grabber->beforeRender(texture);
    GLint bound = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
    EXPECT_EQ(GLuint(bound), grabber->fbo());
    // The texture was made from zeros, and this pixel must read as transparent black.
    RGBA cleared = pixelAt(3, 3);
    glViewport(0, 0, 16, 16);
    glScissor(0, 0, 8, 16);  // paint the left half of the texture green
    glEnable(GL_SCISSOR_TEST);
    glClearColor(0, 1, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glDisable(GL_SCISSOR_TEST);
    // Puts the outer clear colour back before afterRender; the check below then shows it survives
    // afterRender.
    glClearColor(0.2f, 0.4f, 0.6f, 1.0f);
    grabber->afterRender(texture);

    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
    EXPECT_EQ(bound, screenFBO);
    EXPECT_EQ(cleared, (RGBA{0, 0, 0, 0}));
    float clear[4] = {};
    glGetFloatv(GL_COLOR_CLEAR_VALUE, clear);
    EXPECT_FLOAT_EQ(clear[0], 0.2f);
    EXPECT_FLOAT_EQ(clear[3], 1.0f);
    std::vector<RGBA> texels(16 * 16);
    glBindTexture(GL_TEXTURE_2D, texture->name());
    // Row 5, column 2 (index 5 x 16 + 2) lies within the eight scissored columns and reads green;
    // column 12 lies outside them and keeps its zeros.
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
    EXPECT_EQ(texels[5 * 16 + 2], kGreen);
    EXPECT_EQ(texels[5 * 16 + 12], (RGBA{0, 0, 0, 0}));
    expectNoGLError();
}

TEST_F(GridTest, GrabberTakesASixteenBitTextureAndRefusesNone) {
    auto grabber = VXGrabber::grabber();
    // RGB565 takes two bytes per texel, so 16 x 16 texels need 512 bytes.
    std::vector<uint8_t> zeros(16 * 16 * 2, 0);
    auto rgb565 = create<VXTexture2D>(&VXTexture2D::initWithData, zeros.data(), VXTexture2DPixelFormat::RGB565, 16u,
                                      16u, CGSizeMake(16, 16));
    ASSERT_TRUE(rgb565);
    EXPECT_NO_THROW(grabber->grab(rgb565));  // what a grid gets under a 16-bit view
    try {
        // With no texture there is nothing to attach, and grab throws.
        grabber->grab(nullptr);
        FAIL() << "no exception";
    } catch (const VXException& e) {
        EXPECT_EQ(e.name(), "Frame Grabber");
        EXPECT_EQ(e.reason(), "Could not attach texture to framebuffer");
    }
}

TEST_F(GridTest, WindowSizedGridHasAPowerOfTwoTextureAndCellsInPixels) {
    // A 480 x 320 window gives a 512 x 512 texture, the smallest power of two covering both sides,
    // with the window's size as its content. 12 x 8 cells make steps of 480 / 12 = 40 and 320 / 8
    // = 40.
    window(480, 320);
    auto grid = VXGrid3D::gridWithSize({12, 8});
    ASSERT_TRUE(grid);
    EXPECT_EQ(grid->texture()->pixelsWide(), 512u);
    EXPECT_EQ(grid->texture()->pixelsHigh(), 512u);
    EXPECT_EQ(grid->texture()->contentSizeInPixels(), CGSizeMake(480, 320));
    EXPECT_EQ(grid->step(), CGPointMake(40, 40));
    // A new grid is inactive with a reuse count of 0, and its far vertex (12, 8) is the content's
    // corner.
    EXPECT_FALSE(grid->active());
    EXPECT_EQ(grid->reuseGrid(), 0);
    EXPECT_EQ(grid->vertex({12, 8}).x, 480);
    EXPECT_EQ(grid->vertex({12, 8}).y, 320);
    EXPECT_NE(grid->description().find("VXGrid3D = "), std::string::npos);
    EXPECT_NE(grid->description().find(" | Dimensions = 12x8>"), std::string::npos);
}

TEST_F(GridTest, MeshLayoutsOfBothKinds) {
    auto texture = blankTexture(128, 64, 100, 60);
    // One cell over 100 x 60 content in a 128 x 64 texture: four shared vertices and two
    // triangles.
    auto grid = VXGrid3D::gridWithSize({1, 1}, texture, false);
    ASSERT_TRUE(grid);
    EXPECT_EQ(grid->vertices().size(), 4u);
    EXPECT_EQ(grid->indices(), (Indices{0, 2, 1, 2, 3, 1}));
    EXPECT_EQ(grid->vertex({1, 0}).x, 100);  // vertex (i, j) at i (rows + 1) + j
    // Vertex (1, 0) is index 1 x (1 + 1) + 0 = 2.
    EXPECT_EQ(grid->vertices()[2].x, 100);
    // Vertex 3 is corner (1, 1), whose texture coordinates are the content's share of the texture:
    // 100 / 128 and 60 / 64.
    EXPECT_FLOAT_EQ(grid->texCoordinates()[3].u, 100.0f / 128);
    EXPECT_FLOAT_EQ(grid->texCoordinates()[3].v, 60.0f / 64);

    auto tiled = VXTiledGrid3D::gridWithSize({2, 1}, texture, false);
    ASSERT_TRUE(tiled);
    // Tiles keep four vertices each and share none, so tile 1's triangles repeat tile 0's pattern
    // shifted by 4.
    EXPECT_EQ(tiled->indices(), (Indices{0, 1, 2, 1, 2, 3, 4, 5, 6, 5, 6, 7}));
    EXPECT_EQ(tiled->tile({1, 0}).bl.x, 50);  // tile (i, j) at i rows + j
    // Tile index 1 is tile (1, 0), the right half: bl.x = 100 / 2 = 50, and its top right is the
    // content's corner (100, 60).
    EXPECT_EQ(tiled->vertices()[1].tr.x, 100);
    EXPECT_EQ(tiled->vertices()[1].tr.y, 60);
    EXPECT_EQ(tiled->tile({2, 0}).tr.x, 0);  // outside: zero
}

TEST_F(GridTest, FlippingTheTextureRecalculatesTheMesh) {
    auto texture = blankTexture(128, 64, 100, 60);
    auto grid = VXGrid3D::gridWithSize({2, 3}, texture, false);
    auto tiled = VXTiledGrid3D::gridWithSize({2, 3}, texture, false);
    // After flipping, each vertex's v is (60 - y) / 64, the content height counted downward.
    grid->setIsTextureFlipped(true);
    tiled->setIsTextureFlipped(true);
    for (size_t k = 0; k < grid->vertices().size(); ++k)
        EXPECT_FLOAT_EQ(grid->texCoordinates()[k].v, (60 - grid->vertices()[k].y) / 64) << k;
    // Tile 1's coordinates start at index 4; index 4 pairs with its bl corner and index 6 with its
    // tl.
    const _vxQuad3 q = tiled->vertices()[1];
    EXPECT_FLOAT_EQ(tiled->texCoordinates()[4].v, (60 - q.bl.y) / 64);
    EXPECT_FLOAT_EQ(tiled->texCoordinates()[6].v, (60 - q.tl.y) / 64);
}

TEST_F(GridTest, ReuseCopiesTheShapeOnlyWhileTheCountLasts) {
    auto texture = blankTexture(64, 64, 64, 64);
    auto grid = VXGrid3D::gridWithSize({2, 2}, texture, false);
    grid->setVertex({1, 1}, {1, 2, 3});
    // With a count of 0, reuse does nothing: the original vertex keeps its z of 0.
    grid->reuse();
    EXPECT_EQ(grid->originalVertex({1, 1}).z, 0);
    grid->setReuseGrid(2);
    // With a count, reuse copies the current shape into the original and spends one: z becomes 3
    // and the count drops from 2 to 1.
    grid->reuse();
    EXPECT_EQ(grid->originalVertex({1, 1}).z, 3);
    EXPECT_EQ(grid->reuseGrid(), 1);

    auto tiled = VXTiledGrid3D::gridWithSize({2, 2}, texture, false);
    // Tile (1, 1) is set to all zeros; reuse makes that the original tile and spends the only
    // count.
    tiled->setTile({1, 1}, {});
    tiled->setReuseGrid(1);
    tiled->reuse();
    EXPECT_EQ(tiled->originalTile({1, 1}).tr.x, 0);
    EXPECT_EQ(tiled->reuseGrid(), 0);
}

TEST_F(GridTest, SizesTheMeshCannotHoldAreRefused) {
    auto texture = blankTexture(64, 64, 64, 64);
    // The numbers fit a cap of 65536 vertices, the most a uint16_t index can address. 255 x 255
    // cells need 256 x 256 = 65536 and pass, while 256 x 256 cells need 66049 and fail.
    EXPECT_FALSE(VXGrid3D::gridWithSize({-1, 2}, texture, false));
    EXPECT_FALSE(VXGrid3D::gridWithSize({256, 256}, texture, false));  // 257 x 257 vertices
    EXPECT_TRUE(VXGrid3D::gridWithSize({255, 255}, texture, false));
    // Tiles take four vertices each: 128 x 128 x 4 = 65536 passes and 129 x 128 x 4 = 66048 fails;
    // a null texture is refused too.
    EXPECT_FALSE(VXTiledGrid3D::gridWithSize({129, 128}, texture, false));
    EXPECT_TRUE(VXTiledGrid3D::gridWithSize({128, 128}, texture, false));
    EXPECT_FALSE(VXTiledGrid3D::gridWithSize({4, 4}, nullptr, false));
}

TEST_F(GridTest, DeactivatingRestoresTheDirectorsProjection) {
    const std::vector<float> projection = matrix(GL_PROJECTION_MATRIX);
    auto grid = VXGrid3D::gridWithSize({2, 2});
    // set2DProjection changes the projection; deactivating must restore the director's projection
    // even though the grid was never drawn.
    grid->set2DProjection();
    ASSERT_NE(matrix(GL_PROJECTION_MATRIX), projection);
    grid->setActive(false);  // never drawn, never active
    EXPECT_EQ(matrix(GL_PROJECTION_MATRIX), projection);
}

// Drawing through an undeformed grid of either kind shows the same picture as drawing directly.
TEST_F(GridTest, AnUndeformedGridShowsThePlainPicture) {
    const std::function<Ref<VXGridBase>()> kinds[] = {[] { return VXGrid3D::gridWithSize({4, 3}); },
                                                      [] { return VXTiledGrid3D::gridWithSize({5, 3}); }};
    for (const auto& makeGrid : kinds) {
        auto node = QuadrantNode::make(48, 32);
        node->setPosition(CGPointMake(8, 8));
        show(node);
        const std::vector<RGBA> plain = screen();
        // Pixel (12, 12) lies inside the node placed at (8, 8), so the plain picture has been
        // drawn.
        ASSERT_EQ(plain[size_t(12 * width_ + 12)], kRed);
        Ref<VXGridBase> grid = makeGrid();
        node->setGrid(grid);
        grid->setActive(true);
        frame();
        const std::vector<RGBA> gridded = screen();
        // Counts the pixels that near(), given 16, does not accept as matching the plain screen.
        int different = 0;
        // The 3-D blit lands a few hundredths of a texel off: edges may pick up a trace of their neighbour.
        for (size_t k = 0; k < plain.size(); ++k) different += near(plain[k], gridded[k], 16) ? 0 : 1;
        EXPECT_EQ(different, 0) << grid->className();
        // Ends the director so the next kind starts on a fresh node.
        director->end();
    }
    expectNoGLError();
}

TEST_F(GridTest, FlipAtTheEndShowsThePictureMirrored) {
    auto node = QuadrantNode::make(64, 48);
    show(node);
    auto flip = VXFlipX3D::actionWithDuration(1);
    node->runAction(flip);
    frame(0);  // the first step shows t = 0
    // One more second reaches t = 1, where the X flip shows the node mirrored left to right, so
    // the colours at x = 8 and x = 56 have traded places.
    frame(1);
    EXPECT_TRUE(near(pixelAt(8, 8), kGreen));
    EXPECT_TRUE(near(pixelAt(56, 8), kRed));
    EXPECT_TRUE(near(pixelAt(8, 40), kWhite));
    EXPECT_TRUE(near(pixelAt(56, 40), kBlue));
}

TEST_F(GridTest, SplitRowsHalfWayMovesAlternateRowsHalfAWindow) {
    auto node = QuadrantNode::make(64, 48);
    show(node);
    // At t = 0.5 each of the two rows has moved half the 64-pixel width, 32 pixels.
    auto split = VXSplitRows::actionWithRows(2, 1);
    node->runAction(split);
    frame(0);
    frame(0.5);
    // Row 0 (bottom) went 32 pixels left: its green half now covers its left half.
    EXPECT_TRUE(near(pixelAt(8, 8), kGreen)) << ::testing::PrintToString(pixelAt(8, 8));
    // Where the row moved away, only the opaque black background remains.
    EXPECT_TRUE(near(pixelAt(56, 8), (RGBA{0, 0, 0, 255})));
    // Row 1 (top) went 32 pixels right: its blue half now covers its right half.
    EXPECT_TRUE(near(pixelAt(56, 40), kBlue));
    EXPECT_TRUE(near(pixelAt(8, 40), (RGBA{0, 0, 0, 255})));
}
