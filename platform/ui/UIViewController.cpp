/*
 * Loads a controller's view lazily and runs modal present and dismiss transitions over the
 * window's view tree. Each present or dismiss first finishes any transition still pending, then
 * stores its closing steps in pendingModal_: the did-appear and did-disappear calls, plus removing
 * the view for a dismiss. Those steps run at once when not animated, or from the completion of a
 * 0.3 s slide. modalGeneration_ lets only the completion of the latest transition run them, so a
 * slide cut short by a newer call does not finish the newer transition early.
 */
#include "platform/ui/UIViewController.h"

#include "platform/ui/UINavigationController.h"
#include "platform/ui/UIWindow.h"

namespace {
constexpr double kModalSlide = 0.3;  // seconds
// Frame of the view made by the default loadView, and of the fallback view when an override sets
// none.
constexpr CGRect kScreen = {{0, 0}, {480, 320}};
}  // namespace

UIViewController::UIViewController() = default;

UIViewController::~UIViewController() {
    // The view's back-pointer is cleared only if it still names this controller. The presented
    // controller's raw presenter pointer is cleared so it does not point at this destroyed
    // controller.
    if (view_ && view_->viewController() == this) view_->setViewController(nullptr);
    if (presented_) presented_->presenter_ = nullptr;
}

UIView* UIViewController::view() {
    if (!view_) {
        // Holds the controller alive in case loadView or viewDidLoad drop the last other reference
        // to it.
        Ref<UIViewController> keep(this);
        loadView();
        // An override of loadView that sets no view still gets a plain view, so viewDidLoad always
        // sees one.
        if (!view_) setView(makeRef<UIView>(kScreen));
        viewDidLoad();
    }
    return view_.get();
}

void UIViewController::setView(UIView* view) {
    // The old view gives up its back-pointer only if it still points here, since another
    // controller may have taken it over.
    if (view_ && view_->viewController() == this) view_->setViewController(nullptr);
    view_ = view;
    if (view_) view_->setViewController(this);
}

void UIViewController::loadView() { setView(makeRef<UIView>(kScreen)); }

UINavigationController* UIViewController::navigationController() const {
    // Walks the parent chain upward and returns the nearest navigation controller; dynamic_cast
    // skips other containers.
    for (UIViewController* p = parent_; p; p = p->parent_) {
        if (auto* nav = dynamic_cast<UINavigationController*>(p)) return nav;
    }
    return nullptr;
}

// Continues the chain at the superview of the view, or ends it when no view is loaded.
UIResponder* UIViewController::nextResponder() const { return view_ ? view_->superview() : nullptr; }

void UIViewController::presentModalViewController(UIViewController* controller, bool animated) {
    // Any running transition completes first, so its did-appear and did-disappear calls come
    // before the new will-calls.
    finishModalTransition();
    // Presenting nothing, or presenting while a controller is already shown, does nothing more.
    if (!controller || presented_) return;
    Ref<UIViewController> keep(this);
    Ref<UIViewController> shown(controller);
    presented_ = shown;
    controller->presenter_ = this;
    // The modal view covers the whole window when this view is in one; otherwise it goes over this
    // controller's own view.
    UIView* host = view()->window() ? static_cast<UIView*>(view()->window()) : view();
    UIView* v = controller->view();
    CGRect bounds = host->bounds();
    v->setFrame(bounds);
    viewWillDisappear(animated);
    controller->viewWillAppear(animated);
    host->addSubview(v);
    // Capturing keep and shown keeps both controllers alive until the closing steps run, here or
    // after the slide.
    pendingModal_ = [this, keep, shown, animated] {
        shown->view()->setCenter(shown->view()->center());  // lands at once if the slide was cut short
        viewDidDisappear(animated);
        shown->viewDidAppear(animated);
    };
    // A slide's completion finishes the transition only when no newer present or dismiss has
    // started; that newer call already ran these steps through finishModalTransition.
    unsigned generation = ++modalGeneration_;
    if (!animated) return finishModalTransition();
    CGPoint rest = v->center();
    // Starts one bounds-height below its resting centre and slides up; e.g. with 320-point bounds,
    // centre y 160 starts at 480.
    v->setCenter({rest.x, rest.y + bounds.size.height});
    UIView::animateWithDuration(kModalSlide, [v, rest] { v->setCenter(rest); }, [this, keep, generation](bool) {
        if (generation == modalGeneration_) finishModalTransition();
    });
}

void UIViewController::dismissModalViewControllerAnimated(bool animated) {
    finishModalTransition();
    if (!presented_) {
        // A controller that presents nothing forwards the dismissal to its presenter, so a modal
        // controller can dismiss itself.
        if (presenter_) presenter_->dismissModalViewControllerAnimated(animated);
        return;
    }
    Ref<UIViewController> keep(this);
    Ref<UIViewController> gone = presented_;
    gone->viewWillDisappear(animated);
    viewWillAppear(animated);
    pendingModal_ = [this, keep, gone, animated] {
        gone->view()->removeFromSuperview();
        // Clears presented_ only while it still names the dismissed controller.
        if (presented_ == gone) presented_ = nullptr;
        gone->presenter_ = nullptr;
        gone->viewDidDisappear(animated);
        viewDidAppear(animated);
    };
    unsigned generation = ++modalGeneration_;
    if (!animated) return finishModalTransition();
    UIView* v = gone->view();
    // Slides down by the view's own height from where it stands.
    CGPoint away = {v->center().x, v->center().y + v->bounds().size.height};
    UIView::animateWithDuration(kModalSlide, [v, away] { v->setCenter(away); }, [this, keep, generation](bool) {
        if (generation == modalGeneration_) finishModalTransition();
    });
}

void UIViewController::finishModalTransition() {
    // The steps are moved out and the member cleared before they run. A present or dismiss called
    // from a did-appear callback then stores new steps that are neither wiped nor run twice.
    auto finish = std::move(pendingModal_);
    pendingModal_ = nullptr;
    if (finish) finish();
}
