#pragma once
// The base of everything that takes touches: views, view controllers and the window. A
// touch that a responder does not handle goes on to its next responder: a view's next is its
// view controller when it is one's view, else its superview; a controller's next is its
// view's superview. Overriding a touch operation with nothing stops the chain there.
#include "platform/Object.h"
#include "platform/UITouch.h"

class UIResponder : public Object {
public:
    /// The responder that unhandled touches go to next, or nullptr at the end of the chain.
    virtual UIResponder* nextResponder() const { return nullptr; }

    /// Touches began on this responder; the default passes them to the next responder.
    virtual void touchesBegan(const UITouchSet& touches, UIEvent* event);
    /// Touches moved; the default passes them on.
    virtual void touchesMoved(const UITouchSet& touches, UIEvent* event);
    /// Touches lifted; the default passes them on.
    virtual void touchesEnded(const UITouchSet& touches, UIEvent* event);
    /// Touches were taken away (another view took them over); the default passes them on.
    virtual void touchesCancelled(const UITouchSet& touches, UIEvent* event);

    /// Gives up the keyboard focus; answers true (text inputs override it).
    virtual bool resignFirstResponder() { return true; }
};
