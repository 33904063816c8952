/*
 * Tests VXConfiguration without GL by passing GLFacts (extension string, GL version string,
 * maximum samples) and a system version string to initWithFacts. The tests cover version packing,
 * whole-word extension lookup, the desktop extensions and GL versions that turn on the phone
 * features, and multisampling gated by the system version.
 */
#include "engine/core/VXConfiguration.h"

#include <gtest/gtest.h>

// Each dotted number fills one byte from the top down, and missing parts stay zero: "4.2.1" gives
// 0x04020100, and "" gives 0.
TEST(VXConfiguration, PacksDottedSystemVersions) {
    struct Case {
        const char* text;
        uint32_t packed;
    } cases[] = {
        {"5.1", (5u << 24) | (1u << 16)},
        {"4.2.1", (4u << 24) | (2u << 16) | (1u << 8)},
        {"4.3.1", 0x04030100u},
        {"4", 4u << 24},
        {"3.1.3.7", 0x03010307u},
        {"", 0},
    };
    for (const Case& c : cases) EXPECT_EQ(VXConfiguration::packVersion(c.text), c.packed) << c.text;
}

TEST(VXConfiguration, MatchesWholeExtensionNamesOnly) {
    VXConfiguration::GLFacts facts;
    // Names are separated by single and double spaces; prefixes of real names must not match.
    facts.extensions = "GL_A_first GL_EXT_discard_framebuffer  GL_B_last";
    VXConfiguration c;
    c.initWithFacts(facts, "4.3");
    EXPECT_TRUE(c.checkForGLExtension("GL_A_first"));
    EXPECT_TRUE(c.checkForGLExtension("GL_EXT_discard_framebuffer"));
    EXPECT_TRUE(c.checkForGLExtension("GL_B_last"));
    EXPECT_FALSE(c.checkForGLExtension("GL_EXT_discard"));
    EXPECT_FALSE(c.checkForGLExtension("GL_B"));
    EXPECT_FALSE(c.checkForGLExtension(""));
    // Turned on by GL_EXT_discard_framebuffer appearing in the list.
    EXPECT_TRUE(c.supportsDiscardFramebuffer());
}

TEST(VXConfiguration, NoExtensionTextMeansNothingIsSupported) {
    VXConfiguration c;
    // Default facts mean no extension text and a maximum texture size of 0.
    c.initWithFacts({}, "4.3");
    EXPECT_FALSE(c.checkForGLExtension("GL_EXT_bgra"));
    EXPECT_FALSE(c.supportsNPOT());
    EXPECT_FALSE(c.supportsBGRA8888());
    EXPECT_FALSE(c.supportsPVRTC());
    EXPECT_FALSE(c.supportsDiscardFramebuffer());
    EXPECT_EQ(c.maxTextureSize(), 0);
}

// As the table shows, NPOT comes from the ARB or APPLE extension or from GL 2.1, and BGRA from an
// EXT, APPLE or IMG extension or from GL 1.2. Discard comes from GL_ARB_invalidate_subdata, and
// PVRTC only from the IMG extension. Vendor text after the version number does not stop it being
// read.
TEST(VXConfiguration, DesktopEquivalentsStandInForThePhoneExtensions) {
    struct Case {
        const char* extensions;
        const char* version;
        bool npot, bgra, discard, pvrtc;
    } cases[] = {
        {"", "1.1", false, false, false, false},
        {"", "1.2 Mesa", false, true, false, false},
        {"", "2.1 Mesa 22.3", true, true, false, false},
        {"GL_ARB_texture_non_power_of_two GL_EXT_bgra", "1.1", true, true, false, false},
        {"GL_APPLE_texture_2D_limited_npot GL_APPLE_texture_format_BGRA8888", "1.1", true, true, false, false},
        {"GL_IMG_texture_format_BGRA8888 GL_IMG_texture_compression_pvrtc", "1.1", false, true, false, true},
        {"GL_ARB_invalidate_subdata", "4.5 (Compatibility Profile)", true, true, true, false},
    };
    for (const Case& c : cases) {
        VXConfiguration::GLFacts facts;
        facts.extensions = c.extensions;
        facts.version = c.version;
        VXConfiguration conf;
        conf.initWithFacts(facts, "4.3");
        EXPECT_EQ(conf.supportsNPOT(), c.npot) << c.extensions << " / " << c.version;
        EXPECT_EQ(conf.supportsBGRA8888(), c.bgra) << c.extensions << " / " << c.version;
        EXPECT_EQ(conf.supportsDiscardFramebuffer(), c.discard) << c.extensions;
        EXPECT_EQ(conf.supportsPVRTC(), c.pvrtc) << c.extensions;
    }
}

// The same facts with 8 samples give 0 under system version 3.2 and 8 under 4.0.
TEST(VXConfiguration, MultisamplingNeedsSystemFour) {
    VXConfiguration::GLFacts facts;
    facts.extensions = "";
    facts.maxSamples = 8;
    VXConfiguration old, current;
    old.initWithFacts(facts, "3.2");
    current.initWithFacts(facts, "4.0");
    EXPECT_EQ(old.maxSamplesAllowed(), 0);
    EXPECT_EQ(current.maxSamplesAllowed(), 8);
}
