#pragma once
// The application window: the root of a view tree, shown by one Qt widget of the window's
// size. Widgets that cannot live in the view tree (the game's GL view) are stacked below a
// transparent Graphics View that draws the tree, so views laid over them (banners, the rest
// screen) are drawn on top. Pointer input becomes UITouch objects delivered to the view they
// hit; a touch that begins inside a scroll view may be taken over by it for dragging.
#include "platform/TouchTracker.h"
#include "platform/ui/UIView.h"

#include <map>
#include <memory>

class QWidget;
class UIScrollView;

class UIWindow : public UIView {
public:
    /// A window of frame (points); its widget is made at once and shown by makeKeyAndVisible.
    explicit UIWindow(CGRect frame);
    ~UIWindow() override;

    /// The window made key last that still exists, or nullptr.
    static UIWindow* keyWindow();
    /// Shows the window's widget and makes it the key window.
    void makeKeyAndVisible();
    void makeKeyWindow();
    bool isKeyWindow() const { return keyWindow() == this; }

    /// The controller whose view fills the window (retained), or nullptr.
    UIViewController* rootViewController() const { return root_.get(); }
    /// Shows controller's view as the window's content, replacing the previous root's view.
    void setRootViewController(UIViewController* controller);

    // The input side: a pointer (mouse button or finger) in window coordinates; time in seconds.
    void pointerPressed(int id, CGPoint location, double time);
    void pointerMoved(int id, CGPoint location, double time);
    void pointerReleased(int id, CGPoint location, double time);
    /// Cancels every touch that is down.
    void cancelAllTouches(double time);
    /// The number of touches down.
    std::size_t activeTouchCount() const { return tracker_.activeCount(); }

    /// The widget that shows the window (Qt side of the layer).
    QWidget* hostWidget() const;
    /// Adds a widget below the view tree, made visible while shown is true (Qt side of the layer).
    void setUnderlayWidget(QWidget* widget, bool shown);
    /// Takes a widget added by setUnderlayWidget back out (it is not deleted).
    void removeUnderlayWidget(QWidget* widget);
    /// Shows a top-level widget centred over everything the window draws, as part of the window's
    /// own picture; the window owns it from now on and drops it when it is deleted. While one is
    /// shown the pointer goes to it and starts no touches.
    void presentModalWidget(QWidget* widget);
    /// True while a widget given to presentModalWidget is shown.
    bool showsModalWidget() const;

private:
    struct Host;
    struct Route;
    void deliver(double time);
    void route(UITouch* touch, UITouchPhase phase, UIEvent* event);
    void began(UITouch* touch, UIEvent* event);
    void moved(UITouch* touch, UIEvent* event, Route& r);
    void deliverDelayedBegin(UITouch* touch);
    void startScrolling(UITouch* touch, UIEvent* event, Route& r);

    std::unique_ptr<Host> host_;               // the Qt widgets
    Ref<UIViewController> root_;               // retained root controller
    TouchTracker tracker_;                     // pointer -> touch phases
    std::map<const UITouch*, std::unique_ptr<Route>> routes_;  // where each touch down goes
};
