#include "engine/core/VXGLMatrix.h"

#include "tests/support/GLFixture.h"

#include <array>
#include <cmath>

namespace {
using Matrix = std::array<float, 16>;  // column-major, as GL stores it

class VXGLMatrixTest : public GLTest {
protected:
    void SetUp() override {
        GLTest::SetUp();
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
    }
    Matrix read(GLenum which) const {
        Matrix m{};
        glGetFloatv(which, m.data());
        return m;
    }
    void expectMatrix(const Matrix& actual, const Matrix& expected) const {
        for (int i = 0; i < 16; ++i) EXPECT_NEAR(actual[i], expected[i], 1e-5f) << "element " << i;
    }
};
}  // namespace

TEST_F(VXGLMatrixTest, PerspectiveMatchesTheHandComputedFrustum) {
    multPerspectiveMatrix(60, 1.5f, 1, 100);
    // ymax = tan(30 deg); 2n/(r-l) = 1/(ymax*aspect), 2n/(t-b) = 1/ymax, -(f+n)/(f-n), -2fn/(f-n)
    float ymax = std::tan(3.1415927f / 6);
    expectMatrix(read(GL_PROJECTION_MATRIX),
                 {1 / (ymax * 1.5f), 0, 0, 0, 0, 1 / ymax, 0, 0, 0, 0, -101.0f / 99, -1, 0, 0, -200.0f / 99, 0});
    expectNoGLError();
}

TEST_F(VXGLMatrixTest, LookAtBuildsTheViewMatrixAndMultipliesOntoTheCurrentOne) {
    glMatrixMode(GL_MODELVIEW);
    struct Case {
        float eye[3], centre[3], up[3];
        Matrix expected;
    };
    const Case cases[] = {
        // straight down -z: identity rotation, translation by (0, 0, -1)
        {{0, 0, 1}, {0, 0, 0}, {0, 1, 0}, {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, -1, 1}},
        // from +x towards the origin, unnormalised up: rows s = (0, 0, -1), u = (0, 1, 0), f = (1, 0, 0);
        // the translation column is R * (-3, 0, 0)
        {{3, 0, 0}, {0, 0, 0}, {0, 2, 0}, {0, 0, 1, 0, 0, 1, 0, 0, -1, 0, 0, 0, 0, 0, -3, 1}},
        // eye on the centre: the zero vectors stay zero, only the translation remains
        {{1, 2, 3}, {1, 2, 3}, {0, 1, 0}, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1}},
    };
    for (const Case& c : cases) {
        glLoadIdentity();
        multLookAtMatrix(c.eye[0], c.eye[1], c.eye[2], c.centre[0], c.centre[1], c.centre[2], c.up[0], c.up[1], c.up[2]);
        expectMatrix(read(GL_MODELVIEW_MATRIX), c.expected);
    }

    glLoadIdentity();
    glScalef(2, 1, 1);
    multLookAtMatrix(0, 0, 1, 0, 0, 0, 0, 1, 0);
    expectMatrix(read(GL_MODELVIEW_MATRIX), {2, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, -1, 1});
    expectNoGLError();
}

TEST_F(VXGLMatrixTest, CameraAndPerspectiveProjectAQuadOntoTheExpectedPixels) {
    // A square of half-size 0.2 one unit in front of a 60-degree camera spans 0.2 / tan(30 deg)
    // of the half-viewport: 11.1 pixels either side of the centre of 64 x 64.
    multPerspectiveMatrix(60, 1, 0.1f, 100);
    glMatrixMode(GL_MODELVIEW);
    multLookAtMatrix(0, 0, 1, 0, 0, 0, 0, 1, 0);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    GLfloat quad[] = {-0.2f, -0.2f, 0, 0.2f, -0.2f, 0, -0.2f, 0.2f, 0, 0.2f, 0.2f, 0};
    glEnableClientState(GL_VERTEX_ARRAY);
    glVertexPointer(3, GL_FLOAT, 0, quad);
    glColor4ub(0, 255, 0, 255);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    glDisableClientState(GL_VERTEX_ARRAY);
    const RGBA green{0, 255, 0, 255}, black{0, 0, 0, 255};
    EXPECT_EQ(pixelAt(32, 32), green);
    EXPECT_EQ(pixelAt(32 + 9, 32 - 9), green);
    EXPECT_EQ(pixelAt(32 - 10, 32 + 9), green);
    EXPECT_EQ(pixelAt(32 + 13, 32), black);
    EXPECT_EQ(pixelAt(32, 32 - 14), black);
    expectNoGLError();
}

TEST(AffineToGLMatrix, PlacesTheTransformInTheColumnMajorMatrix) {
    float m[16];
    for (float& v : m) v = 7;  // every element must be written
    affineToGLMatrix(CGAffineTransformIdentity, m);
    EXPECT_EQ(Matrix(std::to_array(m)), (Matrix{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}));
    affineToGLMatrix(CGAffineTransformMake(2, 3, 4, 5, 6, 7), m);
    EXPECT_EQ(Matrix(std::to_array(m)), (Matrix{2, 3, 0, 0, 4, 5, 0, 0, 0, 0, 1, 0, 6, 7, 0, 1}));
}
