#pragma once
// Runs every action: one entry per target holding its actions, stepped once per frame.
#include "platform/Object.h"

#include <cstdint>
#include <unordered_map>

class VXAction;

/// The process-wide runner of actions. Nodes forward runAction, stopAllActions and the other
/// action operations here with themselves as the target. Actions may add and remove actions
/// (their own, their node's, other nodes') while the manager steps them.
class VXActionManager : public Object {
public:
    /// The shared manager, made (and scheduled for per-frame updates) on first use.
    static VXActionManager* sharedManager();
    /// Unschedules and releases the shared manager; the next sharedManager() makes a new one.
    static void purgeSharedManager();

    /// Schedules update() on the shared scheduler at priority 0.
    bool init();
    ~VXActionManager() override;

    /// Appends the action to the target's list (retaining both) and starts it on the target.
    /// A new entry takes the paused flag; an existing entry keeps its own. Null is ignored.
    void addAction(VXAction* action, Object* target, bool paused);
    /// Removes every action of every target, without stopping them.
    void removeAllActions();
    /// Removes (without stopping) every action of the target; null does nothing.
    void removeAllActionsFromTarget(Object* target);
    /// Removes (without stopping) the action from its original target's list; null does nothing.
    void removeAction(VXAction* action);
    /// Removes the target's first action with the tag; nothing when there is none.
    void removeActionByTag(int32_t tag, Object* target);
    /// The target's first action with the tag, or null.
    VXAction* getActionByTag(int32_t tag, Object* target) const;
    /// How many actions the target has in its list.
    uint32_t numberOfRunningActionsInTarget(Object* target) const;
    /// Stops stepping the target's actions; nothing when the target has no entry.
    void pauseTarget(Object* target);
    /// Steps the target's actions again; nothing when the target has no entry.
    void resumeTarget(Object* target);

    /// Steps every action of every unpaused target once, removing those that finish.
    void update(float dt);

private:
    struct _hashElement;

    _hashElement* findElement(Object* target) const;
    _hashElement* addElement(Object* target, bool paused);
    void deleteHashElement(_hashElement* element);
    void actionAllocWithHashElement(_hashElement* element);
    void removeActionAtIndex(uint32_t index, _hashElement* element);
    void stepElement(_hashElement* element, float dt);

    _hashElement* targets = nullptr;        // first entry in insertion order; null when none
    _hashElement* lastTarget_ = nullptr;    // last entry, where new ones are linked
    std::unordered_map<Object*, _hashElement*> index_;  // lookup by the target's full address
    _hashElement* currentTarget = nullptr;  // the entry being stepped
    bool currentTargetSalvaged = false;     // the entry being stepped must go after its step
};
