/*
 * Passes the start of a touch to the delegate, when one is set.
 */
#include "shell/views/UITouchImageView.h"

void UITouchImageView::touchesBegan(const UITouchSet&, UIEvent*) {
    if (delegate_) delegate_->touchedImageView(this);
}
