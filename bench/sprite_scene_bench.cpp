// The engine's side of the sprite comparison (scripts/sprite_scene_compare.sh): the scene of
// bench/SpriteScene.h, N sprites of one SIDE x SIDE disc texture moving, bouncing and turning in
// a 960 x 640 frame; the frame is cleared, drawn and finished (glFinish). Two ways to draw it:
// self-rendered sprites as children of a layer, and the sprites of one batch node. Textures
// sample nearest or linear (the engine's default); bench/sfml draws the same with SFML.
//
// Each benchmark is one run of FRAMES frames (default 100, `--frames=N`); its counter
// `median_ms` is the median frame time. Run under a display (xvfb-run on a headless machine):
//   xvfb-run -a build/bench/bin/sprite_scene_bench --benchmark_filter='self/nearest/8/10000$'
#include "bench/BenchGL.h"
#include "bench/SpriteScene.h"
#include "engine/core/VXLayer.h"
#include "engine/core/VXSprite.h"
#include "engine/core/VXSpriteBatchNode.h"
#include "platform/Image.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {
using spritescene::kHeight;
using spritescene::kWidth;
int frameCount = 100;

enum class Drawing { SelfRendered, BatchNode };

struct SceneCase {
    Drawing drawing;
    bool nearest;
    int side;
    int count;
};

Ref<VXTexture2D> discTexture(int side) {
    Ref<Image> image = Image::imageWithRGBA(unsigned(side), unsigned(side), spritescene::discPixels(side));
    return create<VXTexture2D>(&VXTexture2D::initWithImage, image.get());
}

// The scene's sprites and the node that draws them.
struct Scene {
    Ref<VXNode> root;
    std::vector<VXSprite*> sprites;
    spritescene::Motion motion;

    explicit Scene(const SceneCase& c) : motion(c.count) {
        Ref<VXTexture2D> texture = discTexture(c.side);
        if (c.nearest) texture->setAliasTexParameters();
        root = c.drawing == Drawing::BatchNode
                   ? Ref<VXNode>(VXSpriteBatchNode::batchNodeWithTexture(texture, uint32_t(c.count)))
                   : Ref<VXNode>(VXLayer::node());
        for (int i = 0; i < c.count; ++i) {
            Ref<VXSprite> s = VXSprite::spriteWithTexture(texture);
            root->addChild(s);
            sprites.push_back(s.get());
        }
        place();
    }

    void step() {
        motion.step();
        place();
    }

    void place() {
        for (size_t i = 0; i < sprites.size(); ++i) {
            sprites[i]->setPosition(CGPointMake(motion.x[i], motion.y[i]));
            sprites[i]->setRotation(motion.rotation[i]);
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
