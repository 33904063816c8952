/*
 * Tests VXRenderTexture on a 64 x 64 GL framebuffer. Creation pads the texture to powers of two
 * and leaves the screen's framebuffer bound. Clearing and drawing put back the caller's
 * framebuffer, viewport and clear colour. The picture comes out as raw RGBA rows, an Image, or
 * files saved as PNG, JPEG or raw bytes. The fixture prepares the projection and a sprite frame
 * before each test, and TearDown resets the content scale factor that the sizing test changes.
 */
#include "engine/extras/VXRenderTexture.h"

#include "engine/core/VXDirector.h"
#include "engine/core/VXLayer.h"
#include "engine/core/VXSprite.h"
#include "platform/Image.h"
#include "platform/Paths.h"
#include "tests/engine/core/SpriteTestSupport.h"
#include "tests/support/TextureFixtures.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace {
class VXRenderTextureTest : public GLTest {
protected:
    void SetUp() override {
        GLTest::SetUp();
        // Matches the projection to the 64 x 64 framebuffer. The clear test expects the viewport
        // put back to exactly this size.
        director->reshapeProjection(CGSizeMake(64, 64));
        beginSpriteFrame(width_, height_);
    }
    void TearDown() override {
        // The sizing cases change the scale factor, and an early assertion failure could leave it
        // at 2.
        director->setContentScaleFactor(1);
        director->end();
        GLTest::TearDown();
    }
    // Draws a 16 x 16 red layer at the display's bottom-left corner into a new 64 x 64 render texture
    // cleared to opaque black.
    Ref<VXRenderTexture> redCornerTexture() {
        Ref<VXRenderTexture> rt = VXRenderTexture::renderTextureWithWidth(64, 64);
        Ref<VXLayerColor> layer = VXLayerColor::layerWithColor(ccc4(255, 0, 0, 255), 16, 16);
        // beginWithClear sends drawing into the texture and clears it to opaque black. The layer
        // at the origin then fills the bottom-left 16 x 16 pixels.
        rt->beginWithClear(0, 0, 0, 1);
        layer->visit();
        rt->end();
        return rt;
    }
    static RGBA rawPixel(const std::vector<uint8_t>& raw, int width, int x, int row) {
        // Rows are width pixels of four bytes each. For example, row 63, x 0 of a 64-wide buffer
        // starts at byte (63 * 64 + 0) * 4 = 16128.
        size_t i = (static_cast<size_t>(row) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4;
        return {raw[i], raw[i + 1], raw[i + 2], raw[i + 3]};
    }
    static std::vector<uint8_t> fileBytes(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        // A file that cannot be opened yields an empty vector.
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    VXDirectorIOS* director = VXDirector::sharedDirector();
};
}  // namespace

TEST_F(VXRenderTextureTest, TextureIsPaddedToPowersOfTwoOfTheSizeInPixels) {
    struct Case {
        int width, height;
        float scale;
        unsigned potW, potH;
        CGSize content;
    } cases[] = {
        {480, 320, 2, 1024, 1024, CGSizeMake(960, 640)},
        {100, 50, 1, 128, 64, CGSizeMake(100, 50)},
    };
    GLint screen = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &screen);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height << " at scale " << c.scale);
        director->setContentScaleFactor(c.scale);
        Ref<VXRenderTexture> rt = VXRenderTexture::renderTextureWithWidth(c.width, c.height);
        ASSERT_TRUE(rt);
        // 480 x 320 at scale 2 is 960 x 640 pixels, padded to 1024 x 1024. 100 x 50 at scale 1
        // pads to 128 x 64, while contentSizeInPixels keeps the unpadded size.
        EXPECT_EQ(rt->texture()->pixelsWide(), c.potW);
        EXPECT_EQ(rt->texture()->pixelsHigh(), c.potH);
        EXPECT_EQ(rt->texture()->contentSizeInPixels(), c.content);
        EXPECT_EQ(rt->sprite()->parent(), rt.get());
        EXPECT_EQ(rt->sprite()->scaleY(), -1);
        EXPECT_EQ(rt->sprite()->blendFunc(), (_vxBlendFunc{GL_ONE, GL_ONE_MINUS_SRC_ALPHA}));
        GLint bound = 0;
        glGetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
        // Creating the render texture must leave the screen's framebuffer bound.
        EXPECT_EQ(bound, screen);
    }
    expectNoGLError();
}

TEST_F(VXRenderTextureTest, ClearFillsTheTextureAndRestoresFramebufferAndViewport) {
    Ref<VXRenderTexture> rt = VXRenderTexture::renderTextureWithWidth(40, 30);
    GLint screen = 0, viewport[4] = {};
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &screen);
    // A distinctive clear colour set beforehand shows that clear() puts the caller's colour back
    // afterwards.
    glClearColor(0.25f, 0.5f, 0.75f, 1);
    rt->clear(0, 0, 0, 1);
    std::vector<uint8_t> raw = rt->getUIImageAsDataFromBuffer(kVXImageFormatRawData);
    ASSERT_EQ(raw.size(), 4u * 40 * 30);
    // Width 1 with x = i / 4 walks the buffer pixel by pixel. The raw data covers only the 40 x 30
    // content, not the padded texture.
    for (size_t i = 0; i < raw.size(); i += 4) ASSERT_EQ(rawPixel(raw, 1, static_cast<int>(i / 4), 0), (RGBA{0, 0, 0, 255}));

    GLint bound = 0;
    GLfloat clearColour[4] = {};
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
    glGetIntegerv(GL_VIEWPORT, viewport);
    glGetFloatv(GL_COLOR_CLEAR_VALUE, clearColour);
    EXPECT_EQ(bound, screen);
    EXPECT_EQ(std::vector<GLint>(viewport, viewport + 4), (std::vector<GLint>{0, 0, 64, 64}));
    EXPECT_FLOAT_EQ(clearColour[2], 0.75f);
    expectNoGLError();
}

TEST_F(VXRenderTextureTest, DrawingAtTheDisplaysBottomLeftLandsInTheLastRowsAndShowsUpright) {
    Ref<VXRenderTexture> rt = redCornerTexture();
    std::vector<uint8_t> raw = rt->getUIImageAsDataFromBuffer(kVXImageFormatRawData);
    ASSERT_EQ(raw.size(), 4u * 64 * 64);
    // Raw rows run top to bottom, so drawing at the display's bottom-left shows up in rows 48 to
    // 63, columns 0 to 15.
    EXPECT_EQ(rawPixel(raw, 64, 0, 63), (RGBA{255, 0, 0, 255}));
    EXPECT_EQ(rawPixel(raw, 64, 15, 48), (RGBA{255, 0, 0, 255}));
    EXPECT_EQ(rawPixel(raw, 64, 16, 63), (RGBA{0, 0, 0, 255}));
    EXPECT_EQ(rawPixel(raw, 64, 0, 0), (RGBA{0, 0, 0, 255}));

    // Shown through its sprite (centred on the node), the picture is the right way up on screen.
    rt->setPosition(CGPointMake(32, 32));
    beginSpriteFrame(width_, height_);
    rt->visit();
    // Through the y-mirrored sprite, the red corner is back at the screen's bottom-left.
    EXPECT_EQ(pixelAt(8, 8), (RGBA{255, 0, 0, 255}));
    EXPECT_EQ(pixelAt(8, 56), (RGBA{0, 0, 0, 255}));
    EXPECT_EQ(pixelAt(56, 8), (RGBA{0, 0, 0, 255}));

    Ref<Image> image = rt->getUIImageFromBuffer();
    ASSERT_TRUE(image);
    // Drawing the image into 64 x 64 RGBA gives the same bytes as the raw readback.
    std::vector<uint8_t> drawn = image->drawRGBA(64, 64, true);
    EXPECT_EQ(drawn, raw);
    expectNoGLError();
}

TEST_F(VXRenderTextureTest, SavedFilesDecodeToThePicture) {
    TempFolder dir;
    Ref<VXRenderTexture> rt = redCornerTexture();
    std::vector<uint8_t> raw = rt->getUIImageAsDataFromBuffer(kVXImageFormatRawData);

    ASSERT_TRUE(rt->saveBuffer(dir.path("shot.png"), kVXImageFormatPNG));
    Ref<Image> png = Image::imageWithContentsOfFile(dir.path("shot.png"));
    ASSERT_TRUE(png);
    EXPECT_EQ(png->drawRGBA(64, 64, true), raw);

    // Without a format argument the file is written as JPEG, whose data must begin with the bytes
    // FF D8.
    ASSERT_TRUE(rt->saveBuffer(dir.path("shot.jpg")));
    std::vector<uint8_t> jpeg = fileBytes(dir.path("shot.jpg"));
    ASSERT_GE(jpeg.size(), 2u);
    EXPECT_EQ(jpeg[0], 0xFF);
    EXPECT_EQ(jpeg[1], 0xD8);
    Ref<Image> decoded = Image::imageWithContentsOfFile(dir.path("shot.jpg"));
    ASSERT_TRUE(decoded);
    std::vector<uint8_t> pixels = decoded->drawRGBA(64, 64, true);
    EXPECT_GT(pixels[(63 * 64 + 2) * 4], 230);  // red corner, allowing for JPEG's loss
    // Row 2, column 40 lies in the black area near the top, so its red channel stays low.
    EXPECT_LT(pixels[(2 * 64 + 40) * 4], 25);

    ASSERT_TRUE(rt->saveBuffer(dir.path("shot.raw"), kVXImageFormatRawData));
    EXPECT_EQ(fileBytes(dir.path("shot.raw")), raw);
    // Only the finished files are left: no temporary beside them.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path("")), std::filesystem::directory_iterator()), 3);
}

TEST_F(VXRenderTextureTest, SaveFailureIsReportedAndLeavesNothingBehind) {
    TempFolder dir;
    Ref<VXRenderTexture> rt = redCornerTexture();
    // A path inside a folder that does not exist makes saveBuffer return false.
    EXPECT_FALSE(rt->saveBuffer(dir.path("missing/shot.png"), kVXImageFormatPNG));
    // A folder in the way: the finished file cannot replace it, and no temporary file is left.
    std::string kept = dir.write("taken/inside", {1, 2, 3});
    EXPECT_FALSE(rt->saveBuffer(dir.path("taken"), kVXImageFormatPNG));
    EXPECT_EQ(fileBytes(kept), (std::vector<uint8_t>{1, 2, 3}));
    // Only the taken folder remains in the temporary folder.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path("")), std::filesystem::directory_iterator()), 1);
}

TEST_F(VXRenderTextureTest, RelativeNamesAreSavedInTheDocumentsFolder) {
    TempFolder home;
    const char* previous = std::getenv("APPBOX_HOME_ROOT");
    std::string saved = previous ? previous : "";
    // Points the home root at a temporary folder so documentsPath resolves inside it. The old
    // value is restored before any expectation runs.
    setenv("APPBOX_HOME_ROOT", home.path("").c_str(), 1);
    std::string documents = Paths::documentsPath();
    Ref<VXRenderTexture> rt = redCornerTexture();
    bool ok = rt->saveBuffer("snap.png", kVXImageFormatPNG);
    if (previous) setenv("APPBOX_HOME_ROOT", saved.c_str(), 1);
    else unsetenv("APPBOX_HOME_ROOT");
    EXPECT_TRUE(ok);
    // rfind from position 0 only matches at the start, so this checks that the documents folder
    // lies under the temporary home.
    EXPECT_EQ(documents.rfind(home.path(""), 0), 0u);
    EXPECT_TRUE(Image::imageWithContentsOfFile(documents + "/snap.png"));
}
