#pragma once
// The hippo of the pond page: idles, and plays its own tap unless its frog is jumping. The frog
// also makes it react, over its idle loop, when it reaches the middle of a jump.
#include "game/Creature.h"

class Qingwa;

class Hema : public IdleCreature {
public:
    /// A hippo showing the file ("hema1.png"); null when the file cannot be loaded.
    static Ref<Hema> spriteWithFile(const std::string& file);

    /// The frog, not retained; without it the hippo refuses every tap.
    Qingwa* qw() const { return qw_; }
    void setQw(Qingwa* frog) { qw_ = frog; }

    /// The reaction to the frog's jump: the reaction frames over the idle loop, flags untouched.
    void react();

protected:
    std::string restImage() const override;
    std::string tapSound() const override;
    Ref<VXAnimate> idleAnimation() override;
    Ref<VXFiniteTimeAction> tapSequence() override;
    /// Blocks the tap while the frog jumps, and always when there is no frog.
    bool partnerIsTapping() const override;

private:
    Qingwa* qw_ = nullptr;  // the frog; not retained
};
