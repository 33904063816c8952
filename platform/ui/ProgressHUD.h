#pragma once
// The progress overlay laid over a view: a dark rounded box in the middle with a spinning wheel
// (or only a text), shown and hidden with a 0.3 s fade. By default it covers its view and
// swallows touches; with interaction off touches pass through to the views below.
#include "platform/ui/UIActivityIndicatorView.h"
#include "platform/ui/UIView.h"

#include <string>

class ProgressHUD : public UIView {
public:
    enum class Mode { Indeterminate, Text };

    /// A new overlay added on top of view and shown.
    static Ref<ProgressHUD> showHUDAddedTo(UIView* view, bool animated);
    /// Hides the topmost overlay of view; false when it has none.
    static bool hideHUDForView(UIView* view, bool animated);
    /// The topmost overlay of view, or nullptr.
    static ProgressHUD* HUDForView(UIView* view);

    explicit ProgressHUD(CGRect frame);
    ~ProgressHUD() override;

    void show(bool animated);
    void hide(bool animated);
    /// Hides after delay seconds (a pending hide is replaced).
    void hide(bool animated, double delay);
    bool isShowing() const { return showing_; }
    Mode mode() const { return mode_; }
    void setMode(Mode mode);
    const std::string& labelText() const { return text_; }
    void setLabelText(const std::string& text);
    /// Leave the view when hidden (off by default).
    void setRemoveFromSuperViewOnHide(bool remove) { removeOnHide_ = remove; }

    void drawContent(QPainter& painter) override;
    // Swallows touches while interaction is on.
    void touchesBegan(const UITouchSet&, UIEvent*) override {}
    void touchesMoved(const UITouchSet&, UIEvent*) override {}
    void touchesEnded(const UITouchSet&, UIEvent*) override {}
    void touchesCancelled(const UITouchSet&, UIEvent*) override {}

private:
    CGRect boxRect() const;

    Ref<UIActivityIndicatorView> wheel_;
    Mode mode_ = Mode::Indeterminate;
    std::string text_;
    bool removeOnHide_ = false;
    bool showing_ = false;
};
