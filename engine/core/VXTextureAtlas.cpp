/*
 * Holds a fixed number of quad slots, each four vertices with position, colour and texture
 * coordinates, and draws them with one texture from two GL buffers. One buffer is a vertex buffer
 * mirroring quads_; the other is an index buffer with six indices per slot that depends only on
 * the capacity. Edits change quads_ alone and set dirty_, and drawNumberOfQuads sends the drawn
 * range to the vertex buffer before drawing. totalQuads_ counts the slots in use from 0. Changing
 * the capacity rebuilds both buffers through initIndices, which keeps 16-bit or 32-bit indices as
 * usesShortIndices decides.
 */
#include "engine/core/VXTextureAtlas.h"

#include "engine/core/VXTextureCache.h"
#include "platform/Log.h"
#include "platform/SharedGLContext.h"

#include <algorithm>
#include <cinttypes>
#include <cstring>
#include <new>

namespace {
// Four vertices' worth of bytes; buffer sizes and offsets are whole multiples of it.
constexpr GLsizeiptr kQuadBytes = sizeof(_vxV3F_C4B_T2F_Quad);
// Vertices are interleaved, so each attribute pointer steps by one whole vertex.
constexpr GLsizei kVertexStride = sizeof(_vxV3F_C4B_T2F);

// The six indices of every slot: triangles (tl, bl, tr) and (br, tr, bl).
template <class Index>
void fillIndices(std::vector<Index>& indices, uint32_t capacity) {
    indices.resize(size_t(capacity) * 6);
    for (uint32_t i = 0; i < capacity; ++i) {
        // Slot i owns vertices 4i to 4i+3; slot 2 gets 8, 9, 10, 11, 10, 9.
        Index v = static_cast<Index>(i * 4);
        Index* six = &indices[size_t(i) * 6];
        six[0] = v;
        six[1] = static_cast<Index>(v + 1);
        six[2] = static_cast<Index>(v + 2);
        six[3] = static_cast<Index>(v + 3);
        six[4] = static_cast<Index>(v + 2);
        six[5] = static_cast<Index>(v + 1);
    }
}

// With a buffer bound, GL takes attribute and index locations as byte offsets passed as pointers.
const GLvoid* bufferOffset(size_t bytes) { return reinterpret_cast<const GLvoid*>(bytes); }
}  // namespace

Ref<VXTextureAtlas> VXTextureAtlas::textureAtlasWithFile(const std::string& file, uint32_t capacity) {
    return create<VXTextureAtlas>(&VXTextureAtlas::initWithFile, file, capacity);
}

Ref<VXTextureAtlas> VXTextureAtlas::textureAtlasWithTexture(VXTexture2D* texture, uint32_t capacity) {
    return create<VXTextureAtlas>(&VXTextureAtlas::initWithTexture, texture, capacity);
}

VXTextureAtlas::VXTextureAtlas() = default;

VXTextureAtlas::~VXTextureAtlas() {
    // The context may be gone (after the director's end); its buffers went with it.
    if (buffersVBO_[0] != 0 && hasCurrentGLContext()) glDeleteBuffers(2, buffersVBO_);
}

bool VXTextureAtlas::initWithFile(const std::string& file, uint32_t capacity) {
    Ref<VXTexture2D> texture = VXTextureCache::sharedTextureCache()->addImage(file);
    // A null texture from the cache fails the init.
    if (!texture) return false;
    return initWithTexture(texture, capacity);
}

bool VXTextureAtlas::initWithTexture(VXTexture2D* texture, uint32_t capacity) {
    // Checked before allocating, so an oversized request is refused without touching memory.
    if (capacity > kMaxCapacity) {
        vxLog("VXTextureAtlas: a capacity of %u quads is more than %u", capacity, kMaxCapacity);
        return false;
    }
    // A failed allocation is logged and answers false instead of throwing.
    try {
        quads_.assign(capacity, _vxV3F_C4B_T2F_Quad{});
    } catch (const std::bad_alloc&) {
        vxLog("VXTextureAtlas: not enough memory for %u quads", capacity);
        return false;
    }
    capacity_ = capacity;
    totalQuads_ = 0;
    texture_ = texture;
    // Buffers are made here and filled by initIndices, which needs capacity_ already set.
    glGenBuffers(2, buffersVBO_);
    dirty_ = true;
    initIndices();
    return true;
}

std::string VXTextureAtlas::description() const {
    return stringWithFormat("<%s = %08" PRIXPTR " | totalQuads =  %u>", className().c_str(),
                            reinterpret_cast<uintptr_t>(this), totalQuads_);
}

void VXTextureAtlas::initIndices() {
    size_t indexBytes;
    const void* indexData;
    // Only one index vector is kept; the other is cleared and its memory released.
    if (usesShortIndices()) {
        wideIndices_.clear();
        wideIndices_.shrink_to_fit();
        fillIndices(indices_, capacity_);
        indexBytes = indices_.size() * sizeof(GLushort);
        indexData = indices_.data();
    } else {
        indices_.clear();
        indices_.shrink_to_fit();
        fillIndices(wideIndices_, capacity_);
        indexBytes = wideIndices_.size() * sizeof(GLuint);
        indexData = wideIndices_.data();
    }
    glBindBuffer(GL_ARRAY_BUFFER, buffersVBO_[0]);
    // The vertex buffer is sized to the whole capacity and filled with the current quads.
    glBufferData(GL_ARRAY_BUFFER, kQuadBytes * capacity_, quads_.data(), GL_DYNAMIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffersVBO_[1]);
    // Static, since the indices change only with the capacity.
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(indexBytes), indexData, GL_STATIC_DRAW);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
}

void VXTextureAtlas::updateQuad(const _vxV3F_C4B_T2F_Quad* quad, uint32_t index) {
    if (index >= capacity_) {
        vxLog("VXTextureAtlas: updateQuad index %u is past the capacity %u", index, capacity_);
        return;
    }
    // Writing past the slots in use extends them: 3 in use and index 5 gives 6. Slots 3 and 4 keep
    // whatever they held.
    totalQuads_ = std::max(totalQuads_, index + 1);
    quads_[index] = *quad;
    dirty_ = true;
}

void VXTextureAtlas::insertQuad(const _vxV3F_C4B_T2F_Quad* quad, uint32_t index) {
    if (totalQuads_ >= capacity_) {
        vxLog("VXTextureAtlas: insertQuad into a full atlas (capacity %u); resize it first", capacity_);
        return;
    }
    // An index equal to the count in use appends.
    if (index > totalQuads_) {
        vxLog("VXTextureAtlas: insertQuad index %u is past the %u quads in use", index, totalQuads_);
        return;
    }
    // Slots index to totalQuads_-1 move up one: 3 in use and index 1 moves slots 1 and 2 to 2 and
    // 3.
    std::copy_backward(quads_.begin() + index, quads_.begin() + totalQuads_, quads_.begin() + totalQuads_ + 1);
    quads_[index] = *quad;
    ++totalQuads_;
    dirty_ = true;
}

// Moves one quad and shifts those between by one; only the capacity is checked, not the count in
// use.
void VXTextureAtlas::insertQuadFromIndex(uint32_t from, uint32_t to) {
    if (from == to) return;
    if (from >= capacity_ || to >= capacity_) {
        vxLog("VXTextureAtlas: insertQuadFromIndex %u to %u is past the capacity %u", from, to, capacity_);
        return;
    }
    _vxV3F_C4B_T2F_Quad moved = quads_[from];
    // From 5 to 2: slots 2 to 4 move to 3 to 5, then the saved quad goes to 2.
    if (to < from)
        std::copy_backward(quads_.begin() + to, quads_.begin() + from, quads_.begin() + from + 1);
    else
        std::copy(quads_.begin() + from + 1, quads_.begin() + to + 1, quads_.begin() + from);
    quads_[to] = moved;
    dirty_ = true;
}

void VXTextureAtlas::removeQuadAtIndex(uint32_t index) {
    if (index >= totalQuads_) {
        vxLog("VXTextureAtlas: removeQuadAtIndex %u is past the %u quads in use", index, totalQuads_);
        return;
    }
    // Later quads move down one; the former last slot keeps its old contents.
    std::copy(quads_.begin() + index + 1, quads_.begin() + totalQuads_, quads_.begin() + index);
    --totalQuads_;
    dirty_ = true;
}

bool VXTextureAtlas::resizeCapacity(uint32_t capacity) {
    if (capacity == capacity_) return true;
    if (capacity > kMaxCapacity) {
        vxLog("VXTextureAtlas: cannot resize to %u quads (more than %u)", capacity, kMaxCapacity);
        return false;
    }
    // Built aside, so a failure leaves the atlas as it was.
    std::vector<_vxV3F_C4B_T2F_Quad> quads;
    try {
        quads.reserve(capacity);
        quads.assign(quads_.begin(), quads_.begin() + std::min(capacity, capacity_));
        quads.resize(capacity);  // new slots are zeroed
    } catch (const std::bad_alloc&) {
        vxLog("VXTextureAtlas: not enough memory to resize to %u quads", capacity);
        return false;
    }
    quads_.swap(quads);
    // Shrinking drops the slots past the new capacity: capacity 10 with 8 in use, resized to 5,
    // keeps slots 0 to 4 with 5 in use.
    totalQuads_ = std::min(totalQuads_, capacity);
    capacity_ = capacity;
    // Runs after capacity_ is updated, because buffer and index sizes come from it.
    initIndices();
    dirty_ = true;
    return true;
}

void VXTextureAtlas::drawNumberOfQuads(uint32_t n, uint32_t start) {
    if (start >= capacity_) return;
    // Clamped to the capacity: capacity 100, start 90 and n 20 draw 10.
    n = std::min(n, capacity_ - start);
    if (n == 0) return;
    glBindTexture(GL_TEXTURE_2D, texture_ ? texture_->name() : 0);
    glBindBuffer(GL_ARRAY_BUFFER, buffersVBO_[0]);
    if (dirty_) {
        // Only the slots being drawn are sent from quads_.
        glBufferSubData(GL_ARRAY_BUFFER, kQuadBytes * start, kQuadBytes * n, &quads_[start]);
        dirty_ = false;
    }
    glVertexPointer(3, GL_FLOAT, kVertexStride, bufferOffset(offsetof(_vxV3F_C4B_T2F, vertices)));
    glColorPointer(4, GL_UNSIGNED_BYTE, kVertexStride, bufferOffset(offsetof(_vxV3F_C4B_T2F, colors)));
    glTexCoordPointer(2, GL_FLOAT, kVertexStride, bufferOffset(offsetof(_vxV3F_C4B_T2F, texCoords)));
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffersVBO_[1]);
    // Drawn in pieces of at most kQuadsPerDraw quads, with a glFlush before every piece but the
    // first.
    for (uint32_t first = start, end = start + n; first < end; first += kQuadsPerDraw) {
        if (first != start) glFlush();
        drawPiece(std::min(kQuadsPerDraw, end - first), first);
    }
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
}

void VXTextureAtlas::drawPiece(uint32_t n, uint32_t first) const {
    // The vertex range spares the driver a scan of the indices.
    GLuint lowest = 4 * first, highest = 4 * (first + n) - 1;
    if (usesShortIndices())
        glDrawRangeElements(GL_TRIANGLES, lowest, highest, GLsizei(n) * 6, GL_UNSIGNED_SHORT,
                            bufferOffset(size_t(first) * 6 * sizeof(GLushort)));
    else
        glDrawRangeElements(GL_TRIANGLES, lowest, highest, GLsizei(n) * 6, GL_UNSIGNED_INT,
                            bufferOffset(size_t(first) * 6 * sizeof(GLuint)));
}
