#pragma once
// The 720 x 320 landscape of one roadside stop with its stop sign. Making one starts the box's
// catalogue sync when its throttle is due.
#include "platform/ui/UIView.h"
#include "shell/screens/BoxVellStopView.h"

class BoxBackgroundView : public UIView {
public:
    /// The landscape of stop (1 or 2) with its sign for category appType, at (0, 0, 720, 320).
    BoxBackgroundView(int stop, int appType);

    BoxVellStopView* vellStop() const { return vellStop_; }

private:
    BoxVellStopView* vellStop_ = nullptr;  // held by the view tree
};
