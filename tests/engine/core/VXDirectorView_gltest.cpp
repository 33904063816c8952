// ctest: one process per test
#include "engine/core/VXDirector.h"

#include "engine/core/EAGLView.h"
#include "engine/core/VXTouchDispatcher.h"
#include "platform/Screen.h"
#include "tests/support/GLApplication.h"

#include <gtest/gtest.h>

namespace {
// Each test builds a 480x320 RGB565 view, which needs an application that can host GL widgets;
// TearDown ends the director so it lets go of the view.
class DirectorViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(ensureGLWidgetApplication());
        view = EAGLView::viewWithFrame(CGRectMake(0, 0, 480, 320), kEAGLColorFormatRGB565, 0);
        ASSERT_TRUE(view);
    }
    void TearDown() override { director->end(); }
    VXDirectorIOS* director = VXDirector::sharedDirector();
    Ref<EAGLView> view;
};
}  // namespace

// Setting the view copies its frame size into the window size and makes the shared touch
// dispatcher its touch delegate. Landscape swaps width and height. After end, the test's Ref is
// the only hold left on the view.
TEST_F(DirectorViewTest, SettingTheViewTakesItsSizeAndRoutesItsTouches) {
    director->setOpenGLView(view);
    EXPECT_EQ(director->openGLView(), view.get());
    EXPECT_EQ(director->winSize(), CGSizeMake(480, 320));
    EXPECT_EQ(director->winSizeInPixels(), CGSizeMake(480, 320));
    EXPECT_EQ(view->touchDelegate(), VXTouchDispatcher::sharedDispatcher());
    director->setDeviceOrientation(VXDeviceOrientationLandscapeLeft);
    EXPECT_EQ(director->winSize(), CGSizeMake(320, 480));
    director->end();
    EXPECT_EQ(director->openGLView(), nullptr);
    EXPECT_EQ(view->retainCount(), 1u);
}

// Retina is refused without a view or while the screen scale is 1, and turning it off is accepted.
// At scale 2 the pixel size doubles to 960x640 while the point size stays 480x320, and repeated
// requests are accepted.
TEST_F(DirectorViewTest, RetinaNeedsAViewAndADoubleResolutionScreen) {
    setMainScreenScale(2);
    EXPECT_FALSE(director->enableRetinaDisplay(true));  // no view yet
    director->setOpenGLView(view);
    setMainScreenScale(1);
    EXPECT_FALSE(director->enableRetinaDisplay(true));
    EXPECT_EQ(director->contentScaleFactor(), 1.0f);
    EXPECT_TRUE(director->enableRetinaDisplay(false));
    setMainScreenScale(2);
    EXPECT_TRUE(director->enableRetinaDisplay(true));
    EXPECT_EQ(director->contentScaleFactor(), 2.0f);
    EXPECT_EQ(vxContentScaleFactor(), 2.0f);
    EXPECT_EQ(director->winSizeInPixels(), CGSizeMake(960, 640));
    EXPECT_EQ(director->winSize(), CGSizeMake(480, 320));
    EXPECT_EQ(view->contentScaleFactor(), 2.0f);
    EXPECT_TRUE(director->enableRetinaDisplay(true));
    EXPECT_TRUE(director->enableRetinaDisplay(false));
    EXPECT_EQ(director->winSizeInPixels(), CGSizeMake(480, 320));
}
