#pragma once
// The backdrop of the shelf's detail panel: it swallows every touch, so nothing behind the panel
// reacts while it is open.
#include "platform/ui/UIView.h"

class AppDetailView : public UIView {
public:
    using UIView::UIView;
    void touchesBegan(const UITouchSet&, UIEvent*) override {}
    void touchesMoved(const UITouchSet&, UIEvent*) override {}
    void touchesEnded(const UITouchSet&, UIEvent*) override {}
    void touchesCancelled(const UITouchSet&, UIEvent*) override {}
};
