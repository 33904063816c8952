// Sheets read from files, with their textures loaded through the texture cache.
#include "engine/core/VXSpriteFrameCache.h"

#include "engine/core/VXSprite.h"
#include "engine/core/VXTextureCache.h"
#include "tests/support/GLFixture.h"
#include "tests/support/TextureFixtures.h"

namespace {
// Copies the characters of the text one byte each, so the sheet XML can be written to a file as
// bytes.
std::vector<uint8_t> bytes(const std::string& text) { return {text.begin(), text.end()}; }

// A format-1 sheet with one frame "f" (2 x 2 at the origin) and, optionally, a texture file name.
std::vector<uint8_t> sheetFile(const std::string& textureFileName) {
    std::string metadata = "<key>format</key><integer>1</integer>";
    // With an empty name the textureFileName key is left out, so the cache has to find a texture
    // beside the sheet, as the test at the start of the first case expects.
    if (!textureFileName.empty()) metadata += "<key>textureFileName</key><string>" + textureFileName + "</string>";
    return bytes("<plist version=\"1.0\"><dict><key>metadata</key><dict>" + metadata +
                 "</dict><key>frames</key><dict><key>f</key><dict>"
                 "<key>frame</key><string>{{0,0},{2,2}}</string><key>offset</key><string>{0,0}</string>"
                 "<key>sourceSize</key><string>{2,2}</string></dict></dict></dict></plist>");
}

// TearDown purges the shared frame cache and texture cache before the base teardown, so no frame
// or texture loaded by one test is seen by the next.
class VXSpriteFrameCacheFileTest : public GLTest {
protected:
    void TearDown() override {
        VXSpriteFrameCache::purgeSharedSpriteFrameCache();
        VXTextureCache::purgeSharedTextureCache();
        GLTest::TearDown();
    }

    VXSpriteFrameCache& cache() { return *VXSpriteFrameCache::sharedSpriteFrameCache(); }
    // Looks the texture up under its full path; matching a frame's texture against it shows the
    // frame uses the very texture the texture cache loaded.
    VXTexture2D* cached(const std::string& path) { return VXTextureCache::sharedTextureCache()->textureForKey(path); }

    TempFolder dir_;
};
}  // namespace

TEST_F(VXSpriteFrameCacheFileTest, SheetTextureIsNamedByTheSheetOrFoundBesideIt) {
    dir_.writeSolidPNG("art/tex.png", 4, 4, 255, 0, 0);
    dir_.writeSolidPNG("art/sheet.png", 4, 4, 0, 255, 0);
    std::string named = dir_.write("art/named.plist", sheetFile("tex.png"));
    std::string plain = dir_.write("art/sheet.plist", sheetFile(""));

    cache().addSpriteFramesWithFile(named);
    ASSERT_TRUE(cache().spriteFrameByName("f"));
    // The name "tex.png" is resolved in the sheet's own folder, art/.
    EXPECT_EQ(cache().spriteFrameByName("f")->texture(), cached(dir_.path("art/tex.png")));
    EXPECT_EQ(cache().spriteFrameByName("f")->rectInPixels(), CGRectMake(0, 0, 2, 2));

    // A sheet with no texture name takes the texture with the sheet's name and a .png extension:
    // art/sheet.plist gives art/sheet.png. Its frame "f" replaces the one added from the named
    // sheet.
    cache().addSpriteFramesWithFile(plain);
    ASSERT_TRUE(cache().spriteFrameByName("f"));
    EXPECT_EQ(cache().spriteFrameByName("f")->texture(), cached(dir_.path("art/sheet.png")));

    // Removes the frames listed in that file, so "f" is gone.
    cache().removeSpriteFramesFromFile(plain);
    EXPECT_FALSE(cache().spriteFrameByName("f"));
}

TEST_F(VXSpriteFrameCacheFileTest, SheetsWithAGivenTextureOrTextureFile) {
    std::string sheet = dir_.write("sheet.plist", sheetFile("absent.png"));
    std::string other = dir_.writeSolidPNG("other.png", 4, 4, 0, 0, 255);

    cache().addSpriteFramesWithFile(sheet);  // its texture is missing: nothing is added
    EXPECT_FALSE(cache().spriteFrameByName("f"));
    // An explicit texture path that does not exist adds nothing either.
    cache().addSpriteFramesWithFile(sheet, dir_.path("missing.png"));
    EXPECT_FALSE(cache().spriteFrameByName("f"));

    // The explicit texture file is used instead of the absent.png named in the sheet.
    cache().addSpriteFramesWithFile(sheet, other);
    ASSERT_TRUE(cache().spriteFrameByName("f"));
    EXPECT_EQ(cache().spriteFrameByName("f")->texture(), cached(other));

    Ref<VXSprite> sprite = VXSprite::spriteWithSpriteFrameName("f");
    EXPECT_EQ(sprite->texture(), cached(other));
    // The sprite's content size is the frame's 2 x 2 sourceSize.
    EXPECT_EQ(sprite->contentSize(), CGSizeMake(2, 2));

    cache().removeSpriteFrames();
    // A file that cannot be read is treated as a sheet with no frames, even when a texture is
    // given.
    cache().addSpriteFramesWithFile(dir_.path("unreadable.plist"), cached(other));  // an empty sheet
    EXPECT_FALSE(cache().spriteFrameByName("f"));
}
