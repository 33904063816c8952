// Creatures, characters and props are drawn whole: no drawn pixel on the outermost rows and
// columns of their pictures, at 1x and at double size. Pictures meant to fill their canvas are
// named as such, so every picture of the manifest falls into one class or the other, and the
// bundle generator refuses a cut picture.
#include "resources/generator/PictureClass.h"
#include "tests/platform/PlatformTestSupport.h"
#include "tests/resources/BundleFiles.h"

#include <QImage>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

using bundle::EntryKind;
using bundle::PictureClass;
using bundletest::manifest;

namespace {

std::string joined(const std::vector<std::string>& parts)
{
    std::string text;
    for (const auto& part : parts)
        text += (text.empty() ? "" : ", ") + part;
    return text;
}

// The names of the sides whose outermost pixel line holds a drawn pixel.
std::vector<std::string> cutSidesOf(const QImage& image)
{
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    return bundle::sideNames(
        bundle::cutSides(argb.width(), argb.height(), [&](int x, int y) { return qAlpha(argb.pixel(x, y)); }));
}

} // namespace

TEST(PictureClasses, PatternsMatchWholeNamesWithDigitRuns)
{
    struct Case {
        const char* pattern;
        const char* name;
        bool matches;
    };
    const Case cases[] = {
        { "gzhu#.png", "gzhu12.png", true },
        { "gzhu#.png", "gzhu_1.png", false },
        { "e#.png", "e.png", false },           // '#' needs at least one digit
        { "e#.png", "e1.png.png", false },      // the whole name, not a prefix
        { "*qie_#.png", "mqie_3.png", true },
        { "*qie_#.png", "qie_en.png", false },
        { "*_en.png", "zhu_en.png", true },
        { "rest_#_#.png", "rest_1_bg.png", false },
        { "start_panda_*.png", "start_panda_sit_2_28.png", true },
    };
    for (const Case& c : cases)
        EXPECT_EQ(bundle::matchesPattern(c.pattern, c.name), c.matches) << c.pattern << " against " << c.name;
}

TEST(PictureClasses, EveryPictureFallsIntoOneClass)
{
    int whole = 0;
    for (const auto& e : manifest()) {
        if (e.kind != EntryKind::Image)
            continue;
        const auto rules = bundle::rulesFor(e.name);
        std::vector<std::string> patterns;
        bool agree = true;
        for (const bundle::ClassRule* rule : rules) {
            patterns.emplace_back(rule->pattern);
            agree = agree && rule->kind == rules.front()->kind;
        }
        EXPECT_TRUE(!rules.empty() && agree) << e.name << " matches " << (patterns.empty() ? "no rule" : joined(patterns))
                                             << ": name it in one class of resources/generator/PictureClass.h";
        whole += !rules.empty() && bundle::mustBeWhole(e.name);
    }
    EXPECT_GT(whole, 0);
}

TEST(PictureMargins, CutSidesFindADrawnPixelOnEachOutermostLine)
{
    struct Case {
        int x, y, alpha;
        const char* sides;
    };
    const Case cases[] = {
        { 0, 2, 26, "left" },
        { 0, 2, 25, "" },       // antialiasing fringe
        { 1, 2, 255, "" },      // one pixel in
        { 5, 0, 255, "top, right" },
        { 3, 3, 26, "bottom" },
        { 4, 2, 255, "" },
    };
    for (const Case& c : cases) {
        QImage image(6, 4, QImage::Format_ARGB32);
        image.fill(Qt::transparent);
        image.setPixel(c.x, c.y, qRgba(0, 0, 0, c.alpha));
        EXPECT_EQ(joined(cutSidesOf(image)), c.sides) << "pixel (" << c.x << ", " << c.y << ") alpha " << c.alpha;
    }
}

TEST(PictureMargins, CreaturesCharactersAndPropsAreDrawnInsideTheirCanvas)
{
    std::vector<std::string> cut;
    int checked = 0;
    for (const auto& e : manifest()) {
        if (e.kind != EntryKind::Image || !bundle::mustBeWhole(e.name))
            continue;
        for (const std::string& file : { e.name, bundle::variantName(e) }) {
            const QImage image = bundletest::pictureOf(e, file);
            ASSERT_FALSE(image.isNull()) << file;
            ++checked;
            if (const auto sides = cutSidesOf(image); !sides.empty())
                cut.push_back(file + " (" + joined(sides) + ")");
        }
    }
    EXPECT_GT(checked, 0);
    EXPECT_TRUE(cut.empty()) << cut.size() << " pictures are cut by their canvas: " << joined(cut);
}

// The generator run on a manifest of its own: a piglet given a canvas too small for it, beside a
// back button whose panel fills its canvas and a star that fits.
TEST(PictureMargins, TheBundleBuildRefusesACutPictureAndNamesIt)
{
    ScratchDir scratch;
    const std::string dir = scratch.path();
    const std::string manifestPath = dir + "/manifest.txt";
    std::ofstream(manifestPath) << "image gzhu1.png 40 30 hd\nimage back.png 44 34 hd\nimage xingxing.png 16 16 hd\n";
    const std::string command = "QT_QPA_PLATFORM=offscreen '" APPBOX_BUNDLEGEN "' '" + manifestPath + "' '" + dir
        + "/bundle' '" + dir + "/staging' 2> '" + dir + "/stderr.txt'";
    const int status = std::system(command.c_str());
    const std::string stderrText = readFile(dir + "/stderr.txt");

    EXPECT_NE(status, 0) << stderrText;
    EXPECT_NE(stderrText.find("bundlegen: gzhu1.png is cut by its canvas (40 x 30)"), std::string::npos) << stderrText;
    EXPECT_EQ(stderrText.find("back.png"), std::string::npos) << stderrText;
    EXPECT_EQ(stderrText.find("xingxing.png"), std::string::npos) << stderrText;
    EXPECT_FALSE(std::filesystem::exists(dir + "/bundle/gzhu1.png"));
    EXPECT_TRUE(std::filesystem::exists(dir + "/bundle/back.png"));
    EXPECT_TRUE(std::filesystem::exists(dir + "/bundle/xingxing-hd.png"));
}

// The hippo stands in the page's pond: below its wavy water line (at most 62 points down its
// 80-point canvas) its pictures hold nothing but the white glints, so the pond itself is the water
// around it, with no band, box or outline of its own.
TEST(PictureMargins, TheHippoLeavesThePondShowingBelowItsWaterLine)
{
    int frames = 0;
    for (const auto& e : manifest()) {
        const bool hippo = bundle::matchesPattern("hema#.png", e.name) || bundle::matchesPattern("hema_#.png", e.name);
        if (e.kind != EntryKind::Image || !hippo)
            continue;
        ++frames;
        for (const std::string& file : { e.name, bundle::variantName(e) }) {
            const QImage image = bundletest::pictureOf(e, file).convertToFormat(QImage::Format_ARGB32);
            ASSERT_FALSE(image.isNull()) << file;
            const int scale = image.height() / e.height;
            int shown = 0;
            for (int y = 63 * scale; y < image.height(); ++y) {
                for (int x = 0; x < image.width(); ++x) {
                    const QRgb px = image.pixel(x, y);
                    const bool glint = qRed(px) >= 200 && qGreen(px) >= 200 && qBlue(px) >= 200;
                    shown += qAlpha(px) >= bundle::kDrawnAlpha && !glint;
                }
            }
            EXPECT_EQ(shown, 0) << file << ": pixels below the water line that are not the pond's glints";
        }
    }
    EXPECT_EQ(frames, 8);
}
