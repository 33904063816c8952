/*
 * Runs the grid transitions. Each onEnter enters the base scene, builds a grid action sized from
 * the window, wraps it in the member's ease and chains it through effectThenFinish with the finish
 * and a grid stop. The tile and fade members animate the outgoing actor, so the incoming scene
 * shows beneath. The splits run on the transition itself. The page turn runs on the outgoing scene
 * forwards and on the incoming one backwards. Subclasses only swap the factory, action or
 * actionWithSize.
 */
#include "engine/extras/VXTransitionGrids.h"

#include "engine/core/VXActionComposite.h"
#include "engine/core/VXActionEase.h"
#include "engine/core/VXActionInstant.h"
#include "engine/core/VXDirector.h"
#include "engine/extras/VXActionGrid.h"
#include "engine/extras/VXActionGrid3D.h"
#include "engine/extras/VXActionTiledGrid.h"

namespace {
// The effect, then the transition's finish, then the target's grid switched off.
Ref<VXFiniteTimeAction> effectThenFinish(VXFiniteTimeAction* effect, VXTransitionScene* transition) {
    // Order: the effect, then finish (which only resets the scenes and schedules the hand-over),
    // then the grid switched off on the node running the sequence.
    return VXSequence::actions({effect, transition->finishAction(), VXStopGrid::action()});
}
}  // namespace

_vxGridSize transitionTileGridSize() {
    CGSize s = VXDirector::sharedDirector()->winSize();
    // Rows stay at 12 and columns follow the aspect ratio, truncated: on a 480 x 320 window, 480 /
    // 320 * 12 = 18 columns.
    return {static_cast<int32_t>(s.width / s.height * 12.0f), 12};
}

_vxGridSize transitionPageGridSize() {
    CGSize s = VXDirector::sharedDirector()->winSize();
    // Only a strictly wider window gets 16 columns; a square one falls to 12 x 16.
    if (s.width > s.height) return {16, 12};
    return {12, 16};
}

// ---- Turn-off tiles

void VXTransitionTurnOffTiles::sceneOrder() { inSceneOnTop_ = false; }

Ref<VXActionInterval> VXTransitionTurnOffTiles::easeActionWithAction(VXActionInterval* action) { return action; }

void VXTransitionTurnOffTiles::onEnter() {
    VXTransitionScene::onEnter();
    // The tiles go out over the whole duration. With the outgoing scene drawn on top, the incoming
    // one shows through the holes.
    Ref<VXActionInterval> tiles = VXTurnOffTiles::actionWithSize(transitionTileGridSize(), duration_);
    outgoingActor()->runAction(effectThenFinish(easeActionWithAction(tiles), this));
}

// ---- Split columns and rows

Ref<VXActionInterval> VXTransitionSplitCols::easeActionWithAction(VXActionInterval* action) {
    return VXEaseInOut::actionWithAction(action, 3.0f);
}

// Half the duration, because onEnter plays this split and then its reverse back to back.
Ref<VXActionInterval> VXTransitionSplitCols::action() { return VXSplitCols::actionWithCols(3, duration_ / 2); }

void VXTransitionSplitCols::onEnter() {
    VXTransitionScene::onEnter();
    // Hidden until hideOutShowIn runs between the two halves, so only the outgoing scene's columns
    // split at first.
    inScene_->setVisible(false);
    Ref<VXActionInterval> split = action();
    // The reversed split closes the incoming scene's columns. The two halves of duration_ / 2 add
    // up to the whole duration, and the ease wraps both together.
    Ref<VXActionInterval> splitAndBack = refCast<VXActionInterval>(
        VXSequence::actions({split, hideOutShowInAction(), split->reverse()}));
    runAction(effectThenFinish(easeActionWithAction(splitAndBack), this));
}

Ref<VXActionInterval> VXTransitionSplitRows::action() { return VXSplitRows::actionWithRows(3, duration_ / 2); }

// ---- Fading tiles

void VXTransitionFadeTR::sceneOrder() { inSceneOnTop_ = false; }

Ref<VXActionInterval> VXTransitionFadeTR::easeActionWithAction(VXActionInterval* action) { return action; }

Ref<VXActionInterval> VXTransitionFadeTR::actionWithSize(_vxGridSize size) {
    return VXFadeOutTRTiles::actionWithSize(size, duration_);
}

void VXTransitionFadeTR::onEnter() {
    VXTransitionScene::onEnter();
    Ref<VXActionInterval> sweep = actionWithSize(transitionTileGridSize());
    outgoingActor()->runAction(effectThenFinish(easeActionWithAction(sweep), this));
}

Ref<VXActionInterval> VXTransitionFadeBL::actionWithSize(_vxGridSize size) {
    return VXFadeOutBLTiles::actionWithSize(size, duration_);
}

Ref<VXActionInterval> VXTransitionFadeUp::actionWithSize(_vxGridSize size) {
    return VXFadeOutUpTiles::actionWithSize(size, duration_);
}

Ref<VXActionInterval> VXTransitionFadeDown::actionWithSize(_vxGridSize size) {
    return VXFadeOutDownTiles::actionWithSize(size, duration_);
}

// ---- Page turn

Ref<VXTransitionPageTurn> VXTransitionPageTurn::transitionWithDuration(float t, VXScene* scene, bool backwards) {
    return create<VXTransitionPageTurn>(
        static_cast<bool (VXTransitionPageTurn::*)(float, VXScene*, bool)>(&VXTransitionPageTurn::initWithDuration), t,
        scene, backwards);
}

bool VXTransitionPageTurn::initWithDuration(float t, VXScene* scene) { return initWithDuration(t, scene, false); }

bool VXTransitionPageTurn::initWithDuration(float t, VXScene* scene, bool backwards) {
    // Stored before the base initialisation, because that calls sceneOrder, which reads back_.
    back_ = backwards;
    return VXTransitionScene::initWithDuration(t, scene);
}

void VXTransitionPageTurn::sceneOrder() { inSceneOnTop_ = back_; }

Ref<VXActionInterval> VXTransitionPageTurn::actionWithSize(_vxGridSize size) {
    Ref<VXActionInterval> turn = VXPageTurn3D::actionWithSize(size, duration_);
    // Backwards plays the same curl in reverse time, so the page uncurls onto the screen.
    if (back_) return VXReverseTime::actionWithAction(turn);
    return turn;
}

void VXTransitionPageTurn::onEnter() {
    VXTransitionScene::onEnter();
    Ref<VXActionInterval> turn = actionWithSize(transitionPageGridSize());
    if (!back_) {
        outgoingActor()->runAction(effectThenFinish(turn, this));
        return;
    }
    // Backwards, the incoming scene is on top and stays hidden until VXShow opens its sequence.
    // The finish then rides on the incoming scene's actions.
    inScene_->setVisible(false);
    inScene_->runAction(VXSequence::actions({VXShow::action(), effectThenFinish(turn, this)}));
}
