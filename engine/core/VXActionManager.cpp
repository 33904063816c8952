#include "engine/core/VXActionManager.h"

#include "engine/core/VXAction.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace {
VXActionManager* sharedManager_ = nullptr;  // one reference, held until the purge
}

// One target's actions. Retain and release are explicit here: the salvage paths below hold
// extra references on the action and the entry being stepped.
struct VXActionManager::_hashElement {
    std::vector<VXAction*> actions;      // retained, in the order added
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
    if (manager) manager->release();
}

bool VXActionManager::init() { return true; }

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
    action->retain();
    element->actions.push_back(action);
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
    auto& list = element->actions;
    if (element->currentAction && !element->currentActionSalvaged &&
        std::find(list.begin(), list.end(), element->currentAction) != list.end()) {
        element->currentAction->retain();
        element->currentActionSalvaged = true;
    }
    std::vector<VXAction*> removed;
    removed.swap(list);  // the list is empty before any release can call back in
    if (element == currentTarget) {
        currentTargetSalvaged = true;
    } else {
        deleteHashElement(element);
    }
    for (auto it = removed.rbegin(); it != removed.rend(); ++it) (*it)->release();
}

void VXActionManager::removeAction(VXAction* action) {
    if (!action) return;
    _hashElement* element = findElement(action->originalTarget());
    if (!element) return;
    auto& list = element->actions;
    auto it = std::find(list.begin(), list.end(), action);
    if (it != list.end()) removeActionAtIndex(static_cast<uint32_t>(it - list.begin()), element);
}

void VXActionManager::removeActionByTag(int32_t tag, Object* target) {
    _hashElement* element = findElement(target);
    if (!element) return;
    auto& list = element->actions;
    for (uint32_t i = 0; i < list.size(); ++i) {
        if (list[i]->tag() == tag && list[i]->originalTarget() == target) {
            removeActionAtIndex(i, element);
            return;
        }
    }
}

VXAction* VXActionManager::getActionByTag(int32_t tag, Object* target) const {
    _hashElement* element = findElement(target);
    if (!element) return nullptr;
    for (VXAction* action : element->actions) {
        if (action->tag() == tag) return action;
    }
    return nullptr;
}

uint32_t VXActionManager::numberOfRunningActionsInTarget(Object* target) const {
    _hashElement* element = findElement(target);
    return element ? static_cast<uint32_t>(element->actions.size()) : 0;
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
        if (currentTargetSalvaged && element->actions.empty()) deleteHashElement(element);
        element = next;
    }
    currentTarget = nullptr;
}

void VXActionManager::stepElement(_hashElement* element, float dt) {
    // The length is re-read before each pass: actions added to this target during the walk run now.
    for (element->actionIndex = 0; element->actionIndex < element->actions.size(); ++element->actionIndex) {
        VXAction* action = element->actions[element->actionIndex];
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
    std::vector<VXAction*> actions = std::move(element->actions);
    Object* target = element->target;
    delete element;
    for (auto it = actions.rbegin(); it != actions.rend(); ++it) (*it)->release();
    target->release();
}

void VXActionManager::actionAllocWithHashElement(_hashElement* element) {
    auto& list = element->actions;
    if (list.capacity() == 0) list.reserve(4);
    else if (list.size() == list.capacity()) list.reserve(list.capacity() * 2);
}

void VXActionManager::removeActionAtIndex(uint32_t index, _hashElement* element) {
    VXAction* action = element->actions[index];
    if (action == element->currentAction && !element->currentActionSalvaged) {
        action->retain();
        element->currentActionSalvaged = true;
    }
    element->actions.erase(element->actions.begin() + index);
    // The stepping loop increments after each pass; it goes on with the action moved into this slot.
    // At index 0 the unsigned index wraps and the increment brings it back to 0.
    if (element->actionIndex >= index) --element->actionIndex;
    if (element->actions.empty()) {
        if (element == currentTarget) currentTargetSalvaged = true;
        else deleteHashElement(element);
    }
    action->release();
}
