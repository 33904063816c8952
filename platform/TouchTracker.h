#pragma once
// Turns one view's pointer input (mouse button or touch points) into touch phases: a new
// UITouch for every press, updated by that press's moves and release, with tap counts.
#include "platform/Geometry.h"
#include "platform/Object.h"
#include "platform/UITouch.h"

#include <vector>

class TouchTracker {
public:
    /// What one input event turns into: a phase with its touches and the event to send them with.
    struct Delivery {
        UITouchPhase phase;
        UITouchSet touches;
        Ref<UIEvent> event;
    };

    /// Presses within tapInterval seconds and tapDistance points of the previous press count up their tap count.
    TouchTracker(double tapInterval, float tapDistance) : tapInterval_(tapInterval), tapDistance_(tapDistance) {}

    /// The view new touches belong to: retained by each touch, not by the tracker, which its view
    /// usually owns (set it again before each press).
    void setView(Object* view) { view_ = view; }
    /// With multiple touch off, presses made while a touch is down are ignored with all they do.
    void setMultipleTouchEnabled(bool enabled) { multipleTouchEnabled_ = enabled; }

    /// Pointer id went down at location (view points) and windowLocation; time in seconds.
    void press(int id, CGPoint location, CGPoint windowLocation, double time);
    /// Pointer id moved; nothing happens when it did not change place or is not down.
    void move(int id, CGPoint location, CGPoint windowLocation, double time);
    /// Pointer id went up.
    void release(int id, CGPoint location, CGPoint windowLocation, double time);
    /// Every touch that is down is cancelled (the view went away or the system took the input).
    void cancelAll(double time);
    /// The phases collected since the last call, in the order began, moved, ended, cancelled,
    /// all with one event; the touches that ended are forgotten.
    std::vector<Delivery> takeDeliveries(double time);

    /// The number of touches down now.
    std::size_t activeCount() const { return active_.size(); }

private:
    struct Active {
        int id;
        Ref<UITouch> touch;
    };
    Active* find(int id);
    void changed(UITouch* touch, UITouchPhase phase, double time);

    double tapInterval_;
    float tapDistance_;
    Object* view_ = nullptr;
    bool multipleTouchEnabled_ = true;
    std::vector<Active> active_;       // touches down, in press order
    std::vector<Ref<UITouch>> changed_; // touches changed since the last delivery
    double lastPressTime_ = -1e9;
    CGPoint lastPressLocation_;
    unsigned lastTapCount_ = 0;
};
