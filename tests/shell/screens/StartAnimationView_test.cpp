/*
 * Runs StartAnimationView on the fixture's manual main loop against a theme folder rebuilt for
 * each test from the shipped points.plist geometry plus generated pictures and a tone jingle. The
 * tests cover the strict readers for theme points, rects and point lists, the board and jingle
 * fallback by language, and the timing of the animation's steps as seen through the class-wide
 * step counter and the board's bounce. They also cover unpacking a missing theme from the bundle's
 * archive, including after a killed first start, and show that pushed screens, freed navigation
 * controllers and damaged themes still end the animation. The step counter and first-run state
 * outlive a single view, so resetSequenceForTesting runs in SetUp, in TearDown and before every
 * repeated full run; without it a second show only jumps.
 */
#include "shell/screens/StartAnimationView.h"

#include "platform/AudioPlayer.h"
#include "platform/ui/UINavigationController.h"
#include "shell/catalogue/SharedKeychainItems.h"
#include "tests/shell/ShellScreenFixture.h"
#include "tests/support/SourceDir.h"
#include "tests/support/ZipFixture.h"

#include <fstream>
#include <iterator>
#include <sstream>

#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Must match the board rect text in the shipped points.plist exactly: the fractional-height test
// searches for that text to replace it.
const CGRect kBoardStart = CGRectMake(130, -130, 220, 120);  // the shipped geometry's board frame
// Panda 1's frame once its jump has ended and it looks up, first checked at 0.95 s.
const CGRect kPanda1Lookup = CGRectMake(65, 190, 90, 100);

class StartAnimationViewTest : public ShellScreenTest {
protected:
    // Builds the theme before any show, because the view reads the folder when it is shown, then
    // makes a navigation controller over root the window's root so show() can expect the view
    // inside root's view.
    void SetUp() override {
        ShellScreenTest::SetUp();
        StartAnimationView::resetSequenceForTesting();
        theme = StartAnimationView::themeFolder();
        fs::create_directories(theme);
        // The geometry comes from the source tree, so every test runs on the shipped points, and
        // writeTheme and the damage cases edit a copy of that text.
        std::ifstream in(std::string(kAppBoxSourceDir) + "/resources/theme/points.plist");
        points = std::string(std::istreambuf_iterator<char>(in), {});
        // An empty read means the source path is wrong; stopping here keeps an empty geometry from
        // being written and failing later tests in confusing ways.
        ASSERT_FALSE(points.empty());
        writeTheme(points);
        // The theme was checked a moment ago: the delayed server check stays quiet.
        SharedKeychainItems::themeItem("en").setTime(loop.currentDate().secondsSince1970, KeychainItemWrapper::Field::Description);
        root = makeRef<UIViewController>();
        navigation = makeRef<UINavigationController>(root.get());
        window->setRootViewController(navigation.get());
    }
    // Resets before the base teardown so this test's step count and first-run state do not reach
    // the next test.
    void TearDown() override {
        StartAnimationView::resetSequenceForTesting();
        ShellScreenTest::TearDown();
    }
    /// A theme folder with every picture, the English board and jingle, and the given geometry.
    void writeTheme(const std::string& geometry) {
        // Overwrites any earlier geometry, so a damaged points.plist is replaced when a case calls
        // writeTheme(points) again.
        std::ofstream(theme + "/points.plist") << geometry;
        // The hue rises by 7 per picture, so the 12 jump and look pictures (four kinds, three
        // each) get hues 7, 14, up to 84 and can be told apart.
        int hue = 0;
        for (const char* kind : {"jump_1_", "jump_2_", "look_1_", "look_2_"})
            for (int i = 1; i <= 3; ++i)
                writePicture(theme + "/start_panda_" + kind + std::to_string(i) + ".png", 9, 10, QColor::fromHsv(hue += 7, 200, 200));
        // 28 sit frames for each panda; plain grays are enough since no test tells these frames
        // apart.
        for (int i = 1; i <= 28; ++i) {
            writePicture(theme + "/start_panda_sit_1_" + std::to_string(i) + ".png", 9, 10, Qt::gray);
            writePicture(theme + "/start_panda_sit_2_" + std::to_string(i) + ".png", 9, 10, Qt::darkGray);
        }
        writePicture(theme + "/start_panda_heart.png", 30, 26, Qt::red);
        writePicture(theme + "/start_board_en.png", 22, 12, Qt::yellow);
        writePicture(theme + "/start_bg_en.png", 48, 32, Qt::cyan);
        // An ASSERT inside this void helper only returns from the helper; the calling test goes
        // on, so a failed jingle write shows as a failure here and not as a stop.
        ASSERT_TRUE(writeToneWav(theme + "/start_animation_en.mp3", 200));
    }
    // Takes an absolute loop time: with now at 0.95, advanceTo(1.72) advances the loop by 0.77 s.
    void advanceTo(double t) { loop.advance(t - loop.now()); }
    // Uses EXPECT because an ASSERT cannot return from a function with a value; the ternary keeps
    // a null view from being dereferenced.
    Ref<StartAnimationView> show() {
        Ref<StartAnimationView> view = StartAnimationView::showAnimateInRootNavigation(navigation.get());
        EXPECT_TRUE(view);
        EXPECT_EQ(view ? view->superview() : nullptr, root->view());
        return view;
    }

    std::string theme, points;
    Ref<UIViewController> root;
    Ref<UINavigationController> navigation;
};

// Spaces after commas are optional and negative or fractional numbers are read, but a missing
// coordinate, a non-number, a missing brace, trailing text, nan and an overflowing number are all
// refused.
TEST_F(StartAnimationViewTest, ThemeTextsAreReadStrictly) {
    EXPECT_EQ(themePointFromString("{12, -3.5}"), CGPointMake(12, -3.5f));
    EXPECT_EQ(themePointFromString("{1,2}"), CGPointMake(1, 2));
    EXPECT_EQ(themeRectFromString("{{130, -130}, {220, 120}}"), kBoardStart);
    EXPECT_EQ(themePointListFromString("{10, 130}-{60, 240}"), (std::vector<CGPoint>{{10, 130}, {60, 240}}));
    for (const char* bad : {"", "{1}", "{1, x}", "{1, 2", "1, 2", "{1, 2}z", "{nan, 2}", "{1e999, 2}"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(themePointFromString(bad));
        // Each bad point also spoils a rect when it is its origin: "{1}" gives "{{1}, {1, 1}}",
        // which must be refused.
        EXPECT_FALSE(themeRectFromString(std::string("{") + bad + ", {1, 1}}"));
    }
    // A point list is read only with exactly two points; one, three, a trailing dash, a bad second
    // point or empty text give an empty vector and not a partial list.
    for (const char* refused : {"{1, 2}", "{1, 2}-{3, 4}-{5, 6}", "{1, 2}-", "{1, 2}-{3, x}", ""}) {
        SCOPED_TRACE(refused);
        EXPECT_TRUE(themePointListFromString(refused).empty());
    }
}

// The cases show the fallback chain: zh-Hant falls back to zh-Hans but never to en, other
// languages such as ja fall back to en, and en with only zh-Hans finds nothing.
TEST_F(StartAnimationViewTest, BoardAndJingleFallBackByLanguage) {
    struct Case {
        const char* language;
        std::vector<const char*> present;
        const char* chosen;  // "" when none is found
    };
    const Case cases[] = {
        {"zh-Hant", {"zh-Hant", "zh-Hans", "en"}, "zh-Hant"},
        {"zh-Hant", {"zh-Hans", "en"}, "zh-Hans"},
        {"zh-Hant", {"en"}, ""},
        {"ja", {"zh-Hans", "en"}, "en"},
        {"ja", {"ja", "en"}, "ja"},
        {"en", {"zh-Hans"}, ""},
    };
    // Removes all four languages' files first, because writeTheme left real English ones that
    // would otherwise be found.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        for (const char* lang : {"en", "ja", "zh-Hans", "zh-Hant"}) {
            fs::remove(theme + "/start_board_" + lang + ".png");
            fs::remove(theme + "/start_animation_" + lang + ".mp3");
        }
        // Only the files' existence matters here, so one-byte placeholders stand in for pictures
        // and jingles.
        for (const char* lang : c.present) {
            std::ofstream(theme + "/start_board_" + lang + ".png") << "x";
            std::ofstream(theme + "/start_animation_" + lang + ".mp3") << "x";
        }
        // An empty chosen language means the lookup must give an empty path for both kinds of
        // file.
        const std::string want = *c.chosen ? theme + "/start_board_" + c.chosen + ".png" : "";
        EXPECT_EQ(StartAnimationView::themeFileForLanguage("start_board_%@.png", c.language), want);
        const std::string jingle = *c.chosen ? theme + "/start_animation_" + c.chosen + ".mp3" : "";
        EXPECT_EQ(StartAnimationView::themeFileForLanguage("start_animation_%@.mp3", c.language), jingle);
    }
}

// The first show runs step 1 by 0.95 s, step 2 by 1.72 s and step 3 by 2.45 s, then fades and is
// removed by 6.1 s.
TEST_F(StartAnimationViewTest, FirstAnimationRunsEveryStepAndASecondOnlyTheJump) {
    Ref<StartAnimationView> view = show();
    ASSERT_TRUE(view);
    EXPECT_EQ(view->boardInitRect(), kBoardStart);
    EXPECT_TRUE(view->jumpPlayer());
    advanceTo(0.95);  // panda 1's jump ended: it looks up
    EXPECT_EQ(StartAnimationView::stepCount(), 1);
    EXPECT_EQ(view->panda1()->frame(), kPanda1Lookup);

    advanceTo(1.72);  // the board landed and bounces
    EXPECT_EQ(StartAnimationView::stepCount(), 2);
    EXPECT_TRUE(view->isBouncing());
    // Twelve ticks of 0.05 s cover 0.6 s, enough for the whole bounce to end; the height must
    // range from 115 to 135 around 120 while the bottom stays at 290.
    float highest = 0, lowest = 1000;
    for (int tick = 0; tick < 12; ++tick) {
        loop.advance(0.05);
        highest = std::max(highest, view->board()->frame().size.height);
        lowest = std::min(lowest, view->board()->frame().size.height);
        EXPECT_FLOAT_EQ(CGRectGetMaxY(view->board()->frame()), 230 + 60);  // the bottom edge stays
    }
    EXPECT_FALSE(view->isBouncing());
    EXPECT_EQ(highest, 120 + 15);
    EXPECT_EQ(lowest, 120 - 5);
    // Exact equality shows that the bounce returns the stored height and not an accumulated float.
    EXPECT_EQ(view->board()->frame().size.height, 120);  // exactly at rest

    advanceTo(2.45);  // panda 1 landed: the pandas sit and the heart rises
    EXPECT_EQ(StartAnimationView::stepCount(), 3);
    ASSERT_TRUE(view->heart());
    const CGPoint panda1 = view->panda1()->center();
    // The heart starts 45 points right of panda 1's centre (95 - 50) and 10 above it.
    EXPECT_EQ(view->heart()->center(), CGPointMake(panda1.x + 95 - 50, panda1.y - 10));
    advanceTo(2.95);
    EXPECT_FALSE(view->heart());

    advanceTo(5.05);  // the fade starts, once
    EXPECT_FALSE(view->jumpPlayer());
    advanceTo(6.1);
    EXPECT_EQ(view->superview(), nullptr);

    // No reset before this show, so it counts as a second run: one more step (3 to 4), the jump
    // only, the panda ends on the jump list's last point and keeps its 11 jump frames.
    Ref<StartAnimationView> second = show();
    advanceTo(loop.now() + 2.5);
    EXPECT_EQ(StartAnimationView::stepCount(), 4);  // past its three steps: nothing more happens
    EXPECT_EQ(second->panda1()->center(), CGPointMake(110, 240));  // the end of its jump
    EXPECT_EQ(second->panda1()->animationImages().size(), 11u);   // still the jump frames
    EXPECT_EQ(second->board()->frame(), kBoardStart);
    EXPECT_FALSE(second->heart());
    // 2.5 + 3.6 = 6.1 s after its show, the same removal time as the first run.
    advanceTo(loop.now() + 3.6);
    EXPECT_EQ(second->superview(), nullptr);
}

// A theme's board may have any height: the bounce reaches 15 above and 5 below it and is back
// at rest after 8 ticks, with its bottom edge kept.
TEST_F(StartAnimationViewTest, TheBoardBouncesTheSameForFractionalHeights) {
    // If the shipped text ever differs, find returns npos and std::string::replace throws
    // out_of_range, failing the test loudly.
    const std::string board = "<string>{{130, -130}, {220, 120}}</string>";
    // 10.2 is the small case: 5 below it still leaves a positive height of 5.2.
    for (const float height : {120.0f, 120.7f, 10.2f, 55.55f}) {
        SCOPED_TRACE(height);
        std::string text = points;
        std::ostringstream sized;
        // Default stream precision (six significant digits) prints 55.55f as "55.55", which reads
        // back as the same float; the ASSERT below checks that round trip.
        sized << "<string>{{130, -130}, {220, " << height << "}}</string>";
        text.replace(text.find(board), board.size(), sized.str());
        std::ofstream(theme + "/points.plist") << text;
        // Each height needs a full first run, since a second run has no bounce.
        StartAnimationView::resetSequenceForTesting();
        const double start = loop.now();
        Ref<StartAnimationView> view = show();
        ASSERT_TRUE(view);
        ASSERT_EQ(view->boardInitRect().size.height, height);
        advanceTo(start + 1.72);  // the board landed and bounces
        ASSERT_TRUE(view->isBouncing());
        const float bottom = CGRectGetMaxY(view->board()->frame());
        float highest = height, lowest = height;
        int ticks = 0;
        // The 20-tick cap turns a bounce that never ends into a failure instead of a hang.
        for (; view->isBouncing() && ticks < 20; ++ticks) {
            loop.advance(0.05);
            const CGRect frame = view->board()->frame();
            highest = std::max(highest, frame.size.height);
            lowest = std::min(lowest, frame.size.height);
            EXPECT_NEAR(CGRectGetMaxY(frame), bottom, 1e-3);
        }
        EXPECT_EQ(ticks, 8);
        EXPECT_NEAR(highest, height + 15, 1e-3);
        EXPECT_NEAR(lowest, height - 5, 1e-3);
        EXPECT_EQ(view->board()->frame().size.height, height);  // exactly at rest
        // Lets this view be removed, near 6.1 s, before the next height shows another.
        advanceTo(start + 6.2);
    }
}

// With the folder gone, show unpacks points.plist and the board from the archive; the other
// pictures stay missing, yet the view still shows and reads the geometry.
TEST_F(StartAnimationViewTest, AMissingThemeFolderIsUnpackedFromTheBundlesArchive) {
    const std::string board = readFile(theme + "/start_board_en.png");
    fs::remove_all(theme);
    ASSERT_TRUE(writeZip(bundlePath() + "/nimbolo.zip", {{"points.plist", points}, {"start_board_en.png", board}}));
    Ref<StartAnimationView> view = show();
    ASSERT_TRUE(view);
    EXPECT_TRUE(fs::is_regular_file(theme + "/points.plist"));
    EXPECT_EQ(view->boardInitRect(), kBoardStart);
    EXPECT_TRUE(view->board()->image());
}

// A first start killed while it unpacks the theme (its file size limit is met at a large entry
// in the middle of the archive) leaves no half folder behind: the next start unpacks it whole.
TEST_F(StartAnimationViewTest, AFirstStartKilledWhileUnpackingTheThemeIsRepairedByTheNext) {
    // Fourteen members: geometry, board and the 12 jump and look pictures.
    std::vector<ZipMember> members{{"points.plist", points}, {"start_board_en.png", readFile(theme + "/start_board_en.png")}};
    for (const char* kind : {"jump_1_", "jump_2_", "look_1_", "look_2_"})
        for (int i = 1; i <= 3; ++i) {
            const std::string name = std::string("start_panda_") + kind + std::to_string(i) + ".png";
            members.push_back({name, readFile(theme + "/" + name)});
        }
    // Inserting at index 7 puts the 256 KiB jingle after the geometry, the board and five
    // pictures, so the kill falls mid-archive with some files already written.
    members.insert(members.begin() + 7, {"start_animation_en.mp3", std::string(256 * 1024, '\x7f')});
    fs::remove_all(theme);
    ASSERT_TRUE(writeZip(bundlePath() + "/nimbolo.zip", members));

    // The child inherits the fixture's state and exits with _exit so it runs none of the parent's
    // exit handlers or gtest teardown.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // A 64 KiB file size limit is crossed only by the 256 KiB jingle; the core limit of 0
        // keeps the killed child from leaving a core file.
        const rlimit small{64 * 1024, 64 * 1024}, none{0, 0};
        ::setrlimit(RLIMIT_CORE, &none);
        ::setrlimit(RLIMIT_FSIZE, &small);  // writing the jingle kills the process
        StartAnimationView::showAnimateInRootNavigation(nullptr);
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // Exiting normally would mean the limit was never hit, so the repair below would prove
    // nothing; the status is printed to show why.
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGXFSZ) << "the first start was not killed: " << status;

    Ref<StartAnimationView> view = show();
    ASSERT_TRUE(view);
    // Every member, including those written before the kill, must match the archive byte for byte
    // after the second start.
    for (const ZipMember& m : members) EXPECT_TRUE(readFile(theme + "/" + m.name) == m.bytes) << m.name;
    EXPECT_EQ(view->boardInitRect(), kBoardStart);
}

// A screen pushed over root must stop the jingle, stop any bounce and block touches by the next
// scheduled step, then remove the view within about a second.
TEST_F(StartAnimationViewTest, AScreenPushedOverItRemovesItAtItsNextStep) {
    struct Case {
        const char* when;
        double pushAt, checkAt;
        int steps;  // the step counter when the view has gone
    };
    const Case cases[] = {
        {"the game opens at once: the jump is the next step", 0.05, 0.15, 0},
        {"while the board bounces: its next tick", 1.72, 1.79, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.when);
        StartAnimationView::resetSequenceForTesting();
        const double start = loop.now();
        Ref<StartAnimationView> view = show();
        advanceTo(start + c.pushAt);
        // Only the bounce case is bouncing at the moment of the push.
        EXPECT_EQ(view->isBouncing(), c.steps == 2);
        navigation->pushViewController(makeRef<UIViewController>().get(), false);
        advanceTo(start + c.checkAt);
        EXPECT_FALSE(view->jumpPlayer());
        EXPECT_FALSE(view->isBouncing());
        EXPECT_FALSE(view->isUserInteractionEnabled());
        advanceTo(start + c.checkAt + 1.05);
        EXPECT_EQ(view->superview(), nullptr);
        EXPECT_EQ(StartAnimationView::stepCount(), c.steps);
        // Popping restores root as the top screen so the next case shows over it again.
        navigation->popViewControllerAnimated(false);
    }
}

// Clearing the window root and dropping both references frees the controllers at once, taking the
// view out of its superview before step 1 is due.
TEST_F(StartAnimationViewTest, ANavigationFreedBeforeItsNextStepIsNotAskedAgain) {
    Ref<StartAnimationView> view = show();
    window->setRootViewController(nullptr);
    navigation = nullptr;
    root = nullptr;
    ASSERT_EQ(view->superview(), nullptr);
    advanceTo(0.15);  // the jump's step finds no screen under it
    EXPECT_FALSE(view->jumpPlayer());
    advanceTo(6);
    // No step is counted through 6 s: the step that finds no screen stops the animation instead of
    // going on.
    EXPECT_EQ(StartAnimationView::stepCount(), 0);
}

// The application object goes early in the launch: the navigation controller is freed while the
// screen under the animation lives on (its own delayed calls hold it). No later step reads the
// freed controller; the animation removes itself at its next step.
TEST_F(StartAnimationViewTest, ANavigationFreedWhileItsScreenLivesOnIsNotReadAgain) {
    Ref<StartAnimationView> view = show();
    // The delayed block holds root for 3 s, so its view, and with it the animation, outlives the
    // navigation controller freed below.
    MainLoop::current().performAfterDelay(root.get(), 3.0, [screen = root] { screen->view(); });
    advanceTo(0.05);
    window->setRootViewController(nullptr);
    navigation = nullptr;
    root = nullptr;
    ASSERT_NE(view->superview(), nullptr) << "the screen view still holds the animation";
    advanceTo(0.15);
    EXPECT_FALSE(view->jumpPlayer());
    // At 0.15 s the jingle is stopped and no step is counted, while the view stays attached until
    // its own removal before 8 s.
    EXPECT_EQ(StartAnimationView::stepCount(), 0);
    advanceTo(8);
    EXPECT_EQ(view->superview(), nullptr);
}

// Without geometry nothing moves, but every move still lasts its time, so the steps keep theirs.
TEST_F(StartAnimationViewTest, WithoutGeometryTheStepsKeepTheirTimes) {
    fs::remove(theme + "/points.plist");
    Ref<StartAnimationView> view = show();
    struct Mark {
        double at;
        int steps;
    };
    for (const Mark m : {Mark{0.85, 0}, Mark{0.95, 1}, Mark{1.65, 1}, Mark{1.75, 2}, Mark{2.15, 2}, Mark{2.3, 3}}) {
        advanceTo(m.at);
        EXPECT_EQ(StartAnimationView::stepCount(), m.steps) << "at " << m.at;
    }
    // With no geometry the board's start rect stays zero.
    EXPECT_EQ(view->boardInitRect(), CGRectZero);
}

TEST_F(StartAnimationViewTest, DamagedThemesStillEndTheAnimation) {
    // The jump point list as it appears in the shipped points.plist; replacing it must find this
    // text, or replace throws.
    const std::string jump = "{10, 130}-{60, 240}-{85, 190}-{110, 240}";
    auto replaced = [this, &jump](const std::string& with) {
        std::string text = points;
        text.replace(text.find(jump), jump.size(), with);
        return text;
    };
    struct Case {
        const char* name;
        std::function<void()> damage;
        const char* logged;  // what the refusal logs, or nullptr
    };
    // Three-point, one-point and unreadable lists log "list ignored"; an oversized file logs a
    // message starting "points.plist of 30"; the other damage logs nothing with "ignored".
    const Case cases[] = {
        {"no jingle", [&] { fs::remove(theme + "/start_animation_en.mp3"); }, nullptr},
        {"missing frame", [&] { fs::remove(theme + "/start_panda_jump_1_2.png"); }, nullptr},
        {"odd point list", [&] { std::ofstream(theme + "/points.plist") << replaced("{10, 130}-{60, 240}-{85, 190}"); }, "list ignored"},
        {"short point list", [&] { std::ofstream(theme + "/points.plist") << replaced("{10, 130}"); }, "list ignored"},
        {"unreadable point", [&] { std::ofstream(theme + "/points.plist") << replaced("{10, 130}-{60, y}"); }, "list ignored"},
        {"no geometry", [&] { fs::remove(theme + "/points.plist"); }, nullptr},
        {"not a property list", [&] { std::ofstream(theme + "/points.plist") << "<plist><dict><key>"; }, nullptr},
        {"oversized geometry", [&] { std::ofstream(theme + "/points.plist") << points << std::string(300 * 1024, ' '); },
         "points.plist of 30"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Restores the full theme before each case, since the last case deleted or overwrote
        // files.
        writeTheme(points);
        c.damage();
        StartAnimationView::resetSequenceForTesting();
        const double start = loop.now();
        // Created before show because the theme is read while the view is shown.
        LogCapture log;
        Ref<StartAnimationView> view = show();
        ASSERT_TRUE(view);
        advanceTo(start + 1.0);
        if (c.logged) {
            EXPECT_NE(log.text().find(c.logged), std::string::npos);
        } else {
            EXPECT_EQ(log.text().find("ignored"), std::string::npos);
        }
        // Every damaged theme must still end with the view removed and not bouncing by 6.2 s.
        advanceTo(start + 6.2);
        EXPECT_EQ(view->superview(), nullptr);
        EXPECT_FALSE(view->isBouncing());
    }
}

}  // namespace
