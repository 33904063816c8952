#pragma once
// The page interface between the play scene and the children of its page layers. When a page
// enters the view the scene starts the idle loops of its children; when it leaves, the scene
// stops their actions and clears their tap and idle flags. A child answers an operation when it
// derives from the interface holding it (the scene asks with dynamic_cast); plain sprites, effect
// sprites and props answer neither.

/// A child whose tap in progress can be cut short: creatures and words.
class PageTouchActor {
public:
    /// Clears the tap flag, so the next tap is accepted.
    virtual void setTouchNO() = 0;

protected:
    virtual ~PageTouchActor() = default;
};

/// A child with an endless idle loop.
class PageIdleActor {
public:
    /// Starts the idle loop and sets the idle flag; it does not stop a loop already running, so
    /// callers check getIsani first (or call it only after stopping the child's actions).
    virtual void doAnimation() = 0;
    /// The idle flag: true while the idle loop runs or a tap sequence will restart it.
    virtual bool getIsani() const = 0;
    /// Clears the idle flag (after the scene stopped the child's actions).
    virtual void setIsaniNO() = 0;

protected:
    virtual ~PageIdleActor() = default;
};
