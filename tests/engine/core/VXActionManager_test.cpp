/*
 * Exercises the shared action manager. Adding an action starts it at once; each update steps the
 * actions of each target in the order they were added and stops those that are done; an entry
 * retains its target while it has actions. Callbacks hooked in through RecordingAction::onStep
 * remove, add, pause or purge during the manager's walk, and the tests pin down what is stepped in
 * that frame and what is released when. Further tests cover targets whose addresses share their
 * low 32 bits, and the scheduler stepping the manager until the manager is purged.
 */
#include "engine/core/VXActionManager.h"

#include "RecordingAction.h"
#include "engine/core/VXScheduler.h"

#include <gtest/gtest.h>
#include <sys/mman.h>

#include <new>

namespace {
class ActionManagerTest : public ::testing::Test {
protected:
    void TearDown() override { VXActionManager::purgeSharedManager(); }

    VXActionManager* manager() { return VXActionManager::sharedManager(); }
    // Makes a RecordingAction that logs into the fixture's trace and adds it to target, unpaused
    // unless asked. The returned Ref lets a test set a tag or onStep while the manager keeps its
    // own reference.
    Ref<RecordingAction> run(Object* target, const std::string& name, float d = 1, bool paused = false) {
        auto a = RecordingAction::make(&log, name, d);
        manager()->addAction(a, target, paused);
        return a;
    }

    Trace log;
    Ref<Object> node = makeRef<TracedObject>();
    Ref<Object> other = makeRef<TracedObject>();
};
}  // namespace

TEST_F(ActionManagerTest, StartsOnAddStepsInOrderAndStopsFinishedActions) {
    auto a = run(node, "a", 0.5f);
    auto b = run(node, "b", 1);
    EXPECT_EQ(log, (Trace{"a start", "b start"}));
    log.clear();
    for (int i = 0; i < 3; ++i) manager()->update(0.5f);
    EXPECT_EQ(log, (Trace{"a update 0", "b update 0", "a update 1", "a stop", "b update 0.5", "b update 1", "b stop"}));
    // Stopping clears target but keeps originalTarget.
    EXPECT_EQ(a->target(), nullptr);
    EXPECT_EQ(a->originalTarget(), node.get());
    EXPECT_EQ(manager()->numberOfRunningActionsInTarget(node), 0u);
}

// The only action on target ends on the second update. Removing it drops the entry and, with it,
// the last reference to target; a later add for another target builds a new entry.
TEST_F(ActionManagerTest, EntryRetainsTargetUntilItsLastActionEndsAndIsRebuiltLater) {
    bool destroyed = false;
    Object* target = new TracedObject(&destroyed);
    run(target, "a", 0.5f);
    target->release();  // the manager's entry is now the only owner
    EXPECT_FALSE(destroyed);
    manager()->update(0.5f);
    // The first frame's dt is dropped, so this is the frame on which a reaches t = 1 and is
    // removed.
    manager()->update(0.5f);
    EXPECT_TRUE(destroyed);

    run(node, "b", 0.5f);
    EXPECT_EQ(manager()->numberOfRunningActionsInTarget(node), 1u);
    manager()->update(0.5f);
    EXPECT_EQ(log.back(), "b update 0");
}

// a's step removes every action of its own target. The test expects b to be released at once,
// while a and the target stay alive until a's step returns; after that the entry and the target
// are deleted.
TEST_F(ActionManagerTest, StopAllFromInsideAStepKeepsTheCurrentActionAndTargetAlive) {
    bool destroyed = false;
    Object* target = new TracedObject(&destroyed);
    auto a = RecordingAction::make(&log, "a", 1);
    a->logDealloc = true;
    a->onStep = [&](RecordingAction* self) {
        manager()->removeAllActionsFromTarget(self->target());
        log.push_back(destroyed ? "target gone" : "a survives its step");
    };
    manager()->addAction(a, target, false);
    a = nullptr;  // the manager holds the only reference
    run(target, "b")->logDealloc = true;
    // Now the manager's entry is the only owner of the target.
    target->release();
    log.clear();

    manager()->update(0.5f);
    // "b dealloc" happens inside removeAllActionsFromTarget, before the hook logs; "a dealloc"
    // comes only after the hook returns.
    EXPECT_EQ(log, (Trace{"a update 0", "b dealloc", "a survives its step", "a dealloc"}))
        << "b is not stepped after the stop-all, and a is released only after its step";
    EXPECT_TRUE(destroyed) << "the entry is deleted after the step";
}

// Within its step, a removes all of its target's actions and then runs a new one. "n" starts at
// once, but it is first stepped on the next frame.
TEST_F(ActionManagerTest, ActionRunAfterStopAllInsideAStepStartsNextFrame) {
    auto a = run(node, "a");
    a->onStep = [&](RecordingAction* self) {
        Object* target = self->target();
        manager()->removeAllActionsFromTarget(target);
        run(target, "n", 1);
        // Clears the hook so the next frame does not remove and re-add again.
        self->onStep = nullptr;
    };
    log.clear();
    manager()->update(0.5f);
    EXPECT_EQ(log, (Trace{"a update 0", "n start"}));
    manager()->update(0.5f);
    EXPECT_EQ(log.back(), "n update 0");
    EXPECT_EQ(manager()->numberOfRunningActionsInTarget(node), 1u);
}

// An action that removes itself in its step does not make the walk skip the next action; b is
// still stepped in the same frame.
TEST_F(ActionManagerTest, SelfRemovalStillStepsTheNextActionInTheSameFrame) {
    auto a = run(node, "a");
    run(node, "b");
    a->onStep = [&](RecordingAction* self) { manager()->removeAction(self); };
    log.clear();
    manager()->update(0.5f);
    EXPECT_EQ(log, (Trace{"a update 0", "b update 0"}));
    EXPECT_EQ(manager()->numberOfRunningActionsInTarget(node), 1u);
}

// During b's step, an earlier action on the same target and another target's whole entry are
// removed. c is still stepped, and o is never stepped.
TEST_F(ActionManagerTest, RemovingOtherActionsDuringAStepKeepsTheWalkInStep) {
    auto a = run(node, "a");
    auto b = run(node, "b");
    auto c = run(node, "c");
    run(other, "o");
    b->onStep = [&](RecordingAction*) {
        manager()->removeAction(a);                      // an earlier one: c must still run
        manager()->removeAllActionsFromTarget(other);   // a later entry, deleted at once
    };
    log.clear();
    manager()->update(0.5f);
    EXPECT_EQ(log, (Trace{"a update 0", "b update 0", "c update 0"}));
    EXPECT_EQ(manager()->numberOfRunningActionsInTarget(node), 2u);
    EXPECT_EQ(manager()->numberOfRunningActionsInTarget(other), 0u);
}

// The first add creates a paused entry. Later adds with paused = false do not unpause it; only
// resumeTarget does.
TEST_F(ActionManagerTest, PausedEntriesWaitForResumeAndKeepTheirFlag) {
    run(node, "a", 1, true);
    run(node, "b", 1, false);  // an existing paused entry ignores paused = false
    log.clear();
    manager()->update(0.5f);
    EXPECT_TRUE(log.empty());
    manager()->resumeTarget(node);
    manager()->update(0.5f);
    EXPECT_EQ(log, (Trace{"a update 0", "b update 0"}));
    manager()->pauseTarget(node);
    manager()->update(0.5f);
    // Size still 2: the paused frame stepped nothing.
    EXPECT_EQ(log.size(), 2u);
    manager()->pauseTarget(other);  // no entry: nothing happens
    manager()->resumeTarget(other);
}

// getActionByTag returns the first match in the order the actions were added, and
// removeActionByTag removes only that first match. Removing a null, unknown or never-added action,
// or an unused tag, changes nothing.
TEST_F(ActionManagerTest, TagOperationsAndRemovalsOfUnknownActions) {
    auto a = run(node, "a");
    auto b = run(node, "b");
    a->setTag(7);
    b->setTag(7);
    EXPECT_EQ(manager()->getActionByTag(7, node), a.get());
    EXPECT_EQ(manager()->getActionByTag(8, node), nullptr);
    EXPECT_EQ(manager()->getActionByTag(7, other), nullptr);

    auto neverStarted = RecordingAction::make(&log, "x", 1);
    manager()->removeAction(neverStarted);
    manager()->removeAction(nullptr);
    manager()->removeAllActionsFromTarget(nullptr);
    manager()->removeActionByTag(9, node);
    EXPECT_EQ(manager()->numberOfRunningActionsInTarget(node), 2u);

    manager()->removeActionByTag(7, node);
    EXPECT_EQ(manager()->getActionByTag(7, node), b.get());
    // The count of 1 is the test's own Ref, and the log holds no "a stop", so removal releases the
    // action without calling stop.
    EXPECT_EQ(a->retainCount(), 1u) << "removal releases without stop";
    EXPECT_EQ(log, (Trace{"a start", "b start"}));
}

// Adds made during the walk: to the entry being stepped, they run in the same frame; a new entry
// is appended and also stepped in the same frame; an add to an entry already walked starts the
// action now but steps it only on the next frame.
TEST_F(ActionManagerTest, ActionsAddedDuringTheWalkRunNowOnlyOnLaterEntries) {
    auto trigger = run(node, "t");
    run(other, "o");
    Ref<Object> fresh = makeRef<TracedObject>();
    trigger->onStep = [&](RecordingAction* self) {
        run(node, "same");    // the entry being stepped: same frame
        run(fresh, "fresh");  // a new entry at the end: same frame
        self->onStep = nullptr;
    };
    auto late = run(other, "o2");
    late->onStep = [&](RecordingAction* self) {
        run(node, "earlier");  // an entry already visited: next frame
        self->onStep = nullptr;
    };
    log.clear();
    manager()->update(0.5f);
    // t's hook adds "same" and "fresh", which start inside t's step. "same" is then stepped after
    // t in node's entry, followed by o and o2. o2's hook starts "earlier" on node, which is
    // already walked. The appended entry of fresh is stepped last.
    EXPECT_EQ(log, (Trace{"t update 0", "same start", "fresh start", "same update 0", "o update 0", "o2 update 0",
                          "earlier start", "fresh update 0"}));
}

// A step purges the shared manager while that manager is walking. update must still return, and
// sharedManager then hands out a new manager with no entries.
TEST_F(ActionManagerTest, CallbackPurgingTheManagerDuringItsWalkIsSafe) {
    auto a = run(node, "a");
    run(other, "b");
    a->onStep = [](RecordingAction*) { VXActionManager::purgeSharedManager(); };
    log.clear();
    manager()->update(0.5f);
    EXPECT_EQ(log.front(), "a update 0");
    EXPECT_EQ(VXActionManager::sharedManager()->numberOfRunningActionsInTarget(node), 0u)
        << "a fresh manager after the purge";
}

namespace {
// A target placed at a chosen address; release() then runs the destructor only.
struct PlacedTarget : Object {
    // Returns the given address without allocating; the memory belongs to the mapped region and is
    // given back by munmap.
    static void* operator new(std::size_t, void* where) { return where; }
    static void operator delete(void*) {}
};
}  // namespace

// first and second lie exactly 2^32 bytes apart, so their addresses share the low 32 bits. The
// manager still keeps two entries: separate counts, separate paused flags, and removal from one
// leaves the other.
TEST_F(ActionManagerTest, TargetsWhoseAddressesShareTheLow32BitsAreKeptApart) {
    // 2^32 plus one page, so that the second object at offset 2^32 fits inside the span; the
    // mapping adds one more page.
    const std::size_t span = (std::size_t{1} << 32) + 4096;
    // MAP_NORESERVE with an anonymous mapping lets over 4 GiB of address space be reserved while
    // only the pages touched need memory.
    void* region = mmap(nullptr, span + 4096, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    ASSERT_NE(region, MAP_FAILED);
    auto* base = static_cast<char*>(region);
    Object* first = new (base) PlacedTarget;
    Object* second = new (base + (std::size_t{1} << 32)) PlacedTarget;
    ASSERT_EQ(static_cast<uint32_t>(reinterpret_cast<uintptr_t>(first)),
              static_cast<uint32_t>(reinterpret_cast<uintptr_t>(second)));

    run(first, "a");
    // Paused, so only "a update 0" shows up after the update.
    run(second, "b", 1, true);
    EXPECT_EQ(manager()->numberOfRunningActionsInTarget(first), 1u);
    EXPECT_EQ(manager()->numberOfRunningActionsInTarget(second), 1u);
    log.clear();
    manager()->update(0.5f);
    EXPECT_EQ(log, (Trace{"a update 0"}));
    manager()->removeAllActionsFromTarget(first);
    EXPECT_EQ(manager()->numberOfRunningActionsInTarget(second), 1u);
    // Removing all actions ends the entries' hold, so the releases below bring each count to zero
    // and run the destructors before the region is unmapped.
    manager()->removeAllActions();
    first->release();
    second->release();
    munmap(region, span + 4096);
}

// Two scheduler ticks step the shared manager. Purging it lets the scheduler drop the manager,
// which frees the action, and a later tick logs nothing new.
TEST_F(ActionManagerTest, TheSchedulerStepsTheSharedManagerUntilItIsPurged) {
    auto a = run(node, "a");
    a->logDealloc = true;
    // The manager is now the only owner of a, so "a dealloc" marks the moment the manager itself
    // goes.
    a = nullptr;
    log.clear();
    VXScheduler::sharedScheduler()->tick(0.5f);
    VXScheduler::sharedScheduler()->tick(0.5f);
    EXPECT_EQ(log, (Trace{"a update 0", "a update 0.5"}));
    VXActionManager::purgeSharedManager();
    EXPECT_EQ(log.back(), "a dealloc") << "the scheduler let go of the purged manager";
    VXScheduler::sharedScheduler()->tick(0.5f);
    EXPECT_EQ(log.back(), "a dealloc");
}
