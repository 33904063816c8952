#pragma once
// The play layer: an endless panorama of sixteen painted pages dragged with one finger. Four page
// layers in a ring are recycled as they scroll out, a middle strip of eight images follows at half
// speed in front of a fixed sky, and a progress strip marks where the child is. A back button
// returns to the title scene and a music switch turns the music on and off.
#include "engine/core/VXLayer.h"
#include "game/Jindu.h"

#include <array>

class VXMenuItem;
class VXScene;
class VXSprite;

class Scene1 : public VXLayer, public JinduBtnDelegate {
public:
    VX_NODE_FACTORY(Scene1)

    static constexpr int kPageCount = 16;
    static constexpr int kStripImageCount = 8;
    static constexpr float kRecycleBeyond = 960;   // a page layer or strip piece further out is reused
    static constexpr float kScrollPeriod = 7680;   // the scroll total is reset to 0 at +-16 pages
    static constexpr int kBackgroundTag = 998;     // the page background inside a page layer
    static constexpr int kSkyTag = 301;
    static constexpr int kFirstStripTag = 201;     // strip pieces 201 to 204
    static constexpr int kEffectTags[2] = {4001, 4002};  // effect sprites a page stop removes

    /// A new scene holding a new play layer.
    static Ref<VXScene> shareScene();
    /// Pages 16, 1, 2, 3 at -480, 0, 480 and 960, the strip, the sky, the progress strip, the back
    /// button and the music switch; false when the layer cannot be made.
    bool init() override;

    /// Makes the four page layers in ring order, each with its background and its page's contents.
    void createBg1();
    /// Makes the four middle-strip pieces (images 7, 8, 1, 2).
    void createBg2();
    /// Makes the fixed sky.
    void createBg3();
    /// Gives layer the contents of page (1 to 16): drops the textures only the cache holds, then
    /// removes the previous page's creatures, words and effect sprites by their tags. The page
    /// background (tag 998) is the caller's.
    void createBg(int page, VXNode* layer);
    /// Removes layer's first child tagged tag, its actions stopped, with cleanup; nothing when none.
    void cleanup(VXNode* layer, int tag);
    using VXLayer::cleanup;

    /// Registers the layer for single touches at priority 1, swallowing, after the base class.
    void onEnter() override;
    /// Asks the shell for a banner once the scene is on screen.
    void onEnterTransitionDidFinish() override;
    /// Unregisters from the touch dispatcher and hides the banner before the base class.
    void onExit() override;

    /// Claims every touch.
    bool vxTouchBegan(UITouch* touch, UIEvent* event) override;
    /// Scrolls by the touch's horizontal move in the view's own coordinates.
    void vxTouchMoved(UITouch* touch, UIEvent* event) override;
    /// The marker update, then the recycling of the page layers and of the strip.
    void vxTouchEnded(UITouch* touch, UIEvent* event) override;

    /// Adds dx to the scroll total (reset to 0 once it reaches +-7680), moves the page layers by dx
    /// and the strip pieces by dx / 2 at the window's top.
    void scrollBy(float dx);
    /// Reuses each page layer that lies beyond +-960 for the page on the other end of the ring,
    /// then starts the pages in view and stops the ones out of it.
    void bgMove1();
    /// Reuses each strip piece that lies beyond +-960 for the image on the other end of its ring.
    void bgMove2();
    /// Starts the idle loops of the page's children that are not idling; effect sprites among
    /// them that answer the page interface go.
    void startActionByLayer(VXNode* layer);
    /// Stops every child of the page, clears its tap and idle flags, removes the effect sprites and
    /// drops the textures only the cache still holds.
    void stopActionByLayer(VXNode* layer);
    /// The back button: empties this layer and replaces the running scene with a new title scene
    /// whose delegate is the game controller.
    void gotoMainScene(Object* sender);

    /// Slides the marker (in 1 s) to the cell of the scroll total, unless it is already there.
    void jindutyid();
    /// The page a progress cell pictures; 1 outside 1 to 20.
    int getPage(int cell);
    /// Shows the page of cell at once: the marker slides to the cell, the page layers get the
    /// backgrounds of that page and its neighbours, the strip follows. Creatures are not rebuilt.
    void gotoPage(int cell) override;

    VXLayer* bgly1_1() const { return bgly1_1_.get(); }
    void setBgly1_1(VXLayer* layer) { bgly1_1_ = layer; }
    VXLayer* bgly1_2() const { return bgly1_2_.get(); }
    void setBgly1_2(VXLayer* layer) { bgly1_2_ = layer; }
    VXLayer* bgly1_3() const { return bgly1_3_.get(); }
    void setBgly1_3(VXLayer* layer) { bgly1_3_ = layer; }
    VXLayer* bgly1_4() const { return bgly1_4_.get(); }
    void setBgly1_4(VXLayer* layer) { bgly1_4_ = layer; }
    VXSprite* kuang() const { return kuang_.get(); }
    void setKuang(VXSprite* marker);
    int lIndex1() const { return lIndex1_; }
    int rIndex1() const { return rIndex1_; }
    int lIndex2() const { return lIndex2_; }
    int rIndex2() const { return rIndex2_; }
    float cx() const { return cx_; }


private:
    /// The page layers in ring order.
    std::array<VXLayer*, 4> ring() const;
    /// Replaces layer's background (tag 998) with "bg1_<page>.png".
    static void setPageBackground(VXNode* layer, int page);
    /// A new page layer at (x, 0) showing page, added at z 100 and filled.
    Ref<VXLayer> addPage(int page, float x);
    /// The strip piece tagged tag (201 to 204); null when its image was missing.
    VXNode* stripPiece(int tag) const;
    /// Gives a strip piece the texture of "bg2_<image>.png".
    static void setStripImage(VXNode* piece, int image);
    /// Moves each page layer beyond +960 to the left end of the ring with the page before the
    /// leftmost, and each beyond -960 to the right end with the page after the rightmost.
    void recyclePages();
    /// Gives layer page's background at (x, 0), then its contents.
    void showPage(VXNode* layer, int page, float x);
    /// The strip piece furthest right (or left); null when every piece is missing.
    VXNode* outermostStripPiece(bool right) const;
    /// The tag of the piece step places further round the strip's ring.
    static int stripNeighbour(int tag, int step);
    /// The back button and the shell's music switch, each in a menu of its own; a missing picture
    /// (or a shell without a music switch) leaves its button out.
    void addButtons();
    /// Adds item alone in a menu at position; nothing for a null item.
    void addButton(VXMenuItem* item, CGPoint position);

    Ref<VXLayer> bgly1_1_, bgly1_2_, bgly1_3_, bgly1_4_;  // the page layers, in ring order
    int lIndex1_ = 0;         // page (1-16) of the leftmost page layer
    int rIndex1_ = 0;         // page of the rightmost page layer
    int lIndex2_ = 0;         // image (1-8) of the leftmost strip piece
    int rIndex2_ = 0;         // image of the rightmost strip piece
    Ref<VXSprite> kuang_;     // the progress marker
    float cx_ = 0;            // scroll total in points, reset at +-7680
};
