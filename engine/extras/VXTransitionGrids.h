#pragma once
// The transitions that draw a scene through a grid effect: tiles turning off or fading away in a
// sweep, columns or rows splitting apart, and a page turning.
#include "engine/core/VXTypes.h"
#include "engine/extras/VXTransitionScene.h"

class VXActionInterval;

/// The outgoing scene's tiles turn off in random order over the incoming scene.
class VXTransitionTurnOffTiles : public VXTransitionScene, public VXTransitionEaseScene {
public:
    VX_TRANSITION_FACTORY(VXTransitionTurnOffTiles)
    void onEnter() override;
    /// The action unchanged.
    Ref<VXActionInterval> easeActionWithAction(VXActionInterval* action) override;

protected:
    /// The outgoing scene is drawn over the incoming one.
    void sceneOrder() override;
};

/// The columns of the outgoing scene split apart, and those of the incoming one come together.
class VXTransitionSplitCols : public VXTransitionScene, public VXTransitionEaseScene {
public:
    VX_TRANSITION_FACTORY(VXTransitionSplitCols)
    void onEnter() override;
    /// An ease-in-out of rate 3.
    Ref<VXActionInterval> easeActionWithAction(VXActionInterval* action) override;

protected:
    /// The split over half the duration: three columns.
    virtual Ref<VXActionInterval> action();
};

/// As SplitCols, with three rows.
class VXTransitionSplitRows : public VXTransitionSplitCols {
public:
    VX_TRANSITION_FACTORY(VXTransitionSplitRows)

protected:
    Ref<VXActionInterval> action() override;
};

/// The outgoing scene's tiles fade away in a sweep towards the top-right corner.
class VXTransitionFadeTR : public VXTransitionScene, public VXTransitionEaseScene {
public:
    VX_TRANSITION_FACTORY(VXTransitionFadeTR)
    void onEnter() override;
    /// The action unchanged.
    Ref<VXActionInterval> easeActionWithAction(VXActionInterval* action) override;

protected:
    /// The outgoing scene is drawn over the incoming one.
    void sceneOrder() override;
    /// The sweep over the whole duration on a grid of `size`.
    virtual Ref<VXActionInterval> actionWithSize(_vxGridSize size);
};

/// The sweep towards the bottom-left corner.
class VXTransitionFadeBL : public VXTransitionFadeTR {
public:
    VX_TRANSITION_FACTORY(VXTransitionFadeBL)

protected:
    Ref<VXActionInterval> actionWithSize(_vxGridSize size) override;
};

/// The sweep upwards.
class VXTransitionFadeUp : public VXTransitionFadeTR {
public:
    VX_TRANSITION_FACTORY(VXTransitionFadeUp)

protected:
    Ref<VXActionInterval> actionWithSize(_vxGridSize size) override;
};

/// The sweep downwards.
class VXTransitionFadeDown : public VXTransitionFadeTR {
public:
    VX_TRANSITION_FACTORY(VXTransitionFadeDown)

protected:
    Ref<VXActionInterval> actionWithSize(_vxGridSize size) override;
};

/// The outgoing scene curls away like a page; backwards, the incoming scene curls in.
class VXTransitionPageTurn : public VXTransitionScene {
public:
    VX_TRANSITION_FACTORY(VXTransitionPageTurn)
    static Ref<VXTransitionPageTurn> transitionWithDuration(float t, VXScene* scene, bool backwards);

    /// Forwards.
    bool initWithDuration(float t, VXScene* scene) override;
    /// The direction is stored before the base initialisation, so that sceneOrder sees it.
    virtual bool initWithDuration(float t, VXScene* scene, bool backwards);
    void onEnter() override;

    bool backwards() const { return back_; }

protected:
    /// The incoming scene is on top only when turning backwards.
    void sceneOrder() override;
    /// The page turn over the duration on a grid of `size`, reversed in time when backwards.
    virtual Ref<VXActionInterval> actionWithSize(_vxGridSize size);

    bool back_ = false;  // the page is turned backwards
};

/// The grid of the tile members: 12 rows and as many columns as the window's shape allows.
_vxGridSize transitionTileGridSize();
/// The grid of the page turn: 16 x 12 on a wide window, else 12 x 16.
_vxGridSize transitionPageGridSize();
