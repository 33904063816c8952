/*
 * Keeps a list of target/action entries, each tagged with an event mask, and calls every entry
 * whose mask shares a bit with the events sent. The touch handlers drive a tracking flag.
 * touchesBegan sets it, highlights and sends touch-down. touchesMoved switches the highlight as
 * the touch crosses the slop-widened bounds. touchesEnded or touchesCancelled clear tracking and
 * highlight, then send the closing event. state() folds the enabled, highlighted and selected
 * flags into control-state bits.
 */
#include "platform/ui/UIControl.h"

namespace {
constexpr float kTouchSlop = 70;  // points around the bounds where a lifted touch still counts as inside
}

void UIControl::addTarget(Object* target, SEL_CallFunc action, unsigned events) {
    if (!target || !action) return;
    // The lambda captures the raw target for the call, and the target is also stored in the entry
    // so removeTarget can match it.
    actions_.push_back({target, [target, action](UIControl*) { (target->*action)(); }, events});
}

void UIControl::addTarget(Object* target, SEL_CallFuncO action, unsigned events) {
    if (!target || !action) return;
    actions_.push_back({target, [target, action](UIControl* sender) { (target->*action)(sender); }, events});
}

void UIControl::addAction(Action action, unsigned events) {
    if (action) actions_.push_back({nullptr, std::move(action), events});
}

void UIControl::removeTarget(const Object* target) {
    // A null target empties the whole list, block actions included, not just the entries whose
    // target is null.
    if (!target) return actions_.clear();
    std::erase_if(actions_, [target](const Entry& e) { return e.target == target; });
}

void UIControl::sendActionsForControlEvents(unsigned events) {
    // Holds the control alive while actions run, since an action may drop the last other reference
    // to it.
    Ref<UIControl> keep(this);
    auto snapshot = actions_;  // an action may add or remove actions
    // Because the loop walks a copy, an entry added by an action is first called on the next send,
    // and an entry removed during the send is still called this time.
    for (const Entry& e : snapshot) {
        // The test is bitwise, so an entry registered for TouchDown|TouchUpInside fires on either
        // event.
        if (e.events & events) e.action(this);
    }
}

void UIControl::setEnabled(bool enabled) {
    enabled_ = enabled;
    // Disabling drops any highlight left from a touch in progress.
    if (!enabled) highlighted_ = false;
    setNeedsDisplay();
}

void UIControl::setHighlighted(bool highlighted) {
    highlighted_ = highlighted;
    setNeedsDisplay();
}

void UIControl::setSelected(bool selected) {
    selected_ = selected;
    setNeedsDisplay();
}

unsigned UIControl::state() const {
    // Normal is 0, so the flags simply OR in; highlighted and selected give 1|4 = 5.
    unsigned s = UIControlStateNormal;
    if (highlighted_) s |= UIControlStateHighlighted;
    if (!enabled_) s |= UIControlStateDisabled;
    if (selected_) s |= UIControlStateSelected;
    return s;
}

UIView* UIControl::hitTest(CGPoint point, UIEvent* event) {
    // A disabled control returns null, so neither it nor its subviews get touches through hit
    // testing.
    return enabled_ ? UIView::hitTest(point, event) : nullptr;
}

bool UIControl::isInsideTrackingArea(CGPoint p) const {
    // The negative inset grows the bounds by 70 on each side; a 100×40 control accepts x from -70
    // to 170 and y from -70 to 110.
    CGRect area = CGRectInset(bounds(), -kTouchSlop, -kTouchSlop);
    return p.x >= area.origin.x && p.y >= area.origin.y && p.x <= area.origin.x + area.size.width &&
           p.y <= area.origin.y + area.size.height;
}

void UIControl::touchesBegan(const UITouchSet&, UIEvent*) {
    tracking_ = true;
    setHighlighted(true);
    sendActionsForControlEvents(UIControlEventTouchDown);
}

void UIControl::touchesMoved(const UITouchSet& touches, UIEvent*) {
    // Moves with no tracked touch, such as after a cancel, are ignored.
    if (!tracking_ || touches.empty()) return;
    bool inside = isInsideTrackingArea(touchLocationInView(touches.anyObject(), this));
    if (inside != highlighted_) setHighlighted(inside);
}

void UIControl::touchesEnded(const UITouchSet& touches, UIEvent*) {
    if (!tracking_ || touches.empty()) return;
    // Tracking and highlight are cleared before the event goes out, so actions see the control
    // unhighlighted.
    tracking_ = false;
    setHighlighted(false);
    bool inside = isInsideTrackingArea(touchLocationInView(touches.anyObject(), this));
    sendActionsForControlEvents(inside ? UIControlEventTouchUpInside : UIControlEventTouchUpOutside);
}

void UIControl::touchesCancelled(const UITouchSet&, UIEvent*) {
    // A cancel with no touch being tracked sends nothing.
    if (!tracking_) return;
    tracking_ = false;
    setHighlighted(false);
    sendActionsForControlEvents(UIControlEventTouchCancel);
}
