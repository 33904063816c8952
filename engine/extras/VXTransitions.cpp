/*
 * Implements the transform-based transitions. Each onEnter enters the base, puts the scenes at
 * their start and runs actions that end in finishAction, so the hand-over comes when the animation
 * carrying it is over. The zooms scale and rotate about the centre. Move-ins and slide-ins start
 * the incoming scene a window away. Shrink-grow scales about off-centre anchors. The flips share
 * runFlip, which orbits each scene's camera in turn over half the duration. Members vary only
 * initScenes, action, sceneOrder or the ease.
 */
#include "engine/extras/VXTransitions.h"

#include "engine/core/VXActionCamera.h"
#include "engine/core/VXActionComposite.h"
#include "engine/core/VXActionEase.h"
#include "engine/core/VXActionInstant.h"
#include "engine/core/VXActionProperty.h"
#include "engine/core/VXDirector.h"

namespace {
CGSize winSize() { return VXDirector::sharedDirector()->winSize(); }

void run(VXNode* scene, VXAction* action) {
    // Tolerates a null scene, since outScene_ is null when nothing was running.
    if (scene && action) scene->runAction(action);
}

// The angles of one flip: the incoming scene turns from inAngleZ by deltaZ after the outgoing one
// turned from 0 by the same delta; the X angles tilt the axis.
struct FlipAngles {
    float inAngleZ, deltaZ, inAngleX, outAngleX;
};

FlipAngles flipAngles(bool firstWay, float inAngleX, float outAngleX) {
    // The first way turns the incoming scene from 270 by +90 and the outgoing one from 0 by +90.
    // The other way turns them from 90 and from 0 by -90.
    if (firstWay) return {270, 90, inAngleX, outAngleX};
    return {90, -90, inAngleX, outAngleX};
}

enum class FlipZoom { None, Zoom, ZoomShowTwice };

// Runs a flip: the outgoing scene turns away in the first half, the incoming one turns in during the
// second; with zoom both also shrink to half and grow back.
void runFlip(VXTransitionScene* t, const FlipAngles& a, FlipZoom zoom) {
    float half = t->duration() / 2;
    Ref<VXActionInterval> inOrbit = VXOrbitCamera::actionWithDuration(half, 1, 0, a.inAngleZ, a.deltaZ, a.inAngleX, 0);
    Ref<VXActionInterval> outOrbit = VXOrbitCamera::actionWithDuration(half, 1, 0, 0, a.deltaZ, a.outAngleX, 0);
    Ref<VXFiniteTimeAction> inA, outA;
    if (zoom == FlipZoom::None) {
        // The incoming scene waits half, appears, turns in and then calls finish. The outgoing
        // scene turns away, hides and idles through the second half, so both last the full
        // duration.
        inA = VXSequence::actions({VXDelayTime::actionWithDuration(half), VXShow::action(), inOrbit, t->finishAction()});
        outA = VXSequence::actions({outOrbit, VXHide::action(), VXDelayTime::actionWithDuration(half)});
    } else {
        // With zoom, the incoming scene turns and grows from 0.5 to 1 at once, and is shown as
        // that spawn starts.
        Ref<VXFiniteTimeAction> grow = VXSpawn::actions({inOrbit, VXScaleTo::actionWithDuration(half, 1.0f), VXShow::action()});
        if (zoom == FlipZoom::ZoomShowTwice)
            inA = VXSequence::actions({VXDelayTime::actionWithDuration(half), grow, VXShow::action(), t->finishAction()});
        else
            inA = VXSequence::actions({VXDelayTime::actionWithDuration(half), grow, t->finishAction()});
        // The outgoing scene turns away while shrinking from 1 to 0.5.
        outA = VXSequence::actions({VXSpawn::actions({outOrbit, VXScaleTo::actionWithDuration(half, 0.5f)}),
                                    VXHide::action(), VXDelayTime::actionWithDuration(half)});
    }
    // Hidden before any action starts, so the incoming scene is unseen for the first half. With
    // zoom it also starts at 0.5, so ScaleTo 1.0 grows it.
    t->inScene()->setVisible(false);
    if (zoom != FlipZoom::None) t->inScene()->setScale(0.5f);
    run(t->inScene(), inA);
    // The finish rides on the incoming scene, so it still comes when there is no outgoing scene.
    run(t->outScene(), outA);
}

Ref<VXActionInterval> easeOut(VXActionInterval* action) { return VXEaseOut::actionWithAction(action, 2.0f); }
}  // namespace

// ---- Roto-zoom and jump-zoom

void VXTransitionRotoZoom::onEnter() {
    VXTransitionScene::onEnter();
    // The incoming scene starts nearly invisible, at a scale of 0.001 about its centre.
    inScene_->setScale(0.001f);
    inScene_->setAnchorPoint(CGPointMake(0.5f, 0.5f));
    if (outScene_) {
        outScene_->setScale(1.0f);
        outScene_->setAnchorPoint(CGPointMake(0.5f, 0.5f));
    }
    float half = duration_ / 2;
    // The outgoing scene shrinks by 0.001 while turning 720 degrees, then waits. The reverse waits
    // first, then scales by 1 / 0.001 and turns back 720, so the incoming scene ends at 0.001 *
    // 1000 = 1 just before finish.
    Ref<VXFiniteTimeAction> rotoZoom = VXSequence::actions(
        {VXSpawn::actions({VXScaleBy::actionWithDuration(half, 0.001f), VXRotateBy::actionWithDuration(half, 720)}),
         VXDelayTime::actionWithDuration(half)});
    run(outScene_.get(), rotoZoom);
    run(inScene_.get(), VXSequence::actions({rotoZoom->reverse(), finishAction()}));
}

void VXTransitionJumpZoom::onEnter() {
    VXTransitionScene::onEnter();
    CGSize s = winSize();
    inScene_->setScale(0.5f);
    // The incoming scene starts at half size, one window to the right.
    inScene_->setPosition(CGPointMake(s.width, 0));
    inScene_->setAnchorPoint(CGPointMake(0.5f, 0.5f));
    if (outScene_) outScene_->setAnchorPoint(CGPointMake(0.5f, 0.5f));
    float quarter = duration_ / 4;
    // Each jump travels one window left in two hops, a quarter of the window high, over a quarter
    // of the duration.
    Ref<VXActionInterval> jump = VXJumpBy::actionWithDuration(quarter, CGPointMake(-s.width, 0), s.width / 4, 2);
    // The incoming scene jumps with a copy: the same motion, without two targets sharing one action.
    Ref<VXActionInterval> jumpIn = refCast<VXActionInterval>(jump->copy());
    Ref<VXFiniteTimeAction> jumpZoomOut = VXSequence::actions({VXScaleTo::actionWithDuration(quarter, 0.5f), jump});
    Ref<VXFiniteTimeAction> jumpZoomIn = VXSequence::actions({jumpIn, VXScaleTo::actionWithDuration(quarter, 1.0f)});
    run(outScene_.get(), jumpZoomOut);
    // The outgoing scene shrinks, then jumps off, in half the duration. The incoming one waits
    // half, jumps from x = width to 0, grows back to 1, then finishes, for quarter + quarter +
    // half = the whole duration.
    run(inScene_.get(), VXSequence::actions({VXDelayTime::actionWithDuration(duration_ / 2), jumpZoomIn, finishAction()}));
}

// ---- Move-in

void VXTransitionMoveInL::onEnter() {
    VXTransitionScene::onEnter();
    initScenes();
    // Only the incoming scene moves; the eased move ends in finish.
    run(inScene_.get(), VXSequence::actions({easeActionWithAction(action()), finishAction()}));
}

Ref<VXActionInterval> VXTransitionMoveInL::easeActionWithAction(VXActionInterval* action) { return easeOut(action); }

// The incoming scene starts one window to the left, and action's MoveTo brings it to (0, 0). The
// R, T and B members only change this start.
void VXTransitionMoveInL::initScenes() { inScene_->setPosition(CGPointMake(-winSize().width, 0)); }

Ref<VXActionInterval> VXTransitionMoveInL::action() { return VXMoveTo::actionWithDuration(duration_, CGPointZero); }

void VXTransitionMoveInR::initScenes() { inScene_->setPosition(CGPointMake(winSize().width, 0)); }

void VXTransitionMoveInT::initScenes() { inScene_->setPosition(CGPointMake(0, winSize().height)); }

void VXTransitionMoveInB::initScenes() { inScene_->setPosition(CGPointMake(0, -winSize().height)); }

// ---- Slide-in: both scenes move by the same step (half a point short of the window, so no seam shows).

void VXTransitionSlideInL::onEnter() {
    VXTransitionScene::onEnter();
    initScenes();
    // action() is called twice, so each scene runs its own move.
    Ref<VXActionInterval> in = action();
    Ref<VXActionInterval> out = action();
    run(inScene_.get(), easeActionWithAction(in));
    run(outgoingActor(), VXSequence::actions({easeActionWithAction(out), finishAction()}));
}

Ref<VXActionInterval> VXTransitionSlideInL::easeActionWithAction(VXActionInterval* action) { return easeOut(action); }

// The left and top slides draw the outgoing scene over the incoming one; the right and bottom
// slides do the reverse.
void VXTransitionSlideInL::sceneOrder() { inSceneOnTop_ = false; }

// On a 480-wide window the incoming scene starts at -479.5 and moves by +479.5 to 0, while the
// outgoing scene moves from 0 to 479.5.
void VXTransitionSlideInL::initScenes() { inScene_->setPosition(CGPointMake(-(winSize().width - 0.5f), 0)); }

Ref<VXActionInterval> VXTransitionSlideInL::action() {
    return VXMoveBy::actionWithDuration(duration_, CGPointMake(winSize().width - 0.5f, 0));
}

void VXTransitionSlideInR::sceneOrder() { inSceneOnTop_ = true; }

void VXTransitionSlideInR::initScenes() { inScene_->setPosition(CGPointMake(winSize().width - 0.5f, 0)); }

Ref<VXActionInterval> VXTransitionSlideInR::action() {
    return VXMoveBy::actionWithDuration(duration_, CGPointMake(-(winSize().width - 0.5f), 0));
}

void VXTransitionSlideInT::sceneOrder() { inSceneOnTop_ = false; }

void VXTransitionSlideInT::initScenes() { inScene_->setPosition(CGPointMake(0, winSize().height - 0.5f)); }

Ref<VXActionInterval> VXTransitionSlideInT::action() {
    return VXMoveBy::actionWithDuration(duration_, CGPointMake(0, -(winSize().height - 0.5f)));
}

void VXTransitionSlideInB::sceneOrder() { inSceneOnTop_ = true; }

void VXTransitionSlideInB::initScenes() { inScene_->setPosition(CGPointMake(0, -(winSize().height - 0.5f))); }

Ref<VXActionInterval> VXTransitionSlideInB::action() {
    return VXMoveBy::actionWithDuration(duration_, CGPointMake(0, winSize().height - 0.5f));
}

// ---- Shrink and grow

void VXTransitionShrinkGrow::onEnter() {
    VXTransitionScene::onEnter();
    inScene_->setScale(0.001f);
    // The incoming scene grows about a point two thirds across, and the outgoing scene shrinks
    // about one third across.
    inScene_->setAnchorPoint(CGPointMake(2 / 3.0f, 0.5f));
    if (outScene_) {
        outScene_->setScale(1.0f);
        outScene_->setAnchorPoint(CGPointMake(1 / 3.0f, 0.5f));
    }
    run(inScene_.get(), easeActionWithAction(VXScaleTo::actionWithDuration(duration_, 1.0f)));
    run(outgoingActor(),
        VXSequence::actions({easeActionWithAction(VXScaleTo::actionWithDuration(duration_, 0.01f)), finishAction()}));
}

Ref<VXActionInterval> VXTransitionShrinkGrow::easeActionWithAction(VXActionInterval* action) { return easeOut(action); }

// ---- Flips

void VXTransitionFlipX::onEnter() {
    VXTransitionSceneOriented::onEnter();
    // FlipX has no tilt, so the turn is about the vertical axis; orientation 1 (right-over) takes
    // the first way.
    runFlip(this, flipAngles(orientation_ == kOrientationRightOver, 0, 0), FlipZoom::None);
}

void VXTransitionFlipY::onEnter() {
    VXTransitionSceneOriented::onEnter();
    // Both axes are tilted by 90, so the same Z turn flips vertically. FlipY takes the first way
    // on orientation 0 (up-over), where FlipX takes it on 1.
    runFlip(this, flipAngles(orientation_ == kOrientationUpOver, 90, 90), FlipZoom::None);
}

void VXTransitionFlipAngular::onEnter() {
    VXTransitionSceneOriented::onEnter();
    // The incoming axis tilts -45 and the outgoing +45, so the two halves turn about crossing
    // diagonals.
    runFlip(this, flipAngles(orientation_ == kOrientationRightOver, -45, 45), FlipZoom::None);
}

void VXTransitionZoomFlipX::onEnter() {
    VXTransitionSceneOriented::onEnter();
    runFlip(this, flipAngles(orientation_ == kOrientationRightOver, 0, 0), FlipZoom::Zoom);
}

void VXTransitionZoomFlipY::onEnter() {
    VXTransitionSceneOriented::onEnter();
    runFlip(this, flipAngles(orientation_ == kOrientationUpOver, 90, 90), FlipZoom::Zoom);
}

void VXTransitionZoomFlipAngular::onEnter() {
    VXTransitionSceneOriented::onEnter();
    // Only this member uses ZoomShowTwice, adding a second show after the grow.
    runFlip(this, flipAngles(orientation_ == kOrientationRightOver, -45, 45), FlipZoom::ZoomShowTwice);
}
