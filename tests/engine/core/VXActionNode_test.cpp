// Actions driving real nodes through the node's forwarders: instant node actions, follow, and
// actions that wait while their node is off the scene.
#include "engine/core/VXAction.h"
#include "engine/core/VXActionInstant.h"
#include "engine/core/VXActionManager.h"
#include "engine/core/VXActionProperty.h"
#include "engine/core/VXNode.h"
#include "engine/core/VXProtocols.h"

#include <gtest/gtest.h>

namespace {
// Node that also takes the flip protocol; it only stores the flags so flip actions can be checked.
class FlippingNode : public VXNode, public VXFlipProtocol {
public:
    void setFlipX(bool flip) override { flipX = flip; }
    void setFlipY(bool flip) override { flipY = flip; }
    bool flipX = false, flipY = false;
};

class ActionNodeTest : public ::testing::Test {
protected:
    void TearDown() override { VXActionManager::purgeSharedManager(); }
    // One frame: steps the shared manager directly by dt.
    void frame(float dt) { VXActionManager::sharedManager()->update(dt); }

    // Made with init and not added to any parent, so it is not running at the start of each test.
    Ref<FlippingNode> node = create<FlippingNode>(&FlippingNode::init);
};
}  // namespace

// Node actions that take effect at once change the node inside runAction even though the node is
// not running. The actions stay counted because the node's entry waits, paused, until the node
// enters.
TEST_F(ActionNodeTest, InstantNodeActionsTakeEffectInsideRunActionEvenOffScene) {
    ASSERT_FALSE(node->isRunning());
    // Starts hidden so that VXShow has a visible effect.
    node->setVisible(false);
    node->runAction(VXShow::action());
    EXPECT_TRUE(node->visible());
    node->runAction(VXHide::action());
    EXPECT_FALSE(node->visible());
    node->runAction(VXToggleVisibility::action());
    node->runAction(VXToggleVisibility::action());
    EXPECT_FALSE(node->visible()) << "toggling twice restores the node";
    node->runAction(VXPlace::actionWithPosition(CGPointMake(12, 34)));
    EXPECT_EQ(node->position(), CGPointMake(12, 34));
    node->runAction(VXFlipX::actionWithFlipX(true));
    node->runAction(VXFlipY::actionWithFlipY(true));
    EXPECT_TRUE(node->flipX);
    EXPECT_TRUE(node->flipY);
    // Seven runAction calls above, none removed.
    EXPECT_EQ(node->numberOfRunningActions(), 7u) << "paused until the node enters";
}

// Hide and Show reverse into each other's effect, and a FlipX or FlipY reverse sets the opposite
// flag. A Place reverse places at the same position, and copy of a Place gives a VXPlace.
TEST_F(ActionNodeTest, ReversesOfInstantNodeActions) {
    node->runAction(VXHide::action()->reverse());
    EXPECT_TRUE(node->visible());
    node->runAction(VXShow::action()->reverse());
    EXPECT_FALSE(node->visible());
    // Both flags set so that the reversed flips visibly clear them.
    node->flipX = node->flipY = true;
    node->runAction(VXFlipX::actionWithFlipX(true)->reverse());
    node->runAction(VXFlipY::actionWithFlipY(true)->reverse());
    EXPECT_FALSE(node->flipX);
    EXPECT_FALSE(node->flipY);
    auto place = VXPlace::actionWithPosition(CGPointMake(5, 6));
    node->runAction(place->reverse());
    EXPECT_EQ(node->position(), CGPointMake(5, 6));
    node->runAction(place->copy());
    EXPECT_TRUE(refCast<VXPlace>(place->copy()));
}

// A 100-point MoveBy over 1 s. removeChild without cleanup pauses it, adding the node to another
// running parent resumes it, and removeChild with cleanup stops it.
TEST_F(ActionNodeTest, NodeRemovedWithoutCleanupKeepsItsPausedActionsAndResumes) {
    Ref<VXNode> first = VXNode::node(), second = VXNode::node();
    // Both parents enter, so a child added to either one is running and its actions are stepped.
    first->onEnter();
    second->onEnter();
    first->addChild(node);
    node->runAction(VXMoveBy::actionWithDuration(1, CGPointMake(100, 0)));
    frame(0.5f);
    frame(0.5f);
    // The first frame's dt is dropped, so only 0.5 s counts: 0.5 × 100 = 50.
    EXPECT_EQ(node->position(), CGPointMake(50, 0));
    first->removeChild(node, false);
    frame(0.25f);
    EXPECT_EQ(node->position(), CGPointMake(50, 0)) << "paused while off the scene";
    second->addChild(node);
    frame(0.25f);
    // The paused 0.25 s does not count, so elapsed is 0.75 s and x = 75.
    EXPECT_EQ(node->position(), CGPointMake(75, 0)) << "continues from where it stood";
    second->removeChild(node, true);
    EXPECT_EQ(node->numberOfRunningActions(), 0u) << "cleanup stops the actions";
    // Balances the onEnter calls above.
    first->onExit();
    second->onExit();
}

TEST_F(ActionNodeTest, FollowCentresTheFollowedNodeWithinTheBoundary) {
    // Without a GL view the window is 0 x 0 points, so the screen's centre is the origin.
    Ref<VXNode> hero = VXNode::node();
    Ref<VXNode> layer = VXNode::node();
    hero->onEnter();
    hero->setPosition(CGPointMake(300, 2000));

    // No boundary: the layer simply moves to the opposite of the hero's position.
    auto free = VXFollow::actionWithTarget(hero);
    free->setTag(3);
    free->startWithTarget(layer);
    free->step(0.1f);
    EXPECT_EQ(layer->position(), CGPointMake(-300, -2000));
    EXPECT_FALSE(free->isDone());
    auto copy = refCast<VXFollow>(free->copy());
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->tag(), 3);
    // Unlike interval copies, the Follow copy keeps the tag and carries over the lack of a
    // boundary.
    EXPECT_FALSE(copy->boundarySet());

    auto bounded = VXFollow::actionWithTarget(hero, CGRectMake(0, 0, 1000, 1000));
    EXPECT_TRUE(bounded->boundarySet());
    bounded->startWithTarget(layer);
    bounded->step(0.1f);
    // With a 1000 × 1000 world and a 0 × 0 screen, the layer may range from -1000 to 0 on each
    // axis: x = -300 fits, and y = -2000 is clamped to -1000.
    EXPECT_EQ(layer->position(), CGPointMake(-300, -1000));

    layer->setPosition(CGPointMake(7, 7));
    // A zero-sized world matches the 0 × 0 screen, and the test expects the layer to keep its
    // position.
    auto screenSized = VXFollow::actionWithTarget(hero, CGRectMake(0, 0, 0, 0));
    screenSized->startWithTarget(layer);
    screenSized->step(0.1f);
    EXPECT_EQ(layer->position(), CGPointMake(7, 7)) << "a world the size of the screen never moves";
    // Following nothing yields no action.
    EXPECT_EQ(VXFollow::actionWithTarget(nullptr), nullptr);

    layer->onEnter();
    layer->runAction(VXFollow::actionWithTarget(hero));
    frame(0.1f);
    EXPECT_EQ(layer->numberOfRunningActions(), 1u);
    // Once the hero leaves the scene, the next frame finds the follow done and the manager removes
    // it.
    hero->onExit();
    frame(0.1f);
    EXPECT_EQ(layer->numberOfRunningActions(), 0u) << "done once the followed node leaves the scene";
    layer->onExit();
}
