// The pond page: the hippo, the frog with its word, and the flying insect, driven by the test
// clock and taps through the touch dispatcher.
#include "tests/game/creatures/CreatureTimeline.h"

#include "game/Word.h"
#include "game/creatures/Feichong.h"
#include "game/creatures/Hema.h"
#include "game/creatures/Qingwa.h"

namespace {
constexpr int kHippoTag = 1021, kFrogTag = 1022, kInsectTag = 7001, kWordTag = 9001;
constexpr float kHop = 240;  // the 100-point hop height in design units of a 320-point window

class PondTest : public CreatureTimelineTest {
protected:
    void SetUp() override {
        CreatureTimelineTest::SetUp();
        addFrames("hema%d.png", 1, 3, 60, 40);
        addFrames("hema_%d.png", 1, 5, 60, 40);
        addFrames("qingwa%d.png", 1, 4, 30, 30);
        addFrames("qingwa_%d.png", 1, 4, 30, 30);
        addImage("fchong.png", 12, 12);
        addImage("qingwa_.png", 40, 16);  // the frog's word with an empty language suffix
    }

    /// The page's pond creatures at their places, linked as the page table links them.
    void fillPond() {
        hippo = Hema::spriteWithFile("hema1.png");
        place(hippo, 700, 230, kHippoTag);
        frog = Qingwa::spriteWithFile("qingwa1.png");
        place(frog, 200, 200, kFrogTag);
        frog->setHema(hippo);
        hippo->setQw(frog);
        insect = Feichong::spriteWithFile("fchong.png");
        place(insect, 251, 263, kInsectTag);
        frog->setFc(insect);
        word = Word::spriteWithFile("qingwa", "qingwa");
        ASSERT_TRUE(word);
        word->setPosition(designPoint(200, 340));
        layer->addChild(word, 10, kWordTag);
        frog->setWord(word);
    }

    Ref<Hema> hippo;
    Ref<Qingwa> frog;
    Ref<Feichong> insect;
    Ref<Word> word;
};
}  // namespace

TEST_F(PondTest, FrogJumpsFarAndHomeCarryingItsWordWhileTheHippoReacts) {
    fillPond();
    frog->setFc(nullptr);  // no eating in the way; an unset insect is harmless
    struct Leg {
        CGPoint firstApex, secondApex, landing, wordAt;
        const char* landedPicture;
        bool far;
    };
    const Leg legs[] = {
        {{375, 240 + kHop}, {725, 200 + kHop}, {900, 120}, {900, 240}, "qingwa4.png", true},
        {{725, 200 + kHop}, {375, 240 + kHop}, {200, 200}, {200, 340}, "qingwa1.png", false},
    };
    for (const Leg& leg : legs) {
        SCOPED_TRACE(leg.far ? "home to far" : "far to home");
        advance(0.5);
        double tapped = tapOn(frog);
        ASSERT_TRUE(frog->isTouch());
        EXPECT_FALSE(frog->caneat());
        checkTimeline(frog, tapped + kFirstStep,
                      {{0.05, 0, "qingwa2.png"}, {0.05, kWordTag, ""},
                       {0.85, 0, "qingwa3.png"}, {0.85, kHippoTag, "hema_1.png"},
                       {1.45, 0, "qingwa2.png"}, {1.55, kHippoTag, "hema_3.png"}, {2.15, kWordTag, ""},
                       {2.25, 0, leg.landedPicture}, {2.25, kWordTag, "qingwa_.png"}},
                      {{0.4, 0, leg.firstApex}, {0.85, 0, {550, 280}}, {1.8, 0, leg.secondApex},
                       {2.25, 0, leg.landing}, {2.25, kWordTag, leg.wordAt}});
        expectSounds(tapped, {{"qingwatiao.mp3", 0}, {"qingwatiao.mp3", 1.4}});
        EXPECT_EQ(frog->flag(), leg.far);
        EXPECT_EQ(frog->flipX(), leg.far);
        EXPECT_EQ(frog->caneat(), !leg.far);
        EXPECT_FALSE(frog->isTouch());
        advance(0.2);  // the hippo's reaction ends over its idle loop, which goes on alone
        EXPECT_EQ(hippo->numberOfRunningActions(), 1u);
        EXPECT_TRUE(hippo->getIsani());
        EXPECT_FALSE(hippo->isTouch());
    }
}

TEST_F(PondTest, HippoTapHoldsItsFirstFrameAndWaitsForItsFrog) {
    fillPond();
    frog->setFc(nullptr);
    advance(0.5);
    double tapped = tapOn(hippo);
    ASSERT_TRUE(hippo->isTouch());
    checkTimeline(hippo, tapped + kFirstStep,
                  {{0.15, 0, "hema1.png"}, {0.45, 0, "hema2.png"}, {0.75, 0, "hema3.png"}, {0.95, 0, "hema1.png"}});
    double frogTapped = tapOn(frog) - tapped;  // the frog does not wait for the hippo
    EXPECT_TRUE(frog->isTouch());
    advance(0.1);
    EXPECT_FALSE(hippo->isTouch());
    EXPECT_EQ(hippo->numberOfRunningActions(), 1u);  // its idle loop again

    tapOn(hippo);  // while the frog jumps
    EXPECT_FALSE(hippo->isTouch());
    advance(2.3);
    double again = tapOn(hippo) - tapped;  // the frog rests far
    EXPECT_TRUE(hippo->isTouch());
    expectSounds(tapped, {{"hema.mp3", 0},
                          {"qingwatiao.mp3", frogTapped},
                          {"qingwatiao.mp3", frogTapped + 1.4},
                          {"hema.mp3", again}});
}

TEST_F(PondTest, HippoWithoutFrogRefusesTapsAndFrogWithoutPartnersJumps) {
    Ref<Hema> lone = Hema::spriteWithFile("hema1.png");
    place(lone, 700, 230, kHippoTag);
    Ref<Qingwa> alone = Qingwa::spriteWithFile("qingwa1.png");
    place(alone, 200, 200, kFrogTag);
    advance(5.5);  // an eating tick without an insect
    tapOn(lone);
    EXPECT_FALSE(lone->isTouch());
    tapOn(alone);
    EXPECT_TRUE(alone->isTouch());
    advance(2.3);
    EXPECT_TRUE(alone->flag());
    EXPECT_FALSE(alone->isTouch());
    EXPECT_EQ(sounds.effectNames(), (std::vector<std::string>{"qingwatiao.mp3", "qingwatiao.mp3"}));
}

TEST_F(PondTest, FrogEatsOnlyWithinTheWindowAroundTheView) {
    struct Row {
        float layerX;
        bool insectShown;  // before the first tick
        bool eats;         // at the first tick (5.0 s)
    };
    const Row rows[] = {{-480, true, false}, {-479, true, true}, {0, true, true},
                        {479, true, true},   {480, true, false}, {0, false, false}};
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::Message() << "layer x " << row.layerX << (row.insectShown ? "" : ", insect hidden"));
        layer->removeAllChildrenWithCleanup(true);
        layer->setPosition(CGPointMake(row.layerX, 0));
        double start = now();
        fillPond();
        insect->setVisible(row.insectShown);
        checkTimeline(frog, start, {{5.4, kInsectTag, row.eats ? "" : "fchong.png"},
                                    {5.4, 0, row.eats ? "qingwa_2.png" : "qingwa1.png"}});
        EXPECT_EQ(frog->caneat(), !row.eats);
        advance(6);
    }
}

TEST_F(PondTest, EatingStartsAtMostEveryOtherTickAndNeverFromTheFarSpot) {
    fillPond();
    checkTimeline(frog, 0,
                  {{5.4, kInsectTag, ""},              // eats at the first tick
                   {10.1, kInsectTag, "fchong.png"},   // the tick inside the meal shows it again
                   {11.1, 0, "qingwa1.png"},           // digesting
                   {15.4, kInsectTag, ""}});           // the meal ended: eats again
    EXPECT_FALSE(frog->caneat());
    tapOn(frog);  // the meal is cut short: the insect stays hidden until the next tick
    checkTimeline(frog, now(), {{2.5, kInsectTag, ""}, {4.7, kInsectTag, "fchong.png"}});
    advance(10);  // two ticks at the far spot
    EXPECT_TRUE(insect->visible());
    EXPECT_TRUE(frog->flag());
    tapOn(frog);  // home again, hungry
    advance(2.3);
    EXPECT_TRUE(frog->caneat());
    advance(5);  // the next tick at home eats
    EXPECT_FALSE(insect->visible());
    EXPECT_FALSE(frog->caneat());
}

TEST_F(PondTest, InsectFliesItsLoopAndIgnoresTaps) {
    fillPond();
    double start = now() + kFirstStep;
    checkTimeline(insect, start, {},
                  {{0.5, 0, {260, 258}}, {1.0, 0, {251, 263}}, {1.5, 0, {242, 269}}, {2.0, 0, {244, 257}},
                   {2.5, 0, {251, 263}}, {3.0, 0, {261, 270}}, {3.5, 0, {260, 258}}});
    advanceTo(start + 2.25);
    EXPECT_TRUE(insect->flipX());
    advanceTo(start + 3.75);
    EXPECT_FALSE(insect->flipX());
    EXPECT_TRUE(insect->getIsani());
    tap(insect->position());
    EXPECT_FALSE(insect->isTouch());
    EXPECT_TRUE(sounds.effects.empty());
}

TEST_F(PondTest, PageStopCutsAJumpShortAndThePageStartResumesTheFlight) {
    fillPond();
    advance(0.5);
    tapOn(frog);
    advance(1.0);  // waiting on the middle spot
    for (VXNode* n : {static_cast<VXNode*>(frog), static_cast<VXNode*>(insect)}) n->stopAllActions();
    frog->setTouchNO();
    insect->setTouchNO();
    insect->setIsaniNO();
    CGPoint stoppedAt = insect->position();
    advance(1.5);
    EXPECT_EQ(frog->position(), designPoint(550, 280));  // left where it was
    EXPECT_FALSE(word->visible());                      // until its next completed jump
    EXPECT_FALSE(frog->flag());
    EXPECT_EQ(insect->position(), stoppedAt);

    insect->doAnimation();  // the page start
    advance(0.5);
    EXPECT_NE(insect->position(), stoppedAt);
    tapOn(frog);  // still bound for the far spot
    advance(2.3);
    EXPECT_TRUE(frog->flag());
    EXPECT_EQ(frog->position(), designPoint(900, 120));
    EXPECT_TRUE(word->visible());
}
