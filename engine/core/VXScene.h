#pragma once
// The root node of everything the director shows.
#include "engine/core/VXNode.h"

class VXScene : public VXNode {
public:
    VX_NODE_FACTORY(VXScene)

    /// Window-sized (the director's winSize), anchor at the centre, positioned by its origin.
    bool init() override;
};
