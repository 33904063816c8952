/*
 * Implements the base of every transition. initWithDuration records both scenes and switches touch
 * dispatch off; draw visits both scenes while members animate them. finish, reached at the end of
 * a member's action sequence, resets both scenes and schedules setNewScene. setNewScene has the
 * director replace the transition with the incoming scene and switches touches back on.
 * touchHolds, shared by all transitions, lets the destructor restore dispatch when the last holder
 * that never handed over goes away.
 */
#include "engine/extras/VXTransitionScene.h"

#include "engine/core/VXActionInstant.h"
#include "engine/core/VXCamera.h"
#include "engine/core/VXDirector.h"
#include "engine/core/VXTouchDispatcher.h"
#include "platform/Log.h"

namespace {
// Transitions that switched touches off and have not switched them on again.
int touchHolds = 0;

// Back at rest: position (0, 0), scale 1, no rotation, camera restored.
void resetScene(VXScene* scene, bool visible) {
    if (!scene) return;
    scene->setVisible(visible);
    scene->setPosition(CGPointZero);
    scene->setScale(1.0f);
    scene->setRotation(0);
    // Restoring the camera undoes the orbit-camera turns of the flips.
    scene->camera()->restore();
}
}  // namespace

// After a hand-over holdsTouches_ is already false, so this does nothing; only a transition that
// never reached setNewScene gives its hold back here.
VXTransitionScene::~VXTransitionScene() { releaseTouchHold(); }

bool VXTransitionScene::initWithDuration(float t, VXScene* scene) {
    if (!VXScene::init()) return false;
    VXDirectorIOS* director = VXDirector::sharedDirector();
    // Failing here happens before touches are touched, so nothing is counted.
    if (!scene || scene == director->runningScene()) {
        vxLog("Transition: the incoming scene must be a scene other than the running one");
        return false;
    }
    duration_ = t;
    inScene_ = scene;
    outScene_ = director->runningScene();
    VXTouchDispatcher::sharedDispatcher()->setDispatchEvents(false);
    holdsTouches_ = true;
    ++touchHolds;
    // Called from init rather than the constructor, so a member's override runs. Any field it
    // reads must be set before this call.
    sceneOrder();
    return true;
}

void VXTransitionScene::sceneOrder() { inSceneOnTop_ = true; }

VXNode* VXTransitionScene::outgoingActor() {
    if (outScene_) return outScene_.get();
    Ref<VXNode> standIn = VXNode::node();
    standIn->setVisible(false);
    // Each call adds a fresh hidden child of the transition for the actions to run on.
    addChild(standIn.get());
    return standIn.get();
}

void VXTransitionScene::draw() {
    VXScene::draw();
    // With the incoming scene on top, the outgoing scene is visited first and the incoming one
    // drawn over it; otherwise the reverse.
    VXScene* first = inSceneOnTop_ ? outScene_.get() : inScene_.get();
    VXScene* second = inSceneOnTop_ ? inScene_.get() : outScene_.get();
    if (first) first->visit();
    if (second) second->visit();
}

void VXTransitionScene::onEnter() {
    VXScene::onEnter();
    inScene_->onEnter();
}

void VXTransitionScene::onExit() {
    VXScene::onExit();
    if (outScene_) outScene_->onExit();
    inScene_->onEnterTransitionDidFinish();
}

void VXTransitionScene::cleanup() {
    VXScene::cleanup();
    if (sendCleanupToScene_ && outScene_) outScene_->cleanup();
}

void VXTransitionScene::finish() {
    resetScene(inScene_.get(), true);
    resetScene(outScene_.get(), false);
    schedule(schedule_selector(&VXTransitionScene::setNewScene), 0);
}

void VXTransitionScene::hideOutShowIn() {
    inScene_->setVisible(true);
    if (outScene_) outScene_->setVisible(false);
}

Ref<VXCallFunc> VXTransitionScene::finishAction() {
    return VXCallFunc::actionWithTarget(this, callfunc_selector(&VXTransitionScene::finish));
}

Ref<VXCallFunc> VXTransitionScene::hideOutShowInAction() {
    return VXCallFunc::actionWithTarget(this, callfunc_selector(&VXTransitionScene::hideOutShowIn));
}

void VXTransitionScene::setNewScene(float) {
    // Unscheduled first, so the hand-over runs only once.
    unschedule(schedule_selector(&VXTransitionScene::setNewScene));
    VXDirectorIOS* director = VXDirector::sharedDirector();
    // The director's flag is read before the replace, for cleanup to decide on the outgoing scene.
    sendCleanupToScene_ = director->sendCleanupToScene();
    director->replaceScene(inScene_.get());
    releaseTouchHold();
    VXTouchDispatcher::sharedDispatcher()->setDispatchEvents(true);
    if (outScene_) outScene_->setVisible(true);
}

void VXTransitionScene::releaseTouchHold() {
    if (!holdsTouches_) return;
    holdsTouches_ = false;
    // Only the last release switches dispatch on: with two holders, the first release leaves 1 and
    // touches stay off.
    if (--touchHolds == 0) VXTouchDispatcher::sharedDispatcher()->setDispatchEvents(true);
}

bool VXTransitionSceneOriented::initWithDuration(float t, VXScene* scene, int32_t orientation) {
    if (!VXTransitionScene::initWithDuration(t, scene)) return false;
    orientation_ = orientation;
    return true;
}
