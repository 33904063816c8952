/*
 * GL tests of EAGLView and its ES1Renderer against a real context. They cover the colour format
 * and optional depth buffer chosen at creation, the multisampling cap and resolve, surface sizing
 * by content scale, handling of an incomplete framebuffer, touch forwarding and teardown. Each
 * test makes views with viewWithFrame, lays them out and reads results back with
 * glGetRenderbufferParameteriv and glReadPixels. SetUp routes log lines into logLines so tests can
 * count them, and TearDown removes the sink.
 */
#include "engine/core/EAGLView.h"

#include "engine/core/ES1Renderer.h"
#include "platform/Log.h"
#include "tests/support/GLApplication.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace {
// Shared by all tests; cleared in SetUp, so each test starts with no lines.
std::vector<std::string> logLines;
void captureLog(const std::string& line) { logLines.push_back(line); }

using Pixel = std::array<uint8_t, 4>;

class EAGLViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A GL-capable widget application must exist before any view creates a context.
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
    static Pixel pixelOf(GLuint framebuffer, int x, int y) {
        Pixel p{};
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
        // Pack alignment 1 reads the single RGBA pixel tightly into the four-byte array.
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, p.data());
        return p;
    }
    /// Draws a quad over the whole surface at depth z (ortho -1..1, nearer is smaller z) in colour c.
    static void fillAtDepth(float z, Pixel c) {
        // Identity matrices make the quad's corners the clip-space corners, so it covers every
        // pixel. Window depth is (z+1)/2: z -0.5 gives 0.25 and z 0.5 gives 0.75.
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        GLfloat quad[] = {-1, -1, z, 1, -1, z, -1, 1, z, 1, 1, z};
        glEnableClientState(GL_VERTEX_ARRAY);
        glVertexPointer(3, GL_FLOAT, 0, quad);
        glColor4ub(c[0], c[1], c[2], c[3]);
        glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
        glDisableClientState(GL_VERTEX_ARRAY);
    }
};

TEST_F(EAGLViewTest, ColourFormatNameChoosesTheRenderBufferFormat) {
    // halfRed is the expected read-back after clearing red to 128/255. RGB565 keeps 5 red bits,
    // and 128/255 × 31 ≈ 15.6 becomes 16 of 31, which reads back as 132. RGBA8 keeps 128. An
    // unknown format name falls back to GL_RGBA8.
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
        // Laid out before the buffers are queried, as in every test here.
        view->layoutSubviews();
        ES1Renderer* r = view->renderer();
        EXPECT_EQ(renderbufferParameter(r->colorRenderBuffer(), GL_RENDERBUFFER_INTERNAL_FORMAT), GLint(c.internal));
        EXPECT_EQ(renderbufferParameter(r->colorRenderBuffer(), GL_RENDERBUFFER_RED_SIZE), c.redBits);
        glBindFramebuffer(GL_FRAMEBUFFER, r->defaultFrameBuffer());
        glClearColor(128 / 255.0f, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        EXPECT_EQ(pixelOf(r->defaultFrameBuffer(), 5, 5)[0], c.halfRed);
        EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    }
}

TEST_F(EAGLViewTest, ADepthBufferExistsOnlyWhenAskedForAndThenDecidesWhatIsSeen) {
    const Pixel green{0, 255, 0, 255}, red{255, 0, 0, 255};
    // Depth 0 asks for no depth buffer; both depth sizes must attach a renderbuffer.
    for (GLenum depth : {GLenum(0), GLenum(GL_DEPTH_COMPONENT16), GLenum(GL_DEPTH_COMPONENT24)}) {
        SCOPED_TRACE(depth);
        Ref<EAGLView> view = EAGLView::viewWithFrame(CGRectMake(0, 0, 16, 16), kEAGLColorFormatRGBA8, depth);
        ASSERT_TRUE(view);
        view->layoutSubviews();
        ES1Renderer* r = view->renderer();
        EXPECT_EQ(r->depthBuffer() != 0, depth != 0);
        GLint type = -1;
        glBindFramebuffer(GL_FRAMEBUFFER, r->defaultFrameBuffer());
        glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_FRAMEBUFFER_ATTACHMENT_OBJECT_TYPE, &type);
        EXPECT_EQ(type, depth ? GL_RENDERBUFFER : GL_NONE);

        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        glClearColor(0, 0, 0, 1);
        glClearDepth(1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        fillAtDepth(-0.5f, green);  // near
        fillAtDepth(0.5f, red);     // far, drawn last
        glDisable(GL_DEPTH_TEST);
        // With a depth buffer the near green quad (0.25) passes LEQUAL and red (0.75) fails, so
        // green stays. Without one depth testing has no effect, and the red quad, drawn last,
        // wins.
        EXPECT_EQ(pixelOf(r->defaultFrameBuffer(), 8, 8), depth ? green : red);
        view->swapBuffers();
        // One swapBuffers on a fresh view presents exactly one frame.
        EXPECT_EQ(view->layer()->presentCount(), 1u);
        EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    }
}

TEST_F(EAGLViewTest, MultisamplingIsCappedAtTheDriverMaximumAndResolvedWhenPresenting) {
    GLint driverMax = 0;
    {
        // The throwaway view makes a context current, so GL_MAX_SAMPLES can be queried. It is
        // freed at the end of the block.
        Ref<EAGLView> probe = EAGLView::viewWithFrame(CGRectMake(0, 0, 8, 8));
        glGetIntegerv(GL_MAX_SAMPLES, &driverMax);
    }
    ASSERT_GT(driverMax, 1) << "the driver offers no multisampling";
    const Pixel blue{0, 0, 255, 255};
    // One request within the limit and one at twice the limit, which must be capped: with
    // driverMax 8, a request for 16 gets 8.
    for (unsigned asked : {2u, unsigned(driverMax) * 2}) {
        SCOPED_TRACE(asked);
        Ref<EAGLView> view = EAGLView::viewWithFrame(CGRectMake(0, 0, 16, 16), kEAGLColorFormatRGBA8,
                                                     GL_DEPTH_COMPONENT24, false, nullptr, true, asked);
        ASSERT_TRUE(view);
        view->layoutSubviews();
        ES1Renderer* r = view->renderer();
        EXPECT_EQ(r->samplesToUse(), std::min(asked, unsigned(driverMax)));
        // GE because the driver may give the buffer more samples than requested.
        EXPECT_GE(renderbufferParameter(r->msaaColorBuffer(), GL_RENDERBUFFER_SAMPLES), GLint(r->samplesToUse()));
        EXPECT_TRUE(view->isFramebufferComplete());

        // The frame right after layout is drawn into the multisample buffer and survives the resolve.
        glClearColor(0, 0, 1, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        // Presenting resolves the multisample buffer into the default framebuffer, where the blue
        // clear is then read back.
        view->swapBuffers();
        EXPECT_EQ(pixelOf(r->defaultFrameBuffer(), 3, 3), blue);
        GLint bound = 0;
        glBindFramebuffer(GL_FRAMEBUFFER, r->msaaFrameBuffer());  // as swapBuffers leaves it
        glGetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
        EXPECT_EQ(GLuint(bound), r->msaaFrameBuffer());
        EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    }
}

TEST_F(EAGLViewTest, LayoutSizesTheSurfaceToTheBoundsTimesTheContentScale) {
    struct Case {
        float scale;
        CGSize points;
        CGSize pixels;
    } cases[] = {
        {1, {480, 320}, {480, 320}},
        {2, {480, 320}, {960, 640}},
        {2, {200, 100}, {400, 200}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scale);
        // This view is laid out first, then the newer view's context becomes current, so the
        // relayout below must make this view's context current again.
        Ref<EAGLView> view = EAGLView::viewWithFrame(CGRectMake(0, 0, 480, 320));
        ASSERT_TRUE(view);
        view->layoutSubviews();
        Ref<EAGLView> newer = EAGLView::viewWithFrame(CGRectMake(0, 0, 8, 8));  // its context is current now
        // The scale is set before the frame changes, and layoutIfNeeded rebuilds the surface at
        // points × scale: 200x100 at scale 2 gives 400x200.
        view->setContentScaleFactor(c.scale);
        view->setFrame(CGRectMake(5, 5, c.points.width, c.points.height));
        view->layoutIfNeeded();
        EXPECT_EQ(EAGLContext::currentContext(), view->context()) << "drawing goes to the view laid out";
        EXPECT_EQ(view->bounds(), CGRectMake(0, 0, c.points.width, c.points.height));
        EXPECT_EQ(view->surfaceSize(), c.pixels);
        ES1Renderer* r = view->renderer();
        EXPECT_EQ(renderbufferParameter(r->colorRenderBuffer(), GL_RENDERBUFFER_WIDTH), GLint(c.pixels.width));
        EXPECT_EQ(renderbufferParameter(r->colorRenderBuffer(), GL_RENDERBUFFER_HEIGHT), GLint(c.pixels.height));
        // Conversion only multiplies by the scale: (10,20) at scale 2 becomes (20,40). The frame
        // origin (5,5) plays no part, because the bounds start at zero.
        EXPECT_EQ(view->convertPointFromViewToSurface(CGPointMake(10, 20)), CGPointMake(10 * c.scale, 20 * c.scale));
        EXPECT_EQ(view->convertRectFromViewToSurface(CGRectMake(10, 20, 30, 40)),
                  CGRectMake(10 * c.scale, 20 * c.scale, 30 * c.scale, 40 * c.scale));
        // description prints an address of at least eight hex digits and the pixel size.
        EXPECT_THAT(r->description(), ::testing::MatchesRegex("<ES1Renderer = [0-9A-F]{8,} \\| size = " +
                                                              std::to_string(int(c.pixels.width)) + "x" +
                                                              std::to_string(int(c.pixels.height)) + ">"));
    }
}

TEST_F(EAGLViewTest, AnIncompleteFramebufferIsLoggedOnceAndFramesAreSkippedUntilAResizeSucceeds) {
    Ref<EAGLView> view = EAGLView::viewWithFrame(CGRectMake(0, 0, 32, 32), kEAGLColorFormatRGBA8);
    ASSERT_TRUE(view);
    view->layoutSubviews();
    view->swapBuffers();
    ASSERT_EQ(view->layer()->presentCount(), 1u);

    view->setFrame(CGRectMake(0, 0, 0, 0));  // a collapsed view has no drawable
    view->layoutIfNeeded();
    // A second failed size adds no log line; only the first failure after a success is logged.
    view->setFrame(CGRectMake(0, 0, 0, 5));
    view->layoutIfNeeded();
    EXPECT_FALSE(view->isFramebufferComplete());
    ASSERT_EQ(logLines.size(), 1u);
    // Status 0x8CD6 (incomplete attachment) and 0x8CD7 (missing attachment) are both accepted.
    EXPECT_THAT(logLines[0], ::testing::MatchesRegex("EAGLView: the framebuffer is incomplete \\(status 0x8CD[67]\\); "
                                                     "frames are skipped until a resize succeeds\n"));
    view->swapBuffers();
    EXPECT_EQ(view->layer()->presentCount(), 1u) << "nothing is presented from an incomplete framebuffer";

    // A valid size restores completeness, so presenting resumes and the count reaches 2.
    view->setFrame(CGRectMake(0, 0, 20, 10));
    view->layoutIfNeeded();
    EXPECT_TRUE(view->isFramebufferComplete());
    EXPECT_EQ(view->surfaceSize(), CGSizeMake(20, 10));
    view->swapBuffers();
    EXPECT_EQ(view->layer()->presentCount(), 2u);

    view->setFrame(CGRectMake(0, 0, 0, 0));
    view->layoutIfNeeded();
    EXPECT_EQ(logLines.size(), 2u) << "a new failure after a success is logged again";
    // Drains the errors queued by the zero-size layouts, so they do not remain in the context.
    while (glGetError() != GL_NO_ERROR) {
    }
}

// Records each phase name and the last set and event pointers, so the test can check identity as
// well as order.
class TouchLog : public EAGLTouchDelegate {
public:
    void touchesBegan(const UITouchSet& t, UIEvent* e) override { record("began", t, e); }
    void touchesMoved(const UITouchSet& t, UIEvent* e) override { record("moved", t, e); }
    void touchesEnded(const UITouchSet& t, UIEvent* e) override { record("ended", t, e); }
    void touchesCancelled(const UITouchSet& t, UIEvent* e) override { record("cancelled", t, e); }
    std::vector<std::string> phases;
    const UITouchSet* lastSet = nullptr;
    UIEvent* lastEvent = nullptr;

private:
    void record(const char* phase, const UITouchSet& t, UIEvent* e) {
        phases.push_back(phase);
        lastSet = &t;
        lastEvent = e;
    }
};

TEST_F(EAGLViewTest, TouchesGoUnchangedToTheDelegateAndAreDroppedWithoutOne) {
    Ref<EAGLView> view = EAGLView::viewWithFrame(CGRectMake(0, 0, 32, 32));
    ASSERT_TRUE(view);
    UITouchSet set;
    set.addObject(makeRef<UITouch>(view.get(), CGPointMake(1, 1), CGPointMake(1, 1), 0.0, 1));
    Ref<UIEvent> event = makeRef<UIEvent>(0.0, set);
    // With no delegate the call must simply return; only the absence of a crash is checked here.
    view->touchesBegan(set, event);  // no delegate: dropped

    TouchLog log;
    view->setTouchDelegate(&log);
    view->touchesBegan(set, event);
    view->touchesMoved(set, event);
    view->touchesEnded(set, event);
    view->touchesCancelled(set, event);
    EXPECT_EQ(log.phases, (std::vector<std::string>{"began", "moved", "ended", "cancelled"}));
    // The same address shows the set reached the delegate by reference.
    EXPECT_EQ(log.lastSet, &set);
    EXPECT_EQ(log.lastEvent, event.get());
}

TEST_F(EAGLViewTest, TeardownDeletesTheBuffersAndLeavesNoContextCurrent) {
    Ref<EAGLView> view = EAGLView::viewWithFrame(CGRectMake(0, 0, 16, 16), kEAGLColorFormatRGB565, GL_DEPTH_COMPONENT16);
    ASSERT_TRUE(view);
    view->layoutSubviews();
    GLuint color = view->renderer()->colorRenderBuffer(), depth = view->renderer()->depthBuffer();
    // A second context in the view's sharegroup outlives the view, so after teardown it can check
    // whether the shared renderbuffer names are gone.
    Ref<EAGLContext> witness = EAGLContext::contextWithSharegroup(view->context()->sharegroup());
    ASSERT_TRUE(witness);
    EXPECT_EQ(EAGLContext::currentContext(), view->context());

    // Dropping the last reference tears the view down.
    view = nullptr;
    EXPECT_EQ(EAGLContext::currentContext(), nullptr);
    ASSERT_TRUE(witness->makeCurrent());
    EXPECT_FALSE(glIsRenderbuffer(color));  // render buffers are shared: the witness sees them go
    EXPECT_FALSE(glIsRenderbuffer(depth));
}
}  // namespace
