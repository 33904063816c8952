/*
 * Checks the core particle stepping without GL: emission timing, duration, seeded lifetimes,
 * removal of dead particles, gravity and radius motion, shared mode storage, position types, stop
 * and reset, auto-removal, scheduling and capacity. RecordingSystem overrides the two renderer
 * hooks that update calls: updateQuadWithParticle once for each living particle, with the position
 * to draw it at, and postStep once at the end of a pass. It records the positions, copies of the
 * particles and the number of postStep calls. step() clears the records before each update, so
 * each call returns only that pass's writes. The fixture seeds the generator with 7 and purges the
 * action manager and scheduler afterwards.
 */
#include "engine/extras/VXParticleSystem.h"

#include "engine/core/VXActionManager.h"
#include "engine/core/VXScheduler.h"
#include "platform/Random.h"
#include "tests/platform/PlatformTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {
// A renderer that records what the system hands it.
class RecordingSystem : public VXParticleSystem {
public:
    static Ref<RecordingSystem> withCapacity(uint32_t capacity) {
        // Gives a null result when the init method refuses, as plain init does below.
        return create<RecordingSystem>(&RecordingSystem::initWithTotalParticles, capacity);
    }
    void updateQuadWithParticle(sVXParticle* particle, CGPoint newPosition) override {
        // Positions are recorded in update order, so the index tells which slot was written.
        written.push_back(newPosition);
        writtenParticles.push_back(*particle);
    }
    void postStep() override { ++postSteps; }
    // Runs one update and answers the positions written in it.
    std::vector<CGPoint> step(float dt) {
        // Cleared first so the result holds this pass only.
        written.clear();
        writtenParticles.clear();
        update(dt);
        return written;
    }

    std::vector<CGPoint> written;
    std::vector<sVXParticle> writtenParticles;
    int postSteps = 0;
};

class ParticleSystemTest : public ::testing::Test {
protected:
    void SetUp() override { vxSrand(7); }
    void TearDown() override {
        VXActionManager::purgeSharedManager();
        VXScheduler::purgeSharedScheduler();
    }
};

void expectNear(CGPoint got, CGPoint want, const char* what) {
    // A 1e-4 tolerance absorbs float error in the motion formulas.
    EXPECT_NEAR(got.x, want.x, 1e-4) << what;
    EXPECT_NEAR(got.y, want.y, 1e-4) << what;
}
}  // namespace

TEST_F(ParticleSystemTest, NewSystemDefaultsAndPlainInitIsRefused) {
    Ref<RecordingSystem> s = RecordingSystem::withCapacity(5);
    ASSERT_TRUE(s);
    EXPECT_TRUE(s->active());
    EXPECT_EQ(s->totalParticles(), 5u);
    EXPECT_EQ(s->particleCount(), 0u);
    // A new system blends as for a premultiplied texture.
    EXPECT_EQ(s->blendFunc(), (_vxBlendFunc{GL_ONE, GL_ONE_MINUS_SRC_ALPHA}));
    EXPECT_EQ(s->positionType(), kVXPositionTypeFree);
    EXPECT_EQ(s->emitterMode(), kVXParticleModeGravity);
    EXPECT_FALSE(s->autoRemoveOnFinish());
    EXPECT_EQ(s->emissionRate(), 0);
    // init without a capacity is refused, so a system always has slots.
    EXPECT_FALSE(create<RecordingSystem>(&RecordingSystem::init));
}

// Emission counts a strict "greater than": a counter of exactly one period does not emit.
TEST_F(ParticleSystemTest, EmissionFollowsTheRateWithAStrictComparison) {
    struct Case {
        float rate;
        std::vector<float> steps;
        uint32_t count;
    } cases[] = {
        {10, {0.25f}, 2},
        {10, {0.1f}, 0},
        {4, {0.25f}, 0},  // the counter equals the period
        {4, {0.25f, 0.25f}, 1},
        {64, {0.125f}, 7},
        {0, {5}, 0},
    };
    for (const Case& c : cases) {
        Ref<RecordingSystem> s = RecordingSystem::withCapacity(100);
        s->setLife(100);
        s->setDuration(kVXParticleDurationInfinity);  // a new system's duration of 0 stops after one step
        s->setEmissionRate(c.rate);
        for (float dt : c.steps) s->step(dt);
        EXPECT_EQ(s->particleCount(), c.count) << "rate " << c.rate << " after " << c.steps.size() << " steps";
    }
}

TEST_F(ParticleSystemTest, DurationStopsEmissionAndMinusOneNeverDoes) {
    Ref<RecordingSystem> burst = RecordingSystem::withCapacity(700);
    burst->setLife(5);
    burst->setDuration(0.1f);
    burst->setEmissionRate(7000);
    // 7000 * 1/60 is about 116.7, so the first frame emits 116 or 117.
    burst->step(1 / 60.0f);
    EXPECT_GE(burst->particleCount(), 116u);
    EXPECT_LE(burst->particleCount(), 117u);
    for (int frame = 1; frame < 7; ++frame) burst->step(1 / 60.0f);
    EXPECT_FALSE(burst->active());
    EXPECT_GE(burst->particleCount(), 699u);  // 7000/s for 0.1 s, give or take the rounding of 1/60
    EXPECT_LE(burst->particleCount(), 700u);
    // Elapsed time stops at the duration rather than counting the full 7/60 s.
    EXPECT_FLOAT_EQ(burst->elapsed(), 0.1f);
    uint32_t emitted = burst->particleCount();
    burst->step(1.0f);  // no emission once stopped
    EXPECT_EQ(burst->particleCount(), emitted);

    Ref<RecordingSystem> endless = RecordingSystem::withCapacity(10);
    // Life 0.05 with capacity 10 keeps particles dying and being replaced for 600 frames, so an
    // endless system is still active at the end.
    endless->setLife(0.05f);
    endless->setDuration(kVXParticleDurationInfinity);
    endless->setEmissionRate(100);
    for (int frame = 0; frame < 600; ++frame) endless->step(1 / 60.0f);
    EXPECT_TRUE(endless->active());
    EXPECT_GT(endless->particleCount(), 0u);
}

// Lifetimes spread as life ± lifeVar from the seeded generator: the same seed gives the same particles.
TEST_F(ParticleSystemTest, SeededLifetimesAreReproducibleAndWithinTheSpread) {
    auto lifetimes = [](unsigned seed) {
        vxSrand(seed);
        Ref<RecordingSystem> s = RecordingSystem::withCapacity(50);
        s->setLife(2);
        s->setLifeVar(1);
        // 1000 per second over 0.06 s would be 60, but capacity stops it at 50.
        s->setEmissionRate(1000);
        s->step(0.06f);
        std::vector<float> ttl;
        for (uint32_t i = 0; i < s->particleCount(); ++i) ttl.push_back(s->particles()[i].timeToLive);
        return ttl;
    };
    std::vector<float> first = lifetimes(3);
    ASSERT_EQ(first.size(), 50u);
    for (float t : first) {
        // Life 2 ± 1 gives 1 to 3 at birth; the step has already used 0.06 of it, and 1e-5 allows
        // rounding.
        EXPECT_GE(t, 1 - 0.06f - 1e-5f);
        EXPECT_LT(t, 3 - 0.06f);
    }
    EXPECT_EQ(lifetimes(3), first);
    // A different seed must change at least one lifetime.
    EXPECT_NE(lifetimes(4), first);
}

// A dead particle's slot takes the last living one, which is handed over in the same pass; a life
// of 0 dies in its first update and its divisions by 0 leave the others alone.
TEST_F(ParticleSystemTest, DeadParticlesAreReplacedByTheLastInTheSamePass) {
    Ref<RecordingSystem> s = RecordingSystem::withCapacity(4);
    s->setPositionType(kVXPositionTypeGrouped);
    // Particles at x = 0, 1, 2 with lives 1, 0 and 1; the middle one dies at once.
    const float lives[] = {1, 0, 1};
    for (int i = 0; i < 3; ++i) {
        s->setLife(lives[i]);
        s->setSourcePosition(CGPointMake(float(i), 0));
        // Colour and size change over life, so a life of 0 divides by 0 when the deltas are
        // computed.
        s->setStartColor(ccc4F(0.5f, 0.5f, 0.5f, 1));
        s->setEndSize(8);
        ASSERT_TRUE(s->addParticle());
    }
    std::vector<CGPoint> written = s->step(0.1f);
    ASSERT_EQ(s->particleCount(), 2u);
    ASSERT_EQ(written.size(), 2u);
    EXPECT_EQ(written[0].x, 0);
    // Slot 1 takes the particle from slot 2, which is written in the same pass rather than
    // skipped.
    EXPECT_EQ(written[1].x, 2);  // moved from slot 2 into the dead particle's slot 1
    // particleIdx counts the two living particles left.
    EXPECT_EQ(s->particleIdx(), 2u);
    EXPECT_EQ(s->postSteps, 1);
    for (const sVXParticle& p : s->writtenParticles) {
        EXPECT_TRUE(std::isfinite(p.size) && std::isfinite(p.color.r)) << "life 0 leaked into a neighbour";
    }
}

TEST_F(ParticleSystemTest, GravityModeMovesOneParticleByTheFormula) {
    Ref<RecordingSystem> s = RecordingSystem::withCapacity(1);
    s->setPositionType(kVXPositionTypeGrouped);
    s->setSourcePosition(CGPointMake(3, 4));
    s->setSpeed(10);  // angle 0: direction (10, 0)
    s->setRadialAccel(2);
    s->setTangentialAccel(3);
    s->setGravity(CGPointMake(0, -1));
    s->setLife(2);
    s->setStartColor(ccc4F(0, 0, 0, 1));
    s->setEndColor(ccc4F(1, 1, 1, 0));
    s->setStartSize(4);
    s->setEndSize(8);
    s->setEndSpin(90);
    ASSERT_TRUE(s->addParticle());
    std::vector<CGPoint> written = s->step(0.5f);
    // radial (0.6, 0.8), tangential (-0.8, 0.6): acceleration (1.2 - 2.4, 1.6 + 1.8 - 1) = (-1.2, 2.4).
    ASSERT_EQ(written.size(), 1u);
    // Direction (10, 0) plus acceleration (-1.2, 2.4) * 0.5 gives (9.4, 1.2), and the position
    // moves by that times 0.5 from (3, 4).
    expectNear(written[0], CGPointMake(3 + 9.4f * 0.5f, 4 + 1.2f * 0.5f), "position");
    const sVXParticle& p = s->writtenParticles[0];
    expectNear(p.mode.A.dir, CGPointMake(9.4f, 1.2f), "direction");
    // A quarter of life is gone: red 0 to 1 gives 0.25, alpha 1 to 0 gives 0.75, size 4 to 8 gives
    // 5, rotation 0 to 90 gives 22.5.
    EXPECT_FLOAT_EQ(p.color.r, 0.25f);
    EXPECT_FLOAT_EQ(p.color.a, 0.75f);
    EXPECT_FLOAT_EQ(p.size, 5);
    EXPECT_FLOAT_EQ(p.rotation, 22.5f);
    EXPECT_FLOAT_EQ(p.timeToLive, 1.5f);
}

TEST_F(ParticleSystemTest, GravityParticleAtTheOriginGetsNoRadialOrTangentialPull) {
    Ref<RecordingSystem> s = RecordingSystem::withCapacity(1);
    s->setPositionType(kVXPositionTypeGrouped);
    s->setRadialAccel(50);
    s->setTangentialAccel(50);
    s->setLife(1);
    s->setEndSize(kVXParticleStartSizeEqualToEndSize);
    s->setStartSize(6);
    ASSERT_TRUE(s->addParticle());
    // At the origin the offset has no direction to normalize; the exact check for zero would fail
    // if it turned into NaN.
    std::vector<CGPoint> written = s->step(0.25f);
    ASSERT_EQ(written.size(), 1u);
    EXPECT_EQ(written[0], CGPointZero);
    EXPECT_EQ(s->writtenParticles[0].size, 6);  // an end size of -1 keeps the start size
}

TEST_F(ParticleSystemTest, RadiusModeTurnsAndShrinksOneParticleByTheFormula) {
    struct Case {
        float endRadius;
        CGPoint expected;
    } cases[] = {
        {0, {7.5f, 0}},                                    // radius 10 - 5 * 0.5
        {kVXParticleStartRadiusEqualToEndRadius, {10, 0}},  // radius kept
    };
    for (const Case& c : cases) {
        Ref<RecordingSystem> s = RecordingSystem::withCapacity(1);
        s->setEmitterMode(kVXParticleModeRadius);
        s->setPositionType(kVXPositionTypeGrouped);
        s->setStartRadius(10);
        s->setEndRadius(c.endRadius);
        s->setRotatePerSecond(180);
        s->setAngle(90);
        s->setLife(2);
        ASSERT_TRUE(s->addParticle());
        std::vector<CGPoint> written = s->step(0.5f);  // angle 90 + 90 degrees
        ASSERT_EQ(written.size(), 1u);
        expectNear(written[0], c.expected, "radius mode");
    }
}

// The gravity and radius properties share storage.
TEST_F(ParticleSystemTest, ModePropertiesOverlay) {
    Ref<RecordingSystem> s = RecordingSystem::withCapacity(1);
    s->setSpeed(12);
    s->setTangentialAccel(3);
    // Speed reads back as endRadius, tangential acceleration as rotatePerSecond, and startRadius
    // as gravity.x: a value set for one mode shows up in the other's getters.
    EXPECT_EQ(s->endRadius(), 12);
    EXPECT_EQ(s->rotatePerSecond(), 3);
    s->setStartRadius(5);
    EXPECT_EQ(s->gravity().x, 5);
}

// Grouped particles move with the emitter; free ones stay where they were emitted in the world.
TEST_F(ParticleSystemTest, PositionTypesWhenTheParentMoves) {
    struct Case {
        int32_t type;
        float expectedX;
    } cases[] = {{kVXPositionTypeGrouped, 5}, {kVXPositionTypeFree, 5 - 100}, {kVXPositionTypeRelative, 5}};
    for (const Case& c : cases) {
        Ref<VXNode> parent = VXNode::node();
        Ref<RecordingSystem> s = RecordingSystem::withCapacity(1);
        parent->addChild(s);
        s->setPositionType(c.type);
        s->setSourcePosition(CGPointMake(5, 0));
        s->setLife(10);
        ASSERT_TRUE(s->addParticle());
        parent->setPosition(CGPointMake(100, 0));
        std::vector<CGPoint> written = s->step(0.01f);
        ASSERT_EQ(written.size(), 1u);
        EXPECT_FLOAT_EQ(written[0].x, c.expectedX) << "position type " << c.type;
    }
}

TEST_F(ParticleSystemTest, StopLetsParticlesLiveAndResetKillsThem) {
    Ref<RecordingSystem> s = RecordingSystem::withCapacity(10);
    s->setLife(10);
    s->setEmissionRate(100);
    s->setDuration(5);
    // 100 per second for 0.05 s emits a few particles that will live 10 s.
    s->step(0.05f);
    uint32_t living = s->particleCount();
    ASSERT_GT(living, 0u);
    s->stopSystem();
    EXPECT_FALSE(s->active());
    // Stopping sets elapsed to the duration, so emission ends but living particles go on.
    EXPECT_EQ(s->elapsed(), 5);
    s->step(0.05f);
    EXPECT_EQ(s->particleCount(), living);
    s->resetSystem();
    EXPECT_TRUE(s->active());
    EXPECT_EQ(s->elapsed(), 0);
    // Rate 0 means the count after reset shows only deaths, not new emission.
    s->setEmissionRate(0);
    s->step(0.01f);
    EXPECT_EQ(s->particleCount(), 0u);
}

// The last death removes the node from its parent with cleanup and ends the update before postStep.
TEST_F(ParticleSystemTest, AutoRemoveOnFinishLeavesTheParent) {
    Ref<VXNode> parent = VXNode::node();
    Ref<RecordingSystem> s = RecordingSystem::withCapacity(2);
    parent->addChild(s);
    s->setAutoRemoveOnFinish(true);
    s->setLife(0.1f);
    ASSERT_TRUE(s->addParticle());
    // 0.05 s of a 0.1 s life: still alive, one full pass.
    s->step(0.05f);
    EXPECT_EQ(s->parent(), parent.get());
    EXPECT_EQ(s->postSteps, 1);
    // The particle dies in this pass; the system leaves its parent and postStep is not reached.
    s->step(0.1f);
    EXPECT_EQ(s->parent(), nullptr);
    EXPECT_EQ(parent->childrenCount(), 0u);
    EXPECT_EQ(s->postSteps, 1);
}

// The update runs from the scheduler at priority 1, only while the node is in the running scene.
TEST_F(ParticleSystemTest, UpdateIsScheduledAndPausedUntilRunning) {
    Ref<RecordingSystem> s = RecordingSystem::withCapacity(10);
    s->setLife(10);
    s->setEmissionRate(64);
    VXScheduler* scheduler = VXScheduler::sharedScheduler();
    // Before onEnter the scheduler ticks without stepping the system.
    scheduler->tick(0.125f);
    EXPECT_EQ(s->particleCount(), 0u);
    s->onEnter();
    scheduler->tick(0.125f);
    // 64 per second over 0.125 s is 8 periods, 7 emitted under the strict test.
    EXPECT_EQ(s->particleCount(), 7u);
    s->onExit();
    scheduler->tick(0.125f);
    // After onExit the update is paused and the count stays 7.
    EXPECT_EQ(s->particleCount(), 7u);
    s->cleanup();
}

TEST_F(ParticleSystemTest, TotalParticlesStaysWithinTheSlots) {
    LogCapture log;
    Ref<RecordingSystem> s = RecordingSystem::withCapacity(3);
    s->setTotalParticles(2);
    EXPECT_EQ(s->totalParticles(), 2u);
    s->setTotalParticles(50);
    // Raising totalParticles above the 3 allocated slots is capped at 3 and logged.
    EXPECT_EQ(s->totalParticles(), 3u);
    EXPECT_NE(log.text().find("room for 3"), std::string::npos) << log.text();
    s->setLife(10);
    s->setEmissionRate(1000);
    s->step(1);
    EXPECT_EQ(s->particleCount(), 3u);
    // Full means living particles have reached totalParticles, and addParticle then refuses.
    EXPECT_TRUE(s->isFull());
    EXPECT_FALSE(s->addParticle());
    s->setTotalParticles(1);  // the living particles stay; no new one is added
    // Lowering the total below the living count keeps all three, still full.
    EXPECT_TRUE(s->isFull());
    EXPECT_FALSE(s->addParticle());
    s->step(0.5f);
    // Life 10 keeps all three alive; none is added or removed.
    EXPECT_EQ(s->particleCount(), 3u);
}
