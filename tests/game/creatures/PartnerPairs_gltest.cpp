// Creatures that act on a partner: the kangaroo and its pouch, the cow and its two zones, the
// camel zone, the sheep and the worm. Each tap's pictures over time on the creature it drives,
// its sounds with their times and the state it leaves; the partners' exclusions; unset partners.
#include "engine/core/VXScene.h"
#include "game/creatures/Daishu.h"
#include "game/creatures/Luotuodianji.h"
#include "game/creatures/Mianyang.h"
#include "game/creatures/Niu.h"
#include "tests/game/creatures/SoundTimeline.h"
#include "tests/support/GameFixture.h"

#include <functional>

namespace {
constexpr int kSide = 40;  // every picture's canvas, points
constexpr double kFrame = 1.0 / 60;

const struct {
    const char* pattern;
    int count;
} kPictures[] = {{"daishu%d.png", 2},   {"daishu1_%d.png", 9},   {"daishu2_%d.png", 9}, {"daishu3_%d.png", 9},
                 {"daishu4_%d.png", 3}, {"niu%d.png", 2},        {"niu1_%d.png", 7},    {"niu2_%d.png", 9},
                 {"luotuo%d.png", 9},   {"mianyang%d.png", 4},   {"mianyang_%d.png", 4}, {"mianyang2_%d.png", 3},
                 {"chong%d.png", 4}};
const char* const kZones[] = {"koudai.png", "niuhou.png", "niuqian.png", "dianji.png"};

enum Who { Kangaroo, Pouch, Cow, Rear, Front, Camel, CamelZone, Sheep, Worm };

struct Shown {
    double at;  // seconds after the tap
    Who who;
    const char* image;
};

struct TapCase {
    const char* what;
    Who tapped;
    std::vector<uint32_t> random;     // drawn by this tap
    std::vector<PlayedSound> sounds;  // times after the tap
    std::vector<Shown> shown;
    double lasts;      // seconds until the tapped creature takes taps again
    Who driven;        // the creature that played
    const char* rest;  // what it shows once the tap ended
    bool idles;        // whether its idle loop runs again then
};

const TapCase kTaps[] = {
    {"kangaroo, action 1", Kangaroo, {0}, {{"changjinglu.mp3", 1.2}},
     {{0.1, Kangaroo, "daishu1_1.png"}, {0.4, Kangaroo, "daishu1_2.png"}, {1.0, Kangaroo, "daishu1_4.png"},
      {1.3, Kangaroo, "daishu1_5.png"}, {2.5, Kangaroo, "daishu1_9.png"}, {3.1, Kangaroo, "daishu1_9.png"}},
     3.2, Kangaroo, "daishu1.png", true},
    {"kangaroo, action 2", Kangaroo, {4}, {{"changjinglu.mp3", 1.2}},
     {{0.1, Kangaroo, "daishu2_1.png"}, {1.3, Kangaroo, "daishu2_5.png"}, {3.1, Kangaroo, "daishu2_9.png"}},
     3.2, Kangaroo, "daishu1.png", true},
    {"kangaroo, action 3", Kangaroo, {5}, {{"changjinglu.mp3", 1.2}},
     {{0.1, Kangaroo, "daishu3_1.png"}, {1.3, Kangaroo, "daishu3_5.png"}, {3.1, Kangaroo, "daishu3_9.png"}},
     3.2, Kangaroo, "daishu1.png", true},
    {"pouch", Pouch, {}, {{"xiaodaishu.mp3", 0}},
     {{0.2, Kangaroo, "daishu4_1.png"}, {0.7, Kangaroo, "daishu4_2.png"}, {1.2, Kangaroo, "daishu4_3.png"},
      {1.9, Kangaroo, "daishu4_3.png"}},
     2.0, Kangaroo, "daishu1.png", true},
    {"cow's rear", Rear, {}, {{"niujinai.mp3", 0}},
     {{0.1, Cow, "niu2_1.png"}, {0.9, Cow, "niu2_5.png"}, {1.7, Cow, "niu2_9.png"}, {1.85, Cow, "niu2_9.png"}},
     1.9, Cow, "niu1.png", true},
    {"cow's head", Front, {}, {{"niuchicao.mp3", 0}},
     {{0.1, Cow, "niu1_1.png"}, {0.7, Cow, "niu1_4.png"}, {1.3, Cow, "niu1_7.png"}, {1.45, Cow, "niu1_7.png"}},
     1.5, Cow, "niu1.png", true},
    {"camel zone", CamelZone, {}, {{"luotuoxishui.mp3", 0.6}},
     {{0.1, Camel, "luotuo1.png"}, {0.4, Camel, "luotuo2.png"}, {0.7, Camel, "luotuo3.png"},
      {2.5, Camel, "luotuo9.png"}, {2.75, Camel, "luotuo9.png"}},
     2.8, Camel, "luotuo1.png", false},
    {"sheep", Sheep, {}, {{"yangj.mp3", 0}},
     {{0.1, Sheep, "mianyang_1.png"}, {0.4, Sheep, "mianyang_2.png"}, {1.0, Sheep, "mianyang_4.png"},
      {1.3, Sheep, "mianyang_4.png"}},
     1.4, Sheep, "mianyang1.png", true},
};

class PartnerTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        for (const auto& s : kPictures) addFrames(s.pattern, 1, s.count, kSide, kSide);
        for (const char* zone : kZones) addImage(zone, kSide, kSide);
    }

    // Page 3, page 12 and page 2 side by side, linked as the page table links them. Every
    // picture has its own place, so a tap reaches one creature only.
    void buildLinked() {
        build();
        kangaroo->setKoudai(pouch);
        pouch->setDs(kangaroo);
        rear->setNiu(cow);
        rear->setNiu3(front);
        front->setNiu(cow);
        front->setNiu2(rear);
        camelZone->setLuotuo(camel);
        sheep->setChong(worm);
        worm->setYang(sheep);
    }
    // The same creatures with no links set.
    void build() {
        kangaroo = Daishu::spriteWithFile("daishu1.png");
        pouch = Koudai::spriteWithFile("koudai.png");
        cow = Niu::spriteWithFile("niu1.png");
        rear = Niu2::spriteWithFile("niuhou.png");
        front = Niu3::spriteWithFile("niuqian.png");
        camel = VXSprite::spriteWithFile("luotuo1.png");
        camelZone = Luotuodianji::spriteWithFile("dianji.png");
        sheep = Mianyang::spriteWithFile("mianyang1.png");
        worm = Chongzi::spriteWithFile("chong1.png");
        for (Who w : {Kangaroo, Pouch, Cow, Rear, Front, Camel, CamelZone, Sheep, Worm}) {
            ASSERT_TRUE(node(w));
            node(w)->setPosition(place(w));
            scene()->addChild(node(w));
        }
    }

    VXSprite* node(Who w) const {
        switch (w) {
            case Kangaroo: return kangaroo.get();
            case Pouch: return pouch.get();
            case Cow: return cow.get();
            case Rear: return rear.get();
            case Front: return front.get();
            case Camel: return camel.get();
            case CamelZone: return camelZone.get();
            case Sheep: return sheep.get();
            case Worm: return worm.get();
        }
        return nullptr;
    }
    Creature* creature(Who w) const { return dynamic_cast<Creature*>(node(w)); }
    // Three rows of three, 60 points apart; the worm has room to crawl 94 points either way.
    static CGPoint place(Who w) { return CGPointMake(120 + 60 * (w % 3), 60 + 100 * (w / 3)); }

    void tapOn(Who w) { tap(node(w)->position()); }

    // The effects asked for since `from`, with their times since then.

    Ref<Daishu> kangaroo;
    Ref<Koudai> pouch;
    Ref<Niu> cow;
    Ref<Niu2> rear;
    Ref<Niu3> front;
    Ref<VXSprite> camel;
    Ref<Luotuodianji> camelZone;
    Ref<Mianyang> sheep;
    Ref<Chongzi> worm;
};
}  // namespace

TEST_F(PartnerTest, EachTapPlaysOnTheCreatureItDrivesAndPutsItBackToRest) {
    for (const TapCase& c : kTaps) {
        SCOPED_TRACE(c.what);
        buildLinked();
        advance(0.5);
        scriptRandom(c.random);
        const int drawn = randomDraws();
        const double tapped = now();
        tapOn(c.tapped);
        EXPECT_TRUE(creature(c.tapped)->isTouch());
        EXPECT_EQ(randomDraws() - drawn, static_cast<int>(c.random.size()));
        for (const Shown& s : c.shown) {
            advanceTo(tapped + s.at);
            EXPECT_EQ(shownImage(node(s.who)), s.image) << s.at << " s after the tap";
        }
        advanceTo(tapped + c.lasts + 2 * kFrame);
        EXPECT_EQ(shownImage(node(c.driven)), c.rest);
        EXPECT_FALSE(creature(c.tapped)->isTouch());
        expectSounds(soundsSince(sounds, tapped), c.sounds);
        EXPECT_EQ(node(c.driven)->numberOfRunningActions(), c.idles ? 1u : 0u) << "only the idle loop runs";
        if (auto* idle = dynamic_cast<PageIdleActor*>(node(c.driven))) {
            EXPECT_TRUE(idle->getIsani());
        }

        scriptRandom(c.random);
        tapOn(c.tapped);
        EXPECT_TRUE(creature(c.tapped)->isTouch()) << "taps are accepted again";
        scene()->removeAllChildrenWithCleanup(true);
        sounds.effects.clear();
    }
}

TEST_F(PartnerTest, APlayingPartnerBlocksTheOthersTap) {
    const struct {
        Who first, second;
    } cases[] = {{Pouch, Kangaroo}, {Kangaroo, Pouch}, {Rear, Front}, {Front, Rear},
                 {Worm, Sheep},     {Sheep, Worm},     {CamelZone, CamelZone}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.first << " then " << c.second);
        buildLinked();
        advance(0.2);
        if (c.first == Kangaroo) scriptRandom({0});
        tapOn(c.first);
        advance(0.5);
        const size_t heard = sounds.effects.size();
        tapOn(c.second);
        EXPECT_EQ(sounds.effects.size(), heard) << "no sound for the refused tap";
        if (c.second != c.first) {
            EXPECT_FALSE(creature(c.second)->isTouch());
        }
        EXPECT_TRUE(creature(c.first)->isTouch()) << "the first tap plays on";
        scene()->removeAllChildrenWithCleanup(true);
        sounds.effects.clear();
    }
}

TEST_F(PartnerTest, TheWormCrawlsAwayAndBackWhileTheSheepEatsOverItsIdleLoop) {
    buildLinked();
    advance(0.2);
    const CGPoint home = worm->position();
    const float crawl = 200 * windowSize.width / 1024;  // 93.75 points
    const struct {
        float to;                // worm's x offset at the end
        bool mirrored;           // afterwards
        const char* eating[3];   // the sheep's frames at 1, 4 and 7 s
        const char* held;        // at 9.1 s
    } taps[] = {{-crawl, true, {"mianyang2_1.png", "mianyang2_2.png", "mianyang2_3.png"}, "mianyang2_3.png"},
                {0, false, {"mianyang2_3.png", "mianyang2_2.png", "mianyang2_1.png"}, "mianyang2_1.png"}};
    for (const auto& t : taps) {
        const float from = worm->position().x - home.x;
        const double tapped = now();
        tapOn(Worm);
        ASSERT_TRUE(worm->isTouch());
        for (int i = 0; i < 3; ++i) {
            advanceTo(tapped + 1 + 3 * i);
            EXPECT_EQ(shownImage(sheep), t.eating[i]) << 1 + 3 * i << " s";
            EXPECT_EQ(sheep->numberOfRunningActions(), 2u) << "the idle loop and the meal";
            EXPECT_TRUE(shownImage(worm).rfind("chong", 0) == 0) << "crawling";
            EXPECT_NEAR(worm->position().x - home.x, from + (t.to - from) * (1 + 3 * i) / 9, 0.5) << "steady crawl";
        }
        advanceTo(tapped + 9.1);
        EXPECT_EQ(shownImage(sheep), t.held);
        EXPECT_NEAR(worm->position().x - home.x, t.to, 1e-3);
        EXPECT_EQ(worm->flipX(), t.mirrored) << "turned about when the crawl ended";
        EXPECT_TRUE(worm->isTouch()) << "taps wait for the meal to end";
        advanceTo(tapped + 9.2 + 2 * kFrame);
        EXPECT_FALSE(worm->isTouch());
        EXPECT_FALSE(sheep->isTouch()) << "the sheep's own flag is never set";
        EXPECT_EQ(sheep->numberOfRunningActions(), 1u) << "the sheep idles on";
        EXPECT_TRUE(shownImage(sheep).rfind("mianyang", 0) == 0 && shownImage(sheep).find('_') == std::string::npos)
            << shownImage(sheep);
        EXPECT_EQ(worm->position().y, home.y);
    }
    EXPECT_TRUE(sounds.effects.empty()) << "the worm is silent";
}

TEST_F(PartnerTest, UnsetPartnersAreHarmless) {
    build();  // no links
    advance(0.2);
    // Zones with nothing to drive, and the worm without its sheep, ignore taps.
    for (Who w : {Pouch, Rear, Front, CamelZone, Worm}) {
        tapOn(w);
        EXPECT_FALSE(creature(w)->isTouch()) << w;
    }
    EXPECT_TRUE(sounds.effects.empty());
    // Creatures with an unset partner to consult play their own taps.
    scriptRandom({1});
    tapOn(Kangaroo);
    tapOn(Sheep);
    EXPECT_TRUE(kangaroo->isTouch());
    EXPECT_TRUE(sheep->isTouch());
    advance(3.3);
    EXPECT_FALSE(kangaroo->isTouch());
    EXPECT_FALSE(sheep->isTouch());
    EXPECT_EQ(sounds.effectNames(), (std::vector<std::string>{"yangj.mp3", "changjinglu.mp3"}));
    // The sheep's own crawl operations do nothing without a worm.
    sheep->chongfunND(nullptr, nullptr);
    EXPECT_EQ(worm->numberOfRunningActions(), 0u);
    // The cow idles without its zones.
    const double t = now();
    advanceTo(t + 0.8);
    const std::string first = shownImage(cow);
    advanceTo(t + 1.6);
    EXPECT_NE(shownImage(cow), first);
    EXPECT_TRUE(cow->getIsani());
}


