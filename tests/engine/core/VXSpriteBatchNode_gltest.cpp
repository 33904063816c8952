/*
 * Tests that every sprite under a batch node, at any depth, holds one quad in the batch's atlas,
 * and that the atlas indexes follow drawing order: negative-z children, then the node, then the
 * other children. add() creates 4×4 sprites of one shared 8×8 white texture. drawOrder() derives
 * the expected order from the child arrays alone. expectInvariant() draws a frame so the quads are
 * refreshed, then compares the batch's descendants array, atlas size, indexes, batch links and
 * quads with that order. The tests cover placement on insertion, capacity growth, removal,
 * reorder, refused additions, blending and random sequences of edits.
 */
#include "engine/core/VXSpriteBatchNode.h"

#include "engine/core/VXSprite.h"
#include "tests/engine/core/SpriteTestSupport.h"

#include <random>

namespace {
class VXSpriteBatchNodeTest : public GLTest {
protected:
    void SetUp() override {
        GLTest::SetUp();
        texture_ = solidTexture(8, 8, {255, 255, 255, 255});
        batch_ = VXSpriteBatchNode::batchNodeWithTexture(texture_);
    }

    Ref<VXSprite> sprite() { return VXSprite::spriteWithTexture(texture_, CGRectMake(0, 0, 4, 4)); }

    // Adds a new sprite to the parent at z; answers it.
    VXSprite* add(VXNode* parent, int z) {
        // The returned raw pointer stays valid because the parent keeps a reference after
        // addChild, even once s goes out of scope.
        Ref<VXSprite> s = sprite();
        parent->addChild(s, z);
        return s.get();
    }

    std::vector<uint32_t> indexes(std::initializer_list<VXSprite*> sprites) const {
        std::vector<uint32_t> out;
        for (VXSprite* s : sprites) out.push_back(s->atlasIndex());
        return out;
    }

    // The sprites of the subtree in drawing order: negative z children, the node, the rest.
    static void drawOrder(VXNode* node, bool includeSelf, std::vector<VXSprite*>& out) {
        // children is null for a node that has none; walk then adds nothing.
        VXArray* children = node->children();
        auto walk = [&](bool negative) {
            if (!children) return;
            for (VXNode* child : children->objects<VXNode>())
                if ((child->zOrder() < 0) == negative) drawOrder(child, true, out);
        };
        walk(true);
        // The cast relies on the batch accepting only sprite subtrees; the batch itself is skipped
        // because includeSelf is false at the top.
        if (includeSelf) out.push_back(static_cast<VXSprite*>(node));
        walk(false);
    }

    // Checks the batch's invariant after a draw has refreshed every quad: the atlas holds the tree's
    // sprites in drawing order, each at its own atlas index with its own quad.
    void expectInvariant(const std::string& step) {
        beginSpriteFrame(width_, height_);
        batch_->visit();
        std::vector<VXSprite*> order;
        drawOrder(batch_, false, order);
        // The descendants array must list the same sprites in the same order as the atlas.
        VXArray* descendants = batch_->descendants();
        VXTextureAtlas* atlas = batch_->textureAtlas();
        ASSERT_EQ(descendants->count(), order.size()) << step;
        ASSERT_EQ(atlas->totalQuads(), order.size()) << step;
        for (uint32_t i = 0; i < order.size(); ++i) {
            ASSERT_EQ(descendants->objectAtIndex(i), order[i]) << step << ": position " << i;
            ASSERT_EQ(order[i]->atlasIndex(), i) << step;
            ASSERT_TRUE(order[i]->usesBatchNode()) << step;
            ASSERT_EQ(order[i]->batchNode(), batch_.get()) << step;
            // Each atlas slot must hold exactly the quad its sprite computed during the draw.
            ASSERT_EQ(atlas->quads()[i], order[i]->quad()) << step << ": quad " << i;
        }
    }

    Ref<VXTexture2D> texture_;
    Ref<VXSpriteBatchNode> batch_;
};

// An atlas that can never grow.
class FixedAtlas : public VXTextureAtlas {
public:
    // Always refusing to resize makes any addition beyond the initial capacity fail.
    bool resizeCapacity(uint32_t) override { return false; }
};
}  // namespace

TEST_F(VXSpriteBatchNodeTest, AtlasIndexesFollowTheDrawingOrder) {
    VXSprite* a = add(batch_, 0);
    VXSprite* b = add(batch_, 0);
    VXSprite* c = add(batch_, 0);
    EXPECT_EQ(indexes({a, b, c}), (std::vector<uint32_t>{0, 1, 2}));
    VXSprite* d = add(batch_, -1);
    EXPECT_EQ(indexes({d, a, b, c}), (std::vector<uint32_t>{0, 1, 2, 3}));

    // Under a sprite at index 3: a first child with z -1 goes before it, with z 1 right after it.
    VXSprite* behind = add(c, -1);
    EXPECT_EQ(indexes({behind, c}), (std::vector<uint32_t>{3, 4}));
    // p is appended after c's subtree at index 5, and its z 1 child front follows at 6.
    VXSprite* p = add(batch_, 0);
    VXSprite* front = add(p, 1);
    EXPECT_EQ(indexes({p, front}), (std::vector<uint32_t>{5, 6}));

    // A new first child with a lower negative z goes before the negative brothers already placed.
    VXSprite* further = add(c, -2);
    // Traced: further takes index 3, pushing behind to 4, c to 5 and p to 6.
    EXPECT_EQ(indexes({further, behind, c, p}), (std::vector<uint32_t>{3, 4, 5, 6}));
    expectInvariant("after the additions");
}

// A sprite whose children all lie before it is still the last of its subtree: a later brother
// goes after the sprite itself, not after its last child.
TEST_F(VXSpriteBatchNodeTest, HighestIndexOfASubtreeCountsTheSpriteItself) {
    VXSprite* x = add(batch_, 0);
    VXSprite* child = add(x, -1);
    VXSprite* y = add(batch_, 0);
    EXPECT_EQ(indexes({child, x, y}), (std::vector<uint32_t>{0, 1, 2}));
    // The highest index in x's subtree is x's own 1, not its child's 0, because the child draws
    // before x.
    EXPECT_EQ(batch_->highestAtlasIndexInChild(x), 1u);
    EXPECT_EQ(batch_->lowestAtlasIndexInChild(x), 0u);
    expectInvariant("after y");
}

TEST_F(VXSpriteBatchNodeTest, AtlasGrowsByAThirdWhenFull) {
    // The capacity stays at 29 for 29 sprites; the 30th addition triggers growth.
    for (int i = 0; i < 29; ++i) add(batch_, 0);
    EXPECT_EQ(batch_->textureAtlas()->capacity(), 29u);
    add(batch_, 0);
    EXPECT_EQ(batch_->textureAtlas()->capacity(), 40u);
    std::vector<uint32_t> capacities;
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(batch_->increaseAtlasCapacity());
        capacities.push_back(batch_->textureAtlas()->capacity());
    }
    // The numbers fit (capacity + 1) * 4 / 3 in integer arithmetic: 30*4/3 = 40, 41*4/3 = 54,
    // 55*4/3 = 73, 74*4/3 = 98.
    EXPECT_EQ(capacities, (std::vector<uint32_t>{54, 73, 98}));
    expectInvariant("after growth");
}

TEST_F(VXSpriteBatchNodeTest, RemovingASpriteTakesItsSubtreeOutOfTheAtlas) {
    VXSprite* a = add(batch_, 0);
    // The Refs keep p and its children alive after the removal so their state can be checked.
    Ref<VXSprite> p = add(batch_, 0);
    Ref<VXSprite> c1 = add(p, -1);
    Ref<VXSprite> c2 = add(p, 1);
    VXSprite* b = add(batch_, 0);
    EXPECT_EQ(indexes({a, c1, p, c2, b}), (std::vector<uint32_t>{0, 1, 2, 3, 4}));
    // Three quads leave with p's subtree; a and b remain, and b moves from index 4 to 1.
    batch_->removeChild(p, true);
    EXPECT_EQ(batch_->textureAtlas()->totalQuads(), 2u);
    EXPECT_EQ(b->atlasIndex(), 1u);
    for (VXSprite* s : {p.get(), c1.get(), c2.get()}) {
        EXPECT_FALSE(s->usesBatchNode());
        EXPECT_EQ(s->atlasIndex(), VXSpriteIndexNotInitialized);
        EXPECT_FALSE(s->batchNode());
        EXPECT_FALSE(s->textureAtlas());
    }
    batch_->removeChild(p, true);  // no longer a child: ignored
    batch_->removeChild(nullptr, true);
    EXPECT_EQ(batch_->textureAtlas()->totalQuads(), 2u);
    expectInvariant("after the removal");
}

TEST_F(VXSpriteBatchNodeTest, ReorderMovesTheQuadOnlyForANewZ) {
    VXSprite* a = add(batch_, 0);
    VXSprite* b = add(batch_, 0);
    VXSprite* c = add(batch_, 0);
    // Reordering to the z a already has moves nothing.
    batch_->reorderChild(a, 0);
    EXPECT_EQ(indexes({a, b, c}), (std::vector<uint32_t>{0, 1, 2}));
    a->setPosition(CGPointMake(30, 30));
    batch_->reorderChild(a, 1);
    EXPECT_EQ(indexes({b, c, a}), (std::vector<uint32_t>{0, 1, 2}));
    expectInvariant("after the reorder");
    // The moved quad carries the new position: 30 minus the 4×4 sprite's centred anchor of 2 puts
    // the bottom-left corner at 28.
    EXPECT_EQ(batch_->textureAtlas()->quads()[2].bl.vertices, (_vxVertex3F{28, 28, 0}));

    // Children of a batched sprite reorder the same way.
    VXSprite* c1 = add(c, 1);
    VXSprite* c2 = add(c, 2);
    // c1 goes from z 1 to -1, so its quad moves to before c's.
    c->reorderChild(c1, -1);
    expectInvariant("after the child's reorder");
    EXPECT_LT(c1->atlasIndex(), c->atlasIndex());
    EXPECT_GT(c2->atlasIndex(), c->atlasIndex());
}

// Every sprite of the batch, grandchildren too, goes back to drawing itself.
TEST_F(VXSpriteBatchNodeTest, RemoveAllChildrenSendsTheWholeSubtreeBackToSelfRendering) {
    Ref<VXSprite> a = add(batch_, 0);
    Ref<VXSprite> grandchild = add(a, 1);
    a->setPosition(CGPointMake(10, 10));
    grandchild->setPosition(CGPointMake(20, 20));  // in a's space: anchor (2, 2) -> (28, 28) on screen
    expectInvariant("before");
    batch_->removeAllChildrenWithCleanup(true);
    EXPECT_EQ(batch_->textureAtlas()->totalQuads(), 0u);
    EXPECT_EQ(batch_->descendants()->count(), 0u);
    EXPECT_EQ(batch_->childrenCount(), 0u);
    for (VXSprite* s : {a.get(), grandchild.get()}) {
        EXPECT_FALSE(s->usesBatchNode());
        EXPECT_FALSE(s->batchNode());
        EXPECT_EQ(s->atlasIndex(), VXSpriteIndexNotInitialized);
    }
    // They draw themselves now, and a colour change touches no atlas.
    grandchild->setColor({255, 0, 0});
    Ref<VXNode> root = VXNode::node();
    root->addChild(a);
    beginSpriteFrame(width_, height_);
    root->visit();
    // a covers 8..12 in white; the red-tinted grandchild covers 26..30.
    EXPECT_EQ(pixelAt(9, 9), (RGBA{255, 255, 255, 255}));
    EXPECT_EQ(pixelAt(27, 27), (RGBA{255, 0, 0, 255}));
}

TEST_F(VXSpriteBatchNodeTest, SpritesOutlivingTheBatchNodeDrawThemselves) {
    Ref<VXSprite> a = add(batch_, 0);
    Ref<VXSprite> grandchild = add(a, 0);
    // Releasing the last reference to the batch detaches a and sends both sprites back to drawing
    // themselves.
    batch_ = nullptr;
    for (VXSprite* s : {a.get(), grandchild.get()}) {
        EXPECT_FALSE(s->usesBatchNode());
        EXPECT_FALSE(s->textureAtlas());
    }
    EXPECT_FALSE(a->parent());
    a->setColor({1, 2, 3});  // no atlas is written
    EXPECT_EQ(a->quad().bl.colors, (_vxColor4B{1, 2, 3, 255}));
}

TEST_F(VXSpriteBatchNodeTest, OnlySpriteTreesAreAdded) {
    LogCapture log;
    // Three refusals are expected, each logged: a plain node, a sprite holding a non-sprite child,
    // and a non-sprite added under a batched sprite.
    batch_->addChild(VXNode::node(), 0);
    Ref<VXSprite> holder = sprite();
    holder->addChild(VXNode::node(), 0);
    batch_->addChild(holder, 0);
    VXSprite* a = add(batch_, 0);
    a->addChild(VXNode::node(), 0);  // a batched sprite takes sprites only
    EXPECT_EQ(batch_->childrenCount(), 1u);
    EXPECT_EQ(a->childrenCount(), 0u);
    EXPECT_FALSE(holder->usesBatchNode());
    EXPECT_EQ(log.lines().size(), 3u) << log.text();
    expectInvariant("after the refusals");
}

// When the atlas cannot grow, the addition is refused whole instead of writing past the atlas.
TEST_F(VXSpriteBatchNodeTest, AnAtlasThatCannotGrowRefusesTheAddition) {
    Ref<FixedAtlas> fixed = makeRef<FixedAtlas>();
    // Capacity 2, and the atlas can never grow past it.
    ASSERT_TRUE(fixed->initWithTexture(texture_, 2));
    batch_->setTextureAtlas(fixed);
    VXSprite* a = add(batch_, 0);
    Ref<VXSprite> tree = sprite();
    tree->addChild(sprite(), 0);
    LogCapture log;
    // a already holds one quad, so this two-sprite tree would need 3 of the 2 slots.
    batch_->addChild(tree, 0);  // needs 3 quads
    EXPECT_FALSE(tree->parent());
    EXPECT_FALSE(tree->usesBatchNode());
    add(batch_, 0);  // fits
    // This third sprite is refused because both slots are now taken.
    add(a, 0);       // the atlas is full
    EXPECT_EQ(a->childrenCount(), 0u);
    EXPECT_EQ(fixed->totalQuads(), 2u);
    EXPECT_FALSE(log.text().empty());
    expectInvariant("after the refusals");
}

TEST_F(VXSpriteBatchNodeTest, StraightAlphaTexturesBlendStraightAndRestoreTheDefault) {
    // The false argument builds this texture with straight alpha; it gets SRC_ALPHA blending,
    // while batch_'s texture gets ONE.
    Ref<VXSpriteBatchNode> straight = VXSpriteBatchNode::batchNodeWithTexture(solidTexture(8, 8, {255, 0, 0, 128}, false));
    EXPECT_EQ(straight->blendFunc(), (_vxBlendFunc{GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA}));
    EXPECT_EQ(batch_->blendFunc(), (_vxBlendFunc{GL_ONE, GL_ONE_MINUS_SRC_ALPHA}));
    Ref<VXSprite> s = VXSprite::spriteWithTexture(straight->texture());
    s->setAnchorPoint(CGPointZero);
    straight->addChild(s);
    beginSpriteFrame(width_, height_);
    straight->visit();
    // SRC_ALPHA blending of full red at alpha 128 gives a red channel close to 128.
    EXPECT_NEAR(pixelAt(4, 4).r, 128, 1);
    // After the visit, the blend state is back to the ONE default.
    EXPECT_EQ(currentBlendFunc().src, GLenum(GL_ONE));

    // A batch of a missing file has no texture and blends straight.
    Ref<VXSpriteBatchNode> missing = VXSpriteBatchNode::batchNodeWithFile("/no/such/file.png");
    ASSERT_TRUE(missing);
    EXPECT_FALSE(missing->texture());
    EXPECT_EQ(missing->blendFunc(), (_vxBlendFunc{GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA}));
}

TEST_F(VXSpriteBatchNodeTest, RebuildIndexInOrderNumbersTheTreeInDrawingOrder) {
    VXSprite* a = add(batch_, 0);
    VXSprite* b = add(a, -1);
    VXSprite* c = add(a, 1);
    // Deliberately wrong indexes, so the rebuild must compute every one again.
    for (VXSprite* s : {a, b, c}) s->setAtlasIndex(99);
    // Numbers b, a, c from 0 in drawing order and returns 3, the next free index.
    EXPECT_EQ(batch_->rebuildIndexInOrder(batch_, 0), 3u);
    EXPECT_EQ(indexes({b, a, c}), (std::vector<uint32_t>{0, 1, 2}));
}

// Random sequences of additions (single sprites and whole subtrees), removals, reorders and
// remove-alls anywhere in the tree keep the atlas in drawing order.
TEST_F(VXSpriteBatchNodeTest, RandomEditsKeepTheAtlasInDrawingOrder) {
    for (unsigned seed = 1; seed <= 12; ++seed) {
        // A fresh batch of capacity 4 for each seed makes the atlas grow often.
        batch_ = VXSpriteBatchNode::batchNodeWithTexture(texture_, 4);
        std::mt19937 random(seed);
        auto pick = [&](int n) { return int(random() % unsigned(n)); };
        std::vector<Ref<VXSprite>> detached;
        for (int step = 0; step < 120; ++step) {
            std::vector<VXSprite*> inTree;
            drawOrder(batch_, false, inTree);
            // One pick in four targets the batch itself; otherwise any sprite in the tree is
            // chosen.
            VXNode* target = inTree.empty() || pick(4) == 0 ? static_cast<VXNode*>(batch_.get())
                                                             : inTree[size_t(pick(int(inTree.size())))];
            // z is one of -2..2.
            int z = pick(5) - 2;
            std::string what;
            switch (pick(8)) {
            case 0: case 1: case 2:
                what = "add";
                add(target, z);
                break;
            case 3:
                what = "add a detached subtree";
                if (detached.empty()) break;
                target->addChild(detached.back(), z);
                detached.pop_back();
                break;
            case 4:
                what = "build and add a subtree";
                {
                    Ref<VXSprite> root = sprite();
                    // pick(3) is 0..2, so the loop adds 1 to 3 children to root, each with one
                    // grandchild.
                    for (int i = pick(3); i >= 0; --i) add(add(root, pick(5) - 2), pick(5) - 2);
                    target->addChild(root, z);
                }
                break;
            case 5:
                what = "remove";
                if (target == batch_.get()) break;
                // The Ref stored in detached keeps the removed sprite alive so a later step can
                // add it back.
                detached.push_back(static_cast<VXSprite*>(target));
                target->removeFromParentAndCleanup(true);
                break;
            case 6:
                what = "reorder";
                if (target == batch_.get()) break;
                target->parent()->reorderChild(target, z);
                break;
            case 7:
                what = "remove all children";
                // For the batch itself this happens only one time in six, so the tree does not
                // keep emptying; any other target always clears its children.
                if (pick(6) == 0 || target != batch_.get()) target->removeAllChildrenWithCleanup(true);
                break;
            }
            expectInvariant("seed " + std::to_string(seed) + " step " + std::to_string(step) + " " + what);
            // Stops at the first broken invariant rather than piling up failures from later steps.
            if (HasFatalFailure()) return;
            // Removed sprites must stay unbatched while they wait in detached.
            for (const Ref<VXSprite>& s : detached) ASSERT_FALSE(s->usesBatchNode());
        }
    }
}
