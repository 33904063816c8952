#pragma once
// A view that scrolls its subviews: the content offset is the bounds origin, the content size
// limits it. The window hands a touch to the scroll view once the finger has moved 10 points
// along an axis it can scroll: the view follows the finger (half as fast past the edges when
// it bounces) and, when the finger lifts, settles with a 0.3 s animation on the nearest page
// (paging), or back inside the content. A touch that starts on content waits 0.15 s before it
// reaches the content when delaysContentTouches is on; once content has it, moving takes it
// away (touchesCancelled) only when canCancelContentTouches is on.
#include "platform/ui/UIView.h"

class UIScrollView : public UIView {
public:
    UIScrollView() = default;
    explicit UIScrollView(CGRect frame) : UIView(frame) {}

    CGPoint contentOffset() const { return bounds().origin; }
    void setContentOffset(CGPoint offset);
    /// Moves to offset, animated over 0.3 s when animated.
    void setContentOffsetAnimated(CGPoint offset, bool animated);
    CGSize contentSize() const { return contentSize_; }
    void setContentSize(CGSize size) { contentSize_ = size; }

    bool isPagingEnabled() const { return paging_; }
    void setPagingEnabled(bool paging) { paging_ = paging; }
    bool isScrollEnabled() const { return scrollEnabled_; }
    void setScrollEnabled(bool enabled) { scrollEnabled_ = enabled; }
    bool bounces() const { return bounces_; }
    void setBounces(bool bounces) { bounces_ = bounces; }
    bool alwaysBounceHorizontal() const { return alwaysBounceHorizontal_; }
    void setAlwaysBounceHorizontal(bool always) { alwaysBounceHorizontal_ = always; }
    bool alwaysBounceVertical() const { return alwaysBounceVertical_; }
    void setAlwaysBounceVertical(bool always) { alwaysBounceVertical_ = always; }
    bool delaysContentTouches() const { return delaysContentTouches_; }
    void setDelaysContentTouches(bool delays) { delaysContentTouches_ = delays; }
    bool canCancelContentTouches() const { return canCancelContentTouches_; }
    void setCanCancelContentTouches(bool can) { canCancelContentTouches_ = can; }
    // Indicator flags are kept only: the desktop shows no scroll indicators.
    bool showsHorizontalScrollIndicator() const { return showsHorizontal_; }
    void setShowsHorizontalScrollIndicator(bool shows) { showsHorizontal_ = shows; }
    bool showsVerticalScrollIndicator() const { return showsVertical_; }
    void setShowsVerticalScrollIndicator(bool shows) { showsVertical_ = shows; }
    /// 0 default, 1 black, 2 white (kept only).
    int indicatorStyle() const { return indicatorStyle_; }
    void setIndicatorStyle(int style) { indicatorStyle_ = style; }
    /// True while a finger drags the content.
    bool isDragging() const { return dragging_; }

    /// True when the content can move along x (or y) for a drag.
    bool canScrollHorizontally() const;
    bool canScrollVertically() const;
    /// The largest content offset.
    CGPoint maximumContentOffset() const;

    // Dragging, driven by the window.
    void panBegan(CGPoint windowLocation);
    void panMoved(CGPoint windowLocation);
    void panEnded(CGPoint windowLocation);

protected:
    /// Called when the content offset changed (model value).
    virtual void scrollViewDidScroll() {}

private:
    CGPoint settledOffset(CGPoint offset) const;

    CGSize contentSize_;
    bool paging_ = false;
    bool scrollEnabled_ = true;
    bool bounces_ = true;
    bool alwaysBounceHorizontal_ = false;
    bool alwaysBounceVertical_ = false;
    bool delaysContentTouches_ = true;
    bool canCancelContentTouches_ = true;
    bool showsHorizontal_ = true;
    bool showsVertical_ = true;
    int indicatorStyle_ = 0;
    bool dragging_ = false;
    CGPoint dragStartOffset_;     // content offset when the drag began
    CGPoint dragStartLocation_;   // finger in the window when the drag began
};
