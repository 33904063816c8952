#pragma once
// Touches as engine, game and shell see them: one object per finger from press to release,
// the set of touches of one phase, and the event that carries them.
#include "platform/Geometry.h"
#include "platform/Object.h"

#include <cstddef>
#include <vector>

class UITouch;

enum class UITouchPhase { Began = 0, Moved = 1, Stationary = 2, Ended = 3, Cancelled = 4 };

/// An unordered set of touches compared by identity; it retains its touches.
class UITouchSet {
public:
    UITouchSet() = default;
    /// A set with room for capacity touches before it grows.
    explicit UITouchSet(std::size_t capacity) { touches_.reserve(capacity); }

    std::size_t count() const { return touches_.size(); }
    bool empty() const { return touches_.empty(); }
    bool containsObject(const UITouch* touch) const;
    /// Adds touch unless it is already in the set.
    void addObject(UITouch* touch);
    /// Removes touch when it is in the set.
    void removeObject(const UITouch* touch);
    void removeAllObjects() { touches_.clear(); }
    /// One of the touches, or nullptr when the set is empty.
    UITouch* anyObject() const { return touches_.empty() ? nullptr : touches_.front().get(); }

    auto begin() const { return touches_.begin(); }
    auto end() const { return touches_.end(); }

private:
    std::vector<Ref<UITouch>> touches_;
};

/// One finger (or the mouse while its button is down). The platform makes a new touch for
/// every press and updates it for that press's moves and release.
class UITouch : public Object {
public:
    /// A touch beginning at location (in view's coordinates, points, origin top-left) and
    /// windowLocation (in the window's); it retains view.
    UITouch(Object* view, CGPoint location, CGPoint windowLocation, double timestamp, unsigned tapCount);

    /// Where the touch is now: in its own view's coordinates when view is that view, in the
    /// window's coordinates otherwise (nullptr asks for the window's).
    CGPoint locationInView(const Object* view) const;
    /// Where the touch was at its previous phase, in the same coordinates as locationInView.
    CGPoint previousLocationInView(const Object* view) const;
    UITouchPhase phase() const { return phase_; }
    /// Quick successive presses at nearly one place count up from 1.
    unsigned tapCount() const { return tapCount_; }
    /// Seconds of the platform's input clock at the touch's last change.
    double timestamp() const { return timestamp_; }
    /// The view the touch began in.
    Object* view() const { return view_.get(); }

    /// Moves the touch (the platform's input side): the current location becomes the previous one.
    void moveTo(CGPoint location, CGPoint windowLocation, double timestamp);
    /// Sets the phase (the platform's input side).
    void setPhase(UITouchPhase phase, double timestamp);

private:
    Ref<Object> view_;            // the view it began in
    CGPoint location_;            // in the view, points
    CGPoint previousLocation_;    // in the view, at the previous phase
    CGPoint windowLocation_;      // in the window, points
    CGPoint previousWindowLocation_;
    double timestamp_ = 0;        // seconds
    unsigned tapCount_ = 1;
    UITouchPhase phase_ = UITouchPhase::Began;
};

/// One touch event: when it happened and every touch that is down during it.
class UIEvent : public Object {
public:
    UIEvent(double timestamp, UITouchSet allTouches) : timestamp_(timestamp), allTouches_(std::move(allTouches)) {}

    double timestamp() const { return timestamp_; }
    /// Every touch of the event, the unchanged ones included.
    const UITouchSet& allTouches() const { return allTouches_; }

private:
    double timestamp_;
    UITouchSet allTouches_;
};
