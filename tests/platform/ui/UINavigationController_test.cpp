/*
 * Checks UINavigationController through Screen controllers that log each lifecycle call into a
 * shared Log. take() returns that log and empties it after each step. The fixture puts a
 * navigation controller with home at its root into the window with the bar hidden, so a screen in
 * place has its centre at x 240. Animated pushes, pops and modal presentations are advanced on the
 * manual loop, so a test can read the log both mid-slide and after it. A last test hosts a plain
 * widget under a UIGLHostView and checks that pointer input reaches it unless a view laid on top
 * takes it.
 */
#include "platform/ui/UINavigationController.h"

#include "platform/ui/UIButton.h"
#include "platform/ui/UIGLHostView.h"
#include "tests/platform/ui/UITestSupport.h"

#include <QMouseEvent>
#include <QWidget>

#include <string>
#include <vector>

namespace {

using Log = std::vector<std::string>;

// Logs, under its name, every load, appear and disappear call it gets, in the order they come.
struct Screen : UIViewController {
    Log* log;
    std::string name;
    Screen(Log* l, std::string n) : log(l), name(std::move(n)) {}
    void viewDidLoad() override { log->push_back(name + " load"); }
    void viewWillAppear(bool) override { log->push_back(name + " will appear"); }
    void viewDidAppear(bool) override { log->push_back(name + " did appear"); }
    void viewWillDisappear(bool) override { log->push_back(name + " will disappear"); }
    void viewDidDisappear(bool) override { log->push_back(name + " did disappear"); }
};

/// A widget that records the mouse input it gets.
struct MouseProbe : QWidget {
    std::vector<std::pair<QEvent::Type, QPoint>> events;
    void mousePressEvent(QMouseEvent* e) override { events.emplace_back(e->type(), e->position().toPoint()); }
    void mouseReleaseEvent(QMouseEvent* e) override { events.emplace_back(e->type(), e->position().toPoint()); }
};

}  // namespace

class UINavigationControllerTest : public UITest {
protected:
    void SetUp() override {
        UITest::SetUp();
        home = makeRef<Screen>(&log, "home");
        nav = makeRef<UINavigationController>(home.get());
        nav->setNavigationBarHidden(true);
        window->setRootViewController(nav);
    }
    // Returns the log so far and leaves it empty, so each expectation sees only the calls of the
    // step just taken.
    Log take() { return std::exchange(log, {}); }

    Log log;
    Ref<Screen> home;
    Ref<UINavigationController> nav;
};

TEST_F(UINavigationControllerTest, PushAndPopCallAppearAndDisappearInOrder) {
    EXPECT_EQ(take(), (Log{"home load", "home will appear", "home did appear"}));
    Ref<Screen> game = makeRef<Screen>(&log, "game");
    nav->pushViewController(game, true);
    EXPECT_EQ(nav->visibleViewController(), game.get()) << "the stack changes at once";
    EXPECT_EQ(game->navigationController(), nav.get());
    // The will calls come during the push itself; the did calls wait until the slide ends.
    EXPECT_EQ(take(), (Log{"game load", "home will disappear", "game will appear"}));
    EXPECT_EQ(game->view()->center().x, 240) << "model value: already in place";
    // Two 0.2 s steps: the first lands mid-slide, the second past its end.
    loop.advance(0.2);
    EXPECT_GT(game->view()->presentationState().center.x, 240) << "still sliding in";
    loop.advance(0.2);
    EXPECT_EQ(take(), (Log{"home did disappear", "game did appear"}));
    // Once covered, home's view is taken out of the tree.
    EXPECT_EQ(home->view()->superview(), nullptr);
    EXPECT_EQ(game->view()->window(), window.get());

    Ref<UIViewController> popped = nav->popViewControllerAnimated(false);
    EXPECT_EQ(popped.get(), game.get());
    // Without animation every call happens inside the pop, with both will calls before both did
    // calls.
    EXPECT_EQ(take(), (Log{"game will disappear", "home will appear", "game did disappear", "home did appear"}));
    EXPECT_EQ(game->navigationController(), nullptr);
    EXPECT_EQ(nav->popViewControllerAnimated(true).get(), nullptr) << "the root stays";
    EXPECT_TRUE(take().empty());
}

TEST_F(UINavigationControllerTest, APushDuringASlideFinishesTheSlideFirst) {
    take();
    Ref<Screen> about = makeRef<Screen>(&log, "about");
    Ref<Screen> list = makeRef<Screen>(&log, "list");
    nav->pushViewController(about, true);
    loop.advance(0.1);
    nav->pushViewController(list, true);
    // The second push first ends the running slide, so home's and about's did calls come before
    // list loads.
    EXPECT_EQ(take(), (Log{"about load", "home will disappear", "about will appear", "home did disappear",
                           "about did appear", "list load", "about will disappear", "list will appear"}));
    loop.advance(0.5);
    EXPECT_EQ(take(), (Log{"about did disappear", "list did appear"}));
    // The pop goes from list straight to home, and about, which is not on screen, gets no calls.
    nav->popToRootViewControllerAnimated(true);
    loop.advance(0.5);
    EXPECT_EQ(take(), (Log{"list will disappear", "home will appear", "list did disappear", "home did appear"}));
    EXPECT_EQ(nav->viewControllers().size(), 1u);
}

TEST_F(UINavigationControllerTest, ModalPagesCoverTheStackAndTellItWhenTheyGo) {
    take();
    Ref<Screen> shop = makeRef<Screen>(&log, "shop");
    nav->presentModalViewController(shop, true);
    EXPECT_EQ(nav->visibleViewController(), shop.get());
    // The presenter is the navigation controller, not home, even though home is the page beneath.
    EXPECT_EQ(shop->presentingViewController(), nav.get());
    loop.advance(0.4);
    EXPECT_EQ(take(), (Log{"shop load", "home will disappear", "shop will appear", "home did disappear", "shop did appear"}));
    // A hit at (10, 10) lands on shop's view, so the modal page covers the stack for touches too.
    EXPECT_EQ(window->hitTest({10, 10}, nullptr), shop->view());

    shop->dismissModalViewControllerAnimated(true);  // asked of the presented page: its presenter acts
    loop.advance(0.4);
    EXPECT_EQ(take(), (Log{"shop will disappear", "home will appear", "shop did disappear", "home did appear"}));
    EXPECT_EQ(nav->modalViewController(), nullptr);
    EXPECT_EQ(shop->view()->superview(), nullptr);
}

TEST_F(UINavigationControllerTest, GLHostShowsItsWidgetBelowTheTreeAndPassesTouchesOn) {
    // The widget shown under the GL host view; its recorded events tell whether taps went through
    // to it.
    auto* probe = new MouseProbe();
    Ref<UIGLHostView> host = makeRef<UIGLHostView>(probe);
    host->setFrame(CGRectMake(0, 0, 480, 320));
    Ref<UIViewController> game = makeRef<UIViewController>();
    game->setView(host);
    // Spans x 80 to 400 and y 0 to 50, so (100, 200) lies outside it and (100, 20) inside.
    Ref<UIButton> banner = makeRef<UIButton>(CGRectMake(80, 0, 320, 50));  // laid over the GL view
    int bannerTaps = 0;
    banner->addAction([&](UIControl*) { ++bannerTaps; }, UIControlEventTouchUpInside);
    host->addSubview(banner);

    nav->pushViewController(game, false);
    EXPECT_TRUE(probe->isVisibleTo(window->hostWidget()));
    tap({100, 200});
    ASSERT_EQ(probe->events.size(), 2u);
    // The host sits at the window's origin, so the widget receives the tap at the same coordinates
    // as the window.
    EXPECT_EQ(probe->events[0], std::make_pair(QEvent::MouseButtonPress, QPoint(100, 200)));
    EXPECT_EQ(probe->events[1].first, QEvent::MouseButtonRelease);
    tap({100, 20});  // the banner takes it
    EXPECT_EQ(probe->events.size(), 2u);
    EXPECT_EQ(bannerTaps, 1);

    nav->popViewControllerAnimated(false);
    // Popping the GL screen hides the widget again.
    EXPECT_FALSE(probe->isVisibleTo(window->hostWidget()));
}
