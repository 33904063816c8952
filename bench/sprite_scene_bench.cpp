// The sprite scene of the peer comparison (scripts/sprite_scene_compare.sh): N sprites of one
// SIDE x SIDE texture (an opaque orange disc on transparent corners) at random places in a
// 960 x 640 frame, each moving with its own velocity, bouncing off the edges and turning one
// degree a frame; the frame is cleared, drawn and finished (glFinish). Two ways to draw it:
// self-rendered sprites as children of a layer, and the sprites of one batch node. Textures
// sample nearest (as the peer does) or linear (the engine's default).
//
// Each benchmark is one run of FRAMES frames (default 100, `--frames=N`); its counter
// `median_ms` is the median frame time. Run under a display (xvfb-run on a headless machine):
//   xvfb-run -a build/bench/bin/sprite_scene_bench --benchmark_filter='self/nearest/8/10000$'
#include "bench/BenchGL.h"
#include "engine/core/VXLayer.h"
#include "engine/core/VXSprite.h"
#include "engine/core/VXSpriteBatchNode.h"
#include "platform/Image.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {
constexpr int kWidth = 960, kHeight = 640;
int frameCount = 100;

enum class Drawing { SelfRendered, BatchNode };

struct SceneCase {
    Drawing drawing;
    bool nearest;
    int side;
    int count;
};

// The peer's picture: an orange disc of radius side/2 - 1, transparent outside it.
Ref<VXTexture2D> discTexture(int side) {
    std::vector<uint8_t> rgba(size_t(side * side) * 4);
    int r = side / 2 - 1;
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            uint8_t* p = &rgba[size_t(y * side + x) * 4];
            bool inside = (x - side / 2) * (x - side / 2) + (y - side / 2) * (y - side / 2) <= r * r;
            const uint8_t orange[4] = {255, 128, 0, 255}, clear[4] = {0, 0, 0, 0};
            std::memcpy(p, inside ? orange : clear, 4);
        }
    Ref<Image> image = Image::imageWithRGBA(unsigned(side), unsigned(side), rgba);
    return create<VXTexture2D>(&VXTexture2D::initWithImage, image.get());
}

// Sprites, velocities and the node that draws them, placed as the peer places them.
struct Scene {
    Ref<VXNode> root;
    std::vector<VXSprite*> sprites;
    std::vector<float> vx, vy;

    explicit Scene(const SceneCase& c) {
        Ref<VXTexture2D> texture = discTexture(c.side);
        if (c.nearest) texture->setAliasTexParameters();
        root = c.drawing == Drawing::BatchNode
                   ? Ref<VXNode>(VXSpriteBatchNode::batchNodeWithTexture(texture, uint32_t(c.count)))
                   : Ref<VXNode>(VXLayer::node());
        vx.resize(size_t(c.count));
        vy.resize(size_t(c.count));
        srand(1);
        for (int i = 0; i < c.count; ++i) {
            Ref<VXSprite> s = VXSprite::spriteWithTexture(texture);
            float x = float(rand() % kWidth), y = float(rand() % kHeight);
            s->setPosition(CGPointMake(x, y));
            vx[size_t(i)] = float(rand() % 200 - 100);
            vy[size_t(i)] = float(rand() % 200 - 100);
            root->addChild(s);
            sprites.push_back(s.get());
        }
    }

    // One step of the peer's motion: move, bounce at the edges, turn by one degree.
    void step() {
        const float dt = 1.f / 60;
        for (size_t i = 0; i < sprites.size(); ++i) {
            CGPoint p = sprites[i]->position();
            p.x += vx[i] * dt;
            p.y += vy[i] * dt;
            if (p.x < 0 || p.x > kWidth) vx[i] = -vx[i];
            if (p.y < 0 || p.y > kHeight) vy[i] = -vy[i];
            sprites[i]->setPosition(p);
            sprites[i]->setRotation(std::fmod(sprites[i]->rotation() + 1.f, 360.f));
        }
    }
};

void drawScene(benchmark::State& state, SceneCase c) {
    static bool contextReady = [] {
        makeBenchContextCurrent();
        bindBenchFramebuffer(kWidth, kHeight);
        return true;
    }();
    (void)contextReady;
    Scene scene(c);
    std::vector<double> ms;
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        scene.step();
        setBenchFrameState(kWidth, kHeight);
        glClear(GL_COLOR_BUFFER_BIT);
        scene.root->visit();
        glFinish();
        ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
    }
    std::sort(ms.begin(), ms.end());
    state.counters["median_ms"] = ms.empty() ? 0 : ms[ms.size() / 2];
    state.SetItemsProcessed(int64_t(state.iterations()) * c.count);
}

void registerScenes() {
    for (Drawing drawing : {Drawing::SelfRendered, Drawing::BatchNode})
        for (bool nearest : {true, false})
            for (int side : {8, 64})
                for (int count : {1000, 10000, 50000}) {
                    std::string name = std::string(drawing == Drawing::BatchNode ? "batch" : "self") +
                                       (nearest ? "/nearest/" : "/linear/") + std::to_string(side) + "/" +
                                       std::to_string(count);
                    benchmark::RegisterBenchmark(name.c_str(), drawScene, SceneCase{drawing, nearest, side, count})
                        ->Iterations(frameCount)
                        ->Unit(benchmark::kMillisecond)
                        ->UseRealTime();
                }
}

// Takes `--frames=N` out of the arguments before the library reads them.
void readFrameCount(int& argc, char** argv) {
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--frames=", 9) == 0)
            frameCount = std::max(1, std::atoi(argv[i] + 9));
        else
            argv[kept++] = argv[i];
    }
    argc = kept;
}
}  // namespace

int main(int argc, char** argv) {
    readFrameCount(argc, argv);
    registerScenes();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
