#pragma once
// A controller of one screen: it makes its view on first use (loadView, then viewDidLoad) and
// hears when the view is about to appear or disappear. It is the next responder of its view,
// so touches that no view handles reach it. It may present another controller modally over
// the window; the presented one is retained until it is dismissed.
#include "platform/ui/UIResponder.h"
#include "platform/ui/UIView.h"

#include <functional>

class UINavigationController;

class UIViewController : public UIResponder {
public:
    UIViewController();
    ~UIViewController() override;

    /// The view, loaded (loadView, then viewDidLoad) on first use.
    UIView* view();
    /// Replaces the view (nullptr unloads it).
    void setView(UIView* view);
    bool isViewLoaded() const { return view_.get() != nullptr; }

    /// Makes the view; the default makes a plain 480 x 320 view. Overrides call setView.
    virtual void loadView();
    virtual void viewDidLoad() {}
    virtual void viewWillAppear(bool) {}
    virtual void viewDidAppear(bool) {}
    virtual void viewWillDisappear(bool) {}
    virtual void viewDidDisappear(bool) {}
    virtual void didReceiveMemoryWarning() {}

    /// The navigation controller whose stack holds this controller (not retained), or nullptr.
    UINavigationController* navigationController() const;
    /// The container that holds this controller (not retained), or nullptr; set by containers.
    UIViewController* parentViewController() const { return parent_; }
    void setParentViewController(UIViewController* parent) { parent_ = parent; }

    /// Shows controller over the window (sliding up over 0.3 s when animated) and retains it.
    void presentModalViewController(UIViewController* controller, bool animated);
    /// Takes the presented controller away (or, when none, asks this controller's presenter).
    void dismissModalViewControllerAnimated(bool animated);
    /// The controller this one presents, or nullptr.
    UIViewController* modalViewController() const { return presented_.get(); }
    /// The controller that presents this one (not retained), or nullptr.
    UIViewController* presentingViewController() const { return presenter_; }

    UIResponder* nextResponder() const override;

private:
    void finishModalTransition();

    Ref<UIView> view_;                    // the loaded view
    UIViewController* parent_ = nullptr;  // not retained
    Ref<UIViewController> presented_;     // the modal controller on top of this one
    UIViewController* presenter_ = nullptr;  // not retained
    std::function<void()> pendingModal_;  // finishes a running present or dismiss
    unsigned modalGeneration_ = 0;        // counts presents and dismisses
};
