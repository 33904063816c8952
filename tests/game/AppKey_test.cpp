/*
 * Checks ownApplicationKey against Info.plist files written into a scratch bundle folder. The
 * expected key joins the first scheme and the URL name of the first URL type entry with a colon. A
 * missing array, name or scheme, or a URL types value that is not an array, gives an empty key.
 */
#include "game/AppKey.h"

#include "platform/Bundle.h"
#include "tests/platform/PlatformTestSupport.h"

#include <gtest/gtest.h>

namespace {
// Wraps the given key and value XML in a minimal plist dictionary, so an empty argument gives an
// Info.plist with no keys at all.
std::string plist(const std::string& urlTypes) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>" + urlTypes + "</dict></plist>\n";
}
}  // namespace

TEST(AppKeyTest, TheOwnKeyIsTheFirstSchemeAndUrlNameOrNothing) {
    struct Case {
        const char* what;
        std::string info;
        std::string key;
    };
    const std::string entry = "<key>CFBundleURLName</key><string>com.maker.app</string>"
                              "<key>CFBundleURLSchemes</key><array><string>makerapp</string><string>other</string></array>";
    const Case cases[] = {
        {"first entry, first scheme", "<key>CFBundleURLTypes</key><array><dict>" + entry + "</dict><dict></dict></array>",
         "makerapp:com.maker.app"},
        {"no URL types", "", ""},
        {"empty array", "<key>CFBundleURLTypes</key><array/>", ""},
        {"no scheme", "<key>CFBundleURLTypes</key><array><dict><key>CFBundleURLName</key><string>n</string></dict></array>", ""},
        {"no name",
         "<key>CFBundleURLTypes</key><array><dict><key>CFBundleURLSchemes</key><array><string>s</string></array></dict></array>",
         ""},
        {"types of the wrong kind", "<key>CFBundleURLTypes</key><string>makerapp</string>", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScratchDir dir;
        dir.write("Info.plist", plist(c.info));
        // Each case gets a fresh folder and Bundle, so no plist carries over from one case to the
        // next.
        Bundle bundle(dir.path());
        EXPECT_EQ(ownApplicationKey(bundle), c.key);
    }
}
