/*
 * Checks ease actions by wrapping a Probe, which keeps the last time it was handed, and comparing
 * that time with hand-worked curve values at chosen t. Factories built by ease bind a kind and its
 * parameter, so a table row can make a fresh ease around any inner action. Further tests cover the
 * elastic ends and default period, fractional InOut rates, timing through the manager, refusal of
 * null, the kind, parameter and inner reverse that each reverse carries, and copies.
 */
#include "engine/core/VXActionEase.h"

#include "RecordingAction.h"
#include "engine/core/VXActionManager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <typeinfo>

namespace {
// An inner action that keeps the last time it was given; its reverse is marked as such.
class Probe : public VXActionInterval {
public:
    // reversed records whether this probe came from reverse; each reverse flips it, so the tests
    // can tell an inner reverse apart from the inner action.
    static Ref<Probe> make(float d = 1, bool reversed = false) {
        auto p = create<Probe>(&Probe::initWithDuration, d);
        p->reversed = reversed;
        return p;
    }
    Ref<VXAction> copy() const override { return make(duration(), reversed); }
    Ref<VXFiniteTimeAction> reverse() const override { return make(duration(), !reversed); }
    void update(float t) override { last = t; }

    // Stays NAN until update runs, so a curve that never reaches the inner action shows up as NaN.
    float last = NAN;
    bool reversed = false;
};

using Factory = std::function<Ref<VXActionEase>(VXActionInterval*)>;

// Binds the ease type and its rate or period by value, giving a factory that wraps any inner
// action in a new E.
template <class E, class... Args>
Factory ease(Args... args) {
    return [=](VXActionInterval* a) -> Ref<VXActionEase> { return E::actionWithAction(a, args...); };
}

// What the inner action receives at t, from the curves worked by hand.
struct CurveCase {
    const char* name;
    Factory make;
    float t;
    float expected;
};

// For example, In with rate 2 at 0.5 gives 0.5² = 0.25, and InOut with rate 3 at 0.75 gives 1 −
// 0.5 · (2 · 0.25)³ = 0.9375. ExponentialIn stops at 0.999 at t 1 and ExponentialInOut starts
// above 0, so those ends are not exact; the Elastic and Back rows go outside 0..1.
const CurveCase kCurves[] = {
    {"In r2 at 0", ease<VXEaseIn>(2.0f), 0, 0},
    {"In r2 at 0.5", ease<VXEaseIn>(2.0f), 0.5f, 0.25f},
    {"In r2 at 1", ease<VXEaseIn>(2.0f), 1, 1},
    {"Out r2 at 0.25", ease<VXEaseOut>(2.0f), 0.25f, 0.5f},
    {"InOut r2 at 0.25", ease<VXEaseInOut>(2.0f), 0.25f, 0.125f},
    {"InOut r2 at 0.75", ease<VXEaseInOut>(2.0f), 0.75f, 0.875f},
    {"InOut r3 at 0.75", ease<VXEaseInOut>(3.0f), 0.75f, 0.9375f},
    {"InOut r2 at 1", ease<VXEaseInOut>(2.0f), 1, 1},
    {"InOut r2.5 at 0.75", ease<VXEaseInOut>(2.5f), 0.75f, 0.91161165f},
    {"ExponentialIn at 0", ease<VXEaseExponentialIn>(), 0, 0},
    {"ExponentialIn at 0.5", ease<VXEaseExponentialIn>(), 0.5f, 0.03025f},
    {"ExponentialIn at 1", ease<VXEaseExponentialIn>(), 1, 0.999f},
    {"ExponentialOut at 0", ease<VXEaseExponentialOut>(), 0, 0},
    {"ExponentialOut at 0.5", ease<VXEaseExponentialOut>(), 0.5f, 0.96875f},
    {"ExponentialOut at 1", ease<VXEaseExponentialOut>(), 1, 1},
    {"ExponentialInOut at 0", ease<VXEaseExponentialInOut>(), 0, 0.00048828125f},
    {"ExponentialInOut at 0.5", ease<VXEaseExponentialInOut>(), 0.5f, 0.5f},
    {"ExponentialInOut at 1", ease<VXEaseExponentialInOut>(), 1, 0.99951171875f},
    {"SineIn at 0.5", ease<VXEaseSineIn>(), 0.5f, 0.29289322f},
    {"SineIn at 1", ease<VXEaseSineIn>(), 1, 1},
    {"SineOut at 0.5", ease<VXEaseSineOut>(), 0.5f, 0.70710678f},
    {"SineInOut at 0.25", ease<VXEaseSineInOut>(), 0.25f, 0.14644661f},
    {"SineInOut at 1", ease<VXEaseSineInOut>(), 1, 1},
    {"ElasticIn at 0.5", ease<VXEaseElasticIn>(), 0.5f, -0.015625f},
    {"ElasticIn below 0 at 0.9", ease<VXEaseElasticIn>(), 0.9f, -0.25f},
    {"ElasticOut above 1 at 0.1", ease<VXEaseElasticOut>(), 0.1f, 1.25f},
    {"ElasticOut at 0.5", ease<VXEaseElasticOut>(), 0.5f, 1.015625f},
    {"ElasticInOut p0.45 at 0.25", ease<VXEaseElasticInOut>(0.45f), 0.25f, 0.011969444f},
    {"ElasticInOut p0.45 at 0.75", ease<VXEaseElasticInOut>(0.45f), 0.75f, 0.98803056f},
    {"BounceOut at 0.2", ease<VXEaseBounceOut>(), 0.2f, 0.3025f},
    {"BounceOut at 0.5", ease<VXEaseBounceOut>(), 0.5f, 0.765625f},
    {"BounceOut at 0.8", ease<VXEaseBounceOut>(), 0.8f, 0.94f},
    {"BounceOut at 0.95", ease<VXEaseBounceOut>(), 0.95f, 0.98453125f},
    {"BounceOut at 1", ease<VXEaseBounceOut>(), 1, 1},
    {"BounceIn at 0", ease<VXEaseBounceIn>(), 0, 0},
    {"BounceIn at 0.5", ease<VXEaseBounceIn>(), 0.5f, 0.234375f},
    {"BounceInOut at 0.25", ease<VXEaseBounceInOut>(), 0.25f, 0.1171875f},
    {"BounceInOut at 0.75", ease<VXEaseBounceInOut>(), 0.75f, 0.8828125f},
    {"BackIn below 0 at 0.2", ease<VXEaseBackIn>(), 0.2f, -0.04645056f},
    {"BackIn at 1", ease<VXEaseBackIn>(), 1, 1},
    {"BackOut above 1 at 0.8", ease<VXEaseBackOut>(), 0.8f, 1.04645056f},
    {"BackOut at 0", ease<VXEaseBackOut>(), 0, 0},
    {"BackInOut below 0 at 0.25", ease<VXEaseBackInOut>(), 0.25f, -0.09968184f},
    {"BackInOut above 1 at 0.75", ease<VXEaseBackInOut>(), 0.75f, 1.09968184f},
    {"BackInOut at 1", ease<VXEaseBackInOut>(), 1, 1},
};

// Wraps a fresh probe, so each call starts from NaN and answers the time the ease passed on.
float curveAt(const Factory& make, float t) {
    auto inner = Probe::make();
    auto e = make(inner);
    e->update(t);
    return inner->last;
}
}  // namespace

TEST(VXActionEase, CurvesGiveTheInnerActionTheReshapedTime) {
    for (const CurveCase& c : kCurves) {
        // 2e-6 allows for float rounding in the trig and power curves.
        EXPECT_NEAR(curveAt(c.make, c.t), c.expected, 2e-6f) << c.name;
    }
}

TEST(VXActionEase, ElasticEndsAreExact) {
    for (const Factory& make : {ease<VXEaseElasticIn>(), ease<VXEaseElasticOut>(), ease<VXEaseElasticInOut>()}) {
        // Exact equality: elastic curves must hit 0 and 1 at the ends, unlike the sampled middle.
        EXPECT_EQ(curveAt(make, 0), 0.0f);
        EXPECT_EQ(curveAt(make, 1), 1.0f);
    }
}

TEST(VXActionEase, InOutAtFractionalRatesStaysDefinedAndMonotonic) {
    for (float rate : {0.5f, 1.5f, 2.5f, 3.7f}) {
        float previous = -1;
        // 21 samples from 0 to 1 in steps of 0.05; fractional rates below and above 2 must give no
        // NaN and must never decrease.
        for (int i = 0; i <= 20; ++i) {
            float f = curveAt(ease<VXEaseInOut>(rate), i / 20.0f);
            ASSERT_FALSE(std::isnan(f)) << "rate " << rate << " t " << i / 20.0f;
            EXPECT_GE(f, previous) << "rate " << rate << " t " << i / 20.0f;
            previous = f;
        }
        EXPECT_NEAR(previous, 1, 1e-6f);
    }
}

TEST(VXActionEase, ElasticInOutWithPeriodZeroTakesPointFourFiveInsideTheRange) {
    auto e = VXEaseElasticInOut::actionWithAction(Probe::make(), 0.0f);
    // At the ends the period stays 0. Only a time inside the range replaces it with 0.45, and the
    // inner action then gets the same value as the p0.45 row of the curve table.
    e->update(0);
    e->update(1);
    EXPECT_EQ(e->period(), 0.0f);
    e->update(0.25f);
    EXPECT_EQ(e->period(), 0.45f);
    EXPECT_NEAR(static_cast<Probe*>(e->other())->last, 0.011969444f, 2e-6f);
}

TEST(VXActionEase, RunsTheInnerActionWithItsOwnTiming) {
    Trace log;
    auto node = makeRef<TracedObject>();
    auto e = VXEaseIn::actionWithAction(RecordingAction::make(&log, "a", 2), 2.0f);
    EXPECT_EQ(e->duration(), 2);
    VXActionManager::sharedManager()->addAction(e, node, false);
    // The ease takes its duration from the inner 2 s action: frames at 0, 1 and 2 s are t 0, 0.5
    // and 1, which rate 2 squares to 0, 0.25 and 1.
    for (float dt : {0.5f, 1.0f, 1.0f}) VXActionManager::sharedManager()->update(dt);
    EXPECT_EQ(log, (Trace{"a start", "a update 0", "a update 0.25", "a update 1", "a stop"}));
    // Purged by hand, since this test has no fixture teardown.
    VXActionManager::purgeSharedManager();
}

TEST(VXActionEase, FactoriesRefuseANullAction) {
    EXPECT_FALSE(VXActionEase::actionWithAction(nullptr));
    EXPECT_FALSE(VXEaseIn::actionWithAction(nullptr, 2.0f));
    EXPECT_FALSE(VXEaseElasticOut::actionWithAction(nullptr));
}

namespace {
// The class a reverse must have, with the rate or period it must carry.
struct ReverseCase {
    const char* name;
    Factory make;
    std::function<bool(VXFiniteTimeAction*)> isExpectedKind;
    float param;  // the reverse's rate or period; NAN when the kind has neither
};

template <class E>
std::function<bool(VXFiniteTimeAction*)> kind() {
    // This is an exact type match, so a subclass of E does not count; a null reverse answers false
    // before typeid is reached.
    return [](VXFiniteTimeAction* a) { return a && typeid(*a) == typeid(E); };
}

float paramOf(VXFiniteTimeAction* a) {
    // The rate check comes first; an action of neither kind reports NAN so that the table can mark
    // it.
    if (auto* r = dynamic_cast<VXEaseRateAction*>(a)) return r->rate();
    if (auto* e = dynamic_cast<VXEaseElastic*>(a)) return e->period();
    return NAN;
}

// The rate kinds In, Out and plain Rate reverse with rate 1/r, for example Out 4 to 0.25, while
// InOut keeps r. In and Out kinds swap, while the InOut kinds and plain Bounce keep their kind,
// and the elastic kinds keep their period.
const ReverseCase kReverses[] = {
    {"In", ease<VXEaseIn>(2.0f), kind<VXEaseIn>(), 0.5f},
    {"Out", ease<VXEaseOut>(4.0f), kind<VXEaseOut>(), 0.25f},
    {"InOut", ease<VXEaseInOut>(2.0f), kind<VXEaseInOut>(), 2.0f},
    {"Rate", ease<VXEaseRateAction>(2.0f), kind<VXEaseRateAction>(), 0.5f},
    {"ExponentialIn", ease<VXEaseExponentialIn>(), kind<VXEaseExponentialOut>(), NAN},
    {"ExponentialOut", ease<VXEaseExponentialOut>(), kind<VXEaseExponentialIn>(), NAN},
    {"ExponentialInOut", ease<VXEaseExponentialInOut>(), kind<VXEaseExponentialInOut>(), NAN},
    {"SineIn", ease<VXEaseSineIn>(), kind<VXEaseSineOut>(), NAN},
    {"SineOut", ease<VXEaseSineOut>(), kind<VXEaseSineIn>(), NAN},
    {"SineInOut", ease<VXEaseSineInOut>(), kind<VXEaseSineInOut>(), NAN},
    {"ElasticIn", ease<VXEaseElasticIn>(0.4f), kind<VXEaseElasticOut>(), 0.4f},
    {"ElasticOut", ease<VXEaseElasticOut>(0.4f), kind<VXEaseElasticIn>(), 0.4f},
    {"ElasticInOut", ease<VXEaseElasticInOut>(0.4f), kind<VXEaseElasticInOut>(), 0.4f},
    {"Bounce", ease<VXEaseBounce>(), kind<VXEaseBounce>(), NAN},
    {"BounceIn", ease<VXEaseBounceIn>(), kind<VXEaseBounceOut>(), NAN},
    {"BounceOut", ease<VXEaseBounceOut>(), kind<VXEaseBounceIn>(), NAN},
    {"BounceInOut", ease<VXEaseBounceInOut>(), kind<VXEaseBounceInOut>(), NAN},
    {"BackIn", ease<VXEaseBackIn>(), kind<VXEaseBackOut>(), NAN},
    {"BackOut", ease<VXEaseBackOut>(), kind<VXEaseBackIn>(), NAN},
    {"BackInOut", ease<VXEaseBackInOut>(), kind<VXEaseBackInOut>(), NAN},
    {"Ease", ease<VXActionEase>(), kind<VXActionEase>(), NAN},
};
}  // namespace

TEST(VXActionEase, ReversesWrapTheInnerReverseInTheMatchingKind) {
    for (const ReverseCase& c : kReverses) {
        auto inner = Probe::make(3);
        auto e = c.make(inner);
        Ref<VXFiniteTimeAction> r = e->reverse();
        ASSERT_TRUE(c.isExpectedKind(r)) << c.name;
        // Once the kind check has passed, r is one of the ease types, so it is viewed as
        // VXActionEase to reach the inner action.
        auto* wrapped = dynamic_cast<Probe*>(static_cast<VXActionEase*>(r.get())->other());
        ASSERT_TRUE(wrapped) << c.name;
        EXPECT_TRUE(wrapped->reversed) << c.name;
        // The inner reverse is a new probe, not the original flipped.
        EXPECT_NE(wrapped, inner.get()) << c.name;
        EXPECT_EQ(r->duration(), 3) << c.name;
        if (std::isnan(c.param)) {
            EXPECT_TRUE(std::isnan(paramOf(r))) << c.name;
        } else {
            EXPECT_EQ(paramOf(r), c.param) << c.name;
        }
    }
}

TEST(VXActionEase, ReverseIsNullWithoutAnInnerReverseAndForThePlainElastic) {
    for (const ReverseCase& c : kReverses) {
        // A plain interval has no reverse, so every kind must answer null instead of wrapping
        // null.
        EXPECT_FALSE(c.make(VXActionInterval::actionWithDuration(1))->reverse()) << c.name;
    }
    // The plain elastic has no reverse, even around a probe that does.
    EXPECT_FALSE(VXEaseElastic::actionWithAction(Probe::make())->reverse());
}

TEST(VXActionEase, CopyWrapsACopyOfTheInnerActionWithTheSameParameters) {
    auto inner = Probe::make(2);
    auto rate = VXEaseInOut::actionWithAction(inner, 3.0f);
    auto rateCopy = copyOf<VXEaseInOut>(rate.get());
    ASSERT_TRUE(rateCopy);
    EXPECT_EQ(rateCopy->rate(), 3.0f);
    // The copy wraps a new probe and still takes its 2 s duration from it.
    EXPECT_NE(rateCopy->other(), inner.get());
    EXPECT_TRUE(dynamic_cast<Probe*>(rateCopy->other()));
    EXPECT_EQ(rateCopy->duration(), 2);

    auto elastic = copyOf<VXEaseElasticOut>(VXEaseElasticOut::actionWithAction(inner, 0.6f).get());
    ASSERT_TRUE(elastic);
    EXPECT_EQ(elastic->period(), 0.6f);
    // ElasticIn made without a period uses 0.3.
    EXPECT_EQ(VXEaseElasticIn::actionWithAction(inner)->period(), 0.3f);
}
