/*
 * Sets up a window-sized scene node, anchored at its centre but positioned by its origin.
 */
#include "engine/core/VXScene.h"

#include "engine/core/VXDirector.h"

bool VXScene::init() {
    if (!VXNode::init()) return false;
    setIsRelativeAnchorPoint(false);
    setAnchorPoint(CGPointMake(0.5f, 0.5f));
    setContentSize(VXDirector::sharedDirector()->winSize());
    return true;
}
