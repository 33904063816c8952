#pragma once
// Fixture for the shell's screens: a window on Qt's offscreen platform, a manual main loop whose
// wall clock starts at a chosen hour (UTC), a home folder and a bundle of small generated
// pictures of their own, SDL's dummy audio driver and no catalogue server.
#include "platform/Bundle.h"
#include "platform/NotificationCenter.h"
#include "platform/Settings.h"
#include "shell/catalogue/ClientHelper.h"
#include "shell/services/VantroAdUtil.h"
#include "tests/platform/PlatformTestSupport.h"
#include "tests/platform/ui/UITestSupport.h"
#include "tests/support/AudioFixture.h"

#include <QImage>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <memory>
#include <string>

class ShellViewTest : public ::testing::Test {
protected:
    /// 2023-11-14 00:00:00 UTC.
    static constexpr double kMidnight = 1699920000;

    void SetUp() override {
        ensureUIApplication();
        prepareAudioTestEnvironment();
        setMainScreenScale(1);
        setenv("TZ", "UTC", 1);
        tzset();
        std::filesystem::create_directories(bundlePath());
        Bundle::resetMainBundle();
        Settings::resetStandardSettings();
        UIImage::purgeNamedImageCache();
        Settings::standardSettings().setString("http://127.0.0.1:9/%@", ClientHelper::kServerTemplateKey);
        startClockAt(12, 0);
        window = makeRef<UIWindow>(CGRectMake(0, 0, 480, 320));
        window->makeKeyWindow();
    }
    void TearDown() override {
        VantroAdUtil::shareVantroAdUtil()->setRootViewController(nullptr);
        window = nullptr;
        loop->advance(10);  // lets animations and delayed calls that hold views finish
        MainLoop::install(nullptr);
        loop.reset();
        UIImage::purgeNamedImageCache();
        Settings::resetStandardSettings();
        Bundle::resetMainBundle();
    }

    /// Installs a fresh manual loop whose wall clock reads hour:minute (UTC) on 2023-11-14.
    void startClockAt(int hour, int minute) {
        if (loop) MainLoop::install(nullptr);
        loop = std::make_unique<ManualMainLoop>(Value::Date{kMidnight + hour * 3600.0 + minute * 60.0});
        MainLoop::install(loop.get());
    }
    std::string bundlePath() const { return home.path() + "/Bundle"; }
    /// Writes a w x h picture of one colour at path (absolute, or relative to the bundle).
    std::string writePicture(const std::string& path, int w, int h, QColor color) const {
        const std::filesystem::path target = path.front() == '/' ? std::filesystem::path(path) : std::filesystem::path(bundlePath()) / path;
        std::filesystem::create_directories(target.parent_path());
        QImage image(w, h, QImage::Format_ARGB32);
        image.fill(color);
        image.save(QString::fromStdString(target.string()), "PNG");
        return target.string();
    }
    /// Writes the bundle's Info.plist with the "store" value and the own key "nimbolo:com.example.box".
    void writeInfoPlist(const std::string& store) {
        home.write("Bundle/Info.plist",
                   "<?xml version=\"1.0\" encoding=\"UTF-8\"?><plist version=\"1.0\"><dict>"
                   "<key>CFBundleURLTypes</key><array><dict><key>CFBundleURLName</key><string>com.example.box</string>"
                   "<key>CFBundleURLSchemes</key><array><string>nimbolo</string></array></dict></array>"
                   "<key>store</key><string>" + store + "</string></dict></plist>");
        Bundle::resetMainBundle();
    }
    /// The window drawn at one pixel per point over a white ground.
    QImage render() {
        QImage image(480, 320, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        QPainter painter(&image);
        window->item()->scene()->render(&painter, QRectF(image.rect()), QRectF(0, 0, 480, 320));
        return image;
    }
    /// Presses and lifts the pointer at p (window points).
    void tap(CGPoint p) {
        window->pointerPressed(0, p, loop->now());
        loop->advance(0.05);
        window->pointerReleased(0, p, loop->now());
    }

    ScratchDir home;
    ScopedEnv homeRoot{"APPBOX_HOME_ROOT", home.path() + "/home"};
    ScopedEnv bundle{"APPBOX_BUNDLE", home.path() + "/Bundle"};
    std::unique_ptr<ManualMainLoop> loop;
    Ref<UIWindow> window;
};

/// Counts the notifications of one name and remembers their last object.
struct NotificationCounter {
    explicit NotificationCounter(const std::string& name) {
        NotificationCenter::defaultCenter().addObserver(this, name, [this](const Notification& n) {
            ++count;
            object = n.object.get();
            userInfo = n.userInfo;
        });
    }
    ~NotificationCounter() { NotificationCenter::defaultCenter().removeObserver(this); }
    int count = 0;
    const Object* object = nullptr;  // compared only, never used
    Value userInfo;
};
