#pragma once
// A message with buttons over the key window, shown without blocking (a window-modal message
// box). The box is a window of its own, not a child of the key window's widgets, and has its own
// light colours, so nothing the window styles reaches it. The cancel button has index 0 when
// there is one and the other buttons follow in order. When a button is pressed (or
// dismissWithClickedButtonIndex presses it) the box closes, hands the keyboard back to the
// window beneath when it held it, and the delegate hears the index. A shown alert keeps itself
// alive until it closes; the delegate is not retained.
#include "platform/Object.h"

#include <memory>
#include <string>
#include <vector>

class UIAlertView;

class UIAlertViewDelegate {
public:
    virtual ~UIAlertViewDelegate() = default;
    virtual void alertViewClickedButtonAtIndex(UIAlertView*, int) {}
};

class UIAlertView : public Object {
public:
    /// An alert; empty title or message are left out, an empty cancel title gives no cancel button.
    UIAlertView(std::string title, std::string message, UIAlertViewDelegate* delegate, std::string cancelButtonTitle,
                std::vector<std::string> otherButtonTitles = {});
    ~UIAlertView() override;

    /// Opens the box over the key window's widget and returns at once.
    void show();
    /// Closes the box as if the button at index was pressed (the delegate hears it).
    void dismissWithClickedButtonIndex(int index, bool animated);
    bool isVisible() const;

    const std::string& title() const { return title_; }
    const std::string& message() const { return message_; }
    int numberOfButtons() const { return static_cast<int>(buttons_.size()); }
    /// The title of the button at index, or "" when there is none.
    std::string buttonTitleAtIndex(int index) const;
    /// 0 when there is a cancel button, else -1.
    int cancelButtonIndex() const { return hasCancel_ ? 0 : -1; }
    UIAlertViewDelegate* delegate() const { return delegate_; }
    void setDelegate(UIAlertViewDelegate* delegate) { delegate_ = delegate; }

    /// The alerts open now, oldest first.
    static std::vector<UIAlertView*> visibleAlerts();

private:
    struct Box;
    void clicked(int index);

    std::string title_;
    std::string message_;
    UIAlertViewDelegate* delegate_;     // not retained
    std::vector<std::string> buttons_;  // cancel first when there is one
    bool hasCancel_ = false;
    std::unique_ptr<Box> box_;          // the open message box, or nullptr
};
