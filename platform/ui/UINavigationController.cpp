/*
 * Keeps a stack of view controllers and shows the top one's view filling its own view. The top
 * changes by push, pop or pop-to-root. Each change first ends any pending transition, then
 * transition() inserts the new view and sends the will-appear and will-disappear calls. The rest
 * of the work is stored in pending_. finishTransition runs that work at once when there is no
 * animation, or when the slide ends. A generation counter lets only the latest slide's completion
 * finish it. The controller's own appear and disappear calls pass on to the top controller.
 */
#include "platform/ui/UINavigationController.h"

#include "platform/ui/UIWindow.h"

namespace {
constexpr double kSlide = 0.35;  // seconds
constexpr CGRect kScreen = {{0, 0}, {480, 320}};
}  // namespace

UINavigationController::UINavigationController(UIViewController* root) {
    if (!root) return;
    stack_.emplace_back(root);
    root->setParentViewController(this);
}

UINavigationController::~UINavigationController() {
    for (auto& c : stack_) {
        // A controller's parent link is cleared only when it still points here.
        if (c->parentViewController() == this) c->setParentViewController(nullptr);
    }
}

void UINavigationController::loadView() {
    // The view gets the fixed screen size, and the root's view fills it.
    setView(makeRef<UIView>(kScreen));
    if (UIViewController* top = topViewController()) {
        top->view()->setFrame(view()->bounds());
        view()->addSubview(top->view());
    }
}

UIViewController* UINavigationController::topViewController() const {
    return stack_.empty() ? nullptr : stack_.back().get();
}

UIViewController* UINavigationController::visibleViewController() const {
    UIViewController* top = topViewController();
    if (top && top->modalViewController()) return top->modalViewController();
    if (modalViewController()) return modalViewController();
    return top;
}

void UINavigationController::setNavigationBarHidden(bool hidden, bool) { barHidden_ = hidden; }

bool UINavigationController::isShown() { return isViewLoaded() && view()->window() != nullptr; }

void UINavigationController::pushViewController(UIViewController* controller, bool animated) {
    // Finishing first means a push during a slide lands the earlier change before starting this
    // one.
    finishTransition();
    if (!controller) return;
    for (auto& c : stack_) {
        // Pushing a controller already on the stack does nothing.
        if (c.get() == controller) return;  // already on the stack
    }
    Ref<UIViewController> from = topViewController();
    stack_.emplace_back(controller);
    controller->setParentViewController(this);
    if (isViewLoaded()) transition(from, controller, true, animated);
}

Ref<UIViewController> UINavigationController::popViewControllerAnimated(bool animated) {
    finishTransition();
    if (stack_.size() <= 1) return nullptr;
    Ref<UIViewController> popped = stack_.back();
    stack_.pop_back();
    if (isViewLoaded()) transition(popped, topViewController(), false, animated);
    // When no slide is pending (view not loaded, or the transition finished at once), the parent
    // link is cut here. While a slide runs, the pending work cuts it when the slide ends.
    if (popped->parentViewController() == this && !pending_) popped->setParentViewController(nullptr);
    return popped;
}

void UINavigationController::popToRootViewControllerAnimated(bool animated) {
    finishTransition();
    if (stack_.size() <= 1) return;
    Ref<UIViewController> from = stack_.back();
    // Controllers between the root and the old top lose their parent at once. The old top keeps
    // its parent until the slide finishes.
    for (std::size_t i = 1; i < stack_.size(); ++i) {
        if (stack_[i] != from) stack_[i]->setParentViewController(nullptr);
    }
    stack_.resize(1);
    if (isViewLoaded()) transition(from, topViewController(), false, animated);
    if (from->parentViewController() == this && !pending_) from->setParentViewController(nullptr);
}

void UINavigationController::transition(UIViewController* fromController, UIViewController* toController, bool forward,
                                        bool animated) {
    Ref<UINavigationController> keep(this);
    Ref<UIViewController> from(fromController), to(toController);
    // Appearance calls are sent only while the view is in a window.
    bool shown = isShown();
    UIView* toView = to->view();
    toView->setFrame(view()->bounds());
    if (shown && from) from->viewWillDisappear(animated);
    if (shown) to->viewWillAppear(animated);
    // A push, or a change with nothing before it, goes on top. On a pop the new view goes below
    // the outgoing one, which slides off over it.
    if (forward || !from) {
        view()->addSubview(toView);
    } else {
        view()->insertSubviewBelowSubview(toView, from->view());
    }
    pending_ = [this, keep, from, to, shown, animated, forward] {
        to->view()->setCenter(to->view()->center());  // lands at once if the slide was cut short
        if (from) {
            from->view()->removeFromSuperview();
            from->view()->setFrame(view()->bounds());
            if (!forward && from->parentViewController() == this) from->setParentViewController(nullptr);
        }
        if (shown && from) from->viewDidDisappear(animated);
        if (shown) to->viewDidAppear(animated);
    };
    // Each transition takes a new generation number so a stale completion can tell it has been
    // superseded.
    unsigned generation = ++generation_;
    // With no animation, or nothing to slide from, the transition finishes immediately.
    if (!animated || !from) return finishTransition();
    float width = view()->bounds().size.width;
    UIView* fromView = from->view();
    CGPoint rest = toView->center();
    // With width 480 and centre x 240, a push starts the new view at 720 and ends the old one at
    // -240; a pop mirrors this.
    toView->setCenter({rest.x + (forward ? width : -width), rest.y});
    UIView::animateWithDuration(kSlide, [=] {
        toView->setCenter(rest);
        fromView->setCenter({rest.x + (forward ? -width : width), rest.y});
    }, [this, keep, generation](bool) {
        // A slide cut short by a later transition sees a newer generation and does nothing, since
        // that transition already ran finishTransition.
        if (generation == generation_) finishTransition();
    });
}

void UINavigationController::finishTransition() {
    // The work is moved out and cleared before it runs, so a nested finishTransition finds nothing
    // to run twice.
    auto finish = std::move(pending_);
    pending_ = nullptr;
    if (finish) finish();
}

void UINavigationController::viewWillAppear(bool animated) {
    if (UIViewController* top = topViewController()) top->viewWillAppear(animated);
}
void UINavigationController::viewDidAppear(bool animated) {
    if (UIViewController* top = topViewController()) top->viewDidAppear(animated);
}
void UINavigationController::viewWillDisappear(bool animated) {
    if (UIViewController* top = topViewController()) top->viewWillDisappear(animated);
}
void UINavigationController::viewDidDisappear(bool animated) {
    if (UIViewController* top = topViewController()) top->viewDidDisappear(animated);
}
