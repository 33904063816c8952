/*
 * Unit tests, run without GL, for VXNode's child list, life cycle, scheduling, actions and
 * transforms. LifeNode appends enter, finish, exit, cleanup and update events to a per-test log.
 * Engine log lines reach the fixture through a process-wide sink that writes into the vector
 * logLines points at. SetUp installs the sink, and TearDown removes it and purges the shared
 * action manager and scheduler, so no schedule or action carries over into the next test.
 */
#include "engine/core/VXNode.h"

#include "engine/core/VXAction.h"
#include "engine/core/VXActionManager.h"
#include "engine/core/VXDirector.h"
#include "engine/core/VXScheduler.h"
#include "platform/Log.h"
#include "tests/engine/core/LifeCycleLog.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {
using Log = std::vector<std::string>;
// Global so that captureLog, a plain function, can reach the current fixture's vector; while it is
// null, lines are dropped.
Log* logLines = nullptr;
void captureLog(const std::string& line) {
    if (logLines) logLines->push_back(line);
}

// Logs its life cycle and its updates.
class LifeNode : public LifeCycleLogger<VXNode> {
public:
    static Ref<LifeNode> make(Log* log, std::string name, int z = 0) {
        auto n = create<LifeNode>(&LifeNode::init);
        n->setLog(log, std::move(name));
        // Sets the z order before the node has a parent.
        n->_setZOrder(z);
        return n;
    }
    void update(float dt) override { log_->push_back(name_ + ":update"); }
    // True only when all three transform caches are flagged at once. Tests compute both transforms
    // first, so a false result then shows a setter left the caches clean.
    bool dirty() const { return isTransformDirty_ && isInverseDirty_ && isTransformGLDirty_; }
};

// An action that never ends and counts its steps.
class CountingAction : public VXAction {
public:
    // Never finishing keeps the action with the manager, so each tick steps it once while the node
    // runs.
    bool isDone() const override { return false; }
    void step(float) override { ++steps; }
    int steps = 0;
};

class NodeTest : public ::testing::Test {
protected:
    void SetUp() override {
        logLines = &logged;
        setLogSink(captureLog);
    }
    void TearDown() override {
        setLogSink(nullptr);
        logLines = nullptr;
        // Both managers are shared singletons; purging stops nodes scheduled in one test from
        // being ticked in the next.
        VXActionManager::purgeSharedManager();
        VXScheduler::purgeSharedScheduler();
    }
    std::vector<std::string> childNames(VXNode* parent) {
        std::vector<std::string> names;
        // Lists the names of the children in their stored order; every child must be a LifeNode.
        for (auto* child : parent->children()->objects<LifeNode>()) names.push_back(child->name());
        return names;
    }
    void tick(float dt) {
        VXScheduler::sharedScheduler()->tick(dt);
    }
    Log log, logged;
};
}  // namespace

TEST_F(NodeTest, ChildrenStaySortedByZWithInsertionOrderAmongEquals) {
    struct Case {
        std::vector<int> zs;
        std::vector<std::string> order;
    };
    // First case: child 3 has z -1 and goes first, and the z 0 children keep their insertion order
    // 0, 1, 2, 4. Second case: the two z 5 children stay in insertion order, 1 before 3.
    Case cases[] = {
        {{0, 0, 0, -1, 0}, {"3", "0", "1", "2", "4"}},
        {{1, 5, 9, 5}, {"0", "1", "3", "2"}},
        {{3, 2, 1}, {"2", "1", "0"}},
    };
    for (const Case& c : cases) {
        auto parent = VXNode::node();
        for (size_t i = 0; i < c.zs.size(); ++i) parent->addChild(LifeNode::make(&log, std::to_string(i)), c.zs[i]);
        EXPECT_EQ(childNames(parent), c.order);
    }
}

TEST_F(NodeTest, ReorderMovesAChildBehindItsNewEquals) {
    auto parent = VXNode::node();
    auto a = LifeNode::make(&log, "a"), b = LifeNode::make(&log, "b"), c = LifeNode::make(&log, "c");
    parent->addChild(a, 0);
    parent->addChild(b, 0);
    parent->addChild(c, 1);
    // Reordering to the same z still moves a behind b, its equal.
    parent->reorderChild(a, 0);
    EXPECT_EQ(childNames(parent), (std::vector<std::string>{"b", "a", "c"}));
    parent->reorderChild(c, -2);
    EXPECT_EQ(childNames(parent), (std::vector<std::string>{"c", "b", "a"}));
    EXPECT_EQ(c->zOrder(), -2);
}

TEST_F(NodeTest, BadHierarchyRequestsAreRefusedWithALogAndNoChange) {
    auto root = LifeNode::make(&log, "root");
    auto child = LifeNode::make(&log, "child");
    auto grandchild = LifeNode::make(&log, "grandchild");
    auto other = VXNode::node();
    root->addChild(child);
    child->addChild(grandchild);
    struct Case {
        const char* what;
        std::function<void()> request;
    };
    // The null-child request passes z 0 and tag 1. Each request must log exactly one line, and
    // together they must leave the tree as before.
    Case cases[] = {
        {"null child", [&] { root->addChild(nullptr, 0, 1); }},
        {"already parented", [&] { other->addChild(grandchild); }},
        {"itself", [&] { root->addChild(root); }},
        {"an ancestor", [&] { grandchild->addChild(root); }},
        {"reorder a non-child", [&] { root->reorderChild(grandchild, 4); }},
        {"reorder null", [&] { root->reorderChild(nullptr, 4); }},
    };
    for (const Case& c : cases) {
        logged.clear();
        c.request();
        EXPECT_EQ(logged.size(), 1u) << c.what;
    }
    EXPECT_EQ(root->childrenCount(), 1u);
    EXPECT_EQ(child->childrenCount(), 1u);
    EXPECT_EQ(grandchild->parent(), child.get());
    EXPECT_EQ(grandchild->zOrder(), 0);
    EXPECT_EQ(root->parent(), nullptr);
    // other was never given a child, so its children list was never created.
    EXPECT_EQ(other->children(), nullptr);
    // Removing what is not a child is silent.
    logged.clear();
    root->removeChild(grandchild, true);
    root->removeChild(nullptr, true);
    root->removeChildByTag(77, true);
    EXPECT_TRUE(logged.empty());
    EXPECT_EQ(grandchild->parent(), child.get());
}

// Life-cycle calls go down the tree parent first, and a child added to a running parent enters and
// finishes at once. Removal sends exit, plus cleanup when asked; removeAllChildrenWithCleanup
// handles the children in their stored order.
TEST_F(NodeTest, LifeCycleFollowsTheRunningParent) {
    auto parent = LifeNode::make(&log, "p");
    auto early = LifeNode::make(&log, "early");
    parent->addChild(early);
    EXPECT_TRUE(log.empty());  // the parent is not running: nothing enters yet
    parent->onEnter();
    parent->onEnterTransitionDidFinish();
    EXPECT_EQ(log, (Log{"p:enter", "early:enter", "p:finish", "early:finish"}));
    log.clear();
    auto late = LifeNode::make(&log, "late");
    parent->addChild(late);
    EXPECT_EQ(log, (Log{"late:enter", "late:finish"}));
    EXPECT_TRUE(late->isRunning());
    log.clear();
    parent->removeChild(late, true);
    // Without cleanup, early only exits, which lets it be re-added below.
    parent->removeChild(early, false);
    EXPECT_EQ(log, (Log{"late:exit", "late:cleanup", "early:exit"}));
    EXPECT_EQ(late->parent(), nullptr);
    EXPECT_FALSE(late->isRunning());
    log.clear();
    parent->addChild(early);
    parent->addChild(late);
    parent->removeAllChildrenWithCleanup(true);
    EXPECT_EQ(log, (Log{"early:enter", "early:finish", "late:enter", "late:finish", "early:exit", "early:cleanup",
                        "late:exit", "late:cleanup"}));
    EXPECT_EQ(parent->childrenCount(), 0u);
}

// A schedule or action requested before the node runs does nothing on a tick; once the parent
// enters, a single tick gives one update and one step.
TEST_F(NodeTest, SchedulesAndActionsWaitForTheNodeToEnter) {
    auto parent = LifeNode::make(&log, "p");
    auto node = LifeNode::make(&log, "n");
    auto action = makeRef<CountingAction>();
    node->scheduleUpdate();
    node->runAction(action);
    tick(0.1f);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(action->steps, 0);
    parent->addChild(node);
    parent->onEnter();
    log.clear();
    tick(0.1f);
    EXPECT_EQ(log, (Log{"n:update"}));
    EXPECT_EQ(action->steps, 1);
    EXPECT_EQ(node->numberOfRunningActions(), 1u);
}

// Removing without cleanup pauses the action and the update, and adding the node to another
// running parent resumes them, so the step count goes from 1 to 2. Removing with cleanup drops the
// action and unschedules the update for good.
TEST_F(NodeTest, RemovalWithoutCleanupKeepsActionsForTheNextParent) {
    auto first = LifeNode::make(&log, "first"), second = LifeNode::make(&log, "second");
    auto node = LifeNode::make(&log, "n");
    first->onEnter();
    second->onEnter();
    first->addChild(node);
    auto action = makeRef<CountingAction>();
    node->runAction(action);
    node->scheduleUpdate();
    tick(0.1f);
    first->removeChild(node, false);
    tick(0.1f);  // paused while detached
    EXPECT_EQ(action->steps, 1);
    second->addChild(node);
    tick(0.1f);
    EXPECT_EQ(action->steps, 2);
    second->removeChild(node, true);
    EXPECT_EQ(node->numberOfRunningActions(), 0u);
    log.clear();
    second->addChild(node);
    tick(0.1f);
    EXPECT_EQ(log, (Log{"n:enter", "n:finish"}));  // no update: cleanup unscheduled it
    EXPECT_EQ(action->steps, 2);
}

// Boxes are for a 100 x 50 node at (10, 10). A centred anchor gives origin 10 - 50 = -40, 10 - 25
// = -15. A non-relative anchor leaves the origin at the position. A quarter turn swaps the sides
// to 50 x 100, giving (-15, -40). A 45 degree x skew shifts the top edge by 50, so the width
// becomes 150.
TEST_F(NodeTest, NewNodeDefaultsAndBoundingBoxes) {
    auto n = VXNode::node();
    EXPECT_EQ(n->tag(), -1);
    EXPECT_TRUE(n->visible());
    EXPECT_EQ(n->scale(), 1);
    EXPECT_TRUE(n->isRelativeAnchorPoint());
    // A node with no children answers null for any tag, including the default -1.
    EXPECT_EQ(n->getChildByTag(-1), nullptr);
    struct Case {
        const char* what;
        CGPoint anchor;
        bool relative;
        float rotation, scale, skewX;
        CGRect box;
    };
    Case cases[] = {
        {"centred anchor", {0.5f, 0.5f}, true, 0, 1, 0, {{-40, -15}, {100, 50}}},
        {"origin placed", {0.5f, 0.5f}, false, 0, 1, 0, {{10, 10}, {100, 50}}},
        {"quarter turn", {0.5f, 0.5f}, true, 90, 1, 0, {{-15, -40}, {50, 100}}},
        {"doubled", {0, 0}, true, 0, 2, 0, {{10, 10}, {200, 100}}},
        {"skewed 45", {0, 0}, true, 0, 1, 45, {{10, 10}, {150, 50}}},
    };
    for (const Case& c : cases) {
        auto node = VXNode::node();
        node->setContentSize(CGSizeMake(100, 50));
        node->setAnchorPoint(c.anchor);
        node->setIsRelativeAnchorPoint(c.relative);
        node->setPosition(CGPointMake(10, 10));
        node->setRotation(c.rotation);
        node->setScale(c.scale);
        node->setSkewX(c.skewX);
        CGRect box = node->boundingBox();
        EXPECT_NEAR(box.origin.x, c.box.origin.x, 1e-3) << c.what;
        EXPECT_NEAR(box.origin.y, c.box.origin.y, 1e-3) << c.what;
        EXPECT_NEAR(box.size.width, c.box.size.width, 1e-3) << c.what;
        EXPECT_NEAR(box.size.height, c.box.size.height, 1e-3) << c.what;
    }
}

TEST_F(NodeTest, EqualAnchorOrContentSizeLeavesTheCachesAlone) {
    auto node = LifeNode::make(&log, "n");
    node->setContentSize(CGSizeMake(10, 10));
    node->setAnchorPoint(CGPointMake(0.5f, 0.5f));
    node->nodeToParentTransform();
    node->parentToNodeTransform();
    EXPECT_FALSE(node->dirty());
    node->setAnchorPoint(CGPointMake(0.5f, 0.5f));
    node->setContentSize(CGSizeMake(10, 10));
    // Equal anchor or size, visibility and tag all leave the transform caches clean; only a real
    // size change marks all three caches dirty.
    node->setContentSizeInPixels(CGSizeMake(10, 10));
    node->setVisible(false);
    node->setTag(3);
    EXPECT_FALSE(node->dirty());
    node->setContentSize(CGSizeMake(20, 10));
    EXPECT_TRUE(node->dirty());
    // The anchor in pixels follows the new width: 20 * 0.5 = 10.
    EXPECT_EQ(node->anchorPointInPixels().x, 10);
}

TEST_F(NodeTest, ConversionsBetweenNodeAndWorldAreInverse) {
    auto root = VXNode::node(), middle = VXNode::node(), leaf = VXNode::node();
    root->addChild(middle);
    middle->addChild(leaf);
    middle->setPosition(CGPointMake(100, 50));
    middle->setRotation(30);
    middle->setScale(2);
    leaf->setContentSize(CGSizeMake(20, 10));
    leaf->setAnchorPoint(CGPointMake(0.5f, 0.5f));
    leaf->setPosition(CGPointMake(-5, 7));
    leaf->setSkewY(10);
    CGPoint world = leaf->convertToWorldSpace(CGPointMake(3, 4));
    CGPoint back = leaf->convertToNodeSpace(world);
    EXPECT_NEAR(back.x, 3, 1e-3);
    EXPECT_NEAR(back.y, 4, 1e-3);
    // The AR variants measure from the anchor, which for 20 x 10 at 0.5 lies at (10, 5): (3, 4)
    // becomes (-7, -1), and (-7, -1) maps back to the same world point.
    CGPoint ar = leaf->convertToNodeSpaceAR(world);
    EXPECT_NEAR(ar.x, 3 - 10, 1e-3);
    EXPECT_NEAR(ar.y, 4 - 5, 1e-3);
    CGPoint worldAR = leaf->convertToWorldSpaceAR(CGPointMake(-7, -1));
    EXPECT_NEAR(worldAR.x, world.x, 1e-3);
    EXPECT_NEAR(worldAR.y, world.y, 1e-3);
}

// At scale 0 the transform cannot be inverted; parentToNodeTransform then comes back equal to the
// forward transform.
TEST_F(NodeTest, ScaleZeroHasNoTrueInverse) {
    auto node = VXNode::node();
    node->setPosition(CGPointMake(5, 5));
    node->setScale(0);
    CGAffineTransform t = node->nodeToParentTransform();
    CGAffineTransform inverse = node->parentToNodeTransform();
    EXPECT_TRUE(CGAffineTransformEqualToTransform(t, inverse));
}

TEST_F(NodeTest, DescriptionShowsClassAndTag) {
    auto node = VXNode::node();
    node->setTag(12);
    std::string text = node->description();
    // rfind from position 0 returning 0 means the text starts with the class prefix.
    EXPECT_EQ(text.rfind("<VXNode = ", 0), 0u);
    EXPECT_NE(text.find(" | Tag = 12>"), std::string::npos);
}
