#pragma once
// Fixture for the app box's screens: a fixture catalogue (CatalogueTest), a scratch bundle with an
// Info.plist (own key "boxapp:com.maker.box"), the "AppsBox" strings and pictures the test draws,
// an offscreen key window on a manual clock, a loopback catalogue server, a network switch, a
// recording URL opener and analytics, and desktop scheme handlers of the test's choosing.
#include "platform/Bundle.h"
#include "platform/Paths.h"
#include "platform/Reachability.h"
#include "platform/Settings.h"
#include "platform/URLOpener.h"
#include "platform/ui/UIAlertView.h"
#include "shell/services/AnalyticsHook.h"
#include "shell/catalogue/ClientHelper.h"
#include "tests/platform/ui/UITestSupport.h"
#include "tests/shell/DataBaseUtilFixture.h"
#include "tests/support/HttpTestServer.h"

#include <memory>
#include <string>
#include <vector>

class ScreenTest : public CatalogueTest {
protected:
    void SetUp() override {
        CatalogueTest::SetUp();
        Paths::setApplicationName("com.maker.box");
        Paths::setMakerName("com.maker");
        bundle.write("Info.plist",
                     "<plist><dict><key>CFBundleVersion</key><string>1.0</string><key>CFBundleURLTypes</key><array>"
                     "<dict><key>CFBundleURLName</key><string>com.maker.box</string><key>CFBundleURLSchemes</key>"
                     "<array><string>boxapp</string></array></dict></array></dict></plist>");
        bundle.write("en.lproj/AppsBox.strings",
                     "\"appPrice\" = \"Price\";\n\"appSize\" = \"Size\";\n\"appVersion\" = \"Version\";\n"
                     "\"networkTip\" = \"No network\";\n\"sendIsNull\" = \"Write something\";\n"
                     "\"sendIsTooLong\" = \"Too long\";\n\"sendCancle\" = \"OK\";\n\"sendSuccess\" = \"Thanks\";\n"
                     "\"nimboloName\" = \"Maker\";\n\"feedEmailTip\" = \"Your e-mail\";\n");
        Bundle::resetMainBundle();
        Settings::resetStandardSettings();

        ensureUIApplication();
        setMainScreenScale(1);
        MainLoop::install(&loop);
        window = makeRef<UIWindow>(CGRectMake(0, 0, 480, 320));
        window->makeKeyWindow();
        server = std::make_unique<HttpTestServer>();
        Settings::standardSettings().setString(server->baseUrl(), ClientHelper::kServerTemplateKey);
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
        for (UIAlertView* alert : UIAlertView::visibleAlerts()) alert->dismissWithClickedButtonIndex(0, false);
        window = nullptr;
        loop.advance(1);
        URLOpener::setLauncher({});
        AnalyticsHook::setRecorder({});
        Reachability::setProbe({});
        server.reset();
        MainLoop::install(nullptr);
        Settings::resetStandardSettings();
        Bundle::resetMainBundle();
        Paths::setApplicationName("");
        Paths::setMakerName("");
        CatalogueTest::TearDown();
    }

    /// Draws a w x h picture of one colour into the bundle as name.png.
    void writePicture(const std::string& name, QColor color, int w = 20, int h = 20) {
        QImage image(w, h, QImage::Format_ARGB32);
        image.fill(color);
        ASSERT_TRUE(image.save(QString::fromStdString(bundle.path() + "/" + name + ".png"), "PNG"));
    }
    /// Registers a desktop handler for scheme, so its application keys count as installed.
    void installScheme(const std::string& scheme) {
        handlers += "x-scheme-handler/" + scheme + "=" + scheme + ".desktop\n";
        dir.write("config/mimeapps.list", "[Default Applications]\n" + handlers);
    }
    /// The messages of the alerts open now, oldest first.
    static std::vector<std::string> alertMessages() {
        std::vector<std::string> messages;
        for (UIAlertView* alert : UIAlertView::visibleAlerts()) messages.push_back(alert->message());
        return messages;
    }
    static void dismissAlerts() {
        for (UIAlertView* alert : UIAlertView::visibleAlerts()) alert->dismissWithClickedButtonIndex(0, false);
    }
    void tap(CGPoint p) { tapWindow(*window, loop, p); }
    QImage render() { return renderWindow(*window); }

    ScratchDir bundle;
    ScratchDir system;  // empty system folders: the machine's own scheme handlers do not count
    ScopedEnv bundleEnv{"APPBOX_BUNDLE", bundle.path()};
    ScopedEnv dataDirs{"XDG_DATA_DIRS", system.path()};
    ScopedEnv configDirs{"XDG_CONFIG_DIRS", system.path()};
    std::string handlers;
    ManualMainLoop loop;
    Ref<UIWindow> window;
    std::unique_ptr<HttpTestServer> server;
    bool online = true;
    std::vector<std::string> opened;     // URLs handed to the desktop
    std::vector<std::string> analytics;  // "event:label", "begin:page", "end:page"
};
