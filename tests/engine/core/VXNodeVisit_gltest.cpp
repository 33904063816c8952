/*
 * Drives VXNode::visit against a live GL context and checks draw order, the model-view matrix each
 * node is drawn with, and how the camera and a grid effect change it. DrawNode records its name in
 * a shared log and copies the current model-view matrix when drawn, and can also paint a
 * rectangle. LogGrid stands in for a grid effect and resets the matrix before the draw. The
 * fixture sets up a 0..64 orthographic projection over a black frame before each test, so matrices
 * and pixels start from a known state.
 */
#include "engine/core/VXCamera.h"
#include "engine/core/VXDirector.h"
#include "engine/core/VXNode.h"
#include "tests/support/GLFixture.h"

#include <cfloat>
#include <functional>
#include <string>
#include <vector>

namespace {
using Log = std::vector<std::string>;

// Logs its draw and keeps the model-view matrix it was drawn with; can fill a coloured rectangle.
class DrawNode : public VXNode {
public:
    // The log pointer is kept as given and written on every draw, so the log must outlive the
    // node.
    static Ref<DrawNode> make(Log* log, std::string name) {
        auto n = create<DrawNode>(&DrawNode::init);
        n->log_ = log;
        n->name_ = std::move(name);
        return n;
    }
    void draw() override {
        log_->push_back(name_);
        // This is the matrix visit built for this node, which tests compare with
        // nodeToWorldTransform and vertexZ.
        glGetFloatv(GL_MODELVIEW_MATRIX, matrix);
        // The default CGRectZero fill has zero width, so by default nothing is painted; otherwise
        // the four vertices make a triangle strip covering fill.
        if (fill.size.width > 0) {
            CGRect r = fill;
            GLfloat quad[] = {r.origin.x, r.origin.y, r.origin.x + r.size.width, r.origin.y,
                              r.origin.x, r.origin.y + r.size.height, r.origin.x + r.size.width, r.origin.y + r.size.height};
            glEnableClientState(GL_VERTEX_ARRAY);
            glVertexPointer(2, GL_FLOAT, 0, quad);
            glColor4ub(colour.r, colour.g, colour.b, 255);
            glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
            glDisableClientState(GL_VERTEX_ARRAY);
        }
        // Runs after the node's own drawing, so a test can change the tree partway through a walk.
        if (onDraw) onDraw();
    }
    float matrix[16] = {};
    CGRect fill = CGRectZero;
    RGBA colour;
    std::function<void()> onDraw;

private:
    Log* log_ = nullptr;
    std::string name_;
};

// A grid effect that logs its two calls and, like a real one, starts from a fresh matrix.
class LogGrid : public VXNodeGrid {
public:
    explicit LogGrid(Log* log) : log_(log) {}
    bool active() const override { return true; }
    void beforeDraw() override {
        log_->push_back("grid:before");
        // Discarding the matrix visit built means visit must re-apply the ancestors itself inside
        // the grid for the draw to land in place.
        glLoadIdentity();
    }
    void afterDraw(VXNode*) override { log_->push_back("grid:after"); }

private:
    Log* log_;
};

class NodeVisitTest : public GLTest {
protected:
    void SetUp() override {
        GLTest::SetUp();
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        // One projection unit spans the x and y ranges 0..64; depth runs from -100 to 100, so
        // vertexZ values such as 3 are not clipped.
        glOrthof(0, 64, 0, 64, -100, 100);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    Log log;
};
}  // namespace

// Expected order: c (z -2) and a (z -1) before the parent, then b (z 0) and d (z 1); hidden and
// its child are skipped, and late, added with z 5 while b draws, still draws last in the same
// frame.
TEST_F(NodeVisitTest, NegativeZBeforeTheNodeTheRestAfterAndInvisibleSubtreesSkipped) {
    auto parent = DrawNode::make(&log, "parent");
    auto hidden = DrawNode::make(&log, "hidden");
    hidden->setVisible(false);
    hidden->addChild(DrawNode::make(&log, "under-hidden"));
    auto late = DrawNode::make(&log, "late");
    auto b = DrawNode::make(&log, "b");
    b->onDraw = [&] {
        if (!late->parent()) parent->addChild(late, 5);  // added during the walk: drawn this frame
    };
    parent->addChild(DrawNode::make(&log, "a"), -1);
    parent->addChild(b, 0);
    parent->addChild(DrawNode::make(&log, "c"), -2);
    parent->addChild(DrawNode::make(&log, "d"), 1);
    parent->addChild(hidden, 0);
    parent->visit();
    EXPECT_EQ(log, (Log{"c", "a", "parent", "b", "d", "late"}));
}

// Red is drawn under the parent and blue over it, so x 10 shows green over red, x 28 shows blue
// (placed at 24..40), and x 50 shows only red.
TEST_F(NodeVisitTest, DrawingOrderShowsInThePixels) {
    auto parent = DrawNode::make(&log, "green");
    parent->fill = CGRectMake(0, 0, 32, 64);
    parent->colour = {0, 255, 0, 255};
    auto below = DrawNode::make(&log, "red");
    below->fill = CGRectMake(0, 0, 64, 64);
    below->colour = {255, 0, 0, 255};
    auto above = DrawNode::make(&log, "blue");
    above->fill = CGRectMake(0, 0, 16, 64);
    above->colour = {0, 0, 255, 255};
    above->setPosition(CGPointMake(24, 0));
    parent->addChild(above, 1);
    parent->addChild(below, -1);
    parent->visit();
    EXPECT_EQ(pixelAt(10, 10), (RGBA{0, 255, 0, 255}));
    EXPECT_EQ(pixelAt(28, 10), (RGBA{0, 0, 255, 255}));
    EXPECT_EQ(pixelAt(50, 10), (RGBA{255, 0, 0, 255}));
    expectNoGLError();
}

// Root at (5, 0), turned 90 degrees: the child at (10, 20) becomes (20, -10), plus (5, 0) gives
// (25, -10). In the column-major GL matrix, 12 and 13 hold that translation and 14 holds vertexZ.
TEST_F(NodeVisitTest, MatrixIsTheProductOfTheAncestorsWithVertexZ) {
    auto root = DrawNode::make(&log, "root");
    auto child = DrawNode::make(&log, "child");
    root->setPosition(CGPointMake(5, 0));
    root->setRotation(90);
    child->setPosition(CGPointMake(10, 20));
    child->setVertexZ(3);
    root->addChild(child);
    root->visit();
    CGAffineTransform world = child->nodeToWorldTransform();
    EXPECT_NEAR(child->matrix[12], world.tx, 1e-4);
    EXPECT_NEAR(child->matrix[13], world.ty, 1e-4);
    EXPECT_NEAR(child->matrix[14], 3, 1e-4);
    EXPECT_NEAR(child->matrix[0], world.a, 1e-4);
    EXPECT_NEAR(child->matrix[1], world.b, 1e-4);
    EXPECT_NEAR(world.tx, 5 + 20, 1e-4);  // a quarter turn clockwise maps (10, 20) to (20, -10)
    EXPECT_NEAR(world.ty, -10, 1e-4);
}

// An eye at (0, 0, 10) looking straight down z moves the node 10 units away in z and leaves x
// unchanged; restore brings the matrix back exactly.
TEST_F(NodeVisitTest, MovedCameraTurnsTheNodeAboutItsAnchorUntilRestored) {
    auto node = DrawNode::make(&log, "n");
    node->setContentSize(CGSizeMake(20, 20));
    node->setAnchorPoint(CGPointMake(0.5f, 0.5f));
    node->setPosition(CGPointMake(30, 30));
    node->visit();
    float plain[16];
    std::copy(node->matrix, node->matrix + 16, plain);
    VXCamera* camera = node->camera();
    EXPECT_FALSE(camera->dirty());
    node->visit();
    EXPECT_TRUE(std::equal(plain, plain + 16, node->matrix));  // a camera at rest changes nothing
    camera->setEyeX(0, 0, 10);
    node->visit();
    node->visit();  // locating does not clear the flag
    EXPECT_NEAR(node->matrix[14], plain[14] - 10, 1e-4);
    EXPECT_NEAR(node->matrix[12], plain[12], 1e-4);
    camera->restore();
    node->visit();
    EXPECT_TRUE(std::equal(plain, plain + 16, node->matrix));
}

// The grid's identity load drops both the stray (50, 50) translation and the camera, yet the child
// still lands at root (7, 9) plus (1, 2) = (8, 11) with z 0.
TEST_F(NodeVisitTest, ActiveGridWrapsTheDrawAndReappliesTheAncestors) {
    auto root = DrawNode::make(&log, "root");
    auto child = DrawNode::make(&log, "child");
    root->setPosition(CGPointMake(7, 9));
    child->setPosition(CGPointMake(1, 2));
    root->addChild(child);
    child->setGrid(makeRef<LogGrid>(&log));
    child->camera()->setEyeX(0, 0, 10);  // not applied while a grid is active
    glTranslatef(50, 50, 0);             // lost to the grid's fresh matrix
    root->visit();
    EXPECT_EQ(log, (Log{"root", "grid:before", "child", "grid:after"}));
    EXPECT_NEAR(child->matrix[12], 8, 1e-4);
    EXPECT_NEAR(child->matrix[13], 11, 1e-4);
    EXPECT_NEAR(child->matrix[14], 0, 1e-4);
}

// The camera setters take points but store pixels, so at scale 2 a centre of (1, 2, 3) shows as
// (2, 4, 6) in the description; after restore the eye z is FLT_EPSILON in pixels, which reads back
// as FLT_EPSILON / 2 points.
TEST_F(NodeVisitTest, CameraStoresPixelsAndAnswersPoints) {
    VXDirector::sharedDirector()->setContentScaleFactor(2);
    auto camera = VXCamera::camera();
    EXPECT_EQ(VXCamera::getZEye(), FLT_EPSILON);
    camera->setEyeX(0, 0, 10);
    camera->setCenterX(1, 2, 3);
    float x, y, z;
    camera->eyeX(&x, &y, &z);
    EXPECT_EQ(z, 10);
    camera->centerX(&x, &y, &z);
    EXPECT_EQ(x, 1);
    EXPECT_NE(camera->description().find("center = (2.00,4.00,6.00)>"), std::string::npos);
    camera->setUpX(1, 0, 0);
    camera->upX(&x, &y, &z);
    EXPECT_EQ(x, 1);
    camera->restore();
    EXPECT_FALSE(camera->dirty());
    camera->eyeX(&x, &y, &z);
    EXPECT_EQ(z, FLT_EPSILON / 2);
}
