#pragma once
// A spinning wheel of twelve spokes that turns while animating (a step every 1/12 s on the main
// loop) and is hidden while stopped unless told otherwise.
#include "platform/ui/UIView.h"

#include <cstdint>

enum class UIActivityIndicatorViewStyle { WhiteLarge = 0, White = 1, Gray = 2 };

class UIActivityIndicatorView : public UIView {
public:
    /// A 20 x 20 wheel (37 x 37 for the large style), stopped.
    explicit UIActivityIndicatorView(UIActivityIndicatorViewStyle style);
    ~UIActivityIndicatorView() override;

    void startAnimating();
    void stopAnimating();
    bool isAnimating() const { return timer_ != 0; }
    bool hidesWhenStopped() const { return hidesWhenStopped_; }
    void setHidesWhenStopped(bool hides);

    void drawContent(QPainter& painter) override;

private:
    UIActivityIndicatorViewStyle style_;
    bool hidesWhenStopped_ = true;
    uint64_t timer_ = 0;  // the step timer while animating
    int step_ = 0;        // the brightest spoke
};
