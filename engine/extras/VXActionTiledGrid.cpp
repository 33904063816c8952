/*
 * Changes the tiles of a tiled 3D grid, where each tile is a quad of four corners. Most effects
 * pass changeTiles a lambda that gets a tile and returns it changed. The shuffle, the fade sweeps
 * and turn-off instead address tiles by grid position with originalTile, setTile, turnOnTile and
 * turnOffTile. The shuffle and turn-off build a shuffled order in startWithTarget, so start must
 * run before update gives them anything to do. Slots are numbered x-major, k = x x rows + y, in
 * both the order and the shuffle's per-tile records. The split effects read the window size in
 * pixels at start.
 */
#include "engine/extras/VXActionTiledGrid.h"

#include "engine/core/VXDirector.h"
#include "engine/extras/VXGrid.h"
#include "platform/Convert.h"
#include "platform/Random.h"

#include <cmath>
#include <numeric>

namespace {
constexpr float kPi = 3.1415927f;

// Each corner gets its own offset: first the four x, then the four y, then (when asked) the four z.
_vxQuad3 shakenTile(_vxQuad3 q, int32_t range, bool shakeZ) {
    // Draws all x offsets, then all y, then all z. With a fixed seed, this order decides which
    // random value lands on which corner.
    _vxVertex3F* corners[4] = {&q.bl, &q.br, &q.tl, &q.tr};
    for (_vxVertex3F* c : corners) c->x += static_cast<float>(vxGridRandomOffset(range));
    for (_vxVertex3F* c : corners) c->y += static_cast<float>(vxGridRandomOffset(range));
    if (shakeZ) {
        for (_vxVertex3F* c : corners) c->z += static_cast<float>(vxGridRandomOffset(range));
    }
    return q;
}

// Moves all four corners by the same amount.
_vxQuad3 movedTile(_vxQuad3 q, float dx, float dy, float dz) {
    for (_vxVertex3F* c : {&q.bl, &q.br, &q.tl, &q.tr}) {
        c->x += dx;
        c->y += dy;
        c->z += dz;
    }
    return q;
}

// Seeds rand() unless the seed is -1, then makes the shuffled order 0..count-1.
std::vector<int32_t> shuffledOrder(int32_t seed, uint32_t count, void (*shuffle)(int32_t*, uint32_t)) {
    // A seed of -1 leaves rand()'s sequence where it is. Any other seed makes the same order
    // repeat for the same count.
    if (seed != -1) vxSrand(static_cast<unsigned>(seed));
    std::vector<int32_t> order(count);
    std::iota(order.begin(), order.end(), 0);
    shuffle(order.data(), count);
    return order;
}

// The grid position of slot v in a grid of `rows` rows (x-major).
_vxGridSize slotPosition(int32_t v, int32_t rows) { return {v / rows, v % rows}; }

uint32_t tileCount(_vxGridSize size) {
    // A zero or negative size gives 0 tiles instead of letting a negative product wrap around as
    // unsigned.
    return size.x > 0 && size.y > 0 ? static_cast<uint32_t>(size.x) * static_cast<uint32_t>(size.y) : 0;
}
}  // namespace

// ---- VXShakyTiles3D and VXShatteredTiles3D

Ref<VXShakyTiles3D> VXShakyTiles3D::actionWithRange(int32_t range, bool shakeZ, _vxGridSize gridSize, float d) {
    return create<VXShakyTiles3D>(&VXShakyTiles3D::initWithRange, range, shakeZ, gridSize, d);
}

bool VXShakyTiles3D::initWithRange(int32_t range, bool shakeZ, _vxGridSize gridSize, float d) {
    if (!initWithSize(gridSize, d)) return false;
    randrange_ = range;
    shakeZ_ = shakeZ;
    return true;
}

Ref<VXAction> VXShakyTiles3D::copy() const { return actionWithRange(randrange_, shakeZ_, gridSize(), duration()); }

void VXShakyTiles3D::update(float) {
    // A new set of corner offsets is drawn for every tile on each update.
    changeTiles([&](_vxGridSize, const _vxQuad3& q) { return shakenTile(q, randrange_, shakeZ_); });
}

Ref<VXShatteredTiles3D> VXShatteredTiles3D::actionWithRange(int32_t range, bool shatterZ, _vxGridSize gridSize,
                                                            float d) {
    return create<VXShatteredTiles3D>(&VXShatteredTiles3D::initWithRange, range, shatterZ, gridSize, d);
}

bool VXShatteredTiles3D::initWithRange(int32_t range, bool shatterZ, _vxGridSize gridSize, float d) {
    if (!initWithSize(gridSize, d)) return false;
    randrange_ = range;
    once_ = false;
    shatterZ_ = shatterZ;
    return true;
}

Ref<VXAction> VXShatteredTiles3D::copy() const {
    return actionWithRange(randrange_, shatterZ_, gridSize(), duration());
}

void VXShatteredTiles3D::update(float) {
    // After the first update, later calls write nothing, so the tiles keep the offsets they got
    // once instead of jittering.
    if (once_) return;
    changeTiles([&](_vxGridSize, const _vxQuad3& q) { return shakenTile(q, randrange_, shatterZ_); });
    once_ = true;
}

// ---- VXShuffleTiles

Ref<VXShuffleTiles> VXShuffleTiles::actionWithSeed(int32_t seed, _vxGridSize gridSize, float d) {
    return create<VXShuffleTiles>(&VXShuffleTiles::initWithSeed, seed, gridSize, d);
}

bool VXShuffleTiles::initWithSeed(int32_t seed, _vxGridSize gridSize, float d) {
    if (!initWithSize(gridSize, d)) return false;
    seed_ = seed;
    // The order and the tile records stay empty until startWithTarget, so update does nothing
    // before start.
    tilesCount_ = 0;
    tilesOrder_.clear();
    tiles_.clear();
    return true;
}

Ref<VXAction> VXShuffleTiles::copy() const { return actionWithSeed(seed_, gridSize(), duration()); }

void VXShuffleTiles::startWithTarget(Object* target) {
    VXTiledGrid3DAction::startWithTarget(target);
    const _vxGridSize size = gridSize();
    tilesCount_ = tileCount(size);
    tilesOrder_ = shuffledOrder(seed_, tilesCount_, &VXTiledGrid3DAction::shuffle);
    tiles_.clear();
    tiles_.reserve(tilesCount_);
    // Records are pushed x-major, in the same k order that getDelta and update use, and every tile
    // starts at travel 0.
    for (int32_t i = 0; i < size.x; ++i) {
        for (int32_t j = 0; j < size.y; ++j) {
            const CGPoint start = CGPointMake(static_cast<float>(i), static_cast<float>(j));
            tiles_.push_back({start, start, getDelta({i, j})});
        }
    }
}

_vxGridSize VXShuffleTiles::getDelta(_vxGridSize pos) const {
    const int32_t rows = gridSize().y;
    // Example: with 3 rows, tile (1, 2) is k = 5. If tilesOrder_[5] is 0, its slot is (0, 0) and
    // its travel is (-1, -2).
    const auto k = static_cast<size_t>(pos.x) * static_cast<size_t>(rows) + static_cast<size_t>(pos.y);
    // A tile without an order entry travels nowhere.
    if (k >= tilesOrder_.size()) return {};
    const _vxGridSize destination = slotPosition(tilesOrder_[k], rows);
    return {destination.x - pos.x, destination.y - pos.y};
}

void VXShuffleTiles::placeTile(_vxGridSize pos, const _vxShuffleTile& tile) {
    const CGPoint s = gridStep();
    // The position is in tiles; it is multiplied by the grid step to get pixels and passed through
    // toInt before moving the original tile.
    const auto dx = static_cast<float>(toInt(tile.position.x * s.x));
    const auto dy = static_cast<float>(toInt(tile.position.y * s.y));
    setTile(pos, movedTile(originalTile(pos), dx, dy, 0));
}

void VXShuffleTiles::update(float t) {
    const _vxGridSize size = gridSize();
    size_t k = 0;
    for (int32_t i = 0; i < size.x; ++i) {
        for (int32_t j = 0; j < size.y; ++j, ++k) {
            // Stops if the records are fewer than the grid's tiles, for example before
            // startWithTarget has run.
            if (k >= tiles_.size()) return;
            _vxShuffleTile& tile = tiles_[k];
            // The travel grows linearly with t, so at t = 1 each tile sits exactly on its
            // destination slot.
            tile.position = CGPointMake(static_cast<float>(tile.delta.x) * t, static_cast<float>(tile.delta.y) * t);
            placeTile({i, j}, tile);
        }
    }
}

// ---- Fade-out sweeps

void VXFadeOutTRTiles::update(float t) {
    const _vxGridSize size = gridSize();
    for (int32_t i = 0; i < size.x; ++i) {
        for (int32_t j = 0; j < size.y; ++j) {
            const float d = testFunc({i, j}, t);
            // Every tile is rewritten on each update, so moving t backwards brings tiles back
            // whole.
            if (d == 0) {
                turnOffTile({i, j});
            } else if (d < 1) {
                transformTile({i, j}, d);
            } else {
                turnOnTile({i, j});
            }
        }
    }
}

float VXFadeOutTRTiles::testFunc(_vxGridSize pos, float t) const {
    // Example: on an 8 x 6 grid at t = 0.5, n = 7. Tile (0, 0) gives 0 and is off, tile (3, 3)
    // gives (6/7)^6, about 0.4, and shrinks, and tile (7, 5) gives more than 1 and stays whole.
    const float n = static_cast<float>(gridSize().x) * t + static_cast<float>(gridSize().y) * t;
    // At t = 0, n is 0, and returning 1 keeps every tile whole instead of dividing by zero.
    if (n == 0) return 1.0f;
    return std::pow(static_cast<float>(pos.x + pos.y) / n, 6.0f);
}

void VXFadeOutTRTiles::transformTile(_vxGridSize pos, float distance) {
    const CGPoint s = gridStep();
    // Example: a 40-pixel step with distance 0.4 pulls each side in by 12 pixels, and distance 0
    // collapses the tile onto its centre.
    const float hx = s.x / 2 * (1.0f - distance), hy = s.y / 2 * (1.0f - distance);
    _vxQuad3 q = originalTile(pos);
    q.bl.x += hx;
    q.bl.y += hy;
    q.br.x -= hx;
    q.br.y += hy;
    q.tl.x += hx;
    q.tl.y -= hy;
    q.tr.x -= hx;
    q.tr.y -= hy;
    setTile(pos, q);
}

float VXFadeOutBLTiles::testFunc(_vxGridSize pos, float t) const {
    // Tile (0, 0) would divide by zero, so it always stays whole in this sweep.
    if (pos.x + pos.y == 0) return 1.0f;
    // The ratio is inverted from the base sweep: the farthest tiles go first, and at t = 1 n is 0,
    // so every tile but (0, 0) is off.
    const float n = (1 - t) * static_cast<float>(gridSize().x) + (1 - t) * static_cast<float>(gridSize().y);
    return std::pow(n / static_cast<float>(pos.x + pos.y), 6.0f);
}

float VXFadeOutUpTiles::testFunc(_vxGridSize pos, float t) const {
    const float n = static_cast<float>(gridSize().y) * t;
    if (n == 0) return 1.0f;
    // Only the row counts here: at time t, rows below about Y x t have a ratio under 1 and shrink,
    // and row 0 is off from the start.
    return std::pow(static_cast<float>(pos.y) / n, 6.0f);
}

void VXFadeOutUpTiles::transformTile(_vxGridSize pos, float distance) {
    // Only the y sides move in; the tile keeps its full width.
    const float hy = gridStep().y / 2 * (1.0f - distance);
    _vxQuad3 q = originalTile(pos);
    q.bl.y += hy;
    q.br.y += hy;
    q.tl.y -= hy;
    q.tr.y -= hy;
    setTile(pos, q);
}

float VXFadeOutDownTiles::testFunc(_vxGridSize pos, float t) const {
    // Row 0 would divide by zero, so it always stays whole, and at t = 1 every other row is off.
    if (pos.y == 0) return 1.0f;
    return std::pow((1 - t) * static_cast<float>(gridSize().y) / static_cast<float>(pos.y), 6.0f);
}

// ---- VXTurnOffTiles

Ref<VXTurnOffTiles> VXTurnOffTiles::actionWithSize(_vxGridSize gridSize, float d) {
    // Seed 0 reseeds rand(), so every action made here turns tiles off in the same order for a
    // given size.
    return actionWithSeed(0, gridSize, d);
}

Ref<VXTurnOffTiles> VXTurnOffTiles::actionWithSeed(int32_t seed, _vxGridSize gridSize, float d) {
    return create<VXTurnOffTiles>(&VXTurnOffTiles::initWithSeed, seed, gridSize, d);
}

bool VXTurnOffTiles::initWithSeed(int32_t seed, _vxGridSize gridSize, float d) {
    if (!initWithSize(gridSize, d)) return false;
    seed_ = seed;
    tilesCount_ = 0;
    tilesOrder_.clear();
    return true;
}

Ref<VXAction> VXTurnOffTiles::copy() const { return actionWithSeed(seed_, gridSize(), duration()); }

void VXTurnOffTiles::startWithTarget(Object* target) {
    VXTiledGrid3DAction::startWithTarget(target);
    tilesCount_ = tileCount(gridSize());
    tilesOrder_ = shuffledOrder(seed_, tilesCount_, &VXTiledGrid3DAction::shuffle);
}

void VXTurnOffTiles::update(float t) {
    // Example: 20 tiles at t = 0.5 gives 10, so the first ten slots of the order are off.
    const uint32_t off = toUInt(t * static_cast<float>(tilesCount_));
    const int32_t rows = gridSize().y;
    // Each tile is turned either on or off on every update, so moving t back turns tiles on again.
    for (uint32_t k = 0; k < tilesOrder_.size(); ++k) {
        const _vxGridSize pos = slotPosition(tilesOrder_[k], rows);
        if (k < off) {
            turnOffTile(pos);
        } else {
            turnOnTile(pos);
        }
    }
}

// ---- VXWavesTiles3D and VXJumpTiles3D

Ref<VXWavesTiles3D> VXWavesTiles3D::actionWithWaves(int32_t waves, float amplitude, _vxGridSize gridSize, float d) {
    return create<VXWavesTiles3D>(&VXWavesTiles3D::initWithWaves, waves, amplitude, gridSize, d);
}

bool VXWavesTiles3D::initWithWaves(int32_t waves, float amplitude, _vxGridSize gridSize, float d) {
    if (!initWithAmplitude(amplitude, gridSize, d)) return false;
    waves_ = waves;
    return true;
}

Ref<VXAction> VXWavesTiles3D::copy() const { return actionWithWaves(waves_, amplitude_, gridSize(), duration()); }

void VXWavesTiles3D::update(float t) {
    const float w = t * kPi * static_cast<float>(waves_) * 2, a = currentAmplitude();
    changeTiles([&](_vxGridSize, _vxQuad3 q) {
        // The wave is sampled at the bottom-left corner and all four corners get it, so each tile
        // stays flat as it moves.
        const float z = std::sin(w + (q.bl.x + q.bl.y) * 0.01f) * a;
        q.bl.z = q.br.z = q.tl.z = q.tr.z = z;
        return q;
    });
}

Ref<VXJumpTiles3D> VXJumpTiles3D::actionWithJumps(int32_t jumps, float amplitude, _vxGridSize gridSize, float d) {
    return create<VXJumpTiles3D>(&VXJumpTiles3D::initWithJumps, jumps, amplitude, gridSize, d);
}

bool VXJumpTiles3D::initWithJumps(int32_t jumps, float amplitude, _vxGridSize gridSize, float d) {
    if (!initWithAmplitude(amplitude, gridSize, d)) return false;
    jumps_ = jumps;
    return true;
}

Ref<VXAction> VXJumpTiles3D::copy() const { return actionWithJumps(jumps_, amplitude_, gridSize(), duration()); }

void VXJumpTiles3D::update(float t) {
    const float phase = t * static_cast<float>(jumps_) * 2, a = currentAmplitude();
    // sin(pi (phase + 1)) is -sin(pi phase), so odd tiles move opposite to even ones. Example: 1
    // jump at t = 0.25 gives phase 0.5, so even = a and odd = -a.
    const float even = std::sin(kPi * phase) * a, odd = std::sin(kPi * (phase + 1)) * a;
    changeTiles([&](_vxGridSize pos, const _vxQuad3& q) {
        // (x + y) parity picks the phase in a checkerboard pattern.
        return movedTile(q, 0, 0, (pos.x + pos.y) % 2 == 0 ? even : odd);
    });
}

// ---- VXSplitRows and VXSplitCols

Ref<VXSplitRows> VXSplitRows::actionWithRows(int32_t rows, float d) {
    return create<VXSplitRows>(&VXSplitRows::initWithRows, rows, d);
}

bool VXSplitRows::initWithRows(int32_t rows, float d) {
    rows_ = rows;
    return initWithSize({1, rows}, d);
}

Ref<VXAction> VXSplitRows::copy() const { return actionWithRows(rows_, duration()); }

void VXSplitRows::startWithTarget(Object* target) {
    VXTiledGrid3DAction::startWithTarget(target);
    // The window size is read once at start; later window changes do not affect this run.
    winSize_ = VXDirector::sharedDirector()->winSizeInPixels();
}

void VXSplitRows::update(float t) {
    changeTiles([&](_vxGridSize pos, const _vxQuad3& q) {
        // Even rows move left and odd rows move right, each by one full window width at t = 1.
        const float direction = pos.y % 2 == 0 ? -1.0f : 1.0f;
        return movedTile(q, direction * winSize_.width * t, 0, 0);
    });
}

Ref<VXSplitCols> VXSplitCols::actionWithCols(int32_t cols, float d) {
    return create<VXSplitCols>(&VXSplitCols::initWithCols, cols, d);
}

bool VXSplitCols::initWithCols(int32_t cols, float d) {
    cols_ = cols;
    return initWithSize({cols, 1}, d);
}

Ref<VXAction> VXSplitCols::copy() const { return actionWithCols(cols_, duration()); }

void VXSplitCols::startWithTarget(Object* target) {
    VXTiledGrid3DAction::startWithTarget(target);
    winSize_ = VXDirector::sharedDirector()->winSizeInPixels();
}

void VXSplitCols::update(float t) {
    changeTiles([&](_vxGridSize pos, const _vxQuad3& q) {
        // Even columns move down and odd columns move up, each by one full window height at t = 1.
        const float direction = pos.x % 2 == 0 ? -1.0f : 1.0f;
        return movedTile(q, 0, direction * winSize_.height * t, 0);
    });
}
