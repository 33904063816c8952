/*
 * Tracks pointer ids as UITouch objects in active_. press, move, release and cancelAll set a
 * touch's phase and list it once in changed_, and takeDeliveries later groups changed_ by each
 * touch's current phase. Several changes between deliveries leave only a touch's last phase, and
 * ended or cancelled touches leave active_ only after delivery.
 */
#include "platform/TouchTracker.h"

#include <algorithm>
#include <cmath>

TouchTracker::Active* TouchTracker::find(int id) {
    auto it = std::find_if(active_.begin(), active_.end(), [id](const Active& a) { return a.id == id; });
    return it == active_.end() ? nullptr : &*it;
}

void TouchTracker::changed(UITouch* touch, UITouchPhase phase, double time) {
    touch->setPhase(phase, time);
    // A touch is listed once, however many times it changes.
    if (std::none_of(changed_.begin(), changed_.end(), [touch](const Ref<UITouch>& t) { return t.get() == touch; })) {
        changed_.emplace_back(touch);
    }
}

void TouchTracker::press(int id, CGPoint location, CGPoint windowLocation, double time) {
    // A press for an id already down is dropped, and so is a second press while multiple touch is
    // off.
    if (find(id) || (!multipleTouchEnabled_ && !active_.empty())) return;
    bool near = std::hypot(location.x - lastPressLocation_.x, location.y - lastPressLocation_.y) <= tapDistance_;
    // With an interval of 0.3 s and a distance of 10, a press 0.2 s after a count-1 press and 5
    // points away counts 2. The initial -1e9 time makes the first press count 1.
    unsigned taps = (time - lastPressTime_ <= tapInterval_ && near) ? lastTapCount_ + 1 : 1;
    lastPressTime_ = time;
    lastPressLocation_ = location;
    lastTapCount_ = taps;
    Ref<UITouch> touch = makeRef<UITouch>(view_, location, windowLocation, time, taps);
    active_.push_back({id, touch});
    changed(touch, UITouchPhase::Began, time);
}

void TouchTracker::move(int id, CGPoint location, CGPoint windowLocation, double time) {
    Active* a = find(id);
    if (!a || a->touch->locationInView(a->touch->view()) == location) return;
    a->touch->moveTo(location, windowLocation, time);
    // A touch whose Began has not been delivered yet keeps Began, so the move does not hide its
    // start; it is then delivered at the new place.
    bool beganNotDelivered = a->touch->phase() == UITouchPhase::Began &&
                             std::any_of(changed_.begin(), changed_.end(), [&](const Ref<UITouch>& t) { return t == a->touch; });
    if (!beganNotDelivered) changed(a->touch, UITouchPhase::Moved, time);
}

void TouchTracker::release(int id, CGPoint location, CGPoint windowLocation, double time) {
    Active* a = find(id);
    if (!a) return;
    // The release point becomes the touch's last location.
    if (a->touch->locationInView(a->touch->view()) != location) a->touch->moveTo(location, windowLocation, time);
    changed(a->touch, UITouchPhase::Ended, time);
}

void TouchTracker::cancelAll(double time) {
    for (Active& a : active_) changed(a.touch, UITouchPhase::Cancelled, time);
}

std::vector<TouchTracker::Delivery> TouchTracker::takeDeliveries(double time) {
    std::vector<Delivery> deliveries;
    if (changed_.empty()) return deliveries;
    UITouchSet all;
    // The event lists every touch that is down, including those ending now, since they are removed
    // from active_ only after grouping.
    for (const Active& a : active_) all.addObject(a.touch);
    Ref<UIEvent> event = makeRef<UIEvent>(time, all);
    for (UITouchPhase phase : {UITouchPhase::Began, UITouchPhase::Moved, UITouchPhase::Ended, UITouchPhase::Cancelled}) {
        Delivery d{phase, {}, event};
        for (const Ref<UITouch>& t : changed_) {
            if (t->phase() == phase) d.touches.addObject(t);
        }
        if (!d.touches.empty()) deliveries.push_back(std::move(d));
    }
    changed_.clear();
    std::erase_if(active_, [](const Active& a) {
        return a.touch->phase() == UITouchPhase::Ended || a.touch->phase() == UITouchPhase::Cancelled;
    });
    return deliveries;
}
