// Time per frame of large particle systems: the emitter's update alone (no renderer), and the
// quad and point renderers updating, uploading and drawing every living particle. Run under a
// display (xvfb-run on a headless machine):
//   xvfb-run -a build/rel/bin/particles_bench
#include "engine/core/VXTexture2D.h"
#include "engine/extras/VXParticleSystemPoint.h"
#include "engine/extras/VXParticleSystemQuad.h"
#include "platform/GLES.h"
#include "platform/Random.h"

#include <QGuiApplication>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QSurfaceFormat>

#include <benchmark/benchmark.h>

#include <stdexcept>
#include <vector>

namespace {
constexpr int kSide = 512;
constexpr float kFrame = 1 / 60.0f;

// Makes a compatibility-profile context current on an offscreen surface, once per process, and
// draws into a framebuffer object of kSide x kSide pixels.
void makeContextCurrent() {
    static bool done = false;
    if (done) return;
    static int argc = 1;
    static char arg0[] = "particles_bench";
    static char* argv[] = {arg0, nullptr};
    if (!QCoreApplication::instance()) new QGuiApplication(argc, argv);
    QSurfaceFormat format;
    format.setProfile(QSurfaceFormat::CompatibilityProfile);
    format.setVersion(2, 1);
    auto* surface = new QOffscreenSurface();
    surface->setFormat(format);
    surface->create();
    auto* context = new QOpenGLContext();
    context->setFormat(format);
    if (!context->create() || !context->makeCurrent(surface))
        throw std::runtime_error("no GL context: run the benchmark under a display (xvfb-run)");
    GLuint fbo = 0, colour = 0;
    glGenFramebuffers(1, &fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glGenRenderbuffers(1, &colour);
    glBindRenderbuffer(GL_RENDERBUFFER, colour);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, kSide, kSide);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour);
    glViewport(0, 0, kSide, kSide);
    glMatrixMode(GL_PROJECTION);
    glOrtho(0, kSide, 0, kSide, -1024, 1024);
    glMatrixMode(GL_MODELVIEW);
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_TEXTURE_2D);
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_COLOR_ARRAY);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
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
