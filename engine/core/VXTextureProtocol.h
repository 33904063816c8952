#pragma once
// Interfaces of nodes that draw with a blend function and a texture (sprites, batch nodes, atlas
// nodes, particle systems); actions and menus reach them with dynamic_cast.
#include "engine/core/VXTypes.h"

class VXTexture2D;

/// A node that draws with a settable blend function.
class VXBlendProtocol {
public:
    virtual ~VXBlendProtocol() = default;

    virtual _vxBlendFunc blendFunc() const = 0;
    virtual void setBlendFunc(_vxBlendFunc blendFunc) = 0;
};

/// A node that draws one texture with a blend function.
class VXTextureProtocol : public VXBlendProtocol {
public:
    /// The texture drawn; not retained for the caller.
    virtual VXTexture2D* texture() const = 0;
    /// Retains the texture and lets go of the previous one.
    virtual void setTexture(VXTexture2D* texture) = 0;
};
