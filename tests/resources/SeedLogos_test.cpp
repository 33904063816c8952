// The bundle's seed logo archive unpacks, through the shell's unzip, to the logo paths of every
// app of the catalogue's app table, and nothing else.
#include "shell/catalogue/FileManagerUtil.h"
#include "tests/platform/PlatformTestSupport.h"
#include "tests/resources/BundleFiles.h"

#include <QColor>
#include <QImage>
#include <QString>

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <sstream>

namespace fs = std::filesystem;

namespace {

// One row of the app table: id names the app's folder under logo/ in the archive, and colour is
// the second tab-separated field as QColor parses it.
struct SeedApp {
    std::string id;
    QColor colour;
};

// Reads apps.tsv from the catalogue folder beside the manifest. Empty lines and lines starting
// with '#' are skipped, and fields after the second are ignored. A file that cannot be opened
// yields an empty list, which the test's ASSERT_FALSE stops on.
std::vector<SeedApp> seedApps()
{
    std::ifstream in(fs::path(APPBOX_MANIFEST).parent_path() / "catalogue" / "apps.tsv");
    std::vector<SeedApp> apps;
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#')
            continue;
        std::istringstream fields(line);
        std::string id, colour;
        std::getline(fields, id, '\t');
        std::getline(fields, colour, '\t');
        apps.push_back({ id, QColor(QString::fromStdString(colour)) });
    }
    return apps;
}

// A missing or unreadable file gives a null QImage of size 0x0, so the size checks below fail
// instead of reading pixels.
QImage load(const fs::path& file)
{
    return QImage(QString::fromStdString(file.string()));
}

TEST(SeedLogos, UnpackToTheLogoPathsOfEveryAppInTheTable)
{
    const std::vector<SeedApp> apps = seedApps();
    ASSERT_FALSE(apps.empty());
    ScratchDir root;
    ASSERT_TRUE(FileManagerUtil::unZipArchiveFile(bundletest::path("DefaultResources_logo.zip"), root.path()));

    // Every path the archive must hold, relative to root with forward slashes, four per app. A
    // repeated id adds nothing new to the set.
    std::set<std::string> expected;
    for (const SeedApp& app : apps) {
        const fs::path folder = fs::path(root.path()) / "logo" / app.id;
        for (const char* name : { "icon.png", "iconDark.png", "icon@2x.png", "iconDark@2x.png" })
            expected.insert("logo/" + app.id + "/" + name);
        const QImage icon = load(folder / "icon.png"), dark = load(folder / "iconDark.png");
        ASSERT_EQ(icon.size(), QSize(57, 57)) << app.id;
        ASSERT_EQ(dark.size(), QSize(57, 57)) << app.id;
        EXPECT_EQ(load(folder / "icon@2x.png").size(), QSize(114, 114)) << app.id;
        EXPECT_EQ(load(folder / "iconDark@2x.png").size(), QSize(114, 114)) << app.id;
        // the tile shows the app's colour; the not-installed look is the same picture in grey
        const QColor tile = icon.pixelColor(6, 28), greyTile = dark.pixelColor(6, 28);
        // The summed per-channel distance must be at most 6. For example, a tile of (250,130,0)
        // against a table colour of (255,128,0) gives 5+2+0 = 7 and fails.
        EXPECT_LE(std::abs(tile.red() - app.colour.red()) + std::abs(tile.green() - app.colour.green())
                + std::abs(tile.blue() - app.colour.blue()),
            6)
            << app.id;
        // Grey here means all three channels are exactly equal.
        EXPECT_TRUE(greyTile.red() == greyTile.green() && greyTile.green() == greyTile.blue()) << app.id;
        // The dark icon keeps the normal icon's transparency at the corner pixel.
        EXPECT_EQ(dark.pixelColor(0, 0).alpha(), icon.pixelColor(0, 0).alpha()) << app.id;
    }
    std::set<std::string> held;
    // Only regular files are collected, so folders are ignored. Comparing whole sets fails on any
    // extra file as well as on any missing one.
    for (const auto& entry : fs::recursive_directory_iterator(root.path()))
        if (entry.is_regular_file())
            held.insert(fs::relative(entry.path(), root.path()).generic_string());
    EXPECT_EQ(held, expected);
}

} // namespace
