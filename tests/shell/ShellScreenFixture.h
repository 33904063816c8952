#pragma once
// The fixture of the shell's screen and view tests: a fixture catalogue (CatalogueTest) under a
// scratch home, a scratch bundle (Info.plist with the own key kOwnKey, the "AppsBox" strings, the
// pictures a test writes), an offscreen key window on a manual clock whose wall clock starts at noon
// UTC, SDL's dummy audio driver, a network switch, a recording URL opener and analytics recorder,
// desktop scheme handlers of the test's choosing, and a catalogue server on a closed local port
// unless the test starts a loopback one.
#include "platform/Bundle.h"
#include "platform/NotificationCenter.h"
#include "platform/Paths.h"
#include "platform/Reachability.h"
#include "platform/Settings.h"
#include "platform/URLOpener.h"
#include "platform/ui/UIAlertView.h"
#include "shell/catalogue/ClientHelper.h"
#include "shell/services/AnalyticsHook.h"
#include "shell/services/AudioSoundUtil.h"
#include "shell/services/VantroAdUtil.h"
#include "tests/platform/ui/UITestSupport.h"
#include "tests/shell/DataBaseUtilFixture.h"
#include "tests/support/AudioFixture.h"
#include "tests/support/HttpTestServer.h"

#include <QImage>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

/// The own application's key in the scratch bundle.
inline constexpr const char* kOwnKey = "makerbox:com.maker.box";
/// A catalogue address on a local port nothing listens on: every request to it is refused.
inline constexpr const char* kClosedServerTemplate = "http://127.0.0.1:9/%@";

// The colours of the home screen's pictures (writeHomePictures), so a rendered pixel tells which it is.
inline const QColor kLandscapeColor(40, 160, 60);
inline const QColor kSignColor(150, 90, 40);
inline const QColor kCarColor(220, 30, 30);
inline const QColor kCellColor(30, 60, 220);
inline const QColor kDefaultLogoColor(250, 200, 0);
inline const QColor kOtherPictureColor(128, 128, 128);

class ShellScreenTest : public CatalogueTest {
protected:
    /// 2023-11-14 00:00:00 UTC.
    static constexpr double kMidnight = 1699920000;

    void SetUp() override {
        CatalogueTest::SetUp();
        ensureUIApplication();
        prepareAudioTestEnvironment();
        setMainScreenScale(1);
        setenv("TZ", "UTC", 1);
        tzset();
        Paths::setApplicationName("com.maker.box");
        Paths::setMakerName("com.maker");
        writeInfoPlist("");
        bundle.write("en.lproj/AppsBox.strings",
                     "\"appPrice\" = \"Price\";\n\"appSize\" = \"Size\";\n\"appVersion\" = \"Version\";\n"
                     "\"networkTip\" = \"No network\";\n\"sendIsNull\" = \"Write something\";\n"
                     "\"sendIsTooLong\" = \"Too long\";\n\"sendCancle\" = \"OK\";\n\"sendSuccess\" = \"Thanks\";\n"
                     "\"nimboloName\" = \"Maker\";\n\"feedEmailTip\" = \"Your e-mail\";\n");
        Bundle::resetMainBundle();
        Settings::resetStandardSettings();
        UIImage::purgeNamedImageCache();
        Settings::standardSettings().setObject(Value::Array{"en"}, "AppleLanguages");
        Settings::standardSettings().setString(kClosedServerTemplate, ClientHelper::kServerTemplateKey);
        MainLoop::install(&loop);
        window = makeRef<UIWindow>(CGRectMake(0, 0, 480, 320));
        window->makeKeyWindow();
        Reachability::setProbe([this] {
            NetworkStatus status = online ? NetworkStatus::ReachableViaWiFi : NetworkStatus::NotReachable;
            return Reachability::Statuses{status, status};
        });
        URLOpener::setLauncher([this](const std::string& url) {
            opened.push_back(url);
            return true;
        });
        AnalyticsHook::setRecorder({[this](const std::string& e, const std::string& label) { analytics.push_back(e + ":" + label); },
                                    [this](const std::string& page) { analytics.push_back("begin:" + page); },
                                    [this](const std::string& page) { analytics.push_back("end:" + page); }});
    }

    void TearDown() override {
        dismissAlerts();
        VantroAdUtil::shareVantroAdUtil()->setRootViewController(nullptr);
        window = nullptr;
        loop.advance(10);  // lets animations and delayed calls that hold views finish
        MainLoop::install(nullptr);
        URLOpener::setLauncher({});
        AnalyticsHook::setRecorder({});
        Reachability::setProbe({});
        server.reset();
        AudioSoundUtil::purgeSharedAudioSound();
        UIImage::purgeNamedImageCache();
        Settings::resetStandardSettings();
        Bundle::resetMainBundle();
        Paths::setApplicationName("");
        Paths::setMakerName("");
        CatalogueTest::TearDown();
    }

    /// Starts a loopback catalogue server and points the catalogue's address at it.
    void startServer() {
        server = std::make_unique<HttpTestServer>();
        Settings::standardSettings().setString(server->baseUrl(), ClientHelper::kServerTemplateKey);
    }
    /// Stops the loopback server and points the catalogue's address back at the closed port.
    void stopServer() {
        server.reset();
        Settings::standardSettings().setString(kClosedServerTemplate, ClientHelper::kServerTemplateKey);
    }
    /// Writes the bundle's Info.plist: identifier com.maker.box, the URL scheme of kOwnKey, the "store" value.
    void writeInfoPlist(const std::string& store) {
        bundle.write("Info.plist",
                     "<plist><dict><key>CFBundleIdentifier</key><string>com.maker.box</string>"
                     "<key>CFBundleVersion</key><string>1.0</string><key>CFBundleURLTypes</key><array><dict>"
                     "<key>CFBundleURLName</key><string>com.maker.box</string><key>CFBundleURLSchemes</key>"
                     "<array><string>makerbox</string></array></dict></array>"
                     "<key>store</key><string>" + store + "</string></dict></plist>");
        Bundle::resetMainBundle();
    }
    std::string bundlePath() const { return bundle.path(); }
    /// Writes a w x h picture of one colour at path (absolute, or relative to the bundle); answers its path.
    std::string writePicture(const std::string& path, int w, int h, QColor color) const {
        namespace fs = std::filesystem;
        const fs::path target = path.front() == '/' ? fs::path(path) : fs::path(bundle.path()) / path;
        fs::create_directories(target.parent_path());
        QImage image(w, h, QImage::Format_ARGB32);
        image.fill(color);
        EXPECT_TRUE(image.save(QString::fromStdString(target.string()), "PNG")) << target;
        return target.string();
    }
    /// The home screen's views: their pictures (plain blocks of their real sizes, in the colours
    /// above), the scheme "installed" counting as installed, and no box sync due.
    void prepareHomeViews() {
        writeHomePictures();
        for (int box : {1, 13}) Settings::standardSettings().setObject(Value(loop.currentDate()), throttleKey(box));
        installScheme("installed");
        installed = {"installed:a", "installed:b", "installed:c", kOwnKey};
    }
    void writeHomePictures() const;
    /// Registers a desktop handler for scheme, so its application keys count as installed.
    void installScheme(const std::string& scheme) {
        handlers += "x-scheme-handler/" + scheme + "=" + scheme + ".desktop\n";
        dir.write("config/mimeapps.list", "[Default Applications]\n" + handlers);
    }
    /// An app of box and category with key and display position, plus more columns.
    void addApp(int serverID, int box, int type, const std::string& key, int display = 0,
                const std::vector<std::pair<std::string, Value>>& more = {}) {
        std::string columns = "appServerID, appLanguage, boxID, appType, displayIndex, isDelete, appKey";
        std::vector<Value> values{serverID, "en", box, std::to_string(type), display, 0, key};
        for (const auto& [column, value] : more) {
            columns += ", " + column;
            values.push_back(value);
        }
        insertApp(columns, values);
    }
    /// The settings key of box's catalogue refresh throttle.
    static std::string throttleKey(int box) { return "v_key_update_app_info_4_en_" + std::to_string(box); }
    /// The messages of the alerts open now, oldest first.
    static std::vector<std::string> alertMessages() {
        std::vector<std::string> messages;
        for (UIAlertView* alert : UIAlertView::visibleAlerts()) messages.push_back(alert->message());
        return messages;
    }
    static void dismissAlerts() {
        for (UIAlertView* alert : UIAlertView::visibleAlerts()) alert->dismissWithClickedButtonIndex(0, false);
    }
    /// Presses the pointer at p, holds it for seconds and lifts it.
    void tap(CGPoint p, double seconds = 0.2) {
        window->pointerPressed(0, p, loop.now());
        loop.advance(seconds);
        window->pointerReleased(0, p, loop.now());
    }
    /// Drags the pointer from `from` through each point of `path`.
    void drag(CGPoint from, const std::vector<CGPoint>& path) {
        window->pointerPressed(0, from, loop.now());
        for (CGPoint p : path) window->pointerMoved(0, p, loop.now());
        window->pointerReleased(0, path.back(), loop.now());
    }
    /// The window drawn at scale pixels per point over a white ground.
    QImage render(float scale = 1) { return renderWindow(*window, scale); }

    ScratchDir bundle;
    ScratchDir system;  // empty system folders: the machine's own scheme handlers do not count
    ScopedEnv bundleEnv{"APPBOX_BUNDLE", bundle.path()};
    ScopedEnv dataDirs{"XDG_DATA_DIRS", system.path()};
    ScopedEnv configDirs{"XDG_CONFIG_DIRS", system.path()};
    std::string handlers;
    ManualMainLoop loop{Value::Date{kMidnight + 12 * 3600}};
    Ref<UIWindow> window;
    std::unique_ptr<HttpTestServer> server;  // set by startServer()
    bool online = true;
    std::vector<std::string> opened;     // URLs handed to the desktop
    std::vector<std::string> analytics;  // "event:label", "begin:page", "end:page"
};

inline void ShellScreenTest::writeHomePictures() const {
    struct Picture { const char* name; int w, h; QColor color; };
    const Picture pictures[] = {
        {"box_background_1", 720, 320, kLandscapeColor}, {"box_background_2", 720, 320, kLandscapeColor},
        {"box_vell_stop", 80, 320, kSignColor}, {"box_car_1_1", 390, 230, kCarColor},
        {"box_car_1_2", 390, 230, kCarColor}, {"box_car_2_1", 390, 230, kCarColor},
        {"box_car_2_2", 390, 230, kCarColor}, {"SingleAppBackground", 68, 80, kCellColor},
        {"defaultlogo57x57", 57, 57, kDefaultLogoColor}, {"defaultlogo119x145", 119, 145, kDefaultLogoColor},
    };
    for (const Picture& p : pictures) writePicture(std::string(p.name) + ".png", p.w, p.h, p.color);
    for (const char* name : {"renzhi", "erge", "youxi", "tuijian", "xiayizhan", "renzhi2", "erge2", "youxi2",
                             "tuijianpian", "shangyizhan"})
        writePicture(std::string(name) + ".png", 73, 28, kOtherPictureColor);
    for (const char* name : {"box_panda_1", "box_panda_2", "box_panda_3", "box_panda_4"})
        writePicture(std::string(name) + ".png", 120, 100, kOtherPictureColor);
    for (const char* name : {"box_bird_car_1", "box_bird_car_2"}) writePicture(std::string(name) + ".png", 60, 50, kOtherPictureColor);
    for (const char* name : {"nimbolo_i", "current_type_tip", "vell_stop_tip_1", "vell_stop_tip_2", "updateNum_z",
                             "updateNum_t", "selfApp_Tip", "appNewTip", "AppDetailBackground", "box_down",
                             "box_inreview", "akeydown", "BoxIndexClose"})
        writePicture(std::string(name) + ".png", 20, 20, kOtherPictureColor);
}

/// Records the notifications of one name (every name for ""), in order. Senders are kept as plain
/// pointers, to be compared only: recording one does not keep it alive.
struct Heard {
    struct Post {
        const Object* object;
        Value userInfo;
    };
    explicit Heard(const std::string& name) {
        NotificationCenter::defaultCenter().addObserver(this, name, [this](const Notification& n) {
            posts.push_back({n.object.get(), n.userInfo});
        });
    }
    ~Heard() { NotificationCenter::defaultCenter().removeObserver(this); }
    int count() const { return static_cast<int>(posts.size()); }
    std::vector<Post> posts;
};
