/*
 * Runs view animations on a repeating main-loop timer. begin and commit keep a stack of open
 * blocks; while one is open, UIView::change calls record, which stores the view's on-screen state
 * as a track's start, and the outermost commit moves the block into running_ with its start time.
 * Each tick eases the elapsed fraction, writes values between each track's start and the view's
 * current model into the shown state, and retires finished or emptied animations before calling
 * their did-stop selector and completion. A setter used outside a block cancels the running track
 * for its property.
 */
#include "platform/ui/UIViewAnimator.h"

#include "platform/MainLoop.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kFrame = 1.0 / 60;

/// y of the cubic Bezier (0,0) (x1,y1) (x2,y2) (1,1) at x, by bisection on its parameter.
double cubicBezier(double x1, double y1, double x2, double y2, double x) {
    // One coordinate of the curve at parameter s; with end points 0 and 1 the first term drops out
    // and the last is s cubed.
    auto coord = [](double p1, double p2, double s) {
        double u = 1 - s;
        return 3 * u * u * s * p1 + 3 * u * s * s * p2 + s * s * s;
    };
    double lo = 0, hi = 1, s = x;
    // 40 halvings narrow s to within 2^-40; with control x values in [0, 1], as all callers pass,
    // x grows with s, so bisection finds the parameter.
    for (int i = 0; i < 40; ++i) {
        s = (lo + hi) / 2;
        (coord(x1, x2, s) < x ? lo : hi) = s;
    }
    return coord(y1, y2, s);
}

float mix(float a, float b, double t) { return static_cast<float>(a + (b - a) * t); }

}  // namespace

double animationCurveValue(UIViewAnimationCurve curve, double t) {
    t = std::clamp(t, 0.0, 1.0);
    switch (curve) {
        case UIViewAnimationCurve::EaseInOut: return cubicBezier(0.42, 0, 0.58, 1, t);
        case UIViewAnimationCurve::EaseIn: return cubicBezier(0.42, 0, 1, 1, t);
        case UIViewAnimationCurve::EaseOut: return cubicBezier(0, 0, 0.58, 1, t);
        case UIViewAnimationCurve::Linear: return t;
    }
    return t;
}

UIViewAnimator& UIViewAnimator::shared() {
    // Made once and never destroyed; the listener drops running animations when a new main loop is
    // installed.
    static auto* animator = [] {
        auto* made = new UIViewAnimator();
        MainLoop::addInstallListener([made] { made->loopChanged(); });
        return made;
    }();
    return *animator;
}

void UIViewAnimator::begin(const std::string& animationID, void* context) {
    Animation a;
    a.animationID = animationID;
    a.context = context;
    open_.push_back(std::move(a));
}

void UIViewAnimator::commit() {
    if (open_.empty()) return;
    Animation a = std::move(open_.back());
    open_.pop_back();
    if (!open_.empty()) {
        // A nested block's changes run with the outer block.
        auto& outer = open_.back().tracks;
        outer.insert(outer.end(), a.tracks.begin(), a.tracks.end());
        if (a.completion) {
            auto previous = std::move(open_.back().completion);
            open_.back().completion = [previous, inner = a.completion](bool finished) {
                inner(finished);
                if (previous) previous(finished);
            };
        }
        return;
    }
    a.start = MainLoop::current().now();
    // A block with no tracks still runs for its delay plus duration before completing, since only
    // hadTracks marks an emptied one.
    a.hadTracks = !a.tracks.empty();
    running_.push_back(std::move(a));
    ensureTimer();
}

void UIViewAnimator::loopChanged() {
    // The running animations' times and timer belong to a clock that no longer runs: they can
    // never come due, so they go, with the views and completions they hold.
    timer_ = 0;
    std::vector<Animation> stale;
    // Swapping into a local destroys the animations at scope end, releasing their views without
    // calling any completion or selector.
    stale.swap(running_);
}

void UIViewAnimator::setDuration(double seconds) {
    // Negative values become 0.
    if (!open_.empty()) open_.back().duration = std::max(0.0, seconds);
}
void UIViewAnimator::setDelay(double seconds) {
    if (!open_.empty()) open_.back().delay = std::max(0.0, seconds);
}
void UIViewAnimator::setCurve(UIViewAnimationCurve curve) {
    if (!open_.empty()) open_.back().curve = curve;
}
void UIViewAnimator::setDelegate(Object* delegate) {
    if (!open_.empty()) open_.back().delegate = delegate;
}
void UIViewAnimator::setDidStopSelector(SEL_AnimationDidStop selector) {
    if (!open_.empty()) open_.back().didStop = selector;
}
void UIViewAnimator::setCompletion(std::function<void(bool)> completion) {
    if (!open_.empty()) open_.back().completion = std::move(completion);
}

void UIViewAnimator::record(UIView* view, int change) {
    // Stops running animations from writing this property, so the new track starts from the value
    // on screen. Expects an open block, which change ensures by calling only while recording.
    cancel(view, change);
    auto& tracks = open_.back().tracks;
    auto same = [&](const Track& t) { return t.view.get() == view && t.change == change; };
    if (std::any_of(tracks.begin(), tracks.end(), same)) return;  // keeps the first from value
    // No target is stored: apply reads the model at each tick.
    tracks.push_back({Ref<UIView>(view), change, view->shown_, {}});
}

void UIViewAnimator::followPath(UIView* view, std::function<CGPoint(double)> path) {
    if (open_.empty()) return;
    for (Track& t : open_.back().tracks) {
        // Only center tracks of the innermost open block get the path.
        if (t.view.get() == view && t.change == static_cast<int>(UIView::Change::Center)) t.path = std::move(path);
    }
}

void UIViewAnimator::cancel(UIView* view, int change) {
    for (auto& a : running_) {
        auto& t = a.tracks;
        // An animation left with no tracks is treated as superseded and ends at the next tick.
        t.erase(std::remove_if(t.begin(), t.end(), [&](const Track& k) { return k.view.get() == view && k.change == change; }),
                t.end());
    }
}

bool UIViewAnimator::animates(const UIView* view) const {
    for (const auto& a : running_) {
        for (const auto& t : a.tracks) {
            if (t.view.get() == view) return true;
        }
    }
    return false;
}

void UIViewAnimator::apply(const Track& track, double p) {
    UIView* v = track.view.get();
    const UIView::State& from = track.from;
    const UIView::State& to = v->model_;
    UIView::State& shown = v->shown_;
    switch (static_cast<UIView::Change>(track.change)) {
        case UIView::Change::Center:
            shown.center = track.path ? track.path(p) : CGPoint{mix(from.center.x, to.center.x, p), mix(from.center.y, to.center.y, p)};
            break;
        case UIView::Change::Bounds:
            shown.bounds = {{mix(from.bounds.origin.x, to.bounds.origin.x, p), mix(from.bounds.origin.y, to.bounds.origin.y, p)},
                            {mix(from.bounds.size.width, to.bounds.size.width, p),
                             mix(from.bounds.size.height, to.bounds.size.height, p)}};
            break;
        case UIView::Change::Transform: {
            const CGAffineTransform& f = from.transform;
            const CGAffineTransform& t = to.transform;
            // Each matrix entry is interpolated linearly, not by angle and scale.
            shown.transform = {mix(f.a, t.a, p), mix(f.b, t.b, p), mix(f.c, t.c, p),
                               mix(f.d, t.d, p), mix(f.tx, t.tx, p), mix(f.ty, t.ty, p)};
            break;
        }
        case UIView::Change::Alpha: shown.alpha = mix(from.alpha, to.alpha, p); break;
    }
    v->applyPresentation();
}

void UIViewAnimator::tick() {
    double now = MainLoop::current().now();
    // Completions may start or cancel animations: walk a snapshot of the finished ones.
    std::vector<Animation> done;
    for (std::size_t i = 0; i < running_.size();) {
        Animation& a = running_[i];
        // All its tracks were cancelled, so it ends now even if its delay has not passed.
        bool superseded = a.hadTracks && a.tracks.empty();
        double elapsed = now - a.start - a.delay;
        if (elapsed < 0 && !superseded) {
            ++i;
            continue;
        }
        // A zero duration jumps to the end on its first due tick. Example: duration 0.5 with 0.25
        // s elapsed gives linear 0.5, which ease-in-out maps to 0.5.
        double linear = a.duration > 0 ? elapsed / a.duration : 1;
        double p = animationCurveValue(a.curve, linear);
        // The last tick writes exactly the model values rather than the bisection's approximate 1.
        for (const Track& t : a.tracks) apply(t, linear >= 1 ? 1.0 : p);
        if (linear >= 1 - 1e-9 || superseded) {
            done.push_back(std::move(a));
            running_.erase(running_.begin() + static_cast<std::ptrdiff_t>(i));
        } else {
            ++i;
        }
    }
    // The timer stops once nothing runs; the next outermost commit starts a new one.
    if (running_.empty() && timer_) {
        MainLoop::current().invalidate(timer_);
        timer_ = 0;
    }
    // Completions run after the loop over running_, since one may commit a new animation and grow
    // that vector.
    for (Animation& a : done) {
        double elapsed = now - a.start - a.delay;
        // finished is false for an animation superseded before its time was up.
        finish(a, a.duration <= 0 || elapsed >= a.duration - 1e-9);
    }
}

void UIViewAnimator::finish(Animation& a, bool finished) {
    // The did-stop selector runs before the completion.
    if (a.delegate && a.didStop) (a.delegate->*a.didStop)(a.animationID, finished, a.context);
    if (a.completion) a.completion(finished);
}

void UIViewAnimator::ensureTimer() {
    MainLoop& loop = MainLoop::current();
    if (timer_ && loop.isValid(timer_)) return;
    // Repeats every kFrame seconds, with this as the timer's owner.
    timer_ = loop.scheduleTimer(kFrame, true, [this] { tick(); }, this);
}
