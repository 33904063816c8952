/*
 * Checks, without drawing, the amplitude wrappers and some basic grid actions. RateProbe stands in
 * as the wrapped effect and logs each amplitude rate and update time it receives. Each table row
 * therefore shows both the rate a wrapper computes for a time and that the time is passed on.
 * Further tests cover copying and reversing wrappers, which actions accept an amplitude rate,
 * VXStopGrid and VXReuseGrid on a node with no grid, an effect started without a grid, and the
 * flips' fixed 1 x 1 size.
 */
#include "engine/extras/VXActionGrid.h"

#include "engine/core/VXActionComposite.h"
#include "engine/core/VXNode.h"
#include "engine/extras/VXActionGrid3D.h"
#include "platform/Exception.h"

#include <gtest/gtest.h>

#include <vector>

namespace {
// An inner effect that records the amplitude rates and times it is given.
class RateProbe : public VXActionInterval {
public:
    // A one-second interval; copy makes a new probe, so a copy never shares the original's logs.
    static Ref<RateProbe> make() { return create<RateProbe>(&RateProbe::initWithDuration, 1.0f); }
    Ref<VXAction> copy() const override { return make(); }
    void setAmplitudeRate(float rate) override { rates.push_back(rate); }
    // Reports the last rate it was given, or 1 before any.
    float getAmplitudeRate() const override { return rates.empty() ? 1 : rates.back(); }
    void update(float t) override { times.push_back(t); }
    std::vector<float> rates, times;
};

struct RateCase {
    const char* wrapper;
    // exponent goes to setRate and t to update; rate is the amplitude rate the probe must then
    // receive.
    float exponent, t, rate;
};
}  // namespace

TEST(AmplitudeActionTest, RatesFollowTheirCurves) {
    // The expected rates fit t^r for accel and (1 - t)^r for deccel. Accel-deccel fits a rise as
    // (2t)^r to 1 at the midpoint and a fall as (2(1 - t))^r after it. For example, r = 2 at t =
    // 0.75 gives 0.5^2 = 0.25, and deccel with r = 2 at t = 0.25 gives 0.75^2 = 0.5625.
    const RateCase cases[] = {
        {"accel-deccel", 1, 0.25f, 0.5f}, {"accel-deccel", 1, 0.5f, 1},  {"accel-deccel", 1, 1, 0},
        {"accel-deccel", 2, 0.75f, 0.25f}, {"accel", 2, 0.5f, 0.25f},   {"accel", 1, 0, 0},
        {"deccel", 2, 0.25f, 0.5625f},    {"deccel", 1, 1, 0},
    };
    for (const RateCase& c : cases) {
        auto probe = RateProbe::make();
        Ref<VXAmplitudeAction> wrapper;
        std::string kind = c.wrapper;
        // Exactly one of these names matches, so every row sets wrapper; each wraps the probe for
        // 2 seconds.
        if (kind == "accel-deccel") wrapper = VXAccelDeccelAmplitude::actionWithAction(probe, 2);
        if (kind == "accel") wrapper = VXAccelAmplitude::actionWithAction(probe, 2);
        if (kind == "deccel") wrapper = VXDeccelAmplitude::actionWithAction(probe, 2);
        wrapper->setRate(c.exponent);
        wrapper->update(c.t);
        // Each update passes exactly one rate to the inner action.
        ASSERT_EQ(probe->rates.size(), 1u);
        EXPECT_FLOAT_EQ(probe->rates[0], c.rate) << kind << " r=" << c.exponent << " t=" << c.t;
        EXPECT_EQ(probe->times, std::vector<float>{c.t});  // rate first, then the update
    }
}

TEST(AmplitudeActionTest, WrapsItsOwnDurationCopiesKeepTheRateAndNullIsRefused) {
    auto wrapper = VXDeccelAmplitude::actionWithAction(RateProbe::make(), 3);
    wrapper->setRate(2.5f);
    // The wrapper takes the duration given to it, 3, not the probe's 1.
    EXPECT_FLOAT_EQ(wrapper->duration(), 3);
    // The copy keeps the rate set on the original and wraps its own copy of the inner action.
    auto copy = refCast<VXDeccelAmplitude>(wrapper->copy());
    ASSERT_TRUE(copy);
    EXPECT_FLOAT_EQ(copy->rate(), 2.5f);
    EXPECT_NE(copy->innerAction(), wrapper->innerAction());
    // A null inner action makes the factory return null.
    EXPECT_FALSE(VXAccelAmplitude::actionWithAction(nullptr, 1));
    EXPECT_FALSE(wrapper->reverse());  // the probe has no reverse

    auto waves = VXWaves3D::actionWithWaves(2, 10, {4, 4}, 1);
    // Reversing wraps the reversed waves; no rate was set here, so the reverse carries 1.
    auto reversed = refCast<VXAccelAmplitude>(VXAccelAmplitude::actionWithAction(waves, 1)->reverse());
    ASSERT_TRUE(reversed);
    EXPECT_FLOAT_EQ(reversed->rate(), 1);
}

TEST(AmplitudeActionTest, EffectsTakeTheRateOthersThrow) {
    auto waves = VXWaves3D::actionWithWaves(2, 10, {4, 4}, 1);
    // Grid effects start at rate 1 and store the rate they are given.
    EXPECT_FLOAT_EQ(waves->getAmplitudeRate(), 1);
    waves->setAmplitudeRate(0.25f);
    EXPECT_FLOAT_EQ(waves->amplitudeRate(), 0.25f);
    auto flip = VXFlipX3D::actionWithDuration(1);
    // A flip has no amplitude and throws on setAmplitudeRate.
    try {
        flip->setAmplitudeRate(0.5f);
        FAIL() << "no exception";
    } catch (const VXException& e) {
        EXPECT_EQ(e.name(), "IntervalAction (Amplitude)");
    }
}

TEST(GridActionBasicsTest, StopAndReuseOnANodeWithoutAGridDoNothing) {
    auto node = VXNode::node();
    // Neither action needs a grid: both return without creating one.
    VXStopGrid::action()->startWithTarget(node);
    VXReuseGrid::actionWithTimes(2)->startWithTarget(node);
    EXPECT_EQ(node->grid(), nullptr);
}

TEST(GridActionBasicsTest, EffectsOnATargetWithoutAGridReadZeroAndWriteNothing) {
    auto node = VXNode::node();
    auto waves = VXWaves3D::actionWithWaves(2, 10, {4, 4}, 1);
    // Calling the base start skips grid creation, so the effect has no grid to read or write.
    waves->VXActionInterval::startWithTarget(node);  // started without making a grid
    waves->update(0.5f);
    // With no grid, the vertex reads as zero even after an update.
    EXPECT_EQ(waves->vertex({1, 1}).z, 0);
}

TEST(GridActionBasicsTest, FlipsNeedAOneByOneGridAndCopiesKeepTheirParameters) {
    try {
        // Asking for a 2 x 2 flip throws at construction.
        VXFlipY3D::actionWithSize({2, 2}, 1);
        FAIL() << "no exception";
    } catch (const VXException& e) {
        EXPECT_EQ(e.name(), "FlipX3D");
        EXPECT_EQ(e.reason(), "Grid size must be (1,1)");
    }
    auto flip = VXFlipY3D::actionWithDuration(2);
    auto copy = refCast<VXFlipY3D>(flip->copy());
    ASSERT_TRUE(copy);
    // actionWithDuration gives the 1 x 1 size, which the copy keeps along with the duration.
    EXPECT_EQ(copy->gridSize(), (_vxGridSize{1, 1}));
    EXPECT_FLOAT_EQ(copy->duration(), 2);
    EXPECT_TRUE(refCast<VXReverseTime>(flip->reverse()));
}
