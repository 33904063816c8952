#pragma once
// Grids: while a node's grid is active the node and its children are drawn into an off-screen
// texture, which is then drawn on screen as a mesh that the grid effects move. `VXGrid3D` is a
// continuous mesh of shared vertices; `VXTiledGrid3D` a mesh of separate four-corner tiles.
#include "engine/core/VXNode.h"
#include "engine/core/VXTypes.h"

#include <cstdint>
#include <string>
#include <vector>

class VXGrabber;
class VXTexture2D;

/// The texture, grabber, projections and flags shared by both kinds of mesh.
class VXGridBase : public VXNodeGrid {
public:
    /// Not active, reuse count 0; retains `texture`, grabs it and calculates the mesh. False
    /// (logged) for a negative grid size or a mesh too large for 16-bit indices.
    virtual bool initWithSize(_vxGridSize gridSize, VXTexture2D* texture, bool flippedTexture);
    /// The same over a new zero-filled texture of the window's size in pixels (sides rounded up
    /// to powers of two; RGB565 when the view is 16-bit); false when it cannot be made.
    bool initWithSize(_vxGridSize gridSize);
    /// Deactivates the grid (the director's projection comes back).
    ~VXGridBase() override;
    /// The grid of `target` when it is a node with a grid, else null.
    static VXGridBase* gridOf(Object* target);
    /// "<Class = ADDRESS | Dimensions = CxR>".
    std::string description() const override;

    bool active() const override { return active_; }
    /// Stores the flag; turning it off re-applies the director's projection.
    void setActive(bool active);
    /// How many more times a new effect may start from the current deformation.
    int32_t reuseGrid() const { return reuseGrid_; }
    void setReuseGrid(int32_t count) { reuseGrid_ = count; }
    _vxGridSize gridSize() const { return gridSize_; }
    VXTexture2D* texture() const { return texture_.get(); }
    void setTexture(VXTexture2D* texture);
    /// The size of one cell in pixels.
    CGPoint step() const { return step_; }
    void setStep(CGPoint step) { step_ = step; }
    VXGrabber* grabber() const { return grabber_.get(); }
    void setGrabber(VXGrabber* grabber);
    bool isTextureFlipped() const { return isTextureFlipped_; }
    /// Stores the flag and calculates the mesh again when it changes.
    void setIsTextureFlipped(bool flipped);

    /// Switches drawing into the texture under a 2-D projection of the window.
    void beforeDraw() override;
    /// Back to the screen: 3-D projection, orientation, the node's camera, then the mesh.
    void afterDraw(VXNode* target) override;
    /// Rotates the model-view matrix into the device's orientation.
    void applyLandscape();
    /// Orthographic projection of the window in pixels; identity model-view.
    void set2DProjection();
    /// The director's perspective projection and look-at of the display in pixels.
    void set3DProjection();

    /// Draws the mesh with the bound texture. Throws "GridBase" here.
    virtual void blit();
    /// Makes the current deformation the shape the next effect starts from, while the reuse
    /// count lasts. Throws "GridBase" here.
    virtual void reuse();
    /// Builds the undeformed mesh. Throws "GridBase" here.
    virtual void calculateVertexPoints();

protected:
    /// Counts one reuse down; answers whether one was left.
    bool takeReuse();
    /// Texture coordinate of a point of the texture in pixels.
    _vxTex2F texCoordOf(float x, float y) const;

private:
    bool active_ = false;             // the node draws through the grid
    int32_t reuseGrid_ = 0;           // reuses left
    _vxGridSize gridSize_;            // columns (x) and rows (y)
    Ref<VXTexture2D> texture_;        // the off-screen picture
    CGPoint step_;                    // one cell in pixels
    Ref<VXGrabber> grabber_;          // renders into the texture
    bool isTextureFlipped_ = false;   // the texture's rows run top to bottom
};

/// A continuous mesh of (columns + 1) x (rows + 1) vertices; vertex (i, j) at i (rows + 1) + j.
class VXGrid3D : public VXGridBase {
public:
    static Ref<VXGrid3D> gridWithSize(_vxGridSize gridSize, VXTexture2D* texture, bool flippedTexture);
    /// A window-sized grid; null when it cannot be made.
    static Ref<VXGrid3D> gridWithSize(_vxGridSize gridSize);
    bool initWithSize(_vxGridSize gridSize, VXTexture2D* texture, bool flippedTexture) override;
    using VXGridBase::initWithSize;

    /// The vertex at grid position (i, j), 0..columns and 0..rows; zero outside.
    _vxVertex3F vertex(_vxGridSize pos) const;
    /// The undeformed vertex at (i, j); zero outside.
    _vxVertex3F originalVertex(_vxGridSize pos) const;
    /// Writes the vertex at (i, j); ignored outside.
    void setVertex(_vxGridSize pos, _vxVertex3F vertex);

    void blit() override;
    void reuse() override;
    void calculateVertexPoints() override;

    const std::vector<_vxVertex3F>& vertices() const { return vertices_; }
    const std::vector<_vxTex2F>& texCoordinates() const { return texCoordinates_; }
    const std::vector<uint16_t>& indices() const { return indices_; }

private:
    /// The buffer index of (i, j), or -1 outside the grid.
    long indexOf(_vxGridSize pos) const;

    std::vector<_vxTex2F> texCoordinates_;       // per vertex
    std::vector<_vxVertex3F> vertices_;          // drawn
    std::vector<_vxVertex3F> originalVertices_;  // the shape effects start from
    std::vector<uint16_t> indices_;              // 6 per cell
};

/// A mesh of columns x rows independent tiles; tile (i, j) at i rows + j.
class VXTiledGrid3D : public VXGridBase {
public:
    static Ref<VXTiledGrid3D> gridWithSize(_vxGridSize gridSize, VXTexture2D* texture, bool flippedTexture);
    /// A window-sized grid; null when it cannot be made.
    static Ref<VXTiledGrid3D> gridWithSize(_vxGridSize gridSize);
    bool initWithSize(_vxGridSize gridSize, VXTexture2D* texture, bool flippedTexture) override;
    using VXGridBase::initWithSize;

    /// The tile at grid position (i, j), 0..columns-1 and 0..rows-1; zero outside.
    _vxQuad3 tile(_vxGridSize pos) const;
    /// The undeformed tile at (i, j); zero outside.
    _vxQuad3 originalTile(_vxGridSize pos) const;
    /// Writes the tile at (i, j); ignored outside.
    void setTile(_vxGridSize pos, const _vxQuad3& coords);

    void blit() override;
    void reuse() override;
    void calculateVertexPoints() override;

    const std::vector<_vxQuad3>& vertices() const { return vertices_; }
    const std::vector<_vxTex2F>& texCoordinates() const { return texCoordinates_; }
    const std::vector<uint16_t>& indices() const { return indices_; }

private:
    /// The buffer index of (i, j), or -1 outside the grid.
    long indexOf(_vxGridSize pos) const;

    std::vector<_vxTex2F> texCoordinates_;    // 4 per tile, in corner order
    std::vector<_vxQuad3> vertices_;          // drawn
    std::vector<_vxQuad3> originalVertices_;  // the shape effects start from
    std::vector<uint16_t> indices_;           // 6 per tile
};
