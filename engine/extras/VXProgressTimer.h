#pragma once
// A node that shows part of a sprite's picture by a percentage: a radial sweep from twelve o'clock
// around the anchor point, or a bar growing from one edge. The progress actions drive it.
#include "engine/core/VXNode.h"
#include "engine/core/VXProtocols.h"
#include "engine/core/VXTypes.h"

#include <cstdint>
#include <string>
#include <vector>

class VXSprite;
class VXTexture2D;

/// The progress timer's kinds; the numbers are part of the interface.
enum VXProgressTimerType : int32_t {
    kVXProgressTimerTypeRadialCCW = 0,
    kVXProgressTimerTypeRadialCW = 1,
    kVXProgressTimerTypeHorizontalBarLR = 2,
    kVXProgressTimerTypeHorizontalBarRL = 3,
    kVXProgressTimerTypeVerticalBarBT = 4,
    kVXProgressTimerTypeVerticalBarTB = 5,
};

class VXProgressTimer : public VXNode, public VXProgressProtocol {
public:
    /// A timer over the image file (through the texture cache); null when it cannot be loaded.
    static Ref<VXProgressTimer> progressWithFile(const std::string& file);
    /// A timer over the texture.
    static Ref<VXProgressTimer> progressWithTexture(VXTexture2D* texture);

    ~VXProgressTimer() override;
    /// The texture cache's image, then initWithTexture; false when it cannot be loaded.
    virtual bool initWithFile(const std::string& file);
    /// A new sprite on the texture; percentage 0, type 0, anchor (0.5, 0.5), the sprite's size.
    virtual bool initWithTexture(VXTexture2D* texture);

    float percentage() const override { return percentage_; }
    /// Stores the value clamped to 0..100 and rebuilds the vertices; nothing when unchanged.
    void setPercentage(float percentage) override;
    /// The source of texture, colour, opacity, blend and flips; never drawn itself.
    VXSprite* sprite() const { return sprite_.get(); }
    /// A different sprite drops the vertices; they are rebuilt at the next progress update.
    void setSprite(VXSprite* sprite);
    int32_t type() const { return type_; }
    /// A different type drops the vertices; they are rebuilt at the next progress update.
    void setType(int32_t type);

    /// Rebuilds the vertices for the type and percentage (radial or bar).
    void updateProgress();
    /// Writes the sprite's colour and opacity into every vertex (premultiplied when the texture is).
    void updateColor();
    /// Draws the vertices as a fan (radial) or strip (bar) with the sprite's texture and blend.
    void draw() override;

    /// The vertices drawn, in pixels with texture coordinates; empty before the first build.
    const std::vector<_vxV2F_C4B_T2F>& vertexData() const { return vertexData_; }
    int32_t vertexDataCount() const { return vertexDataCount_; }

protected:
    void updateRadial();
    void updateBar();
    /// Corner `index` (0 to 3) of the sweep's boundary as a fraction of the used texture.
    CGPoint boundaryTexCoord(int index) const;
    /// A texture point (u right, v down) as a position in pixels.
    _vxVertex2F vertexFromTexCoord(CGPoint texCoord) const;

private:
    CGPoint textureMax() const;
    /// Where the ray from `mid` through `percentagePt` leaves the picture: stores the point in `hit`
    /// (unchanged when it leaves nowhere) and answers the index of the edge it crosses (0 to 4).
    int radialHit(CGPoint mid, CGPoint percentagePt, CGPoint tMax, CGPoint* hit) const;
    /// Stores a vertex at `i`: its texture coordinate (mirrored by the sprite's flips) and position.
    void setVertex(int i, CGPoint texCoord, CGPoint tMax);
    void freeVertexData();

    int32_t type_ = kVXProgressTimerTypeRadialCCW;  // one of VXProgressTimerType
    float percentage_ = 0;                          // 0 to 100
    Ref<VXSprite> sprite_;                          // retained; supplies texture, colour and flips
    int32_t vertexDataCount_ = 0;                   // vertices in vertexData_
    std::vector<_vxV2F_C4B_T2F> vertexData_;        // empty until first built
};
