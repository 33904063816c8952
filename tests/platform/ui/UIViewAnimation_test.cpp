/*
 * Checks UIView animation on the manual loop's clock. The model value takes the target as soon as
 * it is set, while presentationState moves towards it. Completions report whether a run finished
 * or was cut. Curves, delays and the begin/commit style are checked against their timing. The loop
 * is advanced in steps that land clear of an animation's start and end, so each expectation reads
 * either mid-run or after the run.
 */
#include "platform/ui/UIView.h"

#include "platform/ui/UIViewAnimator.h"
#include "tests/platform/ui/UITestSupport.h"

#include <string>
#include <vector>

namespace {

/// Records the did-stop selector's calls.
struct StopRecorder : Object {
    std::vector<std::string> stops;
    // Appends the animation id with done when the run ended on its own, and with cut when it was
    // stopped early.
    void animationDidStop(const std::string& id, bool finished, void*) { stops.push_back(id + (finished ? " done" : " cut")); }
};

}  // namespace

using UIViewAnimationTest = UITest;

TEST_F(UIViewAnimationTest, ModelReadsTheTargetAtOnceWhileThePresentationMoves) {
    Ref<UIView> v = makeRef<UIView>(CGRectMake(0, 0, 10, 10));
    window->addSubview(v);
    bool finished = false;
    UIView::animateWithDuration(1.0, 0, UIViewAnimationCurve::Linear, [&] {
        v->setCenter({105, 5});
        v->setAlpha(0.2f);
    }, [&](bool f) { finished = f; });

    EXPECT_EQ(v->center(), CGPointMake(105, 5));
    EXPECT_EQ(v->alpha(), 0.2f);
    EXPECT_EQ(v->presentationState().center, CGPointMake(5, 5));
    EXPECT_TRUE(v->isPresentationAnimating());

    loop.advance(0.5);
    // Linear over 1 s, so halfway the centre has moved from 5 to 55 and alpha from 1 to 0.6.
    EXPECT_NEAR(v->presentationState().center.x, 55, 0.5);
    EXPECT_NEAR(v->presentationState().alpha, 0.6, 0.01);
    EXPECT_FALSE(finished);
    // Hit testing follows the model: the view is already where it is going.
    EXPECT_EQ(window->hitTest({104, 5}, nullptr), v.get());

    // 0.5 + 0.6 = 1.1 s, which is past the 1 s duration.
    loop.advance(0.6);
    EXPECT_EQ(v->presentationState().center, CGPointMake(105, 5));
    EXPECT_TRUE(finished);
    EXPECT_FALSE(v->isPresentationAnimating());
}

TEST_F(UIViewAnimationTest, CurvesShapeTheProgress) {
    struct Case {
        UIViewAnimationCurve curve;
        // Each case asks for the curve's value at a fraction of the time to lie strictly between
        // low and high. Ease-in-out is symmetric and slow at first, ease-in lags linear time and
        // ease-out leads it.
        double at, low, high;
    } cases[] = {
        {UIViewAnimationCurve::Linear, 0.25, 0.249, 0.251},
        {UIViewAnimationCurve::EaseInOut, 0.5, 0.499, 0.501},
        {UIViewAnimationCurve::EaseInOut, 0.25, 0.05, 0.2},
        {UIViewAnimationCurve::EaseIn, 0.5, 0.2, 0.45},
        {UIViewAnimationCurve::EaseOut, 0.5, 0.55, 0.8},
    };
    for (const Case& c : cases) {
        double v = animationCurveValue(c.curve, c.at);
        EXPECT_GT(v, c.low) << static_cast<int>(c.curve) << " at " << c.at;
        EXPECT_LT(v, c.high) << static_cast<int>(c.curve) << " at " << c.at;
    }
}

TEST_F(UIViewAnimationTest, OldStyleBlocksCallTheirDelegateAfterTheDelay) {
    Ref<UIView> v = makeRef<UIView>(CGRectMake(0, 0, 10, 10));
    Ref<StopRecorder> recorder = makeRef<StopRecorder>();
    UIView::beginAnimations("carStart");
    UIView::setAnimationDuration(6.0);
    UIView::setAnimationDelay(1.0);
    UIView::setAnimationDelegate(recorder);
    UIView::setAnimationDidStopSelector(animationDidStop_selector(&StopRecorder::animationDidStop));
    v->setFrame(CGRectMake(-720, 0, 10, 10));
    UIView::commitAnimations();

    EXPECT_EQ(v->frame().origin.x, -720);
    loop.advance(0.9);
    // The delay is 1 s, so at 0.9 s the presentation has not left x 0.
    EXPECT_EQ(v->presentationFrame().origin.x, 0) << "still waiting for its delay";
    loop.advance(3.1);
    // At 4.0 s the run is 3 s into its 6, halfway from 0 to -720.
    EXPECT_NEAR(v->presentationFrame().origin.x, -360, 1);
    EXPECT_TRUE(recorder->stops.empty());
    loop.advance(3.1);
    // At 7.1 s, past the 1 s delay plus the 6 s duration, the delegate gets one call with its id
    // and done.
    EXPECT_EQ(recorder->stops, std::vector<std::string>{"carStart done"});
}

TEST_F(UIViewAnimationTest, ASetOutsideABlockOrANewAnimationCutsTheRunningOne) {
    Ref<UIView> v = makeRef<UIView>(CGRectMake(200, 15, 10, 10));
    std::vector<std::string> ends;
    UIView::animateWithDuration(0.7, [&] { v->setFrame(CGRectMake(200, 20, 10, 10)); },
                                [&](bool f) { ends.push_back(f ? "first done" : "first cut"); });
    loop.advance(0.3);
    // A plain set 0.3 s into the run replaces it, so the presentation jumps to the new value and
    // the first completion reports cut.
    v->setFrame(CGRectMake(200, 15, 10, 10));  // put back at once
    EXPECT_EQ(v->presentationFrame().origin.y, 15);
    loop.advance(0.1);
    EXPECT_EQ(ends, std::vector<std::string>{"first cut"});

    UIView::animateWithDuration(0.7, [&] { v->setAlpha(0.2f); }, [&](bool f) { ends.push_back(f ? "a done" : "a cut"); });
    loop.advance(0.35);
    // Halfway through a, b starts on the same property. a is reported cut, and b begins from the
    // alpha on screen, not from a's target.
    UIView::animateWithDuration(0.7, [&] { v->setAlpha(1); }, [&](bool f) { ends.push_back(f ? "b done" : "b cut"); });
    float from = v->presentationState().alpha;
    EXPECT_GT(from, 0.2f);
    EXPECT_LT(from, 1.0f);
    loop.advance(0.1);
    EXPECT_GE(v->presentationState().alpha, from) << "the new animation starts where the old one was on screen";
    loop.advance(1);
    EXPECT_EQ(ends, (std::vector<std::string>{"first cut", "a cut", "b done"}));
    EXPECT_EQ(v->presentationState().alpha, 1.0f);
}

TEST_F(UIViewAnimationTest, CompletionMayStartTheNextAnimation) {
    // The snail's walk: each 20 s walk ends by starting the walk back.
    Ref<UIView> snail = makeRef<UIView>(CGRectMake(0, 0, 10, 10));
    snail->setCenter({20, 18});
    int walks = 0;
    std::function<void()> walk = [&] {
        ++walks;
        // The model centre is 385 after a walk out, so a completion there turns the snail back,
        // mirrored by the -1 x scale.
        bool atEnd = snail->center().x == 385;
        snail->setTransform(atEnd ? CGAffineTransformMakeScale(-1, 1) : CGAffineTransformIdentity);
        UIView::animateWithDuration(20.0, [&] { snail->setCenter({atEnd ? 20.0f : 385.0f, 18}); }, [&](bool) { walk(); });
    };
    walk();
    loop.advance(20.05);
    // At 20.05 s the first walk has ended, and its completion started the second, which sets the
    // model centre to 20 at once.
    EXPECT_EQ(walks, 2);
    EXPECT_EQ(snail->center().x, 20);
    EXPECT_EQ(snail->transform().a, -1);
    loop.advance(10);
    // Ten seconds into the 20 s walk back, the centre is near 202.5, the midpoint of 385 and 20.
    EXPECT_NEAR(snail->presentationState().center.x, 202.5, 5);
}
