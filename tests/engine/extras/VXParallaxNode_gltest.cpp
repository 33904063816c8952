/*
 * Checks that VXParallaxNode places each child added with a ratio and an offset, and moves those
 * children by their ratio of its absolute position when visited. It also checks that the node
 * keeps one record per such child in parallaxArray. The numbers here fit child position = offset +
 * ratio x absolute - absolute after a visit. The fixture draws into a 32 x 32 framebuffer and ends
 * the director after each test.
 */
#include "engine/extras/VXParallaxNode.h"

#include "engine/core/VXDirector.h"
#include "tests/engine/core/SpriteTestSupport.h"

namespace {
class ParallaxTest : public GLTest {
protected:
    void SetUp() override {
        GLTest::SetUp();
        useFramebuffer(32, 32);
        beginSpriteFrame(32, 32);
    }
    void TearDown() override {
        VXDirector::sharedDirector()->end();
        GLTest::TearDown();
    }
};
}  // namespace

TEST_F(ParallaxTest, ChildrenMoveByTheirRatioOfTheAbsolutePosition) {
    Ref<VXNode> root = VXNode::node();
    Ref<VXNode> holder = VXNode::node();
    Ref<VXParallaxNode> parallax = VXParallaxNode::node();
    root->addChild(holder);
    holder->addChild(parallax);
    holder->setPosition(CGPointMake(40, 30));
    parallax->setPosition(CGPointMake(60, 20));  // absolute (100, 50)

    Ref<VXNode> slow = VXNode::node(), fixed = VXNode::node(), along = VXNode::node();
    parallax->addChild(slow, 0, CGPointMake(0.5f, 0), CGPointMake(10, 20));
    parallax->addChild(fixed, 1, CGPointMake(0, 0), CGPointMake(0, 0));
    parallax->addChild(along, 2, CGPointMake(1, 1), CGPointMake(5, 5));
    // Placed at once from the node's own position: offset + ratio x (60, 20).
    EXPECT_EQ(slow->position(), CGPointMake(40, 20));
    EXPECT_EQ(parallax->childrenCount(), 3u);

    // After the visit the absolute position is (100, 50). Slow sits at 10 + 0.5 x 100 - 100 = -40
    // and 20 + 0 - 50 = -30, which puts it in world space at (100 - 40, 50 - 30) = (60, 20).
    root->visit();
    EXPECT_EQ(parallax->absolutePosition_(), CGPointMake(100, 50));
    EXPECT_EQ(slow->position(), CGPointMake(-40, -30));
    EXPECT_EQ(slow->convertToWorldSpace(CGPointZero), CGPointMake(60, 20));
    EXPECT_EQ(fixed->convertToWorldSpace(CGPointZero), CGPointMake(0, 0));  // ratio 0 stays on screen
    EXPECT_EQ(along->position(), CGPointMake(5, 5));                       // ratio 1 moves with the node

    // Moving the holder drops the absolute position to (60, 20), and lastPosition records it. Slow
    // moves to (10 + 30 - 60, 20 - 20) = (-20, 0), which in world space is (40, 20).
    holder->setPosition(CGPointMake(0, 0));
    root->visit();
    EXPECT_EQ(slow->convertToWorldSpace(CGPointZero), CGPointMake(40, 20));
    EXPECT_EQ(parallax->lastPosition, CGPointMake(60, 20));
}

TEST_F(ParallaxTest, AnUnmovedNodeAtTheStartValueLeavesItsChildrenWhereTheyWereAdded) {
    Ref<VXParallaxNode> parallax = VXParallaxNode::node();
    parallax->setPosition(CGPointMake(-100, -100));
    Ref<VXNode> child = VXNode::node();
    // Placed at once: 1 + 0.5 x -100 = -49 and 2 + 0.5 x -100 = -48.
    parallax->addChild(child, 0, CGPointMake(0.5f, 0.5f), CGPointMake(1, 2));
    EXPECT_EQ(child->position(), CGPointMake(-49, -48));
    // With no parent the absolute position is (-100, -100), and the visit leaves the child alone;
    // repositioning would have given 1 - 50 + 100 = 51.
    parallax->visit();
    EXPECT_EQ(child->position(), CGPointMake(-49, -48));
}

TEST_F(ParallaxTest, PlainAddsAreIgnoredAndRemovalsDropTheRecords) {
    Ref<VXParallaxNode> parallax = VXParallaxNode::node();
    Ref<VXNode> plain = VXNode::node();
    // Adds without a ratio and offset are ignored: the node gains no child and plain gets no
    // parent.
    parallax->addChild(plain, 0, 7);
    parallax->addChild(plain);
    EXPECT_EQ(parallax->childrenCount(), 0u);
    EXPECT_EQ(plain->parent(), nullptr);

    Ref<VXNode> a = VXNode::node(), b = VXNode::node();
    a->setTag(11);
    parallax->addChild(a, 0, CGPointMake(1, 1), CGPointZero);
    parallax->addChild(b, 0, CGPointMake(1, 1), CGPointZero);
    EXPECT_EQ(parallax->getChildByTag(11), a.get());
    // Removing a child also removes its record, leaving only b's.
    parallax->removeChild(a, true);
    ASSERT_EQ(parallax->parallaxArray()->count, 1u);
    EXPECT_EQ(static_cast<CGPointObject*>(parallax->parallaxArray()->items[0])->child(), b.get());

    // A child without a record (added behind the node's back) is still removed as a node.
    Ref<VXNode> stray = VXNode::node();
    parallax->VXNode::addChild(stray, 0, 0);
    // Removing the stray still detaches it, and b's record stays.
    parallax->removeChild(stray, true);
    EXPECT_EQ(stray->parent(), nullptr);
    EXPECT_EQ(parallax->parallaxArray()->count, 1u);

    // Removing all children clears every record too, so the visit after moving the node has none
    // left to move.
    parallax->removeAllChildrenWithCleanup(true);
    EXPECT_EQ(parallax->parallaxArray()->count, 0u);
    EXPECT_EQ(parallax->childrenCount(), 0u);
    parallax->setPosition(CGPointMake(3, 3));
    parallax->visit();  // no record may point at a removed child
}
