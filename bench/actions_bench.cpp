// The action manager's cost per frame: N nodes, each running a sequence of a move and a turn
// (repeated, so that every frame of the measurement steps the same number of actions).
#include "engine/core/VXAction.h"
#include "engine/core/VXActionComposite.h"
#include "engine/core/VXActionManager.h"
#include "engine/core/VXActionProperty.h"
#include "engine/core/VXNode.h"
#include "platform/AutoreleasePool.h"

#include <benchmark/benchmark.h>

#include <vector>

static void BM_ActionManagerFrame(benchmark::State& state) {
    AutoreleasePool pool;
    auto* manager = VXActionManager::sharedManager();
    std::vector<Ref<VXNode>> nodes;
    const auto count = static_cast<int>(state.range(0));
    for (int i = 0; i < count; ++i) {
        Ref<VXNode> node = VXNode::node();
        auto seq = VXSequence::actions({VXMoveBy::actionWithDuration(0.5f, CGPointMake(10, 0)),
                                        VXRotateBy::actionWithDuration(0.5f, 90)});
        manager->addAction(VXRepeatForever::actionWithAction(refCast<VXActionInterval>(seq)), node, false);
        nodes.push_back(node);
    }
    for (auto _ : state) manager->update(1.0f / 60);
    state.SetItemsProcessed(state.iterations() * count);
    state.counters["nodes"] = count;
    VXActionManager::purgeSharedManager();
}
BENCHMARK(BM_ActionManagerFrame)->Arg(10000)->Unit(benchmark::kMicrosecond);

// The same nodes each running one sequence that ends: the cost of a frame in which every
// node's sequence finishes and its entry is deleted, then rebuilt for the next round.
static void BM_ActionManagerRunAndFinish(benchmark::State& state) {
    AutoreleasePool pool;
    auto* manager = VXActionManager::sharedManager();
    std::vector<Ref<VXNode>> nodes;
    const auto count = static_cast<int>(state.range(0));
    for (int i = 0; i < count; ++i) nodes.push_back(VXNode::node());
    for (auto _ : state) {
        for (auto& node : nodes)
            manager->addAction(VXSequence::actions({VXMoveBy::actionWithDuration(0, CGPointMake(1, 0)),
                                                    VXRotateBy::actionWithDuration(0, 1)}),
                               node, false);
        manager->update(1.0f / 60);  // first step: t = 0
        manager->update(1.0f / 60);  // second step: done, removed
    }
    state.SetItemsProcessed(state.iterations() * count);
    VXActionManager::purgeSharedManager();
}
BENCHMARK(BM_ActionManagerRunAndFinish)->Arg(10000)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
