/*
 * Checks the interval actions that change node properties (position, rotation, scale, skew,
 * visibility, opacity, colour, percentage and keyed floats) on PaintedNode. It covers values at a
 * given t, the rule that each reverse undoes its action, copies that ignore an earlier run of the
 * original, To actions that re-aim at each start, and a MoveBy run twice in a sequence. Snapshot
 * and expectSame compare every property within small tolerances, and apply starts an action,
 * updates it at t and stops it. withReverse and withoutReverse list the actions that are expected
 * to have a reverse and those that are not.
 */
#include "engine/core/VXActionProperty.h"

#include "RecordingAction.h"
#include "engine/core/VXActionComposite.h"
#include "engine/core/VXActionManager.h"
#include "engine/core/VXNode.h"
#include "engine/core/VXProtocols.h"
#include "platform/AutoreleasePool.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {
// A node with colour, opacity and a percentage, standing in for sprites and progress timers.
class PaintedNode : public VXNode, public VXRGBAProtocol, public VXProgressProtocol, public VXFloatKeyProtocol {
public:
    _vxColor3B color() const override { return color_; }
    void setColor(_vxColor3B c) override { color_ = c; }
    uint8_t opacity() const override { return opacity_; }
    void setOpacity(uint8_t o) override { opacity_ = o; }
    float percentage() const override { return percentage_; }
    void setPercentage(float p) override { percentage_ = p; }
    // Accepts only "glow". For any other key it returns false, and the "scaleY" tween case still
    // changes scaleY, so such keys fall to the node's own properties.
    bool setFloatForKey(const std::string& key, float value) override {
        if (key != "glow") return false;
        glow = value;
        return true;
    }

    // Starts black, fully opaque and at 0 percent.
    _vxColor3B color_{0, 0, 0};
    uint8_t opacity_ = 255;
    float percentage_ = 0;
    float glow = 0;
};

Ref<PaintedNode> makeNode() { return create<PaintedNode>(&PaintedNode::init); }

// Everything a property action can change, for before/after comparisons.
struct Snapshot {
    CGPoint position;
    float rotation, scaleX, scaleY, skewX, skewY;
    bool visible;
    uint8_t opacity;
    _vxColor3B color;
    float percentage;
};

Snapshot snap(const PaintedNode& n) {
    return {n.position(), n.rotation(), n.scaleX(), n.scaleY(), n.skewX(), n.skewY(), n.visible(), n.opacity(),
            n.color(), n.percentage()};
}

void expectSame(const Snapshot& a, const Snapshot& b, const std::string& what) {
    // 1e-3 allows for float rounding across an action and its reverse.
    const float eps = 1e-3f;
    EXPECT_NEAR(a.position.x, b.position.x, eps) << what;
    EXPECT_NEAR(a.position.y, b.position.y, eps) << what;
    EXPECT_NEAR(a.rotation, b.rotation, eps) << what;
    EXPECT_NEAR(a.scaleX, b.scaleX, eps) << what;
    EXPECT_NEAR(a.scaleY, b.scaleY, eps) << what;
    EXPECT_NEAR(a.skewX, b.skewX, eps) << what;
    EXPECT_NEAR(a.skewY, b.skewY, eps) << what;
    EXPECT_EQ(a.visible, b.visible) << what;
    EXPECT_NEAR(a.opacity, b.opacity, 1) << what;  // byte truncation may lose one step
    EXPECT_NEAR(a.color.r, b.color.r, 1) << what;
    EXPECT_NEAR(a.color.g, b.color.g, 1) << what;
    EXPECT_NEAR(a.color.b, b.color.b, 1) << what;
    EXPECT_NEAR(a.percentage, b.percentage, eps) << what;
}

// Starts the action on the node and shows it at t (1 by default).
void apply(VXAction* action, VXNode* node, float t = 1) {
    // Calls update directly, so there is no dropped first step, and stops so the same action
    // object can be started again by the loops below.
    action->startWithTarget(node);
    action->update(t);
    action->stop();
}

// Gives every property a value other than its default, so an action or reverse that leaves
// something wrong shows up in the snapshot.
void setUpStart(PaintedNode* n) {
    n->setPosition(CGPointMake(10, 20));
    n->setRotation(30);
    n->setScale(1.5f);
    n->setSkewX(5);
    n->setSkewY(-5);
    n->setOpacity(255);  // fades are absolute: a fade out is undone from full opacity
    n->setColor(ccc3(100, 150, 200));
    n->setPercentage(40);
}

// The first point is the end and the other two are the control points. At t = 0.5 from (10, 10): x
// = 10 + 3·0.25·0.5·100 + 0.125·100 = 60 and y = 10 + 37.5 + 37.5 = 85.
_vxBezierConfig curve() { return {CGPointMake(100, 0), CGPointMake(0, 100), CGPointMake(100, 100)}; }

// One named action for the loops over all property actions.
struct Family {
    const char* name;
    Ref<VXFiniteTimeAction> action;
};

// Actions expected to have a reverse that takes the node back to where it started.
std::vector<Family> withReverse() {
    return {{"RotateBy", VXRotateBy::actionWithDuration(1, 90)},
            {"MoveBy", VXMoveBy::actionWithDuration(1, CGPointMake(100, -40))},
            {"SkewBy", VXSkewBy::actionWithDuration(1, 20, 30)},
            {"JumpBy", VXJumpBy::actionWithDuration(1, CGPointMake(60, 10), 50, 3)},
            {"BezierBy", VXBezierBy::actionWithDuration(1, curve())},
            {"ScaleBy", VXScaleBy::actionWithDuration(1, 2, 4)},
            {"Blink", VXBlink::actionWithDuration(1, 3)},
            {"FadeOut", VXFadeOut::actionWithDuration(1)},
            {"TintBy", VXTintBy::actionWithDuration(1, -50, 40, 30)},
            {"ProgressFromTo", VXProgressFromTo::actionWithDuration(1, 40, 90)},
            {"Tween", VXActionTween::actionWithDuration(1, "rotation", 30, 75)}};
}

// To actions, whose reverse is expected to be null.
std::vector<Family> withoutReverse() {
    return {{"RotateTo", VXRotateTo::actionWithDuration(1, 90)},
            {"MoveTo", VXMoveTo::actionWithDuration(1, CGPointMake(1, 2))},
            {"SkewTo", VXSkewTo::actionWithDuration(1, 1, 2)},
            {"JumpTo", VXJumpTo::actionWithDuration(1, CGPointMake(1, 2), 5, 1)},
            {"BezierTo", VXBezierTo::actionWithDuration(1, curve())},
            {"ScaleTo", VXScaleTo::actionWithDuration(1, 2)},
            {"FadeTo", VXFadeTo::actionWithDuration(1, 9)},
            {"TintTo", VXTintTo::actionWithDuration(1, 1, 2, 3)},
            {"ProgressTo", VXProgressTo::actionWithDuration(1, 50)}};
}
}  // namespace

// For each case: a fresh node, optional setup, a start, then a single update at t with no step.
TEST(PropertyActions, ValuesAtTimeT) {
    struct Case {
        const char* name;
        Ref<VXAction> action;
        float t;
        std::function<void(PaintedNode*)> before;
        std::function<void(const PaintedNode&)> check;
    };
    // Worked cases: RotateBy 10 + 90·0.5 = 55; JumpBy at t = 0.25 is at x = 25 and halfway through
    // its first jump, so y = 50; TintTo from black gives 255·0.5 = 127.5, truncated to 127; TintBy
    // gives 50 − 100 = −50 → 206 and 250 + 50 = 300 → 44; ProgressTo treats 100 as 0, so 0.5·50 =
    // 25; SkewTo takes y from 200 to 360, not to 0.
    const Case cases[] = {
        {"RotateTo takes the short way up", VXRotateTo::actionWithDuration(1, 10), 1, [](auto* n) { n->setRotation(350); },
         [](auto& n) { EXPECT_FLOAT_EQ(n.rotation(), 370); }},
        {"RotateTo takes the short way down", VXRotateTo::actionWithDuration(1, 0), 1, [](auto* n) { n->setRotation(-350); },
         [](auto& n) { EXPECT_FLOAT_EQ(n.rotation(), -360); }},
        {"RotateBy", VXRotateBy::actionWithDuration(1, 90), 0.5f, [](auto* n) { n->setRotation(10); },
         [](auto& n) { EXPECT_FLOAT_EQ(n.rotation(), 55); }},
        {"MoveTo", VXMoveTo::actionWithDuration(1, CGPointMake(100, 50)), 0.5f, [](auto*) {},
         [](auto& n) { EXPECT_EQ(n.position(), CGPointMake(50, 25)); }},
        {"JumpBy above the path", VXJumpBy::actionWithDuration(1, CGPointMake(100, 0), 50, 2), 0.25f, [](auto*) {},
         [](auto& n) { EXPECT_EQ(n.position(), CGPointMake(25, 50)); }},
        {"JumpBy on the path", VXJumpBy::actionWithDuration(1, CGPointMake(100, 0), 50, 2), 0.5f, [](auto*) {},
         [](auto& n) { EXPECT_EQ(n.position(), CGPointMake(50, 0)); }},
        {"BezierBy", VXBezierBy::actionWithDuration(1, curve()), 0.5f, [](auto* n) { n->setPosition(CGPointMake(10, 10)); },
         [](auto& n) { EXPECT_EQ(n.position(), CGPointMake(60, 85)); }},
        {"ScaleTo both axes", VXScaleTo::actionWithDuration(1, 2, 3), 0.5f, [](auto*) {},
         [](auto& n) { EXPECT_FLOAT_EQ(n.scaleX(), 1.5f); EXPECT_FLOAT_EQ(n.scaleY(), 2); }},
        {"ScaleBy", VXScaleBy::actionWithDuration(1, 2), 1, [](auto* n) { n->setScale(1.5f); },
         [](auto& n) { EXPECT_FLOAT_EQ(n.scaleX(), 3); }},
        {"SkewTo reduces x modulo 180 and y modulo 360", VXSkewTo::actionWithDuration(1, 0, 0), 1,
         [](auto* n) { n->setSkewX(200); n->setSkewY(200); },
         [](auto& n) { EXPECT_FLOAT_EQ(n.skewX(), 0); EXPECT_FLOAT_EQ(n.skewY(), 360); }},
        {"Blink hidden in the first half", VXBlink::actionWithDuration(1, 1), 0.25f, [](auto*) {},
         [](auto& n) { EXPECT_FALSE(n.visible()); }},
        {"Blink shown in the second half", VXBlink::actionWithDuration(1, 1), 0.75f, [](auto* n) { n->setVisible(false); },
         [](auto& n) { EXPECT_TRUE(n.visible()); }},
        {"Blink 0 times hides", VXBlink::actionWithDuration(1, 0), 0.75f, [](auto*) {},
         [](auto& n) { EXPECT_FALSE(n.visible()); }},
        {"FadeIn truncates", VXFadeIn::actionWithDuration(1), 0.5f, [](auto*) {},
         [](auto& n) { EXPECT_EQ(n.opacity(), 127); }},
        {"FadeIn overshoot wraps", VXFadeIn::actionWithDuration(1), 1.2f, [](auto*) {},
         [](auto& n) { EXPECT_EQ(n.opacity(), 50); }},  // 306 keeps its low 8 bits
        {"FadeIn NaN is defined", VXFadeIn::actionWithDuration(1), std::numeric_limits<float>::quiet_NaN(), [](auto*) {},
         [](auto& n) { EXPECT_EQ(n.opacity(), 0); }},
        {"FadeOut", VXFadeOut::actionWithDuration(1), 0.25f, [](auto*) {},
         [](auto& n) { EXPECT_EQ(n.opacity(), 191); }},
        {"FadeTo", VXFadeTo::actionWithDuration(1, 100), 0.5f, [](auto* n) { n->setOpacity(200); },
         [](auto& n) { EXPECT_EQ(n.opacity(), 150); }},
        {"TintTo", VXTintTo::actionWithDuration(1, 255, 128, 10), 0.5f, [](auto*) {},
         [](auto& n) { EXPECT_EQ(n.color(), ccc3(127, 64, 5)); }},
        {"TintBy wraps", VXTintBy::actionWithDuration(1, -100, 50, 300), 1, [](auto* n) { n->setColor(ccc3(50, 250, 0)); },
         [](auto& n) { EXPECT_EQ(n.color(), ccc3(206, 44, 44)); }},
        {"ProgressTo reads 100 as 0", VXProgressTo::actionWithDuration(1, 50), 0.5f, [](auto* n) { n->setPercentage(100); },
         [](auto& n) { EXPECT_FLOAT_EQ(n.percentage(), 25); }},
        {"Tween lands exactly", VXActionTween::actionWithDuration(1, "scaleY", 0, 10), 1, [](auto*) {},
         [](auto& n) { EXPECT_EQ(n.scaleY(), 10); }},
        {"Tween to the node's own key", VXActionTween::actionWithDuration(1, "glow", 0, 10), 0.5f, [](auto*) {},
         [](auto& n) { EXPECT_EQ(n.glow, 5); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto node = makeNode();
        c.before(node);
        // start reads the node's starting values after before() has set them.
        c.action->startWithTarget(node);
        c.action->update(c.t);
        c.check(*node);
    }
}

// step(0) is the dropped first step. The elapsed time then reaches 0.25, which is hidden, and then
// 1.
TEST(PropertyActions, BlinkFinalUpdateKeepsTheVisibility) {
    auto node = makeNode();
    auto blink = VXBlink::actionWithDuration(1, 1);
    blink->startWithTarget(node);
    blink->step(0);
    blink->step(0.25f);
    EXPECT_FALSE(node->visible());
    blink->step(0.75f);  // done: t = 1 changes nothing
    EXPECT_TRUE(blink->isDone());
    EXPECT_FALSE(node->visible());
}

TEST(PropertyActions, TweenWithAnUnknownKeyLogsAndChangesNothing) {
    // Static so that the capture-free lambda can reach it.
    static Trace logged;
    setLogSink([](const std::string& line) { logged.push_back(line); });
    Ref<VXNode> node = VXNode::node();  // no keys of its own
    apply(VXActionTween::actionWithDuration(1, "wobble", 0, 10), node);
    setLogSink(nullptr);
    EXPECT_EQ(node->rotation(), 0);
    ASSERT_EQ(logged.size(), 1u);
    // The single log line names the unknown key in quotes.
    EXPECT_NE(logged[0].find("\"wobble\""), std::string::npos) << logged[0];
}

// Runs each action and then its reverse from the same start and expects every property back. It
// also checks that reverses keep the duration, that FadeIn reverses into a VXFadeOut, and that To
// actions have no reverse.
TEST(PropertyActions, EachReverseUndoesItsAction) {
    for (const auto& f : withReverse()) {
        SCOPED_TRACE(f.name);
        auto node = makeNode();
        setUpStart(node);
        Snapshot start = snap(*node);
        apply(f.action, node);
        auto reverse = f.action->reverse();
        ASSERT_TRUE(reverse);
        EXPECT_EQ(reverse->duration(), f.action->duration());
        if (std::string(f.name) == "Blink") continue;  // its reverse blinks again; nothing to undo
        apply(reverse, node);
        expectSame(snap(*node), start, f.name);
    }
    auto fadeIn = VXFadeIn::actionWithDuration(2)->reverse();
    EXPECT_TRUE(refCast<VXFadeOut>(fadeIn));
    for (const auto& f : withoutReverse()) EXPECT_EQ(f.action->reverse(), nullptr) << f.name;
}

// The original first runs to t = 0.6 from another position and then fully from the standard start.
// A copy run from that start must end in the same place, so neither the copy nor the rerun carries
// state from the first run.
TEST(PropertyActions, CopiesAreUnstartedAndRepeatTheOriginalEvenAfterItRan) {
    auto all = withReverse();
    for (auto& f : withoutReverse()) all.push_back(f);
    for (const auto& f : all) {
        SCOPED_TRACE(f.name);
        auto node = makeNode();
        setUpStart(node);
        // A different position, so any start value kept from this run would show in the
        // comparison.
        node->setPosition(CGPointMake(-30, 70));
        apply(f.action, node, 0.6f);  // the original has run once from elsewhere
        setUpStart(node);
        apply(f.action, node);
        Snapshot byOriginal = snap(*node);

        auto copy = refCast<VXFiniteTimeAction>(f.action->copy());
        ASSERT_TRUE(copy);
        EXPECT_EQ(copy->target(), nullptr);
        EXPECT_EQ(copy->duration(), f.action->duration());
        EXPECT_EQ(copy->className(), f.action->className());
        setUpStart(node);
        apply(copy, node);
        expectSame(snap(*node), byOriginal, f.name);
    }
}

// Starting from two different positions, each To action ends on its goal: (100, 50) for the jump
// and the curve's end (100, 0) for the bezier. The path is worked out again at each start.
TEST(PropertyActions, ToActionsKeepTheirGoalAcrossStarts) {
    auto node = makeNode();
    auto jump = VXJumpTo::actionWithDuration(1, CGPointMake(100, 50), 30, 2);
    auto bezier = VXBezierTo::actionWithDuration(1, curve());
    for (CGPoint from : {CGPointMake(0, 0), CGPointMake(-40, 300)}) {
        node->setPosition(from);
        apply(jump, node);
        EXPECT_EQ(node->position(), CGPointMake(100, 50));
        node->setPosition(from);
        apply(bezier, node);
        EXPECT_EQ(node->position(), CGPointMake(100, 0));
    }
}

TEST(PropertyActions, MoveByTwiceInASequenceThroughTheNode) {
    AutoreleasePool pool;
    auto node = makeNode();
    node->onEnter();
    auto move = VXMoveBy::actionWithDuration(1, CGPointMake(100, 0));
    node->runAction(VXSequence::actions({move, copyOf(move.get())}));
    // Five frames of 0.5 s: the first is dropped, and the other four cover the two 1 s moves, so x
    // ends at 200.
    for (int i = 0; i < 5; ++i) VXActionManager::sharedManager()->update(0.5f);
    EXPECT_EQ(node->position(), CGPointMake(200, 0));
    EXPECT_EQ(node->numberOfRunningActions(), 0u);
    // A plain TEST has no TearDown, so the purge is done here.
    VXActionManager::purgeSharedManager();
}
