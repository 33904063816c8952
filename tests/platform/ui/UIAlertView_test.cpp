/*
 * Checks that an alert shown through UIAlertView becomes a light, readable dialog in the window's
 * own rendered picture, and that it takes pointer input from the views beneath until it closes.
 * Each test shows an alert, finds its dialog with shownBox and checks it. It then closes the
 * alert, either by clicking its button or by calling dismissWithClickedButtonIndex without
 * animation. A flush of Qt's deferred deletions follows, so closed dialogs are gone before the
 * next alert or the fixture's teardown. Readability is checked across two window style sheets,
 * four languages, both button layouts and a dark application palette.
 */
#include "platform/ui/UIAlertView.h"

#include "tests/platform/ui/AlertTestSupport.h"
#include "tests/platform/ui/UITestSupport.h"

#include <string>
#include <vector>

namespace {

// One language's strings for the two alert shapes the tests build. Message with ok makes a
// one-button alert with no title. Title, message, later and update make a two-button prompt whose
// cancel button is later.
struct Texts {
    const char* language;
    const char* message;  // the feedback form's refusal, with one button
    const char* ok;
    const char* title;    // the update prompt, with two buttons
    const char* later;
    const char* update;
};

const Texts kLanguages[] = {
    {"en", "Please write your feedback first.", "OK", "A new version is here", "Later", "Update"},
    {"ja", "ご意見を入力してください。", "OK", "新しいバージョンがあります", "あとで", "アップデート"},
    {"zh-Hans", "请先填写反馈内容。", "好的", "有新版本了", "以后再说", "马上更新"},
    {"zh-Hant", "請先填寫回饋內容。", "好的", "有新版本了", "以後再說", "馬上更新"},
};

// Counts the touches that begin on it and the touches cancelled on it, so a test can tell whether
// pointer input reached it while an alert was up.
struct CountingView : UIView {
    using UIView::UIView;
    void touchesBegan(const UITouchSet&, UIEvent*) override { ++touches; }
    void touchesCancelled(const UITouchSet&, UIEvent*) override { ++cancelled; }
    int touches = 0;
    int cancelled = 0;
};

}  // namespace

using UIAlertViewTest = UITest;

TEST_F(UIAlertViewTest, AnAlertIsPartOfTheWindowsPictureAndTakesThePointerFromItsViews) {
    auto under = makeRef<CountingView>(CGRectMake(0, 0, 480, 320));
    under->setBackgroundColor(UIColor::blackColor());
    window->addSubview(under.get());
    window->hostWidget()->setStyleSheet("background: black");
    window->makeKeyAndVisible();
    QCoreApplication::processEvents();
    // A touch down when the alert opens ends there, as cancelled: its release goes to the alert.
    window->pointerPressed(0, CGPointMake(20, 20), 0);
    Ref<UIAlertView> alert = makeRef<UIAlertView>("", "Please write your feedback first.", nullptr, "OK");
    alert->show();
    QMessageBox* box = shownBox();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(under->cancelled, 1);
    EXPECT_EQ(window->activeTouchCount(), 0u);
    // Reset so that later counts include only touches that begin after the alert opened.
    under->touches = 0;
    // The window's own picture shows the alert's light panel, with its text, in the middle.
    const QImage picture = render().convertToFormat(QImage::Format_RGB32);
    // A 100 x 40 rectangle centred on the window's middle point (240, 160), where the panel is
    // expected to lie.
    const QRect middle(190, 140, 100, 40);
    EXPECT_GE(qGray(commonColour(picture, middle)), 180) << "the middle of the window is not the alert's panel";
    // Asks for at least 20 pixels around the middle that stand well apart from the panel's colour,
    // so the panel is not blank.
    EXPECT_GE(pixelsApart(picture, QRect(100, 110, 280, 100), commonColour(picture, middle), 100), 20);
    // A click beside the alert starts no touch on the view beneath; one on its button closes it.
    QWindow* host = window->hostWidget()->windowHandle();
    clickWindow(host, {20, 20});
    EXPECT_EQ(under->touches, 0);
    EXPECT_EQ(UIAlertView::visibleAlerts().size(), 1u);
    // Button 0 is the alert's only button, OK.
    clickBoxButton(box, 0);
    EXPECT_TRUE(UIAlertView::visibleAlerts().empty());
    clickWindow(host, {20, 20});
    EXPECT_EQ(under->touches, 1) << "with the alert gone, touches reach the view again";
    // Runs Qt's deferred deletions now, so objects queued with deleteLater while the alert closed
    // are freed before teardown.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST_F(UIAlertViewTest, AlertsAreReadableLightPanelsWhateverTheWindowStyles) {
    const char* styles[] = {"background: black", "QWidget { background: #202020; color: white; border: 2px solid black; }"};
    for (const char* style : styles) {
        window->hostWidget()->setStyleSheet(style);
        for (const Texts& t : kLanguages) {
            const std::string what = std::string(style) + ", " + t.language;
            Ref<UIAlertView> alerts[] = {makeRef<UIAlertView>("", t.message, nullptr, t.ok),
                                         makeRef<UIAlertView>(t.title, t.message, nullptr, t.later, std::vector<std::string>{t.update})};
            for (auto& alert : alerts) {
                alert->show();
                QMessageBox* box = shownBox();
                ASSERT_NE(box, nullptr) << what;
                // An empty title is what tells the one-button message from the update prompt in
                // the failure label.
                expectReadable(box, what + (alert->title().empty() ? " message" : " update prompt"));
                // Closing each alert before the next one is shown lets shownBox find the dialog
                // that was just opened.
                alert->dismissWithClickedButtonIndex(0, false);
            }
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    }
}

TEST_F(UIAlertViewTest, AlertsStayLightUnderADarkApplicationPalette) {
    // Puts the application palette back when the test ends, even when the ASSERT below returns
    // early, so later tests do not inherit the dark one.
    struct RestorePalette {
        QPalette before = QApplication::palette();
        ~RestorePalette() { QApplication::setPalette(before); }
    } restore;
    // Window and text colours are all dark, so a dialog that drew with the application palette
    // would show dark text on a dark ground.
    QPalette dark(QColor(30, 30, 30), QColor(20, 20, 20));
    dark.setColor(QPalette::WindowText, QColor(40, 40, 40));
    dark.setColor(QPalette::ButtonText, QColor(40, 40, 40));
    QApplication::setPalette(dark);
    Ref<UIAlertView> alert = makeRef<UIAlertView>("", "Please write your feedback first.", nullptr, "OK");
    alert->show();
    ASSERT_NE(shownBox(), nullptr);
    expectReadable(shownBox(), "dark palette");
    alert->dismissWithClickedButtonIndex(0, false);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
