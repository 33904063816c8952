/*
 * Tests NotificationCenter, where an observer is an address registered under a name and an
 * optional sender. An empty name matches every notification, and a sender limits delivery to posts
 * from that object. Posts reach matching observers in registration order and pass on the object
 * and userInfo. Observers may be added or removed while a post runs, and both the running callback
 * and the posted object stay alive until delivery ends.
 */
#include "platform/NotificationCenter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct Token : Object {};

class NotificationCenterTest : public ::testing::Test {
protected:
    NotificationCenter center;
    std::vector<std::string> calls;
    int a = 0, b = 0, c = 0;  // observer identities

    NotificationCenter::Callback record(const std::string& label) {
        return [this, label](const Notification& n) { calls.push_back(label + ":" + n.name); };
    }
};

TEST_F(NotificationCenterTest, DeliversByNameAndSenderInRegistrationOrder) {
    Ref<Token> t1 = makeRef<Token>(), t2 = makeRef<Token>();
    center.addObserver(&a, "rest", record("a"));
    center.addObserver(&b, "rest", record("b"), t1.get());
    // The empty name makes c hear every post, including "other".
    center.addObserver(&c, "", record("c"));
    // b is bound to sender t1, so this post from t2 skips it.
    center.postNotification("rest", t2.get());
    center.postNotification("rest", t1.get());
    center.postNotification("other");
    EXPECT_EQ(calls, (std::vector<std::string>{"a:rest", "c:rest", "a:rest", "b:rest", "c:rest", "c:other"}));
}

TEST_F(NotificationCenterTest, PassesObjectAndUserInfo) {
    Ref<Token> token = makeRef<Token>();
    Notification seen;
    center.addObserver(&a, "Box_Index_Notification", [&](const Notification& n) { seen = n; });
    center.postNotification("Box_Index_Notification", token.get(), Value::Dictionary{{"from_flag", "about"}});
    EXPECT_EQ(seen.object.get(), token.get());
    EXPECT_EQ(seen.userInfo["from_flag"].asString(), "about");
}

TEST_F(NotificationCenterTest, RemovesByObserverAndByName) {
    center.addObserver(&a, "x", record("a"));
    center.addObserver(&a, "y", record("a"));
    center.addObserver(&b, "x", record("b"));
    // Removing with a name drops only that registration; removing without a name drops every
    // registration of the observer, leaving b's in place.
    center.removeObserver(&a, "x");
    center.postNotification("x");
    center.postNotification("y");
    center.removeObserver(&a);
    center.postNotification("y");
    EXPECT_EQ(calls, (std::vector<std::string>{"b:x", "a:y"}));
    EXPECT_EQ(center.observerCount(), 1u);
}

TEST_F(NotificationCenterTest, ObserversMayChangeTheListWhileAPostRuns) {
    // a removes itself and b; c is added during the post and only hears the next one.
    center.addObserver(&a, "n", [&](const Notification& n) {
        calls.push_back("a");
        center.removeObserver(&a);
        center.removeObserver(&b);
        center.addObserver(&c, "n", record("c"));
    });
    center.addObserver(&b, "n", record("b"));
    center.postNotification("n");
    // The first post reached only a; the second reaches c, not the removed a or b.
    center.postNotification("n");
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "c:n"}));
}

TEST_F(NotificationCenterTest, ARemovedCallbackStaysAliveUntilItReturns) {
    auto owned = std::make_shared<std::string>("captured state");
    std::string seen;
    center.addObserver(&a, "n", [&, owned](const Notification&) {
        center.removeObserver(&a);  // destroys the registration holding this very closure
        seen = *owned;
    });
    // After reset the closure holds the only reference to the string, so the read inside the
    // callback depends on the closure outliving its removed registration until it returns.
    owned.reset();
    center.postNotification("n");
    EXPECT_EQ(seen, "captured state");
}

TEST_F(NotificationCenterTest, KeepsThePostedObjectAliveWhileDelivering) {
    struct Tracked : Object {
        bool* gone;
        explicit Tracked(bool* g) : gone(g) {}
        ~Tracked() override { *gone = true; }
    };
    // goneInSecond starts true, so the check fails unless b ran and saw the object still alive.
    bool gone = false, goneInSecond = true;
    Ref<Tracked> holder = makeRef<Tracked>(&gone);
    Tracked* raw = holder.get();
    center.addObserver(&a, "n", [&](const Notification&) { holder = nullptr; });  // drops the poster's reference
    center.addObserver(&b, "n", [&](const Notification&) { goneInSecond = gone; });
    center.postNotification("n", raw);
    EXPECT_FALSE(goneInSecond);
    // Once the post ends the center's reference is gone too, and the object is destroyed.
    EXPECT_TRUE(gone);
}

// defaultCenter answers the same instance on every call.
TEST(DefaultCenter, IsOneInstance) { EXPECT_EQ(&NotificationCenter::defaultCenter(), &NotificationCenter::defaultCenter()); }

}  // namespace
