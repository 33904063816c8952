#pragma once
// Menu items: buttons that call a target's method (or a block) when the menu activates them.
// The base item shows nothing; the sprite item swaps three image nodes, the image item loads
// them from files, the toggle item shows one of several sub-items, and the label items show a
// label that zooms while selected.
#include "engine/core/VXNode.h"
#include "engine/core/VXProtocols.h"
#include "engine/core/VXTypes.h"
#include "platform/Selector.h"

#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

/// The block an item calls on activation; it receives the item.
using VXMenuBlock = std::function<void(Object* sender)>;

/// A target's method an item calls: with the item as its argument or without arguments.
struct VXMenuSelector {
    VXMenuSelector() = default;
    VXMenuSelector(std::nullptr_t) {}
    VXMenuSelector(SEL_MenuHandler withSender) : withSender(withSender) {}
    VXMenuSelector(SEL_CallFunc plain) : plain(plain) {}
    explicit operator bool() const { return withSender || plain; }

    SEL_MenuHandler withSender = nullptr;  // called with the item
    SEL_CallFunc plain = nullptr;          // called without arguments
};

/// The child tag of the toggle's shown sub-item and the action tag of the label item's zoom.
inline constexpr int kVXZoomActionTag = 0x3D9B6A02;
inline constexpr int kVXCurrentItemTag = 0x3D9B6A01;

class VXMenuItem : public VXNode {
public:
    /// An item calling `selector` on `target` (not retained); null target or selector: no call.
    static Ref<VXMenuItem> itemWithTarget(Object* target, VXMenuSelector selector);
    /// An item calling `block` with itself.
    static Ref<VXMenuItem> itemWithBlock(VXMenuBlock block);

    /// Refused: an item is made with a target and selector or with a block.
    bool init() override;
    /// Anchor at the centre, enabled, not selected; `target` is not retained.
    virtual bool initWithTarget(Object* target, VXMenuSelector selector);
    /// The same, calling a copy of `block` with the item.
    virtual bool initWithBlock(VXMenuBlock block);

    /// The finger is on the item.
    virtual void selected();
    /// The finger left the item.
    virtual void unselected();
    /// Calls the target or block when enabled; the item stays alive until the call returns.
    virtual void activate();
    bool isEnabled() const { return isEnabled_; }
    virtual void setIsEnabled(bool enabled);
    bool isSelected() const { return isSelected_; }
    /// The item's rectangle in its parent's space, in points.
    CGRect rect() const;

protected:
    std::function<void()> invocation_;  // the call made on activation; empty without target and selector
    VXMenuBlock block_;                 // the block of the block forms
    bool isEnabled_ = true;
    bool isSelected_ = false;
};

/// Shows a label (a node with a string, a colour and an opacity) that zooms to 1.2 times its
/// scale while selected and takes a grey colour while disabled.
class VXMenuItemLabel : public VXMenuItem, public VXRGBAProtocol {
public:
    static Ref<VXMenuItemLabel> itemWithLabel(VXNode* label, Object* target, VXMenuSelector selector);
    /// No target.
    static Ref<VXMenuItemLabel> itemWithLabel(VXNode* label);
    static Ref<VXMenuItemLabel> itemWithLabel(VXNode* label, VXMenuBlock block);

    /// The label becomes the item's child; false without a label.
    virtual bool initWithLabel(VXNode* label, Object* target, VXMenuSelector selector);
    virtual bool initWithLabel(VXNode* label, VXMenuBlock block);

    VXNode* label() const { return label_; }
    /// Replaces the label (anchored at its corner); the item takes its size.
    void setLabel(VXNode* label);
    /// Sets the label's string; the item takes the label's new size.
    void setString(const std::string& text);
    _vxColor3B disabledColor() const { return disabledColor_; }
    /// The label's colour while disabled; (126, 126, 126) by default.
    void setDisabledColor(_vxColor3B color) { disabledColor_ = color; }

    /// Zooms to 1.2 times the scale it had before (when enabled).
    void selected() override;
    /// Zooms back (when enabled).
    void unselected() override;
    /// Stops the zoom, restores the scale, then calls (when enabled).
    void activate() override;
    /// Gives the label the disabled colour, or back its own.
    void setIsEnabled(bool enabled) override;
    /// These four reach the label.
    _vxColor3B color() const override;
    void setColor(_vxColor3B color) override;
    uint8_t opacity() const override;
    void setOpacity(uint8_t opacity) override;

private:
    bool attachLabel(VXNode* label);
    VXRGBAProtocol* labelColour() const;
    void zoomTo(float scale);

    VXNode* label_ = nullptr;                    // a child, not retained separately
    _vxColor3B colorBackup = kVXWhite;           // the label's colour, saved while disabled
    _vxColor3B disabledColor_{126, 126, 126};
    float originalScale_ = 1;                    // the scale the zoom returns to
};

/// A label item over a character-map label.
class VXMenuItemAtlasFont : public VXMenuItemLabel {
public:
    /// No target. Null when the character map cannot be loaded.
    static Ref<VXMenuItemAtlasFont> itemFromString(const std::string& text, const std::string& charMapFile,
                                                   int itemWidth, int itemHeight, uint8_t startCharMap);
    static Ref<VXMenuItemAtlasFont> itemFromString(const std::string& text, const std::string& charMapFile,
                                                   int itemWidth, int itemHeight, uint8_t startCharMap,
                                                   Object* target, VXMenuSelector selector);
    static Ref<VXMenuItemAtlasFont> itemFromString(const std::string& text, const std::string& charMapFile,
                                                   int itemWidth, int itemHeight, uint8_t startCharMap,
                                                   VXMenuBlock block);

    /// A character-map label of `text` (cells of itemWidth x itemHeight points, `startCharMap` in
    /// the first cell); false when it cannot be made or a cell size is negative.
    virtual bool initFromString(const std::string& text, const std::string& charMapFile, int itemWidth,
                                int itemHeight, uint8_t startCharMap, Object* target, VXMenuSelector selector);
    virtual bool initFromString(const std::string& text, const std::string& charMapFile, int itemWidth,
                                int itemHeight, uint8_t startCharMap, VXMenuBlock block);
};

/// A label item over a text label in a font and size; new items take the class-wide defaults
/// ("Marker Felt", 32).
class VXMenuItemFont : public VXMenuItemLabel {
public:
    /// The font size new items take.
    static void setDefaultFontSize(unsigned size);
    static unsigned defaultFontSize();
    /// The font name new items take.
    static void setDefaultFontName(const std::string& name);
    static const std::string& defaultFontName();

    static Ref<VXMenuItemFont> itemFromString(const std::string& text, Object* target, VXMenuSelector selector);
    /// No target.
    static Ref<VXMenuItemFont> itemFromString(const std::string& text);
    static Ref<VXMenuItemFont> itemFromString(const std::string& text, VXMenuBlock block);

    /// A text label of `text` in the default font and size; false when it cannot be made.
    virtual bool initFromString(const std::string& text, Object* target, VXMenuSelector selector);
    virtual bool initFromString(const std::string& text, VXMenuBlock block);

    unsigned fontSize() const { return fontSize_; }
    /// Stores the size and makes the label again.
    void setFontSize(unsigned size);
    const std::string& fontName() const { return fontName_; }
    /// Stores the name and makes the label again.
    void setFontName(const std::string& name);
    /// Replaces the label with one of the same string in the item's font and size.
    void recreateLabel();

private:
    Ref<VXNode> makeLabel(const std::string& text);

    unsigned fontSize_ = 32;
    std::string fontName_;
};

/// Shows one of three image nodes: normal, selected (may be null) and disabled (may be null).
class VXMenuItemSprite : public VXMenuItem, public VXRGBAProtocol {
public:
    /// Normal and selected images (nodes with colour and opacity); no target.
    static Ref<VXMenuItemSprite> itemFromNormalSprite(VXNode* normal, VXNode* selected);
    static Ref<VXMenuItemSprite> itemFromNormalSprite(VXNode* normal, VXNode* selected, Object* target,
                                                      VXMenuSelector selector);
    static Ref<VXMenuItemSprite> itemFromNormalSprite(VXNode* normal, VXNode* selected, VXNode* disabled,
                                                      Object* target, VXMenuSelector selector);
    static Ref<VXMenuItemSprite> itemFromNormalSprite(VXNode* normal, VXNode* selected, VXMenuBlock block);
    static Ref<VXMenuItemSprite> itemFromNormalSprite(VXNode* normal, VXNode* selected, VXNode* disabled,
                                                      VXMenuBlock block);

    /// The images become children; the item takes the normal image's size. False without a normal image.
    virtual bool initFromNormalSprite(VXNode* normal, VXNode* selected, VXNode* disabled, Object* target,
                                      VXMenuSelector selector);
    virtual bool initFromNormalSprite(VXNode* normal, VXNode* selected, VXNode* disabled, VXMenuBlock block);

    VXNode* normalImage() const { return normalImage_; }
    /// Replaces the normal image (shown, anchored at its corner); the item's size is kept.
    void setNormalImage(VXNode* image);
    VXNode* selectedImage() const { return selectedImage_; }
    /// Replaces the selected image (hidden until selected); null for none.
    void setSelectedImage(VXNode* image);
    VXNode* disabledImage() const { return disabledImage_; }
    /// Replaces the disabled image (hidden until disabled); null for none.
    void setDisabledImage(VXNode* image);

    /// From the normal image.
    _vxColor3B color() const override;
    /// To all three images.
    void setColor(_vxColor3B color) override;
    uint8_t opacity() const override;
    void setOpacity(uint8_t opacity) override;

    /// Shows the selected image (or the normal one when there is none).
    void selected() override;
    /// Shows the normal image.
    void unselected() override;
    /// Shows the normal image, or the disabled one (when there is one) while disabled.
    void setIsEnabled(bool enabled) override;

private:
    static bool hasNormalImage(VXNode* normal);
    void attachImages(VXNode* normal, VXNode* selected, VXNode* disabled);
    void replaceImage(VXNode*& slot, VXNode* image, bool visible);

    VXNode* normalImage_ = nullptr;    // a child, not retained separately
    VXNode* selectedImage_ = nullptr;  // a child or null
    VXNode* disabledImage_ = nullptr;  // a child or null
};

/// A sprite item whose images are loaded from files.
class VXMenuItemImage : public VXMenuItemSprite {
public:
    /// No target; null when an image cannot be loaded.
    static Ref<VXMenuItemImage> itemFromNormalImage(const std::string& normal, const std::string& selected);
    static Ref<VXMenuItemImage> itemFromNormalImage(const std::string& normal, const std::string& selected,
                                                    Object* target, VXMenuSelector selector);
    static Ref<VXMenuItemImage> itemFromNormalImage(const std::string& normal, const std::string& selected,
                                                    const std::string& disabled);
    static Ref<VXMenuItemImage> itemFromNormalImage(const std::string& normal, const std::string& selected,
                                                    const std::string& disabled, Object* target,
                                                    VXMenuSelector selector);
    static Ref<VXMenuItemImage> itemFromNormalImage(const std::string& normal, const std::string& selected,
                                                    VXMenuBlock block);
    static Ref<VXMenuItemImage> itemFromNormalImage(const std::string& normal, const std::string& selected,
                                                    const std::string& disabled, VXMenuBlock block);

    /// Sprites of the files (an empty selected or disabled name: none); false when one cannot be loaded.
    virtual bool initFromNormalImage(const std::string& normal, const std::string& selected,
                                     const std::string& disabled, Object* target, VXMenuSelector selector);
    virtual bool initFromNormalImage(const std::string& normal, const std::string& selected,
                                     const std::string& disabled, VXMenuBlock block);

private:
    bool loadImages(const std::string& normal, const std::string& selected, const std::string& disabled,
                    Ref<VXNode> out[3]);
};

/// Shows one of several sub-items; each activation moves on to the next before calling.
class VXMenuItemToggle : public VXMenuItem, public VXRGBAProtocol {
public:
    static Ref<VXMenuItemToggle> itemWithTarget(Object* target, VXMenuSelector selector,
                                                std::initializer_list<VXMenuItem*> items);
    static Ref<VXMenuItemToggle> itemWithBlock(VXMenuBlock block, std::initializer_list<VXMenuItem*> items);

    /// Keeps the sub-items (retained) in order and shows the first; no sub-items shows nothing.
    virtual bool initWithTarget(Object* target, VXMenuSelector selector, std::initializer_list<VXMenuItem*> items);
    virtual bool initWithBlock(VXMenuBlock block, std::initializer_list<VXMenuItem*> items);
    using VXMenuItem::initWithBlock;
    using VXMenuItem::initWithTarget;

    unsigned selectedIndex() const { return selectedIndex_; }
    /// Shows sub-item `index` at the toggle's centre; an index out of range is ignored.
    void setSelectedIndex(unsigned index);
    /// The shown sub-item, or null.
    VXMenuItem* selectedItem() const;
    const std::vector<Ref<VXMenuItem>>& subItems() const { return subItems_; }
    /// Replaces the sub-items (retained); the shown one stays until the next selection.
    void setSubItems(std::vector<Ref<VXMenuItem>> items) { subItems_ = std::move(items); }

    void selected() override;
    void unselected() override;
    /// Shows the next sub-item (when enabled), then calls the target.
    void activate() override;
    void setIsEnabled(bool enabled) override;
    _vxColor3B color() const override { return color_; }
    void setColor(_vxColor3B color) override;
    uint8_t opacity() const override { return opacity_; }
    void setOpacity(uint8_t opacity) override;

private:
    void takeItems(std::initializer_list<VXMenuItem*> items);

    unsigned selectedIndex_ = ~0u;           // all ones before the first selection
    std::vector<Ref<VXMenuItem>> subItems_;  // retained
    uint8_t opacity_ = 255;
    _vxColor3B color_ = kVXWhite;
};
