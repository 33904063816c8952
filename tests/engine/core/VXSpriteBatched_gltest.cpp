// The sprite's batched mode: the quads a batch node draws match what the same sprites draw
// themselves, and the batched transform follows its own rule where the two differ.
#include "engine/core/VXSprite.h"

#include "engine/core/VXSpriteBatchNode.h"
#include "engine/core/VXSpriteFrame.h"
#include "tests/engine/core/SpriteTestSupport.h"

#include <cmath>
#include <functional>
#include <sstream>

namespace {
constexpr double kRadians = 3.14159265358979323846 / 180;

class VXSpriteBatchedTest : public GLTest {
protected:
    void SetUp() override {
        GLTest::SetUp();
        useFramebuffer(96, 96);
        texture_ = quadrantTexture();
    }

    using Build = std::function<void(VXNode* parent, VXTexture2D* texture)>;

    // Builds the tree under a plain node (self-rendered) or a batch node of the texture and draws it.
    std::vector<RGBA> drawnTree(const Build& build, bool batched) {
        Ref<VXNode> root = batched ? Ref<VXNode>(VXSpriteBatchNode::batchNodeWithTexture(texture_)) : VXNode::node();
        build(root, texture_);
        beginSpriteFrame(width_, height_);
        root->visit();
        expectNoGLError();
        return readPixels(0, 0, width_, height_);
    }

    // The number of pixels that differ, and a description of the first one.
    std::pair<int, std::string> differences(const std::vector<RGBA>& a, const std::vector<RGBA>& b) const {
        int count = 0;
        std::string first;
        for (size_t i = 0; i < a.size(); ++i) {
            if (a[i] == b[i]) continue;
            if (count++ == 0) {
                std::ostringstream out;
                out << "at (" << i % size_t(width_) << ", " << i / size_t(width_) << "): ";
                PrintTo(a[i], &out);
                out << " vs ";
                PrintTo(b[i], &out);
                first = out.str();
            }
        }
        return {count, first};
    }

    static size_t coloured(const std::vector<RGBA>& pixels) {
        size_t n = 0;
        for (const RGBA& p : pixels) n += p.a != 0;
        return n;
    }

    Ref<VXTexture2D> texture_;
};

// One 16 x 16 sprite of the quadrant texture at (48, 48), configured by the case.
VXSprite* centred(VXNode* parent, VXTexture2D* texture, const std::function<void(VXSprite*)>& configure) {
    Ref<VXSprite> s = VXSprite::spriteWithTexture(texture);
    s->setPosition(CGPointMake(48, 48));
    configure(s);
    parent->addChild(s);
    return s.get();
}

// A point of the sprite's content mapped as the batched rule for a top-level sprite says:
// minus the anchor, skew, scale, rotate clockwise, plus the position.
CGPoint topLevelRule(const VXSprite& s, double x, double y) {
    x -= s.anchorPointInPixels().x;
    y -= s.anchorPointInPixels().y;
    double kx = x + std::tan(s.skewX() * kRadians) * y, ky = std::tan(s.skewY() * kRadians) * x + y;
    double sx = kx * s.scaleX(), sy = ky * s.scaleY();
    double r = s.rotation() * kRadians;
    return CGPointMake(float(sx * std::cos(r) + sy * std::sin(r) + s.positionInPixels().x),
                       float(-sx * std::sin(r) + sy * std::cos(r) + s.positionInPixels().y));
}

void expectCorners(const _vxV3F_C4B_T2F_Quad& q, const std::function<CGPoint(float, float)>& expected, float w, float h) {
    struct {
        const _vxV3F_C4B_T2F* corner;
        float x, y;
    } corners[] = {{&q.bl, 0, 0}, {&q.br, w, 0}, {&q.tl, 0, h}, {&q.tr, w, h}};
    for (const auto& c : corners) {
        CGPoint e = expected(c.x, c.y);
        EXPECT_NEAR(c.corner->vertices.x, e.x, 1e-3) << "corner (" << c.x << ", " << c.y << ")";
        EXPECT_NEAR(c.corner->vertices.y, e.y, 1e-3) << "corner (" << c.x << ", " << c.y << ")";
    }
}
}  // namespace

TEST_F(VXSpriteBatchedTest, BatchedAndSelfRenderedSpritesDrawTheSamePixels) {
    Ref<VXSpriteFrame> turned =
        VXSpriteFrame::frameWithTexture(texture_, CGRectMake(0, 0, 16, 8), true, CGPointMake(2, -1), CGSizeMake(20, 12));
    struct Case {
        const char* name;
        Build build;
    } cases[] = {
        {"plain", [](VXNode* p, VXTexture2D* t) { centred(p, t, [](VXSprite*) {}); }},
        {"rotation", [](VXNode* p, VXTexture2D* t) { centred(p, t, [](VXSprite* s) { s->setRotation(30); }); }},
        {"scale", [](VXNode* p, VXTexture2D* t) {
             centred(p, t, [](VXSprite* s) { s->setScaleX(1.5f); s->setScaleY(0.75f); s->setRotation(-20); });
         }},
        {"flips", [](VXNode* p, VXTexture2D* t) {
             centred(p, t, [](VXSprite* s) { s->setFlipX(true); s->setPosition(CGPointMake(20, 20)); });
             centred(p, t, [](VXSprite* s) { s->setFlipY(true); s->setPosition(CGPointMake(70, 70)); });
         }},
        {"anchor", [](VXNode* p, VXTexture2D* t) {
             centred(p, t, [](VXSprite* s) { s->setAnchorPoint(CGPointMake(0.2f, 0.9f)); s->setRotation(40); });
         }},
        {"colour and opacity", [](VXNode* p, VXTexture2D* t) {
             centred(p, t, [](VXSprite* s) { s->setColor({255, 128, 0}); s->setOpacity(100); s->setScale(2); });
         }},
        {"rotated trimmed frame", [&](VXNode* p, VXTexture2D* t) {
             centred(p, t, [&](VXSprite* s) { s->setDisplayFrame(turned); s->setRotation(15); s->setScale(2); });
         }},
        {"skew with uniform scale", [](VXNode* p, VXTexture2D* t) {
             centred(p, t, [](VXSprite* s) { s->setSkewX(20); s->setSkewY(-10); s->setScale(1.5f); });
         }},
        {"children", [](VXNode* p, VXTexture2D* t) {
             VXSprite* parent = centred(p, t, [](VXSprite* s) { s->setRotation(25); s->setScaleX(1.25f); });
             Ref<VXSprite> behind = VXSprite::spriteWithTexture(t, CGRectMake(0, 0, 8, 8));
             behind->setPosition(CGPointMake(0, 16));
             behind->setRotation(45);
             parent->addChild(behind, -1);
             Ref<VXSprite> front = VXSprite::spriteWithTexture(t, CGRectMake(8, 0, 8, 16));
             front->setPosition(CGPointMake(18, 4));
             front->setFlipX(true);
             front->setColor({0, 255, 255});
             parent->addChild(front, 1);
             Ref<VXSprite> grandchild = VXSprite::spriteWithTexture(t, CGRectMake(0, 8, 8, 8));
             grandchild->setPosition(CGPointMake(8, 20));
             grandchild->setScale(0.5f);
             front->addChild(grandchild, 0);
         }},
        {"invisible child", [](VXNode* p, VXTexture2D* t) {
             VXSprite* parent = centred(p, t, [](VXSprite*) {});
             Ref<VXSprite> hidden = VXSprite::spriteWithTexture(t);
             hidden->setVisible(false);
             parent->addChild(hidden, 1);
         }},
    };
    for (const Case& c : cases) {
        std::vector<RGBA> self = drawnTree(c.build, false);
        std::vector<RGBA> batched = drawnTree(c.build, true);
        EXPECT_GT(coloured(self), 100u) << c.name;
        auto [count, first] = differences(self, batched);
        EXPECT_EQ(count, 0) << c.name << ": first difference " << first;
    }
}

// Changes made after the sprites were batched reach the atlas at the next draw.
TEST_F(VXSpriteBatchedTest, ChangesAfterBatchingAreRedrawn) {
    VXSprite* moved = nullptr;
    auto build = [&](VXNode* p, VXTexture2D* t) {
        moved = centred(p, t, [](VXSprite*) {});
        Ref<VXSprite> child = VXSprite::spriteWithTexture(t, CGRectMake(0, 0, 8, 8));
        moved->addChild(child, 1);
    };
    auto change = [&] {
        moved->setPosition(CGPointMake(30, 60));
        moved->setRotation(60);
        moved->setColor({0, 0, 255});
        moved->setFlipY(true);
    };
    auto drawnAfterChange = [&](bool batched) {
        Ref<VXNode> root = batched ? Ref<VXNode>(VXSpriteBatchNode::batchNodeWithTexture(texture_)) : VXNode::node();
        build(root, texture_);
        beginSpriteFrame(width_, height_);
        root->visit();  // the first frame, before the change
        change();
        beginSpriteFrame(width_, height_);
        root->visit();
        return readPixels(0, 0, width_, height_);
    };
    std::vector<RGBA> self = drawnAfterChange(false);
    std::vector<RGBA> batched = drawnAfterChange(true);
    auto [count, first] = differences(self, batched);
    EXPECT_EQ(count, 0) << first;
}

// A child that honours only its parent's translation follows the parent's position but not its
// rotation or scale; its own rotation still applies.
TEST_F(VXSpriteBatchedTest, ChildHonouringOnlyTranslationIgnoresTheParentsRotationAndScale) {
    auto batchedTree = [](VXNode* batch, VXTexture2D* t) {
        VXSprite* parent = centred(batch, t, [](VXSprite* s) { s->setRotation(45); s->setScale(2); });
        Ref<VXSprite> child = VXSprite::spriteWithTexture(t, CGRectMake(0, 0, 8, 8));
        child->setPosition(CGPointMake(30, 5));
        child->setRotation(30);
        child->setHonorParentTransform(VX_HONOR_PARENT_TRANSFORM_TRANSLATE);
        parent->addChild(child, 1);
    };
    // The same child drawn on its own at the parent's position minus its anchor, plus its own position.
    auto reference = [](VXNode* root, VXTexture2D* t) {
        centred(root, t, [](VXSprite* s) { s->setRotation(45); s->setScale(2); });
        Ref<VXSprite> child = VXSprite::spriteWithTexture(t, CGRectMake(0, 0, 8, 8));
        child->setPosition(CGPointMake(48 - 8 + 30, 48 - 8 + 5));
        child->setRotation(30);
        root->addChild(child, 1);
    };
    auto [count, first] = differences(drawnTree(reference, false), drawnTree(batchedTree, true));
    EXPECT_EQ(count, 0) << first;
}

// Where the batched rule orders skew and scale differently from the node transform (a top-level
// sprite with skew and unequal scales), each mode follows its own rule.
TEST_F(VXSpriteBatchedTest, SkewWithUnequalScalesFollowsEachModesOwnRule) {
    Ref<VXSpriteBatchNode> batch = VXSpriteBatchNode::batchNodeWithTexture(texture_);
    VXSprite* top = centred(batch, texture_, [](VXSprite* s) {
        s->setSkewX(25);
        s->setSkewY(10);
        s->setScaleX(2);
        s->setScaleY(0.5f);
        s->setRotation(30);
        s->setAnchorPoint(CGPointMake(0.25f, 0.75f));
    });
    Ref<VXSprite> child = VXSprite::spriteWithTexture(texture_, CGRectMake(0, 0, 8, 4));
    child->setPosition(CGPointMake(3, 7));
    child->setSkewX(-15);
    child->setScaleY(1.5f);
    top->addChild(child, 0);
    beginSpriteFrame(width_, height_);
    batch->visit();

    // The top-level sprite: minus anchor, skew, scale, rotate, plus position.
    expectCorners(top->quad(), [&](float x, float y) { return topLevelRule(*top, x, y); }, 16, 16);
    // Below it the walk applies scale before skew at every level, as the node transform does.
    CGAffineTransform nodeRule = CGAffineTransformConcat(child->nodeToParentTransform(), top->nodeToParentTransform());
    expectCorners(child->quad(), [&](float x, float y) { return CGPointApplyAffineTransform(CGPointMake(x, y), nodeRule); },
                  8, 4);
    // The node transform itself differs from the batched rule here.
    CGPoint viaNode = CGPointApplyAffineTransform(CGPointMake(16, 16), top->nodeToParentTransform());
    CGPoint viaBatch = topLevelRule(*top, 16, 16);
    EXPECT_GT(std::hypot(viaNode.x - viaBatch.x, viaNode.y - viaBatch.y), 1.0);
}

TEST_F(VXSpriteBatchedTest, InvisibleBatchedSpriteKeepsItsSlotWithZeroPositions) {
    Ref<VXSpriteBatchNode> batch = VXSpriteBatchNode::batchNodeWithTexture(texture_);
    VXSprite* a = centred(batch, texture_, [](VXSprite*) {});
    VXSprite* b = centred(batch, texture_, [](VXSprite* s) { s->setColor({10, 20, 30}); });
    b->setVisible(false);
    beginSpriteFrame(width_, height_);
    batch->visit();
    EXPECT_EQ(batch->textureAtlas()->totalQuads(), 2u);
    const _vxV3F_C4B_T2F_Quad& slot = batch->textureAtlas()->quads()[b->atlasIndex()];
    for (const _vxV3F_C4B_T2F* corner : {&slot.tl, &slot.bl, &slot.tr, &slot.br}) {
        EXPECT_EQ(corner->vertices, (_vxVertex3F{0, 0, 0}));
        EXPECT_EQ(corner->colors, (_vxColor4B{10, 20, 30, 255}));
    }
    EXPECT_EQ(slot.tr.texCoords, b->quad().tr.texCoords);
    EXPECT_EQ(batch->textureAtlas()->quads()[a->atlasIndex()].bl.vertices, (_vxVertex3F{40, 40, 0}));
}
