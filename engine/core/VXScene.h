#pragma once
// The root node of everything the director shows.
#include "engine/core/VXNode.h"

class VXScene : public VXNode {
public:
    VX_NODE_FACTORY(VXScene)

    /// Window-sized (the director's winSize), anchor at the centre, positioned by its origin.
    bool init() override;
    /// Whether the director treats the scene as a transition between two others (no here).
    virtual bool isTransition() const { return false; }
};
