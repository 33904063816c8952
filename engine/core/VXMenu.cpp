/*
 * Runs a menu's touch cycle and lays out its items. A touch is taken only while the menu is
 * waiting and visible all the way up its parent chain. vxTouchBegan marks the item under the
 * finger selected, vxTouchMoved moves the selection as the finger slides, and vxTouchEnded or
 * vxTouchCancelled return the menu to waiting, with the first activating the item. selectedItem_
 * is a raw pointer to a child, so detachChild, removeAllChildrenWithCleanup and onExit clear it.
 * The align methods snapshot the children and set each one's position relative to the menu's
 * origin.
 */
#include "engine/core/VXMenu.h"

#include "engine/core/VXDirector.h"
#include "engine/core/VXMadeWith.h"
#include "engine/core/VXTouchDispatcher.h"
#include "platform/Convert.h"
#include "platform/Log.h"
#include "platform/StatusBarFrame.h"

#include <algorithm>
#include <numeric>

namespace {
// Yields null for children that are not menu items, which itemForTouch then skips.
VXMenuItem* asItem(Object* child) { return dynamic_cast<VXMenuItem*>(child); }

/// How far the status bar reaches into the window: its frame's height, or its width in landscape.
float statusBarThickness() {
    CGRect frame = statusBarFrame();
    int orientation = VXDirector::sharedDirector()->deviceOrientation();
    bool landscape = orientation == VXDeviceOrientationLandscapeLeft || orientation == VXDeviceOrientationLandscapeRight;
    return landscape ? frame.size.width : frame.size.height;
}
}  // namespace

Ref<VXMenu> VXMenu::menuWithItems(std::initializer_list<VXMenuItem*> items) {
    return madeWith<VXMenu>([&](VXMenu& m) { return m.initWithItems(items); });
}

// The plain initialiser answers false, so a menu can only be initialised through initWithItems.
bool VXMenu::init() { return false; }

bool VXMenu::initWithItems(std::initializer_list<VXMenuItem*> items) {
    if (!VXLayer::init()) return false;
    // While the menu is not running this only sets the flag; registration happens in onEnter.
    setIsTouchEnabled(true);
    setIsRelativeAnchorPoint(false);
    anchorPoint_ = CGPointMake(0.5f, 0.5f);
    CGSize s = VXDirector::sharedDirector()->winSize();
    setContentSize(s);
    // The centre less half the status bar: a 480 x 320 window with a 20-point bar puts the menu at
    // (240, 150).
    setPosition(CGPointMake(s.width / 2, (s.height - statusBarThickness()) / 2));
    int z = 0;
    // z counts only the items actually added, so a null entry leaves no gap in the z order.
    for (VXMenuItem* item : items)
        if (item) addChild(item, z++);
    selectedItem_ = nullptr;
    state_ = tVXMenuState::Waiting;
    return true;
}

void VXMenu::registerWithTouchDispatcher() {
    VXTouchDispatcher::sharedDispatcher()->addTargetedDelegate(this, kVXMenuTouchPriority, true);
}

void VXMenu::onExit() {
    // After onExit the dispatcher no longer sends this menu the touch's end, so tracking is reset
    // here; left as TrackingTouch, vxTouchBegan would refuse every later touch.
    if (state_ == tVXMenuState::TrackingTouch) {
        if (selectedItem_) selectedItem_->unselected();
        state_ = tVXMenuState::Waiting;
        selectedItem_ = nullptr;
    }
    VXLayer::onExit();
}

// ---- Touches

bool VXMenu::isShownOnStage() const {
    // Any hidden ancestor hides the menu, so touches over an invisible parent are not claimed.
    for (const VXNode* n = this; n; n = n->parent())
        if (!n->visible()) return false;
    return true;
}

VXMenuItem* VXMenu::itemForTouch(UITouch* touch) {
    // The touch is converted to GL coordinates and then into each item's node space, so the hit
    // box is the item's own rectangle from (0, 0) to its content size.
    CGPoint location = VXDirector::sharedDirector()->convertToGL(touch->locationInView(touch->view()));
    for (VXNode* child : childNodes()) {
        VXMenuItem* item = asItem(child);
        if (!item || !item->visible() || !item->isEnabled()) continue;
        CGPoint local = item->convertToNodeSpace(location);
        CGSize size = item->contentSize();
        if (CGRectContainsPoint(CGRectMake(0, 0, size.width, size.height), local)) return item;
    }
    return nullptr;
}

bool VXMenu::vxTouchBegan(UITouch* touch, UIEvent*) {
    // Answering false lets the dispatcher offer the touch to lower-priority delegates; while one
    // touch is tracked, a second is refused.
    if (state_ != tVXMenuState::Waiting || !isShownOnStage()) return false;
    selectedItem_ = itemForTouch(touch);
    if (!selectedItem_) return false;
    selectedItem_->selected();
    state_ = tVXMenuState::TrackingTouch;
    return true;
}

void VXMenu::vxTouchMoved(UITouch* touch, UIEvent*) {
    VXMenuItem* item = itemForTouch(touch);
    // Dragging off every item leaves no selection, and dragging back onto one selects it again; a
    // move never ends tracking.
    if (item == selectedItem_) return;
    if (selectedItem_) selectedItem_->unselected();
    selectedItem_ = item;
    if (selectedItem_) selectedItem_->selected();
}

void VXMenu::vxTouchEnded(UITouch*, UIEvent*) {
    // The state is reset before activation, so a callback finds the menu ready for the next touch;
    // a touch that ends over no item activates nothing.
    state_ = tVXMenuState::Waiting;
    if (!selectedItem_) return;
    // The callback may remove the item or the menu: both stay alive until it returns.
    Ref<VXMenu> keepMenu(this);
    Ref<VXMenuItem> item(selectedItem_);
    item->unselected();
    item->activate();
}

void VXMenu::vxTouchCancelled(UITouch*, UIEvent*) {
    // Unlike vxTouchEnded, a cancelled touch activates nothing.
    if (selectedItem_) selectedItem_->unselected();
    state_ = tVXMenuState::Waiting;
}

void VXMenu::detachChild(VXNode* child, bool cleanup) {
    // selectedItem_ is not retained, so it is cleared before the child leaves, or the menu would
    // keep pointing at it.
    if (child == selectedItem_) selectedItem_ = nullptr;
    VXLayer::detachChild(child, cleanup);
}

void VXMenu::removeAllChildrenWithCleanup(bool cleanup) {
    selectedItem_ = nullptr;
    VXLayer::removeAllChildrenWithCleanup(cleanup);
}

// ---- Colour

void VXMenu::setOpacity(uint8_t opacity) {
    opacity_ = opacity;
    // Children without the RGBA protocol are skipped; the value is still stored for opacity().
    for (VXNode* child : childNodes())
        if (auto* c = dynamic_cast<VXRGBAProtocol*>(child)) c->setOpacity(opacity);
}

void VXMenu::setColor(_vxColor3B color) {
    color_ = color;
    for (VXNode* child : childNodes())
        if (auto* c = dynamic_cast<VXRGBAProtocol*>(child)) c->setColor(color);
}

// ---- Alignment

std::vector<VXNode*> VXMenu::childNodes() const {
    std::vector<VXNode*> nodes;
    // A copy of the child list, so the align loops walk a fixed vector; the static cast takes
    // every child as a VXNode.
    for (uint32_t i = 0; i < childrenCount(); ++i) nodes.push_back(static_cast<VXNode*>(children_->objectAtIndex(i)));
    return nodes;
}

void VXMenu::alignItemsVertically() { alignItemsVerticallyWithPadding(5); }

void VXMenu::alignItemsVerticallyWithPadding(float padding) {
    std::vector<VXNode*> items = childNodes();
    // Starting at -padding gives n items n - 1 gaps. Three items 40 high with padding 5 give
    // height -5 + 3 x 45 = 130, y starts at 65, and the centres land at 45, 0 and -45.
    float height = -padding;
    for (VXNode* item : items) height += item->contentSize().height * item->scaleY() + padding;
    float y = height / 2;
    for (VXNode* item : items) {
        float h = item->contentSize().height * item->scaleY();
        item->setPosition(CGPointMake(0, y - h / 2));
        y -= h + padding;
    }
}

void VXMenu::alignItemsHorizontally() { alignItemsHorizontallyWithPadding(5); }

void VXMenu::alignItemsHorizontallyWithPadding(float padding) {
    std::vector<VXNode*> items = childNodes();
    // Widths 100 and 50 with padding 5 give width 155 and x from -77.5, so the centres are -27.5
    // and 52.5 and the row spans -77.5 to 77.5.
    float width = -padding;
    for (VXNode* item : items) width += item->contentSize().width * item->scaleX() + padding;
    float x = -width / 2;
    for (VXNode* item : items) {
        float w = item->contentSize().width * item->scaleX();
        item->setPosition(CGPointMake(x + w / 2, 0));
        x += w + padding;
    }
}

bool VXMenu::covers(const std::vector<unsigned>& counts, const char* operation) const {
    // The passes index the counts by the line they reach, so every item needs a count; a total
    // above the child count is accepted.
    if (std::find(counts.begin(), counts.end(), 0u) != counts.end()) {
        vxLog("VXMenu: %s: a line of 0 items", operation);
        return false;
    }
    // Summed in 64 bits so that many large counts cannot wrap around below the child count.
    uint64_t total = std::accumulate(counts.begin(), counts.end(), uint64_t{0});
    if (total < childrenCount()) {
        vxLog("VXMenu: %s: the counts place %llu of %u items", operation, static_cast<unsigned long long>(total),
              childrenCount());
        return false;
    }
    return true;
}

void VXMenu::alignItemsInColumns(const std::vector<unsigned>& itemsPerRow) {
    if (!covers(itemsPerRow, "alignItemsInColumns")) return;
    std::vector<VXNode*> items = childNodes();

    // Height pass: the rows' tallest items, 5 points apart.
    int height = -5;
    std::vector<unsigned> rowHeights;
    for (size_t i = 0, row = 0, inRow = 0; i < items.size(); ++i) {
        if (inRow == 0) rowHeights.push_back(0);
        rowHeights[row] = std::max(rowHeights[row], toUInt(items[i]->contentSize().height));
        if (++inRow >= itemsPerRow[row]) {
            height += static_cast<int>(rowHeights[row]) + 5;
            inRow = 0;
            ++row;
        }
    }

    // Placing pass: each row spread evenly across the window.
    CGSize win = VXDirector::sharedDirector()->winSize();
    // Counts {2, 1} with heights 30 and 40, then 20, give rows of 40 and 20 and height -5 + 45 +
    // 25 = 65, so integer halving starts y at 32.
    float y = static_cast<float>(height / 2), w = 0, x = 0;
    for (size_t i = 0, row = 0, inRow = 0; i < items.size(); ++i) {
        if (inRow == 0) {
            // A row of n items splits the width into n + 1 steps: in a 480-wide window a row of
            // two has w = 160, so its items sit at 160 and 320, or -80 and 80 after the shift to
            // the centre.
            w = win.width / static_cast<float>(itemsPerRow[row] + 1);
            x = w;
        }
        items[i]->setPosition(CGPointMake(x - win.width / 2, y - items[i]->contentSize().height / 2));
        x += w;
        if (++inRow >= itemsPerRow[row]) {
            // Each row steps down by its tallest item plus 5, so in the example the second row
            // starts at 32 - 45 = -13.
            y -= static_cast<float>(rowHeights[row]) + 5;
            inRow = 0;
            ++row;
        }
    }
}

void VXMenu::alignItemsInRows(const std::vector<unsigned>& itemsPerColumn) {
    if (!covers(itemsPerColumn, "alignItemsInRows")) return;
    std::vector<VXNode*> items = childNodes();

    // Sizing pass: each column's widest item and its stacked height.
    int width = -10;
    // width starts at -10 and each column adds its widest item plus 10; each column's height
    // starts at -5 and adds every item's height plus 5.
    std::vector<unsigned> columnWidths;
    std::vector<int> columnHeights;
    for (size_t i = 0, column = 0, inColumn = 0; i < items.size(); ++i) {
        if (inColumn == 0) {
            columnWidths.push_back(0);
            columnHeights.push_back(-5);
        }
        CGSize s = items[i]->contentSize();
        columnWidths[column] = std::max(columnWidths[column], toUInt(s.width));
        columnHeights[column] += toInt(s.height + 5);
        if (++inColumn >= itemsPerColumn[column]) {
            width += static_cast<int>(columnWidths[column]) + 10;
            inColumn = 0;
            ++column;
        }
    }

    // Placing pass. It steps 10 points within a column and 5 between columns, the reverse of
    // the sizing pass, so the grid is not exactly centred; kept as the layout has always been.
    CGSize win = VXDirector::sharedDirector()->winSize();
    int x = -width / 2;
    float y = 0;
    for (size_t i = 0, column = 0, inColumn = 0; i < items.size(); ++i) {
        // win.height cancels out below, so the first item of a column sits at half the column's
        // stacked height above the menu's origin: (win.height + ch) / 2 - win.height / 2 = ch / 2.
        if (inColumn == 0) y = (win.height + static_cast<float>(columnHeights[column])) / 2;
        // Column widths are halved in integers, so a 45-wide column places its items 22 points
        // from the column's left edge.
        items[i]->setPosition(CGPointMake(static_cast<float>(x + static_cast<int>(columnWidths[column] / 2)),
                                          y - win.height / 2));
        y -= items[i]->contentSize().height + 10;
        if (++inColumn >= itemsPerColumn[column]) {
            x += static_cast<int>(columnWidths[column]) + 5;
            inColumn = 0;
            ++column;
        }
    }
}
