#pragma once
// VXRibbon: a textured strip through a sequence of points. Each point adds a pair of vertices
// across the direction of travel, the texture repeats along the strip's length, and every point
// fades out a fixed time after it was added. Points live in blocks of 50 (VXRibbonSegment),
// drawn as triangle strips and reused once fully faded.
#include "engine/core/VXNode.h"
#include "engine/core/VXTextureProtocol.h"
#include "engine/core/VXTypes.h"

#include <cstdint>
#include <string>
#include <vector>

class VXTexture2D;

class VXRibbonSegment : public Object {
public:
    static constexpr uint32_t kPoints = 50;

    bool init();
    /// Empties the segment: end 0, begin 0, not finished.
    void reset();
    /// Draws the points still shown at ribbon time `curTime`, fading each over `fadeTime`.
    void draw(float curTime, float fadeTime, _vxColor4B color);
    std::string description() const override;

    float verts[kPoints * 2 * 3] = {};
    float coords[kPoints * 2 * 2] = {};
    uint8_t colors[kPoints * 2 * 4] = {};
    float creationTime[kPoints] = {};
    bool finished = false;
    uint32_t end = 0;
    uint32_t begin = 0;
};

class VXRibbon : public VXNode, public VXTextureProtocol {
public:
    /// A ribbon of `width` points drawn with `image`, its texture repeating every `length` pixels
    /// of strip, each point fading out over `fade` seconds.
    static Ref<VXRibbon> ribbonWithWidth(float width, const std::string& image, float length, _vxColor4B color, float fade);
    bool initWithWidth(float width, const std::string& image, float length, _vxColor4B color, float fade);

    /// Advances the ribbon's clock; the owner calls it (the ribbon schedules nothing).
    void update(float dt) override;
    /// Adds a point at `location` (points) of `width` points across the strip.
    void addPointAt(CGPoint location, float width);
    void draw() override;

    /// (x cos a - y sin a, x sin a + y cos a).
    static CGPoint rotatePoint(CGPoint vec, float rotation);
    /// Which side of the line l1-l2 the point p lies on (sign of the cross product).
    static float sideOfLine(CGPoint p, CGPoint l1, CGPoint l2);

    VXTexture2D* texture() const override { return texture_.get(); }
    /// Retains the texture and sizes the node to it in pixels (zero for none).
    void setTexture(VXTexture2D* texture) override;
    _vxBlendFunc blendFunc() const override { return blendFunc_; }
    void setBlendFunc(_vxBlendFunc blendFunc) override { blendFunc_ = blendFunc; }
    _vxColor4B color() const { return color_; }
    void setColor(_vxColor4B color) { color_ = color; }
    float textureLength() const { return textureLength_; }
    void setTextureLength(float length) { textureLength_ = length; }

    const std::vector<Ref<VXRibbonSegment>>& segments() const { return segments_; }
    const std::vector<Ref<VXRibbonSegment>>& deletedSegments() const { return deletedSegments_; }
    float curTime() const { return curTime_; }

private:
    std::vector<Ref<VXRibbonSegment>> segments_;
    std::vector<Ref<VXRibbonSegment>> deletedSegments_;
    CGPoint lastPoint1_{};
    CGPoint lastPoint2_{};
    CGPoint lastLocation_{};
    float texVPos_ = 0;
    float curTime_ = 0;
    float fadeTime_ = 0;
    float delta_ = 0;
    float lastWidth_ = 0;
    bool pastFirstPoint_ = false;
    Ref<VXTexture2D> texture_;
    float textureLength_ = 0;
    _vxColor4B color_{};
    _vxBlendFunc blendFunc_{GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA};
};
