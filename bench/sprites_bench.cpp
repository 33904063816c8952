// Time per frame of many moving sprites of one texture, drawn self-rendered (children of a plain node,
// one run of quads) and batched (one batch node). Run under a display (xvfb-run on a headless machine):
//   xvfb-run -a build/rel/bin/sprites_bench
#include "bench/BenchGL.h"
#include "engine/core/VXSprite.h"
#include "engine/core/VXSpriteBatchNode.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

namespace {
constexpr int kWidth = 480, kHeight = 320;

// A current context drawing into a framebuffer of the window's size, made once per process.
class OffscreenGL {
public:
    OffscreenGL() {
        makeBenchContextCurrent();
        bindBenchFramebuffer(kWidth, kHeight);
    }

    // The state the frame loop sets before visiting the scene, on a cleared framebuffer.
    static void beginFrame() {
        setBenchFrameState(kWidth, kHeight);
        glClear(GL_COLOR_BUFFER_BIT);
    }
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
