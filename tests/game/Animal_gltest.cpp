// The touchable creature pattern through its data-driven class: idle loop, the tap rule, the
// tap sequence and its return to rest, the page start and stop, and the five animals of the
// page table.
#include "game/Animal.h"

#include "engine/core/VXScene.h"
#include "engine/core/VXTouchDispatcher.h"
#include "engine/core/VXTouchHandler.h"
#include "tests/support/GameFixture.h"

namespace {
// One animal of the page table, with its frames in the test bundle.
struct Row {
    // Label shown through SCOPED_TRACE, so a failure names the row.
    const char* what;
    const char* anifile;
    int anicount;
    float anidelay;
    const char* clkfile;
    int clkcount;
    float clkdelay;
    // Seconds the last tap frame stays up after the tap sequence; the rest picture is expected by
    // clkcount * clkdelay + hold plus two 60 Hz frames.
    float hold;
    const char* sound;  // "" for the factory without a sound
};

// Used alone by most tests: seven tap frames of 0.3 s make a 2.1 s sequence, the last frame holds
// 0.1 s, and rest follows at about 2.23 s.
const Row kPig{"pig", "gzhu%d.png", 4, 0.3f, "gzhu_%d.png", 7, 0.3f, 0.1f, "zhuchif.mp3"};
// Rows with anicount 0 cover animals without an idle loop, and rows with an empty sound cover the
// factory that takes no sound.
const Row kRows[] = {
    kPig,
    {"giraffe", "changjinglu%d.png", 0, 0, "changjinglu%d.png", 7, 0.3f, 0.1f, "changjinglu.mp3"},
    {"monkey", "ghouzi%d.png", 4, 0.3f, "ghouzi_%d.png", 11, 0.3f, 0.1f, ""},
    {"second monkey", "mhouzi%d.png", 4, 0.3f, "mhouzi_%d.png", 8, 0.3f, 0.1f, "changjinglu.mp3"},
    {"crocodile", "eyu%d.png", 0, 0, "eyu%d.png", 6, 0.3f, 0.1f, ""},
};

class AnimalTest : public GameTest {
protected:
    // Writes the row's pictures (one 40 x 40 canvas) and adds the animal to the scene at `at`.
    Ref<Animal> place(const Row& r, CGPoint at = CGPointMake(200, 150)) {
        // At least frame 1 of the idle pattern is written even when anicount is 0, because frame 1
        // is the rest picture and the factory refuses an animal without a picture.
        addFrames(r.anifile, 1, std::max(r.anicount, 1), 40, 40);
        addFrames(r.clkfile, 1, r.clkcount, 40, 40);
        // The sound string's first character picks the factory, so the rows cover both overloads.
        Ref<Animal> a = *r.sound ? Animal::spriteWithFile(r.anifile, r.anicount, r.anidelay, r.clkfile, r.clkcount,
                                                          r.clkdelay, r.hold, r.sound)
                                 : Animal::spriteWithFile(r.anifile, r.anicount, r.anidelay, r.clkfile, r.clkcount,
                                                          r.clkdelay, r.hold);
        // gtest allows ASSERT only in functions returning void, so this helper expects and returns
        // null, and callers stop on their own ASSERT_TRUE.
        EXPECT_TRUE(a);
        if (!a) return nullptr;
        a->setPosition(at);
        scene()->addChild(a);
        return a;
    }
    // The play scene's page stop and page start, through the page interface.
    static void pageStop(VXNode* child) {
        child->stopAllActions();
        // dynamic_cast yields null for a node without the interface, so any child can be passed.
        if (auto* t = dynamic_cast<PageTouchActor*>(child)) t->setTouchNO();
        if (auto* i = dynamic_cast<PageIdleActor*>(child)) i->setIsaniNO();
    }
    static void pageStart(VXNode* child) {
        auto* i = dynamic_cast<PageIdleActor*>(child);
        // Starts the loop only while getIsani is false, which is why a tap must set it: otherwise
        // a page start after a tap would add a second loop.
        if (i && !i->getIsani()) i->doAnimation();
    }
    // Runs to `offset` seconds after `start` and answers the picture shown.
    std::string at(const Animal* a, double start, double offset) {
        // Moves the clock to an absolute time; callers pass (i - 0.5) * delay to sample the middle
        // of frame i, for example 0.45 s for frame 2 at 0.3 s.
        advanceTo(start + offset);
        return shownImage(a);
    }
};
}  // namespace

TEST_F(AnimalTest, EveryRowTapsThroughItsFramesAndComesBackToRest) {
    for (const Row& r : kRows) {
        SCOPED_TRACE(r.what);
        // Rows share one fixture, so effects from the previous row are dropped first.
        sounds.effects.clear();
        Ref<Animal> a = place(r);
        ASSERT_TRUE(a);
        double start = now();
        EXPECT_EQ(shownImage(a), GameTest::frameName(r.anifile, 1));
        for (int i = 1; i <= r.anicount; ++i)
            EXPECT_EQ(at(a, start, (i - 0.5) * r.anidelay), GameTest::frameName(r.anifile, i)) << "idle frame " << i;
        // One running action is the idle loop; a row without idle frames runs none.
        EXPECT_EQ(a->numberOfRunningActions(), r.anicount > 0 ? 1u : 0u);
        EXPECT_EQ(a->getIsani(), r.anicount > 0);

        // Taken before the tap so the effect's time can be compared exactly.
        double tapped = now();
        tap(a->position());
        EXPECT_TRUE(a->isTouch());
        EXPECT_TRUE(a->getIsani()) << "set by the tap, so a page start cannot add a loop";
        if (*r.sound) {
            ASSERT_EQ(sounds.effects.size(), 1u);
            EXPECT_EQ(sounds.effects[0].name, r.sound);
            EXPECT_DOUBLE_EQ(sounds.effects[0].time, tapped);
        } else {
            EXPECT_TRUE(sounds.effects.empty());
        }
        for (int i = 1; i <= r.clkcount; ++i)
            EXPECT_EQ(at(a, tapped, (i - 0.5) * r.clkdelay), GameTest::frameName(r.clkfile, i)) << "tap frame " << i;
        // For the pig: 7 * 0.3 = 2.1 s, so 2.15 s still shows gzhu_7.png during the hold.
        double held = r.clkcount * r.clkdelay;
        EXPECT_EQ(at(a, tapped, held + r.hold / 2), GameTest::frameName(r.clkfile, r.clkcount)) << "hold";
        EXPECT_TRUE(a->isTouch());

        // Two 60 Hz frames of slack cover float step deltas; the pig reaches 2.1 + 0.1 + 0.033 =
        // 2.233 s.
        double done = held + r.hold + 2.0 / 60;
        EXPECT_EQ(at(a, tapped, done), GameTest::frameName(r.anifile, 1)) << "rest picture";
        EXPECT_FALSE(a->isTouch());
        EXPECT_TRUE(a->getIsani()) << "only a page stop clears it";
        EXPECT_EQ(a->numberOfRunningActions(), r.anicount > 0 ? 1u : 0u);
        if (r.anicount > 0) {
            // Sampled mid-way through the second idle frame counted from the rest point, so the
            // loop is expected to count from its return to rest.
            EXPECT_EQ(at(a, tapped, done + 1.5 * r.anidelay), GameTest::frameName(r.anifile, 2)) << "idle again";
        }
        // Removal with cleanup also unregisters the touch handler, so the next row's tap reaches
        // only the new animal.
        a->removeFromParentAndCleanup(true);
    }
}

TEST_F(AnimalTest, ASecondTapDuringTheSequenceChangesNothing) {
    Ref<Animal> pig = place(kPig);
    double tapped = now();
    tap(pig->position());
    advance(1.0);
    tap(pig->position());
    EXPECT_EQ(sounds.effectNames(), std::vector<std::string>{"zhuchif.mp3"});
    // 1.05 s falls in tap frame 4 (0.9 to 1.2 s), showing the tap at 1.0 s did not restart the
    // sequence.
    EXPECT_EQ(at(pig, tapped, 1.05), "gzhu_4.png");
    EXPECT_EQ(at(pig, tapped, 2.15), "gzhu_7.png");
    // 2.25 s is past the 2.233 s rest point, so the idle picture is back.
    EXPECT_EQ(at(pig, tapped, 2.25), "gzhu1.png");
    EXPECT_FALSE(pig->isTouch());
    tap(pig->position());
    EXPECT_EQ(sounds.effects.size(), 2u) << "taps are accepted again after the sequence";
}

TEST_F(AnimalTest, ATouchThatMovesIsADragAndTheNextCleanTapWorks) {
    Ref<Animal> pig = place(kPig);
    advance(0.5);
    drag(pig->position(), CGPointMake(pig->position().x + 1, pig->position().y));
    EXPECT_FALSE(pig->isTouch());
    EXPECT_FALSE(pig->hasMoved()) << "cleared when the touch ends";
    EXPECT_TRUE(sounds.effects.empty());
    // Absolute 0.75 s falls in idle frame 3 (0.6 to 0.9 s), so the drag left the loop untouched.
    EXPECT_EQ(at(pig, 0, 0.75), "gzhu3.png") << "the idle loop runs on";
    tap(pig->position());
    EXPECT_TRUE(pig->isTouch());
    EXPECT_EQ(sounds.effectNames(), std::vector<std::string>{"zhuchif.mp3"});
}

TEST_F(AnimalTest, TouchesOffThePictureAreNotClaimed) {
    Ref<Animal> pig = place(kPig, CGPointMake(200, 150));  // covers [180, 220) x [130, 170)
    // 220 is the excluded right edge and 129 lies below the bottom edge, so neither tap is
    // claimed.
    tap(CGPointMake(220, 150));
    tap(CGPointMake(200, 129));
    EXPECT_FALSE(pig->isTouch());
    // The minimum corner itself counts as inside.
    tap(CGPointMake(180, 130));
    EXPECT_TRUE(pig->isTouch());
}

// The pig covers x 180 to 220 and the monkey 210 to 250, so 215 hits both; neither handler
// swallows the touch.
TEST_F(AnimalTest, OverlappingCreaturesBothReactToOneTap) {
    Ref<Animal> pig = place(kPig, CGPointMake(200, 150));
    Ref<Animal> monkey = place(kRows[2], CGPointMake(230, 150));
    tap(CGPointMake(215, 150));
    EXPECT_TRUE(pig->isTouch());
    EXPECT_TRUE(monkey->isTouch());
}

TEST_F(AnimalTest, APageStopMidTapKeepsTheFrameAndThePageStartRestartsTheLoop) {
    Ref<Animal> pig = place(kPig);
    double tapped = now();
    tap(pig->position());
    // 0.45 s lies in tap frame 2 (0.3 to 0.6 s).
    EXPECT_EQ(at(pig, tapped, 0.45), "gzhu_2.png");
    pageStop(pig);
    EXPECT_FALSE(pig->isTouch());
    EXPECT_FALSE(pig->getIsani());
    // 3.0 s is well past where rest would come, yet the stopped animal keeps the frame it had.
    EXPECT_EQ(at(pig, tapped, 3.0), "gzhu_2.png") << "stopping puts back no frame";
    EXPECT_EQ(sounds.effects.size(), 1u);

    double started = now();
    pageStart(pig);
    // The second call finds getIsani already set by the first and adds nothing.
    pageStart(pig);
    EXPECT_EQ(pig->numberOfRunningActions(), 1u) << "the page start never adds a second loop";
    EXPECT_EQ(at(pig, started, 0.15), "gzhu1.png");
    EXPECT_EQ(at(pig, started, 0.45), "gzhu2.png");
    tap(pig->position());
    EXPECT_TRUE(pig->isTouch());
}

// Each case spoils one field between construction and addChild, so the expected loop and tap
// outcomes are decided when the animal enters the scene.
TEST_F(AnimalTest, IncompleteDataMeansNoIdleLoopOrNoTap) {
    struct Case {
        const char* what;
        void (*spoil)(Animal&);
        bool idles, taps;
    } cases[] = {
        {"no idle pattern", [](Animal& a) { a.setAnifile(""); }, false, true},
        {"no idle frames", [](Animal& a) { a.setAnicount(0); }, false, true},
        {"no idle delay", [](Animal& a) { a.setAnidelay(0); }, false, true},
        {"no tap pattern", [](Animal& a) { a.setClkfile(""); }, true, false},
        {"no tap frames", [](Animal& a) { a.setClkcount(0); }, true, false},
        {"negative tap delay", [](Animal& a) { a.setClkdelay(-0.3f); }, true, false},
    };
    // Frames are written once; every case reuses the pig's files.
    addFrames(kPig.anifile, 1, 4, 40, 40);
    addFrames(kPig.clkfile, 1, 7, 40, 40);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Ref<Animal> a = Animal::spriteWithFile(kPig.anifile, 4, 0.3f, kPig.clkfile, 7, 0.3f, 0.1f, kPig.sound);
        c.spoil(*a);
        a->setPosition(CGPointMake(100, 100));
        scene()->addChild(a);
        EXPECT_EQ(a->numberOfRunningActions(), c.idles ? 1u : 0u);
        sounds.effects.clear();
        tap(a->position());
        EXPECT_EQ(a->isTouch(), c.taps);
        EXPECT_EQ(sounds.effects.size(), c.taps ? 1u : 0u);
        a->removeFromParentAndCleanup(true);
    }
}

TEST_F(AnimalTest, OnStageItIsATargetedDelegateAtPriorityZeroThatDoesNotSwallow) {
    Ref<Animal> pig = place(kPig);
    auto* handler = dynamic_cast<VXTargetedTouchHandler*>(VXTouchDispatcher::sharedDispatcher()->findHandler(pig));
    ASSERT_NE(handler, nullptr);
    EXPECT_EQ(handler->priority(), 0);
    EXPECT_FALSE(handler->swallowsTouches());
    pig->removeFromParentAndCleanup(true);
    // Removing the node from its parent also removes its handler from the dispatcher.
    EXPECT_EQ(VXTouchDispatcher::sharedDispatcher()->findHandler(pig), nullptr);
}

TEST_F(AnimalTest, TheFactoriesStoreTheirArgumentsAndInitClearsEverything) {
    // Only frame 1 of the idle pattern exists, which is enough for the factory to succeed.
    addFrames(kPig.anifile, 1, 1, 40, 40);
    Ref<Animal> pig = Animal::spriteWithFile("gzhu%d.png", 4, 0.3f, "gzhu_%d.png", 7, 0.25f, 0.1f, "zhuchif.mp3");
    ASSERT_TRUE(pig);
    EXPECT_EQ(pig->anifile(), "gzhu%d.png");
    EXPECT_EQ(pig->anicount(), 4);
    EXPECT_FLOAT_EQ(pig->anidelay(), 0.3f);
    EXPECT_EQ(pig->clkfile(), "gzhu_%d.png");
    EXPECT_EQ(pig->clkcount(), 7);
    EXPECT_FLOAT_EQ(pig->clkdelay(), 0.25f);
    EXPECT_FLOAT_EQ(pig->findelay(), 0.1f);
    EXPECT_EQ(pig->soundfile(), "zhuchif.mp3");
    EXPECT_EQ(pig->efun(), nullptr);
    // No file matches this pattern, so the factory returns null.
    EXPECT_FALSE(Animal::spriteWithFile("nothing%d.png", 4, 0.3f, "gzhu_%d.png", 7, 0.3f, 0.1f)) << "no picture, no animal";

    Ref<Animal> blank = Animal::node();
    EXPECT_EQ(blank->anifile(), "");
    EXPECT_EQ(blank->clkcount(), 0);
    EXPECT_EQ(blank->soundfile(), "");
    EXPECT_FALSE(blank->isTouch());
    EXPECT_FALSE(blank->getIsani());
}
