/*
 * Tests UIView geometry, view-tree handling, hit testing, drawing and image loading, all run on
 * the UITest fixture's window. The geometry tests check that frame, center, bounds, anchor point
 * and transform agree with each other. The conversion and hit-testing tests build small view trees
 * and query points given in window coordinates. The drawing tests call render(2) and sample pixels
 * at doubled point positions. The image test writes PNG files into a scratch bundle, points the
 * bundle environment variable at it and resets the main bundle, so that UIImage lookups read from
 * that folder.
 */
#include "platform/ui/UIView.h"

#include "platform/Bundle.h"
#include "platform/ui/UIImageView.h"
#include "tests/platform/PlatformTestSupport.h"
#include "tests/platform/ui/UITestSupport.h"

#include <QBuffer>

#include <cmath>

namespace {

// Compares each rect field within 1e-3, because frames derived through center, anchor and
// transform pick up float rounding.
void expectRect(CGRect r, float x, float y, float w, float h) {
    EXPECT_NEAR(r.origin.x, x, 1e-3);
    EXPECT_NEAR(r.origin.y, y, 1e-3);
    EXPECT_NEAR(r.size.width, w, 1e-3);
    EXPECT_NEAR(r.size.height, h, 1e-3);
}

// Gives a view a solid background, so the drawing tests can find it by the colour of its pixels.
Ref<UIView> colored(CGRect frame, UIColor color) {
    Ref<UIView> v = makeRef<UIView>(frame);
    v->setBackgroundColor(color);
    return v;
}

// Encodes a solid w by h image as PNG bytes in memory, so the image test gets files of a known
// pixel size and colour.
std::string pngBytes(int w, int h, QColor color) {
    QImage image(w, h, QImage::Format_ARGB32);
    image.fill(color);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes.toStdString();
}

}  // namespace

using UIViewTest = UITest;

TEST_F(UIViewTest, FrameCenterBoundsAnchorAndTransformAgree) {
    Ref<UIView> v = makeRef<UIView>(CGRectMake(10, 20, 100, 50));
    // The center is the frame's midpoint, (10 + 100/2, 20 + 50/2) = (60, 45), and bounds keep the
    // size with a zero origin.
    EXPECT_EQ(v->center(), CGPointMake(60, 45));
    expectRect(v->bounds(), 0, 0, 100, 50);

    // The shop button's hanging: anchor at the top centre, placed at (370, -20).
    Ref<UIView> hanging = makeRef<UIView>(CGRectMake(0, 0, 50, 90));
    hanging->setAnchorPoint({0.5f, 0});
    hanging->setCenter({370, -20});
    // With anchor y at 0 the center marks the top edge: x = 370 - 0.5 * 50 = 345 and y = -20 - 0 *
    // 90 = -20.
    expectRect(hanging->frame(), 345, -20, 50, 90);

    // A transform leaves center and bounds alone and turns the frame into the bounding box.
    v->setTransform(CGAffineTransformMakeRotation(static_cast<float>(M_PI / 2)));
    EXPECT_EQ(v->center(), CGPointMake(60, 45));
    // A quarter turn of the 100 by 50 view about (60, 45) gives a 50 by 100 box with origin (60 -
    // 25, 45 - 50) = (35, -5).
    expectRect(v->frame(), 35, -5, 50, 100);
    v->setTransform(CGAffineTransformMakeScale(-1, 1));
    // The flip maps the rect onto itself, and the size reads 100 by 50 again, so the new transform
    // replaces the rotation instead of adding to it.
    expectRect(v->frame(), 10, 20, 100, 50);
}

TEST_F(UIViewTest, AFrameWithoutTransformReadsBackTheSizeThatWasSet) {
    // Fractional, negative and tiny values check that width and height come back exactly, not just
    // within a tolerance.
    const CGRect frames[] = {CGRectMake(130, -130, 220, 120.7f), CGRectMake(0.1f, 0.2f, 33.3f, 0.7f),
                             CGRectMake(-1000.3f, 400.9f, 10.2f, 777.7f), CGRectMake(479.9f, 319.9f, 0.01f, 1e-3f)};
    for (const CGRect& set : frames) {
        // Anchors away from the midpoint put the stored center away from the frame's middle, and
        // the size must survive that for each anchor.
        for (const CGPoint anchor : {CGPointMake(0.5f, 0.5f), CGPointMake(0.5f, 0), CGPointMake(0.3f, 0.9f)}) {
            SCOPED_TRACE(testing::Message() << set.size.width << " x " << set.size.height << " anchor " << anchor.x
                                            << ", " << anchor.y);
            // The anchor is set before the frame, so setFrame places the view against that anchor.
            Ref<UIView> v = makeRef<UIView>();
            v->setAnchorPoint(anchor);
            v->setFrame(set);
            const CGRect read = v->frame();
            EXPECT_EQ(read.size.width, set.size.width);
            EXPECT_EQ(read.size.height, set.size.height);
            EXPECT_NEAR(read.origin.x, set.origin.x, 1e-3);  // the centre in between rounds
            EXPECT_NEAR(read.origin.y, set.origin.y, 1e-3);
            EXPECT_EQ(v->presentationFrame().size.height, set.size.height);
        }
    }
}

TEST_F(UIViewTest, ConvertsPointsThroughOffsetsTransformsAndScrolledBounds) {
    Ref<UIView> parent = makeRef<UIView>(CGRectMake(100, 100, 200, 100));
    Ref<UIView> child = makeRef<UIView>(CGRectMake(10, 10, 20, 20));
    parent->addSubview(child);
    window->addSubview(parent);
    // With no transforms, converting to nullptr (the window) adds the parent and child origins:
    // 100 + 10 = 110 on each axis.
    EXPECT_EQ(child->convertPointToView({0, 0}, nullptr), CGPointMake(110, 110));
    // The reverse subtracts those origins: (115 - 110, 112 - 110) = (5, 2).
    EXPECT_EQ(child->convertPointFromView({115, 112}, nullptr), CGPointMake(5, 2));

    parent->setBounds(CGRectMake(50, 0, 200, 100));  // scrolled 50 to the right
    // A bounds origin of 50 shifts the parent's content left by 50, so 110 - 50 = 60.
    EXPECT_EQ(child->convertPointToView({0, 0}, nullptr), CGPointMake(60, 110));

    child->setTransform(CGAffineTransformMakeScale(2, 2));  // about its centre (20, 20)
    // Scaling by 2 about (20, 20) moves the local corner to 20 - 2 * 10 = 0 in the parent's
    // content coordinates; the scroll offset does not enter because the target is the parent
    // itself.
    CGPoint corner = child->convertPointToView({0, 0}, parent);
    EXPECT_NEAR(corner.x, 0, 1e-4);
    EXPECT_NEAR(corner.y, 0, 1e-4);
}

TEST_F(UIViewTest, TreeOperationsKeepOrderAndRetainSubviews) {
    Ref<UIView> a = makeRef<UIView>(), b = makeRef<UIView>(), c = makeRef<UIView>();
    window->addSubview(a);
    window->addSubview(c);
    // b goes directly under c, which gives the order a, b, c checked at index 1.
    window->insertSubviewBelowSubview(b, c);
    ASSERT_EQ(window->subviews().size(), 3u);
    EXPECT_EQ(window->subviews()[1].get(), b.get());
    // The order becomes b, c, a.
    window->bringSubviewToFront(a);
    EXPECT_EQ(window->subviews().back().get(), a.get());
    // c moves above a, which gives b, a, c.
    window->insertSubviewAboveSubview(c, a);
    EXPECT_EQ(window->subviews().back().get(), c.get());

    // Removing b releases the superview's hold, so the count drops by exactly one while the test's
    // Ref keeps b alive.
    unsigned held = b->retainCount();
    b->removeFromSuperview();
    EXPECT_EQ(b->retainCount(), held - 1);
    EXPECT_EQ(b->superview(), nullptr);
    EXPECT_EQ(b->window(), nullptr);
    EXPECT_EQ(a->window(), window.get());

    // Adding a to b first takes it out of the window, leaving only c there.
    b->addSubview(a);  // moves a out of the window
    EXPECT_EQ(window->subviews().size(), 1u);
    a->setTag(7);
    EXPECT_EQ(b->viewWithTag(7), a.get());
    // b is a's parent, so making b a child of a would form a loop, and the call leaves b without a
    // superview.
    a->addSubview(b);  // a cycle is refused
    EXPECT_EQ(b->superview(), nullptr);
}

TEST_F(UIViewTest, HitTestingUsesVisibleInteractiveViewsInsideTheirParents) {
    Ref<UIView> panel = makeRef<UIView>(CGRectMake(100, 100, 100, 100));
    Ref<UIView> inner = makeRef<UIView>(CGRectMake(10, 10, 30, 30));
    Ref<UIView> overhang = makeRef<UIView>(CGRectMake(90, 90, 30, 30));  // reaches outside the panel
    Ref<UIImageView> picture = makeRef<UIImageView>(CGRectMake(50, 50, 40, 40));
    panel->addSubview(inner);
    panel->addSubview(overhang);
    panel->addSubview(picture);
    window->addSubview(panel);

    struct Case {
        const char* what;
        CGPoint at;
        UIView* want;
    } cases[] = {
        {"a child", {115, 115}, inner.get()},
        {"the panel between children", {105, 170}, panel.get()},
        {"an image view does not take touches", {160, 160}, panel.get()},
        {"a child outside its parent is not hit", {215, 215}, window.get()},
        {"the window outside every view", {10, 10}, window.get()},
    };
    // overhang covers window 190..220 but panel ends at 200, so the point (215, 215) is never
    // looked for inside panel.
    for (const Case& c : cases) EXPECT_EQ(window->hitTest(c.at, nullptr), c.want) << c.what;

    picture->setUserInteractionEnabled(true);
    // With interaction on, the image view at window 150..190 becomes a target.
    EXPECT_EQ(window->hitTest({160, 160}, nullptr), picture.get());
    inner->setHidden(true);
    // A hidden child is skipped, and the point goes to its parent.
    EXPECT_EQ(window->hitTest({115, 115}, nullptr), panel.get());
    panel->setUserInteractionEnabled(false);  // takes its children with it
    EXPECT_EQ(window->hitTest({160, 160}, nullptr), window.get());
}

TEST_F(UIViewTest, RendersPositionsTransformsAlphaAndClipping) {
    Ref<UIView> red = colored(CGRectMake(10, 10, 40, 40), UIColor::redColor());
    Ref<UIView> overhang = colored(CGRectMake(30, 30, 40, 40), UIColor::colorWithRed(0, 0, 1, 1));
    red->addSubview(overhang);  // drawn outside its parent: no clipping by default
    Ref<UIView> clipped = colored(CGRectMake(200, 10, 40, 40), UIColor::redColor());
    Ref<UIView> cut = colored(CGRectMake(30, 30, 40, 40), UIColor::colorWithRed(0, 0, 1, 1));
    clipped->addSubview(cut);
    clipped->setClipsToBounds(true);
    Ref<UIView> faded = colored(CGRectMake(300, 10, 40, 40), UIColor::blackColor());
    faded->setAlpha(0.5f);
    Ref<UIView> turned = colored(CGRectMake(100, 150, 100, 20), UIColor::colorWithRed(0, 1, 0, 1));
    turned->setTransform(CGAffineTransformMakeRotation(static_cast<float>(M_PI / 2)));
    for (auto& v : {red, clipped, faded, turned}) window->addSubview(v);

    QImage image = render(2);
    EXPECT_TRUE(pixelNear(image, 2 * 15, 2 * 15, Qt::red));
    // overhang covers window 40..80 and red covers 10..50, so (65, 65) is blue outside its parent.
    EXPECT_TRUE(pixelNear(image, 2 * 65, 2 * 65, Qt::blue)) << "child drawn outside its parent";
    // cut covers window 230..270, and clipped covers 200..240 by 10..50, so (235, 45) lies inside
    // both.
    EXPECT_TRUE(pixelNear(image, 2 * 235, 2 * 45, Qt::blue)) << "clipped child inside";
    // (255, 65) is inside cut but outside clipped, so clipping leaves the white background there.
    EXPECT_TRUE(pixelNear(image, 2 * 255, 2 * 65, Qt::white)) << "clipped child outside";
    // Black at half alpha over white gives grey near 128, and the tolerance of 3 allows for
    // rounding.
    EXPECT_TRUE(pixelNear(image, 2 * 320, 2 * 30, QColor(128, 128, 128), 3)) << "half alpha";
    // The 100 by 20 bar is centred on (150, 160); turned upright it spans x 140..160 and y
    // 110..210, and its old strip at y 150..170 near x 110 is now empty.
    EXPECT_TRUE(pixelNear(image, 2 * 150, 2 * 115, Qt::green)) << "rotated bar stands upright";
    EXPECT_TRUE(pixelNear(image, 2 * 110, 2 * 160, Qt::white)) << "rotated bar left its old place";
}

TEST_F(UIViewTest, ImagesPickTheDoubleScaleFileAtScaleTwo) {
    ScratchDir bundle;
    // The plain file is red and the @2x file is blue at twice the pixel size, so the pixels show
    // which file was loaded.
    bundle.write("pic.png", pngBytes(20, 10, Qt::red));
    bundle.write("pic@2x.png", pngBytes(40, 20, Qt::blue));
    bundle.write("plain.png", pngBytes(20, 10, Qt::green));
    ScopedEnv env("APPBOX_BUNDLE", bundle.path());
    // Rebuilds the main bundle from the environment variable that was just set.
    Bundle::resetMainBundle();

    setMainScreenScale(2);
    Ref<UIImage> pic = UIImage::imageNamed("pic");
    ASSERT_TRUE(pic);
    // At scale 2 the @2x file is chosen, and 40 by 20 pixels divided by 2 gives 20 by 10 points.
    EXPECT_EQ(pic->size(), CGSizeMake(20, 10));
    EXPECT_EQ(pic->scale(), 2.0f);
    // With no @2x file beside it, the image loads at scale 1.
    EXPECT_EQ(UIImage::imageNamed("plain.png")->scale(), 1.0f);
    EXPECT_FALSE(UIImage::imageNamed("missing"));
    EXPECT_EQ(UIImage::imageWithContentsOfFile(bundle.path() + "/pic.png")->scale(), 2.0f);

    Ref<UIImageView> view = makeRef<UIImageView>(pic.get());
    view->setCenter({100, 100});
    window->addSubview(view);
    QImage image = render(2);
    EXPECT_TRUE(pixelNear(image, 2 * 100, 2 * 100, Qt::blue));
    // The image is 20 points wide and centred on x 100, so it ends at 110 and point 111 is already
    // background.
    EXPECT_TRUE(pixelNear(image, 2 * 111, 2 * 100, Qt::white)) << "20 x 10 points, not 40 x 20";

    setMainScreenScale(1);
    // Clears the named-image cache so the next imageNamed looks the file up again at scale 1.
    UIImage::purgeNamedImageCache();
    EXPECT_EQ(UIImage::imageNamed("pic")->scale(), 1.0f);
    // Resets the bundle again so later tests do not keep this scratch folder as the main bundle.
    Bundle::resetMainBundle();
}
