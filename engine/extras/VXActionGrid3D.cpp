/*
 * Deforms the vertices of a 3D grid over time for a family of effects. Each effect is a small
 * class: its static factory calls create with its init method, its copy rebuilds the action from
 * the stored parameters, and its update(t) writes new vertex positions. Most updates pass
 * changeVertices a lambda that gets a vertex and returns it moved. The flips and the liquid
 * instead read originalVertex and write setVertex by grid position. Positions given in points are
 * scaled to pixels before they are compared with vertex coordinates, and the wave effects share
 * one phase formula and take their strength from currentAmplitude.
 */
#include "engine/extras/VXActionGrid3D.h"

#include "engine/core/VXDirector.h"
#include "engine/core/VXPointMath.h"
#include "platform/Exception.h"

#include <algorithm>
#include <cmath>

namespace {
// Single-precision pi, used by the wave, flip, twirl and page formulas.
constexpr float kPi = 3.1415927f;

// The wave phase at time t: t x pi x waves x 2.
float wavePhase(float t, int32_t waves) { return t * kPi * static_cast<float>(waves) * 2; }

// Example: with a content scale factor of 2, (10, 20) in points becomes (20, 40) in pixels.
CGPoint inPixels(CGPoint points) {
    const float scale = vxContentScaleFactor();
    return CGPointMake(points.x * scale, points.y * scale);
}

// Euclidean distance between two points, measured as the length of their difference.
float distance(CGPoint a, CGPoint b) { return pointLength(CGPointMake(a.x - b.x, a.y - b.y)); }
}  // namespace

// ---- VXWaves3D

Ref<VXWaves3D> VXWaves3D::actionWithWaves(int32_t waves, float amplitude, _vxGridSize gridSize, float d) {
    return create<VXWaves3D>(&VXWaves3D::initWithWaves, waves, amplitude, gridSize, d);
}

bool VXWaves3D::initWithWaves(int32_t waves, float amplitude, _vxGridSize gridSize, float d) {
    if (!initWithAmplitude(amplitude, gridSize, d)) return false;
    waves_ = waves;
    return true;
}

Ref<VXAction> VXWaves3D::copy() const { return actionWithWaves(waves_, amplitude_, gridSize(), duration()); }

void VXWaves3D::update(float t) {
    // Example: t = 0.25 with 2 waves gives a phase of pi. The (x + y) x 0.01 term shifts the phase
    // along the diagonal, one full cycle for about every 628 pixels of x + y.
    const float w = wavePhase(t, waves_), a = currentAmplitude();
    changeVertices([&](_vxGridSize, _vxVertex3F v) {
        v.z += std::sin(w + (v.x + v.y) * 0.01f) * a;
        return v;
    });
}

// ---- VXFlipX3D and VXFlipY3D

Ref<VXFlipX3D> VXFlipX3D::actionWithDuration(float d) { return create<VXFlipX3D>(&VXFlipX3D::initWithDuration, d); }

// Goes through initWithSize so that the 1 x 1 check below also applies here.
bool VXFlipX3D::initWithDuration(float d) { return initWithSize(_vxGridSize{1, 1}, d); }

bool VXFlipX3D::initWithSize(_vxGridSize gridSize, float d) {
    // Throws instead of returning false, because flipGrid addresses only the corners (0,0) to
    // (1,1).
    if (!(gridSize == _vxGridSize{1, 1})) throw VXException("FlipX3D", "Grid size must be (1,1)");
    return VXGrid3DAction::initWithSize(gridSize, d);
}

namespace {
// Flips the 1 x 1 grid about one axis: `along` picks the coordinate that turns (x or y), and
// the moving and opposite pairs of vertices are given for the normal (unmirrored) grid.
struct FlipPairs {
    _vxGridSize moving[2];
    _vxGridSize opposite[2];
};

// Works from the original corners on each call, so the result depends only on t. `along` is a
// member pointer that selects which coordinate of each vertex is rewritten.
void flipGrid(VXGrid3DAction& action, float t, float _vxVertex3F::*along, FlipPairs pairs) {
    // mz rises from 0 to 1 at t = 0.5 and falls back to 0 at t = 1, lifting the card in depth
    // mid-turn. mx falls from 1 at t = 0 to 0 at t = 1.
    const float mz = std::sin(kPi * t), mx = std::cos(kPi * t / 2);
    const _vxVertex3F far = action.originalVertex({1, 1}), near = action.originalVertex({0, 0});
    float edge = far.*along;
    if (!(far.*along > near.*along)) {  // a mirrored grid: the pairs change roles
        std::swap(pairs.moving, pairs.opposite);
        edge = near.*along;
    }
    // Example: edge 480 at t = 0.5 gives mx = 0.707, so dx is about 140.6, and mz = 1, so dz =
    // 120.
    const float dx = edge - edge * mx;
    const float dz = std::fabs(std::floor(edge * mz / 4));
    for (_vxGridSize pos : pairs.moving) {
        _vxVertex3F v = action.originalVertex(pos);
        // The moving corners are set to dx rather than offset by it, so at t = 1 they reach the
        // far edge's coordinate.
        v.*along = dx;
        v.z += dz;
        action.setVertex(pos, v);
    }
    for (_vxGridSize pos : pairs.opposite) {
        _vxVertex3F v = action.originalVertex(pos);
        v.*along -= dx;
        v.z -= dz;
        action.setVertex(pos, v);
    }
}
}  // namespace

// The corners with x index 0 swing over while those with x index 1 pull back.
void VXFlipX3D::update(float t) { flipGrid(*this, t, &_vxVertex3F::x, {{{0, 0}, {0, 1}}, {{1, 0}, {1, 1}}}); }

Ref<VXFlipY3D> VXFlipY3D::actionWithDuration(float d) { return create<VXFlipY3D>(&VXFlipY3D::initWithDuration, d); }

// The same turn about y: the corners with y index 0 swing and those with y index 1 pull back.
void VXFlipY3D::update(float t) { flipGrid(*this, t, &_vxVertex3F::y, {{{0, 0}, {1, 0}}, {{0, 1}, {1, 1}}}); }

// ---- VXLens3D

Ref<VXLens3D> VXLens3D::actionWithPosition(CGPoint position, float radius, _vxGridSize gridSize, float d) {
    return create<VXLens3D>(&VXLens3D::initWithPosition, position, radius, gridSize, d);
}

bool VXLens3D::initWithPosition(CGPoint position, float radius, _vxGridSize gridSize, float d) {
    if (!initWithSize(gridSize, d)) return false;
    // Starts off any real position so that setting it always counts as a move.
    position_ = CGPointMake(-1, -1);
    positionInPixels_ = inPixels(position_);
    // setPosition may return early if position is (-1, -1), which is why dirty_ is set again
    // below.
    setPosition(position);
    radius_ = radius;
    lensEffect_ = 0.7f;
    dirty_ = true;
    return true;
}

Ref<VXAction> VXLens3D::copy() const { return actionWithPosition(position_, radius_, gridSize(), duration()); }

void VXLens3D::setPosition(CGPoint position) {
    // An exact float comparison: any change at all marks the lens for recomputing.
    if (position.x == position_.x && position.y == position_.y) return;
    position_ = position;
    positionInPixels_ = inPixels(position);
    dirty_ = true;
}

void VXLens3D::update(float) {
    // The lens does not depend on t, so the vertices are written only after creation or a move.
    if (!dirty_) return;
    changeVertices([&](_vxGridSize, _vxVertex3F v) {
        const CGPoint toCentre = CGPointMake(positionInPixels_.x - v.x, positionInPixels_.y - v.y);
        const float r = pointLength(toCentre);
        // The r > 0 test skips a vertex at the exact centre, where normalizing a zero vector would
        // divide by zero.
        if (r < radius_ && r > 0) {
            float p = (radius_ - r) / radius_;
            if (p == 0) p = 0.001f;
            // Example: radius 100 and r = 50 give p = 0.5 and a new radius of 0.5^0.7 x 100, about
            // 61.6.
            const float newRadius = std::exp(std::log(p) * lensEffect_) * radius_;
            const CGPoint unit = pointNormalize(toCentre);
            // The length of the unit vector times newRadius is newRadius itself, so the example
            // above lifts z by about 61.6 x 0.7, roughly 43.1.
            v.z += pointLength(CGPointMake(unit.x * newRadius, unit.y * newRadius)) * lensEffect_;
        }
        return v;
    });
    dirty_ = false;
}

// ---- VXRipple3D

Ref<VXRipple3D> VXRipple3D::actionWithPosition(CGPoint position, float radius, int32_t waves, float amplitude,
                                               _vxGridSize gridSize, float d) {
    return create<VXRipple3D>(&VXRipple3D::initWithPosition, position, radius, waves, amplitude, gridSize, d);
}

bool VXRipple3D::initWithPosition(CGPoint position, float radius, int32_t waves, float amplitude,
                                  _vxGridSize gridSize, float d) {
    if (!initWithAmplitude(amplitude, gridSize, d)) return false;
    setPosition(position);
    radius_ = radius;
    waves_ = waves;
    return true;
}

Ref<VXAction> VXRipple3D::copy() const {
    return actionWithPosition(position_, radius_, waves_, amplitude_, gridSize(), duration());
}

void VXRipple3D::setPosition(CGPoint position) {
    position_ = position;
    positionInPixels_ = inPixels(position);
}

void VXRipple3D::update(float t) {
    const float w = wavePhase(t, waves_), a = currentAmplitude();
    changeVertices([&](_vxGridSize, _vxVertex3F v) {
        const float d = distance(positionInPixels_, CGPointMake(v.x, v.y));
        if (d < radius_) {
            const float r = radius_ - d;
            // Example: radius 100 and a vertex 50 away give r = 50 and a rate of 0.25, so the
            // waves fade to nothing at the rim.
            const float rate = (r / radius_) * (r / radius_);
            v.z += std::sin(w + r * 0.1f) * a * rate;
        }
        return v;
    });
}

// ---- VXShaky3D

Ref<VXShaky3D> VXShaky3D::actionWithRange(int32_t range, bool shakeZ, _vxGridSize gridSize, float d) {
    return create<VXShaky3D>(&VXShaky3D::initWithRange, range, shakeZ, gridSize, d);
}

bool VXShaky3D::initWithRange(int32_t range, bool shakeZ, _vxGridSize gridSize, float d) {
    if (!initWithSize(gridSize, d)) return false;
    randrange_ = range;
    shakeZ_ = shakeZ;
    return true;
}

Ref<VXAction> VXShaky3D::copy() const { return actionWithRange(randrange_, shakeZ_, gridSize(), duration()); }

void VXShaky3D::update(float) {
    changeVertices([&](_vxGridSize, _vxVertex3F v) {
        // Fresh offsets are drawn for every vertex on each update, so the shaking has no memory
        // between frames.
        v.x += static_cast<float>(vxGridRandomOffset(randrange_));
        v.y += static_cast<float>(vxGridRandomOffset(randrange_));
        if (shakeZ_) v.z += static_cast<float>(vxGridRandomOffset(randrange_));
        return v;
    });
}

// ---- VXLiquid

Ref<VXLiquid> VXLiquid::actionWithWaves(int32_t waves, float amplitude, _vxGridSize gridSize, float d) {
    return create<VXLiquid>(&VXLiquid::initWithWaves, waves, amplitude, gridSize, d);
}

bool VXLiquid::initWithWaves(int32_t waves, float amplitude, _vxGridSize gridSize, float d) {
    if (!initWithAmplitude(amplitude, gridSize, d)) return false;
    waves_ = waves;
    return true;
}

Ref<VXAction> VXLiquid::copy() const { return actionWithWaves(waves_, amplitude_, gridSize(), duration()); }

void VXLiquid::update(float t) {
    const float w = wavePhase(t, waves_), a = currentAmplitude();
    const _vxGridSize size = gridSize();
    // Both loops start at 1 and stop before the grid size, so vertices at index 0 or at the size
    // are never written.
    for (int32_t i = 1; i < size.x; ++i) {
        for (int32_t j = 1; j < size.y; ++j) {
            _vxVertex3F v = originalVertex({i, j});
            const float x = v.x, y = v.y;
            // Each axis is shifted by the sine of its own original coordinate, so x and y wobble
            // independently.
            v.x = x + std::sin(w + x * 0.01f) * a;
            v.y = y + std::sin(w + y * 0.01f) * a;
            setVertex({i, j}, v);
        }
    }
}

// ---- VXWaves

Ref<VXWaves> VXWaves::actionWithWaves(int32_t waves, float amplitude, bool horizontal, bool vertical,
                                      _vxGridSize gridSize, float d) {
    return create<VXWaves>(&VXWaves::initWithWaves, waves, amplitude, horizontal, vertical, gridSize, d);
}

bool VXWaves::initWithWaves(int32_t waves, float amplitude, bool horizontal, bool vertical, _vxGridSize gridSize,
                            float d) {
    if (!initWithAmplitude(amplitude, gridSize, d)) return false;
    waves_ = waves;
    horizontal_ = horizontal;
    vertical_ = vertical;
    return true;
}

Ref<VXAction> VXWaves::copy() const {
    return actionWithWaves(waves_, amplitude_, horizontal_, vertical_, gridSize(), duration());
}

void VXWaves::update(float t) {
    const float w = wavePhase(t, waves_), a = currentAmplitude();
    changeVertices([&](_vxGridSize, _vxVertex3F v) {
        if (vertical_) v.x += std::sin(w + v.y * 0.01f) * a;
        if (horizontal_) v.y += std::sin(w + v.x * 0.01f) * a;
        return v;
    });
}

// ---- VXTwirl

Ref<VXTwirl> VXTwirl::actionWithPosition(CGPoint position, int32_t twirls, float amplitude, _vxGridSize gridSize,
                                         float d) {
    return create<VXTwirl>(&VXTwirl::initWithPosition, position, twirls, amplitude, gridSize, d);
}

bool VXTwirl::initWithPosition(CGPoint position, int32_t twirls, float amplitude, _vxGridSize gridSize, float d) {
    if (!initWithAmplitude(amplitude, gridSize, d)) return false;
    setPosition(position);
    twirls_ = twirls;
    return true;
}

Ref<VXAction> VXTwirl::copy() const { return actionWithPosition(position_, twirls_, amplitude_, gridSize(), duration()); }

void VXTwirl::setPosition(CGPoint position) {
    position_ = position;
    positionInPixels_ = inPixels(position);
}

void VXTwirl::update(float t) {
    const CGPoint c = positionInPixels_;
    const _vxGridSize size = gridSize();
    // This equals -sin(2 pi t twirls): 0 at t = 0, swinging through twirls full cycles.
    const float turn = std::cos(kPi / 2 + t * kPi * static_cast<float>(twirls_) * 2);
    changeVertices([&](_vxGridSize pos, _vxVertex3F v) {
        const CGPoint fromMiddle = CGPointMake(static_cast<float>(pos.x) - static_cast<float>(size.x) / 2.0f,
                                               static_cast<float>(pos.y) - static_cast<float>(size.y) / 2.0f);
        // Example: on a 10 x 10 grid, vertex (10, 10) is 7.07 cells from the middle, so the angle
        // is 7.07 x turn x amplitude x 0.1 x amplitudeRate_.
        const float a = pointLength(fromMiddle) * turn * amplitude_ * 0.1f * amplitudeRate_;
        const float dx = v.x - c.x, dy = v.y - c.y;
        // Rotates the vertex by `a` radians about the pixel position c.
        v.x = c.x + std::cos(a) * dx + std::sin(a) * dy;
        v.y = c.y + std::cos(a) * dy - std::sin(a) * dx;
        return v;
    });
}

// ---- VXPageTurn3D

void VXPageTurn3D::update(float t) {
    // theta falls from pi/2 at t = 0 to 0 at t = 1, quickly at first. For example, t = 0.25 gives
    // sqrt 0.5, so theta = pi/4.
    const float theta = kPi / 2 - (kPi / 2) * std::sqrt(t);
    // At t = 1 the sine is 0 and the curl divides by it: a tiny floor keeps the page, turned
    // away to a line, out of NaN.
    const float sinT = std::max(std::sin(theta), 1e-6f);
    const float cosT = std::cos(theta);
    const float tt = std::max(0.0f, t - 0.25f);
    // The curl's apex stays at y = -100 until t = 0.25, then drops to -381.25 at t = 1.
    const float ay = -100 - 500 * tt * tt;
    changeVertices([&](_vxGridSize, _vxVertex3F v) {
        // R is the vertex's distance from the apex at (0, ay), and alpha is its angle from that
        // apex.
        const float R = std::sqrt(v.x * v.x + (v.y - ay) * (v.y - ay));
        const float r = R * sinT;
        const float alpha = std::asin(v.x / R);
        const float beta = alpha / sinT;
        const float cosB = std::cos(beta);
        // Once beta passes pi, the vertex has wrapped past the back of the curl and is put at x =
        // 0.
        v.x = static_cast<double>(beta) <= M_PI ? r * std::sin(beta) : 0;
        v.y = R + ay - r * (1 - cosB) * sinT;
        // z never goes below 0.5.
        v.z = std::max(0.5f, r * (1 - cosB) * cosT / 7);
        return v;
    });
}
