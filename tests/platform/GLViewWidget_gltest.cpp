// ctest: one process per test
#include "platform/GLViewWidget.h"

#include "platform/EAGLContext.h"
#include "platform/GLES.h"
#include "platform/GLContextGuard.h"
#include "tests/support/GLApplication.h"

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QPainter>
#include <QPalette>
#include <QPointingDevice>
#include <QTouchEvent>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {
/// A stand-in view: records layouts and touches, and draws like the engine does.
class FakeView : public Object, public CAEAGLLayerDelegate {
public:
    // Creates the context, makes it current, and binds a framebuffer with one colour renderbuffer;
    // that renderbuffer gets its storage later, in layoutSubviews. If no context can be made or
    // made current, the constructor returns early, and SetUp catches this by asserting on context.
    FakeView() {
        layer->setDelegate(this);
        layer->setColorFormat(kEAGLColorFormatRGBA8);
        context = EAGLContext::contextWithSharegroup(nullptr);
        if (!context || !EAGLContext::setCurrentContext(context)) return;
        glGenFramebuffers(1, &framebuffer);
        glGenRenderbuffers(1, &color);
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
        glBindRenderbuffer(GL_RENDERBUFFER, color);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color);
    }
    // Clears the delegate so the layer keeps no pointer to the destroyed view.
    ~FakeView() override { layer->setDelegate(nullptr); }

    void layoutSubviews() override {
        ++layouts;
        // Because of the &&, makeCurrent runs only when some Qt context is already current, so the
        // flag is true only when both hold.
        contextCurrentInLayout = QOpenGLContext::currentContext() != nullptr && context->makeCurrent();
        glBindRenderbuffer(GL_RENDERBUFFER, color);
        // Storage comes from the layer, so its pixel size follows the layer's bounds and contents
        // scale, as the resize tests check.
        context->renderbufferStorageFromDrawable(GL_RENDERBUFFER, layer);
    }
    /// Fills the buffer with `bottom`, its top half with `top`, and presents it.
    void drawAndPresent(QColor bottom, QColor top) {
        context->makeCurrent();
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
        // Storage size in pixels; it differs from the bounds when the contents scale is not 1.
        int w = layer->storageWidth(), h = layer->storageHeight();
        glViewport(0, 0, w, h);
        glClearColor(bottom.redF(), bottom.greenF(), bottom.blueF(), 1);
        glClear(GL_COLOR_BUFFER_BIT);
        glEnable(GL_SCISSOR_TEST);
        glScissor(0, h / 2, w, h - h / 2);  // GL counts rows from the bottom
        glClearColor(top.redF(), top.greenF(), top.blueF(), 1);
        glClear(GL_COLOR_BUFFER_BIT);
        glDisable(GL_SCISSOR_TEST);
        // presentRenderbuffer names only the target, so the colour renderbuffer is bound first.
        glBindRenderbuffer(GL_RENDERBUFFER, color);
        context->presentRenderbuffer(GL_RENDERBUFFER);
    }
    void touchesBegan(const UITouchSet& t, UIEvent* e) override { record("began", t, e); }
    void touchesMoved(const UITouchSet& t, UIEvent* e) override { record("moved", t, e); }
    void touchesEnded(const UITouchSet& t, UIEvent* e) override { record("ended", t, e); }
    void touchesCancelled(const UITouchSet& t, UIEvent* e) override { record("cancelled", t, e); }

    // What one touch callback saw: its phase, the touch object, the touch's location in its view
    // and its tap count at that moment.
    struct Seen {
        std::string phase;
        Ref<UITouch> touch;
        CGPoint location;
        unsigned taps;
    };
    std::vector<Seen> seen;
    Ref<CAEAGLLayer> layer = makeRef<CAEAGLLayer>();
    Ref<EAGLContext> context;
    GLuint framebuffer = 0, color = 0;
    int layouts = 0;
    bool contextCurrentInLayout = false;

private:
    void record(const char* phase, const UITouchSet& t, UIEvent*) {
        // Only one touch of the set is recorded, which is enough because the tests deliver one
        // touch per event.
        UITouch* touch = t.anyObject();
        seen.push_back({phase, touch, touch->locationInView(touch->view()), touch->tapCount()});
    }
};

class GLViewWidgetTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Skips both setup and body when the process could not get a widget application of its
        // own.
        if (!ensureGLWidgetApplication()) GTEST_SKIP() << "needs a widget application of its own process";
        view = makeRef<FakeView>();
        ASSERT_TRUE(view->context);
        // 64 by 48 points: the first test expects the grabbed frame to be this size times the
        // screen's pixel ratio.
        view->layer->setBounds(CGRectMake(0, 0, 64, 48));
        // The test owns the widget through the unique_ptr; a second widgetForLayer call for this
        // layer must return the same widget.
        widget.reset(GLViewWidget::widgetForLayer(view->layer));
        widget->show();
        QApplication::processEvents();
    }
    void TearDown() override {
        // The widget is freed first, then the view, whose destructor clears the layer's delegate.
        widget.reset();
        view = nullptr;
    }

    void mouse(QEvent::Type type, QPointF at, Qt::MouseButtons buttons, ulong time) {
        // A move carries no button, while a press or release carries the left one; buttons is the
        // set held after the event. The timestamp lets tap counting measure how close the presses
        // are.
        Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent event(type, at, widget->mapToGlobal(at), button, buttons, Qt::NoModifier);
        event.setTimestamp(time);
        QApplication::sendEvent(widget.get(), &event);
    }

    Ref<FakeView> view;
    std::unique_ptr<GLViewWidget> widget;
};

TEST_F(GLViewWidgetTest, ShowsBlackUntilAFrameIsPresentedThenThatFrameTheRightWayUp) {
    EXPECT_EQ(GLViewWidget::widgetForLayer(view->layer), widget.get()) << "one widget per layer";
    QImage before = widget->grabFramebuffer();
    // Before anything is presented, the widget shows black.
    EXPECT_EQ(before.pixelColor(10, 10), QColor(Qt::black));

    view->drawAndPresent(Qt::green, Qt::red);
    QImage image = widget->grabFramebuffer();
    qreal ratio = widget->devicePixelRatioF();
    // The grab is in device pixels, so its size is the bounds times the pixel ratio, rounded.
    ASSERT_EQ(image.size(), QSize(qRound(64 * ratio), qRound(48 * ratio)));
    EXPECT_EQ(image.pixelColor(5, 5), QColor(Qt::red)) << "the top of the frame is the top of the widget";
    EXPECT_EQ(image.pixelColor(image.width() - 5, image.height() - 5), QColor(Qt::green));
}

TEST_F(GLViewWidgetTest, WidgetsAboveAreDrawnOverTheFrameAndOnlyThePaintedRegionIsWritten) {
    // The frame is shown opaque even where the engine's buffer holds alpha 0.
    view->drawAndPresent(QColor(0, 255, 0, 0), Qt::red);
    QWidget window;
    window.setFixedSize(80, 60);
    window.setPalette(QPalette(Qt::black));
    widget->setParent(&window);
    widget->setGeometry(8, 4, 64, 48);
    QWidget overlay(&window);  // a transparent sibling above, with one blue square
    overlay.setGeometry(window.rect());
    overlay.setAttribute(Qt::WA_TranslucentBackground);
    struct Square : QObject {
        bool eventFilter(QObject* o, QEvent* e) override {
            // Paints a 4 by 4 blue square at 20,20 and returns false, so the paint event still
            // reaches the overlay.
            if (e->type() == QEvent::Paint) QPainter(static_cast<QWidget*>(o)).fillRect(20, 20, 4, 4, Qt::blue);
            return false;
        }
    } square;
    overlay.installEventFilter(&square);
    window.show();
    QApplication::processEvents();

    qreal ratio = window.devicePixelRatioF();
    // Renders only region into a white image at device resolution, so pixels outside the region
    // stay white.
    auto painted = [&](QRegion region) {
        QImage image(qRound(80 * ratio), qRound(60 * ratio), QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(ratio);
        image.fill(Qt::white);
        window.render(&image, region.boundingRect().topLeft(), region);
        return image;
    };
    // at takes logical coordinates and scales them to device pixels.
    auto at = [&](const QImage& image, int x, int y) { return image.pixelColor(qRound(x * ratio), qRound(y * ratio)); };
    QImage whole = painted(QRegion(window.rect()));
    EXPECT_EQ(at(whole, 8, 4), QColor(Qt::red)) << "the frame's top-left corner at the widget's";
    // The widget sits at 8,4 and is 64 by 48, so its last pixel is 71,51; one pixel further in
    // either direction is the black window.
    EXPECT_EQ(at(whole, 7, 4), QColor(Qt::black));
    EXPECT_EQ(at(whole, 71, 51), QColor(Qt::green));
    EXPECT_EQ(at(whole, 72, 51), QColor(Qt::black));
    EXPECT_EQ(at(whole, 21, 21), QColor(Qt::blue)) << "the overlay is drawn over the frame";

    QImage part = painted(QRegion(30, 30, 10, 10));
    EXPECT_EQ(at(part, 35, 35), QColor(Qt::green));
    EXPECT_EQ(at(part, 21, 21), QColor(Qt::white)) << "nothing is written outside the painted region";
    EXPECT_EQ(at(part, 29, 35), QColor(Qt::white));

    EXPECT_EQ(widget->grab().toImage().convertToFormat(QImage::Format_RGB32), widget->grabFramebuffer())
        << "painting into a pixmap shows the same frame";
    // The unique_ptr owns the widget, and Qt deletes child widgets along with their parent, so it
    // is unparented before window is destroyed.
    widget->setParent(nullptr);
}

TEST_F(GLViewWidgetTest, AnRGB565FrameWidensEachChannelAsGLConvertsIt) {
    view->layer->setColorFormat(kEAGLColorFormatRGB565);
    widget->resize(64, 40);  // new storage in the new format
    ASSERT_EQ(view->layer->storageWidth(), 64);
    // Builds colours from 5-, 6- and 5-bit channel values so each one is exactly representable in
    // RGB565.
    auto rgb565 = [](int r, int g, int b) { return QColor::fromRgbF(r / 31.0f, g / 63.0f, b / 31.0f); };
    view->drawAndPresent(rgb565(30, 62, 1), rgb565(3, 5, 16));
    QImage image = widget->grabFramebuffer();
    // c * 255 / (2^bits - 1), rounded: 3 -> 25 and 16 -> 132 of 31; 5 -> 20 and 62 -> 251 of 63.
    EXPECT_EQ(image.pixelColor(5, 5), QColor(25, 20, 132));
    // 30 of 31 gives 246.8, rounded to 247; 62 of 63 gives 251; 1 of 31 gives 8.
    EXPECT_EQ(image.pixelColor(image.width() - 5, image.height() - 5), QColor(247, 251, 8));
}

TEST_F(GLViewWidgetTest, ResizingLaysTheViewOutAndNewStorageIsShown) {
    int layoutsBefore = view->layouts;
    // A resize runs one layout at once, with a context current, and the layer's bounds and storage
    // follow the new widget size.
    widget->resize(100, 40);
    EXPECT_EQ(view->layouts, layoutsBefore + 1);
    EXPECT_TRUE(view->contextCurrentInLayout);
    EXPECT_EQ(view->layer->bounds(), CGRectMake(0, 0, 100, 40));
    EXPECT_EQ(view->layer->storageWidth(), 100);

    view->layer->setContentsScale(2);  // a layout is queued, not run at once
    EXPECT_EQ(view->layouts, layoutsBefore + 1);
    QApplication::processEvents();
    EXPECT_EQ(view->layouts, layoutsBefore + 2);
    // 100 points wide at scale 2 gives 200 pixels of storage.
    EXPECT_EQ(view->layer->storageWidth(), 200);

    view->drawAndPresent(Qt::blue, Qt::blue);
    QImage image = widget->grabFramebuffer();
    EXPECT_EQ(image.pixelColor(image.width() / 2, image.height() / 2), QColor(Qt::blue));
}

TEST_F(GLViewWidgetTest, MousePressesBecomeFreshTouchesWithLocationsAndTapCounts) {
    mouse(QEvent::MouseButtonPress, {10, 12}, Qt::LeftButton, 1000);
    mouse(QEvent::MouseMove, {14, 15}, Qt::LeftButton, 1010);
    mouse(QEvent::MouseButtonRelease, {14, 15}, Qt::NoButton, 1020);
    // This press comes 100 ms after the first press and 80 ms after its release, and is counted as
    // the second tap.
    mouse(QEvent::MouseButtonPress, {14, 16}, Qt::LeftButton, 1100);  // quick second tap
    mouse(QEvent::MouseButtonRelease, {14, 16}, Qt::NoButton, 1110);
    mouse(QEvent::MouseMove, {30, 30}, Qt::NoButton, 1200);  // hovering is no touch
    mouse(QEvent::MouseButtonPress, {40, 40}, Qt::LeftButton, 1300);
    // Hiding the widget while the third press is still held cancels that touch.
    widget->hide();

    std::vector<std::string> phases;
    for (const auto& s : view->seen) phases.push_back(s.phase);
    EXPECT_EQ(phases, (std::vector<std::string>{"began", "moved", "ended", "began", "ended", "began", "cancelled"}));
    ASSERT_EQ(view->seen.size(), 7u);
    // One touch object lasts from press to release; the next press makes a new one.
    EXPECT_EQ(view->seen[0].touch, view->seen[2].touch);
    EXPECT_NE(view->seen[0].touch, view->seen[3].touch);
    EXPECT_EQ(view->seen[0].location, CGPointMake(10, 12));
    EXPECT_EQ(view->seen[1].location, CGPointMake(14, 15));
    EXPECT_EQ(view->seen[0].touch->view(), view.get());
    EXPECT_EQ(view->seen[3].taps, 2u);
    // The third press comes 190 ms after the last release and at 40,40 rather than 14,16, and
    // counts as a first tap again.
    EXPECT_EQ(view->seen[5].taps, 1u);
}

TEST_F(GLViewWidgetTest, TouchPointsBecomeTouchesAndOnlyTheFirstFingerCountsWithMultipleTouchOff) {
    // Made once per process and never freed, so it outlives every event sent with it.
    static QPointingDevice* screen =
        new QPointingDevice("test screen", 4711, QInputDevice::DeviceType::TouchScreen,
                            QPointingDevice::PointerType::Finger, QInputDevice::Capability::Position, 10, 0);
    auto send = [&](QEvent::Type type, std::initializer_list<std::pair<int, QEventPoint::State>> points, QPointF at) {
        QList<QEventPoint> list;
        for (auto [id, state] : points) {
            // Each point is moved 20 to the right per id, so id 1 at 5,6 lands at 25,6.
            QPointF local = at + QPointF(id * 20, 0);
            list.append(QEventPoint(id, state, local, widget->mapToGlobal(local)));
        }
        QTouchEvent event(type, screen, Qt::NoModifier, list);
        QApplication::sendEvent(widget.get(), &event);
    };
    // With multiple touch off, the second finger's press and release reach the view as nothing.
    view->layer->setMultipleTouchEnabled(false);
    send(QEvent::TouchBegin, {{1, QEventPoint::State::Pressed}}, {5, 6});
    send(QEvent::TouchUpdate, {{1, QEventPoint::State::Updated}, {2, QEventPoint::State::Pressed}}, {7, 6});
    send(QEvent::TouchUpdate, {{1, QEventPoint::State::Stationary}, {2, QEventPoint::State::Released}}, {7, 6});
    send(QEvent::TouchEnd, {{1, QEventPoint::State::Released}}, {9, 6});
    send(QEvent::TouchBegin, {{3, QEventPoint::State::Pressed}}, {1, 1});
    // An empty cancel ends the touch begun with id 3.
    send(QEvent::TouchCancel, {}, {1, 1});

    std::vector<std::string> phases;
    for (const auto& s : view->seen) phases.push_back(s.phase);
    // The third event, where finger 1 is stationary and finger 2 is released, produces no
    // callback.
    EXPECT_EQ(phases, (std::vector<std::string>{"began", "moved", "ended", "began", "cancelled"}));
    ASSERT_EQ(view->seen.size(), 5u);
    EXPECT_EQ(view->seen[0].location, CGPointMake(25, 6));
    EXPECT_EQ(view->seen[1].location, CGPointMake(27, 6));
    EXPECT_EQ(view->seen[2].location, CGPointMake(29, 6));
    EXPECT_EQ(view->seen[0].touch, view->seen[2].touch);
    EXPECT_NE(view->seen[3].touch, view->seen[0].touch);
}

TEST_F(GLViewWidgetTest, EveryEventReachesEngineCodeWithTheEngineContextCurrent) {
    ASSERT_TRUE(view->context->makeCurrent());
    // The engine's QOpenGLContext, kept for comparison with what is current later.
    QOpenGLContext* engine = QOpenGLContext::currentContext();
    // Qt's own contexts (another window's) may be left current after drawing.
    QOffscreenSurface surface;
    surface.create();
    QOpenGLContext other;
    ASSERT_TRUE(other.create());
    ASSERT_TRUE(other.makeCurrent(&surface));
    QOpenGLContext* inQueuedCall = nullptr;
    // The queued call runs from the event loop, and the engine context must be current inside it
    // even though another context was current before.
    QMetaObject::invokeMethod(qApp, [&] { inQueuedCall = QOpenGLContext::currentContext(); }, Qt::QueuedConnection);
    QApplication::processEvents();
    EXPECT_EQ(inQueuedCall, engine);

    other.makeCurrent(&surface);
    {
        // Inside the guard the engine context is current; leaving the scope restores the Qt
        // context that was current before.
        GLContextGuard guard;
        EXPECT_TRUE(guard.hasContext());
        EXPECT_EQ(QOpenGLContext::currentContext(), engine);
    }
    EXPECT_EQ(QOpenGLContext::currentContext(), &other) << "the guard gives Qt its context back";

    // With neither an engine context nor a Qt context current, the guard has nothing to make
    // current.
    EAGLContext::setCurrentContext(nullptr);
    other.doneCurrent();
    GLContextGuard none;
    EXPECT_FALSE(none.hasContext()) << "without an engine context GL calls must be skipped";
}

TEST(GLViewWidgetScale, AtScreenScaleTwoTheWidgetShowsEveryPixelOfADoubleSurface) {
    // The scale factor must be set before the application exists. If an earlier test in this
    // process already made it, the pixel ratio is not 2 and the test skips.
    qputenv("QT_SCALE_FACTOR", "2");
    if (!ensureGLWidgetApplication() || qApp->devicePixelRatio() != 2) GTEST_SKIP() << "needs a process of its own";
    Ref<FakeView> view = makeRef<FakeView>();
    ASSERT_TRUE(view->context);
    view->layer->setContentsScale(2);
    view->layer->setBounds(CGRectMake(0, 0, 480, 320));
    std::unique_ptr<GLViewWidget> widget(GLViewWidget::widgetForLayer(view->layer));
    widget->show();
    QApplication::processEvents();
    // The widget size is in logical pixels and matches the bounds, while storage is twice as wide.
    EXPECT_EQ(widget->size(), QSize(480, 320));
    EXPECT_EQ(view->layer->storageWidth(), 960);
    view->drawAndPresent(Qt::green, Qt::red);
    QImage image = widget->grabFramebuffer();
    EXPECT_EQ(image.size(), QSize(960, 640));
    // Row 319 is the last of the top half and row 320 the first of the bottom half of 640 rows, so
    // the halves meet exactly, with no scaling blur.
    EXPECT_EQ(image.pixelColor(0, 319), QColor(Qt::red));
    EXPECT_EQ(image.pixelColor(959, 320), QColor(Qt::green));
}
}  // namespace
