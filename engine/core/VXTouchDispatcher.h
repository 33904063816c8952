#pragma once
// Turns the GL view's touch events into calls on registered delegates: targeted handlers
// (one touch at a time, claimed in began, optionally swallowed) by ascending priority, then
// standard handlers with the touches nobody swallowed. Changes made by delegates during a
// dispatch are queued and applied when it ends.
#include "engine/core/EAGLView.h"
#include "engine/core/VXTouchHandler.h"
#include "platform/Object.h"

#include <vector>

/// The phases, as indexes of the phase table.
enum : unsigned { kVXTouchBegan = 0, kVXTouchMoved = 1, kVXTouchEnded = 2, kVXTouchCancelled = 3, kVXTouchMax = 4 };

/// One row of the phase table: the standard delegate's method, the targeted delegate's
/// method (none for began, which answers a claim) and the phase bit.
struct vxTouchHandlerHelperData {
    void (VXStandardTouchDelegate::*touchesSel)(const UITouchSet&, UIEvent*);
    void (VXTargetedTouchDelegate::*touchSel)(UITouch*, UIEvent*);
    int type;
};

class VXTouchDispatcher : public Object, public EAGLTouchDelegate {
public:
    VXTouchDispatcher();

    /// The process-wide dispatcher, made on first use; it lives as long as the process.
    static VXTouchDispatcher* sharedDispatcher();

    /// Registers delegate (retained) for single touches; during a dispatch the registration is queued.
    void addTargetedDelegate(VXTargetedTouchDelegate* delegate, int priority, bool swallowsTouches);
    /// Registers delegate (retained) for touch sets; during a dispatch the registration is queued.
    void addStandardDelegate(VXStandardTouchDelegate* delegate, int priority);
    /// Unregisters delegate once from each list; nullptr is ignored; queued during a dispatch.
    void removeDelegate(Object* delegate);
    /// Unregisters every delegate (after the current dispatch when there is one).
    void removeAllDelegates();
    /// Gives delegate's handler a new priority and sorts the lists again (after the current dispatch).
    void setPriority(int priority, Object* delegate);

    /// While off every touch event is dropped; on at creation.
    bool dispatchEvents() const { return dispatchEvents_; }
    void setDispatchEvents(bool on) { dispatchEvents_ = on; }

    void touchesBegan(const UITouchSet& touches, UIEvent* event) override;
    void touchesMoved(const UITouchSet& touches, UIEvent* event) override;
    void touchesEnded(const UITouchSet& touches, UIEvent* event) override;
    void touchesCancelled(const UITouchSet& touches, UIEvent* event) override;
    /// Dispatches one event of phase index (kVXTouchBegan ... kVXTouchCancelled).
    void touches(const UITouchSet& touches, UIEvent* event, unsigned index);

    /// The registered handlers, in the order they are offered touches.
    const std::vector<Ref<VXTargetedTouchHandler>>& targetedHandlers() const { return targetedHandlers_; }
    const std::vector<Ref<VXStandardTouchHandler>>& standardHandlers() const { return standardHandlers_; }
    /// The handler of delegate (targeted list first), or nullptr.
    VXTouchHandler* findHandler(Object* delegate) const;

private:
    struct PendingChange {
        Ref<VXTouchHandler> handlerToAdd;  // set for a queued registration
        Ref<Object> delegateToRemove;      // set for a queued removal
    };

    void addHandler(VXTouchHandler* handler);
    void forceAddHandler(VXTouchHandler* handler);
    void forceRemoveDelegate(Object* delegate);
    void forceRemoveAllDelegates();
    void rearrangeHandlers();
    void dispatchTargeted(const UITouchSet& touches, UIEvent* event, unsigned index, UITouchSet* unswallowed);
    void dispatchStandard(const UITouchSet& touches, UIEvent* event, unsigned index);
    void applyPendingChanges();

    std::vector<Ref<VXTargetedTouchHandler>> targetedHandlers_;  // ascending priority
    std::vector<Ref<VXStandardTouchHandler>> standardHandlers_;  // ascending priority
    unsigned locked_ = 0;                       // dispatches in progress (nested ones included)
    std::vector<PendingChange> pendingChanges_; // registrations and removals made during a dispatch, in order
    bool toQuit_ = false;                       // every delegate goes after the dispatch
    bool toRearrange_ = false;                  // a priority changed during the dispatch
    bool dispatchEvents_ = true;
};
