// Page 16's chase: whichever of the mouse, the cat and the sausage is tapped, the same 4.7 s
// scene plays on the four animals; the dog's own bark; the exclusions; unset links.
#include "engine/core/VXScene.h"
#include "game/creatures/Chase.h"
#include "tests/game/creatures/SoundTimeline.h"
#include "tests/support/GameFixture.h"

namespace {
constexpr int kSide = 40;  // every picture's canvas, points

enum Owner { MouseOwner, CatOwner, SausageOwner };

// What the three animals show at a time after the tap, and how far left of home the mouse is.
struct Moment {
    double at;
    const char* mouse;  // "a.png|b.png": either (frames 0.05 s apart)
    const char* dog;  // null: not checked
    const char* cat;
    float mouseLeft;  // design units
};

const Moment kChase[] = {
    {0.1, "shu1.png", "gou1.png", "mao1.png", -1},   {0.2, "shu2.png", "gou1.png", "mao1.png", -1},
    {1.05, "shu2.png", "gou_1.png", "mao1.png", 120}, {1.45, "shu3.png", "gou_1.png", "mao1.png", 120},
    {2.5, "shu6.png", "gou_2.png", "mao2.png", 120},  {3.0, "shu6.png", "gou_3.png", "mao2.png", 120},
    {3.42, "shu4.png|shu5.png", "gou_4.png", "mao2.png", 67.2f}, {3.8, "shu6.png", "gou_5.png", "mao3.png", 0},
    {4.05, "shu6.png", "gou_7.png", "mao3.png", 0},  {4.5, "shu6.png", nullptr, "mao3.png", 0},
    {4.75, "shu1.png", "gou1.png", "mao1.png", 0},
};
// Whether the image is one of the "|"-separated names.
bool oneOf(const std::string& names, const std::string& image) {
    return !image.empty() && ("|" + names + "|").find("|" + image + "|") != std::string::npos;
}

const std::vector<PlayedSound> kChaseSounds = {
    {"laoshupax.mp3", 0}, {"mao.mp3", 2.2}, {"maojiao2.mp3", 3.2}, {"goujiao.mp3", 3.7}};

class ChaseTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        addFrames("gou%d.png", 1, 2, kSide, kSide);
        addFrames("gou_%d.png", 1, 7, kSide, kSide);
        addFrames("mao%d.png", 1, 3, kSide, kSide);
        addFrames("shu%d.png", 1, 6, kSide, kSide);
        addImage("xiangchang.png", kSide, kSide);
        dog = Gou::spriteWithFile("gou1.png");
        cat = Mao::spriteWithFile("mao1.png");
        mouse = Laoshu::spriteWithFile("shu1.png");
        sausage = Rou::spriteWithFile("xiangchang.png");
        ASSERT_TRUE(dog && cat && mouse && sausage);
        const std::pair<VXSprite*, CGPoint> places[] = {{dog.get(), CGPointMake(100, 200)},
                                                        {cat.get(), CGPointMake(200, 200)},
                                                        {sausage.get(), CGPointMake(300, 200)},
                                                        {mouse.get(), CGPointMake(400, 100)}};
        for (const auto& [sprite, at] : places) {
            sprite->setPosition(at);
            scene()->addChild(sprite);
        }
        home = mouse->position();
    }
    // Every one linked to the other three, as the page table links them.
    void link() {
        dog->setMao(cat);
        dog->setLaoshu(mouse);
        dog->setRou(sausage);
        cat->setGou(dog);
        cat->setLaoshu(mouse);
        cat->setRou(sausage);
        mouse->setMao(cat);
        mouse->setGou(dog);
        mouse->setRou(sausage);
        sausage->setGou(dog);
        sausage->setLaoshu(mouse);
        sausage->setMao(cat);
    }
    ChaseOwner* owner(Owner o) const {
        switch (o) {
            case MouseOwner: return mouse.get();
            case CatOwner: return cat.get();
            case SausageOwner: return sausage.get();
        }
        return nullptr;
    }
    void tapOn(VXNode* node) { tap(node->position()); }

    // Plays a whole chase from a tap on the owner and checks every moment of it.
    void expectChase(Owner o) {
        const double tapped = now();
        tapOn(owner(o));
        EXPECT_TRUE(owner(o)->isTouch());
        const float unit = windowSize.width / 1024;  // points per design unit
        for (const Moment& m : kChase) {
            advanceTo(tapped + m.at);
            SCOPED_TRACE(testing::Message() << m.at << " s after the tap");
            EXPECT_TRUE(oneOf(m.mouse, shownImage(mouse))) << shownImage(mouse);
            if (m.dog) {
                EXPECT_EQ(shownImage(dog), m.dog);
            }
            EXPECT_EQ(shownImage(cat), m.cat);
            if (m.mouseLeft >= 0) {
                EXPECT_NEAR(home.x - mouse->position().x, m.mouseLeft * unit, 2.5);  // a frame of running
            }
            EXPECT_EQ(mouse->position().y, home.y);
        }
        EXPECT_FALSE(owner(o)->isTouch()) << "the chase ended";
        EXPECT_EQ(mouse->position().x, home.x) << "the mouse is back home";
        expectSounds(soundsSince(sounds, tapped), kChaseSounds);
    }

    Ref<Gou> dog;
    Ref<Mao> cat;
    Ref<Laoshu> mouse;
    Ref<Rou> sausage;
    CGPoint home;
};
}  // namespace

TEST_F(ChaseTest, EachOwnerPlaysTheSameChase) {
    link();
    for (Owner o : {MouseOwner, CatOwner, SausageOwner}) {
        SCOPED_TRACE(testing::Message() << "owner " << o);
        advance(0.3);
        expectChase(o);
    }
}

TEST_F(ChaseTest, DuringAChaseEveryTapIsRefused) {
    link();
    tapOn(sausage);
    advance(1.1);
    for (VXNode* node : std::initializer_list<VXNode*>{mouse.get(), cat.get(), sausage.get(), dog.get()}) tapOn(node);
    EXPECT_FALSE(mouse->isTouch());
    EXPECT_FALSE(cat->isTouch());
    EXPECT_FALSE(dog->isTouch());
    EXPECT_TRUE(sausage->isTouch());
    advance(3.7);
    expectSounds(soundsSince(sounds, 0), kChaseSounds);
    EXPECT_EQ(mouse->position().x, home.x);

    // Afterwards the dog barks again.
    const double barked = now();
    tapOn(dog);
    const std::pair<double, const char*> bark[] = {{0.1, "gou1.png"}, {0.4, "gou2.png"}, {0.7, "gou2.png"},
                                                   {0.85, "gou1.png"}};
    for (const auto& [at, image] : bark) {
        advanceTo(barked + at);
        EXPECT_EQ(shownImage(dog), image) << at;
    }
    EXPECT_FALSE(dog->isTouch());
    expectSounds(soundsSince(sounds, barked), {{"goujiao.mp3", 0}});
}

TEST_F(ChaseTest, AChaseStartsDuringTheDogsBarkWithoutWaiting) {
    link();
    const double barked = now();
    tapOn(dog);
    advanceTo(barked + 0.3);
    tapOn(mouse);
    EXPECT_TRUE(mouse->isTouch());
    advanceTo(barked + 0.85);
    EXPECT_FALSE(dog->isTouch()) << "the bark ended as usual";
    EXPECT_TRUE(mouse->isTouch());
    advanceTo(barked + 0.3 + 4.75);
    EXPECT_FALSE(mouse->isTouch());
    EXPECT_EQ(shownImage(dog), "gou1.png");
    expectSounds(soundsSince(sounds, barked), {{"goujiao.mp3", 0},
                                       {"laoshupax.mp3", 0.3},
                                       {"mao.mp3", 2.5},
                                       {"maojiao2.mp3", 3.5},
                                       {"goujiao.mp3", 4.0}});
}

TEST_F(ChaseTest, UnsetLinksAreSkipped) {
    // The cat and the sausage have no mouse to chase: their taps are ignored.
    tapOn(cat);
    tapOn(sausage);
    EXPECT_FALSE(cat->isTouch());
    EXPECT_FALSE(sausage->isTouch());
    EXPECT_TRUE(sounds.effects.empty());
    // The dog barks with nobody to consult.
    tapOn(dog);
    EXPECT_TRUE(dog->isTouch());
    advance(1.0);
    EXPECT_FALSE(dog->isTouch());
    // The mouse runs its chase alone: the steps for the dog and the cat do nothing but sound.
    const double tapped = now();
    tapOn(mouse);
    advanceTo(tapped + 2.5);
    EXPECT_EQ(shownImage(mouse), "shu6.png");
    EXPECT_EQ(shownImage(dog), "gou1.png");
    EXPECT_EQ(shownImage(cat), "mao1.png");
    advanceTo(tapped + 4.75);
    EXPECT_FALSE(mouse->isTouch());
    EXPECT_EQ(mouse->position().x, home.x);
    EXPECT_EQ(shownImage(mouse), "shu1.png");
    expectSounds(soundsSince(sounds, tapped), kChaseSounds);
}
