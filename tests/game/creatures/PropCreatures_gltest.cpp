// The creatures with props, timers and jumps: the elephant, the mother pig, the lion, the swan
// and the penguins, driven by the test clock, scripted random numbers and taps through the
// touch dispatcher.
#include "tests/game/creatures/CreatureTimeline.h"

#include "engine/core/VXDirector.h"
#include "game/Word.h"
#include "game/creatures/Daxiang.h"
#include "game/creatures/Muzhu.h"
#include "game/creatures/Qie.h"
#include "game/creatures/Shizi.h"
#include "game/creatures/Tiane.h"
#include "platform/Random.h"

#include <functional>

namespace {
constexpr int kWordTag = 9001;
// Added to every penguin's apex height: a penguin at home (580, 300) is expected at (580, 540) at
// 1.3 s.
constexpr float kJumpUp = 240;  // design units
// Passed to expectSounds only by the snoring checks, whose sounds come at 3 s steps after the pig
// is placed or after its tap ends.
constexpr double kTimerFrames = 4.5;  // two timer periods, each up to a frame long

/// One tap on a creature of the page: what it shows, where, and what it plays, over time.
struct TapCase {
    // Shown through SCOPED_TRACE, so a failing expectation names its case.
    std::string name;
    // Called by run after the layer is cleared, so each case gets a fresh creature; a lambda
    // capturing by reference must outlive that call.
    std::function<Ref<IdleCreature>()> make;
    CGPoint design;                   // where the page table places it
    // Scripted just before the tap; run expects exactly this many draws, so an empty list means
    // the tap must draw nothing.
    std::vector<uint32_t> random;     // numbers its tap draws
    // Tag 0 is the creature itself and other tags are its props or the word; an empty picture name
    // is expected where that node is not shown.
    std::vector<Look> looks;          // after the tap's first step
    std::vector<Spot> spots;
    std::vector<PlayedSound> sounds;  // after the tap
    // run checks the rest state 50 ms past tapped + kFirstStep + end.
    double end;                       // seconds until it idles again and takes taps
};

class PropCreatureTest : public CreatureTimelineTest {
protected:
    // Registers every picture the five kinds of creature load, with frame counts and sizes, before
    // any test builds one.
    void SetUp() override {
        CreatureTimelineTest::SetUp();
        addFrames("daxiang%d.png", 1, 2, 80, 60);
        addFrames("daxiang_%d.png", 1, 3, 80, 60);
        addFrames("penshui%d.png", 1, 4, 30, 30);
        addFrames("dxshuiwen%d.png", 1, 3, 25, 10);
        addFrames("mzhu%d.png", 1, 4, 70, 50);
        addFrames("mzhu_%d.png", 1, 5, 70, 50);
        addFrames("zhux%d.png", 1, 3, 20, 20);
        addFrames("shizi%d.png", 1, 2, 70, 60);
        addFrames("shizi_%d.png", 1, 11, 70, 60);
        addFrames("pingguo%d.png", 1, 3, 16, 16);
        addFrames("e%d.png", 1, 2, 90, 80);
        addFrames("e_%d.png", 1, 6, 90, 80);
        addImage("xingxing.png", 10, 10);
        // The three penguin sets differ only by prefix and match flags 1, 2 and 3 in the penguin
        // rows.
        for (const char* p : {"mqie", "pqie", "sqie"}) {
            addFrames(std::string(p) + "%d.png", 1, 2, 40, 50);
            addFrames(std::string(p) + "_%d.png", 1, 6, 40, 50);
        }
        addImage("qie_.png", 40, 16);  // the penguins' word with an empty language suffix
    }

    /// A penguin of the flag, carrying the page's word sprite.
    Ref<IdleCreature> penguinWithWord(int flag) {
        Ref<Qie> penguin = Qie::spriteWithFlag(flag);
        Ref<Word> word = Word::spriteWithFile("qie", "qie");
        // The word sits at design (580, 470), above the middle penguin's home at (580, 300).
        word->setPosition(designPoint(580, 470));
        layer->addChild(word, 10, kWordTag);
        penguin->setWord(word);
        return penguin;
    }

    /// Places the case's creature, lets it idle half a second, taps it and checks the timeline;
    /// answers the creature.
    Ref<IdleCreature> run(const TapCase& c) {
        // Clears the previous case's creature and word, since every case reuses tag 1001 and
        // kWordTag.
        layer->removeAllChildrenWithCleanup(true);
        Ref<IdleCreature> creature = c.make();
        place(creature, c.design.x, c.design.y, 1001);
        // Half a second of idling first, so the tap cuts into a running idle loop.
        advance(0.5);
        scriptRandom(c.random);
        // Counting draws after scripting and before the tap means only the tap's own draws are
        // compared with the case's list.
        int drawn = randomDraws();
        double tapped = tapOn(creature);
        EXPECT_TRUE(creature->isTouch());
        checkTimeline(creature, tapped + kFirstStep, c.looks, c.spots);
        advanceTo(tapped + kFirstStep + c.end + 0.05);
        expectSounds(tapped, c.sounds);
        EXPECT_EQ(randomDraws() - drawn, static_cast<int>(c.random.size()));
        EXPECT_FALSE(creature->isTouch());
        EXPECT_TRUE(creature->getIsani());
        // One running action means every prop and tap action has finished and only the idle loop
        // is left.
        EXPECT_EQ(creature->numberOfRunningActions(), 1u);  // the idle loop alone
        return creature;
    }
};

std::vector<TapCase> pigCases() {
    std::vector<TapCase> cases;
    // Worked: 3 % 3 = 0, 7 % 3 = 1 and 4294967295 % 3 = 0, picking foods[0], foods[1] and
    // foods[0].
    const uint32_t draws[] = {3, 7, 0xFFFFFFFFu};  // mod 3: 0, 1, 0
    const char* foods[] = {"zhux1.png", "zhux2.png", "zhux1.png"};
    for (int i = 0; i < 3; ++i) {
        // The food prop, tag 2001, is shown from 0.1 s to 1.9 s at design (140, 380) and hidden at
        // 2.05 s, when the pig is back on mzhu1.png.
        cases.push_back({std::string("mother pig, food ") + foods[i], [] { return Ref<IdleCreature>(Muzhu::spriteWithFile("mzhu1.png")); },
                         {250, 270}, {draws[i]},
                         {{0.1, 0, "mzhu_1.png"}, {0.1, 2001, foods[i]}, {0.5, 0, "mzhu_3.png"},
                          {0.9, 0, "mzhu_5.png"}, {1.9, 0, "mzhu_5.png"}, {1.9, 2001, foods[i]},
                          {2.05, 0, "mzhu1.png"}, {2.05, 2001, ""}},
                         {{0.1, 2001, {140, 380}}}, {}, 2.0});
    }
    // Draw 2 gives 2 % 3 = 2, the third food; only its picture and its hiding are checked.
    cases.push_back({"mother pig, food zhux3", [] { return Ref<IdleCreature>(Muzhu::spriteWithFile("mzhu1.png")); },
                     {250, 270}, {2}, {{1.0, 2001, "zhux3.png"}, {2.05, 2001, ""}}, {}, {}, 2.0});
    return cases;
}

std::vector<TapCase> swanCases() {
    std::vector<TapCase> cases;
    // Each remainder c picks pose e_(c + 2) and the star spot places[c]; for example 6 % 4 = 2
    // gives e_4.png with the star at (50, 190).
    const uint32_t draws[] = {4, 1, 6, 0xFFFFFFFFu};  // mod 4: 0, 1, 2, 3
    const CGPoint places[] = {{48, 185}, {180, 165}, {50, 190}, {180, 175}};
    for (int c = 0; c < 4; ++c) {
        std::string pose = "e_" + std::to_string(c + 2) + ".png";
        cases.push_back({"swan, pose " + pose, [] { return Ref<IdleCreature>(Tiane::spriteWithFile("e1.png")); },
                         {900, 200}, {draws[c]},
                         {{0.15, 0, "e_6.png"}, {0.45, 0, "e_1.png"}, {0.7, 0, pose}, {0.7, Tiane::kStarTag, ""},
                          {0.9, Tiane::kStarTag, "xingxing.png"}, {1.45, 0, pose},
                          {1.45, Tiane::kStarTag, "xingxing.png"}, {1.55, Tiane::kStarTag, ""}, {1.55, 0, "e1.png"}},
                         {{0.9, Tiane::kStarTag, places[c]}}, {{"ejiao.mp3", 0}}, 1.5});
    }
    return cases;
}
}  // namespace

TEST_F(PropCreatureTest, TapsPlayTheirSequencesWithPropsAndComeBackToIdle) {
    std::vector<TapCase> cases = {
        {"elephant", [] { return Ref<IdleCreature>(Daxiang::spriteWithFile("daxiang1.png")); }, {395, 350}, {},
         {{0.15, 0, "daxiang_1.png"}, {0.45, 0, "daxiang_2.png"}, {0.5, 4001, ""},
          {0.65, 0, "daxiang_3.png"}, {0.65, 4001, "penshui1.png"}, {0.65, 4002, "dxshuiwen1.png"},
          {1.1, 4001, "penshui2.png"}, {1.1, 4002, "dxshuiwen2.png"},
          {1.7, 4001, "penshui4.png"}, {1.7, 4002, "dxshuiwen3.png"},
          {1.85, 0, "daxiang_3.png"}, {1.85, 4001, ""}, {1.85, 4002, ""}, {1.95, 0, "daxiang1.png"}},
         {{0.65, 4001, {715, 425}}, {0.65, 4002, {765, 175}}},
         {{"penshui.mp3", 0.6}}, 1.9},
        {"lion", [] { return Ref<IdleCreature>(Shizi::spriteWithFile("shizi1.png")); }, {800, 280}, {},
         {{0.2, 0, "shizi1.png"}, {0.2, 4001, "pingguo1.png"}, {0.5, 0, "shizi_1.png"}, {0.5, 4001, "pingguo2.png"},
          {0.8, 4001, "pingguo1.png"}, {1.55, 4001, "pingguo3.png"}, {1.8, 0, "shizi_2.png"},
          {2.5, 0, "shizi_3.png"}, {3.0, 0, "shizi_4.png"}, {3.8, 0, "shizi_8.png"}, {4.1, 0, "shizi_9.png"},
          {4.5, 0, "shizi_9.png"}, {5.0, 0, "shizi_10.png"}, {5.6, 0, "shizi_11.png"}, {7.35, 0, "shizi_11.png"},
          {7.45, 4001, "pingguo3.png"}, {7.48, 0, "shizi1.png"}, {7.56, 4001, ""}},
         {{0, 4001, {800, 780}}, {0.4, 4001, {800, 380}}, {0.6, 4001, {800, 380}}, {1.1, 4001, {860, 230 + 240}},
          {1.55, 4001, {920, 80}}},
         {{"diaoluo.mp3", 0}, {"wenhao.mp3", 3.9}}, 7.6},
    };
    // Merges the generated pig and swan cases with the elephant and lion so one loop runs them
    // all.
    for (const TapCase& c : pigCases()) cases.push_back(c);
    for (const TapCase& c : swanCases()) cases.push_back(c);
    for (const TapCase& c : cases) {
        SCOPED_TRACE(c.name);
        Ref<IdleCreature> creature = run(c);
        // The second tap draws again, so the same numbers are scripted once more.
        scriptRandom(c.random);
        tapOn(creature);  // taps are accepted again
        EXPECT_TRUE(creature->isTouch());
    }
}

TEST_F(PropCreatureTest, PenguinsJumpIndependentlyAndOnlyTheMiddleOneCarriesItsWord) {
    struct Row {
        int flag;
        const char* jump;  // jump pattern's frame 5 and 6, and the idle rest picture
        const char* top;
        const char* falling;
        const char* rest;
        CGPoint home;
    };
    // Flag 7 is expected to behave like flag 3, with the same pictures and home point.
    const Row rows[] = {{1, "mqie", "mqie_5.png", "mqie_6.png", "mqie1.png", {400, 300}},
                        {2, "pqie", "pqie_5.png", "pqie_6.png", "pqie1.png", {580, 300}},
                        {3, "sqie", "sqie_5.png", "sqie_6.png", "sqie1.png", {750, 300}},
                        {7, "sqie", "sqie_5.png", "sqie_6.png", "sqie1.png", {750, 300}}};
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::Message() << "flag " << row.flag);
        std::string word = row.flag == 2 ? "" : "qie_.png";  // hidden during the jump only for flag 2
        // The lambda captures row by reference; this is valid because run calls it inside this
        // iteration.
        TapCase c{"penguin", [&] { return penguinWithWord(row.flag); }, row.home, {},
                  {{0.5, kWordTag, word}, {1.3, 0, row.top}, {1.5, 0, row.falling}, {1.9, kWordTag, word},
                   {2.0, kWordTag, "qie_.png"}, {2.0, 0, row.rest}},
                  {{1.3, 0, {row.home.x, row.home.y + kJumpUp}}, {1.85, 0, row.home}},
                  {{"qiefei.mp3", 0}}, 1.95};
        run(c);
    }
}

// The penguin starts away from its home at (300, 100), yet must end exactly on design (580, 300),
// so the jump ends at a fixed point and not relative to where it started.
TEST_F(PropCreatureTest, PenguinLandsOnItsHomePointFromAnywhere) {
    Ref<Qie> penguin = Qie::spriteWithFlag(2);
    ASSERT_TRUE(penguin);
    EXPECT_EQ(shownImage(penguin), "pqie1.png");
    place(penguin, 300, 100, 1301);  // not at its home point; no word set
    tapOn(penguin);
    advance(2.1);
    EXPECT_NEAR(penguin->position().x, designPoint(580, 300).x, 0.01);
    EXPECT_NEAR(penguin->position().y, designPoint(580, 300).y, 0.01);
    EXPECT_FALSE(penguin->isTouch());
}

// The rows sit on both sides of each window edge, half a point apart; with a 1024-point-wide
// window the edges are layer x -300 and 800, both excluded.
TEST_F(PropCreatureTest, MotherPigSnoresInsideItsWindowAndNotDuringATap) {
    float w = VXDirector::sharedDirector()->winSize().width;
    struct Row {
        float layerX;
        bool snores;
    };
    const Row rows[] = {{-300 * w / 1024, false}, {-300 * w / 1024 + 0.5f, true},
                        {800 * w / 1024 - 0.5f, true}, {800 * w / 1024, false}};
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::Message() << "layer x " << row.layerX);
        layer->removeAllChildrenWithCleanup(true);
        layer->setPosition(CGPointMake(row.layerX, 0));
        double start = now();
        place(Muzhu::spriteWithFile("mzhu1.png"), 250, 270, 1002);
        // 6.1 s covers two 3-second periods, giving the two snores expected at 3.0 s and 6.0 s.
        advance(6.1);
        if (row.snores) {
            expectSounds(start, {{"zhushuij.mp3", 3.0}, {"zhushuij.mp3", 6.0}}, kTimerFrames);
        } else {
            expectSounds(start, {});
        }
    }

    layer->removeAllChildrenWithCleanup(true);
    layer->setPosition(CGPointZero);
    double start = now();
    Ref<Muzhu> pig = Muzhu::spriteWithFile("mzhu1.png");
    place(pig, 250, 270, 1002);
    advance(2.5);
    // The tap draws once; draw 0 picks the first food.
    scriptRandom({0});
    tapOn(pig);  // silent until the tap ends at 4.5 s, then every 3 s again
    advance(8.1);
    // Worked: a tap at 2.5 s plus the pig's 2.0 s sequence ends at 4.5 s, and the snores follow at
    // 7.5 s and 10.5 s, inside the 2.5 + 8.1 = 10.6 s advanced.
    expectSounds(start, {{"zhushuij.mp3", 7.5}, {"zhushuij.mp3", 10.5}}, kTimerFrames);
}

TEST_F(PropCreatureTest, SwanKeepsOneStarAcrossReentries) {
    Ref<Tiane> swan = Tiane::spriteWithFile("e1.png");
    place(swan, 900, 200, 1003);
    // The star already exists before any tap; it is a hidden child at design (40, 180).
    VXNode* star = swan->getChildByTag(Tiane::kStarTag);
    ASSERT_NE(star, nullptr);
    EXPECT_FALSE(star->visible());
    EXPECT_NEAR(star->position().x, designPoint(40, 180).x, 0.01);
    // Removing without cleanup and adding again makes the swan enter the stage a second time; it
    // must still own exactly one child.
    swan->removeFromParentAndCleanup(false);
    layer->addChild(swan);
    EXPECT_EQ(swan->children()->count(), 1u);
}
