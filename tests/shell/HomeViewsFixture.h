#pragma once
// Fixtures for the home screen's views: the offscreen window and manual clock of the view-layer
// tests, a catalogue database, and a scratch bundle whose pictures are plain colour blocks of
// their real sizes (the colours picked below, so a rendered pixel tells which picture it is),
// with an Info.plist naming this application's URL scheme and the "AppsBox" strings.
#include "platform/Bundle.h"
#include "platform/NotificationCenter.h"
#include "platform/Settings.h"
#include "tests/platform/ui/UITestSupport.h"
#include "tests/shell/DataBaseUtilFixture.h"

#include <QImage>

#include <string>
#include <vector>

inline const QColor kLandscapeColor(40, 160, 60);
inline const QColor kSignColor(150, 90, 40);
inline const QColor kCarColor(220, 30, 30);
inline const QColor kCellColor(30, 60, 220);
inline const QColor kDefaultLogoColor(250, 200, 0);
inline const QColor kOtherPictureColor(128, 128, 128);

/// The own application's key in the scratch bundle.
inline constexpr const char* kOwnKey = "makerbox:com.maker.box";

class HomeViewsTest : public UITest {
protected:
    void SetUp() override {
        UITest::SetUp();
        writeBundle();
        catalogue.SetUp();
        Settings::resetStandardSettings();
        Settings::standardSettings().setObject(Value::Array{"en"}, "AppleLanguages");
        // Keeps backgrounds from starting a box sync; the sync test clears it.
        for (int box : {1, 13}) Settings::standardSettings().setObject(Value(MainLoop::current().currentDate()), throttleKey(box));
        // Apps with the scheme "installed" count as installed on this desktop.
        catalogue.dir.write("config/mimeapps.list", "[Default Applications]\nx-scheme-handler/installed=i.desktop\n");
        catalogue.installed = {"installed:a", "installed:b", "installed:c", kOwnKey};
    }
    void TearDown() override {
        UITest::TearDown();
        catalogue.TearDown();
        Settings::resetStandardSettings();
        Bundle::resetMainBundle();
        UIImage::purgeNamedImageCache();
        unsetenv("APPBOX_BUNDLE");
    }

    static std::string throttleKey(int box) { return "v_key_update_app_info_4_en_" + std::to_string(box); }

    /// An app of box and category with key and display position; logo paths and names optional.
    void addApp(int serverID, int box, int type, const std::string& key, int display = 0,
                const std::vector<std::pair<std::string, Value>>& more = {}) {
        std::string columns = "appServerID, appLanguage, boxID, appType, displayIndex, isDelete, appKey";
        std::vector<Value> values{serverID, "en", box, std::to_string(type), display, 0, key};
        for (const auto& [column, value] : more) {
            columns += ", " + column;
            values.push_back(value);
        }
        catalogue.insertApp(columns, values);
    }

    /// Records the notifications called name.
    struct Heard {
        explicit Heard(const std::string& name) {
            NotificationCenter::defaultCenter().addObserver(this, name, [this](const Notification& n) { posts.push_back(n); });
        }
        ~Heard() { NotificationCenter::defaultCenter().removeObserver(this); }
        std::vector<Notification> posts;
    };

    struct Catalogue : CatalogueTest {
        void TestBody() override {}
        using CatalogueTest::SetUp;
        using CatalogueTest::TearDown;
        using CatalogueTest::insertApp;
        using CatalogueTest::dir;
        using CatalogueTest::db;
        using CatalogueTest::installed;
    };
    Catalogue catalogue;
    ScratchDir bundle;

private:
    void writeBundle() {
        struct Picture { const char* name; int w, h; QColor color; };
        const Picture pictures[] = {
            {"box_background_1", 720, 320, kLandscapeColor}, {"box_background_2", 720, 320, kLandscapeColor},
            {"box_vell_stop", 80, 320, kSignColor}, {"box_car_1_1", 390, 230, kCarColor},
            {"box_car_1_2", 390, 230, kCarColor}, {"box_car_2_1", 390, 230, kCarColor},
            {"box_car_2_2", 390, 230, kCarColor}, {"SingleAppBackground", 68, 80, kCellColor},
            {"defaultlogo57x57", 57, 57, kDefaultLogoColor}, {"defaultlogo119x145", 119, 145, kDefaultLogoColor},
        };
        for (const Picture& p : pictures) writePicture(p.name, p.w, p.h, p.color);
        for (const char* name : {"renzhi", "erge", "youxi", "tuijian", "xiayizhan", "renzhi2", "erge2", "youxi2",
                                 "tuijianpian", "shangyizhan"})
            writePicture(name, 73, 28, kOtherPictureColor);
        for (const char* name : {"box_panda_1", "box_panda_2", "box_panda_3", "box_panda_4"})
            writePicture(name, 120, 100, kOtherPictureColor);
        for (const char* name : {"box_bird_car_1", "box_bird_car_2"}) writePicture(name, 60, 50, kOtherPictureColor);
        for (const char* name : {"nimbolo_i", "current_type_tip", "vell_stop_tip_1", "vell_stop_tip_2", "updateNum_z",
                                 "updateNum_t", "selfApp_Tip", "appNewTip", "AppDetailBackground", "box_down",
                                 "box_inreview", "akeydown", "BoxIndexClose"})
            writePicture(name, 20, 20, kOtherPictureColor);
        bundle.write("Info.plist",
                     "<plist><dict><key>CFBundleVersion</key><string>1.0</string><key>CFBundleURLTypes</key><array><dict>"
                     "<key>CFBundleURLName</key><string>com.maker.box</string><key>CFBundleURLSchemes</key><array>"
                     "<string>makerbox</string></array></dict></array></dict></plist>");
        bundle.write("en.lproj/AppsBox.strings", "\"appPrice\" = \"Price\";\n\"appSize\" = \"Size\";\n"
                                                 "\"appVersion\" = \"Version\";\n");
        setenv("APPBOX_BUNDLE", bundle.path().c_str(), 1);
        Bundle::resetMainBundle();
        UIImage::purgeNamedImageCache();
    }
    void writePicture(const std::string& name, int w, int h, QColor color) {
        QImage image(w, h, QImage::Format_ARGB32);
        image.fill(color);
        ASSERT_TRUE(image.save(QString::fromStdString(bundle.path() + "/" + name + ".png"), "PNG"));
    }
};
