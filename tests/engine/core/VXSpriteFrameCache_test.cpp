/*
 * Unit tests for the sprite frame cache that parse property lists from strings in memory and
 * attach frames to a texture object made directly, so no image files are involved. They cover the
 * four sheet formats, rejected formats, and bad entries that are skipped and logged while the rest
 * of the sheet loads. They also cover aliases and removal by name, sheet, texture and use, plus
 * purging of the shared cache. TearDown purges the shared cache, so each test starts with an empty
 * one.
 */
#include "engine/core/VXSpriteFrameCache.h"

#include "platform/PropertyList.h"
#include "tests/platform/PlatformTestSupport.h"

#include <gtest/gtest.h>

namespace {
// A sheet property list: the metadata (empty for none) and the frame entries, as XML.
Value sheet(const std::string& metadata, const std::string& frames) {
    // The metadata dictionary is written only when metadata is given; a sheet without it is read
    // as format 0.
    std::string body = "<plist version=\"1.0\"><dict>";
    if (!metadata.empty()) body += "<key>metadata</key><dict>" + metadata + "</dict>";
    body += "<key>frames</key><dict>" + frames + "</dict></dict></plist>";
    Value v = PropertyList::read(body, "sheet");
    // On a parse failure the XML body is printed, so a typo in a test's sheet is easy to find.
    EXPECT_TRUE(v.isDictionary()) << body;
    return v;
}

std::string format(int n) { return "<key>format</key><integer>" + std::to_string(n) + "</integer>"; }

class VXSpriteFrameCacheTest : public ::testing::Test {
protected:
    void TearDown() override { VXSpriteFrameCache::purgeSharedSpriteFrameCache(); }

    VXSpriteFrameCache& cache() { return *VXSpriteFrameCache::sharedSpriteFrameCache(); }

    // The geometry of a cached frame, or a failure when it is missing.
    static void expectFrame(VXSpriteFrame* f, CGRect rect, bool rotated, CGPoint offset, CGSize original,
                            const std::string& label) {
        // An ASSERT here returns only from this helper; callers must still check the frame for
        // null before using it.
        ASSERT_TRUE(f) << label;
        EXPECT_EQ(f->rectInPixels(), rect) << label;
        EXPECT_EQ(f->rect(), rect) << label;  // content scale 1
        EXPECT_EQ(f->rotated(), rotated) << label;
        EXPECT_EQ(f->offsetInPixels(), offset) << label;
        EXPECT_EQ(f->originalSizeInPixels(), original) << label;
    }

    // Each test gets a new texture object; frame textures are checked against this pointer.
    Ref<VXTexture2D> texture_ = makeRef<VXTexture2D>();
};

// Reals and integers are mixed so both numeric types are read. The negative originalWidth is
// expected as a positive size: -64 gives 64.
const char* kFormat0Frame = R"(<key>f0</key><dict>
    <key>x</key><real>1</real><key>y</key><integer>2</integer>
    <key>width</key><real>30.5</real><key>height</key><integer>40</integer>
    <key>offsetX</key><real>-1.5</real><key>offsetY</key><integer>2</integer>
    <key>originalWidth</key><integer>-64</integer><key>originalHeight</key><integer>48</integer></dict>)";
}  // namespace

TEST_F(VXSpriteFrameCacheTest, ReadsEachSheetFormat) {
    // For each format, a sheet with one frame "f0" and the geometry the cache must derive from it.
    // In format 3 the rect size comes from spriteSize, not textureRect: {{10,20},{99,99}} with
    // spriteSize {30,40} gives (10, 20, 30, 40). The format 1 sourceSize shows that spaces inside
    // the braces are accepted.
    struct Case {
        const char* label;
        Value sheet;
        CGRect rect;
        bool rotated;
        CGPoint offset;
        CGSize original;
    } cases[] = {
        {"no metadata reads as format 0", sheet("", kFormat0Frame), CGRectMake(1, 2, 30.5f, 40), false,
         CGPointMake(-1.5f, 2), CGSizeMake(64, 48)},
        {"format 1", sheet(format(1), R"(<key>f0</key><dict>
            <key>frame</key><string>{{4,5},{6,7}}</string><key>offset</key><string>{1,-2}</string>
            <key>sourceSize</key><string>{ 8 , 9 }</string></dict>)"),
         CGRectMake(4, 5, 6, 7), false, CGPointMake(1, -2), CGSizeMake(8, 9)},
        {"format 2", sheet(format(2), R"(<key>f0</key><dict>
            <key>frame</key><string>{{4,5},{6,7}}</string><key>offset</key><string>{0.5,0}</string>
            <key>rotated</key><true/><key>sourceSize</key><string>{6,7}</string></dict>)"),
         CGRectMake(4, 5, 6, 7), true, CGPointMake(0.5f, 0), CGSizeMake(6, 7)},
        {"format 3", sheet(format(3), R"(<key>f0</key><dict>
            <key>spriteSize</key><string>{30,40}</string><key>spriteOffset</key><string>{-3,4}</string>
            <key>spriteSourceSize</key><string>{50,60}</string>
            <key>textureRect</key><string>{{10,20},{99,99}}</string><key>textureRotated</key><false/>
            <key>aliases</key><array/></dict>)"),
         CGRectMake(10, 20, 30, 40), false, CGPointMake(-3, 4), CGSizeMake(50, 60)},
    };
    for (const Case& c : cases) {
        // The test's own texture is passed, so every frame must refer to it.
        cache().addSpriteFramesWithDictionary(c.sheet, texture_);
        VXSpriteFrame* f = cache().spriteFrameByName("f0");
        expectFrame(f, c.rect, c.rotated, c.offset, c.original, c.label);
        if (f) {
            EXPECT_EQ(f->texture(), texture_.get()) << c.label;
        }
        // Clearing between cases keeps a case whose frame fails to load from being answered by the
        // previous case's "f0".
        cache().removeSpriteFrames();
    }
}

TEST_F(VXSpriteFrameCacheTest, UnknownFormatsAddNothing) {
    for (int n : {5, -1}) {
        // A new capture for each format, so the check for "format" sees only this format's log.
        LogCapture log;
        cache().addSpriteFramesWithDictionary(sheet(format(n), kFormat0Frame), texture_);
        EXPECT_FALSE(cache().spriteFrameByName("f0")) << n;
        EXPECT_NE(log.text().find("format"), std::string::npos) << n;
    }
}

// Entries with missing keys, wrong types or malformed geometry are skipped with a log line;
// the good entries of the same sheet load.
TEST_F(VXSpriteFrameCacheTest, BadEntriesAreSkippedAndLoggedTheRestLoads) {
    LogCapture log;
    // One good entry and four bad ones. "missing" lacks offset, and "wrongType" has an integer
    // frame. "malformed" has a rect with three numbers and a non-numeric offset, and "notADict" is
    // a string instead of a dictionary.
    cache().addSpriteFramesWithDictionary(sheet(format(1), R"(
        <key>good</key><dict><key>frame</key><string>{{1,2},{3,4}}</string>
            <key>offset</key><string>{0,0}</string><key>sourceSize</key><string>{3,4}</string></dict>
        <key>missing</key><dict><key>frame</key><string>{{1,2},{3,4}}</string>
            <key>sourceSize</key><string>{3,4}</string></dict>
        <key>wrongType</key><dict><key>frame</key><integer>7</integer>
            <key>offset</key><string>{0,0}</string><key>sourceSize</key><string>{3,4}</string></dict>
        <key>malformed</key><dict><key>frame</key><string>{{1,2},{3}}</string>
            <key>offset</key><string>{0,x}</string><key>sourceSize</key><string>{3,4}</string></dict>
        <key>notADict</key><string>frame</string>)"),
                                          texture_);
    expectFrame(cache().spriteFrameByName("good"), CGRectMake(1, 2, 3, 4), false, CGPointZero, CGSizeMake(3, 4), "good");
    for (const char* bad : {"missing", "wrongType", "malformed", "notADict"}) {
        EXPECT_FALSE(cache().spriteFrameByName(bad)) << bad;
        // Each skipped entry's name must appear in the log.
        EXPECT_NE(log.text().find(bad), std::string::npos) << bad;
    }

    // Format 0 with a string where a number belongs; a format-3 alias that is not a string.
    cache().addSpriteFramesWithDictionary(sheet("", R"(<key>z</key><dict><key>x</key><string>1</string></dict>)"), texture_);
    EXPECT_FALSE(cache().spriteFrameByName("z"));
    cache().addSpriteFramesWithDictionary(sheet(format(3), R"(<key>f3</key><dict>
            <key>spriteSize</key><string>{1,1}</string><key>spriteOffset</key><string>{0,0}</string>
            <key>spriteSourceSize</key><string>{1,1}</string><key>textureRect</key><string>{{0,0},{1,1}}</string>
            <key>aliases</key><array><integer>3</integer><string>ok</string></array></dict>)"),
                                          texture_);
    // The integer alias is skipped, but the string alias after it still maps to f3.
    EXPECT_EQ(cache().spriteFrameByName("ok"), cache().spriteFrameByName("f3"));
    // Checked after the comparison because two missing frames would also compare equal.
    ASSERT_TRUE(cache().spriteFrameByName("f3"));

    // A sheet without frames, or with frames of the wrong type, adds nothing and does not fail.
    cache().addSpriteFramesWithDictionary(Value(Value::Dictionary{}), texture_);
    cache().addSpriteFramesWithDictionary(Value(Value::Dictionary{{"frames", Value(3)}}), texture_);
    cache().addSpriteFramesWithDictionary(Value(), texture_);
}

TEST_F(VXSpriteFrameCacheTest, AliasesAnswerTheirFrameAndRemovingOneKeepsTheOthers) {
    cache().addSpriteFramesWithDictionary(sheet(format(3), R"(<key>f</key><dict>
            <key>spriteSize</key><string>{1,1}</string><key>spriteOffset</key><string>{0,0}</string>
            <key>spriteSourceSize</key><string>{1,1}</string><key>textureRect</key><string>{{0,0},{1,1}}</string>
            <key>textureRotated</key><true/>
            <key>aliases</key><array><string>a</string><string>b</string></array></dict>)"),
                                          texture_);
    VXSpriteFrame* f = cache().spriteFrameByName("f");
    ASSERT_TRUE(f);
    EXPECT_TRUE(f->rotated());
    EXPECT_EQ(cache().spriteFrameByName("a"), f);
    // Removing by an alias removes the frame itself, which is stored under "f".
    cache().removeSpriteFrameByName("a");
    EXPECT_FALSE(cache().spriteFrameByName("f"));
    EXPECT_FALSE(cache().spriteFrameByName("a"));
    EXPECT_FALSE(cache().spriteFrameByName("b"));  // the alias stays but names a removed frame
    cache().addSpriteFrame(VXSpriteFrame::frameWithTexture(texture_, CGRectMake(0, 0, 2, 2)), "f");
    // Alias "b" still maps to the name "f", so a new frame added under that name answers it.
    EXPECT_TRUE(cache().spriteFrameByName("b"));
}

TEST_F(VXSpriteFrameCacheTest, RemovalsByNameSheetTextureAndUse) {
    Ref<VXTexture2D> other = makeRef<VXTexture2D>();
    Value first = sheet(format(1), R"(
        <key>a</key><dict><key>frame</key><string>{{0,0},{1,1}}</string><key>offset</key><string>{0,0}</string>
            <key>sourceSize</key><string>{1,1}</string></dict>
        <key>b</key><dict><key>frame</key><string>{{1,0},{1,1}}</string><key>offset</key><string>{0,0}</string>
            <key>sourceSize</key><string>{1,1}</string></dict>)");
    cache().addSpriteFramesWithDictionary(first, texture_);
    cache().addSpriteFrame(VXSpriteFrame::frameWithTexture(other, CGRectMake(0, 0, 1, 1)), "c");
    cache().addSpriteFrame(VXSpriteFrame::frameWithTexture(other, CGRectMake(0, 0, 1, 1)), "d");
    // Two frames come from the sheet and two are added directly, for a count of four; the expected
    // text has two spaces after the equals sign.
    EXPECT_NE(cache().description().find("num of sprite frames =  4"), std::string::npos) << cache().description();

    // Only c and d, which use the other texture, are removed.
    cache().removeSpriteFramesFromTexture(other);
    EXPECT_FALSE(cache().spriteFrameByName("c"));
    EXPECT_FALSE(cache().spriteFrameByName("d"));
    EXPECT_TRUE(cache().spriteFrameByName("a"));

    // The extra reference held here keeps "a" through removeUnusedSpriteFrames, while "b", held
    // only by the cache, is removed.
    Ref<VXSpriteFrame> held = cache().spriteFrameByName("a");
    cache().removeUnusedSpriteFrames();
    EXPECT_EQ(cache().spriteFrameByName("a"), held.get());
    EXPECT_FALSE(cache().spriteFrameByName("b"));

    cache().addSpriteFramesWithDictionary(first, texture_);
    cache().addSpriteFrame(VXSpriteFrame::frameWithTexture(other, CGRectMake(0, 0, 1, 1)), "c");
    // Only the names listed in that sheet are removed, so "c", added separately, stays.
    cache().removeSpriteFramesFromDictionary(first);
    EXPECT_FALSE(cache().spriteFrameByName("a"));
    EXPECT_FALSE(cache().spriteFrameByName("b"));
    EXPECT_TRUE(cache().spriteFrameByName("c"));
    cache().removeSpriteFrameByName("c");
    // Removing a name the cache does not hold has no effect.
    cache().removeSpriteFrameByName("unknown");
    EXPECT_FALSE(cache().spriteFrameByName("c"));
}

TEST_F(VXSpriteFrameCacheTest, PurgingMakesANewEmptyCache) {
    cache().addSpriteFrame(VXSpriteFrame::frameWithTexture(texture_, CGRectMake(0, 0, 1, 1)), "x");
    // After a purge the next sharedSpriteFrameCache call answers a new, empty cache.
    VXSpriteFrameCache::purgeSharedSpriteFrameCache();
    EXPECT_FALSE(cache().spriteFrameByName("x"));
}
