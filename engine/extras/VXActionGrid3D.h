#pragma once
// Effects on the shared vertices of a `VXGrid3D`: waves, flips, a lens, ripples, shaking, liquid
// wobble, twirls and a page curl. Every update starts from the undeformed vertices, so a frame's
// shape depends only on t and the parameters.
#include "engine/extras/VXActionGrid.h"
#include "platform/Geometry.h"

/// Waves the vertices in depth: z + sin(W + (x + y) 0.01) A.
class VXWaves3D : public VXAmplitudeEffect<VXGrid3DAction> {
public:
    static Ref<VXWaves3D> actionWithWaves(int32_t waves, float amplitude, _vxGridSize gridSize, float d);
    bool initWithWaves(int32_t waves, float amplitude, _vxGridSize gridSize, float d);
    Ref<VXAction> copy() const override;
    void update(float t) override;

private:
    int32_t waves_ = 0;  // full waves over the duration
};

/// Turns the picture about its vertical axis; the grid is always 1 x 1.
class VXFlipX3D : public VXGridActionKind<VXFlipX3D, VXGrid3DAction> {
public:
    static Ref<VXFlipX3D> actionWithDuration(float d);
    /// A 1 x 1 grid.
    bool initWithDuration(float d);
    /// Throws "FlipX3D" / "Grid size must be (1,1)" for any other size.
    bool initWithSize(_vxGridSize gridSize, float d) override;
    void update(float t) override;
};

/// Turns the picture about its horizontal axis.
class VXFlipY3D : public VXGridActionKind<VXFlipY3D, VXFlipX3D> {
public:
    static Ref<VXFlipY3D> actionWithDuration(float d);
    void update(float t) override;
};

/// A lens bulging the picture towards the viewer around a position; computed at the first update
/// after creation or a move, independent of t.
class VXLens3D : public VXGrid3DAction {
public:
    static Ref<VXLens3D> actionWithPosition(CGPoint position, float radius, _vxGridSize gridSize, float d);
    /// Lens effect 0.7; the position in points.
    bool initWithPosition(CGPoint position, float radius, _vxGridSize gridSize, float d);
    Ref<VXAction> copy() const override;
    void update(float t) override;

    CGPoint position() const { return position_; }
    /// Points; nothing when unchanged, otherwise the lens is computed again at the next update.
    void setPosition(CGPoint position);
    float lensEffect() const { return lensEffect_; }
    void setLensEffect(float effect) { lensEffect_ = effect; }

private:
    CGPoint position_;          // points
    CGPoint positionInPixels_;  // pixels
    float radius_ = 0;          // pixels
    float lensEffect_ = 0.7f;   // the power of the bulge
    bool dirty_ = true;         // the lens needs computing
};

/// Circular waves in depth within a radius of a position, stronger towards the centre.
class VXRipple3D : public VXAmplitudeEffect<VXGrid3DAction> {
public:
    static Ref<VXRipple3D> actionWithPosition(CGPoint position, float radius, int32_t waves, float amplitude,
                                              _vxGridSize gridSize, float d);
    bool initWithPosition(CGPoint position, float radius, int32_t waves, float amplitude, _vxGridSize gridSize,
                          float d);
    Ref<VXAction> copy() const override;
    void update(float t) override;

    CGPoint position() const { return position_; }
    /// Points (stored in pixels too).
    void setPosition(CGPoint position);

private:
    CGPoint position_;          // points
    CGPoint positionInPixels_;  // pixels
    float radius_ = 0;          // pixels
    int32_t waves_ = 0;
};

/// Moves every vertex by a random offset within the range every update.
class VXShaky3D : public VXGrid3DAction {
public:
    static Ref<VXShaky3D> actionWithRange(int32_t range, bool shakeZ, _vxGridSize gridSize, float d);
    bool initWithRange(int32_t range, bool shakeZ, _vxGridSize gridSize, float d);
    Ref<VXAction> copy() const override;
    void update(float t) override;

private:
    int32_t randrange_ = 0;  // offsets from -range to range - 1
    bool shakeZ_ = false;    // shake in depth too
};

/// Wobbles the inner vertices in x and y.
class VXLiquid : public VXAmplitudeEffect<VXGrid3DAction> {
public:
    static Ref<VXLiquid> actionWithWaves(int32_t waves, float amplitude, _vxGridSize gridSize, float d);
    bool initWithWaves(int32_t waves, float amplitude, _vxGridSize gridSize, float d);
    Ref<VXAction> copy() const override;
    void update(float t) override;

private:
    int32_t waves_ = 0;
};

/// Waves in the plane: `vertical` moves x along y, then `horizontal` moves y along the new x.
class VXWaves : public VXAmplitudeEffect<VXGrid3DAction> {
public:
    static Ref<VXWaves> actionWithWaves(int32_t waves, float amplitude, bool horizontal, bool vertical,
                                        _vxGridSize gridSize, float d);
    bool initWithWaves(int32_t waves, float amplitude, bool horizontal, bool vertical, _vxGridSize gridSize, float d);
    Ref<VXAction> copy() const override;
    void update(float t) override;

private:
    int32_t waves_ = 0;
    bool vertical_ = false;
    bool horizontal_ = false;
};

/// Twists the picture about a position, more the farther a vertex is from the grid's middle.
class VXTwirl : public VXAmplitudeEffect<VXGrid3DAction> {
public:
    static Ref<VXTwirl> actionWithPosition(CGPoint position, int32_t twirls, float amplitude, _vxGridSize gridSize,
                                           float d);
    bool initWithPosition(CGPoint position, int32_t twirls, float amplitude, _vxGridSize gridSize, float d);
    Ref<VXAction> copy() const override;
    void update(float t) override;

    CGPoint position() const { return position_; }
    /// Points (stored in pixels too).
    void setPosition(CGPoint position);

private:
    CGPoint position_;          // points
    CGPoint positionInPixels_;  // pixels
    int32_t twirls_ = 0;
};

/// Curls the page away from the bottom-left corner; at t = 1 it is turned away completely.
class VXPageTurn3D : public VXGridActionKind<VXPageTurn3D, VXGrid3DAction> {
public:
    void update(float t) override;
};
