#include "game/Word.h"

#include "engine/core/VXActionInterval.h"
#include "engine/core/VXActionManager.h"
#include "engine/core/VXScene.h"
#include "engine/core/VXTouchDispatcher.h"
#include "platform/Bundle.h"
#include "tests/support/GameFixture.h"

#include <string>
#include <vector>

namespace {
// Claims every touch offered to it after the word (a higher priority number) and counts them.
class Bystander : public Object, public VXTargetedTouchDelegate {
public:
    bool vxTouchBegan(UITouch*, UIEvent*) override { ++began; return true; }
    int began = 0;
};

// A word whose end the test can see.
class ObservedWord : public Word {
public:
    ~ObservedWord() override { *gone = true; }
    bool* gone = nullptr;
};

std::vector<uint8_t> bytes(const std::string& text) { return {text.begin(), text.end()}; }

// A bundle with the English and Japanese suffixes and the cow's word picture (12 x 6 points);
// the word stands at (100, 100), so it covers [94, 106) x [97, 103).
class WordTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        bundle.write("en.lproj/Localizable.strings", bytes("\"suffix\" = \"en\";"));
        bundle.write("ja.lproj/Localizable.strings", bytes("\"suffix\" = \"ja\";"));
        addImage("nainiu_en.png", 12, 6);
        Bundle::mainBundle().setPreferredLanguages({"en"});
        word = Word::spriteWithFile("nainiu", "niu");
        ASSERT_TRUE(word);
        word->setPosition(CGPointMake(100, 100));
        scene()->addChild(word);
    }
    void TearDown() override {
        word = nullptr;
        GameTest::TearDown();
    }
    void tap(CGPoint at = CGPointMake(100, 100)) { GameTest::tap(at); }

    Ref<Word> word;
};
}  // namespace

TEST_F(WordTest, ShowsAndSaysTheNamesWithTheLanguageSuffix) {
    EXPECT_EQ(shownImage(word), "nainiu_en.png");
    EXPECT_EQ(word->soundfile(), "niu");
    word->runAction(VXActionInterval::actionWithDuration(10));
    tap();
    EXPECT_EQ(sounds.effectNames(), (std::vector<std::string>{"niu_en.mp3"}));
    EXPECT_EQ(VXActionManager::sharedManager()->numberOfRunningActionsInTarget(word), 0u);
    // The suffix is looked up again for each sound.
    advance(Word::kLockSeconds);
    Bundle::mainBundle().setPreferredLanguages({"ja"});
    tap();
    EXPECT_EQ(sounds.effectNames(), (std::vector<std::string>{"niu_en.mp3", "niu_ja.mp3"}));
    EXPECT_FALSE(Word::spriteWithFile("nainiu", "niu"));  // there is no nainiu_ja.png
}

TEST_F(WordTest, TapLocksTheWordForTwoSeconds) {
    tap();
    advance(1.0);
    tap();
    EXPECT_TRUE(word->isTouch());
    advance(1.1);
    EXPECT_FALSE(word->isTouch());
    tap();
    ASSERT_EQ(sounds.effects.size(), 2u);
    EXPECT_NEAR(sounds.effects[1].time, 2.1, 1e-9);
}

TEST_F(WordTest, DragSaysNothingAndLeavesTheWordReady) {
    drag(CGPointMake(100, 100), CGPointMake(140, 100));
    EXPECT_TRUE(sounds.effects.empty());
    EXPECT_FALSE(word->isTouch());
    tap();
    EXPECT_EQ(sounds.effects.size(), 1u);
}

TEST_F(WordTest, TouchesAreClaimedOnTheWordAndNeverSwallowed) {
    auto bystander = makeRef<Bystander>();
    VXTouchDispatcher::sharedDispatcher()->addTargetedDelegate(bystander, 1, false);
    tap(CGPointMake(106, 100));  // the right edge is outside
    tap(CGPointMake(100, 103));  // and so is the top edge
    EXPECT_TRUE(sounds.effects.empty());
    tap(CGPointMake(94, 97));  // the bottom-left corner is inside
    EXPECT_EQ(sounds.effects.size(), 1u);
    EXPECT_EQ(bystander->began, 3);
    VXTouchDispatcher::sharedDispatcher()->removeDelegate(bystander);
}

TEST_F(WordTest, EmptySoundNameIsSilentButStillLocks) {
    word->setSoundfile("");
    tap();
    EXPECT_TRUE(sounds.effects.empty());
    EXPECT_TRUE(word->isTouch());
    advance(Word::kLockSeconds);
    EXPECT_FALSE(word->isTouch());
}

TEST_F(WordTest, PageStopAndReentryUnlock) {
    tap();
    // The play scene reaches the word through the page interface when it stops the page.
    auto* pageActor = dynamic_cast<PageTouchActor*>(word.get());
    ASSERT_NE(pageActor, nullptr);
    pageActor->setTouchNO();
    tap();
    EXPECT_EQ(sounds.effects.size(), 2u);
    word->removeFromParentAndCleanup(true);
    scene()->addChild(word);
    EXPECT_FALSE(word->isTouch());
    tap();
    EXPECT_EQ(sounds.effects.size(), 3u);
}

TEST_F(WordTest, PendingUnlockKeepsARemovedWordAlive) {
    bool gone = false;
    {
        auto observed = makeRef<ObservedWord>();
        ASSERT_TRUE(observed->initWithFile("nainiu_en.png"));
        observed->gone = &gone;
        observed->setPosition(CGPointMake(300, 100));
        scene()->addChild(observed);
        tap(CGPointMake(300, 100));
        observed->removeFromParentAndCleanup(true);
    }
    advance(1.0);
    EXPECT_FALSE(gone);
    advance(1.0);
    EXPECT_TRUE(gone);
}
