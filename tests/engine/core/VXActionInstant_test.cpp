/*
 * Tests instant callback actions: each VXCallFunc and VXCallBlock variant runs its callback as
 * soon as the manager adds it, even into a paused entry, and is then removed at the next update
 * without doing anything more. Further tests cover a callback after an interval action in a
 * sequence, a callback that removes every action of its own node in mid-sequence, and the rule
 * that copies and reverses keep the callback target alive. Callee writes each call into the
 * fixture's Trace. TearDown purges the shared manager so that actions and the targets they retain
 * do not carry over into the next test.
 */
#include "engine/core/VXActionInstant.h"

#include "RecordingAction.h"
#include "engine/core/VXActionComposite.h"
#include "engine/core/VXActionManager.h"

#include <gtest/gtest.h>

namespace {
// Callback target whose member functions only append a line to the Trace it points at; the
// destructor sets *destroyed so a test can see when the last reference to it goes away.
struct Callee : Object {
    explicit Callee(Trace* log, bool* destroyed = nullptr) : log(log), destroyed(destroyed) {}
    ~Callee() override {
        if (destroyed) *destroyed = true;
    }
    void plain() { log->push_back("plain"); }
    // Logs the class name of the node the action was started on, which is how the expected "node
    // TracedObject" line arises.
    void withNode(Object* node) { log->push_back(node ? "node " + node->className() : "node null"); }
    void withData(Object* node, void* data) {
        // Reads data as an int*, so the pointer given to VXCallFuncND must point at an int that
        // lives until the callback runs.
        log->push_back(stringWithFormat("data %s %d", node ? node->className().c_str() : "null", *static_cast<int*>(data)));
    }
    // The first test expects 3 here: the test's own Ref, the action's hold on the argument, and
    // one more kept for the length of the call.
    void withObject(Object* object) { log->push_back("object " + std::to_string(object->retainCount())); }
    // Removes all actions of stopTarget through the same shared manager that is running this
    // callback; "stopped" is logged afterwards to show that the call returned.
    void stopEverything() { VXActionManager::sharedManager()->removeAllActionsFromTarget(stopTarget); log->push_back("stopped"); }

    Trace* log;
    bool* destroyed;
    // Must be set before stopEverything runs; it stays null unless a test assigns it.
    Object* stopTarget = nullptr;
};

class InstantTest : public ::testing::Test {
protected:
    // The manager is a shared singleton, so purging it here keeps one test's entries and retained
    // targets out of the next.
    void TearDown() override { VXActionManager::purgeSharedManager(); }
    VXActionManager* manager() { return VXActionManager::sharedManager(); }

    Trace log;
    // Target of every action; being a TracedObject is why "TracedObject" appears in the callback
    // traces.
    Ref<Object> node = makeRef<TracedObject>();
};
}  // namespace

// All six actions go into a paused entry, yet each callback appears in the log during its own
// addAction. After a resume, a single update finds all six done and removes them.
TEST_F(InstantTest, CallbacksFireInsideRunEvenWhenPausedAndAreDoneNextStep) {
    auto callee = makeRef<Callee>(&log);
    int value = 42;
    manager()->addAction(VXCallFunc::actionWithTarget(callee, callfunc_selector(&Callee::plain)), node, true);
    manager()->addAction(VXCallFuncN::actionWithTarget(callee, selector<SEL_CallFuncN>(&Callee::withNode)), node, true);
    manager()->addAction(VXCallFuncND::actionWithTarget(callee, callfuncND_selector(&Callee::withData), &value), node, true);
    Ref<Object> argument = makeRef<TracedObject>();
    manager()->addAction(VXCallFuncO::actionWithTarget(callee, callfuncO_selector(&Callee::withObject), argument), node, true);
    manager()->addAction(VXCallBlock::actionWithBlock([&] { log.push_back("block"); }), node, true);
    manager()->addAction(VXCallBlockN::actionWithBlock([&](Object* n) { log.push_back(n == node.get() ? "blockN node" : "blockN ?"); }), node, true);
    // The order matches the order of the addAction calls, because each callback fires inside its
    // own add.
    EXPECT_EQ(log, (Trace{"plain", "node TracedObject", "data TracedObject 42", "object 3", "block", "blockN node"}))
        << "the object argument is retained by the action (and kept during the call)";
    EXPECT_EQ(manager()->numberOfRunningActionsInTarget(node), 6u);
    manager()->resumeTarget(node);
    // Any dt works; the test expects the six actions gone after this one step and no new log
    // lines.
    manager()->update(0.5f);
    EXPECT_EQ(manager()->numberOfRunningActionsInTarget(node), 0u);
    EXPECT_EQ(log.size(), 6u) << "an instant action does nothing at its step";
}

// A 1 s move followed by a data callback: the expected trace holds the callback exactly once,
// between two "move stop" lines, across four frames.
TEST_F(InstantTest, CallbackAfterAMoveFiresOnceWhenTheMoveEnds) {
    auto callee = makeRef<Callee>(&log);
    int value = 7;
    auto seq = VXSequence::actions({RecordingAction::make(&log, "move", 1),
                                    VXCallFuncND::actionWithTarget(callee, callfuncND_selector(&Callee::withData), &value)});
    manager()->addAction(seq, node, false);
    // The first frame's dt is dropped (see the interval tests), so the move sees 0, 0.5 and 1 on
    // the first three frames.
    for (int i = 0; i < 4; ++i) manager()->update(0.5f);
    EXPECT_EQ(log, (Trace{"move start", "move update 0", "move update 0.5", "move update 1", "move stop",
                          "data TracedObject 7", "move stop"}));
}

// The callback removes every action of the node while the sequence holding it is being stepped.
// The sequence still finishes its step and starts "b", but "other" is never stepped after the
// stop.
TEST_F(InstantTest, CallbackStoppingItsNodesActionsMidSequence) {
    auto callee = makeRef<Callee>(&log);
    callee->stopTarget = node;
    auto seq = VXSequence::actions({RecordingAction::make(&log, "a", 1),
                                    VXCallFunc::actionWithTarget(callee, callfunc_selector(&Callee::stopEverything)),
                                    RecordingAction::make(&log, "b", 1)});
    manager()->addAction(seq, node, false);
    auto other = RecordingAction::make(&log, "other", 5);
    manager()->addAction(other, node, false);
    // After this the manager holds the only reference to the sequence, so the trace also shows
    // that the sequence survives removing itself.
    seq = nullptr;
    // Drops the "a start" and "other start" lines logged by addAction.
    log.clear();
    for (int i = 0; i < 4; ++i) manager()->update(0.5f);
    // "other" lasts 5 s, so the 0.5 s counted on the second frame gives 0.5 / 5 = 0.1.
    EXPECT_EQ(log, (Trace{"a start", "a update 0", "other update 0", "a update 0.5", "other update 0.1", "a update 1",
                          "a stop", "stopped", "a stop", "b start", "b update 0"}))
        << "the sequence finishes its step; the other action is not stepped after the stop";
    EXPECT_EQ(manager()->numberOfRunningActionsInTarget(node), 0u);
    // A count of 1 means only the test's Ref is left; the manager has let go of "other".
    EXPECT_EQ(other->retainCount(), 1u);
}

TEST_F(InstantTest, CopiesKeepTheCallbackTargetAliveAndReversesAreCopies) {
    bool destroyed = false;
    Object* callee = new Callee(&log, &destroyed);
    auto original = VXCallFunc::actionWithTarget(callee, callfunc_selector(&Callee::plain));
    // From here on, the actions are the only owners of callee.
    callee->release();
    auto copy = refCast<VXCallFunc>(original->copy());
    auto reverse = refCast<VXCallFunc>(original->reverse());
    ASSERT_TRUE(copy);
    ASSERT_TRUE(reverse);
    original = nullptr;
    reverse = nullptr;
    // The copy still holds callee after the original and the reverse are gone.
    EXPECT_FALSE(destroyed);
    EXPECT_EQ(copy->targetCallback(), callee);
    copy->execute();
    EXPECT_EQ(log, Trace{"plain"});
    // The description holds the target's class name followed by " | selector = ".
    EXPECT_NE(copy->description().find("Callee | selector = "), std::string::npos) << copy->description();
    copy = nullptr;
    // Dropping the last action that held callee destroys it.
    EXPECT_TRUE(destroyed);

    int value = 3;
    // The temporary Ref leaves the action as the Callee's only owner.
    auto nd = VXCallFuncND::actionWithTarget(makeRef<Callee>(&log), callfuncND_selector(&Callee::withData), &value);
    auto ndCopy = refCast<VXCallFuncND>(nd->copy());
    ASSERT_TRUE(ndCopy);
    // startWithTarget alone runs the callback; no manager takes part.
    ndCopy->startWithTarget(node);
    EXPECT_EQ(log.back(), "data TracedObject 3");
    auto block = VXCallBlockN::actionWithBlock([&](Object* n) { log.push_back(n ? "n" : "null"); });
    // The copy of a block action calls the same lambda and passes it the node it was started on.
    block->copy()->startWithTarget(node);
    EXPECT_EQ(log.back(), "n");
}
