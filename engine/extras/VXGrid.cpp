/*
 * Builds grid meshes over an off-screen texture and draws them. VXGridBase::initWithSize checks
 * the texture, derives step_ (one cell's size in pixels), makes a grabber for the texture and has
 * the subclass build the undeformed mesh. Each frame, beforeDraw sends drawing into the texture
 * under a 2-D window projection. afterDraw then returns to the screen under the 3-D projection,
 * applies orientation and the target's camera, binds the texture and calls blit. VXGrid3D shares
 * vertices between neighbouring cells, while VXTiledGrid3D gives each tile four corners of its
 * own; both keep a drawn copy and an original copy, and reuse can overwrite the original.
 */
#include "engine/extras/VXGrid.h"

#include "engine/core/EAGLView.h"
#include "engine/core/VXCamera.h"
#include "engine/core/VXDirector.h"
#include "engine/core/VXGLMatrix.h"
#include "engine/core/VXPointMath.h"
#include "engine/core/VXTexture2D.h"
#include "engine/extras/VXGrabber.h"
#include "platform/CAEAGLLayer.h"
#include "platform/Convert.h"
#include "platform/Exception.h"
#include "platform/GLES.h"
#include "platform/Log.h"
#include "platform/SharedGLContext.h"

#include <algorithm>
#include <cinttypes>

namespace {
// Indices 0 through 65535 are the whole uint16_t range, so 65536 vertices is the most that can be
// addressed.
constexpr int64_t kMaxMeshVertices = 65536;  // indices are 16-bit

// A new grid through one of its initialisers; null when it fails.
template <class Grid, class... Args>
Ref<Grid> makeGrid(Args... args) {
    Ref<Grid> grid = makeRef<Grid>();
    // A failed init drops the only reference, so callers get null instead of a half-built grid.
    if (!grid->initWithSize(args...)) return nullptr;
    return grid;
}

[[noreturn]] void abstractGridOperation() { throw VXException("GridBase", "Abstract class needs implementation"); }

bool refuseMesh(_vxGridSize size, int64_t vertices) {
    // A negative side is refused whatever the count. For VXGrid3D, 255x255 needs 256*256 = 65536
    // vertices and is accepted, while 256x255 needs 257*256 = 65792 and is refused.
    if (size.x >= 0 && size.y >= 0 && vertices <= kMaxMeshVertices) return false;
    vxLog("VXGridBase: cannot make a grid of %ix%i", size.x, size.y);
    return true;
}

// Draws an indexed triangle mesh with the bound texture, untinted.
void drawMesh(const void* vertices, const _vxTex2F* texCoordinates, const std::vector<uint16_t>& indices) {
    // The colour array is off only for this draw, so the mesh takes the single current colour
    // instead of per-vertex colours.
    glDisableClientState(GL_COLOR_ARRAY);
    glColor4ub(255, 255, 255, 255);  // without the colour array GL draws in the current colour
    glVertexPointer(3, GL_FLOAT, 0, vertices);
    glTexCoordPointer(2, GL_FLOAT, 0, texCoordinates);
    // A grid with 0 columns or 0 rows has no indices and draws nothing.
    if (!indices.empty())
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(indices.size()), GL_UNSIGNED_SHORT, indices.data());
    glEnableClientState(GL_COLOR_ARRAY);
}
}  // namespace

// ---- VXGridBase

bool VXGridBase::initWithSize(_vxGridSize gridSize, VXTexture2D* texture, bool flippedTexture) {
    // A null texture fails before any member is touched.
    if (!texture) {
        vxLog("VXGridBase: a grid needs a texture");
        return false;
    }
    active_ = false;
    reuseGrid_ = 0;
    gridSize_ = gridSize;
    texture_ = texture;
    isTextureFlipped_ = flippedTexture;
    CGSize pixels = texture->contentSizeInPixels();
    // The content size is used, not the power-of-two size, so the mesh covers only the used part
    // of the texture: content of 480x320 with a 15x10 grid gives 32x32-pixel cells.
    step_ = CGPointMake(pixels.width / static_cast<float>(gridSize.x), pixels.height / static_cast<float>(gridSize.y));
    grabber_ = VXGrabber::grabber();
    // grab throws when the framebuffer is incomplete; the exception leaves initWithSize instead of
    // turning into false.
    grabber_->grab(texture);
    // This is a virtual call on a fully built object, so it reaches the subclass's mesh builder;
    // on a plain VXGridBase it throws.
    calculateVertexPoints();
    return true;
}

bool VXGridBase::initWithSize(_vxGridSize gridSize) {
    VXDirectorIOS* director = VXDirector::sharedDirector();
    CGSize window = director->winSizeInPixels();
    // Each side is rounded up separately: a 480x320 window gives a 512x512 texture.
    uint32_t w = nextPowerOfTwo(toUInt(window.width));
    uint32_t h = nextPowerOfTwo(toUInt(window.height));
    if (w == 0 || h == 0) {
        vxLog("VXGridBase: the window has no pixels to grab");
        return false;
    }
    EAGLView* view = director->openGLView();
    VXTexture2DPixelFormat format = view && view->pixelFormat() == kEAGLColorFormatRGB565
                                        ? VXTexture2DPixelFormat::RGB565
                                        : VXTexture2DPixelFormat::RGBA8888;
    // Four bytes per pixel, enough for either format; 512x512 needs 1,048,576 zero bytes.
    std::vector<uint8_t> zeros(static_cast<size_t>(w) * h * 4, 0);
    Ref<VXTexture2D> texture = create<VXTexture2D>(&VXTexture2D::initWithData, zeros.data(), format, w, h, window);
    if (!texture) return false;
    // texture_ takes its own reference here, so the texture outlives the local Ref.
    return initWithSize(gridSize, texture.get(), false);
}

VXGridBase::~VXGridBase() {
    // The projection reset issues GL calls, so it is skipped when no context is current.
    if (hasCurrentGLContext()) setActive(false);
}

VXGridBase* VXGridBase::gridOf(Object* target) {
    auto* node = dynamic_cast<VXNode*>(target);
    return node ? dynamic_cast<VXGridBase*>(node->grid()) : nullptr;
}

std::string VXGridBase::description() const {
    return stringWithFormat("<%s = %08" PRIXPTR " | Dimensions = %ix%i>", className().c_str(),
                            reinterpret_cast<uintptr_t>(this), gridSize_.x, gridSize_.y);
}

void VXGridBase::setActive(bool active) {
    active_ = active;
    if (active) return;
    VXDirectorIOS* director = VXDirector::sharedDirector();
    // Re-applying the director's current projection undoes the viewport and matrices that
    // set2DProjection and set3DProjection left behind.
    director->setProjection(director->projection());
}

void VXGridBase::setTexture(VXTexture2D* texture) { texture_ = texture; }

void VXGridBase::setGrabber(VXGrabber* grabber) { grabber_ = grabber; }

void VXGridBase::setIsTextureFlipped(bool flipped) {
    // Rebuilding resets vertices_ and originalVertices_, so an unchanged flag returns early and
    // keeps any deformation.
    if (isTextureFlipped_ == flipped) return;
    isTextureFlipped_ = flipped;
    calculateVertexPoints();
}

void VXGridBase::beforeDraw() {
    // The viewport is window-sized, so drawing lands in the lower-left part of the larger
    // power-of-two texture, which matches its content size.
    set2DProjection();
    grabber_->beforeRender(texture_.get());
}

void VXGridBase::afterDraw(VXNode* target) {
    // The previous framebuffer is bound again before anything else, so that the mesh is drawn to
    // the screen and not into its own texture.
    grabber_->afterRender(texture_.get());
    set3DProjection();
    applyLandscape();
    if (target && target->camera()->dirty()) {
        CGPoint offset = target->anchorPointInPixels();
        // Translating to the anchor point and back makes the camera turn the mesh about the anchor
        // instead of the origin; this happens only while the camera is dirty.
        glTranslatef(offset.x, offset.y, 0);
        target->camera()->locate();
        glTranslatef(-offset.x, -offset.y, 0);
    }
    glBindTexture(GL_TEXTURE_2D, texture_->name());
    blit();
}

void VXGridBase::applyLandscape() {
    // The director turns the display the same way, about the unswapped display size.
    VXDirector::sharedDirector()->applyOrientation();
}

void VXGridBase::set2DProjection() {
    CGSize size = VXDirector::sharedDirector()->winSizeInPixels();
    glLoadIdentity();
    glViewport(0, 0, toInt(size.width), toInt(size.height));
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // Depths from -1024 to 1024 survive the orthographic projection.
    glOrthof(0, size.width, 0, size.height, -1024, 1024);
    glMatrixMode(GL_MODELVIEW);
}

void VXGridBase::set3DProjection() {
    VXDirectorIOS* director = VXDirector::sharedDirector();
    CGSize size = director->displaySizeInPixels();
    glViewport(0, 0, toInt(size.width), toInt(size.height));
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // A 60-degree field of view; a 480x320 display gives an aspect of 1.5.
    multPerspectiveMatrix(60, size.width / size.height, 0.5f, 1500.0f);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    float w = size.width / 2, h = size.height / 2;
    // The eye sits above the display's centre at the director's eye distance, looks at that centre
    // on the z = 0 plane, and has y up.
    multLookAtMatrix(w, h, director->getZEye(), w, h, 0, 0, 1, 0);
}

void VXGridBase::blit() { abstractGridOperation(); }

void VXGridBase::reuse() { abstractGridOperation(); }

void VXGridBase::calculateVertexPoints() { abstractGridOperation(); }

bool VXGridBase::takeReuse() {
    // A count of 2 allows two reuses and the third is refused; zero or negative counts are never
    // taken.
    if (reuseGrid_ <= 0) return false;
    --reuseGrid_;
    return true;
}

_vxTex2F VXGridBase::texCoordOf(float x, float y) const {
    auto w = static_cast<float>(texture_->pixelsWide());
    auto h = static_cast<float>(texture_->pixelsHigh());
    // Flipping measures y down from the top of the content, not of the whole texture.
    if (isTextureFlipped_) y = texture_->contentSizeInPixels().height - y;
    // The division is by the full texture size, so content 480 pixels wide in a 512-pixel texture
    // reaches u = 0.9375.
    return {x / w, y / h};
}

// ---- VXGrid3D

Ref<VXGrid3D> VXGrid3D::gridWithSize(_vxGridSize gridSize, VXTexture2D* texture, bool flippedTexture) {
    return makeGrid<VXGrid3D>(gridSize, texture, flippedTexture);
}

Ref<VXGrid3D> VXGrid3D::gridWithSize(_vxGridSize gridSize) { return makeGrid<VXGrid3D>(gridSize); }

bool VXGrid3D::initWithSize(_vxGridSize gridSize, VXTexture2D* texture, bool flippedTexture) {
    // The 64-bit product avoids int overflow for very large sides.
    if (refuseMesh(gridSize, (int64_t{gridSize.x} + 1) * (int64_t{gridSize.y} + 1))) return false;
    return VXGridBase::initWithSize(gridSize, texture, flippedTexture);
}

long VXGrid3D::indexOf(_vxGridSize pos) const {
    _vxGridSize size = gridSize();
    if (pos.x < 0 || pos.x > size.x || pos.y < 0 || pos.y > size.y) return -1;
    // The layout is column-major: with 2 rows, (1, 1) is at 1*3 + 1 = 4.
    return static_cast<long>(pos.x) * (size.y + 1) + pos.y;
}

_vxVertex3F VXGrid3D::vertex(_vxGridSize pos) const {
    long k = indexOf(pos);
    return k < 0 ? _vxVertex3F{} : vertices_[static_cast<size_t>(k)];
}

_vxVertex3F VXGrid3D::originalVertex(_vxGridSize pos) const {
    long k = indexOf(pos);
    return k < 0 ? _vxVertex3F{} : originalVertices_[static_cast<size_t>(k)];
}

void VXGrid3D::setVertex(_vxGridSize pos, _vxVertex3F vertex) {
    long k = indexOf(pos);
    if (k >= 0) vertices_[static_cast<size_t>(k)] = vertex;
}

void VXGrid3D::blit() { drawMesh(vertices_.data(), texCoordinates_.data(), indices_); }

void VXGrid3D::reuse() {
    // The original is overwritten only while a reuse is left; otherwise effects keep starting from
    // the older shape.
    if (takeReuse()) originalVertices_ = vertices_;
}

void VXGrid3D::calculateVertexPoints() {
    const int cols = gridSize().x, rows = gridSize().y;
    const size_t count = static_cast<size_t>(cols + 1) * static_cast<size_t>(rows + 1);
    vertices_.assign(count, {});
    texCoordinates_.assign(count, {});
    // Index groups run row by row (y * cols + x) while the vertices run column by column.
    indices_.assign(static_cast<size_t>(cols) * static_cast<size_t>(rows) * 6, 0);
    const CGPoint s = step();
    for (int x = 0; x < cols; ++x) {
        for (int y = 0; y < rows; ++y) {
            const int a = x * (rows + 1) + y, b = (x + 1) * (rows + 1) + y;
            const int c = (x + 1) * (rows + 1) + y + 1, d = x * (rows + 1) + y + 1;
            // Here a, b, c and d are the bottom-left, bottom-right, top-right and top-left
            // corners; for a 2x2 grid, cell (0, 0) gives 0, 3, 4, 1 and the triangles (0,3,1) and
            // (3,4,1).
            const uint16_t cell[6] = {uint16_t(a), uint16_t(b), uint16_t(d), uint16_t(b), uint16_t(c), uint16_t(d)};
            std::copy(cell, cell + 6, indices_.begin() + 6 * (y * cols + x));
            const float x1 = static_cast<float>(x) * s.x, x2 = x1 + s.x;
            const float y1 = static_cast<float>(y) * s.y, y2 = y1 + s.y;
            const int corners[4] = {a, b, c, d};
            const CGPoint points[4] = {{x1, y1}, {x2, y1}, {x2, y2}, {x1, y2}};
            for (int k = 0; k < 4; ++k) {
                // A corner shared by neighbouring cells gets the same value each time it is
                // written.
                vertices_[static_cast<size_t>(corners[k])] = {points[k].x, points[k].y, 0};
                texCoordinates_[static_cast<size_t>(corners[k])] = texCoordOf(points[k].x, points[k].y);
            }
        }
    }
    // The fresh mesh becomes the shape that effects start from.
    originalVertices_ = vertices_;
}

// ---- VXTiledGrid3D

Ref<VXTiledGrid3D> VXTiledGrid3D::gridWithSize(_vxGridSize gridSize, VXTexture2D* texture, bool flippedTexture) {
    return makeGrid<VXTiledGrid3D>(gridSize, texture, flippedTexture);
}

Ref<VXTiledGrid3D> VXTiledGrid3D::gridWithSize(_vxGridSize gridSize) { return makeGrid<VXTiledGrid3D>(gridSize); }

bool VXTiledGrid3D::initWithSize(_vxGridSize gridSize, VXTexture2D* texture, bool flippedTexture) {
    // Tiles share no corners, so 128x128 tiles need 4*16384 = 65536 vertices, the most accepted.
    if (refuseMesh(gridSize, 4 * int64_t{gridSize.x} * int64_t{gridSize.y})) return false;
    return VXGridBase::initWithSize(gridSize, texture, flippedTexture);
}

long VXTiledGrid3D::indexOf(_vxGridSize pos) const {
    _vxGridSize size = gridSize();
    if (pos.x < 0 || pos.x >= size.x || pos.y < 0 || pos.y >= size.y) return -1;
    // Tile (i, j) is at i*rows + j: with 3 rows, (2, 1) is at 7.
    return static_cast<long>(pos.x) * size.y + pos.y;
}

_vxQuad3 VXTiledGrid3D::tile(_vxGridSize pos) const {
    long k = indexOf(pos);
    return k < 0 ? _vxQuad3{} : vertices_[static_cast<size_t>(k)];
}

_vxQuad3 VXTiledGrid3D::originalTile(_vxGridSize pos) const {
    long k = indexOf(pos);
    return k < 0 ? _vxQuad3{} : originalVertices_[static_cast<size_t>(k)];
}

void VXTiledGrid3D::setTile(_vxGridSize pos, const _vxQuad3& coords) {
    long k = indexOf(pos);
    if (k >= 0) vertices_[static_cast<size_t>(k)] = coords;
}

void VXTiledGrid3D::blit() { drawMesh(vertices_.data(), texCoordinates_.data(), indices_); }

void VXTiledGrid3D::reuse() {
    if (takeReuse()) originalVertices_ = vertices_;
}

void VXTiledGrid3D::calculateVertexPoints() {
    const int cols = gridSize().x, rows = gridSize().y;
    const size_t tiles = static_cast<size_t>(cols) * static_cast<size_t>(rows);
    vertices_.assign(tiles, {});
    texCoordinates_.assign(tiles * 4, {});
    indices_.assign(tiles * 6, 0);
    const CGPoint s = step();
    for (int x = 0; x < cols; ++x) {
        for (int y = 0; y < rows; ++y) {
            const size_t k = static_cast<size_t>(x) * static_cast<size_t>(rows) + static_cast<size_t>(y);
            const float x1 = static_cast<float>(x) * s.x, x2 = x1 + s.x;
            const float y1 = static_cast<float>(y) * s.y, y2 = y1 + s.y;
            // The corners are bottom-left, bottom-right, top-left and top-right; drawMesh reads
            // the quads as consecutive float triples, so tile k's corners are vertices 4k to 4k+3.
            vertices_[k] = {{x1, y1, 0}, {x2, y1, 0}, {x1, y2, 0}, {x2, y2, 0}};
            const _vxTex2F corners[4] = {texCoordOf(x1, y1), texCoordOf(x2, y1), texCoordOf(x1, y2), texCoordOf(x2, y2)};
            std::copy(corners, corners + 4, texCoordinates_.begin() + static_cast<long>(4 * k));
            // refuseMesh keeps 4k under 65536, so the last tile's first index is at most 65532 and
            // fits.
            const auto first = static_cast<uint16_t>(4 * k);
            // The triangles are (bottom-left, bottom-right, top-left) and (bottom-right, top-left,
            // top-right); tile 5 uses 20, 21, 22 and 21, 22, 23.
            const uint16_t tile[6] = {first, uint16_t(first + 1), uint16_t(first + 2),
                                      uint16_t(first + 1), uint16_t(first + 2), uint16_t(first + 3)};
            std::copy(tile, tile + 6, indices_.begin() + static_cast<long>(6 * k));
        }
    }
    // As in VXGrid3D, the new tiles are also the original shape.
    originalVertices_ = vertices_;
}
