// The shop page's title over the bundle's own toolbar picture, at both screen scales: the
// title's colour, as the built label holds it, stands out at least 4.5:1 (relative luminance)
// from every pixel of the bar behind its letters.
#include "shell/screens/TmallViewController.h"

#include "platform/Bundle.h"
#include "tests/platform/PlatformTestSupport.h"
#include "tests/platform/ui/UITestSupport.h"
#include "tests/support/HttpTestServer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

const char* const kTitle = "Toys, Books & Games";

double linear(double channel) {
    return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
}

// Relative luminance from the linearised channels: white gives 1 and black gives 0.
double luminance(double red, double green, double blue) {
    return 0.2126 * linear(red) + 0.7152 * linear(green) + 0.0722 * linear(blue);
}

// The order of the arguments does not matter. The result runs from 1 for equal luminances to 21
// for white against black (1.05/0.05), which is why worst starts at 21.
double contrast(double a, double b) { return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05); }

class ShopTitleTest : public UITest, public ::testing::WithParamInterface<float> {
protected:
    // The bundle and the named-image cache are reset before the UI is set up, so pictures load
    // afresh from the folder this fixture's APPBOX_BUNDLE names.
    void SetUp() override {
        Bundle::resetMainBundle();
        UIImage::purgeNamedImageCache();
        UITest::SetUp();
        setMainScreenScale(GetParam());
        server = std::make_unique<HttpTestServer>();  // after the widget application is made
        server->route("/shop.html", HttpTestServer::Response{
                                       200, std::string("<html><head><title>") + kTitle + "</title></head></html>", "text/html"});
    }
    // Undoes SetUp in reverse order, so the UI goes before the server and the caches.
    void TearDown() override {
        UITest::TearDown();
        server.reset();
        UIImage::purgeNamedImageCache();
        Bundle::resetMainBundle();
    }

    // home is declared before homeRoot because members are initialised in declaration order, and
    // homeRoot reads home.path().
    ScratchDir home;
    ScopedEnv homeRoot{"APPBOX_HOME_ROOT", home.path()};
    ScopedEnv bundle{"APPBOX_BUNDLE", APPBOX_BUNDLE_DIR};
    std::unique_ptr<HttpTestServer> server;
};

TEST_P(ShopTitleTest, TitleStandsOutFromTheToolbarBehindIt) {
    const float scale = GetParam();
    Ref<UIViewController> root = makeRef<UIViewController>();
    window->setRootViewController(root.get());
    Ref<TmallViewController> shop = TmallViewController::viewControllerWithUrl(server->baseUrl() + "/shop.html");
    ASSERT_TRUE(shop);
    root->presentModalViewController(shop.get(), false);
    ASSERT_TRUE(spinUntil([&] { return !shop->tmallWebView()->isLoading(); }));
    // Advances the loop by 1 after loading ends, before the label's text is checked.
    loop.advance(1);
    UILabel* title = shop->titleItem();
    ASSERT_EQ(title->text(), kTitle);

    // The same screen is rendered with and without the text. The pixels that differ are taken as
    // the title's letters, and the second image gives the bar behind them.
    const QImage withTitle = render(scale);
    title->setText("");
    const QImage bar = render(scale);
    const UIColor ink = title->textColor();
    const double inkLuminance = luminance(ink.red, ink.green, ink.blue);
    const QColor inkPixel = QColor::fromRgbF(ink.red, ink.green, ink.blue);
    const CGRect frame = title->frame();
    int letterPixels = 0, inkPixels = 0;
    double worst = 21;
    QColor worstBar;
    // The frame is in points, so pixel bounds are scaled. For example, x 100 and width 200 at
    // scale 2 scan pixels 200 to 599.
    for (int y = int(frame.origin.y * scale); y < int((frame.origin.y + frame.size.height) * scale); ++y) {
        for (int x = int(frame.origin.x * scale); x < int((frame.origin.x + frame.size.width) * scale); ++x) {
            if (withTitle.pixel(x, y) == bar.pixel(x, y)) continue;
            ++letterPixels;
            if (pixelNear(withTitle, x, y, inkPixel, 4)) ++inkPixels;
            const QColor behind = bar.pixelColor(x, y);
            const double ratio = contrast(inkLuminance, luminance(behind.redF(), behind.greenF(), behind.blueF()));
            // The comma operator keeps the lowest ratio together with the bar colour that gave it,
            // for the failure message.
            if (ratio < worst) worst = ratio, worstBar = behind;
        }
    }
    // At least 100 letter pixels per square point: 100 at scale 1 and 400 at scale 2.
    ASSERT_GT(letterPixels, 100 * scale * scale);
    EXPECT_GT(inkPixels, 0);  // the letters are drawn in the label's colour
    EXPECT_GE(worst, 4.5) << "title " << inkPixel.name().toStdString() << " on bar " << worstBar.name().toStdString();
}

// Runs the test once at scale 1 and once at scale 2.
INSTANTIATE_TEST_SUITE_P(ScreenScales, ShopTitleTest, ::testing::Values(1.0f, 2.0f));

}  // namespace
