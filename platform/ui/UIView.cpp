/*
 * Implements the view tree and its Qt drawing: each UIView owns a ViewItem whose parent item, z
 * value, transform and opacity mirror the view's place in the tree and its on-screen geometry, and
 * whose paint draws background, content and border. Tree edits go through adopt or
 * removeFromSuperview, which keep subviews_, superview_, item parenting and z order in step before
 * calling the move hooks. Geometry setters write the model state and pass through change, which
 * either records a track with the shared animator or copies the value to the shown state and
 * pushes it to the item with applyPresentation. Hit testing and coordinate conversion read the
 * model values, not what is on screen.
 */
#include "platform/ui/UIView.h"

#include "platform/ui/UIImage.h"
#include "platform/ui/UIViewAnimator.h"
#include "platform/ui/UIViewController.h"
#include "platform/ui/UIWindow.h"
#include "platform/ui/ViewItem.h"

#include <QCoreApplication>
#include <QFont>
#include <QMouseEvent>
#include <QWidget>
#include <QGraphicsScene>
#include <QPainter>

#include <algorithm>

namespace {

QTransform qTransform(const CGAffineTransform& t) { return QTransform(t.a, t.b, t.c, t.d, t.tx, t.ty); }

/// Own bounds coordinates -> superview's bounds coordinates for one set of geometry.
CGAffineTransform placement(const UIView::State& s, CGPoint anchor) {
    // Moves the anchor's spot in the bounds to the origin so the transform turns and scales about
    // the anchor, then places the anchor at center. Example: bounds (0,0,100,50), anchor
    // (0.5,0.5), center (200,100), identity: the bounds corner (0,0) goes to (-50,-25), then to
    // (150,75).
    CGAffineTransform toAnchor = CGAffineTransformMakeTranslation(-(s.bounds.origin.x + anchor.x * s.bounds.size.width),
                                                                  -(s.bounds.origin.y + anchor.y * s.bounds.size.height));
    CGAffineTransform placed = CGAffineTransformConcat(toAnchor, s.transform);
    return CGAffineTransformConcat(placed, CGAffineTransformMakeTranslation(s.center.x, s.center.y));
}

CGRect frameOf(const UIView::State& s, CGPoint anchor) {
    // Without a transform the frame keeps the bounds' size as set: a size rebuilt from the moved
    // corners would come back rounded (a height of 120.7 read as 120.69998).
    if (CGAffineTransformIsIdentity(s.transform)) {
        const CGSize size = s.bounds.size;
        return CGRectStandardize({{s.center.x - anchor.x * size.width, s.center.y - anchor.y * size.height}, size});
    }
    CGRect local = {s.bounds.origin, s.bounds.size};
    // With a transform the frame is the bounding box of the placed bounds, so a turned view's
    // frame is larger than its bounds.
    return CGRectApplyAffineTransform(local, placement(s, anchor));
}

}  // namespace

QColor qColor(const UIColor& c) { return QColor::fromRgbF(c.red, c.green, c.blue, c.alpha); }

QFont qFont(const UIFont& font) {
    QFont f;
    if (!font.fontName.empty()) f.setFamily(QString::fromStdString(font.fontName));
    // The pixel size rounds half up and never drops below 1: 12.4 gives 12, 12.5 gives 13, 0.3
    // gives 1.
    f.setPixelSize(std::max(1, static_cast<int>(font.pointSize + 0.5f)));
    f.setBold(font.bold);
    return f;
}

void sendMouseEvent(QWidget* target, const QPointF& local, int type) {
    auto t = static_cast<QEvent::Type>(type);
    // A release reports no button held and a move reports no button changed; a press reports the
    // left button for both.
    Qt::MouseButtons held = t == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
    Qt::MouseButton button = t == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(t, local, target->mapToGlobal(local), button, held, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &event);
}

void drawImage(QPainter& painter, const UIImage* image, const QRectF& rect) {
    if (!image || rect.isEmpty()) return;
    painter.drawImage(rect, image->qImage());
}

void ViewItem::setGeometry(const QRectF& bounds, qreal cornerRadius) {
    // Qt needs prepareGeometryChange before boundingRect or shape change; it is called only when a
    // value really differs.
    if (bounds != bounds_ || cornerRadius != cornerRadius_) prepareGeometryChange();
    bounds_ = bounds;
    cornerRadius_ = cornerRadius;
}

QRectF ViewItem::boundingRect() const {
    // Content (a button's image, a label's shadow) may reach a little past the bounds.
    return bounds_.adjusted(-2, -2, 2, 2);
}

QPainterPath ViewItem::shape() const {
    QPainterPath path;
    // The shape serves for the background fill, the content clip and, through
    // ItemClipsChildrenToShape, the clip of subviews, so a corner radius rounds all three.
    if (cornerRadius_ > 0) {
        path.addRoundedRect(bounds_, cornerRadius_, cornerRadius_);
    } else {
        path.addRect(bounds_);
    }
    return path;
}

void ViewItem::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*) {
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, cornerRadius_ > 0);
    painter->setRenderHint(QPainter::SmoothPixmapTransform, true);
    // A clear background skips the fill.
    if (!view_->backgroundColor().isClear()) painter->fillPath(shape(), qColor(view_->backgroundColor()));
    if (view_->clipsToBounds()) painter->setClipPath(shape());
    view_->drawContent(*painter);
    // Restoring here drops the content clip before the border is drawn, so clipsToBounds never
    // cuts the border.
    painter->restore();
    if (view_->borderWidth() > 0) {
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing, true);
        qreal w = view_->borderWidth();
        painter->setPen(QPen(qColor(view_->borderColor()), w));
        painter->setBrush(Qt::NoBrush);
        // A stroke is centred on its path, so insetting by half the width keeps it inside the
        // bounds: width 4 on (0,0,100,100) strokes the rectangle (2,2,96,96).
        QRectF inner = bounds_.adjusted(w / 2, w / 2, -w / 2, -w / 2);
        painter->drawRoundedRect(inner, cornerRadius_, cornerRadius_);
        painter->restore();
    }
}

// Pushes the default shown state to the new item so its geometry and opacity start in step with
// the view.
UIView::UIView() : item_(std::make_unique<ViewItem>(this)) { applyPresentation(); }

UIView::UIView(CGRect frame) : UIView() { setFrame(frame); }

UIView::~UIView() {
    if (QGraphicsScene* scene = item_->scene()) scene->removeItem(item_.get());
    for (auto& sub : subviews_) {
        // Each subview's item is owned by that subview's unique_ptr, and a QGraphicsItem deletes
        // its child items when destroyed, so they are unparented before item_ goes; clearing
        // superview_ keeps a subview that outlives this view from pointing at it.
        sub->item_->setParentItem(nullptr);
        sub->superview_ = nullptr;
    }
    subviews_.clear();
}

void UIView::adopt(UIView* view, std::size_t index) {
    // Refuses null, this view and any ancestor of this view, any of which would make the tree a
    // cycle.
    if (!view || view == this || isDescendantOfView(view)) return;
    Ref<UIView> keep(view);  // alive while it moves
    UIWindow* oldWindow = view->window();
    // A view moved within this same superview is erased too, so the index below counts the list
    // without it.
    if (view->superview_) {
        auto& old = view->superview_->subviews_;
        old.erase(std::find(old.begin(), old.end(), keep));
        view->superview_->restack();
    }
    // Clamped after the removal: bringing the last of three subviews to front passes index 2, and
    // the shortened list has size 2, so the view lands at the end.
    index = std::min(index, subviews_.size());
    subviews_.insert(subviews_.begin() + static_cast<std::ptrdiff_t>(index), keep);
    // Read before superview_ is reassigned, so reordering within one superview does not call
    // didMoveToSuperview.
    bool newParent = view->superview_ != this;
    view->superview_ = this;
    view->item_->setParentItem(item_.get());
    restack();
    if (newParent) view->didMoveToSuperview();
    // Window hooks run only when the window really changed; moving between two views of one window
    // calls none.
    if (oldWindow != view->window()) view->propagateWindowChange();
}

void UIView::addSubview(UIView* view) { adopt(view, subviews_.size()); }

void UIView::insertSubviewAtIndex(UIView* view, std::size_t index) { adopt(view, index); }

void UIView::insertSubviewBelowSubview(UIView* view, UIView* sibling) {
    if (view == sibling) return;
    auto it = std::find(subviews_.begin(), subviews_.end(), Ref<UIView>(sibling));
    if (it == subviews_.end()) return addSubview(view);
    std::size_t index = static_cast<std::size_t>(it - subviews_.begin());
    // If view already sits before sibling, its removal in adopt shifts sibling down one, so the
    // index drops by one. Example: [A, V, B, S] with V below S gives 3 - 1 = 2; after removal [A,
    // B, S] it lands at 2, giving [A, B, V, S].
    if (view && view->superview_ == this) {
        auto own = std::find(subviews_.begin(), subviews_.end(), Ref<UIView>(view));
        if (own - subviews_.begin() < it - subviews_.begin()) --index;
    }
    adopt(view, index);
}

void UIView::insertSubviewAboveSubview(UIView* view, UIView* sibling) {
    if (view == sibling) return;
    auto it = std::find(subviews_.begin(), subviews_.end(), Ref<UIView>(sibling));
    if (it == subviews_.end()) return addSubview(view);
    // Example: [V, A, S] with V above S gives index 3, minus one because V comes first; after
    // removal [A, S] index 2 is the end.
    std::size_t index = static_cast<std::size_t>(it - subviews_.begin()) + 1;
    if (view && view->superview_ == this) {
        auto own = std::find(subviews_.begin(), subviews_.end(), Ref<UIView>(view));
        if (own - subviews_.begin() < it - subviews_.begin()) --index;
    }
    adopt(view, index);
}

void UIView::removeFromSuperview() {
    if (!superview_) return;
    // The sibling list may hold the last reference; keep holds the view through the hooks below.
    Ref<UIView> keep(this);
    UIWindow* oldWindow = window();
    auto& siblings = superview_->subviews_;
    siblings.erase(std::find(siblings.begin(), siblings.end(), keep));
    superview_ = nullptr;
    item_->setParentItem(nullptr);
    // An item unparented from its parent stays in the scene as a top-level item, so it is taken
    // out of the scene as well.
    if (QGraphicsScene* scene = item_->scene()) scene->removeItem(item_.get());
    didMoveToSuperview();
    // Window hooks run only if the view was in a window before the removal.
    if (oldWindow) propagateWindowChange();
}

void UIView::bringSubviewToFront(UIView* view) {
    if (view && view->superview_ == this) adopt(view, subviews_.size() - 1);
}

void UIView::sendSubviewToBack(UIView* view) {
    if (view && view->superview_ == this) adopt(view, 0);
}

void UIView::restack() {
    // Z values follow the list order, so later subviews paint above earlier ones.
    for (std::size_t i = 0; i < subviews_.size(); ++i) subviews_[i]->item_->setZValue(static_cast<qreal>(i));
}

void UIView::propagateWindowChange() {
    Ref<UIView> keep(this);
    didMoveToWindow();
    // Iterates a copy, since a didMoveToWindow hook may add or remove subviews; a parent's hook
    // runs before its children's.
    auto children = subviews_;
    for (auto& sub : children) sub->propagateWindowChange();
}

bool UIView::isDescendantOfView(const UIView* view) const {
    // Starts at this view, so a view counts as its own descendant.
    for (const UIView* v = this; v; v = v->superview_) {
        if (v == view) return true;
    }
    return false;
}

UIView* UIView::viewWithTag(int tag) {
    // Pre-order: this view is checked before its subviews; with the default tag 0, asking for 0
    // answers this view unless its tag was changed.
    if (tag_ == tag) return this;
    for (auto& sub : subviews_) {
        if (UIView* found = sub->viewWithTag(tag)) return found;
    }
    return nullptr;
}

UIWindow* UIView::window() const {
    const UIView* top = this;
    while (top->superview_) top = top->superview_;
    // Answers the root of the tree only when it is a UIWindow; a detached subtree gives nullptr.
    return dynamic_cast<UIWindow*>(const_cast<UIView*>(top));
}

CGRect UIView::frame() const { return frameOf(model_, anchor_); }

CGRect UIView::presentationFrame() const { return frameOf(shown_, anchor_); }

void UIView::setFrame(CGRect frame) {
    // Standardizing turns a negative width or height into a positive size with the origin moved.
    // Without a transform, frame (10, 20, 100, 40) with anchor (0.5, 0.5) gives center (60, 40).
    frame = CGRectStandardize(frame);
    CGSize size = frame.size;
    CGPoint center = {frame.origin.x + anchor_.x * size.width, frame.origin.y + anchor_.y * size.height};
    if (!CGAffineTransformIsIdentity(model_.transform)) {
        // With a transform the frame is its bounding box; keep the bounds and move the centre.
        CGRect now = frameOf(model_, anchor_);
        // Moves the center by how far the frame's origin moved from the current bounding box; the
        // requested size is ignored, so with a transform setFrame only moves the view.
        center = {model_.center.x + frame.origin.x - now.origin.x, model_.center.y + frame.origin.y - now.origin.y};
        size = model_.bounds.size;
    }
    // Center and bounds each go through change, so inside an animation block each records its own
    // track.
    setCenter(center);
    setBounds({model_.bounds.origin, size});
}

void UIView::setBounds(CGRect bounds) {
    // Compared before assigning, so boundsSizeDidChange fires only on a new size, after the change
    // was applied or recorded.
    bool resized = bounds.size != model_.bounds.size;
    model_.bounds = bounds;
    change(Change::Bounds);
    if (resized) boundsSizeDidChange();
}

void UIView::setCenter(CGPoint center) {
    model_.center = center;
    change(Change::Center);
}

void UIView::setTransform(CGAffineTransform transform) {
    model_.transform = transform;
    change(Change::Transform);
}

void UIView::setAnchorPoint(CGPoint anchor) {
    // Not routed through change, so an anchor change is never animated and moves the view on
    // screen at once: the same center now holds a different spot of the bounds.
    anchor_ = anchor;
    applyPresentation();
}

void UIView::setAlpha(float alpha) {
    model_.alpha = std::clamp(alpha, 0.0f, 1.0f);
    change(Change::Alpha);
}

void UIView::setHidden(bool hidden) {
    hidden_ = hidden;
    // Hiding goes straight to the item and is never animated.
    item_->setVisible(!hidden);
}

void UIView::change(Change what) {
    UIViewAnimator& animator = UIViewAnimator::shared();
    // Inside an animation block only the model, already set by the caller, changes now; the
    // animator keeps the current shown value as the track's start.
    if (animator.isRecording()) {
        animator.record(this, static_cast<int>(what));
        return;
    }
    // Outside a block a running animation of this property is dropped, so its next tick cannot
    // overwrite the value set here.
    animator.cancel(this, static_cast<int>(what));
    switch (what) {
        case Change::Center: shown_.center = model_.center; break;
        case Change::Bounds: shown_.bounds = model_.bounds; break;
        case Change::Transform: shown_.transform = model_.transform; break;
        case Change::Alpha: shown_.alpha = model_.alpha; break;
    }
    applyPresentation();
}

void UIView::applyPresentation() {
    const CGRect& b = shown_.bounds;
    // The item's rectangle is the bounds in the view's own coordinates; the placement transform
    // maps it into the parent item's, that is the superview's bounds coordinates.
    item_->setGeometry(QRectF(b.origin.x, b.origin.y, b.size.width, b.size.height), cornerRadius_);
    item_->setTransform(qTransform(placement(shown_, anchor_)));
    item_->setOpacity(shown_.alpha);
    // Subviews are clipped through the item's shape here; the view's own content is clipped in
    // ViewItem::paint.
    item_->setFlag(QGraphicsItem::ItemClipsChildrenToShape, clips_);
    item_->update();
}

void UIView::setBackgroundColor(UIColor color) {
    background_ = color;
    item_->update();
}

void UIView::setClipsToBounds(bool clips) {
    clips_ = clips;
    applyPresentation();
}

void UIView::setCornerRadius(float radius) {
    // Negative radii become 0; applyPresentation hands the radius to the item's geometry so its
    // shape updates.
    cornerRadius_ = std::max(0.0f, radius);
    applyPresentation();
}

void UIView::setBorderWidth(float width) {
    borderWidth_ = std::max(0.0f, width);
    item_->update();
}

void UIView::setBorderColor(UIColor color) {
    borderColor_ = color;
    item_->update();
}

void UIView::setNeedsDisplay() { item_->update(); }

void UIView::drawContent(QPainter&) {}

bool UIView::isPresentationAnimating() const { return UIViewAnimator::shared().animates(this); }

UIView* UIView::hitTest(CGPoint point, UIEvent* event) {
    // Reads model values, so a view animating away is hit where it will end up, and alpha under
    // 0.01 counts as invisible. A point outside the bounds skips all subviews, even unclipped ones
    // drawn outside.
    if (hidden_ || !interaction_ || model_.alpha < 0.01f || !pointInside(point, event)) return nullptr;
    // Back to front reversed: the last subview is on top and is tried first; the Ref keeps each
    // subview alive while it is tested.
    for (auto it = subviews_.rbegin(); it != subviews_.rend(); ++it) {
        Ref<UIView> sub = *it;
        CGPoint local = sub->convertPointFromView(point, this);
        if (UIView* hit = sub->hitTest(local, event)) return hit;
    }
    return this;
}

bool UIView::pointInside(CGPoint point, UIEvent*) const {
    const CGRect& b = model_.bounds;
    // Half-open: in bounds (0,0,100,50), x 0 is inside and x 100 is not.
    return point.x >= b.origin.x && point.y >= b.origin.y && point.x < b.origin.x + b.size.width &&
           point.y < b.origin.y + b.size.height;
}

UIResponder* UIView::nextResponder() const {
    // The controller comes before the superview in the responder chain.
    if (controller_) return controller_;
    return superview_;
}

CGAffineTransform UIView::toSuperview() const { return placement(model_, anchor_); }

CGAffineTransform UIView::toWindow() const {
    CGAffineTransform t = CGAffineTransformIdentity;
    // Walks up to, but not through, the root, so window coordinates are the root's bounds
    // coordinates; each step appends the parent's placement after what is gathered, mapping inner
    // to outer.
    for (const UIView* v = this; v->superview_; v = v->superview_) t = CGAffineTransformConcat(t, v->toSuperview());
    return t;
}

CGPoint UIView::convertPointToView(CGPoint point, const UIView* view) const {
    CGPoint inWindow = CGPointApplyAffineTransform(point, toWindow());
    // Goes through window coordinates: up this view's chain, then down the inverse of view's
    // chain.
    return view ? CGPointApplyAffineTransform(inWindow, CGAffineTransformInvert(view->toWindow())) : inWindow;
}

CGPoint UIView::convertPointFromView(CGPoint point, const UIView* view) const {
    // Converting from view to this is view's conversion to this.
    return view ? view->convertPointToView(point, this)
                : CGPointApplyAffineTransform(point, CGAffineTransformInvert(toWindow()));
}

CGRect UIView::convertRectToView(CGRect rect, const UIView* view) const {
    CGAffineTransform t = toWindow();
    if (view) t = CGAffineTransformConcat(t, CGAffineTransformInvert(view->toWindow()));
    // The result is the bounding box of the mapped rectangle, larger than it when a rotation lies
    // between the views.
    return CGRectApplyAffineTransform(rect, t);
}

CGRect UIView::convertRectFromView(CGRect rect, const UIView* view) const {
    CGAffineTransform t = view ? view->toWindow() : CGAffineTransformIdentity;
    t = CGAffineTransformConcat(t, CGAffineTransformInvert(toWindow()));
    return CGRectApplyAffineTransform(rect, t);
}

void UIView::beginAnimations(const std::string& animationID, void* context) {
    // The setters below act on the innermost open block and are ignored when none is open.
    UIViewAnimator::shared().begin(animationID, context);
}
void UIView::commitAnimations() { UIViewAnimator::shared().commit(); }
void UIView::setAnimationDuration(double seconds) { UIViewAnimator::shared().setDuration(seconds); }
void UIView::setAnimationDelay(double seconds) { UIViewAnimator::shared().setDelay(seconds); }
void UIView::setAnimationCurve(UIViewAnimationCurve curve) { UIViewAnimator::shared().setCurve(curve); }
void UIView::setAnimationDelegate(Object* delegate) { UIViewAnimator::shared().setDelegate(delegate); }
void UIView::setAnimationDidStopSelector(SEL_AnimationDidStop selector) {
    UIViewAnimator::shared().setDidStopSelector(selector);
}

void UIView::animateWithDuration(double duration, double delay, UIViewAnimationCurve curve,
                                 const std::function<void()>& animations, std::function<void(bool)> completion) {
    UIViewAnimator& animator = UIViewAnimator::shared();
    // The completion is set before animations runs, so a block nested inside animations chains its
    // completion to run before this one at its commit.
    animator.begin("", nullptr);
    animator.setDuration(duration);
    animator.setDelay(delay);
    animator.setCurve(curve);
    animator.setCompletion(std::move(completion));
    // Each setter called here records a track instead of changing the screen.
    if (animations) animations();
    animator.commit();
}

void UIView::animateWithDuration(double duration, const std::function<void()>& animations,
                                 std::function<void(bool)> completion) {
    animateWithDuration(duration, 0, UIViewAnimationCurve::EaseInOut, animations, std::move(completion));
}

void UIView::animateCenterAlongPath(double duration, const std::vector<CGPoint>& pairs,
                                    std::function<void(bool)> completion) {
    // Points are the current model center followed by control, end, control, end; an odd last
    // point in pairs is dropped. Two pairs make five points and two curves.
    std::vector<CGPoint> points{model_.center};
    for (std::size_t i = 0; i + 1 < pairs.size(); i += 2) {
        points.push_back(pairs[i]);
        points.push_back(pairs[i + 1]);
    }
    // Without a curve the centre stays where it is, and the move still lasts its duration.
    std::size_t curves = (points.size() - 1) / 2;
    auto path = [points, curves](double p) {
        if (curves == 0) return points.front();
        double at = std::clamp(p, 0.0, 1.0) * static_cast<double>(curves);
        // k is clamped so p = 1 ends the last curve at t = 1 rather than starting one that does
        // not exist. Example with two curves: p = 0.75 gives at = 1.5, k = 1, t = 0.5.
        std::size_t k = std::min(static_cast<std::size_t>(at), curves - 1);
        double t = at - static_cast<double>(k), u = 1 - t;
        const CGPoint &a = points[2 * k], &c = points[2 * k + 1], &b = points[2 * k + 2];
        // Quadratic Bezier with start a, control c and end b.
        return CGPoint{static_cast<float>(u * u * a.x + 2 * u * t * c.x + t * t * b.x),
                       static_cast<float>(u * u * a.y + 2 * u * t * c.y + t * t * b.y)};
    };
    UIViewAnimator& animator = UIViewAnimator::shared();
    animator.begin("", nullptr);
    animator.setDuration(duration);
    // Linear, so the path parameter advances evenly with time and each curve gets an equal share
    // of the duration.
    animator.setCurve(UIViewAnimationCurve::Linear);
    animator.setCompletion(std::move(completion));
    // setCenter records the center track that followPath then looks for, so this order is needed.
    // With no curves it sets the same center, the track still exists and the animation lasts its
    // duration.
    setCenter(points.back());
    animator.followPath(this, path);
    animator.commit();
}

CGPoint touchLocationInView(const UITouch* touch, const UIView* view) {
    CGPoint inWindow = touch->locationInView(nullptr);
    // The window point is converted through the view's model placement, not the one on screen.
    return view ? view->convertPointFromView(inWindow, nullptr) : inWindow;
}
