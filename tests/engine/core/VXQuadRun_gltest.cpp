/*
 * Checks that VXQuadRun::drawWithOpaqueBand, which draws the texture's run of fully opaque rows
 * with blending off, gives exactly the pixels of an ordinary blended draw. bandPicture builds the
 * pictures, placedQuad maps a whole texture into the framebuffer through an affine transform, and
 * the fixture's draw renders a quad either way. The main test repeats the comparison across
 * placements, tints and blend functions in an RGBA and an RGB565 framebuffer, and also checks that
 * scissoring and blending come back as they were.
 */
#include "engine/core/VXQuadRun.h"

#include "engine/core/VXTexture2D.h"
#include "tests/engine/core/SpriteTestSupport.h"

#include <cmath>
#include <string>
#include <vector>

namespace {

// Framebuffer size in pixels used by every draw.
constexpr int kW = 160, kH = 120;

/// A w x h picture of varied colours whose rows first..last are opaque; every other row has
/// some see-through pixels.
std::vector<uint8_t> bandPicture(unsigned w, unsigned h, unsigned first, unsigned last) {
    std::vector<uint8_t> rgba;
    for (unsigned y = 0; y < h; ++y) {
        for (unsigned x = 0; x < w; ++x) {
            // In rows outside the band, each fifth column gets an alpha of (x*7 + y*13) % 255, at
            // most 254; colour bytes wrap modulo 256.
            const bool opaque = (y >= first && y <= last) || x % 5 != 0;
            rgba.insert(rgba.end(), {uint8_t(x * 37 + y * 11), uint8_t(x * 5 + y * 23), uint8_t((x ^ y) * 9),
                                     uint8_t(opaque ? 255 : (x * 7 + y * 13) % 255)});
        }
    }
    return rgba;
}

/// The texture's whole picture placed by the transform (picture pixels -> framebuffer pixels).
_vxV3F_C4B_T2F_Quad placedQuad(const VXTexture2D& texture, CGAffineTransform t, _vxColor4B colour, bool flipX) {
    const float w = texture.contentSizeInPixels().width, h = texture.contentSizeInPixels().height;
    const float s = texture.maxS(), tt = texture.maxT();
    auto corner = [&](float x, float y, float u, float v) {
        // maxS and maxT are the texture coordinates of the picture's far edge; flipping mirrors u
        // within 0..maxS.
        return _vxV3F_C4B_T2F{{t.a * x + t.c * y + t.tx, t.b * x + t.d * y + t.ty, 0}, colour, {flipX ? s - u : u, v}};
    };
    // Vertex order is top-left, bottom-left, top-right, bottom-right, which triangle-strip drawing
    // needs; the top row (y = h) gets v = 0.
    return {corner(0, h, 0, 0), corner(0, 0, 0, tt), corner(w, h, s, 0), corner(w, 0, s, tt)};
}

CGAffineTransform placement(float x, float y, float scale, float degrees) {
    const float r = degrees * float(M_PI) / 180;
    // Scale, then a counter-clockwise turn by the given degrees, then translation to (x, y).
    return {scale * std::cos(r), scale * std::sin(r), -scale * std::sin(r), scale * std::cos(r), x, y};
}

class QuadRunBandTest : public GLTest {
protected:
    /// Clears to a colour the blend would show and draws the quad; through the opaque band when
    /// asked and the quad qualifies. Answers whether the band was used.
    bool draw(const _vxV3F_C4B_T2F_Quad& q, const VXTexture2D& texture, bool band, _vxBlendFunc blend) {
        beginSpriteFrame(kW, kH);
        // The clear colour differs from the picture's see-through pixels, so any difference in how
        // they blend shows up.
        glClearColor(0.2f, 0.4f, 0.6f, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        VXQuadRun& run = VXQuadRun::shared();
        // The band is tried only when asked; if it declines, the quad goes through the ordinary
        // run. flush then draws whatever was queued.
        const bool used = band && run.drawWithOpaqueBand(q, &texture, blend);
        if (!used) run.add(texture.name(), blend) = q;
        run.flush();
        return used;
    }
};

TEST_F(QuadRunBandTest, PicturesKnowTheirLongestRunOfOpaqueRows) {
    useFramebuffer(kW, kH);
    struct Case {
        unsigned first, last;
        int expectFirst, expectLast;
    };
    // With first after last no row is opaque, and the empty run reads as first 0, last -1.
    for (const Case& c : {Case{10, 49, 10, 49}, Case{0, 59, 0, 59}, Case{70, 60, 0, -1}}) {
        Ref<VXTexture2D> texture = textureWithPixels(64, 60, bandPicture(64, 60, c.first, c.last), true);
        ASSERT_TRUE(texture);
        EXPECT_EQ(texture->opaqueRows().first, c.expectFirst) << c.first;
        EXPECT_EQ(texture->opaqueRows().last, c.expectLast) << c.first;
    }
    Ref<VXTexture2D> mipmapped = textureWithPixels(64, 64, bandPicture(64, 64, 0, 63), true);
    mipmapped->generateMipmap();
    // A mipmapped texture reports no opaque rows.
    EXPECT_EQ(mipmapped->opaqueRows().count(), 0);
}

// Inside the opaque band blending is left off; the pixels must be those of one blended draw,
// in an RGBA and a 16-bit framebuffer, wherever and however the picture is placed.
TEST_F(QuadRunBandTest, DrawingWithTheBandGivesThePixelsOfOneBlendedDraw) {
    useFramebuffer(kW, kH);
    Ref<VXTexture2D> texture = textureWithPixels(100, 90, bandPicture(100, 90, 15, 79), true);
    ASSERT_TRUE(texture);
    struct Case {
        const char* name;
        CGAffineTransform where;
        _vxColor4B colour;
        bool flipX;
        _vxBlendFunc blend;
        bool usesBand;
    };
    const _vxColor4B white{255, 255, 255, 255}, tint{200, 120, 60, 255};
    const _vxBlendFunc premultiplied{GL_ONE, GL_ONE_MINUS_SRC_ALPHA}, straight{GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA};
    const Case cases[] = {
        {"aligned", placement(20, 10, 1, 0), white, false, premultiplied, true},
        {"fractional place", placement(20.37f, 9.61f, 1, 0), white, false, premultiplied, true},
        {"half pixels", placement(20.5f, 10.5f, 1, 0), white, false, premultiplied, true},
        {"magnified", placement(3.2f, -7.9f, 1.37f, 0), white, false, premultiplied, true},
        {"minified", placement(40.3f, 30.2f, 0.73f, 0), tint, false, premultiplied, true},
        {"flipped", placement(20.25f, 10.75f, 1, 0), white, true, premultiplied, true},
        {"quarter turn", placement(130.4f, 5.3f, 1.1f, 90), tint, false, premultiplied, true},
        {"half turn", placement(140.6f, 100.2f, 1, 180), white, false, straight, true},
        {"partly off screen", placement(-30.5f, 40.25f, 1.2f, 0), white, false, premultiplied, true},
        {"tilted", placement(40, 5, 1, 30), white, false, premultiplied, false},
        {"faded", placement(20, 10, 1, 0), {255, 255, 255, 254}, false, premultiplied, false},
        {"added", placement(20, 10, 1, 0), white, false, {GL_ONE, GL_ONE}, false},
        {"too small", placement(20, 10, 0.2f, 0), white, false, premultiplied, false},
    };
    GLuint fbo565 = 0, colour565 = 0;
    glGenFramebuffers(1, &fbo565);
    glGenRenderbuffers(1, &colour565);
    glBindRenderbuffer(GL_RENDERBUFFER, colour565);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGB565, kW, kH);
    // The first pass uses the framebuffer useFramebuffer left bound; its name is saved so it can
    // be rebound afterwards.
    GLint rgbaFbo = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &rgbaFbo);
    for (GLuint target : {GLuint(rgbaFbo), fbo565}) {
        glBindFramebuffer(GL_FRAMEBUFFER, target);
        // The 565 renderbuffer is attached when that framebuffer is first bound.
        if (target == fbo565) glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour565);
        ASSERT_EQ(glCheckFramebufferStatus(GL_FRAMEBUFFER), GLenum(GL_FRAMEBUFFER_COMPLETE));
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (target == fbo565 ? " in 16 bits" : " in RGBA"));
            const _vxV3F_C4B_T2F_Quad q = placedQuad(*texture, c.where, c.colour, c.flipX);
            draw(q, *texture, false, c.blend);
            const std::vector<RGBA> blended = readPixels(0, 0, kW, kH);
            EXPECT_EQ(draw(q, *texture, true, c.blend), c.usesBand);
            const std::vector<RGBA> banded = readPixels(0, 0, kW, kH);
            // Each case draws a blended reference, then tries the band, and needs zero differing
            // pixels. The scissor-off and blend-on checks show the band path put back the GL state
            // it changed.
            EXPECT_EQ(differingPixels(blended, banded), 0u);
            EXPECT_FALSE(glIsEnabled(GL_SCISSOR_TEST));
            EXPECT_TRUE(glIsEnabled(GL_BLEND));
        }
    }
    glBindFramebuffer(GL_FRAMEBUFFER, GLuint(rgbaFbo));
    // With blending turned off for everything there is nothing to save, and it stays off.
    beginSpriteFrame(kW, kH);
    glDisable(GL_BLEND);
    const _vxBlendFunc premultipliedBlend{GL_ONE, GL_ONE_MINUS_SRC_ALPHA};
    EXPECT_FALSE(VXQuadRun::shared().drawWithOpaqueBand(placedQuad(*texture, placement(20, 10, 1, 0), white, false),
                                                        texture.get(), premultipliedBlend));
    EXPECT_FALSE(glIsEnabled(GL_BLEND));
    // Blending is switched back on so later drawing starts from the usual state.
    glEnable(GL_BLEND);
    glDeleteRenderbuffers(1, &colour565);
    glDeleteFramebuffers(1, &fbo565);
    expectNoGLError();
}

}  // namespace
