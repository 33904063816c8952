#pragma once
// An image view that reports a touch beginning on it to its delegate. Like every image view it
// takes touches only once user interaction is enabled on it.
#include "platform/ui/UIImageView.h"

class UITouchImageView;

/// Receives the taps of a UITouchImageView.
class UITouchDelegate {
public:
    virtual ~UITouchDelegate() = default;
    /// A touch began on imageView.
    virtual void touchedImageView(UITouchImageView* imageView) = 0;
};

class UITouchImageView : public UIImageView {
public:
    using UIImageView::UIImageView;

    UITouchDelegate* delegate() const { return delegate_; }
    void setDelegate(UITouchDelegate* delegate) { delegate_ = delegate; }

    /// Sends touchedImageView: with this view to the delegate.
    void touchesBegan(const UITouchSet& touches, UIEvent* event) override;

private:
    UITouchDelegate* delegate_ = nullptr;  // not retained
};
