/*
 * Shows part of a sprite's texture as a percentage, either as a triangle fan swept around the
 * anchor point from the top edge or as a four-vertex strip that grows from one edge. setPercentage
 * clamps the value and calls updateProgress, which picks updateRadial or updateBar by type. Both
 * fill vertexData_ through setVertex, which turns texture coordinates into pixel positions and
 * applies the sprite's flips. updateColor copies the sprite's colour into every vertex when the
 * array is first sized. draw sends the array to GL. setSprite and setType empty the array, so the
 * next update rebuilds it from scratch.
 */
#include "engine/extras/VXProgressTimer.h"

#include "engine/core/VXPointMath.h"
#include "engine/core/VXSprite.h"
#include "engine/core/VXTexture2D.h"
#include "engine/core/VXTextureCache.h"
#include "platform/GLES.h"

#include <cfloat>
#include <cmath>
#include <cstddef>

// draw hands GL three pointers into one interleaved array, so the vertex must keep two floats at
// byte 0, four colour bytes at 8 and two texture floats at 12.
static_assert(offsetof(_vxV2F_C4B_T2F, vertices) == 0 && offsetof(_vxV2F_C4B_T2F, colors) == 8 &&
                  offsetof(_vxV2F_C4B_T2F, texCoords) == 12,
              "the draw call's pointers assume this layout");

namespace {
constexpr float kTwoPi = 2.0f * static_cast<float>(M_PI);
// Each GL pointer steps by a whole vertex, not by the size of its own field.
constexpr int kVertexStride = sizeof(_vxV2F_C4B_T2F);

bool isRadial(int32_t type) { return type == kVXProgressTimerTypeRadialCCW || type == kVXProgressTimerTypeRadialCW; }
// Relies on the four bar kinds having the consecutive values 2 to 5.
bool isBar(int32_t type) { return type >= kVXProgressTimerTypeHorizontalBarLR && type <= kVXProgressTimerTypeVerticalBarTB; }
}  // namespace

Ref<VXProgressTimer> VXProgressTimer::progressWithFile(const std::string& file) {
    return create<VXProgressTimer>(&VXProgressTimer::initWithFile, file);
}

Ref<VXProgressTimer> VXProgressTimer::progressWithTexture(VXTexture2D* texture) {
    return create<VXProgressTimer>(&VXProgressTimer::initWithTexture, texture);
}

VXProgressTimer::~VXProgressTimer() = default;

bool VXProgressTimer::initWithFile(const std::string& file) {
    Ref<VXTexture2D> texture = VXTextureCache::sharedTextureCache()->addImage(file);
    if (!texture) return false;
    return initWithTexture(texture.get());
}

bool VXProgressTimer::initWithTexture(VXTexture2D* texture) {
    if (!VXNode::init()) return false;
    sprite_ = VXSprite::spriteWithTexture(texture);
    percentage_ = 0;
    // Emptying the array makes the next progress update size and colour it afresh.
    freeVertexData();
    setAnchorPoint(CGPointMake(0.5f, 0.5f));
    // Without a sprite the node has zero size.
    setContentSize(sprite_ ? sprite_->contentSize() : CGSizeZero);
    type_ = kVXProgressTimerTypeRadialCCW;
    return true;
}

void VXProgressTimer::setPercentage(float percentage) {
    if (percentage_ == percentage) return;
    // The equality test above uses the raw value, so 150 stored as 100 still rebuilds when 150 is
    // set again.
    percentage_ = clampFloat(percentage, 0, 100);
    updateProgress();
}

void VXProgressTimer::setSprite(VXSprite* sprite) {
    if (sprite_.get() == sprite) return;
    sprite_ = sprite;
    freeVertexData();
}

void VXProgressTimer::setType(int32_t type) {
    if (type_ == type) return;
    freeVertexData();
    type_ = type;
}

void VXProgressTimer::freeVertexData() {
    vertexData_.clear();
    vertexDataCount_ = 0;
}

void VXProgressTimer::updateProgress() {
    // Types outside 0 to 5 leave the vertices untouched.
    if (isRadial(type_)) updateRadial();
    else if (isBar(type_)) updateBar();
}

void VXProgressTimer::updateColor() {
    if (!sprite_) return;
    _vxColor3B c = sprite_->color();
    uint8_t opacity = sprite_->opacity();
    VXTexture2D* texture = sprite_->texture();
    if (texture && texture->hasPremultipliedAlpha()) {
        // Premultiplied textures need colour scaled by opacity, e.g. red 200 at opacity 128 gives
        // 200 * 128 / 255 = 100.39, stored as 100.
        auto scaled = [opacity](uint8_t v) { return static_cast<uint8_t>(v * static_cast<float>(opacity) / 255.0f); };
        c = {scaled(c.r), scaled(c.g), scaled(c.b)};
    }
    for (_vxV2F_C4B_T2F& v : vertexData_) v.colors = {c.r, c.g, c.b, opacity};
}

CGPoint VXProgressTimer::textureMax() const {
    VXTexture2D* texture = sprite_ ? sprite_->texture() : nullptr;
    if (!texture) return CGPointZero;
    return CGPointMake(texture->maxS(), texture->maxT());
}

CGPoint VXProgressTimer::boundaryTexCoord(int index) const {
    // With v pointing down, ccw starts top-left and goes down the left side; cw starts top-right
    // and goes down the right side. Edge i of the sweep runs from corner i to corner (i + 3) % 4.
    static const CGPoint ccw[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    static const CGPoint cw[4] = {{1, 0}, {1, 1}, {0, 1}, {0, 0}};
    if (index < 0 || index > 3) return CGPointZero;
    if (type_ == kVXProgressTimerTypeRadialCCW) return ccw[index];
    if (type_ == kVXProgressTimerTypeRadialCW) return cw[index];
    return CGPointZero;
}

_vxVertex2F VXProgressTimer::vertexFromTexCoord(CGPoint texCoord) const {
    VXTexture2D* texture = sprite_ ? sprite_->texture() : nullptr;
    if (!texture) return {0, 0};
    CGSize size = texture->contentSizeInPixels();
    return {texCoord.x * size.width / texture->maxS(), size.height * (1 - texCoord.y / texture->maxT())};
}

void VXProgressTimer::setVertex(int i, CGPoint texCoord, CGPoint tMax) {
    _vxV2F_C4B_T2F& v = vertexData_[static_cast<size_t>(i)];
    v.vertices = vertexFromTexCoord(texCoord);
    if (sprite_ && sprite_->flipX()) texCoord.x = tMax.x - texCoord.x;
    if (sprite_ && sprite_->flipY()) texCoord.y = tMax.y - texCoord.y;
    v.texCoords = {texCoord.x, texCoord.y};
}

int VXProgressTimer::radialHit(CGPoint mid, CGPoint percentagePt, CGPoint tMax, CGPoint* hit) const {
    int index = 0;
    float minT = FLT_MAX;
    // Edge 0 is the first half of the top edge, edges 1 to 3 are the sides and bottom, and edge 4
    // is the second half of the top edge.
    for (int i = 0; i <= 4; ++i) {
        CGPoint edgeA = pointComponentMultiply(boundaryTexCoord(i % 4), tMax);
        CGPoint edgeB = pointComponentMultiply(boundaryTexCoord((i + 3) % 4), tMax);
        // The top edge is split at twelve o'clock: its first half comes first, its other half last.
        if (i == 0) edgeB = pointLerp(edgeA, edgeB, 0.5f);
        if (i == 4) edgeA = pointLerp(edgeA, edgeB, 0.5f);
        float s = 0, t = 0;
        // s is the position along the edge and t the position along the ray, in units of the
        // distance from mid to percentagePt.
        if (!segmentLinesIntersect(edgeA, edgeB, mid, percentagePt, &s, &t)) continue;
        // Both half edges lie on the top line, so only they need s checked; for the other edges
        // the nearest crossing with t >= 0 is already the edge where the ray leaves the rectangle.
        if ((i == 0 || i == 4) && (s < 0 || s > 1)) continue;
        if (t >= 0 && t < minT) {
            minT = t;
            index = i;
        }
    }
    // If no edge is crossed, hit keeps the caller's value and the index stays 0.
    if (minT != FLT_MAX) *hit = CGPointMake(mid.x + minT * (percentagePt.x - mid.x), mid.y + minT * (percentagePt.y - mid.y));
    return index;
}

void VXProgressTimer::updateRadial() {
    float alpha = percentage_ / 100.0f;
    CGPoint tMax = textureMax();
    // The sweep centre follows the anchor point, scaled into the used texture range.
    CGPoint mid = pointComponentMultiply(anchorPoint_, tMax);
    CGPoint top = CGPointMake(mid.x, 0);
    // The angle is mirrored between the two directions, e.g. 25% gives a quarter turn for CW and
    // three quarters for CCW.
    float angle = kTwoPi * (type_ == kVXProgressTimerTypeRadialCW ? alpha : 1 - alpha);
    CGPoint hit = top;
    int index = 0;
    // A full circle passes all four corners and ends back at top. Zero leaves index 0 and hit at
    // top, giving three vertices that cover nothing.
    if (alpha == 1) index = 4;
    else if (alpha != 0) index = radialHit(mid, pointRotateAroundPivot(top, mid, angle), tMax, &hit);

    // The fan is mid, top, the index corners passed, and hit; e.g. a hit on edge 2 gives 2 + 3 = 5
    // vertices.
    int count = index + 3;
    bool sameCount = count == vertexDataCount_;
    if (!sameCount) freeVertexData();
    if (vertexData_.empty()) {
        vertexDataCount_ = count;
        vertexData_.resize(static_cast<size_t>(count));
        updateColor();
    }
    // With an unchanged count the corners stay valid, so only the final vertex moves.
    if (!sameCount) {
        setVertex(0, mid, tMax);
        setVertex(1, top, tMax);
        for (int i = 0; i < index; ++i) setVertex(i + 2, pointComponentMultiply(boundaryTexCoord(i), tMax), tMax);
    }
    setVertex(vertexDataCount_ - 1, hit, tMax);
}

void VXProgressTimer::updateBar() {
    float alpha = percentage_ / 100.0f;
    CGPoint tMax = textureMax();
    float sMax = tMax.x, tMaxV = tMax.y;
    // A corner pairs a strip slot (0 top-left, 1 bottom-left, 2 top-right, 3 bottom-right) with
    // its texture coordinate.
    struct Corner {
        int index;
        CGPoint texCoord;
    };
    Corner fixed[2], moving[2];
    switch (type_) {
        case kVXProgressTimerTypeHorizontalBarLR:
            fixed[0] = {0, {0, 0}}, fixed[1] = {1, {0, tMaxV}};
            // The moving edge sits at the filled fraction, e.g. 40% of a texture with sMax 1 puts
            // it at s = 0.4.
            moving[0] = {3, {sMax * alpha, tMaxV}}, moving[1] = {2, {sMax * alpha, 0}};
            break;
        case kVXProgressTimerTypeHorizontalBarRL:
            fixed[0] = {2, {sMax, tMaxV}}, fixed[1] = {3, {sMax, 0}};
            moving[0] = {1, {sMax * (1 - alpha), 0}}, moving[1] = {0, {sMax * (1 - alpha), tMaxV}};
            break;
        case kVXProgressTimerTypeVerticalBarBT:
            fixed[0] = {1, {0, tMaxV}}, fixed[1] = {3, {sMax, tMaxV}};
            moving[0] = {0, {0, tMaxV * (1 - alpha)}}, moving[1] = {2, {sMax, tMaxV * (1 - alpha)}};
            break;
        // Only type 5 reaches here, because updateProgress calls this only for bar types.
        default:  // vertical bar from the top
            fixed[0] = {0, {0, 0}}, fixed[1] = {2, {sMax, 0}};
            moving[0] = {1, {0, tMaxV * alpha}}, moving[1] = {3, {sMax, tMaxV * alpha}};
            break;
    }
    if (vertexData_.empty()) {
        vertexDataCount_ = 4;
        vertexData_.resize(4);
        // The fixed edge is written once per build; later updates move only the other two slots.
        for (const Corner& c : fixed) setVertex(c.index, c.texCoord, tMax);
        updateColor();
    }
    for (const Corner& c : moving) setVertex(c.index, c.texCoord, tMax);
}

void VXProgressTimer::draw() {
    VXNode::draw();
    if (vertexData_.empty() || !sprite_) return;
    _vxBlendFunc blend = sprite_->blendFunc();
    // A blend other than the engine default is set only for this draw and reset afterwards.
    bool newBlend = blend.src != VX_BLEND_SRC || blend.dst != VX_BLEND_DST;
    if (newBlend) glBlendFunc(blend.src, blend.dst);
    VXTexture2D* texture = sprite_->texture();
    glBindTexture(GL_TEXTURE_2D, texture ? texture->name() : 0);
    const auto* base = reinterpret_cast<const uint8_t*>(vertexData_.data());
    glVertexPointer(2, GL_FLOAT, kVertexStride, base + offsetof(_vxV2F_C4B_T2F, vertices));
    glTexCoordPointer(2, GL_FLOAT, kVertexStride, base + offsetof(_vxV2F_C4B_T2F, texCoords));
    glColorPointer(4, GL_UNSIGNED_BYTE, kVertexStride, base + offsetof(_vxV2F_C4B_T2F, colors));
    // Radial vertices fan out from mid; bar vertices are ordered for a strip.
    GLenum mode = isBar(type_) ? GL_TRIANGLE_STRIP : GL_TRIANGLE_FAN;
    glDrawArrays(mode, 0, vertexDataCount_);
    if (newBlend) glBlendFunc(VX_BLEND_SRC, VX_BLEND_DST);
}
