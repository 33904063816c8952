// Time per frame of many moving sprites of one texture, drawn self-rendered (one draw call each)
// and batched (one batch node, one draw call). Run under a display (xvfb-run on a headless machine):
//   xvfb-run -a build/rel/bin/sprites_bench
#include "engine/core/VXSprite.h"
#include "engine/core/VXSpriteBatchNode.h"
#include "platform/GLES.h"

#include <QGuiApplication>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QSurfaceFormat>

#include <benchmark/benchmark.h>

#include <cmath>
#include <stdexcept>
#include <vector>

namespace {
constexpr int kWidth = 480, kHeight = 320;

// A compatibility-profile context on an offscreen surface with an RGBA framebuffer of the window's size.
class OffscreenGL {
public:
    OffscreenGL() {
        if (!QCoreApplication::instance()) app_ = new QGuiApplication(argc_, argv_);
        QSurfaceFormat format;
        format.setRenderableType(QSurfaceFormat::OpenGL);
        format.setProfile(QSurfaceFormat::CompatibilityProfile);
        format.setVersion(2, 1);
        surface_ = new QOffscreenSurface();  // made once the application exists
        surface_->setFormat(format);
        surface_->create();
        context_ = new QOpenGLContext();
        context_->setFormat(format);
        if (!context_->create() || !context_->makeCurrent(surface_))
            throw std::runtime_error("no GL context: run the benchmark under a display (xvfb-run)");
        glGenFramebuffers(1, &fbo_);
        glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
        glGenRenderbuffers(1, &colour_);
        glBindRenderbuffer(GL_RENDERBUFFER, colour_);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, kWidth, kHeight);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour_);
    }

    // The state the frame loop sets before visiting the scene, with a 2-D projection in pixels.
    static void beginFrame() {
        glViewport(0, 0, kWidth, kHeight);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glOrtho(0, kWidth, 0, kHeight, -1024, 1024);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glEnable(GL_BLEND);
        glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        glEnable(GL_TEXTURE_2D);
        glEnableClientState(GL_VERTEX_ARRAY);
        glEnableClientState(GL_COLOR_ARRAY);
        glEnableClientState(GL_TEXTURE_COORD_ARRAY);
        glClear(GL_COLOR_BUFFER_BIT);
    }

private:
    int argc_ = 1;
    char arg0_[16] = "sprites_bench";
    char* argv_[2] = {arg0_, nullptr};
    QGuiApplication* app_ = nullptr;  // these three are kept for the life of the process
    QOffscreenSurface* surface_ = nullptr;
    QOpenGLContext* context_ = nullptr;
    GLuint fbo_ = 0, colour_ = 0;
};

OffscreenGL& gl() {
    static OffscreenGL* context = new OffscreenGL();
    return *context;
}

Ref<VXTexture2D> spriteTexture() {
    std::vector<uint8_t> rgba(16 * 16 * 4, 200);
    return create<VXTexture2D>(&VXTexture2D::initWithData, rgba.data(), VXTexture2DPixelFormat::RGBA8888, 16u, 16u,
                               CGSizeMake(16, 16));
}

// Draws `count` sprites that move every frame under a plain node or a batch node.
void drawMovingSprites(benchmark::State& state, bool batched) {
    gl();
    auto count = static_cast<int>(state.range(0));
    Ref<VXTexture2D> texture = spriteTexture();
    Ref<VXNode> root = batched ? Ref<VXNode>(VXSpriteBatchNode::batchNodeWithTexture(texture, uint32_t(count)))
                               : VXNode::node();
    std::vector<VXSprite*> sprites;
    for (int i = 0; i < count; ++i) {
        Ref<VXSprite> s = VXSprite::spriteWithTexture(texture);
        s->setRotation(float(i % 360));
        root->addChild(s);
        sprites.push_back(s.get());
    }
    int frame = 0;
    for (auto _ : state) {
        ++frame;
        for (int i = 0; i < count; ++i) {
            float t = float(frame + i) * 0.01f;
            sprites[size_t(i)]->setPosition(CGPointMake(240 + 200 * std::sin(t), 160 + 140 * std::cos(t * 1.3f)));
        }
        OffscreenGL::beginFrame();
        root->visit();
        glFinish();
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * count);
}

void BM_SelfRenderedSprites(benchmark::State& state) { drawMovingSprites(state, false); }
void BM_BatchedSprites(benchmark::State& state) { drawMovingSprites(state, true); }
}  // namespace

BENCHMARK(BM_SelfRenderedSprites)->Arg(1000)->Arg(10000)->Arg(50000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_BatchedSprites)->Arg(1000)->Arg(10000)->Arg(50000)->Unit(benchmark::kMillisecond)->UseRealTime();

BENCHMARK_MAIN();
