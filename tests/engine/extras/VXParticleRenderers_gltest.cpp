/*
 * Checks how particle systems become GL geometry and pixels: where the quad writer puts corners,
 * how it fills colours and texture coordinates, which blend it picks, the capacity limit, drawn
 * output for quad and point renderers, loading from a file and the preset systems. Most tests
 * build a system, place particles by hand with addParticle, run one tiny update so the renderer's
 * buffers are filled, then visit() and read pixels back with pixelAt. The fixture seeds the random
 * generator so emitted values repeat between runs. Teardown ends the director and purges the
 * texture cache, action manager and scheduler so no test inherits shared state.
 */
#include "engine/extras/VXParticleExamples.h"
#include "engine/extras/VXParticleSystemPoint.h"
#include "engine/extras/VXParticleSystemQuad.h"

#include "engine/core/VXActionManager.h"
#include "engine/core/VXDirector.h"
#include "engine/core/VXScheduler.h"
#include "engine/core/VXSpriteFrame.h"
#include "engine/core/VXTextureCache.h"
#include "platform/Random.h"
#include "tests/engine/core/SpriteTestSupport.h"
#include "tests/platform/PlatformTestSupport.h"

#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace {
class ParticleRendererTest : public GLTest {
protected:
    void SetUp() override {
        GLTest::SetUp();
        // A fixed seed makes every random spread, as in the presets, repeat from run to run.
        vxSrand(11);
        white = solidTexture(8, 8, {255, 255, 255, 255});
    }
    void TearDown() override {
        // Shared singletons are cleared here so a later test starts with no cached textures,
        // queued actions or scheduled updates.
        VXDirector::sharedDirector()->end();
        VXTextureCache::purgeSharedTextureCache();
        VXActionManager::purgeSharedManager();
        VXScheduler::purgeSharedScheduler();
        GLTest::TearDown();
    }

    // A system of `System` whose particles live long, keep their look and stay where emitted.
    template <class System>
    static Ref<System> steadySystem(VXTexture2D* texture) {
        // Capacity 4 leaves room for the three particles the point test adds.
        Ref<System> s = System::particleWithTotalParticles(4);
        s->setTexture(texture);
        // Grouped positions stay relative to the system, so each particle is drawn at its source
        // position.
        s->setPositionType(kVXPositionTypeGrouped);
        // Life 100 and a 0.001 s step mean no particle dies or visibly changes before the draw.
        s->setLife(100);
        s->setEndSize(kVXParticleStartSizeEqualToEndSize);
        return s;
    }
    // Adds one particle of a size and colour at a point (pixels at content scale 1).
    static void addParticle(VXParticleSystem* s, CGPoint at, float size, _vxColor4F colour, float spin = 0) {
        // addParticle reads the current source position, size, colour and spin, so these setters
        // must come before it.
        s->setSourcePosition(at);
        s->setStartSize(size);
        s->setStartColor(colour);
        s->setEndColor(colour);
        s->setStartSpin(spin);
        s->setEndSpin(spin);
        // ASSERT_TRUE in a void helper only leaves this helper; the calling test records the
        // failure and goes on.
        ASSERT_TRUE(s->addParticle());
    }
    // Runs one update and draws the system on a cleared framebuffer.
    void drawn(VXParticleSystem* s) {
        // The update is what hands each living particle to the renderer's buffers, so drawing
        // without it would show nothing.
        s->update(0.001f);
        beginSpriteFrame(width_, height_);
        s->visit();
        expectNoGLError();
    }
    // Reads a blend factor GL holds right now, so the tests can check what the system left behind
    // after drawing.
    static GLint currentBlend(GLenum which) {
        GLint v = 0;
        glGetIntegerv(which, &v);
        return v;
    }

    Ref<VXTexture2D> white;  // premultiplied, opaque
};

// Expected pixels: opaque red for a covered spot and all-zero for the cleared background.
const RGBA kRed{255, 0, 0, 255};
const RGBA kClear{0, 0, 0, 0};

// Only size, rotation and colour are set, which is all the quad writer is checked on here.
sVXParticle particleAt(float size, float rotation, _vxColor4F colour = {1, 1, 1, 1}) {
    sVXParticle p;
    p.size = size;
    p.rotation = rotation;
    p.color = colour;
    return p;
}

// A 1e-3 tolerance absorbs float rounding from rotating corners.
void expectNear(_vxVertex2F got, _vxVertex2F want, const char* what) {
    EXPECT_NEAR(got.x, want.x, 1e-3) << what;
    EXPECT_NEAR(got.y, want.y, 1e-3) << what;
}
}  // namespace

// A quad of size 10 at (100, 100) spans (95, 95) to (105, 105); turned 90 degrees its bottom-left
// corner goes to (95, 105). Colours outside 0 to 1 are clamped into bytes.
TEST_F(ParticleRendererTest, QuadWriterPlacesRotatesAndColoursCorners) {
    // Capacity 2 gives two quads and twelve indices; only quad 0 is written.
    Ref<VXParticleSystemQuad> s = VXParticleSystemQuad::particleWithTotalParticles(2);
    ASSERT_TRUE(s);
    sVXParticle p = particleAt(10, 0, {1, 0.5f, 1.2f, -0.1f});
    s->updateQuadWithParticle(&p, CGPointMake(100, 100));
    const _vxV2F_C4B_T2F_Quad& q = s->quads()[0];
    expectNear(q.bl.vertices, {95, 95}, "bl");
    expectNear(q.br.vertices, {105, 95}, "br");
    expectNear(q.tl.vertices, {95, 105}, "tl");
    expectNear(q.tr.vertices, {105, 105}, "tr");
    // Colour (1, 0.5, 1.2, -0.1) becomes bytes (255, 127, 255, 0): 0.5 * 255 = 127.5 is truncated,
    // 1.2 is clamped to 255 and -0.1 to 0.
    EXPECT_EQ(q.tr.colors, ccc4(255, 127, 255, 0));
    p.rotation = 90;
    s->updateQuadWithParticle(&p, CGPointMake(100, 100));
    expectNear(q.bl.vertices, {95, 105}, "bl turned");
    expectNear(q.tr.vertices, {105, 95}, "tr turned");
    // Each quad takes six 16-bit indices, triangles (0, 1, 2) and (3, 2, 1), with quad n offset by
    // 4n.
    EXPECT_EQ(s->indices(), (std::vector<uint16_t>{0, 1, 2, 3, 2, 1, 4, 5, 6, 7, 6, 5}));
}

TEST_F(ParticleRendererTest, QuadTextureCoordinatesMapARectWithRowsSwapped) {
    Ref<VXParticleSystemQuad> s = VXParticleSystemQuad::particleWithTotalParticles(2);
    Ref<VXTexture2D> texture = solidTexture(64, 32, {255, 255, 255, 255});
    // On a 64 by 32 texture the rect (16, 8, 32, 16) spans u from 16/64 = 0.25 to 48/64 = 0.75;
    // with rows swapped, bottom v is (8 + 16)/32 = 0.75 and top v is 8/32 = 0.25.
    s->setTexture(texture, CGRectMake(16, 8, 32, 16));
    // Every slot gets the coordinates, even quads no particle uses yet.
    for (const _vxV2F_C4B_T2F_Quad& q : s->quads()) {
        EXPECT_EQ(q.bl.texCoords.u, 0.25f);
        EXPECT_EQ(q.bl.texCoords.v, 0.75f);
        EXPECT_EQ(q.tr.texCoords.u, 0.75f);
        EXPECT_EQ(q.tr.texCoords.v, 0.25f);
    }
    // A frame of the texture in use changes nothing; a frame of another texture takes it whole.
    Ref<VXTexture2D> other = solidTexture(16, 16, {255, 255, 255, 255});
    // Same texture: the frame is ignored and u stays 0.75.
    s->setDisplayFrame(VXSpriteFrame::frameWithTexture(texture, CGRectMake(0, 0, 8, 8)));
    EXPECT_EQ(s->quads()[0].tr.texCoords.u, 0.75f);
    s->setDisplayFrame(VXSpriteFrame::frameWithTexture(other, CGRectMake(0, 0, 8, 8)));
    EXPECT_EQ(s->texture(), other.get());
    // A frame of another texture makes the coordinates span the whole texture, so u reaches 1.
    EXPECT_EQ(s->quads()[0].tr.texCoords.u, 1);
    s->setTexture(nullptr);  // no texture: nothing to divide by
    EXPECT_FALSE(s->texture());
    // Quad 1 is checked as well, so all slots are reset to 0, not just the first.
    EXPECT_EQ(s->quads()[1].tr.texCoords.u, 0);
    EXPECT_EQ(s->quads()[1].tr.texCoords.v, 0);
}

// The blend follows the texture's alpha and the additive switch; setting the texture already in
// use changes only the coordinates.
TEST_F(ParticleRendererTest, BlendFollowsTextureAndAdditiveSwitch) {
    struct Case {
        bool premultiplied, additive;
        _vxBlendFunc blend;
    } cases[] = {
        {true, false, {GL_ONE, GL_ONE_MINUS_SRC_ALPHA}},
        {false, false, {GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA}},
        {true, true, {GL_SRC_ALPHA, GL_ONE}},
        {false, true, {GL_SRC_ALPHA, GL_ONE}},
    };
    for (const Case& c : cases) {
        Ref<VXParticleSystemQuad> s = VXParticleSystemQuad::particleWithTotalParticles(1);
        Ref<VXTexture2D> texture = solidTexture(8, 8, {255, 255, 255, 255}, c.premultiplied);
        s->setTexture(texture);
        s->setBlendAdditive(c.additive);
        EXPECT_EQ(s->blendFunc(), c.blend) << "premultiplied " << c.premultiplied << " additive " << c.additive;
        EXPECT_EQ(s->blendAdditive(), c.additive);
        // A 4 by 4 rect of the 8 by 8 texture gives u = 0.5 and must leave the blend as it was.
        s->setTexture(texture, CGRectMake(0, 0, 4, 4));
        EXPECT_EQ(s->blendFunc(), c.blend) << "same texture again";
        EXPECT_EQ(s->quads()[0].tr.texCoords.u, 0.5f);
    }
}

TEST_F(ParticleRendererTest, QuadCapacityBeyondSixteenBitIndicesIsRefused) {
    LogCapture log;
    // Refusal is a null system plus a log line; the limit comes from 16-bit indices and four
    // vertices per particle.
    EXPECT_FALSE(VXParticleSystemQuad::particleWithTotalParticles(VXParticleSystemQuad::kMaxCapacity + 1));
    EXPECT_NE(log.text().find("16-bit"), std::string::npos) << log.text();
}

// One red particle of size 10 at (20, 20) covers 15 to 25; turned 45 degrees it reaches further
// up and no longer covers the corners.
TEST_F(ParticleRendererTest, QuadSystemDrawsItsParticles) {
    struct Case {
        float spin;
        std::vector<std::pair<int, int>> red, clear;
    } cases[] = {
        {0, {{20, 20}, {16, 16}, {24, 24}}, {{20, 26}, {26, 20}, {14, 20}}},
        {45, {{20, 20}, {20, 25}}, {{24, 24}, {15, 15}}},
    };
    for (const Case& c : cases) {
        Ref<VXParticleSystemQuad> s = steadySystem<VXParticleSystemQuad>(white);
        addParticle(s, CGPointMake(20, 20), 10, {1, 0, 0, 1}, c.spin);
        drawn(s);
        for (auto [x, y] : c.red) EXPECT_EQ(pixelAt(x, y), kRed) << "spin " << c.spin << " at " << x << "," << y;
        for (auto [x, y] : c.clear) EXPECT_EQ(pixelAt(x, y), kClear) << "spin " << c.spin << " at " << x << "," << y;
    }
}

// Two half-red particles on one spot: additive blending sums them, the default blend covers.
// Either way the default blend is restored after the draw.
TEST_F(ParticleRendererTest, QuadSystemDrawsWithItsBlendAndRestoresTheDefault) {
    for (bool additive : {false, true}) {
        Ref<VXParticleSystemQuad> s = steadySystem<VXParticleSystemQuad>(white);
        s->setBlendAdditive(additive);
        // Two particles of red 0.5 on the same spot on the opaque white texture.
        addParticle(s, CGPointMake(20, 20), 10, {0.5f, 0, 0, 1});
        addParticle(s, CGPointMake(20, 20), 10, {0.5f, 0, 0, 1});
        drawn(s);
        // Additive (GL_SRC_ALPHA, GL_ONE) sums 127 + 127 = 254; the default blend with alpha 1
        // replaces, leaving 127; 2 allows for rounding.
        EXPECT_NEAR(pixelAt(20, 20).r, additive ? 254 : 127, 2) << "additive " << additive;
        // Whatever blend the system drew with, GL is back to GL_ONE, GL_ONE_MINUS_SRC_ALPHA
        // afterwards.
        EXPECT_EQ(currentBlend(GL_BLEND_SRC), GL_ONE);
        EXPECT_EQ(currentBlend(GL_BLEND_DST), GL_ONE_MINUS_SRC_ALPHA);
    }
}

// Points are squares of their own size; their spin is not drawn.
TEST_F(ParticleRendererTest, PointSystemDrawsSquaresOfEachSize) {
    Ref<VXParticleSystemPoint> s = steadySystem<VXParticleSystemPoint>(white);
    ASSERT_TRUE(s);
    // Spin 45 is ignored, so this square stays axis-aligned: (24, 24) is red and (26, 20) is
    // clear.
    addParticle(s, CGPointMake(20, 20), 10, {1, 0, 0, 1}, 45);
    // Size 4 at (45, 45) covers 43 to 47: (44, 44) and (46, 46) are red, (42, 45) and (48, 45)
    // clear.
    addParticle(s, CGPointMake(45, 45), 4, {1, 0, 0, 1});
    addParticle(s, CGPointMake(45, 20), 0, {1, 0, 0, 1});  // shrunk to nothing
    drawn(s);
    EXPECT_EQ(s->vertices()[1].size, 4);
    for (auto [x, y] : std::vector<std::pair<int, int>>{{20, 20}, {16, 16}, {24, 24}, {44, 44}, {46, 46}}) {
        EXPECT_EQ(pixelAt(x, y), kRed) << x << "," << y;
    }
    for (auto [x, y] : std::vector<std::pair<int, int>>{{26, 20}, {20, 26}, {48, 45}, {42, 45}, {45, 20}}) {
        EXPECT_EQ(pixelAt(x, y), kClear) << x << "," << y;
    }
    // After drawing, the texture coordinate array is still enabled and point sprites are off.
    GLboolean texCoords = glIsEnabled(GL_TEXTURE_COORD_ARRAY);
    EXPECT_TRUE(texCoords);
    EXPECT_FALSE(glIsEnabled(GL_POINT_SPRITE));
}

TEST_F(ParticleRendererTest, SystemsFromAFileTakeTheirRenderer) {
    ScratchDir dir;
    std::string path = dir.write("p.plist",
                                 "<plist><dict><key>maxParticles</key><integer>3</integer>"
                                 "<key>particleLifespan</key><real>1</real></dict></plist>");
    // One file of maxParticles 3 sizes each renderer: three quads for the quad system, three
    // vertices for the point system.
    Ref<VXParticleSystemQuad> quad = VXParticleSystemQuad::particleWithFile(path);
    ASSERT_TRUE(quad);
    EXPECT_EQ(quad->quads().size(), 3u);
    Ref<VXParticleSystemPoint> point = VXParticleSystemPoint::particleWithFile(path);
    ASSERT_TRUE(point);
    EXPECT_EQ(point->vertices().size(), 3u);
}

// Every preset builds with its own capacity, emits, and draws from the bundle's "fire.png".
TEST_F(ParticleRendererTest, PresetsBuildRunAndDraw) {
    // The presets place themselves from the projection size; 480 by 320 puts the explosion at
    // (240, 160), as the last test checks.
    VXDirector::sharedDirector()->reshapeProjection(CGSizeMake(480, 320));
    struct Case {
        const char* name;
        std::function<Ref<VXParticleSystemQuad>()> make;
        VXParticlePresetKind kind;
        bool additive;
    } cases[] = {
        {"fireworks", [] { return VXParticleFireworks::node(); }, VXParticlePresetKind::Fireworks, false},
        {"fire", [] { return VXParticleFire::node(); }, VXParticlePresetKind::Fire, true},
        {"sun", [] { return VXParticleSun::node(); }, VXParticlePresetKind::Sun, true},
        {"galaxy", [] { return VXParticleGalaxy::node(); }, VXParticlePresetKind::Galaxy, true},
        {"flower", [] { return VXParticleFlower::node(); }, VXParticlePresetKind::Flower, true},
        {"meteor", [] { return VXParticleMeteor::node(); }, VXParticlePresetKind::Meteor, true},
        {"spiral", [] { return VXParticleSpiral::node(); }, VXParticlePresetKind::Spiral, false},
        {"explosion", [] { return VXParticleExplosion::node(); }, VXParticlePresetKind::Explosion, false},
        {"smoke", [] { return VXParticleSmoke::node(); }, VXParticlePresetKind::Smoke, false},
        {"snow", [] { return VXParticleSnow::node(); }, VXParticlePresetKind::Snow, false},
        {"rain", [] { return VXParticleRain::node(); }, VXParticlePresetKind::Rain, false},
    };
    // Loading fire.png first lets each preset be checked for sharing this same cached texture
    // object.
    Ref<VXTexture2D> fire = VXTextureCache::sharedTextureCache()->addImage("fire.png");
    ASSERT_TRUE(fire) << "the bundle's fire.png";
    for (const Case& c : cases) {
        Ref<VXParticleSystemQuad> s = c.make();
        ASSERT_TRUE(s) << c.name;
        EXPECT_EQ(s->totalParticles(), vxParticlePresetCapacity(c.kind)) << c.name;
        EXPECT_EQ(s->emitterMode(), kVXParticleModeGravity) << c.name;
        EXPECT_EQ(s->endSize(), kVXParticleStartSizeEqualToEndSize) << c.name;
        EXPECT_EQ(s->texture(), fire.get()) << c.name;
        EXPECT_EQ(s->blendAdditive(), c.additive) << c.name;
        // Ten frames of 1/60 s give every preset time to emit at least one particle before
        // drawing.
        for (int frame = 0; frame < 10; ++frame) s->update(1 / 60.0f);
        EXPECT_GT(s->particleCount(), 0u) << c.name;
        beginSpriteFrame(width_, height_);
        s->visit();
        expectNoGLError();
    }
}

TEST_F(ParticleRendererTest, ExplosionBurstsForATenthOfASecondAndFadesToGrey) {
    VXDirector::sharedDirector()->reshapeProjection(CGSizeMake(480, 320));
    Ref<VXParticleExplosion> s = VXParticleExplosion::node();
    ASSERT_TRUE(s);
    EXPECT_EQ(s->emissionRate(), 7000);
    EXPECT_EQ(s->position(), CGPointMake(240, 160));
    // 7000 per second for a duration of 0.1 s is 700 particles; seven 1/60 s frames pass 0.1 s, so
    // emission has stopped, and 1/60 rounding allows 699.
    for (int frame = 0; frame < 7; ++frame) s->update(1 / 60.0f);
    EXPECT_FALSE(s->active());
    EXPECT_GE(s->particleCount(), 699u);
    EXPECT_LE(s->particleCount(), 700u);
    EXPECT_EQ(s->endColor(), ccc4F(0.5f, 0.5f, 0.5f, 0));
}
