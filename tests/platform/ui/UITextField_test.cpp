#include "platform/ui/UITextField.h"

#include "platform/ui/UIAlertView.h"
#include "tests/platform/ui/AlertTestSupport.h"
#include "tests/platform/ui/UITestSupport.h"

using UITextFieldTest = UITest;

TEST_F(UITextFieldTest, ATapMovesTheFocusAndTheTypingToTheTappedInputAlsoAfterAnAlert) {
    window->makeKeyAndVisible();
    QCoreApplication::processEvents();
    QWindow* host = window->hostWidget()->windowHandle();
    enum class Alert { None, ClosedByItsButton, DismissedByCode };
    struct Case {
        const char* what;
        Alert alert;
    };
    const Case cases[] = {
        {"no alert", Alert::None},
        {"alert closed by a click on its button", Alert::ClosedByItsButton},
        {"alert dismissed by code", Alert::DismissedByCode},
    };
    for (const Case& c : cases) {
        Ref<UITextView> feed = makeRef<UITextView>(CGRectMake(291, 77, 176, 82));
        Ref<UITextField> email = makeRef<UITextField>(CGRectMake(291, 170, 126, 25));
        window->addSubview(feed);
        window->addSubview(email);
        QWidget* feedEditor = editorOf(feed.get());
        QWidget* emailEditor = editorOf(email.get());
        clickWindow(host, {380, 120});  // the text view
        typeInto(host, "x");
        clickWindow(host, {300, 180});  // the field
        typeInto(host, "a@b");
        EXPECT_TRUE(emailEditor->hasFocus()) << c.what;
        EXPECT_FALSE(feed->isFirstResponder()) << c.what << ": the field took over";

        if (c.alert != Alert::None) {
            Ref<UIAlertView> alert = makeRef<UIAlertView>("", "Please write your feedback first.", nullptr, "OK");
            alert->show();
            QCoreApplication::processEvents();
            QMessageBox* box = shownBox();
            ASSERT_NE(box, nullptr) << c.what;
            EXPECT_FALSE(emailEditor->hasFocus()) << c.what << ": the alert holds the keyboard";
            if (c.alert == Alert::ClosedByItsButton) {
                clickBoxButton(box, 0);
            } else {
                alert->dismissWithClickedButtonIndex(0, false);
                QCoreApplication::processEvents();
            }
            EXPECT_FALSE(alert->isVisible()) << c.what;
        }

        clickWindow(host, {380, 120});  // back in the text view
        typeInto(host, "hi");
        EXPECT_TRUE(feed->isFirstResponder()) << c.what;
        EXPECT_FALSE(email->isFirstResponder()) << c.what;
        EXPECT_TRUE(feedEditor->hasFocus()) << c.what << ": the caret is in the text view";
        EXPECT_FALSE(emailEditor->hasFocus()) << c.what << ": and only there";
        EXPECT_EQ(feed->text(), "xhi") << c.what;
        EXPECT_EQ(email->text(), "a@b") << c.what;

        feed->removeFromSuperview();
        email->removeFromSuperview();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}
