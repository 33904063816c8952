// The README's store-build snippet, run as a reader pastes it: its copy-and-edit lines (all but the
// line that starts the app), in a scratch folder that stands for the project, with the scratch
// folder's own path in place of /tmp/store-bundle. Pasting it again after a rebuild gives the same
// store bundle as pasting it once, made from the new build.
#include "tests/platform/PlatformTestSupport.h"
#include "tests/support/SourceDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

const std::string kStoreBundle = "/tmp/store-bundle";

// The indented block that follows the sentence announcing the store build, without the line
// that starts the app.
std::string storeBuildSnippet() {
    std::istringstream readme(readFile(std::string(kAppBoxSourceDir) + "/README.md"));
    std::string line, snippet;
    bool announced = false, inBlock = false;
    while (std::getline(readme, line)) {
        if (!announced) {
            announced = line.find("start a store build") != std::string::npos;
            continue;
        }
        const bool code = line.rfind("    ", 0) == 0;
        if (inBlock && !code) break;
        inBlock = inBlock || code;
        if (code && line.find("bin/app") == std::string::npos) snippet += line.substr(4) + "\n";
    }
    return snippet;
}

void replaceAll(std::string& text, const std::string& from, const std::string& to) {
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

const char* const kInfoPlist = R"(<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">
<plist version="1.0">
<dict>
	<key>store</key>
	<string></string>
</dict>
</plist>
)";

}  // namespace

TEST(ReadmeStoreBundle, PastingTheSnippetAgainAfterARebuildReplacesTheCopy)
{
    std::string snippet = storeBuildSnippet();
    ASSERT_NE(snippet.find(kStoreBundle), std::string::npos) << "README snippet:\n" << snippet;
    ScratchDir project;
    const std::filesystem::path root(project.path());
    project.write("build/default/bin/Bundle/Info.plist", kInfoPlist);
    project.write("build/default/bin/Bundle/picture.txt", "first build");
    replaceAll(snippet, kStoreBundle, (root / "store-bundle").string());
    const std::string paste = "cd '" + project.path() + "' && set -e\n" + snippet;

    ASSERT_EQ(std::system(paste.c_str()), 0) << paste;
    project.write("build/default/bin/Bundle/picture.txt", "second build");
    ASSERT_EQ(std::system(paste.c_str()), 0) << paste;

    const std::filesystem::path copy = root / "store-bundle";
    EXPECT_FALSE(std::filesystem::exists(copy / "Bundle")) << "the second paste copied into the first copy";
    EXPECT_EQ(readFile(copy / "picture.txt"), "second build");
    const std::string plist = readFile(copy / "Info.plist");
    EXPECT_NE(plist.find("<key>store</key>"), std::string::npos) << plist;
    EXPECT_NE(plist.find("<string>store</string>"), std::string::npos) << plist;
}
