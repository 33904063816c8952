#include "engine/core/EAGLView.h"

#include "engine/core/ES1Renderer.h"
#include "platform/Log.h"
#include "tests/support/GLApplication.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {
std::vector<std::string> logLines;
void captureLog(const std::string& line) { logLines.push_back(line); }

class EAGLViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(ensureGLWidgetApplication());
        logLines.clear();
        setLogSink(captureLog);
    }
    void TearDown() override { setLogSink(nullptr); }

    static GLint renderbufferParameter(GLuint name, GLenum parameter) {
        GLint value = 0;
        glBindRenderbuffer(GL_RENDERBUFFER, name);
        glGetRenderbufferParameteriv(GL_RENDERBUFFER, parameter, &value);
        return value;
    }
    static std::vector<uint8_t> readPixel(GLuint framebuffer, int x, int y) {
        std::vector<uint8_t> p(4);
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, p.data());
        return p;
    }
};

TEST_F(EAGLViewTest, ColourFormatNameChoosesTheRenderBufferFormat) {
    struct Case {
        const char* format;
        GLenum internal;
        GLint redBits;
        uint8_t halfRed;  // 128/255 cleared and read back
    } cases[] = {
        {kEAGLColorFormatRGB565, GL_RGB565, 5, 132},
        {kEAGLColorFormatRGBA8, GL_RGBA8, 8, 128},
        {"anything else", GL_RGBA8, 8, 128},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.format);
        EXPECT_EQ(EAGLView::convertPixelFormat(c.format), c.internal);
        Ref<EAGLView> view = EAGLView::viewWithFrame(CGRectMake(0, 0, 40, 30), c.format);
        ASSERT_TRUE(view);
        view->layoutSubviews();
        ES1Renderer* r = view->renderer();
        EXPECT_EQ(renderbufferParameter(r->colorRenderBuffer(), GL_RENDERBUFFER_INTERNAL_FORMAT), GLint(c.internal));
        EXPECT_EQ(renderbufferParameter(r->colorRenderBuffer(), GL_RENDERBUFFER_RED_SIZE), c.redBits);
        glBindFramebuffer(GL_FRAMEBUFFER, r->defaultFrameBuffer());
        glClearColor(128 / 255.0f, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        EXPECT_EQ(readPixel(r->defaultFrameBuffer(), 5, 5)[0], c.halfRed);
        EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    }
}
}  // namespace
