/*
 * Drives a frame animation action over a sprite and checks which frame the sprite shows. It covers
 * the mapping from normalised time to frame, the drawn pixels, the restore rule at the end of a
 * run, behaviour inside sequences and endless repeats, reversing and copying, empty or null
 * animations, frames built from files, and the named animation cache. Each case gets fresh frames
 * and a fresh sprite from SetUp, and TearDown purges the shared action manager, animation cache
 * and texture cache so nothing carries into the next case. Most cases step actions through the
 * shared manager with run() and read the result with shown().
 */
#include "engine/core/VXAnimate.h"

#include "engine/core/VXActionComposite.h"
#include "engine/core/VXActionInstant.h"
#include "engine/core/VXActionManager.h"
#include "engine/core/VXAnimation.h"
#include "engine/core/VXDirector.h"
#include "engine/core/VXSprite.h"
#include "engine/core/VXTextureCache.h"
#include "tests/engine/core/SpriteTestSupport.h"
#include "tests/support/TextureFixtures.h"

#include <cfloat>
#include <cmath>

namespace {
// Four frames, the quadrants of one 16 x 16 texture (red, green, blue, white), and a fifth "original" frame of another
// texture that the sprite shows before any animation runs.
class VXAnimateTest : public GLTest {
protected:
    void SetUp() override {
        GLTest::SetUp();
        sheet = quadrantTexture();
        // The rectangles are listed in the same order as the quadrant colours, so frames[i] is
        // index i both in shown() and in the expected vectors.
        for (CGRect r : {CGRectMake(0, 0, 8, 8), CGRectMake(8, 0, 8, 8), CGRectMake(0, 8, 8, 8), CGRectMake(8, 8, 8, 8)})
            frames.push_back(VXSpriteFrame::frameWithTexture(sheet, r));
        original = VXSpriteFrame::frameWithTexture(solidTexture(8, 8, {255, 255, 0, 255}), CGRectMake(0, 0, 8, 8));
        // The sprite starts on the original frame, so shown() answers 4 until an animation changes
        // it.
        sprite = VXSprite::spriteWithSpriteFrame(original);
        // Four frames at a 0.25 delay give the action a default duration of 1, which
        // FrameFollowsNormalisedTime checks.
        animation = VXAnimation::animationWithFrames(frames, 0.25f);
    }
    void TearDown() override {
        VXActionManager::purgeSharedManager();
        VXAnimationCache::purgeSharedAnimationCache();
        VXTextureCache::purgeSharedTextureCache();
        GLTest::TearDown();
    }

    // The index of the frame the sprite shows: 0-3, 4 for the original, -1 for anything else.
    int shown() const {
        // Frames are checked before the original, and an empty or foreign frame falls through to
        // -1.
        for (size_t i = 0; i < frames.size(); ++i)
            if (sprite->isFrameDisplayed(frames[i])) return int(i);
        return sprite->isFrameDisplayed(original) ? 4 : -1;
    }
    // Runs the action on the sprite through the action manager, one step per delta; answers the
    // frame shown after each step.
    std::vector<int> run(VXAction* action, std::vector<float> deltas) {
        // Nothing runs until the first update, so each delta is exactly one step and the result
        // has one entry per delta.
        VXActionManager::sharedManager()->addAction(action, sprite, false);
        std::vector<int> seen;
        for (float dt : deltas) {
            VXActionManager::sharedManager()->update(dt);
            seen.push_back(shown());
        }
        return seen;
    }
    // Reaches zero once the manager has removed a finished or stopped action from the sprite.
    bool running() { return VXActionManager::sharedManager()->numberOfRunningActionsInTarget(sprite) > 0; }

    Ref<VXTexture2D> sheet;
    std::vector<Ref<VXSpriteFrame>> frames;
    Ref<VXSpriteFrame> original;
    Ref<VXSprite> sprite;
    Ref<VXAnimation> animation;
};
}  // namespace

TEST_F(VXAnimateTest, FrameFollowsNormalisedTime) {
    auto animate = VXAnimate::actionWithAnimation(animation);
    EXPECT_FLOAT_EQ(animate->duration(), 1.0f);
    // Starting the action directly, without the manager, lets update() be fed normalised times
    // chosen by hand.
    animate->startWithTarget(sprite);
    struct Case {
        float t;
        int frame;
    } cases[] = {{0, 0}, {0.2499f, 0}, {0.25f, 1}, {0.5f, 2}, {0.7499f, 2}, {0.75f, 3}, {0.99f, 3}, {1, 3},
                 // eases may overshoot either way; NaN must not become an index either
                 {-0.5f, 0}, {1.5f, 3}, {-INFINITY, 0}, {INFINITY, 3}, {NAN, 0}};
    // The expected frames follow floor(t * 4) held to 0..3: 0.7499 gives 2.9996 and frame 2, 0.75
    // gives exactly 3, and t = 1 gives 4, held to the last frame 3. Values below 0, -INFINITY and
    // NaN all land on frame 0.
    for (const Case& c : cases) {
        animate->update(c.t);
        EXPECT_EQ(shown(), c.frame) << "t = " << c.t;
    }
}

TEST_F(VXAnimateTest, DrawnPictureIsTheCurrentFrame) {
    // The 8 x 8 framebuffer matches one frame, and a sprite centred at (4, 4) covers it, so the
    // centre pixel carries the colour of the shown frame.
    useFramebuffer(8, 8);
    sprite->setPosition(CGPointMake(4, 4));
    auto animate = VXAnimate::actionWithAnimation(animation);
    animate->startWithTarget(sprite);
    const RGBA red{255, 0, 0, 255}, green{0, 255, 0, 255}, blue{0, 0, 255, 255}, white{255, 255, 255, 255};
    struct Case {
        float t;
        RGBA colour;
    } cases[] = {{0.1f, red}, {0.3f, green}, {0.6f, blue}, {1, white}};
    // With four frames, 0.1 scales to 0.4 (red), 0.3 to 1.2 (green), 0.6 to 2.4 (blue), and 1
    // gives the last frame (white).
    for (const Case& c : cases) {
        animate->update(c.t);
        beginSpriteFrame(8, 8);
        sprite->visit();
        EXPECT_EQ(pixelAt(4, 4), c.colour) << "t = " << c.t;
    }
    expectNoGLError();
}

TEST_F(VXAnimateTest, RestoreFlagDecidesTheFrameLeftAfterTheEnd) {
    for (bool restore : {true, false}) {
        // Each pass starts from the original, so a restore has a known frame to put back.
        sprite->setDisplayFrame(original);
        auto animate = VXAnimate::actionWithAnimation(animation, restore);
        std::vector<int> expected{0, 1, 2, 3, restore ? 4 : 3};
        // The expected lists show the first step counting as time 0 whatever its delta, so elapsed
        // time reaches 1 only at the fifth step, where the action ends and either puts the
        // original (4) back or keeps frame 3.
        EXPECT_EQ(run(animate, {0.25f, 0.25f, 0.25f, 0.25f, 0.25f}), expected) << "restore " << restore;
        EXPECT_FALSE(running());
        EXPECT_EQ(animate->target(), nullptr);
    }
}

TEST_F(VXAnimateTest, GivenDurationSpreadsTheFramesEvenly) {
    // With a duration of 2 and deltas of 0.5 after a zero first step, normalised time runs 0,
    // 0.25, 0.5, 0.75, 1, giving frames 0 to 3 and keeping 3 because restore is off.
    auto animate = VXAnimate::actionWithDuration(2, animation, false);
    EXPECT_EQ(run(animate, {0, 0.5f, 0.5f, 0.5f, 0.5f}), (std::vector<int>{0, 1, 2, 3, 3}));
}

TEST_F(VXAnimateTest, SequenceCallbackSeesTheOriginalAndTheSecondStopChangesNothing) {
    // -2 differs from every value shown() can answer, so a callback that never ran would be
    // visible.
    int seenInCallback = -2;
    auto animate = VXAnimate::actionWithAnimation(animation);
    auto seq = VXSequence::actionOne(animate, VXCallBlock::actionWithBlock([&] {
                                         seenInCallback = shown();
                                         sprite->setDisplayFrame(frames[2]);  // the game moves on
                                     }));
    // The sequence stops the animation when it moves past it and again when the sequence ends;
    // the second stop must not put the original back over what the callback showed.
    run(seq, {0.25f, 0.25f, 0.25f, 0.25f, 0.25f, 0.25f});
    // The animation ends at the fifth step, and its restore puts the original back before the
    // callback runs, so the callback sees 4.
    EXPECT_EQ(seenInCallback, 4);
    EXPECT_FALSE(running());
    // Frame 2 is what the callback set; the final stop from the sequence left it alone.
    EXPECT_EQ(shown(), 2);
}

TEST_F(VXAnimateTest, StopOnANeverStartedActionDoesNothing) {
    auto animate = VXAnimate::actionWithAnimation(animation);
    // Stopping twice without a start must neither touch the sprite nor fail, so the sprite keeps
    // the original.
    animate->stop();
    animate->stop();
    EXPECT_EQ(shown(), 4);
}

TEST_F(VXAnimateTest, StopAllActionsLeavesTheCurrentFrame) {
    // The first step counts as time 0 and the second reaches 0.5, which is frame 2.
    run(VXAnimate::actionWithAnimation(animation), {0.25f, 0.5f});
    EXPECT_EQ(shown(), 2);
    // Removing the action this way restores nothing, although an action made with
    // actionWithAnimation alone puts the original back on a normal end.
    sprite->stopAllActions();
    VXActionManager::sharedManager()->update(0.25f);
    EXPECT_EQ(shown(), 2);
}

TEST_F(VXAnimateTest, RepeatForeverRestartsOnTheFirstFrameAndCapturesTheLast) {
    auto forever = VXRepeatForever::actionWithAction(VXAnimate::actionWithAnimation(animation));
    // The inner action finishes at the fifth step and its restart shows frame 0 in the same frame.
    EXPECT_EQ(run(forever, {0, 0.25f, 0.25f, 0.25f, 0.25f, 0.25f}), (std::vector<int>{0, 1, 2, 3, 0, 1}));
    // A restart sends no stop, so the restored frame is the one showing at the restart.
    auto* inner = static_cast<VXAnimate*>(forever->innerAction());
    inner->stop();
    EXPECT_EQ(shown(), 3);
}

TEST_F(VXAnimateTest, ReversePlaysBackwardsAndLeavesTheSourceAlone) {
    auto animate = VXAnimate::actionWithDuration(2, animation, false);
    // reverse() answers a new action whose animation holds the frames in reverse order.
    auto reversed = refCast<VXAnimate>(animate->reverse());
    ASSERT_TRUE(reversed);
    EXPECT_EQ(reversed->duration(), 2);
    EXPECT_FALSE(reversed->restoreOriginalFrame());
    EXPECT_NE(reversed->animation(), animation.get());
    // The delay stays the source's 0.25 even though the action spreads the frames over 2 seconds,
    // so the action's own duration sets the pace.
    EXPECT_EQ(reversed->animation()->delay(), 0.25f);
    // These are the same time steps as GivenDurationSpreadsTheFramesEvenly, mirrored: 3, 2, 1, 0,
    // with 0 kept at the end.
    EXPECT_EQ(run(reversed, {0, 0.5f, 0.5f, 0.5f, 0.5f}), (std::vector<int>{3, 2, 1, 0, 0}));
    ASSERT_EQ(animation->frames().size(), 4u);
    // The source animation still lists its frames in their first order, so reversing built a new
    // frame list.
    for (size_t i = 0; i < frames.size(); ++i) EXPECT_EQ(animation->frames()[i].get(), frames[i].get());
}

TEST_F(VXAnimateTest, CopySharesTheAnimation) {
    auto animate = VXAnimate::actionWithAnimation(animation, false);
    auto copy = refCast<VXAnimate>(animate->copy());
    ASSERT_TRUE(copy);
    // The copy points at the same animation object and keeps the duration and the restore flag.
    EXPECT_EQ(copy->animation(), animation.get());
    EXPECT_EQ(copy->duration(), 1);
    EXPECT_FALSE(copy->restoreOriginalFrame());
}

TEST_F(VXAnimateTest, AnimationWithoutFramesLeavesTheSpriteAndEndsAfterTwoSteps) {
    auto animate = VXAnimate::actionWithAnimation(VXAnimation::animation());
    // With no frames the duration is FLT_EPSILON rather than 0, so the action still ends: the
    // first step counts as time 0 and the second passes the epsilon.
    EXPECT_EQ(animate->duration(), FLT_EPSILON);
    EXPECT_EQ(run(animate, {0.1f, 0.1f}), (std::vector<int>{4, 4}));
    EXPECT_FALSE(running());
    auto none = VXAnimate::actionWithAnimation(nullptr);
    // A null animation behaves the same way, and reversing it still answers a VXAnimate.
    EXPECT_EQ(run(none, {0.1f, 0.1f}), (std::vector<int>{4, 4}));
    EXPECT_TRUE(refCast<VXAnimate>(none->reverse()));
}

TEST_F(VXAnimateTest, FramesFromFilesCoverTheWholeImage) {
    TempFolder dir;
    auto a = VXAnimation::animation();
    a->addFrameWithFilename(dir.writeSolidPNG("f1.png", 10, 6, 255, 0, 0));
    // A file that does not exist still adds a frame, with no texture and a zero rectangle, while
    // addFrame(nullptr) adds nothing, which leaves three frames.
    a->addFrameWithFilename(dir.path("missing.png"));
    a->addFrameWithTexture(sheet, CGRectMake(8, 0, 8, 8));
    a->addFrame(nullptr);
    ASSERT_EQ(a->frames().size(), 3u);
    // A frame made from a file spans the whole 10 x 6 image.
    EXPECT_EQ(a->frames()[0]->rect(), CGRectMake(0, 0, 10, 6));
    EXPECT_NE(a->frames()[0]->texture(), nullptr);
    EXPECT_EQ(a->frames()[1]->texture(), nullptr);  // playback goes on with an empty frame
    EXPECT_EQ(a->frames()[1]->rect(), CGRectZero);
    EXPECT_EQ(a->frames()[2]->rect(), CGRectMake(8, 0, 8, 8));
    // VXAnimation::animation() starts with a delay of 0, which the description prints.
    EXPECT_NE(a->description().find("| frames=3, delay:0.000000>"), std::string::npos) << a->description();
}

TEST_F(VXAnimateTest, CacheStoresReplacesAndForgets) {
    VXAnimationCache* cache = VXAnimationCache::sharedAnimationCache();
    EXPECT_EQ(cache, VXAnimationCache::sharedAnimationCache());
    EXPECT_NE(cache->description().find("| num of animations =  0>"), std::string::npos) << cache->description();
    auto other = VXAnimation::animation();
    cache->addAnimation(other, "walk");
    // A second add under the same name replaces the first entry.
    cache->addAnimation(animation, "walk");
    EXPECT_EQ(cache->animationByName("walk"), animation.get());
    EXPECT_EQ(cache->animationByName("run"), nullptr);
    // The cast selects the const char* overload; a null name and an unknown name both leave the
    // single entry in place.
    cache->removeAnimationByName(static_cast<const char*>(nullptr));
    cache->removeAnimationByName("run");
    EXPECT_NE(cache->description().find("| num of animations =  1>"), std::string::npos);
    cache->removeAnimationByName("walk");
    EXPECT_EQ(cache->animationByName("walk"), nullptr);
}

TEST_F(VXAnimateTest, SpriteShowsAFrameOfANamedAnimation) {
    VXAnimationCache::sharedAnimationCache()->addAnimation(animation, "walk");
    sprite->setDisplayFrameWithAnimationName("walk", 2);
    EXPECT_EQ(shown(), 2);
    LogCapture logs;
    // An index below 0 and one past the last frame both leave the shown frame unchanged.
    for (int bad : {-1, 4}) {
        sprite->setDisplayFrameWithAnimationName("walk", bad);
        EXPECT_EQ(shown(), 2) << bad;
    }
    sprite->setDisplayFrameWithAnimationName("run", 0);
    EXPECT_EQ(shown(), 2);
    // Each of the three bad requests, two indices and one unknown name, writes one log line.
    EXPECT_EQ(logs.lines().size(), 3u);
}

TEST_F(VXAnimateTest, DirectorEndPurgesTheCache) {
    VXAnimationCache::sharedAnimationCache()->addAnimation(animation, "walk");
    // The count taken before ending the director shows the cache's reference being released.
    unsigned held = animation->retainCount();
    VXDirector::sharedDirector()->end();
    EXPECT_LT(animation->retainCount(), held);
    EXPECT_EQ(VXAnimationCache::sharedAnimationCache()->animationByName("walk"), nullptr);
}
