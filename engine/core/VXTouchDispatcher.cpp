/*
 * Keeps two priority-ordered lists of handlers and feeds each touch event through them: targeted
 * handlers one touch at a time first, then standard handlers with whatever set is left. While an
 * event is being dispatched locked_ is above zero, so additions, removals, priority changes and
 * remove-all are only recorded, and the outermost dispatch applies them as it returns. Removals
 * move handlers out of their list into locals before the last reference goes, so a delegate
 * destroyed on release meets lists that are already consistent.
 */
#include "engine/core/VXTouchDispatcher.h"

#include <algorithm>
#include <optional>

namespace {
// Indexed by phase, so the rows must stay in kVXTouchBegan...kVXTouchCancelled order; began has no
// targeted method because vxTouchBegan answers a claim and is called directly.
const vxTouchHandlerHelperData handlerHelperData[kVXTouchMax] = {
    {&VXStandardTouchDelegate::vxTouchesBegan, nullptr, kVXTouchSelectorBeganBit},
    {&VXStandardTouchDelegate::vxTouchesMoved, &VXTargetedTouchDelegate::vxTouchMoved, kVXTouchSelectorMovedBit},
    {&VXStandardTouchDelegate::vxTouchesEnded, &VXTargetedTouchDelegate::vxTouchEnded, kVXTouchSelectorEndedBit},
    {&VXStandardTouchDelegate::vxTouchesCancelled, &VXTargetedTouchDelegate::vxTouchCancelled,
     kVXTouchSelectorCancelledBit},
};

/// Inserts handler after every handler of lower priority: first among its equals.
template <class H>
void insertByPriority(std::vector<Ref<H>>& list, H* handler) {
    // Counting the handlers of lower priority gives the insertion index, which relies on the list
    // already being sorted. Example: with priorities 0, 0, 5, a new handler at 0 counts 0 and goes
    // ahead of both existing 0s; a new 5 counts 2 and goes ahead of the existing 5.
    auto lower = std::count_if(list.begin(), list.end(), [&](const Ref<H>& h) { return h->priority() < handler->priority(); });
    list.insert(list.begin() + lower, Ref<H>(handler));
}

/// Takes the first handler of delegate out of list; answers it so it is released after the list is consistent.
template <class H>
Ref<H> takeHandler(std::vector<Ref<H>>& list, Object* delegate) {
    // Only the first match is taken; a delegate registered twice in one list keeps its other
    // handler.
    auto it = std::find_if(list.begin(), list.end(), [&](const Ref<H>& h) { return h->delegate() == delegate; });
    if (it == list.end()) return nullptr;
    Ref<H> taken = std::move(*it);
    list.erase(it);
    return taken;
}

// Stable, so handlers of equal priority keep their present relative order after a priority change.
template <class H>
void sortByPriority(std::vector<Ref<H>>& list) {
    std::stable_sort(list.begin(), list.end(), [](const Ref<H>& a, const Ref<H>& b) { return a->priority() < b->priority(); });
}
}  // namespace

VXTouchDispatcher::VXTouchDispatcher() {
    targetedHandlers_.reserve(8);
    standardHandlers_.reserve(4);
    pendingChanges_.reserve(8);
}

VXTouchDispatcher* VXTouchDispatcher::sharedDispatcher() {
    // The detached reference keeps the dispatcher alive, and the function-local static creates it
    // on the first call only.
    static VXTouchDispatcher* shared = makeRef<VXTouchDispatcher>().detach();
    return shared;
}

void VXTouchDispatcher::addTargetedDelegate(VXTargetedTouchDelegate* delegate, int priority, bool swallowsTouches) {
    // Nothing is registered when the factory answers null, as it does for a delegate that is not
    // an Object or not a targeted delegate.
    Ref<VXTargetedTouchHandler> handler = VXTargetedTouchHandler::handlerWithDelegate(delegate, priority, swallowsTouches);
    if (handler) addHandler(handler);
}

void VXTouchDispatcher::addStandardDelegate(VXStandardTouchDelegate* delegate, int priority) {
    Ref<VXStandardTouchHandler> handler = VXStandardTouchHandler::handlerWithDelegate(delegate, priority);
    if (handler) addHandler(handler);
}

// During a dispatch the handler is queued under a Ref so it survives until applyPendingChanges
// inserts it; inserting now would shift the lists being walked by index.
void VXTouchDispatcher::addHandler(VXTouchHandler* handler) {
    if (locked_) {
        pendingChanges_.push_back({Ref<VXTouchHandler>(handler), nullptr});
        return;
    }
    forceAddHandler(handler);
}

void VXTouchDispatcher::forceAddHandler(VXTouchHandler* handler) {
    if (auto* targeted = dynamic_cast<VXTargetedTouchHandler*>(handler)) {
        insertByPriority(targetedHandlers_, targeted);
    } else if (auto* standard = dynamic_cast<VXStandardTouchHandler*>(handler)) {
        insertByPriority(standardHandlers_, standard);
    }
}

void VXTouchDispatcher::removeDelegate(Object* delegate) {
    if (!delegate) return;
    if (locked_) {
        // Queued in order with any queued additions, and retained by the queue until it runs.
        pendingChanges_.push_back({nullptr, Ref<Object>(delegate)});
        return;
    }
    forceRemoveDelegate(delegate);
}

void VXTouchDispatcher::forceRemoveDelegate(Object* delegate) {
    // Both taken handlers live until the function returns, so a delegate released here is
    // destroyed only after both lists are updated.
    Ref<VXTargetedTouchHandler> targeted = takeHandler(targetedHandlers_, delegate);
    Ref<VXStandardTouchHandler> standard = takeHandler(standardHandlers_, delegate);
}

void VXTouchDispatcher::removeAllDelegates() {
    if (locked_) {
        // Queued additions still run before this takes effect, so delegates registered during the
        // same dispatch are dropped as well.
        toQuit_ = true;
        return;
    }
    forceRemoveAllDelegates();
}

void VXTouchDispatcher::forceRemoveAllDelegates() {
    // Released after both lists are empty: a delegate's destructor may call back in.
    std::vector<Ref<VXTargetedTouchHandler>> targeted;
    std::vector<Ref<VXStandardTouchHandler>> standard;
    targeted.swap(targetedHandlers_);
    standard.swap(standardHandlers_);
}

VXTouchHandler* VXTouchDispatcher::findHandler(Object* delegate) const {
    for (const auto& h : targetedHandlers_) {
        if (h->delegate() == delegate) return h.get();
    }
    for (const auto& h : standardHandlers_) {
        if (h->delegate() == delegate) return h.get();
    }
    return nullptr;
}

void VXTouchDispatcher::setPriority(int priority, Object* delegate) {
    // Only the first handler found changes: the targeted one when the delegate is in both lists.
    VXTouchHandler* handler = findHandler(delegate);
    if (!handler) return;
    handler->setPriority(priority);
    if (locked_) {
        toRearrange_ = true;  // the lists are being walked: sorting now would skip or repeat handlers
        return;
    }
    rearrangeHandlers();
}

void VXTouchDispatcher::rearrangeHandlers() {
    sortByPriority(targetedHandlers_);
    sortByPriority(standardHandlers_);
}

void VXTouchDispatcher::touchesBegan(const UITouchSet& touches, UIEvent* event) {
    if (dispatchEvents_) this->touches(touches, event, kVXTouchBegan);
}

void VXTouchDispatcher::touchesMoved(const UITouchSet& touches, UIEvent* event) {
    if (dispatchEvents_) this->touches(touches, event, kVXTouchMoved);
}

void VXTouchDispatcher::touchesEnded(const UITouchSet& touches, UIEvent* event) {
    if (dispatchEvents_) this->touches(touches, event, kVXTouchEnded);
}

void VXTouchDispatcher::touchesCancelled(const UITouchSet& touches, UIEvent* event) {
    if (dispatchEvents_) this->touches(touches, event, kVXTouchCancelled);
}

void VXTouchDispatcher::touches(const UITouchSet& touches, UIEvent* event, unsigned index) {
    // An index outside the phase table is ignored.
    if (index >= kVXTouchMax) return;
    // A delegate may unregister everything or drop the last outside reference during its call;
    // these Refs keep the dispatcher and the event alive until the lock is released and the
    // pending changes have run.
    Ref<VXTouchDispatcher> keepAlive(this);
    Ref<UIEvent> keepEvent(event);
    // A counter, not a flag, so a dispatch started from inside a delegate keeps the lists locked
    // until the outer one finishes.
    ++locked_;
    // The set standard handlers get: a copy that swallowed touches leave, when both kinds exist.
    std::optional<UITouchSet> unswallowed;
    // With only one kind registered no copy is made: nobody needs a record of what was swallowed.
    if (!targetedHandlers_.empty() && !standardHandlers_.empty()) unswallowed = touches;

    if (!targetedHandlers_.empty()) dispatchTargeted(touches, event, index, unswallowed ? &*unswallowed : nullptr);
    const UITouchSet& forStandard = unswallowed ? *unswallowed : touches;
    // Standard handlers are skipped when swallowing removed every touch.
    if (!standardHandlers_.empty() && !forStandard.empty()) dispatchStandard(forStandard, event, index);

    unswallowed.reset();
    // Only the outermost dispatch applies the queued changes.
    if (--locked_ == 0) applyPendingChanges();
}

void VXTouchDispatcher::dispatchTargeted(const UITouchSet& touches, UIEvent* event, unsigned index,
                                         UITouchSet* unswallowed) {
    const vxTouchHandlerHelperData& row = handlerHelperData[index];
    // Each touch is offered to the targeted handlers in ascending priority until an owner that
    // swallows stops it.
    for (const Ref<UITouch>& touch : touches) {
        // Walked by index; while locked_ is set every change to the list is queued, so indexes
        // stay valid.
        for (std::size_t i = 0; i < targetedHandlers_.size(); ++i) {
            Ref<VXTargetedTouchHandler> handler = targetedHandlers_[i];  // kept alive during its call
            Ref<Object> delegate = handler->delegate();
            VXTargetedTouchDelegate* target = handler->targetedDelegate();
            if (!target) continue;
            bool owns = false;
            // In began every handler is asked and may claim the touch; in later phases only
            // handlers that claimed it are called, and only when their phase bit is set.
            if (index == kVXTouchBegan) {
                owns = target->vxTouchBegan(touch, event);
                if (owns) handler->claimedTouches().addObject(touch);
            } else if (handler->claimedTouches().containsObject(touch)) {
                owns = true;
                if (handler->enabledSelectors() & row.type) (target->*row.touchSel)(touch, event);
                // Ended and cancelled drop the claim, so the set keeps only touches still in
                // progress.
                if (index == kVXTouchEnded || index == kVXTouchCancelled) handler->claimedTouches().removeObject(touch);
            }
            // An owner that swallows ends the touch's path here: lower-ranked targeted handlers
            // and the standard handlers never see it. An owner that doesn't swallow lets it go on.
            if (owns && handler->swallowsTouches()) {
                if (unswallowed) unswallowed->removeObject(touch);
                break;
            }
        }
    }
}

void VXTouchDispatcher::dispatchStandard(const UITouchSet& touches, UIEvent* event, unsigned index) {
    const vxTouchHandlerHelperData& row = handlerHelperData[index];
    for (std::size_t i = 0; i < standardHandlers_.size(); ++i) {
        Ref<VXStandardTouchHandler> handler = standardHandlers_[i];
        Ref<Object> delegate = handler->delegate();
        VXStandardTouchDelegate* target = handler->standardDelegate();
        // Every standard handler gets the same set; a cleared phase bit mutes that phase.
        if (target && (handler->enabledSelectors() & row.type)) (target->*row.touchesSel)(touches, event);
    }
}

void VXTouchDispatcher::applyPendingChanges() {
    // In the order they were asked for, so a delegate added and removed again in one event
    // ends up unregistered, and one removed and added again ends up registered once.
    std::vector<PendingChange> changes;
    // Swapped out so the walk is over a local; with locked_ at zero the forced calls act at once.
    changes.swap(pendingChanges_);
    for (PendingChange& change : changes) {
        if (change.handlerToAdd) forceAddHandler(change.handlerToAdd);
        if (change.delegateToRemove) forceRemoveDelegate(change.delegateToRemove);
    }
    // Sorting comes after the queued inserts, and remove-all comes last, so it also clears
    // handlers the queue just added.
    if (toRearrange_) {
        toRearrange_ = false;
        rearrangeHandlers();
    }
    if (toQuit_) {
        toQuit_ = false;
        forceRemoveAllDelegates();
    }
}
