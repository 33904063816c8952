#pragma once
// A stack of controllers of which the top one's view fills the navigation controller's view.
// Pushing slides the new view in from the right and popping slides it out (0.35 s when
// animated); the covered and the uncovered controllers get their disappear and appear calls,
// the will-calls at once and the did-calls when the slide ends. The stack changes at once, so
// topViewController answers the new top while the slide runs. A push or pop during a slide
// finishes that slide first. The navigation bar is never drawn; its hidden flag is kept.
#include "platform/ui/UIViewController.h"

#include <vector>

class UINavigationController : public UIViewController {
public:
    /// A stack holding root.
    explicit UINavigationController(UIViewController* root);
    ~UINavigationController() override;

    void pushViewController(UIViewController* controller, bool animated);
    /// Pops the top controller (never the root) and answers it, or nullptr.
    Ref<UIViewController> popViewControllerAnimated(bool animated);
    /// Pops every controller above the root.
    void popToRootViewControllerAnimated(bool animated);
    UIViewController* topViewController() const;
    /// The top controller's presented controller when it has one, else the top controller.
    UIViewController* visibleViewController() const;
    const std::vector<Ref<UIViewController>>& viewControllers() const { return stack_; }

    bool isNavigationBarHidden() const { return barHidden_; }
    void setNavigationBarHidden(bool hidden, bool animated = false);

    void loadView() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewDidDisappear(bool animated) override;

private:
    void transition(UIViewController* from, UIViewController* to, bool forward, bool animated);
    void finishTransition();
    bool isShown();

    std::vector<Ref<UIViewController>> stack_;  // root first
    bool barHidden_ = false;
    std::function<void()> pending_;             // finishes the running slide
    unsigned generation_ = 0;                   // counts slides
};
