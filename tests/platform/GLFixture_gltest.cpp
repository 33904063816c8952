/*
 * Checks the GL test fixture. A cleared framebuffer reads back the clear colour, and a
 * fixed-function quad drawn under an orthographic projection colours only its own pixels.
 */
#include "tests/support/GLFixture.h"

TEST_F(GLTest, ClearedFramebufferReadsBackTheClearColour) {
    glClearColor(1.0f, 0.5f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    RGBA p = pixelAt(10, 20);
    EXPECT_EQ(p.r, 255);
    // 0.5 of 255 may round to 127 or 128, hence the tolerance of 1.
    EXPECT_NEAR(p.g, 128, 1);
    EXPECT_EQ(p.b, 0);
    EXPECT_EQ(p.a, 255);
    expectNoGLError();
}

TEST_F(GLTest, FixedFunctionQuadCoversOnlyItsPixels) {
    useFramebuffer(32, 16);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // One unit per pixel, so the quad from 0 to 16 fills the left half of the 32 by 16 buffer.
    glOrthof(0, 32, 0, 16, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    GLfloat quad[] = {0, 0, 16, 0, 0, 16, 16, 16};
    glEnableClientState(GL_VERTEX_ARRAY);
    glVertexPointer(2, GL_FLOAT, 0, quad);
    glColor4ub(0, 255, 0, 255);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    glDisableClientState(GL_VERTEX_ARRAY);
    EXPECT_EQ(pixelAt(8, 8), (RGBA{0, 255, 0, 255}));
    EXPECT_EQ(pixelAt(24, 8), (RGBA{0, 0, 0, 255}));
    expectNoGLError();
}
