#pragma once
// One texture and a growable array of quads that use it, drawn in runs with one indexed GL call
// from vertex buffers. The owner decides what each quad holds; the atlas stores, moves, uploads
// and draws them.
#include "engine/core/VXTexture2D.h"
#include "engine/core/VXTypes.h"
#include "platform/Object.h"

#include <cstdint>
#include <string>
#include <vector>

class VXTextureAtlas : public Object {
public:
    /// The largest capacity: every quad's indices must stay countable by one GL draw call.
    static constexpr uint32_t kMaxCapacity = 1u << 28;
    /// Up to this many quads the indices are 16-bit; larger atlases use 32-bit indices.
    static constexpr uint32_t kMaxShortIndexedQuads = 16384;
    /// Longer runs of quads go to GL in draws of this many, each handed to the rasteriser
    /// (glFlush) before the next: Mesa's software rasteriser then works on one piece while the
    /// next is prepared, and its per-draw memory stays small.
    static constexpr uint32_t kQuadsPerDraw = 1024;

    /// An atlas of the image file's texture (through the texture cache); null when it cannot be loaded.
    static Ref<VXTextureAtlas> textureAtlasWithFile(const std::string& file, uint32_t capacity);
    /// An atlas of the texture with room for `capacity` quads; null when that is too many.
    static Ref<VXTextureAtlas> textureAtlasWithTexture(VXTexture2D* texture, uint32_t capacity);

    VXTextureAtlas();
    ~VXTextureAtlas() override;

    /// As initWithTexture with the image file's texture; false when it cannot be loaded.
    virtual bool initWithFile(const std::string& file, uint32_t capacity);
    /// Retains the texture (null allowed), allocates `capacity` zeroed quads and makes the GL
    /// buffers; false (with a log line) when the capacity exceeds kMaxCapacity or memory runs out.
    virtual bool initWithTexture(VXTexture2D* texture, uint32_t capacity);
    /// "<VXTextureAtlas = ADDRESS | totalQuads =  n>".
    std::string description() const override;

    /// Copies the quad into slot `index` (< capacity) and extends the quads in use to cover it;
    /// an index past the capacity is refused with a log line.
    void updateQuad(const _vxV3F_C4B_T2F_Quad* quad, uint32_t index);
    /// Inserts the quad at `index` (<= total), moving later quads up; refused with a log line when
    /// the atlas is full or the index lies past the quads in use.
    void insertQuad(const _vxV3F_C4B_T2F_Quad* quad, uint32_t index);
    /// Moves the quad in slot `from` to slot `to`, shifting the ones between; both must be in use.
    void insertQuadFromIndex(uint32_t from, uint32_t to);
    /// Removes the quad at `index` (< total), moving later quads down.
    void removeQuadAtIndex(uint32_t index);
    /// No quads in use.
    void removeAllQuads() { totalQuads_ = 0; }
    /// Changes the capacity (quads in use beyond it are dropped) and re-specifies the GL buffers.
    /// New slots are zeroed. Answers false with a log line, leaving the atlas as it was, when the
    /// capacity exceeds kMaxCapacity or memory runs out.
    virtual bool resizeCapacity(uint32_t capacity);

    /// Draws every quad in use.
    void drawQuads() { drawNumberOfQuads(totalQuads_, 0); }
    /// Draws the first n quads.
    void drawNumberOfQuads(uint32_t n) { drawNumberOfQuads(n, 0); }
    /// Binds the texture, uploads the range when a quad changed since the last upload, and draws
    /// n quads from slot `start` as triangles, in pieces of kQuadsPerDraw (a range past the
    /// capacity is clipped to it). The caller has the vertex, colour and texture-coordinate
    /// arrays enabled and sets the blend.
    void drawNumberOfQuads(uint32_t n, uint32_t start);

    uint32_t totalQuads() const { return totalQuads_; }
    uint32_t capacity() const { return capacity_; }
    VXTexture2D* texture() const { return texture_.get(); }
    /// Retains the texture all quads are drawn with.
    void setTexture(VXTexture2D* texture) { texture_ = texture; }
    /// The quads, `capacity` of them; writes through it are uploaded after the next change.
    _vxV3F_C4B_T2F_Quad* quads() { return quads_.data(); }
    const _vxV3F_C4B_T2F_Quad* quads() const { return quads_.data(); }

protected:
    /// Fills the index array for every slot and re-specifies both GL buffers.
    void initIndices();

private:
    bool usesShortIndices() const { return capacity_ <= kMaxShortIndexedQuads; }
    /// One draw of n quads from slot `first`, the buffers bound.
    void drawPiece(uint32_t n, uint32_t first) const;

    uint32_t totalQuads_ = 0;                   // quads in use: slots 0 .. totalQuads - 1
    uint32_t capacity_ = 0;                     // quads allocated
    std::vector<_vxV3F_C4B_T2F_Quad> quads_;    // capacity quads, zeroed when allocated
    std::vector<GLushort> indices_;             // 6 per quad while capacity <= kMaxShortIndexedQuads
    std::vector<GLuint> wideIndices_;           // 6 per quad for larger capacities
    Ref<VXTexture2D> texture_;                  // the texture of all quads
    GLuint buffersVBO_[2] = {0, 0};             // [0] vertices (the quads), [1] indices
    bool dirty_ = false;                        // quads changed since the last upload
};
