#pragma once
// A full-window layer of menu items. It takes single touches ahead of every game handler
// (priority -128, swallowing what it claims), highlights the item under the finger while it is
// down and activates the item under it when it lifts. It also lays its items out in a line or
// in a grid.
#include "engine/core/VXLayer.h"
#include "engine/core/VXMenuItem.h"

#include <initializer_list>
#include <vector>

/// The menu's touch states.
enum class tVXMenuState : int32_t { Waiting = 0, TrackingTouch = 1 };

/// The dispatcher priority of menus: ahead of every game handler.
inline constexpr int kVXMenuTouchPriority = -128;

class VXMenu : public VXLayer, public VXRGBAProtocol {
public:
    /// A menu of `items` (added with z 0, 1, 2 ... in order), centred in the window.
    static Ref<VXMenu> menuWithItems(std::initializer_list<VXMenuItem*> items);

    /// Refused: a menu is made with its items.
    bool init() override;
    /// Window-sized, touch on, at the window's centre less the status bar; null items are skipped.
    virtual bool initWithItems(std::initializer_list<VXMenuItem*> items);

    /// Registers as a targeted delegate at priority -128 that swallows its touches.
    void registerWithTouchDispatcher() override;
    /// Unselects a tracked item and stops tracking, then leaves the stage.
    void onExit() override;

    /// Claims a touch that begins on an enabled, visible item of a visible menu while none is tracked.
    bool vxTouchBegan(UITouch* touch, UIEvent* event) override;
    /// Moves the selection to the item under the finger (or to none).
    void vxTouchMoved(UITouch* touch, UIEvent* event) override;
    /// Unselects and activates the selected item.
    void vxTouchEnded(UITouch* touch, UIEvent* event) override;
    /// Unselects the selected item.
    void vxTouchCancelled(UITouch* touch, UIEvent* event) override;
    /// The first visible, enabled item (in child order) under the touch, or null.
    VXMenuItem* itemForTouch(UITouch* touch);

    /// Stacks the items from top to bottom, 5 points apart, centred on the menu's origin.
    void alignItemsVertically();
    void alignItemsVerticallyWithPadding(float padding);
    /// Lines the items up from left to right, 5 points apart, centred on the menu's origin.
    void alignItemsHorizontally();
    void alignItemsHorizontallyWithPadding(float padding);
    /// Rows of `itemsPerRow[i]` items each, spread across the window. Refused with a log when a
    /// count is 0 or the counts add up to fewer than the items.
    void alignItemsInColumns(const std::vector<unsigned>& itemsPerRow);
    /// Columns of `itemsPerColumn[i]` items each. Refused with a log as alignItemsInColumns.
    void alignItemsInRows(const std::vector<unsigned>& itemsPerColumn);

    /// The last opacity handed to the items.
    uint8_t opacity() const override { return opacity_; }
    /// Stores and hands the opacity to every item that has one.
    void setOpacity(uint8_t opacity) override;
    _vxColor3B color() const override { return color_; }
    /// Stores and hands the colour to every item that has one.
    void setColor(_vxColor3B color) override;

    tVXMenuState state() const { return state_; }
    /// The item under the tracked touch, or null.
    VXMenuItem* selectedItem() const { return selectedItem_; }

    /// Also forgets the selected item.
    void removeAllChildrenWithCleanup(bool cleanup) override;

protected:
    /// Forgets the selected item when it leaves the menu.
    void detachChild(VXNode* child, bool cleanup) override;

private:
    bool covers(const std::vector<unsigned>& counts, const char* operation) const;
    bool isShownOnStage() const;
    std::vector<VXNode*> childNodes() const;

    tVXMenuState state_ = tVXMenuState::Waiting;
    VXMenuItem* selectedItem_ = nullptr;  // a child, not retained; cleared when it leaves
    uint8_t opacity_ = 255;
    _vxColor3B color_ = kVXWhite;
};
