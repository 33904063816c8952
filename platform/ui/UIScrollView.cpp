/*
 * Scrolling is done by moving the bounds origin, which acts as the content offset. The window
 * drives a drag through panBegan, panMoved and panEnded in that order. panBegan records the start
 * offset and finger location, and each move places the content relative to them. panEnded hands
 * the final offset to settledOffset, then animates there when the result differs. Paging and
 * clamping read the same start offset, so a pan must begin before it moves or ends.
 */
#include "platform/ui/UIScrollView.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr double kSettle = 0.3;      // seconds of the settling animation
constexpr float kPageFlick = 0.2f;   // part of a page a drag must cover to turn the page
constexpr float kRubberBand = 0.5f;  // how far content follows the finger past an edge
}  // namespace

void UIScrollView::setContentOffset(CGPoint offset) {
    CGRect b = bounds();
    // An unchanged offset returns early, so scrollViewDidScroll fires only on a real change.
    if (b.origin == offset) return;
    setBounds({offset, b.size});
    scrollViewDidScroll();
}

void UIScrollView::setContentOffsetAnimated(CGPoint offset, bool animated) {
    if (!animated) return setContentOffset(offset);
    UIView::animateWithDuration(kSettle, 0, UIViewAnimationCurve::EaseOut, [&] { setContentOffset(offset); });
}

// Each axis is clamped at 0, so content smaller than the view cannot scroll along that axis, and
// its largest offset is 0.
CGPoint UIScrollView::maximumContentOffset() const {
    CGSize size = bounds().size;
    return {std::max(0.0f, contentSize_.width - size.width), std::max(0.0f, contentSize_.height - size.height)};
}

// alwaysBounceHorizontal lets short content be dragged only while bounces is on, and disabling
// scrolling overrides both.
bool UIScrollView::canScrollHorizontally() const {
    return scrollEnabled_ && (contentSize_.width > bounds().size.width || (bounces_ && alwaysBounceHorizontal_));
}

bool UIScrollView::canScrollVertically() const {
    return scrollEnabled_ && (contentSize_.height > bounds().size.height || (bounces_ && alwaysBounceVertical_));
}

void UIScrollView::panBegan(CGPoint windowLocation) {
    dragging_ = true;
    // A settle still running stops where it is on screen.
    CGPoint shown = presentationState().bounds.origin;
    // Takes the on-screen origin rather than the model value, so grabbing a settling view freezes
    // it where the user sees it.
    setBounds({shown, bounds().size});
    dragStartOffset_ = shown;
    dragStartLocation_ = windowLocation;
}

void UIScrollView::panMoved(CGPoint windowLocation) {
    if (!dragging_) return;
    CGPoint max = maximumContentOffset();
    auto follow = [this](float start, float delta, float limit, bool can) {
        if (!can) return start;
        float wanted = start - delta;
        // Past an edge the overshoot is halved. For example, a start of 0 with the finger moved
        // 100 points right wants -100 and gets -50.
        if (wanted < 0) return bounces_ ? wanted * kRubberBand : 0.0f;
        if (wanted > limit) return bounces_ ? limit + (wanted - limit) * kRubberBand : limit;
        return wanted;
    };
    // The delta is always measured from where the drag began, not from the previous move, so
    // rubber-banding never accumulates.
    CGPoint delta = {windowLocation.x - dragStartLocation_.x, windowLocation.y - dragStartLocation_.y};
    setContentOffset({follow(dragStartOffset_.x, delta.x, max.x, canScrollHorizontally()),
                      follow(dragStartOffset_.y, delta.y, max.y, canScrollVertically())});
}

void UIScrollView::panEnded(CGPoint windowLocation) {
    if (!dragging_) return;
    // Applying the lift position first makes the last finger movement count before the view
    // settles.
    panMoved(windowLocation);
    dragging_ = false;
    CGPoint target = settledOffset(contentOffset());
    if (!(target == contentOffset())) setContentOffsetAnimated(target, true);
}

CGPoint UIScrollView::settledOffset(CGPoint offset) const {
    CGPoint max = maximumContentOffset();
    CGSize page = bounds().size;
    auto settle = [&](float now, float start, float pageSize, float limit) {
        if (paging_ && pageSize > 0) {
            // The last page may be short: from the content's end, a page back is the one before it.
            float startPage = start >= limit - 0.5f ? std::ceil(start / pageSize) : std::round(start / pageSize);
            float moved = now - start;
            float target = std::round(now / pageSize);
            // A flick beyond 20% of a page turns at least one page. From page 2 above, a drag back
            // to 330 moves -70, below -64, giving min(round(1.03), 1)=1, so the view settles at
            // 320.
            if (moved > pageSize * kPageFlick) target = std::max(target, startPage + 1);
            if (moved < -pageSize * kPageFlick) target = std::min(target, startPage - 1);
            now = target * pageSize;
        }
        return std::clamp(now, 0.0f, limit);
    };
    return {settle(offset.x, dragStartOffset_.x, page.width, max.x), settle(offset.y, dragStartOffset_.y, page.height, max.y)};
}
