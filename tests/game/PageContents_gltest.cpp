/*
 * Tests PageContents::fillPage and PageContents::cleanup on one layer that is not part of any
 * scene, in a scratch bundle holding the manifest's pictures as 16 by 16 images. Each test writes
 * the pictures it needs with addPictures and fills one or more pages into the same layer. It then
 * reads back child tags, positions, z orders, shown images, running actions, cached textures and
 * partner links. A fill has to clear what the previous fill left, so the refill tests check both
 * the nodes that leave and the nodes that arrive.
 */
#include "game/PageContents.h"

#include "engine/core/VXActionInterval.h"
#include "engine/core/VXActionManager.h"
#include "engine/core/VXLayer.h"
#include "engine/core/VXScene.h"
#include "engine/core/VXSprite.h"
#include "engine/core/VXTextureCache.h"
#include "game/Word.h"
#include "game/creatures/Feichong.h"
#include "game/creatures/Hema.h"
#include "game/creatures/Qie.h"
#include "game/creatures/Qingwa.h"
#include "platform/Bundle.h"
#include "tests/support/GameFixture.h"
#include "tests/support/ManifestNames.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {
// Copies the text's characters into a byte vector, which is the form the bundle writer takes; no
// terminator is added.
std::vector<uint8_t> bytes(const std::string& text) { return {text.begin(), text.end()}; }

// The tags of layer's children in their order (z, then arrival).
std::vector<int> childTags(VXNode* layer) {
    // Filled in child order, so a test compares z order and arrival order in one vector
    // comparison.
    std::vector<int> tags;
    // A layer that never had a child can have no children array, so the loop is guarded; the
    // result is then empty, which is also what pages that add nothing expect.
    if (layer->children())
        for (VXNode* child : layer->children()->objects<VXNode>()) tags.push_back(child->tag());
    return tags;
}

// A bundle with the English word suffix and every page picture of the manifest (small canvases
// keep it quick), except the names a test leaves out; a page layer outside the scene.
class PageContentsTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        // The strings table gives the key "suffix" the value en. With English preferred on the
        // next line, word pictures resolve to names such as e_en.png and nainiu_en.png.
        bundle.write("en.lproj/Localizable.strings", bytes("\"suffix\" = \"en\";"));
        Bundle::mainBundle().setPreferredLanguages({"en"});
        // A fresh layer for each test, so no node from an earlier test's fills is still among its
        // children.
        layer = VXLayer::node();
    }
    void TearDown() override {
        // The layer is released before the base fixture tears down.
        layer = nullptr;
        GameTest::TearDown();
    }

    /// Writes the manifest's pictures except `without`, each 16 x 16 points.
    void addPictures(const std::vector<std::string>& without = {}) {
        // Only image entries are written. A name listed in `without` is skipped, so the bundle
        // lacks exactly those files, and the missing-image test relies on that.
        for (const ManifestName& entry : manifestNames())
            if (entry.kind == "image" && std::find(without.begin(), without.end(), entry.name) == without.end())
                addImage(entry.name, 16, 16);
    }

    Ref<VXLayer> layer;
};
}  // namespace

TEST_F(PageContentsTest, EveryPageAddsItsNodesInOrderWithTheirZ) {
    addPictures();
    struct Case {
        int page;
        std::vector<int> tags;  // children in order: by z, then as added
    };
    // Pages 0, 13, 14 and 17 add nothing. Page 16 lists 1012 before 1011, so the order comes from
    // z and arrival, not from tag numbers.
    const std::vector<Case> cases = {
        {0, {}},
        {1, {1001, 1002, 1003, 9001, 9002}},
        {2, {1001, 1031, 1032, 9001}},
        {3, {1201, 1202, 1203, 1101, 1102, 9001, 9002}},
        {4, {1001, 1002, 9001, 9002}},
        {5, {1001, 9001}},
        {6, {1001, 1002, 9001}},
        {7, {1001, 9001}},
        {8, {1021, 1002, 1022, 7001, 9001, 9002}},
        {9, {1001, 6004, 6005, 6001, 6003, 6002, 9001}},
        {10, {1001, 1002, 9001}},
        {11, {5001, 5002, 5003, 5004, 5005, 5006, 5007, 1001, 9001}},
        {12, {1001, 3001, 9001}},
        {13, {}},
        {14, {}},
        {15, {1001, 1301, 1003, 9001}},
        {16, {1012, 1011, 1013, 1014, 9001, 9002, 9003}},
        {17, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.page);
        // The same layer is filled each time, so every row also proves that the previous page's
        // children were removed.
        PageContents::fillPage(c.page, layer);
        EXPECT_EQ(childTags(layer), c.tags);
    }
}

TEST_F(PageContentsTest, NodesSitAtTheirDesignPointsOnA480By320Window) {
    addPictures();
    struct Case {
        int page, tag;
        float x, y;
        int z;
        std::string image;  // what the node shows
    };
    // Positions are design points on a 1024 by 768 canvas scaled to 480 by 320. For example, x 550
    // * 480 / 1024 = 257.8125, y 300 * 320 / 768 = 125, and y 410 * 320 / 768 = 170.8333.
    const std::vector<Case> cases = {
        {1, 1001, 257.8125f, 125, 1, "gzhu1.png"},
        {1, 9002, 421.875f, 170.8333f, 10, "e_en.png"},
        {3, 1203, -16.40625f, 183.3333f, 1, "niuqian.png"},  // the front cow zone overhangs the page
        {3, 9001, 32.8125f, 241.6667f, 10, "nainiu_en.png"},
        {7, 1001, 185.15625f, 145.8333f, 2, "daxiang1.png"},
        {8, 1002, 93.75f, 70.8333f, 1, "heye.png"},
        {9, 6004, 168.75f, 66.6667f, 1, "eyudan3_1.png"},
        {11, 1001, 257.8125f, 125, 4, "konglong1.png"},
        {12, 3001, 295.3125f, 120.8333f, 1, "dianji.png"},
        {15, 1001, 187.5f, 125, 1, "mqie1.png"},
        {15, 1301, 271.875f, 125, 1, "pqie1.png"},
        {15, 1003, 351.5625f, 125, 1, "sqie1.png"},
        {16, 9003, 440.625f, 108.3333f, 10, "laoshu_en.png"},
    };
    // Holds the page last filled, so consecutive rows of the same page share one fill. It starts
    // at 0, which no row uses, so the first row always fills.
    int filled = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "page " << c.page << " tag " << c.tag);
        if (c.page != filled) PageContents::fillPage(filled = c.page, layer);
        // The cast gives null for a missing tag or a non-sprite child, and ASSERT_TRUE stops the
        // row before it is dereferenced.
        auto* node = dynamic_cast<VXSprite*>(layer->getChildByTag(c.tag));
        ASSERT_TRUE(node);
        EXPECT_FLOAT_EQ(node->position().x, c.x);
        // y is compared within a tolerance because the expected values are rounded thirds that
        // come from the 320 / 768 scale.
        EXPECT_NEAR(node->position().y, c.y, 1e-3);
        EXPECT_EQ(node->zOrder(), c.z);
        EXPECT_EQ(shownImage(node), c.image);
    }
    // The egg of the third kind stands on its bottom edge; the others keep the centre anchor.
    PageContents::fillPage(9, layer);
    // Anchor y 0 puts the node's bottom edge at its position; 6005 keeps the default 0.5.
    EXPECT_EQ(layer->getChildByTag(6004)->anchorPoint().y, 0);
    EXPECT_EQ(layer->getChildByTag(6005)->anchorPoint().y, 0.5f);
}

TEST_F(PageContentsTest, RefillingAPageLeavesNoneOfTheOldNodes) {
    addPictures();
    // Tag 998 is not one of the tags a fill clears, so this sprite must outlive both fills.
    auto background = VXSprite::spriteWithFile("bg1_11.png");
    layer->addChild(background, 1, 998);
    PageContents::fillPage(11, layer);
    // References are kept so the removed nodes can still be inspected after the layer lets go of
    // them.
    std::vector<Ref<VXNode>> old;
    for (VXNode* child : layer->children()->objects<VXNode>())
        if (child != background.get()) old.emplace_back(child);
    // Nine: every child page 11 adds.
    ASSERT_EQ(old.size(), 9u);
    // A long action on each node lets the test see that cleanup also stops actions, not only
    // detaches nodes.
    for (VXNode* node : old) node->runAction(VXActionInterval::actionWithDuration(10));

    PageContents::fillPage(3, layer);
    for (VXNode* node : old) {
        EXPECT_FALSE(node->parent());
        EXPECT_EQ(VXActionManager::sharedManager()->numberOfRunningActionsInTarget(node), 0u);
    }
    // 998 leads the list because it arrived before any of page 3's nodes.
    EXPECT_EQ(childTags(layer), (std::vector<int>{998, 1201, 1202, 1203, 1101, 1102, 9001, 9002}));
}

TEST_F(PageContentsTest, TexturesOfTheReplacedPageStayCachedUntilTheNextFill) {
    addPictures();
    VXTextureCache* cache = VXTextureCache::sharedTextureCache();
    PageContents::fillPage(11, layer);
    // The frame lets go of the removed page 11 nodes that were still held outside the layer.
    frame();  // nothing but the layer holds the page's nodes now
    PageContents::fillPage(3, layer);
    // Right after the first refill, konglong1.png is still cached, because page 11's nodes were
    // held when this fill ran.
    EXPECT_TRUE(cache->textureForKey("konglong1.png"));
    frame();
    PageContents::fillPage(3, layer);
    // After the frame, nothing holds konglong1.png, so the second fill drops it from the cache,
    // while niu1.png stays.
    EXPECT_FALSE(cache->textureForKey("konglong1.png"));
    EXPECT_TRUE(cache->textureForKey("niu1.png"));
}

TEST_F(PageContentsTest, OnePassRemovesOnlyTheFirstChildOfATag) {
    addPictures();
    auto first = VXSprite::spriteWithFile("heye.png");
    auto second = VXSprite::spriteWithFile("heye.png");
    // Two children share tag 4001, and each gets a running action.
    layer->addChild(first, 1, 4001);
    layer->addChild(second, 1, 4001);
    for (VXNode* node : {first.get(), second.get()}) node->runAction(VXActionInterval::actionWithDuration(10));

    // Page 13 adds nothing, so this fill does nothing but clean up. It takes only the first child
    // with the tag and stops only that child's action.
    PageContents::fillPage(13, layer);
    EXPECT_FALSE(first->parent());
    EXPECT_EQ(VXActionManager::sharedManager()->numberOfRunningActionsInTarget(first), 0u);
    EXPECT_EQ(second->parent(), layer.get());
    EXPECT_EQ(VXActionManager::sharedManager()->numberOfRunningActionsInTarget(second), 1u);
    // A second pass finds the child the first pass left.
    PageContents::fillPage(13, layer);
    EXPECT_FALSE(second->parent());
    // The test passes as long as this call returns with nothing changed.
    PageContents::cleanup(layer, 4001);  // no such child: nothing happens
}

TEST_F(PageContentsTest, ANodeWhoseImageIsMissingIsLeftOut) {
    // Three pictures are missing. Page 1 then loses two of its nodes, and page 8 loses only the
    // frog, tag 1022; every other node keeps its order.
    addPictures({"mzhu1.png", "zhu_en.png", "qingwa1.png"});
    PageContents::fillPage(1, layer);
    EXPECT_EQ(childTags(layer), (std::vector<int>{1001, 1003, 9002}));
    // The frog is missing: its partners are added without it.
    PageContents::fillPage(8, layer);
    EXPECT_EQ(childTags(layer), (std::vector<int>{1021, 1002, 7001, 9001, 9002}));
}

// On page 8 the frog and the hippo point at each other. The frog also points at node 7001 and at
// word 9001.
TEST_F(PageContentsTest, PartnersAreLinkedOnTheirPage) {
    addPictures();
    PageContents::fillPage(8, layer);
    auto* frog = dynamic_cast<Qingwa*>(layer->getChildByTag(1022));
    auto* hippo = dynamic_cast<Hema*>(layer->getChildByTag(1021));
    ASSERT_TRUE(frog && hippo);
    EXPECT_EQ(frog->hema(), hippo);
    EXPECT_EQ(hippo->qw(), frog);
    EXPECT_EQ(frog->fc(), layer->getChildByTag(7001));
    EXPECT_EQ(frog->word(), layer->getChildByTag(9001));  // "qingwa", not "hema"

    // On page 15 only the middle node, 1301 with flag 2, gets the word.
    PageContents::fillPage(15, layer);
    auto* middle = dynamic_cast<Qie*>(layer->getChildByTag(1301));
    ASSERT_TRUE(middle);
    EXPECT_EQ(middle->flag(), 2);
    EXPECT_EQ(middle->word(), layer->getChildByTag(9001));
    // The cast result is used unchecked, which relies on 1001 and 1003 being Qie on this page.
    for (int tag : {1001, 1003}) EXPECT_FALSE(dynamic_cast<Qie*>(layer->getChildByTag(tag))->word());
}
