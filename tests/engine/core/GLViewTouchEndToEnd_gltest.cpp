// ctest: one process per test
// The GL view on screen: a mouse press on the widget reaches a targeted touch handler through
// the view and the touch dispatcher, and the director's frames reach the widget.
#include "engine/core/EAGLView.h"
#include "engine/core/VXDirector.h"
#include "engine/core/VXTouchDispatcher.h"
#include "platform/GLViewWidget.h"
#include "tests/support/GLApplication.h"

#include <QApplication>
#include <QImage>
#include <QMouseEvent>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {
/// Claims every touch and notes where it began in GL coordinates.
class GLPointRecorder : public Object, public VXTargetedTouchDelegate {
public:
    // Returns true to claim the touch; the test then expects exactly one ended call for it.
    bool vxTouchBegan(UITouch* touch, UIEvent*) override {
        // y is flipped from the widget's top-left origin. In a 320x480 portrait window, a press at
        // (100,50) becomes (100,430); in a 480x320 landscape window it becomes (100,270).
        began.push_back(VXDirector::sharedDirector()->convertToGL(touch->locationInView(touch->view())));
        return true;
    }
    void vxTouchEnded(UITouch* touch, UIEvent*) override {
        ended.push_back(VXDirector::sharedDirector()->convertToGL(touch->locationInView(touch->view())));
    }
    std::vector<CGPoint> began, ended;
};

struct Setting {
    const char* what;
    CGSize window;    // points
    int orientation;  // the director's device orientation
    CGPoint press;    // on the widget, points from its top-left corner
    CGPoint gl;       // where the handler sees it
};

/// Shows a view of the setting's size, driven by the display-link director, and presses on it.
void pressAndCheck(const Setting& s, bool doubleResolution) {
    SCOPED_TRACE(s.what);
    VXDirector::setDirectorType(3);
    VXDirectorIOS* director = VXDirector::sharedDirector();
    Ref<EAGLView> view = EAGLView::viewWithFrame(CGRectMake(0, 0, s.window.width, s.window.height), kEAGLColorFormatRGB565, 0);
    ASSERT_TRUE(view);
    director->setOpenGLView(view);
    if (doubleResolution) {
        // Double resolution must be granted, or the surface size checked below would be wrong.
        ASSERT_TRUE(director->enableRetinaDisplay(true));
    }
    director->setDeviceOrientation(s.orientation);
    // The widget shows the view's layer; processEvents lets it appear and lays the view out before
    // the surface size is checked.
    std::unique_ptr<GLViewWidget> widget(GLViewWidget::widgetForLayer(view->layer()));
    widget->show();
    QApplication::processEvents();
    float scale = doubleResolution ? 2 : 1;
    // At scale 2 a 480x320 window gives a 960x640 surface.
    EXPECT_EQ(view->surfaceSize(), CGSizeMake(s.window.width * scale, s.window.height * scale));

    Ref<GLPointRecorder> handler = makeRef<GLPointRecorder>();
    VXTouchDispatcher::sharedDispatcher()->addTargetedDelegate(handler, 0, true);
    QPointF at(static_cast<qreal>(s.press.x), static_cast<qreal>(s.press.y));
    // A left-button press and release at one widget point make a single touch that begins and
    // ends.
    QMouseEvent press(QEvent::MouseButtonPress, at, widget->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QMouseEvent release(QEvent::MouseButtonRelease, at, widget->mapToGlobal(at), Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(widget.get(), &press);
    QApplication::sendEvent(widget.get(), &release);
    ASSERT_EQ(handler->began.size(), 1u);
    EXPECT_EQ(handler->began[0], s.gl);
    ASSERT_EQ(handler->ended.size(), 1u);

    // Ending the director must remove every targeted handler, leaving the shared dispatcher empty
    // for later tests.
    director->end();
    EXPECT_TRUE(VXTouchDispatcher::sharedDispatcher()->targetedHandlers().empty());
}

class GLViewEndToEnd : public ::testing::Test {
protected:
    void SetUp() override {
        // The widget application needs its own process; without one the test is skipped, not
        // failed.
        if (!ensureGLWidgetApplication()) GTEST_SKIP() << "needs a widget application of its own process";
    }
};

TEST_F(GLViewEndToEnd, APressReachesATargetedHandlerAtItsGLPointInPortrait) {
    pressAndCheck({"portrait window, orientation 1", {320, 480}, 1, {100, 50}, {100, 430}}, false);
}

TEST_F(GLViewEndToEnd, APressReachesATargetedHandlerAtItsGLPointInTheGamesSetting) {
    pressAndCheck({"landscape window, orientation 1", {480, 320}, 1, {100, 50}, {100, 270}}, false);
}

TEST(GLViewEndToEndAtScale2, APressReachesATargetedHandlerAtItsGLPointAtDoubleResolution) {
    // Set before the application is created, so the factor takes effect. If an application already
    // exists, the ratio is not 2 and the test skips.
    qputenv("QT_SCALE_FACTOR", "2");
    if (!ensureGLWidgetApplication() || qApp->devicePixelRatio() != 2) GTEST_SKIP() << "needs a process of its own";
    // At scale 2 a press at the top-right corner (479,0) of a 480x320 window maps to GL (479,320),
    // still in points: the full height minus 0.
    pressAndCheck({"landscape window at scale 2, orientation 1", {480, 320}, 1, {479, 0}, {479, 320}}, true);
}

TEST_F(GLViewEndToEnd, TheDirectorsFramesAreWhatTheWidgetShows) {
    VXDirector::setDirectorType(3);
    VXDirectorIOS* director = VXDirector::sharedDirector();
    Ref<EAGLView> view = EAGLView::viewWithFrame(CGRectMake(0, 0, 480, 320), kEAGLColorFormatRGB565, 0);
    ASSERT_TRUE(view);
    director->setOpenGLView(view);
    std::unique_ptr<GLViewWidget> widget(GLViewWidget::widgetForLayer(view->layer()));
    widget->show();
    QApplication::processEvents();
    // Frames presented so far, from the layout when the widget was shown.
    unsigned presented = view->layer()->presentCount();
    EXPECT_GE(presented, 1u) << "laying the view out draws a frame";
    QImage first = widget->grabFramebuffer();
    EXPECT_EQ(first.pixelColor(first.width() / 2, first.height() / 2), QColor(Qt::black)) << "no scene: a black frame";

    // Made current so that the clear colour below is set in the view's context.
    view->context()->makeCurrent();
    glClearColor(1, 0, 0, 1);  // the next frame clears to red
    // One drawScene presents exactly one more frame.
    director->drawScene();
    EXPECT_EQ(view->layer()->presentCount(), presented + 1);
    QImage frame = widget->grabFramebuffer();
    // Opposite corners are both checked, so a frame cleared only in part would fail.
    EXPECT_EQ(frame.pixelColor(0, 0), QColor(Qt::red));
    EXPECT_EQ(frame.pixelColor(frame.width() - 1, frame.height() - 1), QColor(Qt::red));
    director->end();
}
}  // namespace
