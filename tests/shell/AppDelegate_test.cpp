// The launch test: the Info.plist "store" value and the own catalogue record decide whether the
// game opens at once; and which command-line URLs are the application's own.
#include "shell/AppDelegate.h"

#include "platform/Bundle.h"
#include "shell/services/AppBuild.h"
#include "tests/shell/ClientTestSupport.h"

#include <gtest/gtest.h>

namespace {

// Adds to ClientTest a way to rewrite the bundle's Info.plist with or without a store entry.
class LaunchTest : public ClientTest {
protected:
    /// Writes an Info.plist whose "store" entry is storeEntry (a whole <key>..</key><value>, or "").
    void writeStore(const std::string& storeEntry) {
        // Keeps the single makerbox URL scheme but drops CFBundleVersion, unlike ClientTest's
        // plist.
        bundle_.write("Info.plist",
                      "<plist><dict><key>CFBundleURLTypes</key><array><dict><key>CFBundleURLName</key>"
                      "<string>com.maker.box</string><key>CFBundleURLSchemes</key><array><string>makerbox</string>"
                      "</array></dict></array>" + storeEntry + "</dict></plist>");
        // Forgets the cached Info.plist, so hasStoreChannel reads the new one.
        Bundle::resetMainBundle();
    }
};

TEST_F(LaunchTest, GameOpensAtOnceOnlyWithoutStoreAndWithAShownOwnRecord) {
    struct Store { const char* entry; bool set; };
    // A missing entry or an empty string counts as no store. A single space, a name, or a
    // non-string value such as integer 0 all count as set.
    const Store stores[] = {{"", false},
                            {"<key>store</key><string></string>", false},
                            {"<key>store</key><string> </string>", true},
                            {"<key>store</key><string>shop1</string>", true},
                            {"<key>store</key><integer>0</integer>", true}};
    // Only an appID of at least 1 together with displayvell exactly "1" opens the game; " 1" and
    // "11" do not.
    struct Record { int appID; const char* displayvell; bool opens; };
    const Record records[] = {{5, "1", true}, {1, "1", true},  {0, "1", false}, {-1, "1", false},
                              {5, "0", false}, {5, "", false}, {5, " 1", false}, {5, "11", false}};
    for (const Store& store : stores) {
        writeStore(store.entry);
        EXPECT_EQ(hasStoreChannel(), store.set) << store.entry;
        for (const Record& r : records) {
            Ref<SingleApp> app = makeRef<SingleApp>();
            app->setAppID(r.appID);
            app->setDisplayvell(r.displayvell);
            // Expected is opens && !store.set. For example, record {5,"1"} opens with no entry but
            // not with "shop1".
            EXPECT_EQ(AppDelegate::launchOpensGame(hasStoreChannel(), app.get()), r.opens && !store.set)
                << store.entry << " appID " << r.appID << " displayvell '" << r.displayvell << "'";
        }
        EXPECT_FALSE(AppDelegate::launchOpensGame(hasStoreChannel(), nullptr)) << "no record";
    }
}

// The scheme is matched without regard to case and must be followed by ':'. A longer scheme, a URL
// that only contains makerbox, an empty string and a command-line flag are all rejected.
TEST_F(LaunchTest, OnlyTheFirstURLSchemeIsTheApplicationsOwn) {
    struct Case { const char* url; bool own; };
    const Case cases[] = {{"makerbox:open", true},  {"makerbox:", true},      {"MakerBox://x", true},
                          {"makerbox", false},      {"makerboxx:open", false}, {"http://makerbox:1/", false},
                          {"", false},              {"-platform", false}};
    for (const Case& c : cases) EXPECT_EQ(AppDelegate::isOwnURL(c.url), c.own) << c.url;

    // A plist with no URL types leaves no scheme to count as the application's own.
    bundle_.write("Info.plist", "<plist><dict></dict></plist>");
    Bundle::resetMainBundle();
    EXPECT_FALSE(AppDelegate::isOwnURL("makerbox:open")) << "no URL types: no own scheme";
}

}  // namespace
