/*
 * Checks the path helpers against a table of paths, shows that the retina and lookup functions
 * return names unchanged at content scale one, and checks lookup of relative names in a bundle
 * folder that is read from the APPBOX_BUNDLE variable.
 */
#include "engine/core/VXFileUtils.h"

#include "platform/Bundle.h"
#include "tests/support/TextureFixtures.h"

#include <cstdlib>

#include <gtest/gtest.h>

TEST(VXFileUtils, PathHelpersFollowThePlatformRules) {
    struct Case {
        const char* path;
        const char* last;
        const char* parent;
        const char* ext;
        const char* noExt;
    } cases[] = {
        {"a/b/c.png", "c.png", "a/b", "png", "a/b/c"},
        {"x.pvr.vxz", "x.pvr.vxz", "", "vxz", "x.pvr"},
        {"/abs/dir-hd/a-hd.png", "a-hd.png", "/abs/dir-hd", "png", "/abs/dir-hd/a-hd"},
        {"dir.d/name", "name", "dir.d", "", "dir.d/name"},
        {"a/b/", "b", "a", "", "a/b"},
        {"/a", "a", "/", "", "/a"},
        {"/", "/", "/", "", "/"},
        {"", "", "", "", ""},
    };
    // Each row runs all four helpers on one path. A trailing slash is dropped before the split, so
    // "a/b/" gives "b" and "a", while the root "/" is both its own last component and its own
    // parent.
    for (const Case& c : cases) {
        EXPECT_EQ(VXPath::lastPathComponent(c.path), c.last) << c.path;
        EXPECT_EQ(VXPath::deletingLastPathComponent(c.path), c.parent) << c.path;
        // Only the text after the last dot of the last component counts, so "x.pvr.vxz" gives
        // "vxz" and the dot in "dir.d" gives no extension.
        EXPECT_EQ(VXPath::pathExtension(c.path), c.ext) << c.path;
        EXPECT_EQ(VXPath::deletingPathExtension(c.path), c.noExt) << c.path;
    }
    EXPECT_EQ(VXPath::appendingPathExtension("a/x-hd", "pvr.gz"), "a/x-hd.pvr.gz");
    EXPECT_TRUE(VXPath::isAbsolutePath("/a"));
    EXPECT_FALSE(VXPath::isAbsolutePath("a/b"));
}

TEST(VXFileUtils, AtContentScaleOneNamesAreKeptAsGiven) {
    EXPECT_EQ(removeRetinaSuffixFromPath("dir-hd/a-hd.png"), "dir-hd/a-hd.png");
    EXPECT_EQ(VXFileUtils::getDoubleResolutionImage("/nowhere/a.png"), "/nowhere/a.png");
    EXPECT_EQ(VXFileUtils::fullPathFromRelativePath("/nowhere/a.png"), "/nowhere/a.png");
}

TEST(VXFileUtils, RelativeNamesAreLookedUpInTheBundle) {
    TempFolder bundle;
    // The bundle is read again only after resetMainBundle, so the variable is set first, and both
    // steps are undone at the end so later tests see no bundle.
    setenv("APPBOX_BUNDLE", bundle.path("").c_str(), 1);
    Bundle::resetMainBundle();
    std::string inFolder = bundle.write("pics/a.png", {1});
    std::string atTop = bundle.write("b.png", {1});
    EXPECT_EQ(VXFileUtils::fullPathFromRelativePath("pics/a.png"), inFolder);
    EXPECT_EQ(VXFileUtils::fullPathFromRelativePath("b.png"), atTop);
    // A name that is not found in the bundle comes back as given.
    EXPECT_EQ(VXFileUtils::fullPathFromRelativePath("missing.png"), "missing.png");
    unsetenv("APPBOX_BUNDLE");
    Bundle::resetMainBundle();
}
