/*
 * Checks UITableView layout, cell reuse, row taps and drags through a Rows object that is both
 * data source and delegate. It then checks an alert's button indices and delegate, and a text
 * field whose delegate can refuse editing. Rows counts the cells it had to make, so a reload shows
 * how many came back from the reuse queue. Taps go through the fixture's press, 0.2 s wait and
 * release; drags go through direct pointer calls.
 */
#include "platform/ui/UITableView.h"

#include "platform/ui/UIAlertView.h"
#include "platform/ui/UITextField.h"
#include "tests/platform/ui/UITestSupport.h"

#include <string>
#include <vector>

namespace {

// Answers with count rows of 90 points each, makes a Cell only when none can be dequeued, and
// records each selected row index.
struct Rows : UITableViewDataSource, UITableViewDelegate {
    int count = 3;
    int made = 0;
    std::vector<int> selected;
    int tableViewNumberOfRowsInSection(UITableView*, int) override { return count; }
    Ref<UITableViewCell> tableViewCellForRowAtIndexPath(UITableView* table, NSIndexPath) override {
        Ref<UITableViewCell> cell = table->dequeueReusableCellWithIdentifier("Cell");
        if (!cell) {
            cell = makeRef<UITableViewCell>(UITableViewCellStyle::Default, "Cell");
            ++made;
        }
        return cell;
    }
    float tableViewHeightForRowAtIndexPath(UITableView*, NSIndexPath) override { return 90; }
    void tableViewDidSelectRowAtIndexPath(UITableView*, NSIndexPath path) override { selected.push_back(path.row); }
};

struct Answers : UIAlertViewDelegate {
    std::vector<int> clicked;
    void alertViewClickedButtonAtIndex(UIAlertView*, int index) override { clicked.push_back(index); }
};

struct Gate : UITextFieldDelegate {
    bool allow = true;
    int asked = 0;
    bool textFieldShouldBeginEditing(UITextField*) override {
        ++asked;
        return allow;
    }
};

}  // namespace

using UITableViewTest = UITest;

TEST_F(UITableViewTest, RowsStackByHeightReuseCellsAndReportTaps) {
    Rows rows;
    Ref<UITableView> table = makeRef<UITableView>(CGRectMake(11.5f, 30, 380, 275));
    table->setDataSource(&rows);
    table->setDelegate(&rows);
    window->addSubview(table);  // loads on joining the window
    EXPECT_EQ(table->numberOfRowsInSection(0), 3);
    // Three rows of 90 points stack to 270, and row 2 starts at 2 x 90 = 180.
    EXPECT_EQ(table->contentSize().height, 270);
    EXPECT_EQ(table->cellForRowAtIndexPath({0, 2})->frame().origin.y, 180);

    rows.count = 5;
    table->reloadData();
    // Five rows need five cells; the three from the first load come back through dequeue, so only
    // two more are made.
    EXPECT_EQ(rows.made, 5) << "three cells reused, two made";
    // The content is now 5 x 90 = 450, taller than the 275-point table.
    EXPECT_TRUE(table->canScrollVertically());

    // Window y 165 is 135 into the table, which starts at y 30, and row 1 covers 90 to 180.
    tap({100, 30 + 90 + 45});  // the second row
    EXPECT_EQ(rows.selected, std::vector<int>{1});
    EXPECT_TRUE(table->cellForRowAtIndexPath({0, 1})->isSelected());

    // A drag scrolls the list and selects nothing.
    window->pointerPressed(0, {100, 250}, loop.now());
    for (int y = 240; y >= 100; y -= 20) window->pointerMoved(0, {100, static_cast<float>(y)}, loop.now());
    window->pointerReleased(0, {100, 100}, loop.now());
    EXPECT_EQ(rows.selected.size(), 1u);
    // The finger moved up 150 points, from y 250 to 100. The table can scroll at most 450 - 275 =
    // 175, so the full 150 is kept.
    EXPECT_EQ(table->contentOffset().y, 150) << "follows the finger and stays";
}

TEST_F(UITableViewTest, AlertsOpenWithoutBlockingAndReportTheButtonIndex) {
    Answers answers;
    Ref<UIAlertView> alert =
        makeRef<UIAlertView>("", "sendSuccess", &answers, "sendCancle", std::vector<std::string>{"again", "later"});
    // The cancel button is index 0 and the other titles follow it, so there are three buttons in
    // all.
    EXPECT_EQ(alert->numberOfButtons(), 3);
    EXPECT_EQ(alert->buttonTitleAtIndex(2), "later");
    alert->show();
    ASSERT_EQ(UIAlertView::visibleAlerts().size(), 1u);
    EXPECT_TRUE(alert->isVisible());
    alert = nullptr;  // an open alert keeps itself
    // Only the list of visible alerts still holds the alert. Dismissing reports index 1 to the
    // delegate and removes the alert from that list.
    UIAlertView::visibleAlerts()[0]->dismissWithClickedButtonIndex(1, true);
    EXPECT_EQ(answers.clicked, std::vector<int>{1});
    EXPECT_TRUE(UIAlertView::visibleAlerts().empty());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST_F(UITableViewTest, TextFieldsAskTheirDelegateBeforeEditing) {
    window->makeKeyAndVisible();
    Gate gate;
    Ref<UITextField> email = makeRef<UITextField>(CGRectMake(291, 170, 126, 25));
    email->setDelegate(&gate);
    email->setPlaceholder("feedEmailTip");
    email->setBorderStyle(UITextBorderStyle::RoundedRect);
    window->addSubview(email);
    gate.allow = false;
    // (300, 180) lies inside the field, which spans x 291 to 417 and y 170 to 195.
    tap({300, 180});
    EXPECT_EQ(gate.asked, 1);
    EXPECT_FALSE(email->isFirstResponder());
    gate.allow = true;
    tap({300, 180});
    EXPECT_TRUE(email->isFirstResponder());
    email->setText("a@b.c");
    EXPECT_EQ(email->text(), "a@b.c");
    email->resignFirstResponder();
    EXPECT_FALSE(email->isFirstResponder());

    Ref<UITextView> intro = makeRef<UITextView>(CGRectMake(10, 125, 250, 160));
    intro->setEditable(false);
    intro->setText("line");
    window->addSubview(intro);
    tap({50, 150});
    EXPECT_FALSE(intro->isFirstResponder()) << "a text view that is not editable takes no focus";
    EXPECT_EQ(intro->text(), "line");
}
