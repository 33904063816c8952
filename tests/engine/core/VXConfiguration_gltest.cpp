/*
 * Checks VXConfiguration against a live GL context. Asked before any context is current, the
 * shared instance reports nothing; once a context exists, the next call returns a different,
 * probed instance that stays the same afterwards. Its values are compared with direct
 * glGetIntegerv queries and with the extensions the desktop driver is expected to expose.
 */
#include "engine/core/VXConfiguration.h"

#include "tests/support/GLFixture.h"

TEST(VXConfigurationGL, AskedWithoutContextAnswersNothingAndProbesLater) {
    VXConfiguration* early = VXConfiguration::sharedConfiguration();
    EXPECT_EQ(early->maxTextureSize(), 0);
    EXPECT_FALSE(early->supportsNPOT());

    makeTestGLContextCurrent();
    VXConfiguration* probed = VXConfiguration::sharedConfiguration();
    EXPECT_NE(probed, early);
    EXPECT_GE(probed->maxTextureSize(), 1024);
    EXPECT_EQ(VXConfiguration::sharedConfiguration(), probed);
}

TEST_F(GLTest, ConfigurationReadsTheDesktopDriver) {
    VXConfiguration* c = VXConfiguration::sharedConfiguration();
    GLint maxSize = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSize);
    EXPECT_EQ(c->maxTextureSize(), maxSize);
    EXPECT_GT(c->maxModelviewStackDepth(), 0);
    EXPECT_TRUE(c->supportsNPOT());
    EXPECT_TRUE(c->supportsBGRA8888());
    EXPECT_FALSE(c->supportsPVRTC());
    // Expected system version "4.3", packed one number per byte as in packVersion.
    EXPECT_EQ(c->OSVersion(), 0x04030000u);
    EXPECT_TRUE(c->checkForGLExtension("GL_ARB_framebuffer_object"));
    expectNoGLError();
}
