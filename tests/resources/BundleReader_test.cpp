// The generated property list and string tables read through the application's own bundle
// reader, language by language.

#include "platform/Bundle.h"

#include <gtest/gtest.h>

// Reads the bundle through the application's Bundle class.
TEST(BundleReader, ReadsInfoPlistAndEveryLanguagesSuffix)
{
    Bundle bundle(APPBOX_BUNDLE_DIR);
    const auto& store = bundle.objectForInfoDictionaryKey("store");
    ASSERT_TRUE(store.isString());
    // store must be a string and empty, and the first URL type needs a name and a first scheme.
    EXPECT_EQ(store.asString(), "");
    const auto& types = bundle.objectForInfoDictionaryKey("CFBundleURLTypes");
    ASSERT_TRUE(types.isArray());
    ASSERT_FALSE(types.asArray().empty());
    const auto& first = types.asArray()[0];
    EXPECT_FALSE(first["CFBundleURLName"].asString().empty());
    EXPECT_FALSE(first["CFBundleURLSchemes"].asArray().at(0).asString().empty());

    const std::pair<std::string, std::string> suffixes[] = { { "en", "en" }, { "zh-Hans", "cn" }, { "zh-Hant", "tw" },
        { "ja", "jp" } };
    for (const auto& [lang, suffix] : suffixes) {
        // Each language chosen here must become currentLanguage, then give its own suffix and a
        // non-empty AppsBox entry.
        bundle.setPreferredLanguages({ lang });
        EXPECT_EQ(bundle.currentLanguage(), lang);
        EXPECT_EQ(bundle.localizedString("suffix"), suffix) << lang;
        EXPECT_FALSE(bundle.lookupLocalizedString("networkTip", "AppsBox").value_or("").empty()) << lang;
    }
}
