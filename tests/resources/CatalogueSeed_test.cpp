// The seed catalogue inside "DefaultResources_db.zip", unpacked into a scratch folder and read
// through the catalogue store as the home screen, the About screen and the launch test read it.

#include "tests/resources/CatalogueSeedFixture.h"

#include "game/AppKey.h"
#include "platform/Bundle.h"

#include <gtest/gtest.h>

namespace {

const std::vector<std::string> kLanguages = { "en", "zh-Hans", "zh-Hant", "ja" };

// The key comes from the bundle's own app key, so this checks the catalogue row for the app that
// carries the seed, looked up once per language.
TEST_F(CatalogueSeed, OwnAppIsFoundByItsKeyAndOpensAtLaunchInEveryLanguage)
{
    const std::string key = ownApplicationKey(Bundle(APPBOX_BUNDLE_DIR));
    ASSERT_FALSE(key.empty());
    for (const auto& lang : kLanguages) {
        Ref<SingleApp> own = store.getDataFromLocalByKeyAndLanguage(key, lang);
        EXPECT_GE(own->appID(), 1) << lang;
        EXPECT_EQ(own->displayvell(), "1") << lang;
        EXPECT_EQ(own->boxID(), 1) << lang;
        EXPECT_EQ(own->appType(), "2") << lang;
        EXPECT_EQ(own->appVersion(), Bundle(APPBOX_BUNDLE_DIR).objectForInfoDictionaryKey("CFBundleVersion").asString())
            << lang << ": no update badge for the bundle's own version";
        EXPECT_FALSE(own->appShortName().empty()) << lang;
    }
}

TEST_F(CatalogueSeed, EveryShelfOfBothBoxesListsAppsWithSeedLogoPaths)
{
    // Box 1 has categories 2 to 5 and box 13 has categories 8 to 11; every pair, in every
    // language, must list at least one app.
    const std::pair<int, std::vector<int>> boxes[] = { { 1, { 2, 3, 4, 5 } }, { 13, { 8, 9, 10, 11 } } };
    for (const auto& lang : kLanguages) {
        for (const auto& [box, types] : boxes) {
            for (int type : types) {
                const auto apps = store.getDataFromLocal(lang, box, type);
                EXPECT_FALSE(apps.empty()) << lang << " box " << box << " category " << type;
                for (const auto& app : apps) {
                    // Logos sit in a folder named by the app's server ID. For example, server ID 7
                    // gives "logo/7/icon.png" and "logo/7/iconDark.png".
                    const std::string folder = "logo/" + std::to_string(app->appServerID()) + "/";
                    EXPECT_EQ(app->appLogo(), folder + "icon.png");
                    EXPECT_EQ(app->appDarkLogo(), folder + "iconDark.png");
                    EXPECT_EQ(app->appLanguage(), lang);
                    EXPECT_FALSE(app->appName().empty());
                    EXPECT_FALSE(app->appInfo().empty());
                }
            }
        }
    }
}

TEST_F(CatalogueSeed, EachLanguageHasItsListMarksIntroAndCarAd)
{
    for (const auto& lang : kLanguages) {
        // The fixture's environment hands this field to the store as its language. The update
        // calls below take no language, and their read-backs go by lang, so the field must be set
        // first.
        language = lang;
        for (int box : { 1, 13 }) {
            // The seed starts every language's list mark at 1, for both boxes.
            EXPECT_EQ(store.getSettingLastupdate(lang, box), 1) << lang << " " << box;
            // The rows exist: an update (which never inserts) is read back.
            ASSERT_TRUE(store.updateLocalLastUpdate(40 + box, box));
            EXPECT_EQ(store.getSettingLastupdate(lang, box), 40 + box) << lang << " " << box;
            // The recommended-list marks use 61 and 73, so they can't be mistaken for the list
            // marks written just above.
            ASSERT_TRUE(store.updateRecSettingLastUpdate(60 + box, box));
            EXPECT_EQ(store.getRecSettingLastupdate(lang, box), 60 + box) << lang << " " << box;
        }
        Ref<NimboloIntro> intro = store.getIntroByLanguage(lang);
        EXPECT_GE(intro->introID(), 1) << lang;
        EXPECT_NE(intro->intro().find("&"), std::string::npos) << lang << ": the text carries HTML entities";

        Ref<VellAdModel> ad = store.getVellAdModelByLang(lang);
        EXPECT_GT(ad->appServerID(), 0) << lang;
        EXPECT_FALSE(ad->appStoreUrl().empty()) << lang << ": the advertised app is in the catalogue";
        EXPECT_FALSE(ad->appKey().empty()) << lang;
        EXPECT_EQ(store.getVellAdLastupdateByLang(lang), 1) << lang;
    }
    // These take no language, so they are checked once. The URL must differ from the store's
    // built-in default, which shows it came from the seed.
    EXPECT_NE(store.getAllAppsUrl(), DataBaseUtil::kDefaultAllAppsUrl);
    EXPECT_EQ(store.getAppsUrlLastupdate(), 1);
}

} // namespace
