/*
 * Implements the grid actions. When a grid action starts, it attaches a fresh grid to its node or
 * reuses the one already there. The 3D and tiled subclasses then read and write that grid's
 * vertices or tiles, and they answer zero or do nothing when the target has no grid of their kind.
 * That means vertex and tile access only works once startWithTarget has run. Amplitude actions
 * start their inner effect on the same target and set its amplitude rate before each update. The
 * instant actions switch a grid off or add to its reuse count.
 */
#include "engine/extras/VXActionGrid.h"

#include "engine/core/VXActionComposite.h"
#include "engine/core/VXNode.h"
#include "engine/extras/VXGrid.h"
#include "platform/Exception.h"
#include "platform/Random.h"

#include <cmath>
#include <utility>

// ---- VXGridAction

Ref<VXGridAction> VXGridAction::actionWithSize(_vxGridSize gridSize, float d) {
    Ref<VXGridAction> action = makeRef<VXGridAction>();
    if (!action->initWithSize(gridSize, d)) return nullptr;
    return action;
}

bool VXGridAction::initWithSize(_vxGridSize gridSize, float d) {
    // If the duration is rejected, false is returned and gridSize_ keeps its default.
    if (!VXActionInterval::initWithDuration(d)) return false;
    gridSize_ = gridSize;
    return true;
}

void VXGridAction::startWithTarget(Object* target) {
    VXActionInterval::startWithTarget(target);
    // grid() runs before any reuse check, so a new grid is built even when the old one is reused.
    // On the base class this call throws, so a plain VXGridAction can never start.
    Ref<VXGridBase> newGrid = grid();
    auto* node = dynamic_cast<VXNode*>(target);
    // A target that is not a VXNode gets the base start only; no grid is attached.
    if (!node) return;
    if (VXGridBase* current = targetGrid()) {
        if (current->reuseGrid() > 0) {
            if (!(current->active() && current->gridSize() == gridSize_ && isGridOfKind(current)))
                throw VXException("GridBase", "Cannot reuse grid");
            // Reuse keeps the current grid and its deformed shape; the new grid is dropped when
            // this method returns.
            current->reuse();
            return;
        }
        // A grid that was not marked for reuse is switched off before it is replaced.
        if (current->active()) current->setActive(false);
    }
    // Passes the raw pointer, so the node must keep its own reference before newGrid goes out of
    // scope.
    node->setGrid(newGrid.get());
    if (newGrid) newGrid->setActive(true);
}

Ref<VXGridBase> VXGridAction::grid() { throw VXException("GridBase", "Abstract class needs implementation"); }

Ref<VXAction> VXGridAction::copy() const { return actionWithSize(gridSize_, duration()); }

Ref<VXFiniteTimeAction> VXGridAction::reverse() const {
    return VXReverseTime::actionWithAction(copyOf(static_cast<const VXFiniteTimeAction*>(this)));
}

bool VXGridAction::isGridOfKind(VXGridBase*) const { return false; }

VXGridBase* VXGridAction::targetGrid() const { return VXGridBase::gridOf(target()); }

// ---- VXGrid3DAction

Ref<VXGridBase> VXGrid3DAction::grid() { return VXGrid3D::gridWithSize(gridSize()); }

bool VXGrid3DAction::isGridOfKind(VXGridBase* grid) const { return dynamic_cast<VXGrid3D*>(grid) != nullptr; }

VXGrid3D* VXGrid3DAction::targetGrid3D() const { return dynamic_cast<VXGrid3D*>(targetGrid()); }

_vxVertex3F VXGrid3DAction::vertex(_vxGridSize pos) const {
    VXGrid3D* g = targetGrid3D();
    return g ? g->vertex(pos) : _vxVertex3F{};
}

_vxVertex3F VXGrid3DAction::originalVertex(_vxGridSize pos) const {
    VXGrid3D* g = targetGrid3D();
    return g ? g->originalVertex(pos) : _vxVertex3F{};
}

void VXGrid3DAction::setVertex(_vxGridSize pos, _vxVertex3F vertex) {
    if (VXGrid3D* g = targetGrid3D()) g->setVertex(pos, vertex);
}

// ---- VXTiledGrid3DAction

Ref<VXGridBase> VXTiledGrid3DAction::grid() { return VXTiledGrid3D::gridWithSize(gridSize()); }

bool VXTiledGrid3DAction::isGridOfKind(VXGridBase* grid) const {
    return dynamic_cast<VXTiledGrid3D*>(grid) != nullptr;
}

VXTiledGrid3D* VXTiledGrid3DAction::targetTiledGrid() const { return dynamic_cast<VXTiledGrid3D*>(targetGrid()); }

_vxQuad3 VXTiledGrid3DAction::tile(_vxGridSize pos) const {
    VXTiledGrid3D* g = targetTiledGrid();
    return g ? g->tile(pos) : _vxQuad3{};
}

_vxQuad3 VXTiledGrid3DAction::originalTile(_vxGridSize pos) const {
    VXTiledGrid3D* g = targetTiledGrid();
    return g ? g->originalTile(pos) : _vxQuad3{};
}

void VXTiledGrid3DAction::setTile(_vxGridSize pos, const _vxQuad3& coords) {
    if (VXTiledGrid3D* g = targetTiledGrid()) g->setTile(pos, coords);
}

int32_t vxGridRandomOffset(int32_t range) {
    if (range == 0) return 0;
    // Doubling in 64 bits avoids overflow for large ranges. For example, range 3 gives span 6,
    // rand % 6 gives 0..5, and subtracting 3 gives -3..2.
    const int64_t span = 2 * int64_t{range};
    return static_cast<int32_t>(vxRand() % span - range);
}

void VXTiledGrid3DAction::turnOnTile(_vxGridSize pos) { setTile(pos, originalTile(pos)); }

void VXTiledGrid3DAction::turnOffTile(_vxGridSize pos) { setTile(pos, _vxQuad3{}); }

CGPoint VXTiledGrid3DAction::gridStep() const {
    VXGridBase* g = targetGrid();
    return g ? g->step() : CGPointZero;
}

void VXTiledGrid3DAction::shuffle(int32_t* array, uint32_t n) {
    // Using a signed 64-bit index lets the loop stop at -1. With n = 0 the loop starts at -1 and
    // does nothing.
    for (int64_t k = int64_t{n} - 1; k >= 0; --k) {
        const int64_t r = vxRand() % (k + 1);
        std::swap(array[k], array[r]);
    }
}

// ---- Amplitude actions

bool VXAmplitudeAction::initWithAction(VXActionInterval* action, float d) {
    if (!action || !VXActionInterval::initWithDuration(d)) return false;
    rate_ = 1.0f;
    other_ = action;
    return true;
}

void VXAmplitudeAction::startWithTarget(Object* target) {
    VXActionInterval::startWithTarget(target);
    other_->startWithTarget(target);
}

void VXAmplitudeAction::update(float t) {
    // For example, with VXAccelDeccelAmplitude at t = 0.25, rateAt gives 0.5. With a rate of 2 the
    // inner rate becomes 0.25, so a larger rate makes the effect ramp up more sharply.
    other_->setAmplitudeRate(std::pow(rateAt(t), rate_));
    other_->update(t);
}

// Peaks at 1 when t = 0.5. At t = 0.75 it gives 0.5.
float VXAccelDeccelAmplitude::rateAt(float t) const { return t <= 0.5f ? 2 * t : 2 - 2 * t; }

float VXAccelAmplitude::rateAt(float t) const { return t; }

float VXDeccelAmplitude::rateAt(float t) const { return 1 - t; }

// ---- VXStopGrid and VXReuseGrid

Ref<VXStopGrid> VXStopGrid::action() { return makeRef<VXStopGrid>(); }

Ref<VXAction> VXStopGrid::copy() const { return action(); }

void VXStopGrid::startWithTarget(Object* target) {
    VXActionInstant::startWithTarget(target);
    VXGridBase* grid = VXGridBase::gridOf(target);
    // An inactive grid is left untouched.
    if (grid && grid->active()) grid->setActive(false);
}

Ref<VXReuseGrid> VXReuseGrid::actionWithTimes(int32_t times) {
    return create<VXReuseGrid>(&VXReuseGrid::initWithTimes, times);
}

bool VXReuseGrid::initWithTimes(int32_t times) {
    t_ = times;
    return true;
}

Ref<VXAction> VXReuseGrid::copy() const { return actionWithTimes(t_); }

void VXReuseGrid::startWithTarget(Object* target) {
    VXActionInstant::startWithTarget(target);
    VXGridBase* grid = VXGridBase::gridOf(target);
    // Each run adds t_ again, so repeated reuse actions add up. A grid that is missing or inactive
    // gets nothing.
    if (grid && grid->active()) grid->setReuseGrid(grid->reuseGrid() + t_);
}
