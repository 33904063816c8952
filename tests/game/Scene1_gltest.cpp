// The play panorama under the finger: synthetic touches through the real dispatcher move the
// page ring, the strip and the progress marker; pages entering and leaving the view start and
// stop their children.
#include "game/Scene1.h"

#include "engine/core/VXActionProperty.h"
#include "engine/core/VXDirector.h"
#include "engine/core/VXMenu.h"
#include "engine/core/VXMenuItem.h"
#include "engine/core/VXScene.h"
#include "engine/core/VXSprite.h"
#include "engine/core/VXTouchDispatcher.h"
#include "engine/core/VXTouchHandler.h"
#include "game/GameController.h"
#include "game/MainScene.h"
#include "game/PageActor.h"
#include "game/ShellServices.h"
#include "tests/support/GameFixture.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {
/// A sprite that answers the page interface and notes what the scene sends it.
class ActorSprite : public VXSprite, public PageIdleActor, public PageTouchActor {
public:
    VX_NODE_FACTORY(ActorSprite)

    void doAnimation() override {
        calls.push_back("doAnimation");
        isani = true;
    }
    bool getIsani() const override { return isani; }
    void setIsaniNO() override {
        calls.push_back("setIsaniNO");
        isani = false;
    }
    // Only records the call; a stopped page is expected to send it before setIsaniNO.
    void setTouchNO() override { calls.push_back("setTouchNO"); }

    // Calls in the order they arrived, compared whole by the tests.
    std::vector<std::string> calls;
    bool isani = false;
};

using Calls = std::vector<std::string>;

/// n brought into 1 to count around the ring.
int wrap(int n, int count) { return ((n - 1) % count + count) % count + 1; }

// Writes the 16 page backgrounds, 8 strip pictures, 20 cells, the marker and the strip frame as
// tiny images, then builds a Scene1 and adds it to the fixture's scene so that it gets touches.
class PanoramaTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        for (int i = 1; i <= 16; ++i) addImage("bg1_" + std::to_string(i) + ".png", 16, 16);
        for (int i = 1; i <= 8; ++i) addImage("bg2_" + std::to_string(i) + ".png", 16, 16);
        for (int i = 1; i <= 20; ++i) addImage("jdt_" + std::to_string(i) + ".png", 8, 8);
        addImage("bg3_1.png", 16, 16);
        addImage("kuang.png", 8, 8);
        addImage("jdt.png", 16, 8);
        layer = Scene1::node();
        ASSERT_TRUE(layer);
        scene()->addChild(layer);
    }

    /// Drags the panorama by total points (positive: to the right) in touches of at most `stroke`
    /// points, each made of moves of at most `step` points.
    void dragBy(float total, float stroke = 420, float step = 70) {
        // Each stroke starts 10 points from the edge it moves away from, so a 420-point stroke
        // stays inside the 480-point window. For example, -1000 makes strokes of 420, 420 and 160,
        // each starting at x 470.
        float sign = total < 0 ? -1.0f : 1.0f;
        for (float left = std::fabs(total); left > 0;) {
            float length = std::min(left, stroke);
            float x = sign > 0 ? 10 : windowSize.width - 10;
            Ref<UITouch> touch = touchBegan(CGPointMake(x, 160));
            for (float moved = 0; moved < length;) {
                // The last move of a stroke is shorter: a 160-point stroke with steps of 70 moves
                // 70, 70 and then 20.
                float d = std::min(step, length - moved);
                moved += d;
                x += sign * d;
                touchMoved(touch, CGPointMake(x, 160));
            }
            // Each touch ends before the next one begins, so the scene handles one touch end per
            // stroke.
            touchEnded(touch);
            left -= length;
        }
    }

    // Always in the order bgly1_1 to bgly1_4, wherever the layers stand.
    std::vector<VXLayer*> pages() const { return {layer->bgly1_1(), layer->bgly1_2(), layer->bgly1_3(), layer->bgly1_4()}; }

    /// The page a page layer shows, read from its background's picture; 0 for none.
    int pageOf(VXNode* page) const {
        // Matches the background's image name against bg1_1 to bg1_16 and gives the first hit, or
        // 0.
        std::string shown = shownImage(dynamic_cast<VXSprite*>(page->getChildByTag(Scene1::kBackgroundTag)));
        for (int i = 1; i <= 16; ++i) {
            if (shown == "bg1_" + std::to_string(i) + ".png") return i;
        }
        return 0;
    }

    /// The image a strip piece shows; 0 for none.
    int stripImageOf(int tag) const {
        // Matches against bg2_1 to bg2_8 and gives the first hit, or 0.
        std::string shown = shownImage(dynamic_cast<VXSprite*>(layer->getChildByTag(tag)));
        for (int i = 1; i <= 8; ++i) {
            if (shown == "bg2_" + std::to_string(i) + ".png") return i;
        }
        return 0;
    }

    /// After a total drag: the page layers stand 480 apart between -960 and 960, each showing the
    /// page that belongs at its place, and the strip likewise at half the distance.
    void expectSeamlessAfter(float total) {
        std::vector<float> xs;
        for (VXLayer* page : pages()) {
            float x = page->position().x;
            xs.push_back(x);
            EXPECT_EQ(page->position().y, 0);
            // The page belonging at x is wrap(round((x - total) / 480) + 1, 16). For example,
            // after a 480 drag the layer at 0 gives wrap(0, 16) = 16, and the layer at 480 gives
            // 1.
            int expected = wrap(static_cast<int>(std::lround((x - total) / 480)) + 1, 16);
            EXPECT_EQ(pageOf(page), expected) << "page layer at x " << x;
        }
        // Sorted positions must rise in exact steps of 480 within [-960, 960], so the layers
        // neither leave a gap nor overlap.
        std::sort(xs.begin(), xs.end());
        EXPECT_GE(xs[0], -960);
        EXPECT_LE(xs[3], 960);
        for (size_t i = 1; i < xs.size(); ++i) EXPECT_EQ(xs[i] - xs[i - 1], 480);
        for (int tag = Scene1::kFirstStripTag; tag < Scene1::kFirstStripTag + 4; ++tag) {
            float x = layer->getChildByTag(tag)->position().x;
            EXPECT_GE(x, -960);
            EXPECT_LE(x, 960);
            // The strip moves at half speed, so it is offset by half the total and cycles through
            // 8 pictures.
            int expected = wrap(static_cast<int>(std::lround((x - total / 2) / 480)), 8);
            EXPECT_EQ(stripImageOf(tag), expected) << "strip piece " << tag << " at x " << x;
        }
    }

    Ref<Scene1> layer;
};

// One drag and where it must leave the panorama. lIndex1 and rIndex1 are the pages at the leftmost
// and rightmost page layers, and cx is the scroll total.
struct DragCase {
    const char* what;
    float total;        // points, positive to the right
    float stroke;       // the longest single touch
    float x[4];         // bgly1_1 to bgly1_4 afterwards
    int page[4];
    int lIndex1, rIndex1;
    float cx;
};

TEST_F(PanoramaTest, DraggingKeepsEveryPageAtItsPlaceThroughRecyclingAndWrapping) {
    // Layers start at -480, 0, 480 and 960. After "one page right", bgly1_4 passes 960, is moved
    // to -480 and shows page 15. One long touch gives the same result as strokes of 420.
    const DragCase cases[] = {
        {"a tap", 0, 420, {-480, 0, 480, 960}, {16, 1, 2, 3}, 16, 3, 0},
        {"one page right", 480, 420, {0, 480, 960, -480}, {16, 1, 2, 15}, 15, 2, 480},
        {"one page left", -480, 420, {-960, -480, 0, 480}, {16, 1, 2, 3}, 16, 3, -480},
        {"1000 right", 1000, 420, {520, -920, -440, 40}, {16, 13, 14, 15}, 13, 16, 1000},
        {"1000 left", -1000, 420, {440, 920, -520, -40}, {4, 5, 2, 3}, 2, 5, -1000},
        {"1000 right in one mouse drag", 1000, 1000, {520, -920, -440, 40}, {16, 13, 14, 15}, 13, 16, 1000},
        {"1000 left in one mouse drag", -1000, 1000, {440, 920, -520, -40}, {4, 5, 2, 3}, 2, 5, -1000},
    };
    for (const DragCase& c : cases) {
        SCOPED_TRACE(c.what);
        // A new Scene1 for each case, so every case starts from the initial positions and a total
        // of 0.
        scene()->removeChild(layer, true);
        layer = Scene1::node();
        scene()->addChild(layer);
        // With a total of 0, dragBy sends no touch, so a tap supplies the single touch that ends.
        if (c.total == 0) tap(CGPointMake(240, 160));
        dragBy(c.total, c.stroke);
        std::vector<VXLayer*> p = pages();
        for (size_t i = 0; i < 4; ++i) {
            EXPECT_EQ(p[i]->position().x, c.x[i]) << "bgly1_" << i + 1;
            EXPECT_EQ(pageOf(p[i]), c.page[i]) << "bgly1_" << i + 1;
        }
        EXPECT_EQ(layer->lIndex1(), c.lIndex1);
        EXPECT_EQ(layer->rIndex1(), c.rIndex1);
        EXPECT_EQ(layer->cx(), c.cx);
        expectSeamlessAfter(c.total);
    }
}

TEST_F(PanoramaTest, PassingSixteenPagesResetsTheScrollTotalOnTheMoveThatReachesTheWrap) {
    // Moves of 70: the total reaches 7700 on the 110th move and restarts from 0 there, so after
    // 120 moves it reads 700, not 8400 - 7680.
    for (float sign : {1.0f, -1.0f}) {
        SCOPED_TRACE(sign);
        scene()->removeChild(layer, true);
        layer = Scene1::node();
        scene()->addChild(layer);
        // 8400 in strokes of 420 is 20 strokes of 6 moves of 70, which is 120 moves.
        dragBy(sign * 8400);
        // The negative drag mirrors the positive one.
        EXPECT_EQ(layer->cx(), sign * 700);
        expectSeamlessAfter(sign * 8400);
    }
}

TEST_F(PanoramaTest, TheStripFollowsTheWindowHeightFromTheFirstMove) {
    for (int tag = Scene1::kFirstStripTag; tag < Scene1::kFirstStripTag + 4; ++tag) {
        EXPECT_EQ(layer->getChildByTag(tag)->position().y, 320);
    }
    EXPECT_EQ(layer->getChildByTag(Scene1::kFirstStripTag + 1)->position().x, 0);
    EXPECT_EQ(layer->getChildByTag(Scene1::kSkyTag)->position(), CGPointMake(0, 320));
    // Only the projection changes here; the strip picks up the new height on the next move, not
    // now.
    VXDirector::sharedDirector()->reshapeProjection(CGSizeMake(480, 300));
    dragBy(30);
    for (int tag = Scene1::kFirstStripTag; tag < Scene1::kFirstStripTag + 4; ++tag) {
        EXPECT_EQ(layer->getChildByTag(tag)->position().y, 300);
    }
    // A 30-point drag moves the strip 15 points.
    EXPECT_EQ(layer->getChildByTag(Scene1::kFirstStripTag + 1)->position().x, 15) << "half speed";
    EXPECT_EQ(layer->getChildByTag(Scene1::kSkyTag)->position(), CGPointMake(0, 320)) << "the sky stays";
}

TEST_F(PanoramaTest, PagesEnteringTheViewStartAndPagesLeavingItStop) {
    std::vector<ActorSprite*> actors;
    for (VXLayer* page : pages()) {
        Ref<ActorSprite> actor = ActorSprite::node();
        // A 100-second move lets the test see whether stopping a page removes its children's
        // actions.
        actor->runAction(VXMoveBy::actionWithDuration(100, CGPointMake(1, 0)));
        page->addChild(actor);
        actors.push_back(actor.get());
    }
    tap(CGPointMake(240, 160));  // only the page at 0 is in view; the one at 960 is out of it
    EXPECT_EQ(actors[0]->calls, Calls{}) << "at -480: left alone";
    EXPECT_EQ(actors[1]->calls, Calls{"doAnimation"});
    EXPECT_EQ(actors[2]->calls, Calls{}) << "at 480: left alone";
    // The page at 960 is out of view and is stopped: its child is told setTouchNO, then
    // setIsaniNO, and loses its action.
    EXPECT_EQ(actors[3]->calls, (Calls{"setTouchNO", "setIsaniNO"}));
    EXPECT_EQ(actors[3]->numberOfRunningActions(), 0u);
    EXPECT_EQ(actors[2]->numberOfRunningActions(), 1u);

    dragBy(-420);  // pages at -900, -420, 60, 540
    EXPECT_EQ(actors[1]->calls, Calls{"doAnimation"}) << "an idling child is not started again";
    EXPECT_EQ(actors[2]->calls, Calls{"doAnimation"});
    EXPECT_EQ(actors[0]->calls, (Calls{"setTouchNO", "setIsaniNO"}));
    // A page that is already stopped is stopped again after each touch, so the calls repeat.
    EXPECT_EQ(actors[3]->calls, (Calls{"setTouchNO", "setIsaniNO", "setTouchNO", "setIsaniNO"}));

    dragBy(420);  // back to the start: the page at 0 keeps idling
    EXPECT_EQ(actors[1]->calls, Calls{"doAnimation"});
    dragBy(-420);
    EXPECT_EQ(actors[3]->calls.back(), "setIsaniNO");
    dragBy(-420);  // pages at -1320 (recycled to 600), -840, -360, 120
    EXPECT_EQ(actors[3]->calls.back(), "doAnimation") << "a stopped page idles again when it comes back";
}

TEST_F(PanoramaTest, EffectSpritesGoWhenTheirPageStopsAndSurviveItsStart) {
    // Tags 4001 and 4002 mark effect sprites, and 1001 marks a creature.
    VXLayer* page = layer->bgly1_3();  // at 480: neither started nor stopped by a tap
    Ref<VXSprite> spray = VXSprite::spriteWithFile("kuang.png");
    Ref<ActorSprite> actingEffect = ActorSprite::node();
    Ref<ActorSprite> creature = ActorSprite::node();
    page->addChild(spray, 1, 4001);
    page->addChild(actingEffect, 1, 4002);
    page->addChild(creature, 1, 1001);

    dragBy(-420);  // the page enters the view
    EXPECT_EQ(spray->parent(), page) << "a plain effect sprite survives the start";
    EXPECT_EQ(actingEffect->calls, Calls{"doAnimation"});
    EXPECT_EQ(actingEffect->parent(), nullptr) << "an effect that answers the page interface goes once started";
    // The creature comes after the removed effect, so this line shows that removing a child while
    // walking the children skips no child.
    EXPECT_EQ(creature->calls, Calls{"doAnimation"}) << "removing a child skips none after it";

    Ref<VXSprite> ripple = VXSprite::spriteWithFile("kuang.png");
    page->addChild(ripple, 1, 4002);
    dragBy(420);
    // The page goes from 480 to 60, back to 480, then to 540, which is out of view.
    dragBy(60);  // the page is at 540: stopped
    EXPECT_EQ(spray->parent(), nullptr);
    EXPECT_EQ(ripple->parent(), nullptr);
    EXPECT_EQ(creature->parent(), page);
    // Stopping removes both plain effects and keeps the creature, which is told setTouchNO and
    // setIsaniNO.
    EXPECT_EQ(creature->calls, (Calls{"doAnimation", "setTouchNO", "setIsaniNO"}));
}

TEST_F(PanoramaTest, ARecycledPageLosesThePreviousPagesContentsAndKeepsItsOwnNodes) {
    VXLayer* page = layer->bgly1_4();
    Ref<VXSprite> creature = VXSprite::spriteWithFile("kuang.png");
    Ref<VXSprite> word = VXSprite::spriteWithFile("kuang.png");
    Ref<VXSprite> untagged = VXSprite::spriteWithFile("kuang.png");
    page->addChild(creature, 1, 1001);
    page->addChild(word, 10, 9001);
    page->addChild(untagged, 1);
    // bgly1_4 goes from 960 to 1440, which is past the end, so it is recycled to -480 and refilled
    // with page 15.
    dragBy(480);
    EXPECT_EQ(page->position().x, -480);
    EXPECT_EQ(pageOf(page), 15);
    EXPECT_EQ(creature->parent(), nullptr);
    EXPECT_EQ(word->parent(), nullptr);
    EXPECT_EQ(untagged->parent(), page);
    // The tagged creature and word are gone and the untagged sprite stays. The background is
    // replaced in place, so two children remain.
    EXPECT_EQ(page->childrenCount(), 2u) << "one background, the old one replaced";
}

struct MarkerCase {
    float total;
    float markerX;
};

TEST_F(PanoramaTest, TheMarkerSlidesToTheCellOfTheScrollTotalAfterEachTouch) {
    ASSERT_TRUE(layer->kuang());
    // 77 is cellX(4), the cell of a scroll total of 0 on a 480 window.
    EXPECT_EQ(layer->kuang()->position(), CGPointMake(77, 0));
    tap(CGPointMake(240, 160));
    EXPECT_EQ(layer->kuang()->numberOfRunningActions(), 0u) << "already on the cell of 0";

    // Cells sit at 8 + 23 * (n - 1): cell 3 is at 54, cell 5 at 100, cell 8 at 169 and cell 20 at
    // 445.
    const MarkerCase cases[] = {
        {100, 54},     // 100 > 200 * 480 / 1024
        {-150, 100},   // cell 5
        {1000, 445},   // cell 20
        {-1000, 169},  // cell 8: -2530 * 480 / 1024 < -1000 < -1710 * 480 / 1024
    };
    for (const MarkerCase& c : cases) {
        SCOPED_TRACE(c.total);
        scene()->removeChild(layer, true);
        layer = Scene1::node();
        scene()->addChild(layer);
        dragBy(c.total);
        // Halfway through the slide the marker is not yet there; 0.6 seconds more carries it past
        // the one-second slide.
        advance(0.5);
        EXPECT_NE(layer->kuang()->position().x, c.markerX) << "it slides over a second";
        advance(0.6);
        EXPECT_EQ(layer->kuang()->position(), CGPointMake(c.markerX, 0));
    }
}

TEST_F(PanoramaTest, TheStripCellsLineTheBottomEdgeAboveTheMarker) {
    int cells = 0;
    // Children run by z, then arrival, so counting the cells as they come also gives their order.
    for (VXNode* child : layer->children()->objects<VXNode>()) {
        if (child->zOrder() != Jindu::kCellZ) continue;
        ++cells;
        EXPECT_EQ(child->position(), CGPointMake(Jindu::cellX(cells), 0));
        EXPECT_EQ(shownImage(dynamic_cast<VXSprite*>(child)), "jdt_" + std::to_string(cells) + ".png");
    }
    EXPECT_EQ(cells, 20);
    EXPECT_EQ(layer->kuang()->zOrder(), Jindu::kMarkerZ);
    EXPECT_EQ(layer->kuang()->anchorPoint(), CGPointMake(0, 0));
}
}  // namespace

namespace {
TEST_F(PanoramaTest, GoingToACellShowsItsPageAndNeighboursAtOnce) {
    // Pages 3 to 6 are shown at once, with no drag and no animation. The scroll total is reset to
    // 0 and the marker slides to cellX(9) = 192.
    layer->gotoPage(9);  // page 4, even: the strip shifts by half a window
    std::vector<VXLayer*> p = pages();
    const float x[] = {-480, 0, 480, 960};
    const int page[] = {3, 4, 5, 6};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(p[i]->position(), CGPointMake(x[i], 0));
        EXPECT_EQ(pageOf(p[i]), page[i]);
    }
    const float stripX[] = {-720, -240, 240, 720};
    const int image[] = {8, 1, 2, 3};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(layer->getChildByTag(Scene1::kFirstStripTag + i)->position(), CGPointMake(stripX[i], 320));
        EXPECT_EQ(stripImageOf(Scene1::kFirstStripTag + i), image[i]);
    }
    EXPECT_EQ(layer->lIndex1(), 3);
    EXPECT_EQ(layer->rIndex1(), 6);
    // lIndex2 and rIndex2 are the strip pictures at the leftmost and rightmost pieces.
    EXPECT_EQ(layer->lIndex2(), 8);
    EXPECT_EQ(layer->rIndex2(), 3);
    EXPECT_EQ(layer->cx(), 0);
    advance(1.1);
    EXPECT_EQ(layer->kuang()->position(), CGPointMake(Jindu::cellX(9), 0));
}
}  // namespace

namespace {
/// Notes every banner request.
class RecordingBanner : public BannerService {
public:
    void setRootViewController(GameController*) override {}
    void removeADViewFrom(GameController*) override {}
    // Records each request as its size and its point cut to whole numbers, for comparing as text.
    void requestADViewWithSize(int size, CGPoint point) override {
        calls.push_back("request " + std::to_string(size) + " at " + std::to_string(static_cast<int>(point.x)) + "," +
                        std::to_string(static_cast<int>(point.y)));
    }
    void hideADView(bool hidden) override { calls.push_back(hidden ? "hide" : "show"); }
    std::vector<std::string> calls;
};

TEST_F(PanoramaTest, WhileOnStageTheLayerTakesTouchesAfterTheCreaturesAndShowsABanner) {
    scene()->removeChild(layer, true);
    RecordingBanner banner;
    setBannerService(&banner);
    // Clears the banner service at scope exit, even when an ASSERT returns early, so the
    // stack-held recorder is not left registered.
    struct Unregister {
        ~Unregister() { setBannerService(nullptr); }
    } unregister;
    layer = Scene1::node();
    scene()->addChild(layer);
    // The layer registers a targeted handler with priority 1 that swallows touches, and on stage
    // it asks for a size 0 banner at (80, -5).
    auto* handler = dynamic_cast<VXTargetedTouchHandler*>(VXTouchDispatcher::sharedDispatcher()->findHandler(layer));
    ASSERT_NE(handler, nullptr);
    EXPECT_EQ(handler->priority(), 1);
    EXPECT_TRUE(handler->swallowsTouches());
    EXPECT_EQ(banner.calls, Calls{"request 0 at 80,-5"});

    // Leaving the stage unregisters the handler and hides the banner.
    scene()->removeChild(layer, true);
    EXPECT_EQ(VXTouchDispatcher::sharedDispatcher()->findHandler(layer), nullptr);
    EXPECT_EQ(banner.calls, (Calls{"request 0 at 80,-5", "hide"}));
}
}  // namespace

namespace {
/// The title layer the running scene shows, or null.
MainScene* runningTitle() {
    // A title counts only when the running scene has exactly one child and that child is a
    // MainScene.
    VXScene* running = VXDirector::sharedDirector()->runningScene();
    if (!running || running->childrenCount() != 1) return nullptr;
    return dynamic_cast<MainScene*>(running->children()->objectAtIndex(0));
}

TEST_F(PanoramaTest, TheBackButtonEmptiesTheLayerAndReplacesTheSceneWithTheTitle) {
    // The layer is emptied at once, but the scene change takes effect only on the next frame.
    layer->gotoMainScene(nullptr);
    EXPECT_EQ(layer->childrenCount(), 0u);
    frame();
    MainScene* title = runningTitle();
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->delegate(), GameController::shareGameController());
    // The old layer no longer runs and no longer takes touches.
    EXPECT_FALSE(layer->isRunning());
    EXPECT_EQ(VXTouchDispatcher::sharedDispatcher()->findHandler(layer), nullptr);
}

class PanoramaButtonsTest : public PanoramaTest {
protected:
    void SetUp() override {
        PanoramaTest::SetUp();
        addImage("back.png", 44, 34);
        addImage("muiscon.png", 44, 34);
        // The factory records its three arguments and returns a plain image item, so the test can
        // find that item's parent menu.
        setMusicMenuFactory([this](const std::string& on, const std::string& off, const std::string& music) {
            musicArguments = on + " " + off + " " + music;
            musicSwitch = VXMenuItemImage::itemFromNormalImage(on, on);
            return Ref<VXMenuItem>(musicSwitch.get());
        });
        // The layer built by the base SetUp was made before the factory was installed, so it is
        // rebuilt.
        scene()->removeChild(layer, true);
        layer = Scene1::node();
        scene()->addChild(layer);
    }
    void TearDown() override {
        // Removes the factory so later tests build the music switch without it.
        setMusicMenuFactory(nullptr);
        PanoramaTest::TearDown();
    }
    std::string musicArguments;
    Ref<VXMenuItemImage> musicSwitch;
};

TEST_F(PanoramaButtonsTest, TheShellsMusicSwitchStandsInItsOwnMenuAtTheTopRight) {
    EXPECT_EQ(musicArguments, "muiscon.png muiscoff.png gameBg.mp3");
    ASSERT_TRUE(musicSwitch);
    auto* menu = dynamic_cast<VXMenu*>(musicSwitch->parent());
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->parent(), layer.get());
    EXPECT_EQ(menu->childrenCount(), 1u);
    EXPECT_EQ(menu->zOrder(), 200);
    // Design point (964, 730) scales to (451.875, 304.1667).
    EXPECT_EQ(menu->position(), CGPointMake(480 * 964 / 1024.0f, 320 * 730 / 768.0f));
}

TEST_F(PanoramaButtonsTest, TappingTheBackButtonGoesToTheTitle) {
    // Design point (60, 730) scales to (28.125, 304.1667), which is where the back button stands.
    tap(CGPointMake(480 * 60 / 1024.0f, 320 * 730 / 768.0f));
    EXPECT_EQ(layer->childrenCount(), 0u);
    // The title appears only after the next frame carries out the scene change.
    frame();
    EXPECT_NE(runningTitle(), nullptr);
}
}  // namespace
