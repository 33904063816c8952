#pragma once
// Grid actions: interval actions that deform their node's picture through a grid, the amplitude
// actions that vary an effect's strength over time, and the instant actions that end a grid or
// let the next effect continue from its current shape.
#include "engine/core/VXActionInstant.h"
#include "engine/core/VXActionInterval.h"
#include "engine/core/VXTypes.h"

class VXGridBase;
class VXGrid3D;
class VXTiledGrid3D;
class VXNode;

/// An interval action that draws its target through a grid of its own size.
class VXGridAction : public VXActionInterval {
public:
    static Ref<VXGridAction> actionWithSize(_vxGridSize gridSize, float d);
    /// The duration, then the grid size.
    virtual bool initWithSize(_vxGridSize gridSize, float d);

    /// Makes a new grid, then either reuses the target's grid (when its reuse count allows it)
    /// or attaches the new one, active. Throws "GridBase" / "Cannot reuse grid" when reuse is
    /// asked of a grid of another size or kind, or of an inactive one.
    void startWithTarget(Object* target) override;
    /// A new grid of this action's kind and size. Throws "GridBase" here.
    virtual Ref<VXGridBase> grid();
    /// The same class through initWithSize; effects with more parameters override it.
    Ref<VXAction> copy() const override;
    /// This action run backwards in time (a copy in a VXReverseTime).
    Ref<VXFiniteTimeAction> reverse() const override;

    _vxGridSize gridSize() const { return gridSize_; }
    void setGridSize(_vxGridSize size) { gridSize_ = size; }

protected:
    /// Whether `grid` is of this action's kind of grid (its class or a subclass of it).
    virtual bool isGridOfKind(VXGridBase* grid) const;
    /// The target's grid; null without a target or grid.
    VXGridBase* targetGrid() const;

private:
    _vxGridSize gridSize_;  // columns and rows
};

/// Gives a grid action class its own `actionWithSize` and a copy of its own class.
template <class Derived, class Base>
class VXGridActionKind : public Base {
public:
    static Ref<Derived> actionWithSize(_vxGridSize gridSize, float d) {
        Ref<Derived> action = makeRef<Derived>();
        if (!action->initWithSize(gridSize, d)) return nullptr;
        return action;
    }
    Ref<VXAction> copy() const override { return actionWithSize(this->gridSize(), this->duration()); }
};

/// An effect on the shared vertices of a `VXGrid3D`.
class VXGrid3DAction : public VXGridActionKind<VXGrid3DAction, VXGridAction> {
public:
    /// A window-sized `VXGrid3D` of the action's size.
    Ref<VXGridBase> grid() override;
    /// The target grid's vertex at (i, j); zero without a grid.
    _vxVertex3F vertex(_vxGridSize pos) const;
    /// The target grid's undeformed vertex at (i, j); zero without a grid.
    _vxVertex3F originalVertex(_vxGridSize pos) const;
    /// Writes the target grid's vertex at (i, j); ignored without a grid.
    void setVertex(_vxGridSize pos, _vxVertex3F vertex);

protected:
    bool isGridOfKind(VXGridBase* grid) const override;
    /// The target's grid as a `VXGrid3D`, or null.
    VXGrid3D* targetGrid3D() const;
    /// Writes every vertex (i, j) of the grid as `change(position, undeformed vertex)`.
    template <class Change>
    void changeVertices(Change change) {
        const _vxGridSize size = gridSize();
        for (int32_t i = 0; i <= size.x; ++i) {
            for (int32_t j = 0; j <= size.y; ++j) {
                const _vxGridSize pos{i, j};
                setVertex(pos, change(pos, originalVertex(pos)));
            }
        }
    }
};

/// An effect on the separate tiles of a `VXTiledGrid3D`.
class VXTiledGrid3DAction : public VXGridActionKind<VXTiledGrid3DAction, VXGridAction> {
public:
    /// A window-sized `VXTiledGrid3D` of the action's size.
    Ref<VXGridBase> grid() override;
    /// The target grid's tile at (i, j); zero without a grid.
    _vxQuad3 tile(_vxGridSize pos) const;
    /// The target grid's undeformed tile at (i, j); zero without a grid.
    _vxQuad3 originalTile(_vxGridSize pos) const;
    /// Writes the target grid's tile at (i, j); ignored without a grid.
    void setTile(_vxGridSize pos, const _vxQuad3& coords);

    /// Writes the tile's undeformed quad back.
    void turnOnTile(_vxGridSize pos);
    /// Writes a quad of zeros: the tile disappears.
    void turnOffTile(_vxGridSize pos);

protected:
    bool isGridOfKind(VXGridBase* grid) const override;
    /// The target's grid as a `VXTiledGrid3D`, or null.
    VXTiledGrid3D* targetTiledGrid() const;
    /// The size of one cell in pixels of the target's grid; zero without one.
    CGPoint gridStep() const;
    /// Writes every tile (i, j) of the grid as `change(position, undeformed tile)`.
    template <class Change>
    void changeTiles(Change change) {
        const _vxGridSize size = gridSize();
        for (int32_t i = 0; i < size.x; ++i) {
            for (int32_t j = 0; j < size.y; ++j) {
                const _vxGridSize pos{i, j};
                setTile(pos, change(pos, originalTile(pos)));
            }
        }
    }
    /// Shuffles the first n entries: for k from n - 1 down to 0 swaps entry k with entry
    /// rand() mod (k + 1).
    static void shuffle(int32_t* array, uint32_t n);
};

/// A random offset from -range to range - 1 from the C library's rand(); 0 for a range of 0.
int32_t vxGridRandomOffset(int32_t range);

/// Gives an effect a strength, `amplitude` x `amplitudeRate`; the rate starts at 1 and is what the
/// amplitude actions drive.
template <class Base>
class VXAmplitudeEffect : public Base {
public:
    float amplitude() const { return amplitude_; }
    void setAmplitude(float amplitude) { amplitude_ = amplitude; }
    float amplitudeRate() const { return amplitudeRate_; }
    void setAmplitudeRate(float rate) override { amplitudeRate_ = rate; }
    float getAmplitudeRate() const override { return amplitudeRate_; }

protected:
    /// The grid size and duration, the full strength and a rate of 1.
    bool initWithAmplitude(float amplitude, _vxGridSize gridSize, float d) {
        if (!this->initWithSize(gridSize, d)) return false;
        amplitude_ = amplitude;
        amplitudeRate_ = 1.0f;
        return true;
    }
    /// The strength now.
    float currentAmplitude() const { return amplitude_ * amplitudeRate_; }

    float amplitude_ = 0;      // the full strength
    float amplitudeRate_ = 1;  // driven by the amplitude actions
};

/// Drives the amplitude rate of an inner effect over its own duration: the rate at time t is
/// rateAt(t) raised to `rate`.
class VXAmplitudeAction : public VXActionInterval {
public:
    /// The given duration (not the inner action's), rate 1; retains the inner action. False
    /// when it is null.
    bool initWithAction(VXActionInterval* action, float d);

    /// Starts itself, then the inner action on the same target.
    void startWithTarget(Object* target) override;
    /// Sets the inner action's amplitude rate, then updates it with t.
    void update(float t) override;

    float rate() const { return rate_; }
    void setRate(float rate) { rate_ = rate; }
    VXActionInterval* innerAction() const { return other_.get(); }

protected:
    /// The base of the power at time t.
    virtual float rateAt(float t) const = 0;

private:
    float rate_ = 1;                  // the exponent
    Ref<VXActionInterval> other_;     // the effect driven
};

/// Gives an amplitude action class its factory, its copy (keeping the rate) and its reverse
/// (around the inner reverse, rate 1; null when the inner has none).
template <class Derived>
class VXAmplitudeKind : public VXAmplitudeAction {
public:
    /// Null when the action is null.
    static Ref<Derived> actionWithAction(VXActionInterval* action, float d) {
        Ref<Derived> a = makeRef<Derived>();
        if (!a->initWithAction(action, d)) return nullptr;
        return a;
    }
    Ref<VXAction> copy() const override {
        Ref<Derived> a = actionWithAction(copyOf(innerAction()).get(), this->duration());
        if (a) a->setRate(rate());
        return a;
    }
    Ref<VXFiniteTimeAction> reverse() const override {
        Ref<VXFiniteTimeAction> inner = innerAction()->reverse();
        auto* interval = dynamic_cast<VXActionInterval*>(inner.get());
        if (!interval) return nullptr;
        return actionWithAction(interval, this->duration());
    }
};

/// Up to full strength at the middle, back to 0 at the end: f = 2t, then 2 - 2t.
class VXAccelDeccelAmplitude : public VXAmplitudeKind<VXAccelDeccelAmplitude> {
protected:
    float rateAt(float t) const override;
};

/// Grows: t.
class VXAccelAmplitude : public VXAmplitudeKind<VXAccelAmplitude> {
protected:
    float rateAt(float t) const override;
};

/// Fades: 1 - t.
class VXDeccelAmplitude : public VXAmplitudeKind<VXDeccelAmplitude> {
protected:
    float rateAt(float t) const override;
};

/// Turns the target's active grid off; the node draws directly again.
class VXStopGrid : public VXActionInstant {
public:
    static Ref<VXStopGrid> action();

    Ref<VXAction> copy() const override;
    /// Nothing when the target has no active grid.
    void startWithTarget(Object* target) override;
};

/// Lets the next effects start from the active grid's current shape.
class VXReuseGrid : public VXActionInstant {
public:
    static Ref<VXReuseGrid> actionWithTimes(int32_t times);
    bool initWithTimes(int32_t times);

    Ref<VXAction> copy() const override;
    /// Adds the times to the target grid's reuse count; nothing when it has no active grid.
    void startWithTarget(Object* target) override;

private:
    int32_t t_ = 0;  // reuses to grant
};
