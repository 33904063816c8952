#pragma once
// A rectangle of the screen in a tree of views, drawn by Qt's Graphics View. Each view keeps
// two sets of geometry: the model values its getters answer and hit testing uses, and the
// presentation values on screen. Outside an animation block a setter changes both; inside
// one (beginAnimations/commitAnimations or animateWithDuration) it changes the model at once
// and the presentation follows over the animation's time, so `center()` reads the target
// while the view is still on its way there.
//
// Geometry is in points with y downward. `center` is where the layer's anchor point sits in
// the superview's bounds coordinates; `frame` is derived from center, bounds size, anchor and
// transform (without a transform it reads back the size exactly as it was set). Children are
// not clipped unless clipsToBounds is set. A superview retains its subviews. Main thread only.
#include "platform/Geometry.h"
#include "platform/Selector.h"
#include "platform/ui/UIKitTypes.h"
#include "platform/ui/UIResponder.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class QPainter;
class UIViewController;
class UIWindow;
class UIViewAnimator;
class ViewItem;

/// The selector an old-style animation block calls when it stops: (animation id, finished, context).
using SEL_AnimationDidStop = void (Object::*)(const std::string&, bool, void*);
template <class T>
SEL_AnimationDidStop animationDidStop_selector(void (T::*m)(const std::string&, bool, void*)) {
    return selector<SEL_AnimationDidStop>(m);
}

class UIView : public UIResponder {
public:
    /// The animatable geometry of a view.
    struct State {
        CGPoint center;                                      // anchor in the superview's bounds coordinates
        CGRect bounds;                                       // origin: scroll offset; size in points
        CGAffineTransform transform = CGAffineTransformIdentity;
        float alpha = 1;
    };

    UIView();
    /// A view with the frame (and bounds origin 0, 0).
    explicit UIView(CGRect frame);
    ~UIView() override;

    // The tree.
    UIView* superview() const { return superview_; }
    const std::vector<Ref<UIView>>& subviews() const { return subviews_; }
    /// Adds view on top of the subviews, taking it from its old superview first.
    void addSubview(UIView* view);
    /// Inserts view at index of the subviews (clamped to the end).
    void insertSubviewAtIndex(UIView* view, std::size_t index);
    /// Inserts view just below sibling (on top when sibling is not a subview).
    void insertSubviewBelowSubview(UIView* view, UIView* sibling);
    /// Inserts view just above sibling (on top when sibling is not a subview).
    void insertSubviewAboveSubview(UIView* view, UIView* sibling);
    /// Takes the view out of its superview, which releases it.
    void removeFromSuperview();
    void bringSubviewToFront(UIView* view);
    void sendSubviewToBack(UIView* view);
    /// True when view is this view or one of its ancestors.
    bool isDescendantOfView(const UIView* view) const;
    /// This view or the first descendant (depth first) whose tag is tag, or nullptr.
    UIView* viewWithTag(int tag);
    /// The window the view is shown in, or nullptr.
    UIWindow* window() const;
    int tag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }

    // Geometry (model values).
    CGRect frame() const;
    void setFrame(CGRect frame);
    CGRect bounds() const { return model_.bounds; }
    void setBounds(CGRect bounds);
    CGPoint center() const { return model_.center; }
    void setCenter(CGPoint center);
    CGAffineTransform transform() const { return model_.transform; }
    void setTransform(CGAffineTransform transform);
    /// The layer's anchor point in unit coordinates of the bounds (0.5, 0.5 by default); it sits at center.
    CGPoint anchorPoint() const { return anchor_; }
    void setAnchorPoint(CGPoint anchor);
    float alpha() const { return model_.alpha; }
    void setAlpha(float alpha);
    bool isHidden() const { return hidden_; }
    virtual void setHidden(bool hidden);

    // The values on screen now (differ from the model while an animation runs).
    const State& presentationState() const { return shown_; }
    CGRect presentationFrame() const;

    // Appearance.
    UIColor backgroundColor() const { return background_; }
    void setBackgroundColor(UIColor color);
    bool clipsToBounds() const { return clips_; }
    void setClipsToBounds(bool clips);
    /// The layer's corner radius; with clipsToBounds it rounds the clip too.
    float cornerRadius() const { return cornerRadius_; }
    void setCornerRadius(float radius);
    float borderWidth() const { return borderWidth_; }
    void setBorderWidth(float width);
    UIColor borderColor() const { return borderColor_; }
    void setBorderColor(UIColor color);
    /// Redraws the view's content.
    void setNeedsDisplay();

    // Touches.
    bool isUserInteractionEnabled() const { return interaction_; }
    void setUserInteractionEnabled(bool enabled) { interaction_ = enabled; }
    /// The deepest visible, interactive view at point (in this view's coordinates), or nullptr.
    virtual UIView* hitTest(CGPoint point, UIEvent* event);
    /// True when point (this view's coordinates) lies in the bounds.
    virtual bool pointInside(CGPoint point, UIEvent* event) const;
    UIResponder* nextResponder() const override;

    // Coordinates (model values); a null view means the window's coordinates.
    CGPoint convertPointToView(CGPoint point, const UIView* view) const;
    CGPoint convertPointFromView(CGPoint point, const UIView* view) const;
    CGRect convertRectToView(CGRect rect, const UIView* view) const;
    CGRect convertRectFromView(CGRect rect, const UIView* view) const;

    // Animation blocks (class operations).
    /// Opens an old-style animation block; blocks nest and only the outermost commit starts them.
    static void beginAnimations(const std::string& animationID, void* context = nullptr);
    /// Starts the animations recorded since beginAnimations.
    static void commitAnimations();
    static void setAnimationDuration(double seconds);
    static void setAnimationDelay(double seconds);
    /// Ease-in-out unless set.
    static void setAnimationCurve(UIViewAnimationCurve curve);
    /// The object that receives the did-stop selector (not retained).
    static void setAnimationDelegate(Object* delegate);
    static void setAnimationDidStopSelector(SEL_AnimationDidStop selector);
    /// Runs animations (which set view properties) as one animation, then completion(finished).
    static void animateWithDuration(double duration, double delay, UIViewAnimationCurve curve,
                                    const std::function<void()>& animations,
                                    std::function<void(bool)> completion = {});
    static void animateWithDuration(double duration, const std::function<void()>& animations,
                                    std::function<void(bool)> completion = {});
    /// Moves the centre along quadratic curves: from the centre through each (control, end) pair of
    /// points, at an even pace per curve (each curve takes an equal share of the time). The centre
    /// reads the last end point at once; completion(finished) follows the animation, which lasts
    /// its duration also without a pair of points.
    void animateCenterAlongPath(double duration, const std::vector<CGPoint>& controlEndPairs,
                                std::function<void(bool)> completion = {});
    /// True while a view animation changes one of the view's values on screen.
    bool isPresentationAnimating() const;

    // Hooks for the layer's own classes.
    /// The controller whose view this is (not retained); set by the controller.
    UIViewController* viewController() const { return controller_; }
    void setViewController(UIViewController* controller) { controller_ = controller; }
    /// Called after the view joined or left a window (the view or an ancestor moved).
    virtual void didMoveToWindow() {}
    /// Called after the view got a new superview or lost it.
    virtual void didMoveToSuperview() {}
    /// Draws the view's own content inside its bounds, over the background colour.
    virtual void drawContent(QPainter& painter);
    /// The Graphics View item that shows the view (Qt side of the layer).
    ViewItem* item() const { return item_.get(); }

protected:
    /// Called when the bounds size changed (model value), for views that lay out their content.
    virtual void boundsSizeDidChange() {}

private:
    friend class UIViewAnimator;
    enum class Change { Center, Bounds, Transform, Alpha };
    void change(Change what);
    void applyPresentation();
    void adopt(UIView* view, std::size_t index);
    void restack();
    void propagateWindowChange();
    CGAffineTransform toSuperview() const;  // model: own bounds coordinates -> superview's
    CGAffineTransform toWindow() const;

    UIView* superview_ = nullptr;          // not retained: it retains this view
    std::vector<Ref<UIView>> subviews_;    // back to front
    UIViewController* controller_ = nullptr;  // not retained
    State model_;                          // what the getters answer
    State shown_;                          // what is on screen
    CGPoint anchor_{0.5f, 0.5f};           // the layer's anchor point
    bool hidden_ = false;
    bool interaction_ = true;
    bool clips_ = false;
    int tag_ = 0;
    UIColor background_;                   // clear by default
    float cornerRadius_ = 0;
    float borderWidth_ = 0;
    UIColor borderColor_ = UIColor::blackColor();
    std::unique_ptr<ViewItem> item_;       // the Graphics View item; its children are the subviews' items
};

/// Where touch is now in view's coordinates (the window's when view is null).
CGPoint touchLocationInView(const UITouch* touch, const UIView* view);
