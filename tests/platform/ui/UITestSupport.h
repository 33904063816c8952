#pragma once
// Fixtures for the view-layer tests: a widget application on Qt's offscreen platform, a manual
// main loop that drives timers and animations, rendering a window into an image, and touches.
#include "platform/MainLoop.h"
#include "platform/Screen.h"
#include "platform/ui/UIImage.h"
#include "platform/ui/UIWindow.h"
#include "platform/ui/ViewItem.h"

#include <QApplication>
#include <QGraphicsScene>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

/// Makes the process's widget application (offscreen) once.
inline void ensureUIApplication() {
    if (QCoreApplication::instance()) return;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char arg0[] = "uitests";
    static char* argv[] = {arg0, nullptr};
    static QApplication* app = new QApplication(argc, argv);
    (void)app;
}

/// An image of one colour of w x h pixels.
inline Ref<UIImage> solidImage(int w, int h, QColor color, float scale = 1) {
    QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
    image.fill(color);
    return UIImage::imageWithQImage(image, scale);
}

/// The 480 x 320 window drawn at scale pixels per point over a white ground.
inline QImage renderWindow(UIWindow& window, float scale = 1) {
    QImage image(static_cast<int>(480 * scale), static_cast<int>(320 * scale), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    window.item()->scene()->render(&painter, QRectF(image.rect()), QRectF(0, 0, 480, 320));
    return image;
}

/// Presses and lifts the pointer at p, advancing the loop's clock past the scroll views' delay between.
inline void tapWindow(UIWindow& window, ManualMainLoop& loop, CGPoint p) {
    window.pointerPressed(0, p, loop.now());
    loop.advance(0.2);
    window.pointerReleased(0, p, loop.now());
}

class UITest : public ::testing::Test {
protected:
    void SetUp() override {
        ensureUIApplication();
        setMainScreenScale(1);
        MainLoop::install(&loop);
        window = makeRef<UIWindow>(CGRectMake(0, 0, 480, 320));
        window->makeKeyWindow();
    }
    void TearDown() override {
        window = nullptr;
        loop.advance(1);  // lets animations that hold views finish
        MainLoop::install(nullptr);
    }

    /// The window drawn at scale pixels per point over a white ground.
    QImage render(float scale = 1) { return renderWindow(*window, scale); }
    /// Presses and lifts the pointer at p, advancing the clock past the scroll views' delay between.
    void tap(CGPoint p) { tapWindow(*window, loop, p); }

    ManualMainLoop loop;
    Ref<UIWindow> window;
};

/// True when the pixel is within tolerance of the colour, channel by channel.
inline ::testing::AssertionResult pixelNear(const QImage& image, int x, int y, QColor want, int tolerance = 8) {
    QColor got = image.pixelColor(x, y);
    int d = std::max({std::abs(got.red() - want.red()), std::abs(got.green() - want.green()), std::abs(got.blue() - want.blue())});
    if (d <= tolerance) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "pixel (" << x << ", " << y << ") is " << got.name().toStdString() << ", want "
                                         << want.name().toStdString();
}
