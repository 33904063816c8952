#pragma once
// The process-wide runner of view animations: it collects the changes made inside animation
// blocks and moves the views' presentation values towards their model values on a 1/60 s
// main-loop timer, so tests drive animations with the main loop's clock. Internal to the layer.
#include "platform/ui/UIView.h"

#include <functional>
#include <string>
#include <vector>

class UIViewAnimator {
public:
    static UIViewAnimator& shared();

    /// Opens a block; nested blocks join the outermost one.
    void begin(const std::string& animationID, void* context);
    /// Closes a block; the outermost commit starts its animation.
    void commit();
    bool isRecording() const { return !open_.empty(); }
    void setDuration(double seconds);
    void setDelay(double seconds);
    void setCurve(UIViewAnimationCurve curve);
    void setDelegate(Object* delegate, SEL_AnimationDidStop selector);
    void setDelegate(Object* delegate);
    void setDidStopSelector(SEL_AnimationDidStop selector);
    void setCompletion(std::function<void(bool)> completion);

    /// Records that one of view's values changes in the open block (from its presentation value).
    void record(UIView* view, int change);
    /// Makes the open block move view's centre along path (progress 0 to 1 -> point) instead of straight.
    void followPath(UIView* view, std::function<CGPoint(double)> path);
    /// Stops animating the value of view (it was set outside a block).
    void cancel(UIView* view, int change);
    /// True while one of view's values animates.
    bool animates(const UIView* view) const;

    /// Samples every running animation at the main loop's time now.
    void tick();

private:
    struct Track {
        Ref<UIView> view;
        int change;
        UIView::State from;  // presentation when the change was recorded
        std::function<CGPoint(double)> path;  // the centre's way, when not straight
    };
    struct Animation {
        std::string animationID;
        void* context = nullptr;
        double duration = 0.2;
        double delay = 0;
        UIViewAnimationCurve curve = UIViewAnimationCurve::EaseInOut;
        Object* delegate = nullptr;  // not retained
        SEL_AnimationDidStop didStop = nullptr;
        std::function<void(bool)> completion;
        std::vector<Track> tracks;
        double start = 0;  // main-loop time of the commit
        bool hadTracks = false;  // something changed in the block
    };
    static void apply(const Track& track, double progress);
    void finish(Animation& animation, bool finished);
    void ensureTimer();
    /// Forgets the running animations: another main loop was installed (tests do).
    void loopChanged();

    std::vector<Animation> open_;       // blocks being recorded (innermost last)
    std::vector<Animation> running_;    // committed animations
    uint64_t timer_ = 0;                // the main-loop timer while animations run
};

/// The eased progress of a curve at linear progress t (0 to 1).
double animationCurveValue(UIViewAnimationCurve curve, double t);
