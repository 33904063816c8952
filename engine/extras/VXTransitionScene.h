#pragma once
// Transition scenes: a scene that stands between the running scene and the next one for a fixed
// time, draws both, animates them with ordinary actions and then hands the director over to the
// incoming scene. The members of the family live in VXTransitions.h and VXTransitionGrids.h.
#include "engine/core/VXScene.h"

class VXActionInterval;
class VXCallFunc;

/// The ease a transition puts around its main action.
class VXTransitionEaseScene {
public:
    virtual ~VXTransitionEaseScene() = default;
    /// The action wrapped in the transition's ease (or the action itself).
    virtual Ref<VXActionInterval> easeActionWithAction(VXActionInterval* action) = 0;
};

/// Declares `static Ref<Class> transitionWithDuration(t, scene)` in a transition class.
#define VX_TRANSITION_FACTORY(Class)                                                                   \
    static Ref<Class> transitionWithDuration(float t, VXScene* scene) {                                \
        return create<Class>(static_cast<bool (Class::*)(float, VXScene*)>(&Class::initWithDuration), t, \
                             scene);                                                                    \
    }

class VXTransitionScene : public VXScene {
public:
    VX_TRANSITION_FACTORY(VXTransitionScene)

    ~VXTransitionScene() override;
    /// The scene set-up, then: the duration, the incoming scene, the director's running scene as the
    /// outgoing one (null when none), touch dispatch off, sceneOrder. False for a null incoming
    /// scene or one that is already running.
    virtual bool initWithDuration(float t, VXScene* scene);

    bool isTransition() const override { return true; }
    /// Visits both scenes, the outgoing one first when the incoming one is on top.
    void draw() override;
    /// Enters itself, then the incoming scene; members then set their scenes up and start acting.
    void onEnter() override;
    /// Exits itself and the outgoing scene; the incoming scene's entering transition is done.
    void onExit() override;
    /// Cleans itself up, and the outgoing scene when the director asked for cleanup at hand-over.
    void cleanup() override;

    /// The end of every member's animation: both scenes back at rest (incoming shown, outgoing
    /// hidden), and the hand-over scheduled for the next scheduler tick.
    void finish();
    /// Incoming scene visible, outgoing hidden.
    void hideOutShowIn();
    /// An action that calls finish on this transition.
    Ref<VXCallFunc> finishAction();
    /// An action that calls hideOutShowIn on this transition.
    Ref<VXCallFunc> hideOutShowInAction();
    /// The hand-over: the director replaces the transition with the incoming scene, touches resume
    /// and the outgoing scene is made visible again.
    void setNewScene(float dt);

    VXScene* inScene() const { return inScene_.get(); }
    VXScene* outScene() const { return outScene_.get(); }
    float duration() const { return duration_; }
    bool isInSceneOnTop() const { return inSceneOnTop_; }

protected:
    /// Which scene is drawn over the other; the incoming one here.
    virtual void sceneOrder();
    /// What runs the outgoing scene's actions: the outgoing scene, or without one a hidden stand-in
    /// child, so that a finish carried by those actions still comes.
    VXNode* outgoingActor();

    Ref<VXScene> inScene_;             // retained
    Ref<VXScene> outScene_;            // retained; null when there was no running scene
    float duration_ = 0;               // seconds
    bool inSceneOnTop_ = true;         // the incoming scene is drawn after the outgoing one
    bool sendCleanupToScene_ = false;  // the director's cleanup flag at hand-over

private:
    /// Counts transitions that switched touches off; the last one destroyed without handing
    /// over switches them on again, so a transition that never ran cannot lock the screen.
    void releaseTouchHold();

    bool holdsTouches_ = false;  // touches were switched off by this transition and not yet back on
};

/// Flip orientations: which side goes over.
enum VXTransitionOrientation : int32_t {
    kOrientationLeftOver = 0,
    kOrientationRightOver = 1,
    kOrientationUpOver = 0,
    kOrientationDownOver = 1,
};

/// Declares `static Ref<Class> transitionWithDuration(t, scene, orientation)` in an oriented transition.
#define VX_ORIENTED_TRANSITION_FACTORY(Class)                                                              \
    VX_TRANSITION_FACTORY(Class)                                                                           \
    static Ref<Class> transitionWithDuration(float t, VXScene* scene, int32_t orientation) {              \
        return create<Class>(static_cast<bool (Class::*)(float, VXScene*, int32_t)>(&Class::initWithDuration), \
                             t, scene, orientation);                                                      \
    }

/// A transition with an orientation (the flips).
class VXTransitionSceneOriented : public VXTransitionScene {
public:
    VX_ORIENTED_TRANSITION_FACTORY(VXTransitionSceneOriented)

    using VXTransitionScene::initWithDuration;
    /// The base initialisation, then the orientation.
    virtual bool initWithDuration(float t, VXScene* scene, int32_t orientation);

    int32_t orientation() const { return orientation_; }

protected:
    int32_t orientation_ = kOrientationLeftOver;  // 0 or 1
};

