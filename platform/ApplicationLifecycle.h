#pragma once
// The desktop's stand-in for the phone's application states. Losing the user's focus makes the
// application inactive (it resigns active), minimising its window sends it to the background and
// restoring the window brings it back to the foreground. Each change posts the matching
// notifications of platform/ApplicationNotifications.h on the default centre, in the order the
// phone posts them: resign active before entering the background, entering the foreground before
// becoming active. Main thread only.
class QWidget;

class ApplicationLifecycle {
public:
    enum class State { Inactive, Active, Background };

    /// Starts inactive, in the foreground and without focus, as a launching application.
    ApplicationLifecycle() = default;

    /// The application gained or lost the user's focus.
    void setFocused(bool focused);
    /// The window was minimised or restored.
    void setMinimized(bool minimized);
    State state() const { return state_; }

    /// Follows the application's focus and the window's minimised state for the life of window
    /// (a widget application must exist).
    static void watch(QWidget* window);

private:
    /// Posts the notifications that lead from the current state to `target`.
    void moveTo(State target);

    bool focused_ = false;            // the application has the user's focus
    bool minimized_ = false;          // the window is minimised
    State state_ = State::Inactive;   // what the last notifications said
};
