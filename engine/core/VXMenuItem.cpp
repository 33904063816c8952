/*
 * Implements menu items: nodes that run a stored call when activated, plus label, font, atlas,
 * sprite, image and toggle variants built on top. Each static factory hands an init lambda to
 * madeWith; each init method builds its child nodes and then defers to the base VXMenuItem init,
 * which turns a target and selector, or a block, into the single std::function in invocation_. A
 * menu drives the items through selected, unselected and activate; subclasses override these to
 * zoom a label, swap image visibility or advance the toggle, and then call the base version. The
 * enabled flag gates activation, and the label variants check it before they zoom.
 */
#include "engine/core/VXMenuItem.h"

#include "engine/core/VXActionProperty.h"
#include "engine/core/VXLabelAtlas.h"
#include "engine/core/VXLabelTTF.h"
#include "engine/core/VXMadeWith.h"
#include "engine/core/VXSprite.h"
#include "platform/Log.h"

// ---- VXMenuItem

Ref<VXMenuItem> VXMenuItem::itemWithTarget(Object* target, VXMenuSelector selector) {
    // The lambda captures target and selector by reference, which is fine because madeWith is
    // called and finished within this statement.
    return madeWith<VXMenuItem>([&](VXMenuItem& i) { return i.initWithTarget(target, selector); });
}

Ref<VXMenuItem> VXMenuItem::itemWithBlock(VXMenuBlock block) {
    // The block is moved only inside the lambda, when initWithBlock actually runs.
    return madeWith<VXMenuItem>([&](VXMenuItem& i) { return i.initWithBlock(std::move(block)); });
}

// Always fails, so an item built through the plain node path is rejected; only the target and
// block init forms produce a usable item.
bool VXMenuItem::init() { return false; }

// Node setup runs first, and any failure there aborts before the item state is touched.
bool VXMenuItem::initWithTarget(Object* target, VXMenuSelector selector) {
    if (!VXNode::init()) return false;
    anchorPoint_ = CGPointMake(0.5f, 0.5f);
    // Cleared so a repeated init never keeps a call from an earlier target.
    invocation_ = nullptr;
    // When both selector fields are set, withSender is preferred and the plain one is ignored; a
    // null target or empty selector leaves invocation_ empty, and activate then does nothing.
    if (target && selector) {
        // The target is not retained: whoever made the item keeps it alive.
        if (selector.withSender)
            invocation_ = [this, target, sel = selector.withSender] { (target->*sel)(this); };
        else
            invocation_ = [target, sel = selector.plain] { (target->*sel)(); };
    }
    isEnabled_ = true;
    isSelected_ = false;
    return true;
}

bool VXMenuItem::initWithBlock(VXMenuBlock block) {
    // The call is qualified so that the base version runs even when a subclass overrides
    // initWithTarget; the nullptr becomes an empty VXMenuSelector and leaves invocation_ empty.
    if (!VXMenuItem::initWithTarget(nullptr, nullptr)) return false;
    block_ = std::move(block);
    // The wrapper reads block_ at call time, not a copy, so it always calls whatever block_ holds
    // then.
    if (block_) invocation_ = [this] { block_(this); };
    return true;
}

void VXMenuItem::selected() { isSelected_ = true; }

void VXMenuItem::unselected() { isSelected_ = false; }

void VXMenuItem::activate() {
    // Both a disabled item and an item without a call return here before anything is retained.
    if (!isEnabled_ || !invocation_) return;
    // Holds a reference for the duration of the call, so a callback that removes the item from its
    // parent does not destroy it mid-call.
    Ref<VXMenuItem> keepAlive(this);
    std::function<void()> call = invocation_;  // survives a callback that replaces the item's own
    call();
}

void VXMenuItem::setIsEnabled(bool enabled) { isEnabled_ = enabled; }

// Assumes an unscaled, unrotated node. Example: position (100, 50), size 40x20 and anchor (0.5,
// 0.5) give origin (80, 40) with size 40x20.
CGRect VXMenuItem::rect() const {
    return CGRectMake(position_.x - contentSize_.width * anchorPoint_.x,
                      position_.y - contentSize_.height * anchorPoint_.y, contentSize_.width, contentSize_.height);
}

// ---- VXMenuItemLabel

Ref<VXMenuItemLabel> VXMenuItemLabel::itemWithLabel(VXNode* label, Object* target, VXMenuSelector selector) {
    // initWithLabel rejects a null label, so the factory fails for it.
    return madeWith<VXMenuItemLabel>([&](VXMenuItemLabel& i) { return i.initWithLabel(label, target, selector); });
}

// The two nullptrs convert to a null Object* and an empty VXMenuSelector, giving an item with no
// call.
Ref<VXMenuItemLabel> VXMenuItemLabel::itemWithLabel(VXNode* label) { return itemWithLabel(label, nullptr, nullptr); }

Ref<VXMenuItemLabel> VXMenuItemLabel::itemWithLabel(VXNode* label, VXMenuBlock block) {
    return madeWith<VXMenuItemLabel>([&](VXMenuItemLabel& i) { return i.initWithLabel(label, std::move(block)); });
}

bool VXMenuItemLabel::initWithLabel(VXNode* label, Object* target, VXMenuSelector selector) {
    // Short-circuit order: a null label fails before the base init runs, and attachLabel itself
    // always succeeds.
    return label && VXMenuItem::initWithTarget(target, selector) && attachLabel(label);
}

bool VXMenuItemLabel::initWithLabel(VXNode* label, VXMenuBlock block) {
    return label && VXMenuItem::initWithBlock(std::move(block)) && attachLabel(label);
}

bool VXMenuItemLabel::attachLabel(VXNode* label) {
    // The defaults are reset here so a repeated init starts from white, scale 1 and the default
    // grey.
    originalScale_ = 1;
    colorBackup = kVXWhite;
    disabledColor_ = ccc3(126, 126, 126);
    // label_ starts null, so the equality check in setLabel does not skip the first attach.
    setLabel(label);
    return true;
}

void VXMenuItemLabel::setLabel(VXNode* label) {
    // Setting the same node again would otherwise remove it and add it back.
    if (label == label_) return;
    if (label_) removeChild(label_, true);
    label_ = label;
    // A null label leaves the item with no label and keeps its previous content size.
    if (!label) return;
    addChild(label);
    // The label is anchored at its corner and matches the item's size, so it covers the item
    // exactly, while the item itself stays anchored at its centre.
    label->setAnchorPoint(CGPointZero);
    setContentSize(label->contentSize());
}

void VXMenuItemLabel::setString(const std::string& text) {
    // Labels that do not implement VXLabelProtocol have no string to set, so the call is a no-op
    // for them.
    auto* l = dynamic_cast<VXLabelProtocol*>(label_);
    if (!l) return;
    l->setString(text);
    // A new string can change the label's size, so the item re-copies it to keep rect() and hit
    // testing in step.
    setContentSize(label_->contentSize());
}

void VXMenuItemLabel::zoomTo(float scale) {
    // The 0.1 s scale action is tagged so that selected, unselected and activate can find and stop
    // it.
    Ref<VXAction> zoom = VXScaleTo::actionWithDuration(0.1f, scale);
    zoom->setTag(kVXZoomActionTag);
    runAction(zoom);
}

void VXMenuItemLabel::selected() {
    if (!isEnabled_) return;
    VXMenuItem::selected();
    // A zoom still running started from the original scale: keep that one.
    if (VXAction* zoom = getActionByTag(kVXZoomActionTag))
        stopAction(zoom);
    else
        originalScale_ = scale();
    // Example: at scale 1, selecting zooms to 1.2; if unselect starts a zoom back and reaches 1.1
    // before the item is selected again, that running zoom is found, originalScale_ stays 1 and
    // the target is still 1.2 rather than 1.32.
    zoomTo(originalScale_ * 1.2f);
}

void VXMenuItemLabel::unselected() {
    if (!isEnabled_) return;
    VXMenuItem::unselected();
    // The enlarging zoom is stopped first so that two scale actions do not run against each other.
    stopActionByTag(kVXZoomActionTag);
    zoomTo(originalScale_);
}

void VXMenuItemLabel::activate() {
    if (!isEnabled_) return;
    // This stops every action on the item, not only the zoom. The scale then snaps back, so the
    // item is never left enlarged after activation.
    stopAllActions();
    setScale(originalScale_);
    VXMenuItem::activate();
}

VXRGBAProtocol* VXMenuItemLabel::labelColour() const { return dynamic_cast<VXRGBAProtocol*>(label_); }

void VXMenuItemLabel::setIsEnabled(bool enabled) {
    // The colours swap only on a real change. Disabling twice would otherwise save the grey into
    // colorBackup and lose the label's own colour.
    if (enabled != isEnabled_) {
        if (VXRGBAProtocol* l = labelColour()) {
            if (enabled) {
                l->setColor(colorBackup);
            } else {
                // Example: a red label being disabled saves red here and turns grey; enabling it
                // again restores red.
                colorBackup = l->color();
                l->setColor(disabledColor_);
            }
        }
    }
    // The flag is always updated, even for labels without colour support.
    VXMenuItem::setIsEnabled(enabled);
}

_vxColor3B VXMenuItemLabel::color() const {
    VXRGBAProtocol* l = labelColour();
    // White and 255 are the fallbacks when the label has no colour protocol.
    return l ? l->color() : kVXWhite;
}

void VXMenuItemLabel::setColor(_vxColor3B color) {
    if (VXRGBAProtocol* l = labelColour()) l->setColor(color);
}

uint8_t VXMenuItemLabel::opacity() const {
    VXRGBAProtocol* l = labelColour();
    return l ? l->opacity() : 255;
}

void VXMenuItemLabel::setOpacity(uint8_t opacity) {
    if (VXRGBAProtocol* l = labelColour()) l->setOpacity(opacity);
}

// ---- VXMenuItemAtlasFont

namespace {
Ref<VXLabelAtlas> atlasLabel(const std::string& text, const std::string& charMapFile, int itemWidth, int itemHeight,
                             uint8_t startCharMap) {
    // Negative sizes are rejected before the unsigned casts, because a cast of -1 would yield
    // 4294967295.
    if (itemWidth < 0 || itemHeight < 0) {
        vxLog("VXMenuItemAtlasFont: negative cell size %d x %d", itemWidth, itemHeight);
        return nullptr;
    }
    return VXLabelAtlas::labelWithString(text, charMapFile, static_cast<uint32_t>(itemWidth),
                                         static_cast<uint32_t>(itemHeight), startCharMap);
}
}  // namespace

Ref<VXMenuItemAtlasFont> VXMenuItemAtlasFont::itemFromString(const std::string& text, const std::string& charMapFile,
                                                             int itemWidth, int itemHeight, uint8_t startCharMap) {
    // No target: the nulls become an empty selector, so the item makes no call.
    return itemFromString(text, charMapFile, itemWidth, itemHeight, startCharMap, nullptr, nullptr);
}

Ref<VXMenuItemAtlasFont> VXMenuItemAtlasFont::itemFromString(const std::string& text, const std::string& charMapFile,
                                                             int itemWidth, int itemHeight, uint8_t startCharMap,
                                                             Object* target, VXMenuSelector selector) {
    return madeWith<VXMenuItemAtlasFont>([&](VXMenuItemAtlasFont& i) {
        return i.initFromString(text, charMapFile, itemWidth, itemHeight, startCharMap, target, selector);
    });
}

Ref<VXMenuItemAtlasFont> VXMenuItemAtlasFont::itemFromString(const std::string& text, const std::string& charMapFile,
                                                             int itemWidth, int itemHeight, uint8_t startCharMap,
                                                             VXMenuBlock block) {
    return madeWith<VXMenuItemAtlasFont>([&](VXMenuItemAtlasFont& i) {
        return i.initFromString(text, charMapFile, itemWidth, itemHeight, startCharMap, std::move(block));
    });
}

bool VXMenuItemAtlasFont::initFromString(const std::string& text, const std::string& charMapFile, int itemWidth,
                                         int itemHeight, uint8_t startCharMap, Object* target, VXMenuSelector selector) {
    // The local Ref keeps the label alive until initWithLabel makes it a child.
    Ref<VXLabelAtlas> label = atlasLabel(text, charMapFile, itemWidth, itemHeight, startCharMap);
    return label && initWithLabel(label, target, selector);
}

bool VXMenuItemAtlasFont::initFromString(const std::string& text, const std::string& charMapFile, int itemWidth,
                                         int itemHeight, uint8_t startCharMap, VXMenuBlock block) {
    Ref<VXLabelAtlas> label = atlasLabel(text, charMapFile, itemWidth, itemHeight, startCharMap);
    return label && initWithLabel(label, std::move(block));
}

// ---- VXMenuItemFont

namespace {
unsigned defaultFontSize_ = 32;                       // main thread only
// The function-local static is built on first use, so it exists even if a default is read during
// static initialisation.
std::string& defaultFontNameStorage() {
    static std::string name = "Marker Felt";
    return name;
}
}  // namespace

void VXMenuItemFont::setDefaultFontSize(unsigned size) { defaultFontSize_ = size; }
unsigned VXMenuItemFont::defaultFontSize() { return defaultFontSize_; }
void VXMenuItemFont::setDefaultFontName(const std::string& name) { defaultFontNameStorage() = name; }
const std::string& VXMenuItemFont::defaultFontName() { return defaultFontNameStorage(); }

Ref<VXMenuItemFont> VXMenuItemFont::itemFromString(const std::string& text, Object* target, VXMenuSelector selector) {
    return madeWith<VXMenuItemFont>([&](VXMenuItemFont& i) { return i.initFromString(text, target, selector); });
}

Ref<VXMenuItemFont> VXMenuItemFont::itemFromString(const std::string& text) {
    return itemFromString(text, nullptr, nullptr);
}

Ref<VXMenuItemFont> VXMenuItemFont::itemFromString(const std::string& text, VXMenuBlock block) {
    return madeWith<VXMenuItemFont>([&](VXMenuItemFont& i) { return i.initFromString(text, std::move(block)); });
}

// Uses the item's own name and size, so these must be set before the first call, as both
// initFromString forms do.
Ref<VXNode> VXMenuItemFont::makeLabel(const std::string& text) {
    return VXLabelTTF::labelWithString(text, fontName_, static_cast<float>(fontSize_));
}

bool VXMenuItemFont::initFromString(const std::string& text, Object* target, VXMenuSelector selector) {
    // The defaults are copied, so later changes to them affect only items made afterwards.
    fontName_ = defaultFontName();
    fontSize_ = defaultFontSize();
    Ref<VXNode> label = makeLabel(text);
    return label && initWithLabel(label, target, selector);
}

bool VXMenuItemFont::initFromString(const std::string& text, VXMenuBlock block) {
    fontName_ = defaultFontName();
    fontSize_ = defaultFontSize();
    Ref<VXNode> label = makeLabel(text);
    return label && initWithLabel(label, std::move(block));
}

// Every setter rebuilds the label, so changing both name and size builds it twice.
void VXMenuItemFont::setFontSize(unsigned size) {
    fontSize_ = size;
    recreateLabel();
}

void VXMenuItemFont::setFontName(const std::string& name) {
    fontName_ = name;
    recreateLabel();
}

void VXMenuItemFont::recreateLabel() {
    // A label without VXLabelProtocol cannot give back its string. The stored name or size then
    // changes but the shown label does not.
    auto* current = dynamic_cast<VXLabelProtocol*>(label());
    if (!current) return;
    // setLabel removes the old label and resizes the item to the new one.
    if (Ref<VXNode> label = makeLabel(current->string())) setLabel(label);
}

// ---- VXMenuItemSprite

Ref<VXMenuItemSprite> VXMenuItemSprite::itemFromNormalSprite(VXNode* normal, VXNode* selected) {
    // Forwards with no disabled image and no call.
    return itemFromNormalSprite(normal, selected, nullptr, nullptr, nullptr);
}

Ref<VXMenuItemSprite> VXMenuItemSprite::itemFromNormalSprite(VXNode* normal, VXNode* selected, Object* target,
                                                             VXMenuSelector selector) {
    return itemFromNormalSprite(normal, selected, nullptr, target, selector);
}

Ref<VXMenuItemSprite> VXMenuItemSprite::itemFromNormalSprite(VXNode* normal, VXNode* selected, VXNode* disabled,
                                                             Object* target, VXMenuSelector selector) {
    return madeWith<VXMenuItemSprite>(
        [&](VXMenuItemSprite& i) { return i.initFromNormalSprite(normal, selected, disabled, target, selector); });
}

Ref<VXMenuItemSprite> VXMenuItemSprite::itemFromNormalSprite(VXNode* normal, VXNode* selected, VXMenuBlock block) {
    return itemFromNormalSprite(normal, selected, nullptr, std::move(block));
}

Ref<VXMenuItemSprite> VXMenuItemSprite::itemFromNormalSprite(VXNode* normal, VXNode* selected, VXNode* disabled,
                                                             VXMenuBlock block) {
    return madeWith<VXMenuItemSprite>(
        [&](VXMenuItemSprite& i) { return i.initFromNormalSprite(normal, selected, disabled, std::move(block)); });
}

bool VXMenuItemSprite::initFromNormalSprite(VXNode* normal, VXNode* selected, VXNode* disabled, Object* target,
                                            VXMenuSelector selector) {
    // The normal image is checked before the base init, so a null one fails with a log message and
    // the item is never initialised.
    if (!hasNormalImage(normal) || !VXMenuItem::initWithTarget(target, selector)) return false;
    attachImages(normal, selected, disabled);
    return true;
}

bool VXMenuItemSprite::initFromNormalSprite(VXNode* normal, VXNode* selected, VXNode* disabled, VXMenuBlock block) {
    if (!hasNormalImage(normal) || !VXMenuItem::initWithBlock(std::move(block))) return false;
    attachImages(normal, selected, disabled);
    return true;
}

bool VXMenuItemSprite::hasNormalImage(VXNode* normal) {
    if (!normal) vxLog("VXMenuItemSprite: an item needs a normal image");
    return normal != nullptr;
}

void VXMenuItemSprite::attachImages(VXNode* normal, VXNode* selected, VXNode* disabled) {
    setNormalImage(normal);
    setSelectedImage(selected);
    setDisabledImage(disabled);
    // Only the normal image sets the size; the sizes of the selected and disabled images are
    // ignored.
    setContentSize(normal->contentSize());
}

void VXMenuItemSprite::replaceImage(VXNode*& slot, VXNode* image, bool visible) {
    // Reassigning the same node would otherwise remove the child and add it back.
    if (image == slot) return;
    if (image) {
        // The new image is anchored and given its visibility before it is added, so it never shows
        // in the wrong state.
        image->setAnchorPoint(CGPointZero);
        image->setVisible(visible);
    }
    if (slot) removeChild(slot, true);
    if (image) addChild(image);
    slot = image;
}

void VXMenuItemSprite::setNormalImage(VXNode* image) { replaceImage(normalImage_, image, true); }
void VXMenuItemSprite::setSelectedImage(VXNode* image) { replaceImage(selectedImage_, image, false); }
void VXMenuItemSprite::setDisabledImage(VXNode* image) { replaceImage(disabledImage_, image, false); }

namespace {
// Images without the colour protocol are skipped by every caller.
VXRGBAProtocol* rgba(VXNode* node) { return dynamic_cast<VXRGBAProtocol*>(node); }
}  // namespace

_vxColor3B VXMenuItemSprite::color() const {
    // Colour and opacity are read from the normal image only, and fall back to white and 255.
    VXRGBAProtocol* n = rgba(normalImage_);
    return n ? n->color() : kVXWhite;
}

uint8_t VXMenuItemSprite::opacity() const {
    VXRGBAProtocol* n = rgba(normalImage_);
    return n ? n->opacity() : 255;
}

void VXMenuItemSprite::setColor(_vxColor3B color) {
    // All three slots get the value so the item looks the same in every state; null or unsupported
    // slots are skipped.
    for (VXNode* image : {normalImage_, selectedImage_, disabledImage_})
        if (VXRGBAProtocol* i = rgba(image)) i->setColor(color);
}

void VXMenuItemSprite::setOpacity(uint8_t opacity) {
    for (VXNode* image : {normalImage_, selectedImage_, disabledImage_})
        if (VXRGBAProtocol* i = rgba(image)) i->setOpacity(opacity);
}

void VXMenuItemSprite::selected() {
    VXMenuItem::selected();
    // The normal image is hidden only when a selected image exists to take its place.
    if (normalImage_) normalImage_->setVisible(selectedImage_ == nullptr);
    if (selectedImage_) selectedImage_->setVisible(true);
    if (disabledImage_) disabledImage_->setVisible(false);
}

void VXMenuItemSprite::unselected() {
    VXMenuItem::unselected();
    if (normalImage_) normalImage_->setVisible(true);
    if (selectedImage_) selectedImage_->setVisible(false);
    if (disabledImage_) disabledImage_->setVisible(false);
}

void VXMenuItemSprite::setIsEnabled(bool enabled) {
    VXMenuItem::setIsEnabled(enabled);
    // Any enabled change clears the selected look. Enabled shows the normal image; disabled shows
    // the disabled image when there is one, and otherwise keeps the normal one.
    if (selectedImage_) selectedImage_->setVisible(false);
    if (enabled) {
        if (normalImage_) normalImage_->setVisible(true);
        if (disabledImage_) disabledImage_->setVisible(false);
    } else if (disabledImage_) {
        disabledImage_->setVisible(true);
        if (normalImage_) normalImage_->setVisible(false);
    } else if (normalImage_) {
        normalImage_->setVisible(true);
    }
}

// ---- VXMenuItemImage

Ref<VXMenuItemImage> VXMenuItemImage::itemFromNormalImage(const std::string& normal, const std::string& selected) {
    // An empty name means no image for that slot.
    return itemFromNormalImage(normal, selected, std::string(), nullptr, nullptr);
}

Ref<VXMenuItemImage> VXMenuItemImage::itemFromNormalImage(const std::string& normal, const std::string& selected,
                                                          Object* target, VXMenuSelector selector) {
    return itemFromNormalImage(normal, selected, std::string(), target, selector);
}

Ref<VXMenuItemImage> VXMenuItemImage::itemFromNormalImage(const std::string& normal, const std::string& selected,
                                                          const std::string& disabled) {
    return itemFromNormalImage(normal, selected, disabled, nullptr, nullptr);
}

Ref<VXMenuItemImage> VXMenuItemImage::itemFromNormalImage(const std::string& normal, const std::string& selected,
                                                          const std::string& disabled, Object* target,
                                                          VXMenuSelector selector) {
    return madeWith<VXMenuItemImage>(
        [&](VXMenuItemImage& i) { return i.initFromNormalImage(normal, selected, disabled, target, selector); });
}

Ref<VXMenuItemImage> VXMenuItemImage::itemFromNormalImage(const std::string& normal, const std::string& selected,
                                                          VXMenuBlock block) {
    return itemFromNormalImage(normal, selected, std::string(), std::move(block));
}

Ref<VXMenuItemImage> VXMenuItemImage::itemFromNormalImage(const std::string& normal, const std::string& selected,
                                                          const std::string& disabled, VXMenuBlock block) {
    return madeWith<VXMenuItemImage>(
        [&](VXMenuItemImage& i) { return i.initFromNormalImage(normal, selected, disabled, std::move(block)); });
}

bool VXMenuItemImage::loadImages(const std::string& normal, const std::string& selected, const std::string& disabled,
                                 Ref<VXNode> out[3]) {
    const std::string* names[3] = {&normal, &selected, &disabled};
    for (int k = 0; k < 3; ++k) {
        // Slot 0, the normal image, is always loaded, even from an empty name; empty selected or
        // disabled names leave a null Ref. Example: ("a.png", "", "c.png") loads slots 0 and 2.
        if (k > 0 && names[k]->empty()) continue;
        out[k] = VXSprite::spriteWithFile(*names[k]);
        // One failed load fails the whole item.
        if (!out[k]) return false;
    }
    return true;
}

bool VXMenuItemImage::initFromNormalImage(const std::string& normal, const std::string& selected,
                                          const std::string& disabled, Object* target, VXMenuSelector selector) {
    // The array keeps the sprites alive until initFromNormalSprite makes them children.
    Ref<VXNode> images[3];
    if (!loadImages(normal, selected, disabled, images)) return false;
    return initFromNormalSprite(images[0], images[1], images[2], target, selector);
}

bool VXMenuItemImage::initFromNormalImage(const std::string& normal, const std::string& selected,
                                          const std::string& disabled, VXMenuBlock block) {
    Ref<VXNode> images[3];
    if (!loadImages(normal, selected, disabled, images)) return false;
    return initFromNormalSprite(images[0], images[1], images[2], std::move(block));
}

// ---- VXMenuItemToggle

Ref<VXMenuItemToggle> VXMenuItemToggle::itemWithTarget(Object* target, VXMenuSelector selector,
                                                       std::initializer_list<VXMenuItem*> items) {
    return madeWith<VXMenuItemToggle>([&](VXMenuItemToggle& t) { return t.initWithTarget(target, selector, items); });
}

Ref<VXMenuItemToggle> VXMenuItemToggle::itemWithBlock(VXMenuBlock block, std::initializer_list<VXMenuItem*> items) {
    return madeWith<VXMenuItemToggle>([&](VXMenuItemToggle& t) { return t.initWithBlock(std::move(block), items); });
}

bool VXMenuItemToggle::initWithTarget(Object* target, VXMenuSelector selector,
                                      std::initializer_list<VXMenuItem*> items) {
    // The base init runs first so the call is in place before the sub-items are taken.
    if (!VXMenuItem::initWithTarget(target, selector)) return false;
    takeItems(items);
    return true;
}

bool VXMenuItemToggle::initWithBlock(VXMenuBlock block, std::initializer_list<VXMenuItem*> items) {
    if (!VXMenuItem::initWithBlock(std::move(block))) return false;
    takeItems(items);
    return true;
}

void VXMenuItemToggle::takeItems(std::initializer_list<VXMenuItem*> items) {
    // Cleared so a repeated init does not append to the old list.
    subItems_.clear();
    subItems_.reserve(2);
    for (VXMenuItem* item : items)
        if (item) subItems_.emplace_back(item);
    // Setting all ones ensures the next call is not ignored as "already selected" when index 0 was
    // shown before. With no sub-items, index 0 is out of range and the value stays all ones.
    selectedIndex_ = ~0u;
    setSelectedIndex(0);
}

void VXMenuItemToggle::setSelectedIndex(unsigned index) {
    // Reselecting the same index, or an index out of range, leaves the shown child untouched.
    if (index == selectedIndex_ || index >= subItems_.size()) return;
    selectedIndex_ = index;
    // Only the child tagged as the current sub-item is removed; the sub-item itself stays alive
    // through subItems_.
    removeChildByTag(kVXCurrentItemTag, false);
    VXMenuItem* item = subItems_[index];
    addChild(item, 0, kVXCurrentItemTag);
    CGSize s = item->contentSize();
    setContentSize(s);
    // Sub-items are anchored at their centre, so this puts them flush with the toggle. Example: a
    // 60x30 sub-item sits at (30, 15).
    item->setPosition(CGPointMake(s.width / 2, s.height / 2));
}

VXMenuItem* VXMenuItemToggle::selectedItem() const {
    // The range check also covers the all-ones value, which yields null.
    return selectedIndex_ < subItems_.size() ? subItems_[selectedIndex_].get() : nullptr;
}

void VXMenuItemToggle::selected() {
    VXMenuItem::selected();
    // Forwarded so that the shown sub-item reacts too, for example by zooming a label.
    if (VXMenuItem* item = selectedItem()) item->selected();
}

void VXMenuItemToggle::unselected() {
    VXMenuItem::unselected();
    if (VXMenuItem* item = selectedItem()) item->unselected();
}

void VXMenuItemToggle::activate() {
    // The toggle advances before the call, so the callback already sees the new selectedIndex.
    // Example: with 3 sub-items at index 2, (2+1)%3 gives 0; an all-ones index wraps to 0 in
    // unsigned arithmetic.
    if (isEnabled_ && !subItems_.empty())
        setSelectedIndex((selectedIndex_ + 1) % static_cast<unsigned>(subItems_.size()));
    VXMenuItem::activate();
}

void VXMenuItemToggle::setIsEnabled(bool enabled) {
    VXMenuItem::setIsEnabled(enabled);
    // Hidden sub-items get the flag too, so each one is in the right state when it is shown.
    for (const Ref<VXMenuItem>& item : subItems_) item->setIsEnabled(enabled);
}

void VXMenuItemToggle::setColor(_vxColor3B color) {
    // The value is stored for the getter and pushed to every sub-item that supports colour,
    // whether shown or not.
    color_ = color;
    for (const Ref<VXMenuItem>& item : subItems_)
        if (auto* c = dynamic_cast<VXRGBAProtocol*>(item.get())) c->setColor(color);
}

void VXMenuItemToggle::setOpacity(uint8_t opacity) {
    // The same as setColor: stored for the getter and applied to each sub-item that supports
    // opacity.
    opacity_ = opacity;
    for (const Ref<VXMenuItem>& item : subItems_)
        if (auto* c = dynamic_cast<VXRGBAProtocol*>(item.get())) c->setOpacity(opacity);
}
