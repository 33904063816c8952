// Time per frame of large particle systems: the emitter's update alone (no renderer), and the
// quad and point renderers updating, uploading and drawing every living particle. Run under a
// display (xvfb-run on a headless machine):
//   xvfb-run -a build/rel/bin/particles_bench
#include "engine/core/VXTexture2D.h"
#include "engine/extras/VXParticleSystemPoint.h"
#include "engine/extras/VXParticleSystemQuad.h"
// After the engine's headers: Qt's "emit" macro would rename the particle system's emit().
#include "bench/BenchGL.h"
#include "platform/Random.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {
constexpr int kSide = 512;
constexpr float kFrame = 1 / 60.0f;

// A current context drawing into a framebuffer of kSide x kSide pixels, made once per process.
void makeContextCurrent() {
    static bool done = false;
    if (done) return;
    makeBenchContextCurrent();
    bindBenchFramebuffer(kSide, kSide);
    setBenchFrameState(kSide, kSide);
    done = true;
}

Ref<VXTexture2D> dotTexture() {
    std::vector<uint8_t> rgba(16 * 16 * 4, 255);
    return create<VXTexture2D>(&VXTexture2D::initWithData, rgba.data(), VXTexture2DPixelFormat::RGBA8888, 16u, 16u,
                               CGSizeMake(16, 16));
}

// A fountain that keeps every slot full: long lives, spin, colour and size changes, gravity.
void configure(VXParticleSystem& s) {
    s.setDuration(kVXParticleDurationInfinity);
    s.setPosition(CGPointMake(kSide / 2.0f, kSide / 2.0f));
    s.setGravity(CGPointMake(0, -90));
    s.setSpeed(120);
    s.setSpeedVar(60);
    s.setRadialAccel(-20);
    s.setTangentialAccel(15);
    s.setAngle(90);
    s.setAngleVar(360);
    s.setLife(30);
    s.setLifeVar(5);
    s.setStartSize(8);
    s.setStartSizeVar(2);
    s.setEndSize(2);
    s.setStartSpin(0);
    s.setEndSpin(360);
    s.setStartColor(ccc4F(1, 0.5f, 0.2f, 1));
    s.setEndColor(ccc4F(0.2f, 0.2f, 1, 0));
    s.setEmissionRate(1e6f);
}

template <class System>
void updateAndDraw(benchmark::State& state, bool draw) {
    makeContextCurrent();
    vxSrand(1);
    auto count = uint32_t(state.range(0));
    Ref<System> s = System::particleWithTotalParticles(count);
    configure(*s);
    if (draw) s->setTexture(dotTexture());
    s->update(kFrame);  // fills every slot
    if (draw) {
        s->visit();  // the driver builds its drawing code on the first draw
        glFinish();
    }
    for (auto _ : state) {
        s->update(kFrame);
        if (!draw) continue;
        glClear(GL_COLOR_BUFFER_BIT);
        s->visit();
        glFinish();
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * s->particleCount());
}

void BM_EmitterUpdate(benchmark::State& state) { updateAndDraw<VXParticleSystem>(state, false); }
void BM_QuadUpdateAndDraw(benchmark::State& state) { updateAndDraw<VXParticleSystemQuad>(state, true); }
void BM_PointUpdateAndDraw(benchmark::State& state) { updateAndDraw<VXParticleSystemPoint>(state, true); }
}  // namespace

BENCHMARK(BM_EmitterUpdate)->Arg(1000)->Arg(16383)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_QuadUpdateAndDraw)->Arg(1000)->Arg(16383)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PointUpdateAndDraw)->Arg(1000)->Arg(16383)->Unit(benchmark::kMillisecond)->UseRealTime();

BENCHMARK_MAIN();
