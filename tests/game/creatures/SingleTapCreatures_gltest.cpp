// The creatures that act on themselves alone: each tap's pictures over time, its sounds with
// their times and the state it leaves; and the crocodile eggs' finger-down rules.
#include "engine/core/VXScene.h"
#include "engine/core/VXTouchDispatcher.h"
#include "engine/core/VXTouchHandler.h"
#include "game/creatures/Eyudan.h"
#include "game/creatures/Konglong.h"
#include "game/creatures/Laohu.h"
#include "game/creatures/Shuiwen.h"
#include "game/creatures/Tuzi.h"
#include "platform/UITouch.h"
#include "tests/support/GameFixture.h"

#include <functional>

namespace {
// Every picture is registered as a kSide square, so a picture at position p with a bottom-middle
// anchor covers x in [p.x - 20, p.x + 20).
constexpr int kSide = 40;  // every picture's canvas, points
// One step of the test clock; sounds may lag their planned time by up to two frames, and the rest
// state is checked three frames past the sequence's end.
constexpr double kFrame = 1.0 / 60;

// Every picture the eight classes load.
struct Set {
    const char* pattern;
    // Frames 1 to count of pattern are registered, so "tuzi_%d.png" with 8 gives tuzi_1.png to
    // tuzi_8.png.
    int count;
} const kPictures[] = {{"laohu%d.png", 4},   {"laohu_%d.png", 7},   {"tuzi%d.png", 5},     {"tuzi_%d.png", 8},
                {"konglong%d.png", 2}, {"konglong1_%d.png", 5}, {"konglong2_%d.png", 4}, {"kldan1_%d.png", 5},
                {"kldan2_%d.png", 8},  {"shuiwen%d.png", 3},  {"eyudan1_%d.png", 5}, {"eyudan2_%d.png", 5},
                {"eyudan3_%d.png", 5}};

struct Shown {
    double at;  // seconds after the tap
    const char* image;
};

struct TapCase {
    const char* what;
    std::function<Ref<Creature>()> make;
    std::vector<uint32_t> random;     // drawn by this tap
    std::vector<PlayedSound> sounds;  // times after the tap
    std::vector<Shown> shown;
    // Seconds from the tap to the end of its sequence; rest and isTouch are checked 3 frames
    // later.
    double lasts;      // seconds the tap sequence takes
    const char* rest;  // shown once it ends
    // Must match whether the creature is a PageIdleActor and whether one action runs after the
    // tap.
    bool idles;        // an idle loop runs again after it
};

Ref<Creature> eyudan3() {
    Ref<Eyudan3> egg = Eyudan3::spriteWithFile("eyudan3_1.png");
    // With this bottom-middle anchor, position is the picture's bottom centre, which the third-egg
    // bounds test relies on.
    if (egg) egg->setAnchorPoint(CGPointMake(0.5f, 0));  // as the page table anchors it
    return egg;
}

// For the dinosaur and its egg the draw's parity picks the set: 2 and 0 are even, giving
// konglong1_ and kldan1_, while 0xFFFFFFFF and 3 are odd, giving konglong2_ and kldan2_.
const TapCase kCases[] = {
    {"tiger", [] { return Laohu::spriteWithFile("laohu1.png"); }, {},
     {{"laohujianshen.mp3", 0}, {"laohuxiaosheng.mp3", 0.4}},
     {{0.1, "laohu_1.png"}, {0.3, "laohu_2.png"}, {0.55, "laohu_3.png"}, {0.85, "laohu_4.png"}, {1.15, "laohu_5.png"},
      {1.45, "laohu_6.png"}, {1.75, "laohu_7.png"}, {2.15, "laohu_7.png"}},
     2.4, "laohu1.png", true},
    {"rabbit", [] { return Tuzi::spriteWithFile("tuzi1.png"); }, {},
     {{"changjinglu.mp3", 0.4}},
     {{0.1, "tuzi_1.png"}, {0.3, "tuzi_2.png"}, {0.5, "tuzi_3.png"}, {0.7, "tuzi_4.png"}, {0.9, "tuzi_5.png"},
      {1.1, "tuzi_6.png"}, {1.3, "tuzi_7.png"}, {1.5, "tuzi_8.png"}, {2.0, "tuzi_8.png"}},
     2.4, "tuzi1.png", true},
    {"dinosaur, even draw", [] { return Konglong::spriteWithFile("konglong1.png"); }, {2},
     {{"lihua.mp3", 0}},
     {{0.1, "konglong1_1.png"}, {0.3, "konglong1_2.png"}, {0.5, "konglong1_3.png"}, {0.7, "konglong1_4.png"},
      {0.9, "konglong1_5.png"}, {1.15, "konglong1_5.png"}},
     1.3, "konglong1.png", true},
    {"dinosaur, odd draw", [] { return Konglong::spriteWithFile("konglong1.png"); }, {0xFFFFFFFFu},
     {{"lihua.mp3", 0}},
     {{0.1, "konglong2_1.png"}, {0.3, "konglong2_2.png"}, {0.5, "konglong2_3.png"}, {0.7, "konglong2_4.png"},
      {1.3, "konglong2_4.png"}},
     1.8, "konglong1.png", true},
    {"dinosaur egg, even draw", [] { return Konglongdan::spriteWithFile("kldan1_1.png"); }, {0},
     {{"lihua.mp3", 0}},
     {{0.1, "kldan1_1.png"}, {0.3, "kldan1_2.png"}, {0.5, "kldan1_3.png"}, {0.7, "kldan1_4.png"}, {0.9, "kldan1_5.png"},
      {1.5, "kldan1_5.png"}},
     2.0, "kldan1_1.png", false},
    {"dinosaur egg, odd draw", [] { return Konglongdan::spriteWithFile("kldan1_1.png"); }, {3},
     {{"lihua.mp3", 0}},
     {{0.1, "kldan2_1.png"}, {0.5, "kldan2_3.png"}, {1.1, "kldan2_6.png"}, {1.5, "kldan2_8.png"}, {2.1, "kldan2_8.png"}},
     2.6, "kldan1_1.png", false},
    {"water ripple", [] { return Shuiwen::spriteWithFile("shuiwenClk.png"); }, {},
     {},
     {{0.1, "shuiwen1.png"}, {0.3, "shuiwen2.png"}, {0.5, "shuiwen3.png"}, {0.65, "shuiwen3.png"}},
     0.7, "shuiwenClk.png", false},
    {"crocodile egg 1", [] { return Eyudan1::spriteWithFile("eyudan1_1.png"); }, {},
     {{"lihua.mp3", 0}},
     {{0.15, "eyudan1_1.png"}, {0.45, "eyudan1_2.png"}, {0.75, "eyudan1_3.png"}, {1.05, "eyudan1_4.png"},
      {1.35, "eyudan1_5.png"}, {1.6, "eyudan1_5.png"}},
     1.7, "eyudan1_1.png", false},
    {"crocodile egg 2", [] { return Eyudan2::spriteWithFile("eyudan2_1.png"); }, {},
     {{"lihua.mp3", 0}},
     {{0.15, "eyudan2_1.png"}, {0.45, "eyudan2_2.png"}, {1.35, "eyudan2_5.png"}, {1.6, "eyudan2_5.png"}},
     1.7, "eyudan2_1.png", false},
    {"crocodile egg 3", eyudan3, {},
     {{"maobaiyun.mp3", 0}},
     {{0.15, "eyudan3_1.png"}, {0.45, "eyudan3_2.png"}, {1.35, "eyudan3_5.png"}, {1.75, "eyudan3_5.png"}},
     2.0, "eyudan3_1.png", false},
};

// Claims every touch at priority 1 and swallows it, as the panorama does; logs the phases it sees.
class PanoramaStandIn : public Object, public VXTargetedTouchDelegate {
public:
    // The comma expression logs the phase and then returns true, claiming the touch so that the
    // moved and ended phases reach this delegate too.
    bool vxTouchBegan(UITouch*, UIEvent*) override { return seen.push_back("began"), true; }
    void vxTouchMoved(UITouch*, UIEvent*) override { seen.push_back("moved"); }
    void vxTouchEnded(UITouch*, UIEvent*) override { seen.push_back("ended"); }
    std::vector<std::string> seen;
};

class SingleTapCreatureTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        for (const Set& s : kPictures) addFrames(s.pattern, 1, s.count, kSide, kSide);
        addImage("shuiwenClk.png", kSide, kSide);
    }
    // Adds to the scene rather than a layer, at (240, 160) unless given; a failed make records a
    // failure and answers nullptr, which callers stop on with ASSERT_TRUE.
    Ref<Creature> place(const std::function<Ref<Creature>()>& make, CGPoint at = CGPointMake(240, 160)) {
        Ref<Creature> c = make();
        EXPECT_TRUE(c);
        if (!c) return nullptr;
        c->setPosition(at);
        scene()->addChild(c);
        return c;
    }
    // The middle of the picture in GL points, whatever the anchor.
    static CGPoint middle(VXNode* node) {
        // Converts the content-space centre to world space, so a tap lands on the picture even for
        // the bottom-anchored third egg.
        return node->convertToWorldSpace(CGPointMake(node->contentSize().width / 2, node->contentSize().height / 2));
    }
};
}  // namespace

TEST_F(SingleTapCreatureTest, EachTapPlaysItsPicturesAndSoundsAndComesBackToRest) {
    for (const TapCase& c : kCases) {
        SCOPED_TRACE(c.what);
        // Clears the sounds per case so each case's sound list is compared alone.
        sounds.effects.clear();
        Ref<Creature> creature = place(c.make);
        ASSERT_TRUE(creature);
        // A successful cast means the creature has an idle loop, and c.idles must say so.
        auto* idle = dynamic_cast<PageIdleActor*>(creature.get());
        EXPECT_EQ(idle != nullptr, c.idles);
        advance(0.5);

        scriptRandom(c.random);
        int drawn = randomDraws();
        double tapped = now();
        tap(middle(creature));
        EXPECT_TRUE(creature->isTouch());
        EXPECT_EQ(randomDraws() - drawn, static_cast<int>(c.random.size())) << "one draw per tap, or none";
        for (const Shown& s : c.shown) {
            advanceTo(tapped + s.at);
            EXPECT_EQ(shownImage(creature), s.image) << s.at << " s after the tap";
        }
        advanceTo(tapped + c.lasts + 3 * kFrame);
        EXPECT_EQ(shownImage(creature), c.rest);
        EXPECT_FALSE(creature->isTouch());

        ASSERT_EQ(sounds.effects.size(), c.sounds.size());
        for (size_t i = 0; i < c.sounds.size(); ++i) {
            EXPECT_EQ(sounds.effects[i].name, c.sounds[i].name);
            // How late each sound came after its planned time; tolerances of 1e-9 absorb
            // floating-point error at the bounds.
            double late = sounds.effects[i].time - (tapped + c.sounds[i].time);
            EXPECT_GE(late, -1e-9) << sounds.effects[i].name;
            EXPECT_LE(late, 2 * kFrame + 1e-9) << sounds.effects[i].name;
        }

        EXPECT_EQ(creature->numberOfRunningActions(), c.idles ? 1u : 0u) << "the idle loop runs again";
        if (idle) {
            EXPECT_TRUE(idle->getIsani());
        }
        // Scripts the same draws again because the second tap draws as the first one did.
        scriptRandom(c.random);
        tap(middle(creature));
        EXPECT_TRUE(creature->isTouch()) << "taps are accepted again";
        // Removed so the next case's creature, placed at the same point, gets the taps.
        creature->removeFromParentAndCleanup(true);
    }
}

TEST_F(SingleTapCreatureTest, IdleLoopsRunFromEnteringTheStage) {
    struct Case {
        std::function<Ref<Creature>()> make;
        const char* pattern;
        int frames;
        double delay;
    } cases[] = {
        {[] { return Laohu::spriteWithFile("laohu1.png"); }, "laohu%d.png", 4, 0.3},
        {[] { return Tuzi::spriteWithFile("tuzi1.png"); }, "tuzi%d.png", 5, 0.2},
        {[] { return Konglong::spriteWithFile("konglong1.png"); }, "konglong%d.png", 2, 0.8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pattern);
        double entered = now();
        Ref<Creature> creature = place(c.make);
        for (int cycle = 0; cycle < 2; ++cycle) {
            for (int i = 1; i <= c.frames; ++i) {
                // Each frame is checked in the middle of its delay; for the tiger in cycle 1,
                // frame 2 is checked at (4 + 2 - 0.5) * 0.3 = 1.65 s and must show laohu2.png.
                advanceTo(entered + (cycle * c.frames + i - 0.5) * c.delay);
                EXPECT_EQ(shownImage(creature), GameTest::frameName(c.pattern, i)) << "cycle " << cycle;
            }
        }
        creature->removeFromParentAndCleanup(true);
    }
}

TEST_F(SingleTapCreatureTest, TheFirstTwoEggsCrackOnFingerDownAndLetTheTouchPass) {
    Ref<PanoramaStandIn> panorama = makeRef<PanoramaStandIn>();
    VXTouchDispatcher::sharedDispatcher()->addTargetedDelegate(panorama, 1, true);
    Ref<Creature> egg = place([] { return Eyudan1::spriteWithFile("eyudan1_1.png"); });
    auto* handler = dynamic_cast<VXTargetedTouchHandler*>(VXTouchDispatcher::sharedDispatcher()->findHandler(egg));
    ASSERT_NE(handler, nullptr);
    // The egg's handler, at priority 0, is asked before the panorama at 1.
    EXPECT_EQ(handler->priority(), 0);
    EXPECT_TRUE(handler->swallowsTouches());

    Ref<UITouch> touch = touchBegan(egg->position());
    EXPECT_TRUE(egg->isTouch()) << "cracks at once";
    EXPECT_EQ(sounds.effectNames(), std::vector<std::string>{"lihua.mp3"});
    touchMoved(touch, CGPointMake(300, 160));
    touchEnded(touch);
    // The egg cracked on began, yet every phase still reached the panorama, so the egg did not
    // keep the touch.
    EXPECT_EQ(panorama->seen, (std::vector<std::string>{"began", "moved", "ended"})) << "the panorama scrolls";
    EXPECT_TRUE(egg->isTouch()) << "the drag does not stop the crack";

    advance(0.5);
    tap(egg->position());
    EXPECT_EQ(sounds.effects.size(), 1u) << "a second finger-down while it plays changes nothing";
    EXPECT_EQ(shownImage(egg), "eyudan1_2.png");
    tap(CGPointMake(egg->position().x + kSide, egg->position().y));
    // Worked: began, moved and ended from the first touch, plus began and ended from each of the
    // two taps, makes 3 + 2 + 2 = 7.
    EXPECT_EQ(panorama->seen.size(), 7u) << "every touch reached the panorama";
    VXTouchDispatcher::sharedDispatcher()->removeDelegate(panorama);
}

TEST_F(SingleTapCreatureTest, TheThirdEggClaimsEveryTouchOnItsPictureAndSwallowsIt) {
    Ref<PanoramaStandIn> panorama = makeRef<PanoramaStandIn>();
    VXTouchDispatcher::sharedDispatcher()->addTargetedDelegate(panorama, 1, true);
    Ref<Creature> egg = place(eyudan3, CGPointMake(240, 100));  // the picture covers [220, 260) x [100, 140)

    // y 99 lies just below the bottom edge at 100, and x 260 is the excluded right edge; each tap
    // passes began and ended to the panorama, 4 phases in all.
    tap(CGPointMake(240, 99));
    tap(CGPointMake(260, 120));
    EXPECT_FALSE(egg->isTouch()) << "below or right of the picture";
    EXPECT_EQ(panorama->seen.size(), 4u);

    // The drag starts inside the top-left corner, so the egg claims and swallows it, and the
    // panorama's count stays at 4.
    drag(CGPointMake(220, 139), CGPointMake(400, 139));
    EXPECT_TRUE(egg->isTouch());
    EXPECT_EQ(sounds.effectNames(), std::vector<std::string>{"maobaiyun.mp3"});
    EXPECT_EQ(panorama->seen.size(), 4u) << "a drag starting on the egg does not move the panorama";

    advance(0.5);
    // Even during the crack a drag starting on the egg is swallowed, and it neither plays a second
    // sound nor restarts the pictures.
    drag(CGPointMake(240, 120), CGPointMake(100, 120));
    EXPECT_EQ(panorama->seen.size(), 4u) << "also while it plays";
    EXPECT_EQ(sounds.effects.size(), 1u);
    EXPECT_EQ(shownImage(egg), "eyudan3_2.png");
    VXTouchDispatcher::sharedDispatcher()->removeDelegate(panorama);
}
