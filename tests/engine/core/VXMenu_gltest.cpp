/*
 * Tests menus and menu items through the touch dispatcher and the node tree. A menu selects,
 * unselects and activates items as touches begin, move and end, swallows only the touches it
 * claims, and lays items out in lines and grids. The fixture builds a 480 x 320 window with a
 * running scene and a menu of two 80 x 40 items, A and B, to the left and right of the centre.
 * Each item appends "name:sel", "name:unsel" or "name:act" to one shared log, so each test
 * compares the exact order of calls. The later tests build sprite, image, toggle, label, atlas and
 * font items directly and check their sizes, visibility, colours and zoom actions.
 */
#include "engine/core/VXMenu.h"

#include "engine/core/VXActionManager.h"
#include "engine/core/VXDirector.h"
#include "engine/core/VXLabelAtlas.h"
#include "engine/core/VXLabelTTF.h"
#include "engine/core/VXScene.h"
#include "engine/core/VXSprite.h"
#include "engine/core/VXTextureCache.h"
#include "engine/core/VXTouchDispatcher.h"
#include "platform/StatusBarFrame.h"
#include "tests/platform/PlatformTestSupport.h"
#include "tests/support/GLFixture.h"
#include "tests/support/TextureFixtures.h"

#include <string>
#include <vector>

namespace {
using Log = std::vector<std::string>;

// An item of a given size that logs what the menu does to it.
class LoggingItem : public VXMenuItem {
public:
    // The 80 x 40 size makes the hit area reach 40 points either side of the item's position and
    // 20 points above and below it. The log pointer must outlive the item because every selection
    // writes through it.
    static Ref<LoggingItem> make(Log* log, std::string name, Object* target, VXMenuSelector selector) {
        Ref<LoggingItem> item = madeItem();
        item->initWithTarget(target, selector);
        item->log_ = log;
        item->name = std::move(name);
        item->setContentSize(CGSizeMake(80, 40));
        return item;
    }
    // The entry is logged before the base call, so the log shows the menu's order of calls even if
    // the base method changes state.
    void selected() override {
        log_->push_back(name + ":sel");
        VXMenuItem::selected();
    }
    void unselected() override {
        log_->push_back(name + ":unsel");
        VXMenuItem::unselected();
    }
    std::string name;

private:
    static Ref<LoggingItem> madeItem() { return Ref<LoggingItem>::adopt(new LoggingItem()); }
    Log* log_ = nullptr;
};

// The target of the items' calls: logs which item called.
class Target : public Object {
public:
    explicit Target(Log* log) : log_(log) {}
    // Names the calling item, or "?" when the sender is not a logging item. Then it runs `onPress`
    // if a test set one, so the test can act inside the item's callback.
    void pressed(Object* sender) {
        auto* item = dynamic_cast<LoggingItem*>(sender);
        log_->push_back((item ? item->name : std::string("?")) + ":act");
        if (onPress) onPress(sender);
    }
    void plain() { log_->push_back("plain"); }
    std::function<void(Object*)> onPress;

private:
    Log* log_;
};

// A delegate behind the menu that claims every touch it is offered.
class Behind : public Object, public VXTargetedTouchDelegate, public VXStandardTouchDelegate {
public:
    // Counts each targeted touch and claims it. Because it is registered with swallowing, a touch
    // it claims never reaches the standard counters.
    bool vxTouchBegan(UITouch*, UIEvent*) override { return ++targeted, true; }
    void vxTouchesBegan(const UITouchSet&, UIEvent*) override { ++standard; }
    void vxTouchesEnded(const UITouchSet&, UIEvent*) override { ++standard; }
    int targeted = 0, standard = 0;
};

class MenuTest : public GLTest {
protected:
    void SetUp() override {
        GLTest::SetUp();
        director->reshapeProjection(CGSizeMake(480, 320));
        target = makeRef<Target>(&log);
        a = LoggingItem::make(&log, "A", target, menu_selector(&Target::pressed));
        b = LoggingItem::make(&log, "B", target, menu_selector(&Target::pressed));
        // With x offsets of -100 and +100, A covers window x 100 to 180 and B covers 300 to 380,
        // both centred on y 160.
        a->setPosition(CGPointMake(-100, 0));  // the menu stands at the window's centre (240, 160)
        b->setPosition(CGPointMake(100, 0));
        menu = VXMenu::menuWithItems({a, b});
        scene = VXScene::node();
        scene->addChild(menu);
        // Putting the scene on stage is what registers the menu with the dispatcher, so the tests
        // can send touches right away.
        scene->onEnter();
    }
    void TearDown() override {
        // Some tests take the scene off stage themselves, so it only exits when it is still
        // running.
        if (scene->isRunning()) scene->onExit();
        VXTouchDispatcher::sharedDispatcher()->removeAllDelegates();
        // The status bar frame and the orientation are global settings that the centring test
        // changes, so they go back to their defaults here.
        setStatusBarFrame(CGRectZero);
        director->setDeviceOrientation(VXDeviceOrientationPortrait);
        director->end();
        GLTest::TearDown();
    }

    // Sends one phase of `touch` at `at` (window points, y down) through the dispatcher.
    void send(unsigned phase, Ref<UITouch>& touch, CGPoint at) {
        // Began makes a new touch in `touch`. Every other phase moves the one already there, so a
        // script must begin before it moves, ends or cancels.
        if (phase == kVXTouchBegan)
            touch = makeRef<UITouch>(nullptr, at, at, 0, 1);
        else
            touch->moveTo(at, at, 0);
        UITouchSet set;
        set.addObject(touch);
        VXTouchDispatcher::sharedDispatcher()->touches(set, makeRef<UIEvent>(0, set), phase);
    }
    void tap(CGPoint at) {
        Ref<UITouch> t;
        send(kVXTouchBegan, t, at);
        send(kVXTouchEnded, t, at);
    }

    VXDirectorIOS* director = VXDirector::sharedDirector();
    Log log;
    Ref<Target> target;
    Ref<LoggingItem> a, b;
    Ref<VXMenu> menu;
    Ref<VXScene> scene;
    // In y-down window points, `offItems` lies 140 points below the items' centre line and between
    // the two items, so nothing is hit there.
    const CGPoint onA{140, 160}, onB{340, 160}, offItems{240, 300};
};
}  // namespace

TEST_F(MenuTest, TouchScriptsSelectAndActivate) {
    struct Step {
        unsigned phase;
        CGPoint at;
    };
    struct Case {
        const char* what;
        std::vector<Step> steps;
        Log want;
    } cases[] = {
        {"tap on A", {{kVXTouchBegan, onA}, {kVXTouchEnded, onA}}, {"A:sel", "A:unsel", "A:act"}},
        {"down on A, onto B, up",
         {{kVXTouchBegan, onA}, {kVXTouchMoved, onB}, {kVXTouchEnded, onB}},
         {"A:sel", "A:unsel", "B:sel", "B:unsel", "B:act"}},
        {"down on A, off every item, up",
         {{kVXTouchBegan, onA}, {kVXTouchMoved, offItems}, {kVXTouchEnded, offItems}},
         {"A:sel", "A:unsel"}},
        {"off, back onto A, up",
         {{kVXTouchBegan, onA}, {kVXTouchMoved, offItems}, {kVXTouchMoved, onA}, {kVXTouchEnded, onA}},
         {"A:sel", "A:unsel", "A:sel", "A:unsel", "A:act"}},
        {"cancelled", {{kVXTouchBegan, onB}, {kVXTouchCancelled, onB}}, {"B:sel", "B:unsel"}},
        {"begins outside every item", {{kVXTouchBegan, offItems}, {kVXTouchMoved, onA}, {kVXTouchEnded, onA}}, {}},
    };
    // The log is cleared but the menu is reused, so each script also checks that the menu went
    // back to waiting.
    for (const Case& c : cases) {
        log.clear();
        Ref<UITouch> touch;
        for (const Step& s : c.steps) send(s.phase, touch, s.at);
        EXPECT_EQ(log, c.want) << c.what;
        EXPECT_EQ(menu->state(), tVXMenuState::Waiting) << c.what;
    }
}

// The delegate behind registers at priority 0 and swallows every touch it gets. A tap on an item
// must therefore be claimed by the menu at its own priority before the delegate sees it.
TEST_F(MenuTest, ClaimedTouchesAreSwallowedAndOthersPassOn) {
    Ref<Behind> behind = makeRef<Behind>();
    VXTouchDispatcher::sharedDispatcher()->addTargetedDelegate(behind, 0, true);
    VXTouchDispatcher::sharedDispatcher()->addStandardDelegate(behind, 0);
    ASSERT_EQ(VXTouchDispatcher::sharedDispatcher()->findHandler(menu)->priority(), kVXMenuTouchPriority);

    tap(onA);
    EXPECT_EQ(behind->targeted, 0);
    EXPECT_EQ(behind->standard, 0);

    // The menu refuses a touch that hits no item, so the targeted delegate claims it. Its
    // swallowing keeps the standard counter at 0.
    tap(offItems);
    EXPECT_EQ(behind->targeted, 1);
    EXPECT_EQ(behind->standard, 0) << "the delegate behind swallowed it";

    b->setIsEnabled(false);
    tap(onB);
    EXPECT_EQ(behind->targeted, 2) << "a disabled item is not hit";

    b->setIsEnabled(true);
    b->setVisible(false);
    tap(onB);
    EXPECT_EQ(behind->targeted, 3) << "an invisible item is not hit";

    scene->setVisible(false);
    tap(onA);
    EXPECT_EQ(behind->targeted, 4) << "a menu under an invisible parent claims nothing";
    // Only the first tap ever reached an item. The disabled, hidden and hidden-parent taps went to
    // the delegate behind.
    EXPECT_EQ(log, (Log{"A:sel", "A:unsel", "A:act"}));
}

TEST_F(MenuTest, ASecondTouchWhileTrackingIsRefused) {
    Ref<UITouch> first, second;
    send(kVXTouchBegan, first, onA);
    // The menu is already tracking the first touch, so it does not claim the second one and B is
    // never selected, even though it is under the touch.
    send(kVXTouchBegan, second, onB);
    send(kVXTouchEnded, second, onB);
    send(kVXTouchEnded, first, onA);
    EXPECT_EQ(log, (Log{"A:sel", "A:unsel", "A:act"}));
}

TEST_F(MenuTest, LeavingTheStageWhileTrackingUnselectsAndUnregisters) {
    Ref<UITouch> touch;
    send(kVXTouchBegan, touch, onA);
    // Leaving the stage while an item is selected unselects it, clears the selection and removes
    // the menu's handler.
    scene->onExit();
    EXPECT_EQ(log, (Log{"A:sel", "A:unsel"}));
    EXPECT_EQ(menu->state(), tVXMenuState::Waiting);
    EXPECT_EQ(menu->selectedItem(), nullptr);
    EXPECT_EQ(VXTouchDispatcher::sharedDispatcher()->findHandler(menu), nullptr);
}

TEST_F(MenuTest, RemovingTheSelectedItemWhileTrackingForgetsIt) {
    // Both removal paths run in turn, and A is rebuilt at the end of each round so the next round
    // has an item to touch.
    for (bool all : {false, true}) {
        Ref<UITouch> touch;
        send(kVXTouchBegan, touch, onA);
        ASSERT_EQ(menu->selectedItem(), a.get());
        if (all)
            menu->removeAllChildrenWithCleanup(true);
        else
            menu->removeChild(a, true);
        a = nullptr;  // the item is gone; the menu must not reach it again
        EXPECT_EQ(menu->selectedItem(), nullptr);
        send(kVXTouchMoved, touch, onA);
        send(kVXTouchEnded, touch, onA);
        // After removal only "A:sel" remains: the menu neither unselects nor activates the removed
        // item when the touch moves and ends.
        EXPECT_EQ(log, (Log{"A:sel"}));
        log.clear();
        a = LoggingItem::make(&log, "A", target, menu_selector(&Target::pressed));
        a->setPosition(CGPointMake(-100, 0));
        menu->addChild(a);
    }
}

TEST_F(MenuTest, AnItemThatRemovesItselfInItsCallbackLivesUntilTheCallReturns) {
    // The callback drops both the menu's and the fixture's references to the pressed item. Reading
    // its rect afterwards shows the item is still held until the callback returns.
    target->onPress = [this](Object* sender) {
        menu->removeChild(static_cast<VXNode*>(sender), true);
        a = nullptr;
        EXPECT_EQ(static_cast<VXMenuItem*>(sender)->rect().size, CGSizeMake(80, 40));  // still a live item
    };
    tap(onA);
    EXPECT_EQ(a, nullptr);
    // After the tap A is gone for good, and only B is left in the menu.
    EXPECT_EQ(menu->childrenCount(), 1u);
}

TEST_F(MenuTest, SelectorsWithAndWithoutTheSenderAndBlocks) {
    // A selector without the sender is still called by `activate`.
    Ref<VXMenuItem> plain = VXMenuItem::itemWithTarget(target, callfunc_selector(&Target::plain));
    plain->activate();
    EXPECT_EQ(log, (Log{"plain"}));

    Object* received = nullptr;
    // A block item passes itself as the sender, and while it is disabled its block is not called.
    Ref<VXMenuItem> block = VXMenuItem::itemWithBlock([&](Object* sender) { received = sender; });
    block->activate();
    EXPECT_EQ(received, block.get());
    received = nullptr;
    block->setIsEnabled(false);
    block->activate();
    EXPECT_EQ(received, nullptr) << "a disabled item calls nothing";

    // An item with no target and no selector does nothing when activated.
    VXMenuItem::itemWithTarget(nullptr, nullptr)->activate();  // nothing to call
    // Both creations with the bare `init` fail.
    EXPECT_FALSE(create<VXMenuItem>(&VXMenuItem::init));
    EXPECT_FALSE(create<VXMenu>(&VXMenu::init));
}

TEST_F(MenuTest, NewMenusStandAtTheWindowCentreLessTheStatusBar) {
    struct Case {
        const char* what;
        CGSize laidOut;
        int orientation;
        CGRect bar;
        CGPoint want;
    } cases[] = {
        {"landscape: the bar's width", {320, 480}, VXDeviceOrientationLandscapeLeft, {{0, 0}, {20, 480}}, {240, 150}},
        {"portrait: the bar's height", {480, 320}, VXDeviceOrientationPortrait, {{0, 0}, {480, 20}}, {240, 150}},
        {"no status bar", {480, 320}, VXDeviceOrientationPortrait, CGRectZero, {240, 160}},
    };
    for (const Case& c : cases) {
        director->reshapeProjection(c.laidOut);
        director->setDeviceOrientation(c.orientation);
        setStatusBarFrame(c.bar);
        Ref<VXMenu> m = VXMenu::menuWithItems({});
        EXPECT_EQ(m->position(), c.want) << c.what;
        // The content size is the window in its current orientation, 480 x 320 in every case, even
        // though the landscape case lays the view out as 320 x 480.
        EXPECT_EQ(m->contentSize(), CGSizeMake(480, 320)) << c.what;
        EXPECT_FALSE(m->isRelativeAnchorPoint()) << c.what;
    }
}

namespace {
// An item that calls nothing, with a given size and scale, for the layout tests.
Ref<VXMenuItem> sized(float w, float h, float scale = 1) {
    Ref<VXMenuItem> item = VXMenuItem::itemWithTarget(nullptr, nullptr);
    item->setContentSize(CGSizeMake(w, h));
    item->setScale(scale);
    return item;
}

// Positions in child order, which for these menus is the order the items were given in.
std::vector<CGPoint> positions(VXMenu* m) {
    std::vector<CGPoint> p;
    for (uint32_t i = 0; i < m->childrenCount(); ++i) p.push_back(static_cast<VXNode*>(m->children()->objectAtIndex(i))->position());
    return p;
}
}  // namespace

TEST_F(MenuTest, AlignmentPlacesTheItems) {
    Ref<VXMenuItem> i1 = sized(40, 20), i2 = sized(61, 30), i3 = sized(50, 10);
    Ref<VXMenu> m = VXMenu::menuWithItems({i1, i2, i3});
    struct Case {
        const char* what;
        std::function<void()> align;
        std::vector<CGPoint> want;
    } cases[] = {
        {"vertically, padding 5", [&] { m->alignItemsVertically(); }, {{0, 25}, {0, -5}, {0, -30}}},
        {"horizontally, padding 5", [&] { m->alignItemsHorizontally(); }, {{-60.5f, 0}, {-5, 0}, {55.5f, 0}}},
        {"horizontally, padding 0", [&] { m->alignItemsHorizontallyWithPadding(0); }, {{-55.5f, 0}, {-5, 0}, {50.5f, 0}}},
        {"columns 2, 1", [&] { m->alignItemsInColumns({2, 1}); }, {{-80, 12}, {80, 7}, {0, -18}}},
        {"rows 2, 1", [&] { m->alignItemsInRows({2, 1}); }, {{-30, 27.5f}, {-30, -2.5f}, {31, 5}}},
    };
    for (const Case& c : cases) {
        c.align();
        EXPECT_EQ(positions(m), c.want) << c.what;
    }

    // The middle item is 10 high at scale 2, so it counts as 20, and the three centres fall evenly
    // at 25, 0 and -25.
    Ref<VXMenu> three = VXMenu::menuWithItems({sized(9, 20), sized(9, 10, 2), sized(9, 20)});
    three->alignItemsVertically();
    EXPECT_EQ(positions(three), (std::vector<CGPoint>{{0, 25}, {0, 0}, {0, -25}})) << "scaled heights count";
}

TEST_F(MenuTest, GridAlignmentRefusesCountsThatDoNotCoverTheItems) {
    Ref<VXMenu> m = VXMenu::menuWithItems({sized(10, 10), sized(10, 10), sized(10, 10)});
    const std::vector<CGPoint> untouched(3, CGPointZero);
    struct Case {
        const char* what;
        bool rows;
        std::vector<unsigned> counts;
        const char* message;
    } cases[] = {
        {"columns, too few", false, {2}, "place 2 of 3"},
        {"rows, too few", true, {1, 1}, "place 2 of 3"},
        {"columns, an empty row", false, {2, 0, 1}, "a line of 0 items"},
        {"rows, empty list", true, {}, "place 0 of 3"},
    };
    for (const Case& c : cases) {
        LogCapture log;
        // Each refused count list leaves every position at zero and logs the matching message.
        c.rows ? m->alignItemsInRows(c.counts) : m->alignItemsInColumns(c.counts);
        EXPECT_EQ(positions(m), untouched) << c.what;
        EXPECT_NE(log.text().find(c.message), std::string::npos) << c.what << ": " << log.text();
    }
    // The second row's 5 slots split the width into sixths, so its only item, the third, sits in
    // the first slot at 80 - 240.
    m->alignItemsInColumns({2, 5});  // more room than items is fine
    EXPECT_EQ(positions(m)[2].x, 480.0f / 6 - 240);
}

TEST_F(MenuTest, OpacityAndColourReachTheItemsThatHaveThem) {
    Ref<VXSprite> normal = VXSprite::node();
    Ref<VXMenuItemSprite> s = VXMenuItemSprite::itemFromNormalSprite(normal, nullptr);
    // The menu passes opacity and colour on to children that have them, so the sprite inside the
    // sprite item receives both.
    Ref<VXMenu> m = VXMenu::menuWithItems({sized(1, 1), s});
    m->setOpacity(100);
    m->setColor(ccc3(1, 2, 3));
    EXPECT_EQ(m->opacity(), 100);
    EXPECT_EQ(normal->opacity(), 100);
    EXPECT_EQ(normal->color(), ccc3(1, 2, 3));
}

// ---- Items

namespace {
Ref<VXSprite> spriteOfSize(float w, float h) {
    Ref<VXSprite> s = VXSprite::node();
    s->setContentSize(CGSizeMake(w, h));
    return s;
}
struct Shown {
    bool normal, selected, disabled;
    bool operator==(const Shown&) const = default;
};
// Lets gtest print a `Shown` as three digits, normal, selected, disabled, when a comparison fails.
void PrintTo(const Shown& s, std::ostream* os) { *os << s.normal << s.selected << s.disabled; }
}  // namespace

TEST_F(MenuTest, SpriteItemsShowTheImageOfTheirState) {
    Ref<VXSprite> n = spriteOfSize(30, 20), sel = spriteOfSize(5, 5), dis = spriteOfSize(5, 5);
    Ref<VXMenuItemSprite> item = VXMenuItemSprite::itemFromNormalSprite(n, sel, dis, nullptr, nullptr);
    ASSERT_TRUE(item);
    // The item takes the normal image's size, and the image is anchored at its lower-left corner
    // so that it fills the item.
    EXPECT_EQ(item->contentSize(), CGSizeMake(30, 20));
    EXPECT_EQ(n->anchorPoint(), CGPointZero);
    auto shown = [&] { return Shown{n->visible(), sel->visible(), dis->visible()}; };
    EXPECT_EQ(shown(), (Shown{true, false, false}));
    // Only the image for the current state is visible: selection shows the selected one, and
    // disabling shows the disabled one over both others.
    item->selected();
    EXPECT_EQ(shown(), (Shown{false, true, false}));
    item->unselected();
    EXPECT_EQ(shown(), (Shown{true, false, false}));
    item->setIsEnabled(false);
    EXPECT_EQ(shown(), (Shown{false, false, true}));
    item->setIsEnabled(true);
    EXPECT_EQ(shown(), (Shown{true, false, false}));

    Ref<VXSprite> other = spriteOfSize(50, 50);
    // Replacing an image swaps the child but keeps the item's 30 x 20 size.
    item->setNormalImage(other);
    EXPECT_EQ(n->parent(), nullptr);
    EXPECT_EQ(other->parent(), item.get());
    EXPECT_EQ(item->contentSize(), CGSizeMake(30, 20)) << "the setters keep the item's size";

    Ref<VXSprite> lone = spriteOfSize(10, 10);
    Ref<VXMenuItemSprite> plain = VXMenuItemSprite::itemFromNormalSprite(lone, nullptr);
    // Without a selected or disabled image the normal image stays visible in every state.
    plain->selected();
    EXPECT_TRUE(lone->visible()) << "no selected image: the normal one stays";
    plain->setIsEnabled(false);
    EXPECT_TRUE(lone->visible()) << "no disabled image: the normal one stays";
    LogCapture log;
    // A null normal image makes the item fail, even with a selected image given.
    EXPECT_FALSE(VXMenuItemSprite::itemFromNormalSprite(nullptr, lone));
}

TEST_F(MenuTest, ImageItemsLoadTheirFiles) {
    TempFolder dir;
    std::string on = dir.writeSolidPNG("on.png", 24, 12, 255, 0, 0);
    std::string off = dir.writeSolidPNG("off.png", 24, 12, 0, 255, 0);
    Ref<VXMenuItemImage> item = VXMenuItemImage::itemFromNormalImage(on, off, target, menu_selector(&Target::pressed));
    ASSERT_TRUE(item);
    // The item takes the normal image's 24 x 12 size. A missing file for the selected image makes
    // the whole item fail.
    EXPECT_EQ(item->contentSize(), CGSizeMake(24, 12));
    EXPECT_TRUE(item->selectedImage());
    EXPECT_FALSE(item->disabledImage());
    {
        LogCapture log;
        EXPECT_FALSE(VXMenuItemImage::itemFromNormalImage(on, dir.path("missing.png")));
    }
    // Textures stay in the shared cache, so they are purged for the next test.
    VXTextureCache::purgeSharedTextureCache();
}

TEST_F(MenuTest, ToggleMovesOnBeforeCallingAndSurvivesNoSubItems) {
    std::vector<unsigned> seen;
    Ref<VXMenuItem> s0 = sized(10, 10), s1 = sized(20, 6), s2 = sized(30, 8);
    Ref<VXMenuItemToggle> t;
    // The block reads the index after the toggle has moved on, so three activations from 0 record
    // 1, 2, then 0 as the index wraps.
    t = VXMenuItemToggle::itemWithBlock([&](Object*) { seen.push_back(t->selectedIndex()); }, {s0, s1, s2});
    ASSERT_TRUE(t);
    EXPECT_EQ(t->selectedItem(), s0.get());
    EXPECT_EQ(t->getChildByTag(kVXCurrentItemTag), s0.get());
    for (int k = 0; k < 3; ++k) t->activate();
    EXPECT_EQ(seen, (std::vector<unsigned>{1, 2, 0}));
    // Only the chosen sub-item is a child. The toggle takes its 20 x 6 size and puts it at its
    // centre, (10, 3).
    t->setSelectedIndex(1);
    EXPECT_EQ(t->childrenCount(), 1u);
    EXPECT_EQ(t->contentSize(), CGSizeMake(20, 6));
    EXPECT_EQ(s1->position(), CGPointMake(10, 3));
    t->setSelectedIndex(7);
    EXPECT_EQ(t->selectedIndex(), 1u) << "out of range: ignored";
    // Selection and enabling reach the sub-items, including s0, which is not shown.
    t->selected();
    EXPECT_TRUE(s1->isSelected());
    t->setIsEnabled(false);
    EXPECT_FALSE(s0->isEnabled());

    // With no sub-items the selected item is null, yet `activate` still calls the target and
    // selection and opacity are accepted.
    Ref<VXMenuItemToggle> empty = VXMenuItemToggle::itemWithTarget(target, callfunc_selector(&Target::plain), {});
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty->selectedItem(), nullptr);
    empty->activate();
    empty->selected();
    empty->setOpacity(3);
    EXPECT_EQ(log, (Log{"plain"}));
    t = nullptr;
}

namespace {
// A label of 10 x 20 points per character, with a colour and an opacity.
class FakeLabel : public VXNode, public VXLabelProtocol, public VXRGBAProtocol {
public:
    // Calls `init` before `setString` so the node is ready when the text sets its size.
    static Ref<FakeLabel> make(const std::string& text) {
        Ref<FakeLabel> l = makeRef<FakeLabel>();
        l->init();
        l->setString(text);
        return l;
    }
    void setString(const std::string& text) override {
        text_ = text;
        // Ten points per character, so "PLAY" is 40 x 20.
        setContentSize(CGSizeMake(10.0f * static_cast<float>(text.size()), 20));
    }
    const std::string& string() const override { return text_; }
    _vxColor3B color() const override { return color_; }
    void setColor(_vxColor3B c) override { color_ = c; }
    uint8_t opacity() const override { return opacity_; }
    void setOpacity(uint8_t o) override { opacity_ = o; }

private:
    std::string text_;
    _vxColor3B color_ = kVXWhite;
    uint8_t opacity_ = 255;
};
}  // namespace

TEST_F(MenuTest, LabelItemsTakeTheLabelsSizeAndColour) {
    Ref<FakeLabel> label = FakeLabel::make("PLAY");
    Ref<VXMenuItemLabel> item = VXMenuItemLabel::itemWithLabel(label, target, menu_selector(&Target::pressed));
    ASSERT_TRUE(item);
    EXPECT_EQ(item->contentSize(), CGSizeMake(40, 20));
    EXPECT_EQ(label->anchorPoint(), CGPointZero);
    EXPECT_EQ(label->parent(), item.get());
    // Setting the string through the item resizes it to the label's new size: "GO" is 20 points
    // wide.
    item->setString("GO");
    EXPECT_EQ(item->contentSize(), CGSizeMake(20, 20));

    label->setColor(ccc3(10, 20, 30));
    // Disabling saves the label's colour and shows 126, 126, 126. Enabling puts the saved colour
    // back. A second disable does nothing, so the grey is never saved over the real colour.
    item->setIsEnabled(false);
    EXPECT_EQ(label->color(), ccc3(126, 126, 126));
    item->setIsEnabled(false);
    EXPECT_EQ(label->color(), ccc3(126, 126, 126)) << "unchanged flag: the saved colour is kept";
    item->setIsEnabled(true);
    EXPECT_EQ(label->color(), ccc3(10, 20, 30));
    item->setOpacity(7);
    EXPECT_EQ(label->opacity(), 7);

    Ref<FakeLabel> other = FakeLabel::make("ABCDEF");
    // The new label replaces the old one as the child, and the item takes its 60 x 20 size.
    item->setLabel(other);
    EXPECT_EQ(label->parent(), nullptr);
    EXPECT_EQ(item->contentSize(), CGSizeMake(60, 20));
    EXPECT_FALSE(VXMenuItemLabel::itemWithLabel(nullptr));
}

TEST_F(MenuTest, LabelItemZoomsFromTheScaleBeforeTheFirstSelection) {
    Ref<VXMenuItemLabel> item = VXMenuItemLabel::itemWithLabel(FakeLabel::make("A"), target, menu_selector(&Target::pressed));
    // Only a running item's actions are stepped, so the item is added to the menu, which is on
    // stage.
    menu->addChild(item);  // running, so its actions step
    auto frame = [](float dt) { VXActionManager::sharedManager()->update(dt); };
    item->selected();
    frame(0);  // the zoom's first step starts it
    frame(0.05f);
    EXPECT_GT(item->scale(), 1.0f);
    // A second selection during the zoom keeps the scale from before the first selection, so the
    // zoom ends at 1.2 and not 1.2 x 1.2.
    item->selected();  // again while the zoom runs
    frame(0.05f);
    frame(0.1f);
    EXPECT_FLOAT_EQ(item->scale(), 1.2f);
    item->unselected();
    frame(0.1f);
    frame(0.1f);
    EXPECT_FLOAT_EQ(item->scale(), 1.0f);

    item->selected();  // the menu's order on lifting: unselected, then activate
    frame(0);
    frame(0.05f);
    item->unselected();
    // `activate` stops the zoom and restores the first scale straight away, so no action is left
    // running.
    item->activate();
    EXPECT_EQ(item->scale(), 1.0f);
    EXPECT_EQ(item->numberOfRunningActions(), 0u);

    item->setIsEnabled(false);
    item->selected();
    // A disabled item starts no zoom and does not become selected.
    EXPECT_EQ(item->getActionByTag(kVXZoomActionTag), nullptr) << "a disabled item does not zoom";
    EXPECT_FALSE(item->isSelected());
}

TEST_F(MenuTest, AtlasFontItemsShowACharacterMapLabel) {
    TempFolder dir;
    std::string map = dir.writeSolidPNG("digits.png", 80, 12, 255, 255, 255);  // ten 8 x 12 cells from '0'
    Ref<VXMenuItemAtlasFont> item =
        VXMenuItemAtlasFont::itemFromString("42", map, 8, 12, '0', target, menu_selector(&Target::pressed));
    ASSERT_TRUE(item);
    ASSERT_TRUE(dynamic_cast<VXLabelAtlas*>(item->label()));
    // Two characters of 8 x 12 cells make 16 x 12, and three make 24 x 12.
    EXPECT_EQ(item->contentSize(), CGSizeMake(16, 12));
    item->setString("123");
    EXPECT_EQ(item->contentSize(), CGSizeMake(24, 12));
    EXPECT_EQ(dynamic_cast<VXLabelProtocol*>(item->label())->string(), "123");
    {
        LogCapture log;
        // A negative cell width fails with its own message. A missing character-map file also
        // fails.
        EXPECT_FALSE(VXMenuItemAtlasFont::itemFromString("1", map, -8, 12, '0'));
        EXPECT_NE(log.text().find("negative cell size"), std::string::npos);
        EXPECT_FALSE(VXMenuItemAtlasFont::itemFromString("1", dir.path("missing.png"), 8, 12, '0'));
    }
    VXTextureCache::purgeSharedTextureCache();
}

TEST_F(MenuTest, FontItemsTakeTheDefaultsAndRemakeTheirLabel) {
    // The default font settings are class-wide, and this test checks them before changing them.
    EXPECT_EQ(VXMenuItemFont::defaultFontName(), "Marker Felt");
    EXPECT_EQ(VXMenuItemFont::defaultFontSize(), 32u);
    Ref<VXMenuItemFont> item = VXMenuItemFont::itemFromString("Play", target, menu_selector(&Target::pressed));
    ASSERT_TRUE(item);
    ASSERT_TRUE(dynamic_cast<VXLabelTTF*>(item->label()));
    EXPECT_EQ(item->fontName(), "Marker Felt");
    CGSize at32 = item->contentSize();
    EXPECT_GT(at32.width, 0);

    VXNode* before = item->label();
    // Changing the font size builds a new label with the same text, so the pointer changes and the
    // height grows.
    item->setFontSize(64);
    EXPECT_NE(item->label(), before);
    EXPECT_EQ(dynamic_cast<VXLabelProtocol*>(item->label())->string(), "Play");
    EXPECT_GT(item->contentSize().height, at32.height);

    // New defaults apply only to items made after them. The existing item keeps size 64.
    VXMenuItemFont::setDefaultFontSize(12);
    VXMenuItemFont::setDefaultFontName("Helvetica");
    Ref<VXMenuItemFont> small = VXMenuItemFont::itemFromString("Play");
    EXPECT_EQ(small->fontSize(), 12u);
    EXPECT_EQ(small->fontName(), "Helvetica");
    EXPECT_LT(small->contentSize().height, at32.height);
    EXPECT_EQ(item->fontSize(), 64u) << "existing items keep theirs";
    // The defaults are put back so that later tests see the stock font name and size.
    VXMenuItemFont::setDefaultFontSize(32);
    VXMenuItemFont::setDefaultFontName("Marker Felt");
}
