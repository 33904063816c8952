/*
 * Tests the stop sign (BoxVellStopView) and the background that holds it (BoxBackgroundView) on
 * the shared ShellScreenTest fixture. Most tests seed Apps_Info rows with addApp, build a sign for
 * a stop and category, and then inspect its subviews, taps, timers or drawing. Analytics events
 * are caught by a recorder lambda installed on AnalyticsHook, and notifications are caught by
 * Heard listeners. Timers and animations move only when the fixture's loop is advanced. The sync
 * test points the catalogue template at a local HttpTestServer and watches which requests reach
 * it.
 */
#include "shell/screens/BoxBackgroundView.h"

#include "platform/ui/UILabel.h"
#include "shell/services/AnalyticsHook.h"
#include "tests/shell/ShellScreenFixture.h"
#include "tests/support/HttpTestServer.h"

namespace {

/// The badges of a sign: image views holding a label.
std::vector<UIImageView*> badgesOf(UIView* sign) {
    // Looks only at direct subviews. An image view counts as a badge only when its first subview
    // is a UILabel, so plain pictures on the sign are skipped.
    std::vector<UIImageView*> badges;
    for (const Ref<UIView>& view : sign->subviews()) {
        auto* image = dynamic_cast<UIImageView*>(view.get());
        if (image && !image->subviews().empty() && dynamic_cast<UILabel*>(image->subviews()[0].get()))
            badges.push_back(image);
    }
    return badges;
}

// Midpoint of a rect. For example, (0, 97, 11.4, 11.4) gives y = 97 + 5.7 = 102.7.
CGPoint centerOf(CGRect r) { return CGPointMake(r.origin.x + r.size.width / 2, r.origin.y + r.size.height / 2); }

}  // namespace

class BoxVellStopViewTest : public ShellScreenTest {
protected:
    void SetUp() override {
        // The base fixture must set up before prepareHomeViews runs, because the home views are
        // prepared on top of the fixture's state.
        ShellScreenTest::SetUp();
        prepareHomeViews();
    }
};

// Badges count only apps that are not installed. Counts 1 to 9 use the small "z" picture and
// counts from 10 use the wider "t" picture; zero shows no badge.
TEST_F(BoxVellStopViewTest, BadgesCountAppsNotInstalledSmallBelowTenWideFromTen) {
    struct Case { int stop, category, notInstalled; float y; };
    // Fields are stop, category, not-installed count and expected badge y. For example, {1, 3, 10,
    // 153} crosses the threshold, so it expects the wide frame (60, 153, 21, 15).
    const Case cases[] = {{1, 2, 0, 78}, {1, 2, 1, 78}, {1, 4, 9, 116}, {1, 3, 10, 153}, {2, 9, 99, 116}};
    // Keeps rising across cases, so no two rows ever share a server ID.
    int serverID = 1;
    for (const Case& c : cases) {
        // Empties the table so each case counts only its own rows.
        db->executeUpdate("DELETE FROM Apps_Info", {});
        // Each case also has one installed row. The case with zero not-installed apps still
        // expects no badge, which proves this row is ignored.
        addApp(serverID++, 1, c.category, "installed:a");  // installed apps do not count
        for (int i = 0; i < c.notInstalled; ++i) addApp(serverID++, 1, c.category, "new" + std::to_string(i) + ":x");
        auto sign = makeRef<BoxVellStopView>(c.stop, 0);
        auto badges = badgesOf(sign.get());
        SCOPED_TRACE(c.notInstalled);
        if (c.notInstalled == 0) {
            EXPECT_TRUE(badges.empty());
            continue;
        }
        ASSERT_EQ(badges.size(), 1u);
        auto* label = static_cast<UILabel*>(badges[0]->subviews()[0].get());
        EXPECT_EQ(label->text(), std::to_string(c.notInstalled));
        // Nine is the last small count; ten is the first wide count.
        const bool small = c.notInstalled < 10;
        EXPECT_TRUE(CGRectEqualToRect(badges[0]->frame(), small ? CGRectMake(63, c.y, 16, 16.5f) : CGRectMake(60, c.y, 21, 15)));
        EXPECT_TRUE(CGRectEqualToRect(label->frame(), small ? CGRectMake(5, 1, 15, 15) : CGRectMake(4, 0, 15, 15)));
        EXPECT_EQ(badges[0]->image(), UIImage::imageNamed(small ? "updateNum_z" : "updateNum_t").get());
    }
}

// A tap at x 440 on each row posts exactly one notification, under one of two names, and logs at
// most one analytics event. It also moves the rotating tip to a category row or clears it.
TEST_F(BoxVellStopViewTest, SignButtonsPostForShelfListTripAndAbout) {
    // A tipY of -1 means the tip's frame must be empty. A null event means no analytics event is
    // expected; a null key2 means the userInfo has a single key.
    struct Case { int stop; float y; const char* name; const char* key1; const char* value1; const char* key2; const char* value2; float tipY; const char* event; };
    const Case cases[] = {
        {1, 88, "click_changeCarScrollView", "notification_box_id", "1", "notification_app_type", "2", 97, "StopSign_Click:认知类"},
        {1, 126, "click_changeCarScrollView", "notification_box_id", "1", "notification_app_type", "4", 132, "StopSign_Click:儿歌类"},
        {1, 200, "Box_Index_Notification", "from_flag", "recApp", "rec_box_id", "1", -1, "StopSign_Click:0-3推荐类"},
        {1, 237, "Box_Index_Notification", "from_flag", "nextStop", nullptr, nullptr, -1, nullptr},
        {1, 285, "Box_Index_Notification", "from_flag", "about", nullptr, nullptr, 97, "NimboloInfo_Click:en"},  // the tip stays
        {2, 163, "click_changeCarScrollView", "notification_box_id", "13", "notification_app_type", "10", 171, "StopSign_Click:儿歌类2"},
        {2, 200, "Box_Index_Notification", "from_flag", "recApp", "rec_box_id", "13", -1, "StopSign_Click:3-6推荐类"},
        {2, 237, "Box_Index_Notification", "from_flag", "nextStop", nullptr, nullptr, -1, nullptr},
    };
    std::vector<std::string> events;
    // Only the first callback is set; it joins event and label with a colon. It captures the local
    // events vector by reference, so the recorder is reset at the end of the test.
    AnalyticsHook::setRecorder({[&](const std::string& e, const std::string& label) { events.push_back(e + ":" + label); }, {}, {}});
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " at y " + std::to_string(c.y));
        // Stop 1 starts on category 2 and stop 2 on category 8. The "about" case therefore keeps
        // the tip at 97, which is category 2's row.
        auto sign = makeRef<BoxVellStopView>(c.stop, c.stop == 1 ? 2 : 8);
        window->addSubview(sign.get());
        // The listeners are made fresh for each case, so they hear only this tap's posts.
        Heard box("Box_Index_Notification"), change("click_changeCarScrollView");
        events.clear();
        // Taps 10 points below the case's y.
        tap(CGPointMake(440, c.y + 10));
        EXPECT_EQ(events, c.event ? std::vector<std::string>{c.event} : std::vector<std::string>{});
        const auto& posts = std::string(c.name) == "Box_Index_Notification" ? box.posts : change.posts;
        // Together with the next assertion, this proves the tap posted once and under the expected
        // name.
        EXPECT_EQ(box.posts.size() + change.posts.size(), 1u);
        ASSERT_EQ(posts.size(), 1u);
        EXPECT_EQ(posts[0].object, nullptr);
        const Value& info = posts[0].userInfo;
        EXPECT_EQ(info.count(), c.key2 ? 2u : 1u);
        EXPECT_EQ(info[c.key1].asString(), c.value1);
        if (c.key2) {
            EXPECT_EQ(info[c.key2].asString(), c.value2);
        }
        const CGRect tip = sign->currentTypeView()->frame();
        if (c.tipY < 0)
            EXPECT_TRUE(CGRectIsEmpty(tip));
        else
            EXPECT_NEAR(centerOf(tip).y, c.tipY + 5.7f, 0.01f);
        // Removed from the window so the next case's taps reach only the new sign.
        sign->removeFromSuperview();
    }
    AnalyticsHook::setRecorder({});
}

// The tip sits beside its category's row, or is empty for other categories, and starts rotating at
// once. Replacing the tip or freeing the sign leaves no timer pending.
TEST_F(BoxVellStopViewTest, TipTurnsBesideTheCategoryAndStopsWithTheSign) {
    struct Case { int category; CGRect frame; };
    // Categories 2, 9 and 3 have tip rows; 5, 11 and 0 give an empty rect. Categories from 8 up
    // are built on stop 2.
    const Case cases[] = {{2, CGRectMake(0, 97, 11.4f, 11.4f)}, {9, CGRectMake(0, 132, 11.4f, 11.4f)},
                          {3, CGRectMake(0, 171, 11.4f, 11.4f)}, {5, CGRectZero}, {11, CGRectZero}, {0, CGRectZero}};
    for (const Case& c : cases) {
        auto sign = makeRef<BoxVellStopView>(c.category >= 8 ? 2 : 1, c.category);
        VTImageView* tip = sign->currentTypeView();
        // Bounds and center are checked instead of the frame, because the tip's rotation transform
        // alters its frame.
        EXPECT_TRUE(CGRectEqualToRect(tip->bounds(), CGRectMake(0, 0, c.frame.size.width, c.frame.size.height)))
            << c.category;
        EXPECT_EQ(tip->center().y, c.frame.origin.y + c.frame.size.height / 2) << c.category;
        EXPECT_TRUE(tip->isTimerRunning());
    }
    // The tip's endless rotation belongs to the sign: an old tip stops when replaced, and
    // freeing the sign leaves nothing on the clock.
    loop.advance(1);
    // Once the signs from the loop above are freed and a second has passed, no timer may remain on
    // the clock.
    ASSERT_EQ(loop.pendingCount(), 0u);
    auto sign = makeRef<BoxVellStopView>(1, 2);
    Ref<VTImageView> first = sign->currentTypeView();
    loop.advance(0.5);
    // A non-zero b in the transform shows the rotation has begun after half a second.
    EXPECT_NE(first->transform().b, 0);
    // Switching to category 4 replaces the tip. The old tip must stop its timer and leave the
    // sign.
    sign->currentAppTip(4);
    EXPECT_FALSE(first->isTimerRunning());
    EXPECT_EQ(first->superview(), nullptr);
    first = nullptr;
    sign = nullptr;
    loop.advance(1);
    EXPECT_EQ(loop.pendingCount(), 0u);
}

// The notify button sits on the sign with one face showing the stop's tip picture. A button given
// two pictures shows the first and swaps faces on each changeView.
TEST_F(BoxVellStopViewTest, NotifyPictureIsTheFirstFaceOfTheButtonAndFacesFlip) {
    auto sign = makeRef<BoxVellStopView>(2, 8);
    MyUIButton* notify = sign->notifyButton();
    ASSERT_NE(notify, nullptr);
    EXPECT_EQ(notify->superview(), sign.get());
    EXPECT_TRUE(CGRectEqualToRect(notify->frame(), CGRectMake(7, 28, 75, 36)));
    // Only one picture is given here, so there is only one face.
    ASSERT_EQ(notify->showViews().size(), 1u);  // no second face
    EXPECT_EQ(notify->showViews()[0]->image(), UIImage::imageNamed("vell_stop_tip_2").get());
    EXPECT_EQ(notify->showViews()[0]->superview(), notify);
    EXPECT_TRUE(CGRectEqualToRect(notify->showViews()[0]->frame(), CGRectMake(0, 0, 75, 36)));

    // Two faces: the first is shown, the second kept; each flip swaps them.
    auto button = makeRef<MyUIButton>(CGRectMake(0, 0, 40, 20));
    auto front = UIImage::imageNamed("erge"), back = UIImage::imageNamed("youxi");
    // Null pictures create no faces.
    button->setImage1(nullptr, nullptr);
    EXPECT_TRUE(button->showViews().empty());
    button->setImage1(front.get(), back.get());
    ASSERT_EQ(button->showViews().size(), 2u);
    UIImageView* first = button->showViews()[0].get();
    UIImageView* second = button->showViews()[1].get();
    EXPECT_TRUE(CGRectEqualToRect(second->frame(), CGRectMake(0, 0, 40, 20)));
    // Checks shown, hidden and shown again. The 0.6 advance lets each flip settle before the next
    // check.
    for (bool firstShown : {true, false, true}) {
        EXPECT_EQ(first->superview() == button.get(), firstShown);
        EXPECT_EQ(second->superview() == button.get(), !firstShown);
        button->changeView();
        loop.advance(0.6);
    }
}

// The background is 720 by 320, with the sign at x 400, and passes its stop and category to the
// sign. It asks the catalogue server for updates only when the throttle for the stop's box is due.
TEST_F(BoxVellStopViewTest, BackgroundHoldsItsSignAndStartsTheBoxSyncWhenDue) {
    HttpTestServer server;
    server.route("/en/api/lastupdate.php", R"({"lastupdate":0})");
    // The %@ in the template is filled with the request path, which sends catalogue requests to
    // the test server.
    Settings::standardSettings().setString(server.baseUrl() + "/%@", "CatalogueServerTemplate");

    auto fresh = makeRef<BoxBackgroundView>(2, 8);  // the throttle was stamped just now
    EXPECT_TRUE(CGRectEqualToRect(fresh->frame(), CGRectMake(0, 0, 720, 320)));
    ASSERT_NE(fresh->vellStop(), nullptr);
    EXPECT_EQ(fresh->vellStop()->superview(), fresh.get());
    EXPECT_TRUE(CGRectEqualToRect(fresh->vellStop()->frame(), CGRectMake(400, 0, 80, 320)));
    EXPECT_EQ(fresh->vellStop()->currentStop(), 2);
    EXPECT_EQ(fresh->vellStop()->currentAppType(), 8);
    spinFor(100);
    // With the throttle freshly stamped, 100 spins bring no request.
    EXPECT_TRUE(server.requests().empty());

    // Stop 2 maps to box 13, the same ID its buttons post. Clearing that throttle makes the next
    // background send a sync with id=13.
    Settings::standardSettings().removeObjectForKey(throttleKey(13));  // the throttle comes due
    auto due = makeRef<BoxBackgroundView>(2, 8);
    ASSERT_TRUE(spinUntil([&] { return !server.requests().empty(); }));
    EXPECT_EQ(server.requests().at(0).query, "id=13");
}

// Samples the landscape, the sign's corner and the picture on a sign button against the fixture's
// reference colors.
TEST_F(BoxVellStopViewTest, BackgroundAndSignDraw) {
    auto background = makeRef<BoxBackgroundView>(1, 2);
    window->addSubview(background.get());
    QImage shot = render();
    EXPECT_TRUE(pixelNear(shot, 100, 100, kLandscapeColor));
    EXPECT_TRUE(pixelNear(shot, 403, 5, kSignColor));
    EXPECT_TRUE(pixelNear(shot, 440, 140, kOtherPictureColor));  // the "erge" button
}
