// The cost of one frame (drawScene over nodes that draw nothing) and of one scheduler tick
// (every node with a scheduled update), for 1,000 and 10,000 nodes.
#include "engine/core/VXDirector.h"
#include "engine/core/VXNode.h"
#include "engine/core/VXScene.h"
#include "engine/core/VXScheduler.h"

#include <QGuiApplication>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QSurfaceFormat>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

namespace {
// A node whose update does nothing, so the tick measures the scheduler alone.
class IdleNode : public VXNode {
public:
    VX_NODE_FACTORY(IdleNode)
    void update(float) override {}
};

// A compatibility-profile context on an offscreen surface, made current once for the process.
bool makeOffscreenContextCurrent() {
    static int argc = 1;
    static char name[] = "frame_bench";
    static char* argv[] = {name, nullptr};
    static auto* app = new QGuiApplication(argc, argv);
    QSurfaceFormat format;
    format.setProfile(QSurfaceFormat::CompatibilityProfile);
    format.setVersion(2, 1);
    static auto* surface = new QOffscreenSurface();
    surface->setFormat(format);
    surface->create();
    static auto* context = new QOpenGLContext();
    context->setFormat(format);
    (void)app;
    return context->create() && context->makeCurrent(surface);
}

void BM_DrawScene(benchmark::State& state) {
    static bool hasGL = makeOffscreenContextCurrent();
    if (!hasGL) {
        state.SkipWithError("no GL context (run under xvfb-run)");
        return;
    }
    VXDirectorIOS* director = VXDirector::sharedDirector();
    director->reshapeProjection(CGSizeMake(480, 320));
    Ref<VXScene> scene = VXScene::node();
    for (int64_t i = 0; i < state.range(0); ++i) {
        Ref<VXNode> node = VXNode::node();
        node->setPosition(CGPointMake(static_cast<float>(i % 480), static_cast<float>(i % 320)));
        scene->addChild(node, static_cast<int>(i % 7) - 3);
    }
    director->runWithScene(scene);
    director->stopAnimation();  // frames are driven by the benchmark, not the loop
    director->drawScene();
    for (auto _ : state) director->drawScene();
    state.SetItemsProcessed(state.iterations() * state.range(0));
    director->end();
}
BENCHMARK(BM_DrawScene)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

void BM_SchedulerTick(benchmark::State& state) {
    std::vector<Ref<IdleNode>> nodes;
    VXScheduler* scheduler = VXScheduler::sharedScheduler();
    for (int64_t i = 0; i < state.range(0); ++i) {
        nodes.push_back(IdleNode::node());
        scheduler->scheduleUpdateForTarget(nodes.back().get(), 0, false);
    }
    for (auto _ : state) scheduler->tick(1.0f / 60);
    state.SetItemsProcessed(state.iterations() * state.range(0));
    VXScheduler::purgeSharedScheduler();
}
BENCHMARK(BM_SchedulerTick)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
}  // namespace

BENCHMARK_MAIN();
