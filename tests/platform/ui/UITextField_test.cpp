/*
 * Checks where keyboard focus and typed keys go between a UITextView and a UITextField when the
 * user clicks the window's native host. It covers clicks with no alert, and with an alert shown
 * and then closed in between. It also checks that only the input holding the keyboard draws a
 * caret. Input is fed as real clicks and key presses, and focus is read both from each input's
 * first-responder state and from the editor widget behind it. Each case builds fresh inputs and
 * removes them at its end, flushing deferred deletions so the next case starts clean.
 */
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
        // The text view spans x 291 to 467 and y 77 to 159, so (380, 120) hits it; the field spans
        // x 291 to 417 and y 170 to 195, so (300, 180) hits it.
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
            // Runs pending events so the alert's dialog has taken keyboard focus before that is
            // checked.
            QCoreApplication::processEvents();
            QMessageBox* box = shownBox();
            ASSERT_NE(box, nullptr) << c.what;
            EXPECT_FALSE(emailEditor->hasFocus()) << c.what << ": the alert holds the keyboard";
            if (c.alert == Alert::ClosedByItsButton) {
                clickBoxButton(box, 0);
            } else {
                alert->dismissWithClickedButtonIndex(0, false);
                // Runs the events the dismissal posted before the click that follows.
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
        // The text view kept its first x and then received hi; the field kept a@b, so typing went
        // only to the input that was tapped.
        EXPECT_EQ(feed->text(), "xhi") << c.what;
        EXPECT_EQ(email->text(), "a@b") << c.what;

        feed->removeFromSuperview();
        email->removeFromSuperview();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(UITextFieldTest, AnInputShowsItsCaretOnlyWhileItHoldsTheKeyboard) {
    SteadyCaret steady;
    window->makeKeyAndVisible();
    QCoreApplication::processEvents();
    QWindow* host = window->hostWidget()->windowHandle();
    Ref<UITextView> view = makeRef<UITextView>(CGRectMake(291, 77, 176, 82));
    Ref<UITextField> field = makeRef<UITextField>(CGRectMake(291, 170, 126, 25));
    window->addSubview(view);
    window->addSubview(field);
    enum class Away { OtherInputTapped, Resigned };
    struct Case {
        const char* what;
        UITextInput* input;
        QPointF inside;
        UITextInput* other;
        QPointF otherInside;
        Away away;
    };
    const Case cases[] = {
        {"text view, then the field tapped", view.get(), {380, 120}, field.get(), {300, 180}, Away::OtherInputTapped},
        {"text view, then resigned", view.get(), {380, 120}, field.get(), {300, 180}, Away::Resigned},
        {"field, then the text view tapped", field.get(), {300, 180}, view.get(), {380, 120}, Away::OtherInputTapped},
        {"field, then resigned", field.get(), {300, 180}, view.get(), {380, 120}, Away::Resigned},
    };
    // Each case starts with no input focused, because the one before it ends by resigning the
    // other input.
    for (const Case& c : cases) {
        clickWindow(host, c.inside);
        EXPECT_GT(caretPixels(render(), c.input), 0) << c.what << ": the caret is shown while typing goes there";
        if (c.away == Away::OtherInputTapped) clickWindow(host, c.otherInside);
        else c.input->resignFirstResponder();
        const QImage after = render();
        EXPECT_EQ(caretPixels(after, c.input), 0) << c.what << ": no caret once the keyboard is gone";
        if (c.away == Away::OtherInputTapped) {
            EXPECT_GT(caretPixels(after, c.other), 0) << c.what << ": one caret, in the other input";
        }
        // Clears any focus the other input took when it was tapped, so the next case starts with
        // no input focused.
        c.other->resignFirstResponder();
    }
}
