#pragma once
// A view that turns touches into control events for its targets: touch-down when a touch
// begins, touch-up-inside when it lifts within 70 points of the bounds, touch-up-outside
// otherwise. While a touch is inside the control is highlighted. A disabled control takes no
// touches. Targets are not retained.
#include "platform/Selector.h"
#include "platform/ui/UIView.h"

#include <functional>
#include <vector>

class UIControl : public UIView {
public:
    using Action = std::function<void(UIControl* sender)>;

    UIControl() = default;
    explicit UIControl(CGRect frame) : UIView(frame) {}

    /// Calls (target->*action)() for events.
    void addTarget(Object* target, SEL_CallFunc action, unsigned events);
    /// Calls (target->*action)(sender) for events.
    void addTarget(Object* target, SEL_CallFuncO action, unsigned events);
    /// Calls action(sender) for events.
    void addAction(Action action, unsigned events);
    /// Removes every action of target (all targets when null).
    void removeTarget(const Object* target);
    /// Sends the actions registered for any of events, in registration order.
    void sendActionsForControlEvents(unsigned events);

    bool isEnabled() const { return enabled_; }
    virtual void setEnabled(bool enabled);
    bool isHighlighted() const { return highlighted_; }
    virtual void setHighlighted(bool highlighted);
    bool isSelected() const { return selected_; }
    virtual void setSelected(bool selected);
    /// The current state: highlighted, disabled and selected bits.
    unsigned state() const;

    UIView* hitTest(CGPoint point, UIEvent* event) override;
    void touchesBegan(const UITouchSet& touches, UIEvent* event) override;
    void touchesMoved(const UITouchSet& touches, UIEvent* event) override;
    void touchesEnded(const UITouchSet& touches, UIEvent* event) override;
    void touchesCancelled(const UITouchSet& touches, UIEvent* event) override;

protected:
    /// True when a touch at point (own coordinates) still counts as inside.
    bool isInsideTrackingArea(CGPoint point) const;

private:
    struct Entry {
        const Object* target;  // not retained; null for block actions
        Action action;
        unsigned events;
    };
    std::vector<Entry> actions_;
    bool enabled_ = true;
    bool highlighted_ = false;
    bool selected_ = false;
    bool tracking_ = false;
};
