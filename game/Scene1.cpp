/*
 * Builds and drives the play layer: init lays out four page layers, the half-speed strip, the sky,
 * the progress marker and two buttons. Touch moves feed scrollBy, which shifts the page ring and
 * the strip and keeps a scroll total in cx_. When the touch ends, that total places the marker,
 * then recycling runs for pages and strip pieces. lIndex1_/rIndex1_ and lIndex2_/rIndex2_ hold the
 * page and image at each end of the two rings, and recycling and gotoPage must keep them in step
 * with the layers' positions.
 */
#include "game/Scene1.h"

#include "engine/core/VXActionProperty.h"
#include "engine/core/VXDirector.h"
#include "engine/core/VXMenu.h"
#include "engine/core/VXMenuItem.h"
#include "engine/core/VXScene.h"
#include "engine/core/VXSprite.h"
#include "engine/core/VXTextureCache.h"
#include "engine/core/VXTouchDispatcher.h"
#include "game/GameController.h"
#include "game/MainScene.h"
#include "game/PageActor.h"
#include "game/PageContents.h"
#include "game/ShellServices.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {
// Page layers (100) lie above the strip (80), which lies above the sky (40); the menus sit on top
// at 200.
constexpr int kPageZ = 100;
constexpr int kStripZ = 80;
constexpr int kSkyZ = 40;
constexpr int kButtonZ = 200;
constexpr int kTouchPriority = 1;  // after the creatures and words (0), which let touches pass on
constexpr float kMarkerSeconds = 1.0f;
constexpr int kMaxRecycles = 16;   // per side and touch: a whole ring dragged past in one touch

CGSize winSize() { return VXDirector::sharedDirector()->winSize(); }

/// n brought into 1 to count, counting on around the ring.
int wrapInto(int n, int count) { return ((n - 1) % count + count) % count + 1; }

/// The x of a node; 0 for a missing one.
float xOf(const VXNode* node) { return node ? node->position().x : 0; }

// node must be non-null; only the two effect tags count.
bool isEffectSprite(const VXNode* node) {
    return node->tag() == Scene1::kEffectTags[0] || node->tag() == Scene1::kEffectTags[1];
}

/// The children of layer, each held for the walk so that removals during it skip none.
std::vector<Ref<VXNode>> childrenOf(VXNode* layer) {
    std::vector<Ref<VXNode>> nodes;
    // A layer without children has no children array, so the walk is skipped and the result is
    // empty.
    if (layer->children()) {
        for (VXNode* child : layer->children()->objects<VXNode>()) nodes.emplace_back(child);
    }
    return nodes;
}

/// A sprite of file hung from its top-left corner at (x, y), added at z with tag; null when missing.
Ref<VXSprite> addTopLeft(VXNode* parent, const std::string& file, float x, float y, int z, int tag) {
    Ref<VXSprite> sprite = VXSprite::spriteWithFile(file);
    if (!sprite) return sprite;
    // Anchor (0, 1) makes (x, y) the top-left corner, so y = 320 hangs the sprite down from the
    // top.
    sprite->setAnchorPoint(CGPointMake(0, 1));
    sprite->setPosition(CGPointMake(x, y));
    parent->addChild(sprite, z, tag);
    return sprite;
}

std::string pageFile(int page) { return "bg1_" + std::to_string(page) + ".png"; }
std::string stripFile(int image) { return "bg2_" + std::to_string(image) + ".png"; }
}  // namespace

Ref<VXScene> Scene1::shareScene() {
    Ref<VXScene> scene = VXScene::node();
    Ref<Scene1> layer = Scene1::node();
    // If the layer cannot be made, the scene is returned empty; a null scene is returned as is.
    if (scene && layer) scene->addChild(layer);
    return scene;
}

bool Scene1::init() {
    if (!VXLayer::init()) return false;
    // These ends match what createBg1 and createBg2 build: pages 16..3 and strip images 7..2.
    lIndex1_ = kPageCount;
    rIndex1_ = 3;
    lIndex2_ = 7;
    rIndex2_ = 2;
    createBg1();
    createBg2();
    createBg3();
    // The progress strip is added to this layer and its marker kept for jindutyid and gotoPage.
    setKuang(Jindu::addStrip(this));
    cx_ = 0;
    addButtons();
    return true;
}

void Scene1::setKuang(VXSprite* marker) { kuang_ = marker; }

void Scene1::createBg1() {
    // One 480-point width apart, so page 1 at 0 fills the screen and page 16 waits to its left.
    bgly1_1_ = addPage(16, -480);
    bgly1_2_ = addPage(1, 0);
    bgly1_3_ = addPage(2, 480);
    bgly1_4_ = addPage(3, 960);
}

Ref<VXLayer> Scene1::addPage(int page, float x) {
    Ref<VXLayer> layer = VXLayer::node();
    setPageBackground(layer, page);
    layer->setPosition(CGPointMake(x, 0));
    addChild(layer, kPageZ);
    createBg(page, layer);
    return layer;
}

void Scene1::createBg2() {
    constexpr int images[] = {7, 8, 1, 2};
    for (int i = 0; i < 4; ++i) {
        // Pieces land at x = -480, 0, 480, 960 with tags 201 to 204, so tag order is also
        // left-to-right ring order.
        addTopLeft(this, stripFile(images[i]), -480.0f + 480.0f * static_cast<float>(i), 320, kStripZ,
                   kFirstStripTag + i);
    }
}

void Scene1::createBg3() { addTopLeft(this, "bg3_1.png", 0, 320, kSkyZ, kSkyTag); }

void Scene1::createBg(int page, VXNode* layer) { PageContents::fillPage(page, layer); }

void Scene1::cleanup(VXNode* layer, int tag) { PageContents::cleanup(layer, tag); }

void Scene1::setPageBackground(VXNode* layer, int page) {
    // The old background is removed first; if the new image is missing, the layer is left with
    // none.
    layer->removeChildByTag(kBackgroundTag, true);
    Ref<VXSprite> background = VXSprite::spriteWithFile(pageFile(page));
    if (!background) return;
    // Anchored bottom-left at (0, 0), the background starts at the layer's origin, and z 1 keeps
    // it inside the layer's own ordering.
    background->setAnchorPoint(CGPointMake(0, 0));
    background->setPosition(CGPointMake(0, 0));
    layer->addChild(background, 1, kBackgroundTag);
}

void Scene1::onEnter() {
    VXLayer::onEnter();
    // Swallowing at priority 1 means touches the creatures and words pass on reach this layer and
    // go no further.
    VXTouchDispatcher::sharedDispatcher()->addTargetedDelegate(this, kTouchPriority, true);
}

void Scene1::onEnterTransitionDidFinish() {
    VXLayer::onEnterTransitionDidFinish();
    bannerService().requestADViewWithSize(0, CGPointMake(80, -5));
}

void Scene1::onExit() {
    VXTouchDispatcher::sharedDispatcher()->removeDelegate(this);
    bannerService().hideADView(true);
    VXLayer::onExit();
}

bool Scene1::vxTouchBegan(UITouch*, UIEvent*) { return true; }

void Scene1::vxTouchMoved(UITouch* touch, UIEvent*) {
    // A drag to the right gives a positive dx and moves the panorama right.
    float dx = touch->locationInView(touch->view()).x - touch->previousLocationInView(touch->view()).x;
    scrollBy(dx);
}

void Scene1::vxTouchEnded(UITouch*, UIEvent*) {
    jindutyid();
    bgMove1();
    bgMove2();
}

void Scene1::scrollBy(float dx) {
    cx_ += dx;
    // The total only drives the marker. Example: 7600 + 100 = 7700 ≥ 7680 → 0, while the layers
    // keep their positions.
    if (cx_ >= kScrollPeriod) cx_ = 0;
    if (cx_ <= -kScrollPeriod) cx_ = 0;
    for (VXLayer* layer : ring()) layer->setPosition(CGPointMake(layer->position().x + dx, 0));
    float h = winSize().height;
    for (int tag = kFirstStripTag; tag < kFirstStripTag + 4; ++tag) {
        VXNode* piece = stripPiece(tag);
        if (!piece) continue;
        // Half the finger's move: dx = 10 shifts each piece 5. Each piece's y is pinned to the
        // window's top.
        double x = static_cast<double>(piece->position().x) + static_cast<double>(dx) * 0.5;
        piece->setPosition(CGPointMake(static_cast<float>(x), h));
    }
}

std::array<VXLayer*, 4> Scene1::ring() const {
    return {bgly1_1_.get(), bgly1_2_.get(), bgly1_3_.get(), bgly1_4_.get()};
}

void Scene1::bgMove1() {
    // Recycling comes first, so a reused layer is judged at its new x.
    recyclePages();
    for (VXLayer* layer : ring()) {
        float x = layer->position().x;
        // Only layers strictly inside (-480, 480) start; one exactly at ±480 is neither started
        // nor stopped.
        if (x > -480 && x < 480) startActionByLayer(layer);
    }
    for (VXLayer* layer : ring()) {
        float x = layer->position().x;
        if (x > 480 || x < -480) stopActionByLayer(layer);
    }
}

// A finger on the screen moves the ring by at most one window width per touch, so at most one
// layer lies beyond the edges, and each lands beside its ring neighbour. A mouse dragged past the
// window's edge can push several out: they are taken from the far end first, so that each one's
// neighbour is already in place when it is read. A touch that dragged more than a whole ring
// (sixteen recycles) leaves the rest to the next touch.
void Scene1::recyclePages() {
    std::array<VXLayer*, 4> layers = ring();
    auto byX = [](const VXLayer* a, const VXLayer* b) { return a->position().x < b->position().x; };
    float w = winSize().width;
    for (int n = 0; n < kMaxRecycles; ++n) {
        auto right = std::max_element(layers.begin(), layers.end(), byX);
        // A layer at exactly 960 stays. Example: a drag of +1 from the start puts index 3 at 961,
        // and it is moved.
        if ((*right)->position().x <= kRecycleBeyond) break;
        size_t i = static_cast<size_t>(right - layers.begin());
        // The page before the leftmost, wrapping 1 → 16. From the start, page 15 replaces page 3
        // and rIndex1_ drops to 2.
        int page = lIndex1_ - 1 < 1 ? kPageCount : lIndex1_ - 1;
        lIndex1_ = page;
        if (--rIndex1_ < 1) rIndex1_ = kPageCount;
        // The ring successor (i + 1) % 4 is the current leftmost, so the moved layer lands one
        // width left of it: -479 - 480 = -959.
        showPage(layers[i], page, layers[(i + 1) % 4]->position().x - w);
    }
    for (int n = 0; n < kMaxRecycles; ++n) {
        auto left = std::min_element(layers.begin(), layers.end(), byX);
        if ((*left)->position().x >= -kRecycleBeyond) break;
        size_t i = static_cast<size_t>(left - layers.begin());
        // The page after the rightmost, wrapping 16 → 1. From the start, the page-16 layer becomes
        // page 4 and lIndex1_ wraps to 1.
        int page = rIndex1_ + 1 > kPageCount ? 1 : rIndex1_ + 1;
        rIndex1_ = page;
        if (++lIndex1_ > kPageCount) lIndex1_ = 1;
        // (i + 3) % 4 is the ring predecessor, the current rightmost.
        showPage(layers[i], page, layers[(i + 3) % 4]->position().x + w);
    }
}

void Scene1::showPage(VXNode* layer, int page, float x) {
    setPageBackground(layer, page);
    layer->setPosition(CGPointMake(x, 0));
    createBg(page, layer);
}

VXNode* Scene1::stripPiece(int tag) const { return getChildByTag(tag); }

void Scene1::setStripImage(VXNode* piece, int image) {
    // A piece that is not a sprite is left unchanged.
    auto* sprite = dynamic_cast<VXSprite*>(piece);
    if (!sprite) return;
    sprite->setTexture(VXTextureCache::sharedTextureCache()->addImage(stripFile(image)));
}

// The pieces are recycled like the page layers (see recyclePages).
void Scene1::bgMove2() {
    CGSize win = winSize();
    for (int n = 0; n < kMaxRecycles; ++n) {
        VXNode* piece = outermostStripPiece(true);
        if (!piece || piece->position().x <= kRecycleBeyond) break;
        lIndex2_ = lIndex2_ - 1 <= 0 ? kStripImageCount : lIndex2_ - 1;
        if (--rIndex2_ <= 0) rIndex2_ = kStripImageCount;
        setStripImage(piece, lIndex2_);
        // A missing neighbour reads as x 0. Example: 204 at 961 goes beside 201, and with lIndex2_
        // 7 → 6 it shows image 6.
        piece->setPosition(CGPointMake(xOf(stripPiece(stripNeighbour(piece->tag(), 1))) - win.width, win.height));
    }
    for (int n = 0; n < kMaxRecycles; ++n) {
        VXNode* piece = outermostStripPiece(false);
        if (!piece || piece->position().x >= -kRecycleBeyond) break;
        rIndex2_ = rIndex2_ + 1 > kStripImageCount ? 1 : rIndex2_ + 1;
        if (++lIndex2_ > kStripImageCount) lIndex2_ = 1;
        setStripImage(piece, rIndex2_);
        piece->setPosition(CGPointMake(xOf(stripPiece(stripNeighbour(piece->tag(), 3))) + win.width, win.height));
    }
}

VXNode* Scene1::outermostStripPiece(bool right) const {
    VXNode* outermost = nullptr;
    for (int tag = kFirstStripTag; tag < kFirstStripTag + 4; ++tag) {
        VXNode* piece = stripPiece(tag);
        if (!piece) continue;
        float x = piece->position().x;
        // Ties keep the lower tag, since only a strictly further x replaces the pick.
        if (!outermost || (right ? x > outermost->position().x : x < outermost->position().x)) outermost = piece;
    }
    return outermost;
}

// Example: stripNeighbour(204, 1) = 201 and stripNeighbour(201, 3) = 204; step is used as a
// non-negative offset.
int Scene1::stripNeighbour(int tag, int step) { return kFirstStripTag + (tag - kFirstStripTag + step) % 4; }

void Scene1::startActionByLayer(VXNode* layer) {
    for (const Ref<VXNode>& child : childrenOf(layer)) {
        auto* actor = dynamic_cast<PageIdleActor*>(child.get());
        // Children already animating are skipped, so a repeated start does not restart their
        // loops.
        if (!actor || actor->getIsani()) continue;
        actor->doAnimation();
        // Only children that just started their idle loop reach this removal.
        if (isEffectSprite(child)) child->removeFromParentAndCleanup(true);
    }
}

void Scene1::stopActionByLayer(VXNode* layer) {
    for (const Ref<VXNode>& child : childrenOf(layer)) {
        child->stopAllActions();
        if (auto* touchActor = dynamic_cast<PageTouchActor*>(child.get())) touchActor->setTouchNO();
        // Clearing the idle flag lets the next startActionByLayer run the loop again.
        if (auto* idleActor = dynamic_cast<PageIdleActor*>(child.get())) idleActor->setIsaniNO();
        if (isEffectSprite(child)) child->removeFromParentAndCleanup(true);
    }
    // Runs after the removals, so the removed sprites' textures can be freed.
    VXTextureCache::sharedTextureCache()->removeUnusedTextures();
}

void Scene1::gotoMainScene(Object*) {
    Ref<Scene1> self(this);  // the button being pressed goes with the children
    // The menus go too, including the back button now calling this.
    removeAllChildrenWithCleanup(true);
    // The panorama's pictures go before the title's are loaded, so the two sets are never held at once.
    VXTextureCache::sharedTextureCache()->removeUnusedTextures();
    // A new title whose delegate is the game controller of the moment.
    Ref<VXScene> scene = MainScene::sceneWithDelegate(GameController::shareGameController());
    // With no scene made, nothing is replaced and this layer stays empty.
    if (scene) VXDirector::sharedDirector()->replaceScene(scene);
}


void Scene1::jindutyid() {
    if (!kuang_) return;
    float m = kuang_->position().x;
    int cell = Jindu::cellForScroll(cx_, winSize().width);
    // Cell 0 means the total maps to no cell, and the marker stays put.
    if (cell == 0) return;
    float target = Jindu::cellX(cell);
    if (m == target) return;
    kuang_->runAction(VXMoveTo::actionWithDuration(kMarkerSeconds, CGPointMake(target, 0)));
}

int Scene1::getPage(int cell) { return Jindu::pageForCell(cell); }

void Scene1::gotoPage(int cell) {
    int page = getPage(cell);
    // Cells outside 1 to kCellCount leave the marker where it is.
    if (kuang_ && cell >= 1 && cell <= Jindu::kCellCount) {
        kuang_->runAction(VXMoveTo::actionWithDuration(kMarkerSeconds, CGPointMake(Jindu::cellX(cell), 0)));
    }
    CGSize win = winSize();
    std::array<VXLayer*, 4> layers = ring();
    for (int i = 0; i < 4; ++i) {
        // Pages page-1 to page+2 at -w, 0, w, 2w. wrapInto(0, 16) = 16 and wrapInto(17, 16) = 1,
        // so page 1 gives 16, 1, 2, 3 as at init.
        setPageBackground(layers[static_cast<size_t>(i)], wrapInto(page - 1 + i, kPageCount));
        layers[static_cast<size_t>(i)]->setPosition(CGPointMake(win.width * static_cast<float>(i - 1), 0));
    }
    // Each strip image spans two pages, since the strip moves at half speed. Pages 1 and 2 give f
    // = 1, page 3 gives f = 2.
    int f = static_cast<int>(std::ceil(page * 0.5));
    // An even page shifts the strip half a width left. Page 2 shows images 7, 8, 1, 2 at -720,
    // -240, 240, 720 with w = 480.
    float first = page % 2 == 1 ? -win.width : -1.5f * win.width;
    for (int i = 0; i < 4; ++i) {
        VXNode* piece = stripPiece(kFirstStripTag + i);
        if (!piece) continue;
        setStripImage(piece, wrapInto(f - 2 + i, kStripImageCount));
        piece->setPosition(CGPointMake(first + win.width * static_cast<float>(i), win.height));
    }
    // For page 1 these give 16, 3, 7, 2, the same ends init sets.
    lIndex1_ = wrapInto(page - 1, kPageCount);
    rIndex1_ = wrapInto(page + 2, kPageCount);
    lIndex2_ = wrapInto(f - 2, kStripImageCount);
    rIndex2_ = wrapInto(f + 1, kStripImageCount);
}

void Scene1::addButtons() {
    CGSize win = winSize();
    Ref<VXMenuItemImage> back = VXMenuItemImage::itemFromNormalImage("back.png", "back.png", "back.png", this,
                                                                     menu_selector(&Scene1::gotoMainScene));
    // Positions are scaled from a 1024 × 768 design. On 480 × 320, back sits at (28.125, 304.17)
    // and music at x 451.875.
    addButton(back, CGPointMake(win.width * 60 / 1024, win.height * 730 / 768));
    Ref<VXMenuItem> music = makeMusicMenu("muiscon.png", "muiscoff.png", "gameBg.mp3");
    addButton(music, CGPointMake(win.width * 964 / 1024, win.height * 730 / 768));
}

void Scene1::addButton(VXMenuItem* item, CGPoint position) {
    if (!item) return;
    // Each item gets its own menu, so each can be placed on its own; a failed menu drops just that
    // button.
    Ref<VXMenu> menu = VXMenu::menuWithItems({item});
    if (!menu) return;
    menu->setPosition(position);
    addChild(menu, kButtonZ);
}
