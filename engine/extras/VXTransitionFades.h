#pragma once
// The transitions that cover or uncover: a fade through a colour, a cross-fade of two snapshots,
// and radial wipes of a snapshot of the outgoing scene.
#include "engine/core/VXTypes.h"
#include "engine/extras/VXTransitionScene.h"

/// Tag of the fade and cross-fade layer.
inline constexpr int kSceneFade = static_cast<int>(0xFADEFADEu);
/// Tag of the radial wipe's progress timer.
inline constexpr int kSceneRadial = 0xC001;

/// The screen fades to a colour, then from it to the incoming scene.
class VXTransitionFade : public VXTransitionScene {
public:
    VX_TRANSITION_FACTORY(VXTransitionFade)
    static Ref<VXTransitionFade> transitionWithDuration(float t, VXScene* scene, _vxColor3B color);

    /// Through black.
    bool initWithDuration(float t, VXScene* scene) override;
    /// Through the colour (its alpha starts at 0).
    virtual bool initWithDuration(float t, VXScene* scene, _vxColor3B color);
    /// Adds the colour layer and starts it fading in, switching scenes, fading out.
    void onEnter() override;
    /// Exits, then removes the layer.
    void onExit() override;

    _vxColor4B color() const { return color_; }

protected:
    _vxColor4B color_;  // red, green, blue from the caller; alpha 0
};

/// The outgoing scene's snapshot fades out over the incoming scene's.
class VXTransitionCrossFade : public VXTransitionScene {
public:
    VX_TRANSITION_FACTORY(VXTransitionCrossFade)
    /// Draws nothing of the scenes: only the layer of snapshots shows.
    void draw() override {}
    /// Takes both snapshots and starts fading the outgoing one.
    void onEnter() override;
    /// Removes the layer of snapshots, then exits.
    void onExit() override;
};

/// A counter-clockwise radial wipe uncovers the incoming scene under a snapshot of the outgoing one.
class VXTransitionRadialCCW : public VXTransitionScene {
public:
    VX_TRANSITION_FACTORY(VXTransitionRadialCCW)
    /// Takes the snapshot, shows the incoming scene and starts the wipe.
    void onEnter() override;
    /// Removes the wipe, then exits.
    void onExit() override;

protected:
    /// The outgoing scene is drawn first.
    void sceneOrder() override;
    /// The progress timer type of the wipe: counter-clockwise here.
    virtual int radialType();
};

/// A clockwise radial wipe.
class VXTransitionRadialCW : public VXTransitionRadialCCW {
public:
    VX_TRANSITION_FACTORY(VXTransitionRadialCW)

protected:
    int radialType() override;
};
