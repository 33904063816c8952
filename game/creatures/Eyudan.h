#pragma once
// The crocodile eggs of page 9. They act when the finger comes down, in vxTouchBegan, and have
// no moved or ended step; they register swallowing touches. The first two kinds never claim a
// touch, so the same touch still reaches the creatures and the panorama behind them. The third
// claims every touch on its picture, playing or not, so a drag that starts on it never moves
// the panorama.
#include "game/Creature.h"

/// What the three kinds of egg share: the finger-down rule and a five-frame crack.
class CrocodileEgg : public Creature {
public:
    /// Outside the egg: not claimed. Inside: a tap when the egg is not playing; claimed or not
    /// as `claimsTouches` says.
    bool vxTouchBegan(UITouch* touch, UIEvent* event) override;
    /// Eggs take no part in a touch after it began.
    void vxTouchMoved(UITouch* touch, UIEvent* event) override {}
    void vxTouchEnded(UITouch* touch, UIEvent* event) override {}

protected:
    /// The egg's five frames ("eyudan1_%d.png").
    virtual std::string pattern() const = 0;
    /// Seconds the fifth frame is held.
    virtual float hold() const = 0;
    /// Whether a touch on the egg is claimed.
    virtual bool claimsTouches() const = 0;
    /// Whether the touch falls on the egg.
    virtual bool isTouchOnEgg(UITouch* touch);

    bool swallowsTouches() const override { return true; }
    /// Frame 1 of the pattern.
    std::string restImage() const override;
    /// Frames 1..5 at 0.3 s, the hold, `funND`.
    Ref<VXFiniteTimeAction> tapSequence() override;
};

/// The first kind of egg: cracks on a finger-down and lets the touch pass on.
class Eyudan1 : public CrocodileEgg {
public:
    static Ref<Eyudan1> spriteWithFile(const std::string& file) { return creatureWithFile<Eyudan1>(file); }

protected:
    std::string pattern() const override { return "eyudan1_%d.png"; }
    float hold() const override { return 0.2f; }
    bool claimsTouches() const override { return false; }
    std::string tapSound() const override { return "lihua.mp3"; }
};

/// The second kind: as the first, with its own pictures.
class Eyudan2 : public CrocodileEgg {
public:
    static Ref<Eyudan2> spriteWithFile(const std::string& file) { return creatureWithFile<Eyudan2>(file); }

protected:
    std::string pattern() const override { return "eyudan2_%d.png"; }
    float hold() const override { return 0.2f; }
    bool claimsTouches() const override { return false; }
    std::string tapSound() const override { return "lihua.mp3"; }
};

/// The third kind: anchored at its bottom centre, it claims (and swallows) every touch on its picture.
class Eyudan3 : public CrocodileEgg {
public:
    static Ref<Eyudan3> spriteWithFile(const std::string& file) { return creatureWithFile<Eyudan3>(file); }

protected:
    std::string pattern() const override { return "eyudan3_%d.png"; }
    float hold() const override { return 0.5f; }
    bool claimsTouches() const override { return true; }
    std::string tapSound() const override { return "maobaiyun.mp3"; }
    /// The picture's rectangle above the anchor point: (-w/2, 0, w, h) in node space.
    bool isTouchOnEgg(UITouch* touch) override;
};
