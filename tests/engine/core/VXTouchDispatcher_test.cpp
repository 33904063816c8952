/*
 * Checks how VXTouchDispatcher offers touches to targeted and standard delegates: ordering by
 * priority, claims, swallowing, enabled phase bits, removal, priority changes, edits made during a
 * dispatch, and how long a delegate is kept alive. Recorder serves as both kinds of delegate and
 * appends each call it receives to the shared calls log. Each test registers recorders on its own
 * dispatcher, sends touch phases, and compares the log with the expected order.
 */
#include "engine/core/VXTouchDispatcher.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {
// Shared by every Recorder; SetUp clears it, and tests also clear it after registering so that
// only dispatch calls are compared.
std::vector<std::string> calls;

/// A delegate of both kinds that logs every call as "name.phase" ("name.phase(n)" for sets).
class Recorder : public Object, public VXTargetedTouchDelegate, public VXStandardTouchDelegate {
public:
    Recorder(std::string name, bool claims) : name_(std::move(name)), claims_(claims) {}
    // Sets the test's flag when the last reference goes, so a test can see exactly when a delegate
    // is destroyed.
    ~Recorder() override {
        if (destroyed_) *destroyed_ = true;
    }

    bool vxTouchBegan(UITouch* touch, UIEvent* event) override {
        log("began");
        if (onBegan) onBegan(touch, event);
        // Claims a touch only if built to claim and, when onlyClaim is set, only that touch; a
        // false result means later phases of that touch are not sent to this delegate.
        return claims_ && (!onlyClaim || touch == onlyClaim);
    }
    void vxTouchMoved(UITouch*, UIEvent*) override { log("moved"); }
    void vxTouchEnded(UITouch*, UIEvent*) override { log("ended"); }
    void vxTouchCancelled(UITouch*, UIEvent*) override { log("cancelled"); }
    void vxTouchesBegan(const UITouchSet& t, UIEvent*) override { log("began", t.count()); }
    void vxTouchesMoved(const UITouchSet& t, UIEvent*) override { log("moved", t.count()); }
    void vxTouchesEnded(const UITouchSet& t, UIEvent*) override { log("ended", t.count()); }
    void vxTouchesCancelled(const UITouchSet& t, UIEvent*) override { log("cancelled", t.count()); }

    std::function<void(UITouch*, UIEvent*)> onBegan;
    UITouch* onlyClaim = nullptr;  // when set, the one touch it claims
    bool* destroyed_ = nullptr;
    std::string name_;

private:
    void log(const char* phase) { calls.push_back(name_ + "." + phase); }
    void log(const char* phase, std::size_t n) { calls.push_back(name_ + "." + phase + "(" + std::to_string(n) + ")"); }
    bool claims_;
};

// Every touch has the same position, but each call makes a distinct object that can be claimed on
// its own.
Ref<UITouch> newTouch() { return makeRef<UITouch>(nullptr, CGPointMake(1, 2), CGPointMake(1, 2), 0.0, 1); }

UITouchSet setOf(std::initializer_list<UITouch*> touches) {
    UITouchSet s;
    for (UITouch* t : touches) s.addObject(t);
    return s;
}

class TouchDispatcherTest : public ::testing::Test {
protected:
    void SetUp() override { calls.clear(); }

    // The local Ref is released on return, so the raw pointer stays valid only while the
    // dispatcher still holds the delegate.
    Recorder* targeted(const std::string& name, int priority, bool swallows, bool claims = true) {
        Ref<Recorder> r = makeRef<Recorder>(name, claims);
        dispatcher->addTargetedDelegate(r.get(), priority, swallows);
        return r.get();  // the handler keeps it alive
    }
    Recorder* standard(const std::string& name, int priority) {
        Ref<Recorder> r = makeRef<Recorder>(name, false);
        dispatcher->addStandardDelegate(r.get(), priority);
        return r.get();
    }
    /// Sends the phases of one touch: began, moved, ended.
    void tap(UITouch* touch) {
        // The three phases share one set and one event, as one touch's life would.
        UITouchSet set = setOf({touch});
        Ref<UIEvent> event = makeRef<UIEvent>(0.0, set);
        dispatcher->touchesBegan(set, event);
        dispatcher->touchesMoved(set, event);
        dispatcher->touchesEnded(set, event);
    }
    // Sends began with no event; the dispatcher must accept a null event.
    void began(std::initializer_list<UITouch*> touches) { dispatcher->touchesBegan(setOf(touches), nullptr); }

    // Each test gets its own dispatcher rather than the shared one, so registrations never leak
    // between tests.
    Ref<VXTouchDispatcher> dispatcher = makeRef<VXTouchDispatcher>();
};

using Calls = std::vector<std::string>;

TEST_F(TouchDispatcherTest, HandlersAreOfferedTouchesByPriorityAndClaimsAndSwallowingDecideWhoFollows) {
    struct Reg {
        const char* name;
        bool isTargeted;
        int priority;
        bool swallows;
        bool claims;
    };
    // In the last case N5 (-5), Z (0) and P1 (1) are offered began in ascending priority; Z does
    // not claim, so only N5 and P1 see moved and ended.
    struct Case {
        const char* what;
        std::vector<Reg> regs;  // in registration order
        Calls expected;         // for began, moved, ended of one touch
    } cases[] = {
        {"equal priorities: the later one first; two non-swallowing claimers both follow",
         {{"A", true, 0, false, true}, {"B", true, 0, false, true}},
         {"B.began", "A.began", "B.moved", "A.moved", "B.ended", "A.ended"}},
        {"a swallowing claimer at -128 hides the touch from everyone else in every phase",
         {{"C", true, 0, false, true}, {"S", false, 0, false, false}, {"M", true, -128, true, true}},
         {"M.began", "M.moved", "M.ended"}},
        {"a delegate that does not claim gets no later phases; standard handlers get the whole set",
         {{"A", true, 0, false, false}, {"B", true, 1, true, true}, {"S", false, 0, false, false}},
         {"A.began", "B.began", "B.moved", "B.ended"}},
        {"a non-swallowing claimer leaves the touch to standard handlers",
         {{"A", true, 0, false, true}, {"S", false, 0, false, false}},
         {"A.began", "S.began(1)", "A.moved", "S.moved(1)", "A.ended", "S.ended(1)"}},
        {"ascending priority across lists of mixed registration order",
         {{"P1", true, 1, false, true}, {"N5", true, -5, false, true}, {"Z", true, 0, false, false}},
         {"N5.began", "Z.began", "P1.began", "N5.moved", "P1.moved", "N5.ended", "P1.ended"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh dispatcher for each case so earlier registrations do not carry over.
        dispatcher = makeRef<VXTouchDispatcher>();
        for (const Reg& r : c.regs) {
            if (r.isTargeted) targeted(r.name, r.priority, r.swallows, r.claims);
            else standard(r.name, r.priority);
        }
        calls.clear();
        Ref<UITouch> touch = newTouch();
        tap(touch);
        EXPECT_EQ(calls, c.expected);
        // After ended, no handler may still hold a claim on the touch.
        for (const auto& h : dispatcher->targetedHandlers()) EXPECT_TRUE(h->claimedTouches().empty());
    }
}

TEST_F(TouchDispatcherTest, CancelledEndsAClaimLikeEnded) {
    Recorder* a = targeted("A", 0, false);
    Ref<UITouch> touch = newTouch();
    began({touch});
    dispatcher->touchesCancelled(setOf({touch}), nullptr);
    // The claim ended with cancel, so this moved reaches nobody, while A stays registered.
    dispatcher->touchesMoved(setOf({touch}), nullptr);
    EXPECT_EQ(calls, (Calls{"A.began", "A.cancelled"}));
    EXPECT_FALSE(dispatcher->findHandler(a) == nullptr);
    EXPECT_TRUE(dispatcher->targetedHandlers()[0]->claimedTouches().empty());
}

TEST_F(TouchDispatcherTest, SwallowingTakesOnlyTheClaimedTouchesFromTheStandardSet) {
    Ref<UITouch> mine = newTouch(), other = newTouch();
    // T claims only mine and swallows it, so S gets a set of one touch, other.
    targeted("T", 0, true)->onlyClaim = mine.get();
    standard("S", 0);
    UITouchSet both = setOf({mine, other});
    dispatcher->touchesBegan(both, nullptr);
    dispatcher->touchesEnded(both, nullptr);
    // T is offered both touches at began, but only the one it claimed at ended.
    EXPECT_EQ(calls, (Calls{"T.began", "T.began", "S.began(1)", "T.ended", "S.ended(1)"}));
    EXPECT_EQ(both.count(), 2u) << "the caller's set is never changed";
}

TEST_F(TouchDispatcherTest, APhaseWithoutItsBitIsNotCalledButStillSwallowed) {
    targeted("Low", 0, false);
    targeted("High", -1, true);
    // Handler 0 is High because lower priorities sort first; with only began and ended enabled its
    // moved is skipped, yet the touch stays swallowed, so Low sees no phase.
    dispatcher->targetedHandlers()[0]->setEnabledSelectors(kVXTouchSelectorBeganBit | kVXTouchSelectorEndedBit);
    calls.clear();
    Ref<UITouch> touch = newTouch();
    tap(touch);
    EXPECT_EQ(calls, (Calls{"High.began", "High.ended"}));
}

TEST_F(TouchDispatcherTest, RemovingDelegatesLeavesOthersAndToleratesUnknownOnes) {
    Recorder* a = targeted("A", 0, false);
    Ref<Recorder> twice = makeRef<Recorder>("T", true);
    // A delegate added twice gets two targeted handlers, and one standard handler below, so A plus
    // these make three.
    dispatcher->addTargetedDelegate(twice.get(), 0, false);
    dispatcher->addTargetedDelegate(twice.get(), 0, false);
    dispatcher->addStandardDelegate(twice.get(), 0);
    Ref<Recorder> stranger = makeRef<Recorder>("X", true);

    // Removing null or a delegate never registered changes nothing.
    dispatcher->removeDelegate(nullptr);
    dispatcher->removeDelegate(stranger.get());
    EXPECT_EQ(dispatcher->targetedHandlers().size(), 3u);

    dispatcher->removeDelegate(twice.get());  // one handler from each list
    ASSERT_EQ(dispatcher->targetedHandlers().size(), 2u);
    EXPECT_TRUE(dispatcher->standardHandlers().empty());
    Ref<UITouch> touch = newTouch();
    began({touch});
    // The remaining T handler was registered after A at equal priority, so it is offered the touch
    // first.
    EXPECT_EQ(calls, (Calls{"T.began", "A.began"}));

    dispatcher->removeAllDelegates();
    EXPECT_TRUE(dispatcher->targetedHandlers().empty());
    (void)a;
}

TEST_F(TouchDispatcherTest, SetPriorityMovesTheHandlerAndKeepsTheOrderAmongEquals) {
    Recorder* a = targeted("A", 0, false);
    targeted("B", 0, false);
    targeted("C", 0, false);
    // Registration order A, B, C at equal priority gives C, B, A, since later registrations come
    // first.
    dispatcher->setPriority(5, a);
    dispatcher->setPriority(0, a);  // back among equals: a stable sort keeps it last
    std::vector<std::string> order;
    // Reads each handler's delegate back as a Recorder to collect the names in dispatch order.
    for (const auto& h : dispatcher->targetedHandlers()) order.push_back(static_cast<Recorder*>(h->delegate())->name_);
    EXPECT_EQ(order, (Calls{"C", "B", "A"}));
}

TEST_F(TouchDispatcherTest, ChangesMadeDuringADispatchTakeEffectAfterItInTheOrderAsked) {
    Ref<UITouch> t1 = newTouch(), t2 = newTouch();

    // A delegate that removes itself is still offered the rest of the event, then nothing.
    Recorder* self = targeted("Self", 0, false, false);
    // The removal is deferred, so Self still gets began for t2 in the same event and is gone
    // afterwards.
    self->onBegan = [&](UITouch*, UIEvent*) { dispatcher->removeDelegate(self); };
    began({t1, t2});
    EXPECT_EQ(calls, (Calls{"Self.began", "Self.began"}));
    EXPECT_TRUE(dispatcher->targetedHandlers().empty());

    // One added during began does not see the touch being dispatched, but sees the next one.
    calls.clear();
    Recorder* host = targeted("Host", 0, false, false);
    Ref<Recorder> late = makeRef<Recorder>("Late", false);
    host->onBegan = [&](UITouch*, UIEvent*) {
        // Added during t1's dispatch at -1, Late is not offered t1 but is offered t2 before Host.
        dispatcher->addTargetedDelegate(late.get(), -1, false);
        host->onBegan = nullptr;
    };
    began({t1});
    began({t2});
    EXPECT_EQ(calls, (Calls{"Host.began", "Late.began", "Host.began"}));

    // Removed and added again in one event: registered once. Added and removed again: not at all.
    Ref<Recorder> cycled = makeRef<Recorder>("Cycled", false);
    Ref<Recorder> passing = makeRef<Recorder>("Passing", false);
    // Cycled is registered after Host at the same priority, so it is offered touches before Host.
    dispatcher->addTargetedDelegate(cycled.get(), 0, false);
    host->onBegan = [&](UITouch*, UIEvent*) {
        dispatcher->removeDelegate(cycled.get());
        dispatcher->addTargetedDelegate(cycled.get(), 0, false);
        dispatcher->addTargetedDelegate(passing.get(), 0, false);
        dispatcher->removeDelegate(passing.get());
        host->onBegan = nullptr;
    };
    began({t1});
    int cycledCount = 0;
    for (const auto& h : dispatcher->targetedHandlers()) {
        EXPECT_NE(h->delegate(), passing.get());
        cycledCount += h->delegate() == cycled.get();
    }
    EXPECT_EQ(cycledCount, 1);
    // A retain count of 1 means only the local Ref holds Passing, so the cancelled addition kept
    // no reference.
    EXPECT_EQ(passing->retainCount(), 1u) << "nothing keeps the passing delegate";

    // Removing everything during a dispatch lets the event finish first.
    calls.clear();
    host->onBegan = [&](UITouch*, UIEvent*) { dispatcher->removeAllDelegates(); };
    began({t1});
    // Late (-1), then Cycled and Host at 0 with the later registration first; the removal is
    // applied once the event is over.
    EXPECT_EQ(calls, (Calls{"Late.began", "Cycled.began", "Host.began"}));
    EXPECT_TRUE(dispatcher->targetedHandlers().empty());
}

TEST_F(TouchDispatcherTest, PriorityChangedDuringADispatchSortsAfterIt) {
    Recorder* a = targeted("A", 0, false, false);
    targeted("B", 0, false, false);
    // Handler 0 is B, registered later at equal priority; its began moves A to -1 during the
    // dispatch.
    Recorder* b = static_cast<Recorder*>(dispatcher->targetedHandlers()[0]->delegate());
    b->onBegan = [&](UITouch*, UIEvent*) { dispatcher->setPriority(-1, a); };
    Ref<UITouch> touch = newTouch();
    began({touch});
    // The new order applies from the next event, so A comes first only in the second began.
    EXPECT_EQ(calls, (Calls{"B.began", "A.began"})) << "each handler offered the touch once";
    b->onBegan = nullptr;
    calls.clear();
    began({touch});
    EXPECT_EQ(calls, (Calls{"A.began", "B.began"}));
}

TEST_F(TouchDispatcherTest, ADelegateThatLosesItsLastOwnerDuringItsCallLivesUntilTheDispatchEnds) {
    // A node held by its parent removes itself from the parent in its touch method; leaving the
    // scene unregisters it. The handler keeps it alive until the dispatch is over.
    bool destroyed = false;
    // The vector stands for the parent and holds the only reference to the node.
    std::vector<Ref<Recorder>> parent{makeRef<Recorder>("Node", true)};
    Recorder* node = parent[0].get();
    node->destroyed_ = &destroyed;
    dispatcher->addTargetedDelegate(node, 0, true);
    standard("S", 0);
    node->onBegan = [&](UITouch*, UIEvent*) {
        parent.clear();                    // removed from its parent
        dispatcher->removeDelegate(node);  // its exit unregisters it
        node->name_ = "Gone";              // still safe to use itself
    };
    Ref<UITouch> t1 = newTouch(), t2 = newTouch();
    began({t1, t2});
    // The node is destroyed once the dispatch has finished, not in the middle of its own call.
    EXPECT_TRUE(destroyed);
    // The second touch is logged under the new name, and the node swallowed both touches, so S
    // gets no call.
    EXPECT_EQ(calls, (Calls{"Node.began", "Gone.began"})) << "both touches swallowed, the standard set is empty";
}

TEST_F(TouchDispatcherTest, WhileDispatchingIsOffEveryEventIsDropped) {
    targeted("A", 0, false);
    standard("S", 0);
    Ref<UITouch> claimed = newTouch();
    began({claimed});
    calls.clear();
    dispatcher->setDispatchEvents(false);
    Ref<UITouch> touch = newTouch();
    tap(touch);
    // With dispatching off, even the end of a claimed touch is dropped, so A's claim stays in
    // place.
    dispatcher->touchesEnded(setOf({claimed}), nullptr);
    EXPECT_TRUE(calls.empty());
    EXPECT_TRUE(dispatcher->targetedHandlers()[0]->claimedTouches().containsObject(claimed));

    dispatcher->setDispatchEvents(true);
    dispatcher->touchesEnded(setOf({claimed}), nullptr);
    // Once dispatching is back on, the pending ended reaches A and, since A does not swallow, S
    // with a set of one.
    EXPECT_EQ(calls, (Calls{"A.ended", "S.ended(1)"}));
}

TEST_F(TouchDispatcherTest, SharedDispatcherIsOneObjectDispatchingFromTheStart) {
    VXTouchDispatcher* shared = VXTouchDispatcher::sharedDispatcher();
    EXPECT_EQ(shared, VXTouchDispatcher::sharedDispatcher());
    EXPECT_TRUE(shared->dispatchEvents());
}
}  // namespace
