#include "engine/core/VXActionManager.h"

#include "engine/core/VXAction.h"
#include "engine/core/VXArrayData.h"
#include "engine/core/VXScheduler.h"

#include <utility>

namespace {
VXActionManager* sharedManager_ = nullptr;  // one reference, held until the purge
}

// One target's actions. Retain and release are explicit here: the salvage paths below hold
// extra references on the action and the entry being stepped.
struct VXActionManager::_hashElement {
    uint32_t count() const { return actions ? actions->count : 0; }
    VXAction* at(uint32_t i) const { return static_cast<VXAction*>(actions->items[i]); }

    vxArray* actions = nullptr;          // retained, in the order added; null until the first action
    Object* target = nullptr;            // retained; also the key
    uint32_t actionIndex = 0;            // index of the action being stepped
    VXAction* currentAction = nullptr;   // the action being stepped (retained only while salvaged)
    bool currentActionSalvaged = false;  // removed during its own step; holds one extra retain
    bool paused = false;
    _hashElement* prev = nullptr;        // insertion order
    _hashElement* next = nullptr;
};

VXActionManager* VXActionManager::sharedManager() {
    if (!sharedManager_) sharedManager_ = create<VXActionManager>(&VXActionManager::init).detach();
    return sharedManager_;
}

void VXActionManager::purgeSharedManager() {
    VXActionManager* manager = std::exchange(sharedManager_, nullptr);
    if (!manager) return;
    // After the director's end this is a fresh scheduler, which has nothing to remove.
    VXScheduler::sharedScheduler()->unscheduleUpdateForTarget(manager);
    manager->release();
}

bool VXActionManager::init() {
    VXScheduler::sharedScheduler()->scheduleUpdateForTarget(this, 0, false);
    return true;
}

VXActionManager::~VXActionManager() {
    if (sharedManager_ == this) sharedManager_ = nullptr;
    removeAllActions();
}

void VXActionManager::addAction(VXAction* action, Object* target, bool paused) {
    if (!action || !target) return;
    Ref<VXAction> keepAction(action);  // alive through its start, whatever the start removes
    Ref<Object> keepTarget(target);
    _hashElement* element = findElement(target);
    if (!element) element = addElement(target, paused);
    actionAllocWithHashElement(element);
    vxArrayAppendObject(element->actions, action);
    action->startWithTarget(target);
}

void VXActionManager::removeAllActions() {
    for (_hashElement* element = targets; element;) {
        _hashElement* next = element->next;
        removeAllActionsFromTarget(element->target);
        element = next;
    }
}

void VXActionManager::removeAllActionsFromTarget(Object* target) {
    if (!target) return;
    _hashElement* element = findElement(target);
    if (!element) return;
    if (element->currentAction && !element->currentActionSalvaged &&
        vxArrayContainsObject(element->actions, element->currentAction)) {
        element->currentAction->retain();
        element->currentActionSalvaged = true;
    }
    // The entry's list is gone before any release can call back in; the index is left as it is.
    vxArray* removed = std::exchange(element->actions, nullptr);
    if (element == currentTarget) {
        currentTargetSalvaged = true;
    } else {
        deleteHashElement(element);
    }
    vxArrayFree(removed);  // releases from the last to the first
}

void VXActionManager::removeAction(VXAction* action) {
    if (!action) return;
    _hashElement* element = findElement(action->originalTarget());
    if (!element) return;
    if (!element->actions) return;
    uint32_t index = vxArrayGetIndexOfObject(element->actions, action);
    if (index != NSNotFound) removeActionAtIndex(index, element);
}

void VXActionManager::removeActionByTag(int32_t tag, Object* target) {
    _hashElement* element = findElement(target);
    if (!element) return;
    for (uint32_t i = 0; i < element->count(); ++i) {
        if (element->at(i)->tag() == tag && element->at(i)->originalTarget() == target) {
            removeActionAtIndex(i, element);
            return;
        }
    }
}

VXAction* VXActionManager::getActionByTag(int32_t tag, Object* target) const {
    _hashElement* element = findElement(target);
    if (!element) return nullptr;
    for (uint32_t i = 0; i < element->count(); ++i) {
        if (element->at(i)->tag() == tag) return element->at(i);
    }
    return nullptr;
}

uint32_t VXActionManager::numberOfRunningActionsInTarget(Object* target) const {
    _hashElement* element = findElement(target);
    return element ? element->count() : 0;
}

void VXActionManager::pauseTarget(Object* target) {
    if (_hashElement* element = findElement(target)) element->paused = true;
}

void VXActionManager::resumeTarget(Object* target) {
    if (_hashElement* element = findElement(target)) element->paused = false;
}

void VXActionManager::update(float dt) {
    Ref<VXActionManager> keepSelf(this);  // a callback may purge the shared manager
    for (_hashElement* element = targets; element;) {
        currentTarget = element;
        currentTargetSalvaged = false;
        if (!element->paused) stepElement(element, dt);
        // Only now: entries deleted during the step are no longer linked.
        _hashElement* next = element->next;
        if (currentTargetSalvaged && element->count() == 0) deleteHashElement(element);
        element = next;
    }
    currentTarget = nullptr;
}

void VXActionManager::stepElement(_hashElement* element, float dt) {
    // The length is re-read before each pass: actions added to this target during the walk run now.
    for (element->actionIndex = 0; element->actionIndex < element->count(); ++element->actionIndex) {
        VXAction* action = element->at(element->actionIndex);
        element->currentAction = action;
        element->currentActionSalvaged = false;
        action->step(dt);
        if (element->currentActionSalvaged) {
            action->release();  // it was removed during its step: drop the salvage retain
        } else if (action->isDone()) {
            action->stop();
            element->currentAction = nullptr;
            if (element->currentActionSalvaged) {
                action->release();  // it removed itself while stopping
            } else {
                removeAction(action);
            }
        }
        element->currentAction = nullptr;
    }
}

VXActionManager::_hashElement* VXActionManager::findElement(Object* target) const {
    if (!target) return nullptr;
    auto it = index_.find(target);
    return it == index_.end() ? nullptr : it->second;
}

VXActionManager::_hashElement* VXActionManager::addElement(Object* target, bool paused) {
    auto* element = new _hashElement;
    element->paused = paused;
    element->target = target;
    target->retain();
    element->prev = lastTarget_;
    if (lastTarget_) lastTarget_->next = element;
    else targets = element;
    lastTarget_ = element;
    index_.emplace(target, element);
    return element;
}

void VXActionManager::deleteHashElement(_hashElement* element) {
    if (element->prev) element->prev->next = element->next;
    else targets = element->next;
    if (element->next) element->next->prev = element->prev;
    else lastTarget_ = element->prev;
    index_.erase(element->target);
    vxArray* actions = element->actions;
    Object* target = element->target;
    delete element;
    vxArrayFree(actions);
    target->release();
}

void VXActionManager::actionAllocWithHashElement(_hashElement* element) {
    if (!element->actions) element->actions = vxArrayNew(4);
    else if (element->actions->count == element->actions->capacity) vxArrayDoubleCapacity(element->actions);
}

void VXActionManager::removeActionAtIndex(uint32_t index, _hashElement* element) {
    VXAction* action = element->at(index);
    if (action == element->currentAction && !element->currentActionSalvaged) {
        action->retain();
        element->currentActionSalvaged = true;
    }
    action->retain();  // held until the bookkeeping below is done
    vxArrayRemoveObjectAtIndex(element->actions, index);
    // The stepping loop increments after each pass; it goes on with the action moved into this slot.
    // At index 0 the unsigned index wraps and the increment brings it back to 0.
    if (element->actionIndex >= index) --element->actionIndex;
    if (element->count() == 0) {
        if (element == currentTarget) currentTargetSalvaged = true;
        else deleteHashElement(element);
    }
    action->release();
}
