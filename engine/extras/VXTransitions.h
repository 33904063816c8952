#pragma once
// The transitions that move, scale, turn and flip the two scenes with ordinary actions. Each sets
// its scenes up in onEnter and ends with a call of finish.
#include "engine/extras/VXTransitionScene.h"

class VXActionInterval;

/// The outgoing scene spins away shrinking, then the incoming one spins in growing.
class VXTransitionRotoZoom : public VXTransitionScene {
public:
    VX_TRANSITION_FACTORY(VXTransitionRotoZoom)
    void onEnter() override;
};

/// The outgoing scene shrinks and jumps away; the incoming one jumps in and grows.
class VXTransitionJumpZoom : public VXTransitionScene {
public:
    VX_TRANSITION_FACTORY(VXTransitionJumpZoom)
    void onEnter() override;
};

/// The incoming scene moves in from the left over the outgoing one.
class VXTransitionMoveInL : public VXTransitionScene, public VXTransitionEaseScene {
public:
    VX_TRANSITION_FACTORY(VXTransitionMoveInL)
    void onEnter() override;
    /// An ease-out of rate 2.
    Ref<VXActionInterval> easeActionWithAction(VXActionInterval* action) override;

protected:
    /// Places the incoming scene where it starts.
    virtual void initScenes();
    /// The incoming scene's move: to (0, 0) over the duration.
    virtual Ref<VXActionInterval> action();
};

/// The incoming scene moves in from the right.
class VXTransitionMoveInR : public VXTransitionMoveInL {
public:
    VX_TRANSITION_FACTORY(VXTransitionMoveInR)

protected:
    void initScenes() override;
};

/// The incoming scene moves in from the top.
class VXTransitionMoveInT : public VXTransitionMoveInL {
public:
    VX_TRANSITION_FACTORY(VXTransitionMoveInT)

protected:
    void initScenes() override;
};

/// The incoming scene moves in from the bottom.
class VXTransitionMoveInB : public VXTransitionMoveInL {
public:
    VX_TRANSITION_FACTORY(VXTransitionMoveInB)

protected:
    void initScenes() override;
};

/// The incoming scene slides in from the left, pushing the outgoing one out.
class VXTransitionSlideInL : public VXTransitionScene, public VXTransitionEaseScene {
public:
    VX_TRANSITION_FACTORY(VXTransitionSlideInL)
    void onEnter() override;
    /// An ease-out of rate 2.
    Ref<VXActionInterval> easeActionWithAction(VXActionInterval* action) override;

protected:
    /// The outgoing scene is drawn over the incoming one.
    void sceneOrder() override;
    /// Places the incoming scene where it starts.
    virtual void initScenes();
    /// The move both scenes make over the duration.
    virtual Ref<VXActionInterval> action();
};

/// The incoming scene slides in from the right.
class VXTransitionSlideInR : public VXTransitionSlideInL {
public:
    VX_TRANSITION_FACTORY(VXTransitionSlideInR)

protected:
    void sceneOrder() override;
    void initScenes() override;
    Ref<VXActionInterval> action() override;
};

/// The incoming scene slides in from the top.
class VXTransitionSlideInT : public VXTransitionSlideInL {
public:
    VX_TRANSITION_FACTORY(VXTransitionSlideInT)

protected:
    void sceneOrder() override;
    void initScenes() override;
    Ref<VXActionInterval> action() override;
};

/// The incoming scene slides in from the bottom.
class VXTransitionSlideInB : public VXTransitionSlideInL {
public:
    VX_TRANSITION_FACTORY(VXTransitionSlideInB)

protected:
    void sceneOrder() override;
    void initScenes() override;
    Ref<VXActionInterval> action() override;
};

/// The outgoing scene shrinks towards the left third while the incoming one grows from the right third.
class VXTransitionShrinkGrow : public VXTransitionScene, public VXTransitionEaseScene {
public:
    VX_TRANSITION_FACTORY(VXTransitionShrinkGrow)
    void onEnter() override;
    /// An ease-out of rate 2.
    Ref<VXActionInterval> easeActionWithAction(VXActionInterval* action) override;
};

/// The scenes flip about the vertical axis like a card.
class VXTransitionFlipX : public VXTransitionSceneOriented {
public:
    VX_ORIENTED_TRANSITION_FACTORY(VXTransitionFlipX)
    void onEnter() override;
};

/// The scenes flip about the horizontal axis.
class VXTransitionFlipY : public VXTransitionSceneOriented {
public:
    VX_ORIENTED_TRANSITION_FACTORY(VXTransitionFlipY)
    void onEnter() override;
};

/// The scenes flip about a diagonal axis.
class VXTransitionFlipAngular : public VXTransitionSceneOriented {
public:
    VX_ORIENTED_TRANSITION_FACTORY(VXTransitionFlipAngular)
    void onEnter() override;
};

/// FlipX with the scenes zooming out and back in.
class VXTransitionZoomFlipX : public VXTransitionSceneOriented {
public:
    VX_ORIENTED_TRANSITION_FACTORY(VXTransitionZoomFlipX)
    void onEnter() override;
};

/// FlipY with the scenes zooming out and back in.
class VXTransitionZoomFlipY : public VXTransitionSceneOriented {
public:
    VX_ORIENTED_TRANSITION_FACTORY(VXTransitionZoomFlipY)
    void onEnter() override;
};

/// FlipAngular with the scenes zooming out and back in.
class VXTransitionZoomFlipAngular : public VXTransitionSceneOriented {
public:
    VX_ORIENTED_TRANSITION_FACTORY(VXTransitionZoomFlipAngular)
    void onEnter() override;
};
