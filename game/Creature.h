#pragma once
// The touchable creature: a sprite on a page of the play scene that plays an endless idle loop
// and reacts to a tap (a touch that begins on it and ends without moving) with a sound and a tap
// sequence: the tap animation, a hold of its last picture, `funND` (the rest picture comes back,
// the tap flag clears) and, for creatures with an idle loop, `doAnimation`. While the sequence
// runs the tap flag is set and further taps are ignored.
//
// Creatures register with the shared touch dispatcher while on stage, at priority 0 without
// swallowing, so every creature under the finger and then the panorama see the touch.
// Subclasses give their pictures, sounds and sequences; partner links are plain pointers,
// not retained, and a missing partner counts as not tapping.
#include "engine/core/VXSprite.h"
#include "engine/core/VXTouchDelegateProtocol.h"
#include "game/PageActor.h"

#include <string>

class VXAnimate;
class VXCallFuncND;
class VXFiniteTimeAction;

/// Frames first..last of a numbered picture pattern ("laohu_%d.png"), `delay` seconds each.
struct FrameClip {
    std::string pattern;  // one "%d" conversion; frames are numbered from 1
    int first = 1;        // first frame played
    int last = 0;         // last frame played
    float delay = 0;      // seconds per frame
};

class Creature : public VXSprite, public VXTargetedTouchDelegate, public PageTouchActor {
public:
    /// The superclass's entering, then `enterStage`, then registration with the touch dispatcher.
    void onEnter() override;
    /// Unregisters from the touch dispatcher, then the superclass's leaving.
    void onExit() override;

    /// Claims the touch when it falls on the picture shown now.
    bool vxTouchBegan(UITouch* touch, UIEvent* event) override;
    /// Marks the touch as a drag.
    void vxTouchMoved(UITouch* touch, UIEvent* event) override;
    /// The tap rule: ignored while tapping, while a partner taps, after a move, or without tap
    /// data; otherwise the tap is accepted. The moved mark is cleared in every case.
    void vxTouchEnded(UITouch* touch, UIEvent* event) override;

    /// The reset step at the end of a tap sequence: the rest picture's texture comes back (the
    /// texture rectangle is kept) and the tap flag clears.
    virtual void funND(Object* sender, void* data);

    /// The tap flag: set while a tap sequence runs.
    bool isTouch() const { return isTouch_; }
    void setIsTouch(bool touching) { isTouch_ = touching; }
    void setTouchNO() override { isTouch_ = false; }
    /// Set while the claimed touch has moved.
    bool hasMoved() const { return hasMoved_; }

    /// Frame i of a pattern ("gzhu%d.png", 3 gives "gzhu3.png"), named as FrameUtil::frameName names it.
    static std::string frameName(const std::string& pattern, int i);

protected:
    /// The picture the creature rests on, which `funND` shows again.
    virtual std::string restImage() const = 0;
    /// The tap sequence to run when a tap is accepted; null runs nothing.
    virtual Ref<VXFiniteTimeAction> tapSequence() = 0;
    /// The sound played when a tap is accepted; "" plays none.
    virtual std::string tapSound() const { return ""; }
    /// Whether the touch registration swallows touches.
    virtual bool swallowsTouches() const { return false; }

    /// The entering steps between the superclass's and the registration: clears the tap flag.
    virtual void enterStage();
    /// Tap rule, step 2: whether a partner's tap flag blocks the tap (none by default).
    virtual bool partnerIsTapping() const { return false; }
    /// Tap rule, step 4: whether the creature has a tap to play.
    virtual bool hasTapData() const { return true; }
    /// Tap rule, step 5: sets the tap flag, stops the tapped node's actions, `tapStarted`, plays
    /// `tapSound` and runs `tapSequence` on the tapped node.
    virtual void acceptTap();
    /// The node the tap sequence runs on: the creature itself by default.
    virtual VXNode* tappedNode() { return this; }
    /// Called by `acceptTap` after the actions stopped (idle creatures set their idle flag).
    virtual void tapStarted() {}

    /// The standard hit test: the touch falls on the picture shown now, centred on the anchor point.
    bool isTouchOnPicture(UITouch* touch);
    /// Plays frames first..last of the clip, putting back the picture shown before when it ends.
    static Ref<VXAnimate> play(const FrameClip& clip);
    /// Shows the clip's last frame for `seconds`.
    static Ref<VXAnimate> holdLast(const FrameClip& clip, float seconds);
    /// The common tap sequence without an idle loop: the clip, a hold of its last frame, `funND`.
    Ref<VXFiniteTimeAction> tapAndReset(const FrameClip& clip, float hold);
    /// A sequence step calling `funND` on this creature.
    Ref<VXCallFuncND> callFunND();
    /// A sequence step calling `selector` on this creature with no data.
    Ref<VXCallFuncND> call(SEL_CallFuncND selector);
    /// Asks the game's sound service to play an effect.
    static void playSound(const std::string& fileName);

private:
    bool isTouch_ = false;   // tap flag
    bool hasMoved_ = false;  // the claimed touch moved
};

/// A new creature of class T showing a whole image file; null when the picture cannot be loaded.
template <class T>
Ref<T> creatureWithFile(const std::string& file) {
    Ref<T> creature = makeRef<T>();
    return creature->initWithFile(file) ? creature : nullptr;
}

/// A creature with an idle loop: the page interface's start and idle flag besides the tap flag.
class IdleCreature : public Creature, public PageIdleActor {
public:
    /// Sets the idle flag and runs the idle animation forever; a loop already running is not
    /// stopped, so callers check `getIsani` first.
    void doAnimation() override;
    bool getIsani() const override { return isani_; }
    void setIsaniNO() override { isani_ = false; }

protected:
    /// One cycle of the idle loop.
    virtual Ref<VXAnimate> idleAnimation() = 0;
    /// Clears the tap flag, then starts the idle loop.
    void enterStage() override;
    /// Sets the idle flag: the tap sequence restarts the loop itself.
    void tapStarted() override { isani_ = true; }
    /// The common tap sequence: the clip, a hold of its last frame, `funND`, `doAnimation`.
    Ref<VXFiniteTimeAction> tapAndRestart(const FrameClip& clip, float hold);
    /// A sequence step calling `doAnimation`.
    Ref<VXCallFuncND> callDoAnimation();
    /// `doAnimation` in the shape a sequence step calls.
    void doAnimationND(Object* sender, void* data) { doAnimation(); }

private:
    bool isani_ = false;  // idle flag: the idle loop must not be started now
};
