/*
 * Tests Bundle against a scratch folder laid out like an app bundle. It covers Info.plist reading,
 * choosing a language from the preferred list, localized strings with their fallbacks, resource
 * lookup that tries the current language's .lproj folder first, and refusal of names that reach
 * outside the bundle. Further tests cover where the main bundle comes from (APPBOX_BUNDLE or
 * beside the executable) and how preferred languages and locale tags map to the bundle's language
 * names.
 */
#include "platform/Bundle.h"

#include "PlatformTestSupport.h"

#include <gtest/gtest.h>

namespace {

class BundleTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A nested plist, with an array of dictionaries that hold their own arrays, so nested
        // lookups can be checked.
        dir.write("Info.plist",
                  "<plist><dict><key>CFBundleIdentifier</key><string>com.maker.game</string>"
                  "<key>CFBundleVersion</key><string>1.2</string>"
                  "<key>CFBundleURLTypes</key><array><dict><key>CFBundleURLSchemes</key><array><string>game</string></array>"
                  "<key>CFBundleURLName</key><string>com.maker.game</string></dict></array></dict></plist>");
        // Each .lproj folder adds a language. en has a key that ja lacks, which makes the English
        // fallback visible.
        dir.write("en.lproj/Localizable.strings", "\"suffix\" = \"en\"; \"only_en\" = \"English\";");
        dir.write("en.lproj/AppsBox.strings", "\"appPrice\" = \"Price\";");
        dir.write("ja.lproj/Localizable.strings", "\"suffix\" = \"ja\";");
        dir.write("ja.lproj/AppsBox.strings", "\"appPrice\" = \"価格\";");
        dir.write("zh-Hans.lproj/Localizable.strings", "\"suffix\" = \"cn\";");
        // title.png exists both in ja.lproj and at the top level, so lookups show which one wins.
        dir.write("ja.lproj/title.png", "ja");
        dir.write("title.png", "any");
        dir.write("en.lproj/only_en.png", "en");
        dir.write("sounds/beep.mp3", "beep");
        dir.write("sounds/boop.mp3", "boop");
        // notes.txt sits beside the mp3 files, so the type filter of pathsForResourcesOfType is
        // tested.
        dir.write("sounds/notes.txt", "n");
        dir.write("Fonts/font.fnt", "f");
    }

    ScratchDir dir;
    // Declared after dir, so the scratch path already exists when the bundle is built; the files
    // themselves are written later, in SetUp.
    Bundle bundle{dir.path()};
};

TEST_F(BundleTest, ReadsTheInfoDictionary) {
    EXPECT_EQ(bundle.objectForInfoDictionaryKey("CFBundleVersion").asString(), "1.2");
    const Value& types = bundle.objectForInfoDictionaryKey("CFBundleURLTypes");
    EXPECT_EQ(types.at(0)["CFBundleURLSchemes"].at(0).asString(), "game");
    // A missing key gives a null Value rather than an error.
    EXPECT_TRUE(bundle.objectForInfoDictionaryKey("store").isNull());
}

TEST_F(BundleTest, AMalformedInfoPlistReadsAsEmptyWithALogLine) {
    ScratchDir other;
    other.write("Info.plist", "<plist><dict><key>a</key>");
    Bundle broken(other.path());
    LogCapture log;
    // Both queries come after the capture starts, and the single expected line shows that the
    // second query does not log the parse error again.
    EXPECT_TRUE(broken.infoDictionary().empty());
    EXPECT_TRUE(broken.objectForInfoDictionaryKey("CFBundleVersion").isNull());
    EXPECT_EQ(LogCapture::lines().size(), 1u);  // read once
}

TEST_F(BundleTest, PicksTheFirstPreferredLanguageItHas) {
    EXPECT_EQ(bundle.localizations(), (std::vector<std::string>{"en", "ja", "zh-Hans"}));
    bundle.setPreferredLanguages({"de", "ja", "en"});
    EXPECT_EQ(bundle.currentLanguage(), "ja");
    bundle.setPreferredLanguages({"fr"});
    // None of the preferred languages is present, so en is used.
    EXPECT_EQ(bundle.currentLanguage(), "en");
    bundle.setPreferredLanguages({"../ja"});
    // A name that climbs out of the bundle is not taken as a language.
    EXPECT_EQ(bundle.currentLanguage(), "en");
}

TEST_F(BundleTest, LocalizedStringsFallBackToEnglishThenTheValueThenTheKey) {
    bundle.setPreferredLanguages({"ja"});
    EXPECT_EQ(bundle.localizedString("suffix"), "ja");
    EXPECT_EQ(bundle.localizedString("appPrice", "", "AppsBox"), "価格");
    // ja lacks only_en, so the English table answers.
    EXPECT_EQ(bundle.localizedString("only_en"), "English");
    EXPECT_EQ(bundle.localizedString("missing", "default"), "default");
    EXPECT_EQ(bundle.localizedString("missing"), "missing");
    EXPECT_EQ(bundle.lookupLocalizedString("missing"), std::nullopt);
    // An unknown table returns the key itself.
    EXPECT_EQ(bundle.localizedString("appPrice", "", "NoSuchTable"), "appPrice");
    bundle.setPreferredLanguages({"zh-Hans"});
    EXPECT_EQ(bundle.localizedString("suffix"), "cn");
    // zh-Hans has no AppsBox table, so the English table supplies the value.
    EXPECT_EQ(bundle.localizedString("appPrice", "", "AppsBox"), "Price");
}

TEST_F(BundleTest, FindsResourcesLocalizedFirst) {
    bundle.setPreferredLanguages({"ja"});
    EXPECT_EQ(bundle.pathForResource("title", "png"), dir.path() + "/ja.lproj/title.png");
    // With an empty type, the name carries its own extension; a type written with a leading dot is
    // also accepted.
    EXPECT_EQ(bundle.pathForResource("title.png", ""), dir.path() + "/ja.lproj/title.png");
    EXPECT_EQ(bundle.pathForResource("only_en", "png"), dir.path() + "/en.lproj/only_en.png");
    bundle.setPreferredLanguages({"en"});
    EXPECT_EQ(bundle.pathForResource("title", ".png"), dir.path() + "/title.png");
    EXPECT_EQ(bundle.pathForResource("beep", "mp3", "sounds"), dir.path() + "/sounds/beep.mp3");
    // The name may itself include a subfolder.
    EXPECT_EQ(bundle.pathForResource("Fonts/font", "fnt"), dir.path() + "/Fonts/font.fnt");
    EXPECT_EQ(bundle.pathForResource("none", "png"), "");
    EXPECT_EQ(bundle.pathForResource("", "png"), "");
    EXPECT_EQ(bundle.pathsForResourcesOfType("mp3", "sounds"),
              (std::vector<std::string>{dir.path() + "/sounds/beep.mp3", dir.path() + "/sounds/boop.mp3"}));
    // x.mp3 was never written, so pathForFile joins the name to the bundle path without requiring
    // the file to exist.
    EXPECT_EQ(bundle.pathForFile("sounds/x.mp3"), dir.path() + "/sounds/x.mp3");
}

TEST_F(BundleTest, RefusesNamesThatLeaveTheBundle) {
    ScratchDir outside;
    std::string secret = outside.write("secret.txt", "s");
    // Parent steps, an absolute path and a trailing '..' are each tried as the name, as the folder
    // and through pathForFile, and all are refused.
    const char* names[] = {"../secret", "sounds/../../secret", "/etc/passwd", "..", "a/.."};
    LogCapture log;
    for (const char* name : names) {
        SCOPED_TRACE(name);
        EXPECT_EQ(bundle.pathForResource(name, "txt"), "");
        EXPECT_EQ(bundle.pathForResource("beep", "mp3", name), "");
        EXPECT_EQ(bundle.pathForFile(name), "");
        EXPECT_TRUE(bundle.pathsForResourcesOfType("", name).empty());
    }
    EXPECT_EQ(bundle.pathForResource("secret", "txt", "../" + outside.path()), "");
    EXPECT_EQ(bundle.pathForResource("beep", "../../mp3"), "");
    EXPECT_NE(log.text().find("it leaves the bundle"), std::string::npos);
    // Dots inside a component are allowed, since only a whole '..' component counts; an embedded
    // NUL is refused.
    EXPECT_TRUE(Bundle::isSafeRelativePath("a/b..c/..d"));
    EXPECT_FALSE(Bundle::isSafeRelativePath(std::string("a\0b", 3)));
}

TEST(MainBundle, ComesFromTheEnvironmentOrBesideTheExecutable) {
    ScratchDir dir;
    dir.write("Info.plist", "<plist><dict><key>store</key><string>web</string></dict></plist>");
    {
        ScopedEnv env("APPBOX_BUNDLE", dir.path());
        // resetMainBundle drops the cached main bundle so the new environment is read. The final
        // reset keeps this bundle from reaching later tests.
        Bundle::resetMainBundle();
        EXPECT_EQ(Bundle::mainBundle().bundlePath(), dir.path());
        EXPECT_EQ(Bundle::mainBundle().objectForInfoDictionaryKey("store").asString(), "web");
    }
    Bundle::resetMainBundle();
    // Without the variable, the bundle is a folder named Bundle inside the bin folder.
    EXPECT_TRUE(Bundle::mainBundle().bundlePath().ends_with("/bin/Bundle")) << Bundle::mainBundle().bundlePath();
    Bundle::resetMainBundle();
}

TEST(PreferredLanguages, ComeFromTheEnvironmentWhenSet) {
    // Spaces are trimmed and the repeated ja is dropped.
    ScopedEnv env("APPBOX_LANGUAGES", "ja, en,ja");
    EXPECT_EQ(preferredLanguages(), (std::vector<std::string>{"ja", "en"}));
}

TEST(PreferredLanguages, LocaleTagsTakeTheBundlesNames) {
    const std::pair<const char*, const char*> cases[] = {
        {"en-US", "en"}, {"ja-JP", "ja"}, {"ja", "ja"}, {"zh-CN", "zh-Hans"}, {"zh-Hans-CN", "zh-Hans"},
        {"zh_SG", "zh-Hans"}, {"zh", "zh-Hans"}, {"zh-TW", "zh-Hant"}, {"zh-Hant-HK", "zh-Hant"},
        {"zh_HK.UTF-8", "zh-Hant"}, {"de_DE@euro", "de"}, {"C", "en"}, {"", "en"},
    };
    // Region suffixes, encodings and @ modifiers are stripped. Chinese maps to Hans or Hant by
    // script or region, and C or an empty tag falls back to en.
    for (const auto& [tag, lang] : cases) EXPECT_EQ(bundleLanguageForLocale(tag), lang) << tag;
}

}  // namespace
