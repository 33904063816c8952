#pragma once
// Small interfaces that nodes adopt and actions, menus and labels query with dynamic_cast.
#include "engine/core/VXTypes.h"

#include <cstdint>
#include <string>

/// A node with a colour and an opacity (sprites, labels, colour layers, menus).
class VXRGBAProtocol {
public:
    virtual ~VXRGBAProtocol() = default;

    virtual _vxColor3B color() const = 0;
    virtual void setColor(_vxColor3B color) = 0;
    virtual uint8_t opacity() const = 0;
    virtual void setOpacity(uint8_t opacity) = 0;
    /// Whether the opacity is multiplied into the colour (premultiplied textures); optional.
    virtual void setOpacityModifyRGB(bool value) {}
    virtual bool doesOpacityModifyRGB() const { return false; }
};

/// A node that shows a percentage from 0 to 100 (the progress timer).
class VXProgressProtocol {
public:
    virtual ~VXProgressProtocol() = default;

    virtual float percentage() const = 0;
    virtual void setPercentage(float percentage) = 0;
};

/// An object that sets named float properties itself (the tween action's key-value coding).
class VXFloatKeyProtocol {
public:
    virtual ~VXFloatKeyProtocol() = default;

    /// Sets the float under the key; answers false when the key is not one of the object's.
    virtual bool setFloatForKey(const std::string& key, float value) = 0;
};

/// A node whose picture can be mirrored (the sprite); the flip actions drive it.
class VXFlipProtocol {
public:
    virtual ~VXFlipProtocol() = default;

    virtual void setFlipX(bool flip) = 0;
    virtual void setFlipY(bool flip) = 0;
};

/// A node that shows a string (the character-map, text and bitmap-font labels); menu label items drive it.
class VXLabelProtocol {
public:
    virtual ~VXLabelProtocol() = default;

    /// Replaces the text shown; the node's content size follows the new text.
    virtual void setString(const std::string& text) = 0;
    /// The text shown.
    virtual const std::string& string() const = 0;
};
