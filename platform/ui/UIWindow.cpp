/*
 * Hosts a UIView tree inside a Qt widget and turns mouse input into touches. The window's widget
 * stacks an underlay, whose page 0 is empty, beneath a transparent QGraphicsView of the tree's
 * scene; modal widgets are added to the scene above everything. Mouse presses, moves and releases
 * feed a tracker, and route sends its deliveries, touch by touch, to the view hit at began. Inside
 * a scroll view that delays content touches, the began is held back 0.15 s so that a drag past 10
 * points can become a scroll instead. A window list keeps the key window last.
 */
#include "platform/ui/UIWindow.h"

#include "platform/AutoreleasePool.h"
#include "platform/FrameStats.h"
#include "platform/MainLoop.h"
#include "platform/ui/UIScrollView.h"
#include "platform/ui/UIViewController.h"
#include "platform/ui/ViewItem.h"

#include <QElapsedTimer>
#include <QGraphicsProxyWidget>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QMouseEvent>
#include <QPointer>
#include <QStackedWidget>

#include <cmath>
#include <vector>

namespace {

constexpr double kContentTouchDelay = 0.15;  // seconds a scroll view holds a touch back from content
constexpr float kDragThreshold = 10;         // points a finger moves before a scroll view takes it
constexpr double kTapInterval = 0.35;
constexpr float kTapDistance = 20;

std::vector<UIWindow*>& windows() {
    // Never freed, so the list still exists whenever a window is destroyed.
    static auto* list = new std::vector<UIWindow*>();  // key window last
    return *list;
}

double inputTime() {
    // One clock, started on first use, stamps all pointer input in seconds; e.g. 1.5e9 ns elapsed
    // gives 1.5.
    static QElapsedTimer clock;
    if (!clock.isValid()) clock.start();
    return static_cast<double>(clock.nsecsElapsed()) / 1e9;
}

/// The transparent Graphics View over the window's widgets; its pointer input drives the touches.
class TreeView : public QGraphicsView {
public:
    TreeView(QGraphicsScene* scene, UIWindow* window, QWidget* parent) : QGraphicsView(scene, parent), window_(window) {
        setFrameShape(QFrame::NoFrame);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setAlignment(Qt::AlignLeft | Qt::AlignTop);
        setStyleSheet("background: transparent");
        // The transparent viewport lets the underlay widget show through where the tree draws
        // nothing.
        setAttribute(Qt::WA_TranslucentBackground);
        viewport()->setAutoFillBackground(false);
        setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform | QPainter::TextAntialiasing);
        setViewportUpdateMode(QGraphicsView::FullViewportUpdate);
    }

protected:
    // While a modal widget is shown the pointer goes to the scene (and so to that widget) only.
    void mousePressEvent(QMouseEvent* e) override {
        if (window_->showsModalWidget()) return QGraphicsView::mousePressEvent(e);
        // Only the left button makes a touch, and the mouse is always touch id 0.
        if (e->button() != Qt::LeftButton) return;
        window_->pointerPressed(0, point(e), inputTime());
    }
    void mouseDoubleClickEvent(QMouseEvent* e) override {
        if (window_->showsModalWidget()) return QGraphicsView::mouseDoubleClickEvent(e);
        // A double click counts as another press, so quick repeated taps are not lost.
        mousePressEvent(e);
    }
    void mouseMoveEvent(QMouseEvent* e) override {
        if (window_->showsModalWidget()) return QGraphicsView::mouseMoveEvent(e);
        if (e->buttons() & Qt::LeftButton) window_->pointerMoved(0, point(e), inputTime());
    }
    void mouseReleaseEvent(QMouseEvent* e) override {
        if (window_->showsModalWidget()) return QGraphicsView::mouseReleaseEvent(e);
        if (e->button() == Qt::LeftButton) window_->pointerReleased(0, point(e), inputTime());
    }
    // Wheel input is swallowed, so the view never scrolls itself.
    void wheelEvent(QWheelEvent*) override {}
    void paintEvent(QPaintEvent* e) override {
        QGraphicsView::paintEvent(e);
        FrameStats::windowPainted();
    }

private:
    CGPoint point(QMouseEvent* e) const {
        // Scene coordinates equal the window's own coordinates, because the tree starts at the
        // scene origin.
        QPointF p = mapToScene(e->position().toPoint());
        return {static_cast<float>(p.x()), static_cast<float>(p.y())};
    }
    UIWindow* window_;
};

// The nearest scroll view from view itself upward; scroll views with scrolling disabled are passed
// over.
UIScrollView* enclosingScrollView(UIView* view) {
    for (UIView* v = view; v; v = v->superview()) {
        if (auto* s = dynamic_cast<UIScrollView*>(v); s && s->isScrollEnabled()) return s;
    }
    return nullptr;
}

UITouchSet single(UITouch* touch) {
    UITouchSet set(1);
    set.addObject(touch);
    return set;
}

}  // namespace

struct UIWindow::Host {
    QWidget widget;                 // the window
    QStackedWidget* underlay;       // widgets below the tree (the GL view); page 0 is empty
    QGraphicsScene scene;           // holds the tree's items
    TreeView* view = nullptr;       // draws the tree over the underlay
    std::vector<QPointer<QGraphicsProxyWidget>> modals;  // widgets shown over everything, newest last
};

struct UIWindow::Route {
    // Direct sends each phase to target. Pending holds began back until the delay fires or the
    // touch ends. Scrolling gives the pan to scroller, and target gets nothing more.
    enum class Mode { Direct, Pending, Scrolling };
    Ref<UIView> target;           // receives the touch phases (nullptr while pending or scrolling)
    Ref<UIScrollView> scroller;   // the scroll view that may take the touch, or nullptr
    Mode mode = Mode::Direct;
    CGPoint start;                // window location at began
    MainLoop::TimerId delay = 0;  // the pending delivery of a held-back began
    Ref<UIEvent> event;           // the event of the held-back began
};

UIWindow::UIWindow(CGRect frame) : UIView(frame), host_(std::make_unique<Host>()), tracker_(kTapInterval, kTapDistance) {
    // Sizes are rounded to whole pixels; e.g. a width of 320.4 gives 320.
    int w = static_cast<int>(std::lround(frame.size.width)), h = static_cast<int>(std::lround(frame.size.height));
    host_->widget.setFixedSize(w, h);
    host_->widget.setStyleSheet("background: black");
    host_->underlay = new QStackedWidget(&host_->widget);
    host_->underlay->setGeometry(0, 0, w, h);
    host_->underlay->addWidget(new QWidget());
    host_->scene.setSceneRect(0, 0, frame.size.width, frame.size.height);
    host_->scene.setItemIndexMethod(QGraphicsScene::NoIndex);
    host_->scene.addItem(item());
    // The window's own frame places the widget; inside it the tree starts at the origin.
    setCenter({frame.size.width / 2, frame.size.height / 2});
    host_->view = new TreeView(&host_->scene, this, &host_->widget);
    host_->view->setGeometry(0, 0, w, h);
    host_->view->setSceneRect(0, 0, frame.size.width, frame.size.height);
    // Only the widget is moved to the frame's origin; the scene keeps its origin at 0, 0.
    host_->widget.move(static_cast<int>(frame.origin.x), static_cast<int>(frame.origin.y));
}

UIWindow::~UIWindow() {
    auto& list = windows();
    // Leaves the window list, so keyWindow stops returning this window.
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
    for (auto& [touch, r] : routes_) {
        // Pending delayed begins are invalidated, since their closures capture this window.
        if (r->delay) MainLoop::current().invalidate(r->delay);
    }
    routes_.clear();
    // Subviews leave while the window still stands, so hosts take their widgets back.
    auto content = subviews();
    // content is a copy, since each removal changes the subview list.
    for (auto& view : content) view->removeFromSuperview();
    root_ = nullptr;
    // The window's item leaves the scene before the host and its scene are destroyed.
    host_->scene.removeItem(item());
}

UIWindow* UIWindow::keyWindow() { return windows().empty() ? nullptr : windows().back(); }

void UIWindow::makeKeyWindow() {
    auto& list = windows();
    // Moving the window to the end makes it key without leaving a duplicate entry.
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
    list.push_back(this);
}

void UIWindow::makeKeyAndVisible() {
    makeKeyWindow();
    host_->widget.show();
}

void UIWindow::setRootViewController(UIViewController* controller) {
    if (controller == root_.get()) return;
    // The old root's view is removed only if it is loaded and still a direct subview; calling
    // view() on an unloaded root would load it.
    if (root_ && root_->isViewLoaded() && root_->view()->superview() == this) root_->view()->removeFromSuperview();
    root_ = controller;
    if (!controller) return;
    UIView* content = controller->view();
    // The root view fills the window and hears will-appear before it is added and did-appear
    // after, without animation.
    content->setFrame(bounds());
    controller->viewWillAppear(false);
    addSubview(content);
    controller->viewDidAppear(false);
}

QWidget* UIWindow::hostWidget() const { return &host_->widget; }

void UIWindow::setUnderlayWidget(QWidget* widget, bool shown) {
    if (!widget) return;
    // A widget already in the stack is not added twice, but every call resizes it to the underlay.
    if (host_->underlay->indexOf(widget) < 0) host_->underlay->addWidget(widget);
    widget->setGeometry(host_->underlay->rect());
    if (shown) {
        host_->underlay->setCurrentWidget(widget);
    } else if (host_->underlay->currentWidget() == widget) {
        // Hiding the current widget shows empty page 0; hiding any other widget leaves the current
        // page.
        host_->underlay->setCurrentIndex(0);
    }
}

void UIWindow::removeUnderlayWidget(QWidget* widget) {
    if (!widget || host_->underlay->indexOf(widget) < 0) return;
    host_->underlay->removeWidget(widget);
    // Removing from the stack keeps the widget as the stack's child; clearing the parent stops the
    // underlay from deleting it.
    widget->setParent(nullptr);
}

void UIWindow::pointerPressed(int id, CGPoint location, double time) {
    tracker_.setView(this);
    tracker_.press(id, location, location, time);
    deliver(time);
}

void UIWindow::pointerMoved(int id, CGPoint location, double time) {
    tracker_.move(id, location, location, time);
    deliver(time);
}

void UIWindow::pointerReleased(int id, CGPoint location, double time) {
    tracker_.release(id, location, location, time);
    deliver(time);
}

void UIWindow::cancelAllTouches(double time) {
    tracker_.cancelAll(time);
    deliver(time);
}

void UIWindow::deliver(double time) {
    Ref<UIWindow> keep(this);
    AutoreleasePool pool;  // what the handlers autorelease lives until the event is handled
    // The tracker hands each delivery over once, and the touches of one delivery are routed in
    // order.
    for (auto& d : tracker_.takeDeliveries(time)) {
        for (UITouch* touch : d.touches) route(touch, d.phase, d.event);
    }
}

void UIWindow::route(UITouch* touch, UITouchPhase phase, UIEvent* event) {
    // Began creates a route; later phases of a touch without a route (nothing was hit) are
    // dropped.
    if (phase == UITouchPhase::Began) return began(touch, event);
    auto it = routes_.find(touch);
    if (it == routes_.end()) return;
    Route& r = *it->second;
    if (phase == UITouchPhase::Moved) return moved(touch, event, r);
    // An ended or cancelled touch's route is taken out before any handler runs, and its pending
    // delayed begin is cancelled.
    std::unique_ptr<Route> done = std::move(it->second);
    routes_.erase(it);
    if (done->delay) MainLoop::current().invalidate(done->delay);
    CGPoint p = touch->locationInView(nullptr);
    switch (done->mode) {
        // A scroll ends its pan on both ended and cancelled.
        case Route::Mode::Scrolling: done->scroller->panEnded(p); return;
        case Route::Mode::Pending:
            // A touch that ends before its held-back began fires gets began now and then ended, so
            // a tap under 0.15 s still reaches content.
            if (phase == UITouchPhase::Cancelled) return;  // content never saw it
            done->target->touchesBegan(single(touch), done->event);
            break;
        case Route::Mode::Direct: break;
    }
    if (phase == UITouchPhase::Ended) {
        done->target->touchesEnded(single(touch), event);
    } else {
        done->target->touchesCancelled(single(touch), event);
    }
}

void UIWindow::began(UITouch* touch, UIEvent* event) {
    CGPoint p = touch->locationInView(nullptr);
    Ref<UIView> hit = hitTest(p, event);
    if (!hit) return;
    auto r = std::make_unique<Route>();
    r->target = hit;
    r->start = p;
    r->scroller = enclosingScrollView(hit);
    // The began is held only when the hit view lies inside a delaying scroll view; a touch on the
    // scroll view itself goes straight to it.
    bool hold = r->scroller && r->scroller.get() != hit.get() && r->scroller->delaysContentTouches();
    if (hold) {
        r->mode = Route::Mode::Pending;
        r->event = event;
        Ref<UITouch> held(touch);
        // The closure holds the touch; after 0.15 s the began goes to content unless the route has
        // changed.
        r->delay = MainLoop::current().performAfterDelay(this, kContentTouchDelay, [this, held] { deliverDelayedBegin(held); });
        routes_[touch] = std::move(r);
        return;
    }
    // The route is stored before touchesBegan, so a handler that moves or ends the touch finds it.
    routes_[touch] = std::move(r);
    hit->touchesBegan(single(touch), event);
}

void UIWindow::deliverDelayedBegin(UITouch* touch) {
    auto it = routes_.find(touch);
    // Nothing is sent if the touch has already ended or turned into a scroll.
    if (it == routes_.end() || it->second->mode != Route::Mode::Pending) return;
    Route& r = *it->second;
    r.mode = Route::Mode::Direct;
    r.delay = 0;
    // target and event move to locals because touchesBegan may end the touch and erase the route.
    Ref<UIView> target = r.target;
    Ref<UIEvent> event = std::move(r.event);
    target->touchesBegan(single(touch), event);
}

void UIWindow::moved(UITouch* touch, UIEvent* event, Route& r) {
    CGPoint p = touch->locationInView(nullptr);
    if (r.mode == Route::Mode::Scrolling) return r.scroller->panMoved(p);
    bool draggedFar = false;
    if (r.scroller) {
        // Distance from began counts only along axes the scroller can scroll; e.g. a vertical-only
        // scroller ignores 30 points sideways but takes 11 points down.
        float dx = std::fabs(p.x - r.start.x), dy = std::fabs(p.y - r.start.y);
        draggedFar = (r.scroller->canScrollHorizontally() && dx > kDragThreshold) ||
                     (r.scroller->canScrollVertically() && dy > kDragThreshold);
    }
    // A held-back touch becomes a scroll silently, since content never saw its began.
    if (draggedFar && r.mode == Route::Mode::Pending) return startScrolling(touch, event, r);
    // Content that already saw began loses the touch only if the scroller may cancel content
    // touches, or the touch began on the scroller itself; content then gets cancelled.
    if (draggedFar && (r.scroller->canCancelContentTouches() || r.target.get() == r.scroller.get())) {
        // Held locally because touchesCancelled may erase the route.
        Ref<UIView> target = r.target;
        startScrolling(touch, event, r);
        target->touchesCancelled(single(touch), event);
        return;
    }
    // Pending touches send no moves to content while they wait for the delayed began.
    if (r.mode == Route::Mode::Direct) {
        Ref<UIView> target = r.target;
        target->touchesMoved(single(touch), event);
    }
}

void UIWindow::startScrolling(UITouch*, UIEvent*, Route& r) {
    if (r.delay) MainLoop::current().invalidate(r.delay);
    r.delay = 0;
    r.mode = Route::Mode::Scrolling;
    // The pan starts from the began point, so the scroll includes the distance already dragged.
    r.scroller->panBegan(r.start);
}

void UIWindow::presentModalWidget(QWidget* widget) {
    cancelAllTouches(inputTime());  // a touch down now would never see its end
    widget->adjustSize();
    // Proxies of destroyed widgets are dropped first, so the z order counts only live modals.
    std::erase_if(host_->modals, [](const QPointer<QGraphicsProxyWidget>& gone) { return gone.isNull(); });
    QGraphicsProxyWidget* proxy = host_->scene.addWidget(widget);
    proxy->setZValue(1e9 + static_cast<double>(host_->modals.size()));  // newest on top
    const QRectF area = host_->scene.sceneRect();
    const QSizeF size = proxy->size();
    // Centred in the scene and rounded to whole points; e.g. a 200-wide widget in a 480-wide scene
    // sits at x 140.
    proxy->setPos(std::round(area.center().x() - size.width() / 2), std::round(area.center().y() - size.height() / 2));
    host_->modals.emplace_back(proxy);
    // Focus goes to the newest modal, so it receives key input.
    proxy->setFocus();
}

bool UIWindow::showsModalWidget() const {
    // Hidden or deleted proxies do not count, so a closed modal hands the pointer back to touches.
    for (const QPointer<QGraphicsProxyWidget>& proxy : host_->modals) {
        if (proxy && proxy->isVisible()) return true;
    }
    return false;
}
