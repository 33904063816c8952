/*
 * Checks that at content scale 2 each point-valued node property and its pixel twin stay in step
 * (pixels are points times two), and that bounding boxes and world conversion follow.
 */
#include "engine/core/VXDirector.h"
#include "engine/core/VXNode.h"
#include "tests/support/GLFixture.h"

// Points and pixels kept in step at content scale 2.
TEST_F(GLTest, NodeKeepsPointsAndPixelsInStepAtContentScale2) {
    VXDirector::sharedDirector()->setContentScaleFactor(2);
    auto node = VXNode::node();
    node->setPosition(CGPointMake(10, 20));
    EXPECT_EQ(node->positionInPixels(), CGPointMake(20, 40));
    node->setContentSizeInPixels(CGSizeMake(64, 64));
    EXPECT_EQ(node->contentSize(), CGSizeMake(32, 32));
    node->setPositionInPixels(CGPointMake(7, 9));
    EXPECT_EQ(node->position(), CGPointMake(3.5f, 4.5f));
    node->setVertexZ(3);
    EXPECT_EQ(node->vertexZ(), 3);
    node->setAnchorPoint(CGPointMake(0.5f, 0.5f));
    node->setPosition(CGPointMake(10, 10));
    EXPECT_EQ(node->anchorPointInPixels(), CGPointMake(32, 32));
    CGRect box = node->boundingBox();
    // The centred anchor of a 32-point node lies 16 points in, so the box starts at 10 - 16 = -6,
    // and in pixels at 20 - 32 = -12.
    EXPECT_EQ(box, CGRectMake(-6, -6, 32, 32));
    EXPECT_EQ(node->boundingBoxInPixels(), CGRectMake(-12, -12, 64, 64));
    CGPoint world = node->convertToWorldSpace(CGPointMake(1, 1));
    EXPECT_EQ(world, CGPointMake(-5, -5));
}
