#pragma once
// Effects on the separate tiles of a `VXTiledGrid3D`: shaking and shattering, shuffling, fading
// out in a sweep or in random order, waves and jumps, and rows or columns sliding out.
#include "engine/extras/VXActionGrid.h"
#include "platform/Geometry.h"

#include <vector>

/// Moves each corner of each tile by its own random offset every update.
class VXShakyTiles3D : public VXTiledGrid3DAction {
public:
    static Ref<VXShakyTiles3D> actionWithRange(int32_t range, bool shakeZ, _vxGridSize gridSize, float d);
    bool initWithRange(int32_t range, bool shakeZ, _vxGridSize gridSize, float d);
    Ref<VXAction> copy() const override;
    void update(float t) override;

private:
    int32_t randrange_ = 0;  // offsets from -range to range - 1
    bool shakeZ_ = false;    // shake in depth too
};

/// Breaks the tiles apart with random offsets once, at the first update.
class VXShatteredTiles3D : public VXTiledGrid3DAction {
public:
    static Ref<VXShatteredTiles3D> actionWithRange(int32_t range, bool shatterZ, _vxGridSize gridSize, float d);
    bool initWithRange(int32_t range, bool shatterZ, _vxGridSize gridSize, float d);
    Ref<VXAction> copy() const override;
    void update(float t) override;

private:
    int32_t randrange_ = 0;
    bool once_ = false;      // the tiles have been broken
    bool shatterZ_ = false;  // in depth too
};

/// One tile of a shuffle: where it is now, where it started and how far it travels (in tiles).
struct _vxShuffleTile {
    CGPoint position;
    CGPoint startPosition;
    _vxGridSize delta;
};

/// Slides every tile into the slot of another, in an order shuffled from a seed.
class VXShuffleTiles : public VXTiledGrid3DAction {
public:
    /// A seed of -1 takes the C library's sequence as it stands.
    static Ref<VXShuffleTiles> actionWithSeed(int32_t seed, _vxGridSize gridSize, float d);
    bool initWithSeed(int32_t seed, _vxGridSize gridSize, float d);
    Ref<VXAction> copy() const override;
    /// Seeds rand() (unless the seed is -1), shuffles the order and works out every tile's travel.
    void startWithTarget(Object* target) override;
    void update(float t) override;

    /// The travel of tile (i, j) to the slot its order entry names.
    _vxGridSize getDelta(_vxGridSize pos) const;
    /// Writes tile (i, j) moved by its current position in tiles.
    void placeTile(_vxGridSize pos, const _vxShuffleTile& tile);
    /// The shuffled order: tile k moves to slot tilesOrder()[k].
    const std::vector<int32_t>& tilesOrder() const { return tilesOrder_; }

private:
    int32_t seed_ = 0;
    uint32_t tilesCount_ = 0;
    std::vector<int32_t> tilesOrder_;     // destination slot per tile
    std::vector<_vxShuffleTile> tiles_;   // per tile, x-major
};

/// Fades the tiles out in a sweep from the bottom-left to the top-right corner: tiles vanish, shrink
/// towards their centres or stay whole depending on `testFunc`.
class VXFadeOutTRTiles : public VXGridActionKind<VXFadeOutTRTiles, VXTiledGrid3DAction> {
public:
    void update(float t) override;
    /// 0: the tile is off; between 0 and 1: shrunk by that much; 1 or more: whole.
    virtual float testFunc(_vxGridSize pos, float t) const;
    /// Shrinks the tile towards its centre, by (1 - distance) of half a cell.
    virtual void transformTile(_vxGridSize pos, float distance);
};

/// The sweep from the top-right to the bottom-left corner.
class VXFadeOutBLTiles : public VXGridActionKind<VXFadeOutBLTiles, VXFadeOutTRTiles> {
public:
    float testFunc(_vxGridSize pos, float t) const override;
};

/// The sweep from the bottom row upwards; tiles shrink vertically only.
class VXFadeOutUpTiles : public VXGridActionKind<VXFadeOutUpTiles, VXFadeOutTRTiles> {
public:
    float testFunc(_vxGridSize pos, float t) const override;
    void transformTile(_vxGridSize pos, float distance) override;
};

/// The sweep from the top row downwards.
class VXFadeOutDownTiles : public VXGridActionKind<VXFadeOutDownTiles, VXFadeOutUpTiles> {
public:
    float testFunc(_vxGridSize pos, float t) const override;
};

/// Turns the tiles off one by one in an order shuffled from a seed.
class VXTurnOffTiles : public VXTiledGrid3DAction {
public:
    /// Seed 0.
    static Ref<VXTurnOffTiles> actionWithSize(_vxGridSize gridSize, float d);
    /// A seed of -1 takes the C library's sequence as it stands.
    static Ref<VXTurnOffTiles> actionWithSeed(int32_t seed, _vxGridSize gridSize, float d);
    bool initWithSeed(int32_t seed, _vxGridSize gridSize, float d);
    Ref<VXAction> copy() const override;
    /// Seeds rand() (unless the seed is -1) and shuffles the order.
    void startWithTarget(Object* target) override;
    /// The first t x count tiles of the order are off, the rest on.
    void update(float t) override;

private:
    int32_t seed_ = 0;
    uint32_t tilesCount_ = 0;
    std::vector<int32_t> tilesOrder_;  // tiles in the order they go off
};

/// Moves the whole tiles up and down in a wave.
class VXWavesTiles3D : public VXAmplitudeEffect<VXTiledGrid3DAction> {
public:
    static Ref<VXWavesTiles3D> actionWithWaves(int32_t waves, float amplitude, _vxGridSize gridSize, float d);
    bool initWithWaves(int32_t waves, float amplitude, _vxGridSize gridSize, float d);
    Ref<VXAction> copy() const override;
    void update(float t) override;

private:
    int32_t waves_ = 0;
};

/// Makes neighbouring tiles jump in depth in opposite phase.
class VXJumpTiles3D : public VXAmplitudeEffect<VXTiledGrid3DAction> {
public:
    static Ref<VXJumpTiles3D> actionWithJumps(int32_t jumps, float amplitude, _vxGridSize gridSize, float d);
    bool initWithJumps(int32_t jumps, float amplitude, _vxGridSize gridSize, float d);
    Ref<VXAction> copy() const override;
    void update(float t) override;

private:
    int32_t jumps_ = 0;
};

/// Slides alternate rows out of the window, to the left and the right.
class VXSplitRows : public VXTiledGrid3DAction {
public:
    static Ref<VXSplitRows> actionWithRows(int32_t rows, float d);
    /// A grid of 1 column x `rows` rows.
    bool initWithRows(int32_t rows, float d);
    Ref<VXAction> copy() const override;
    /// Also takes the window's size in pixels.
    void startWithTarget(Object* target) override;
    void update(float t) override;

private:
    int32_t rows_ = 0;
    CGSize winSize_;  // pixels, taken at start
};

/// Slides alternate columns out of the window, down and up.
class VXSplitCols : public VXTiledGrid3DAction {
public:
    static Ref<VXSplitCols> actionWithCols(int32_t cols, float d);
    /// A grid of `cols` columns x 1 row.
    bool initWithCols(int32_t cols, float d);
    Ref<VXAction> copy() const override;
    /// Also takes the window's size in pixels.
    void startWithTarget(Object* target) override;
    void update(float t) override;

private:
    int32_t cols_ = 0;
    CGSize winSize_;  // pixels, taken at start
};
