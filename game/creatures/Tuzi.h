#pragma once
// The rabbit of page 6: an idle loop, and a silent start to its tap with a sound after its
// second frame.
#include "game/Creature.h"

class Tuzi : public IdleCreature {
public:
    /// A rabbit showing the image file; null when it cannot be loaded.
    static Ref<Tuzi> spriteWithFile(const std::string& file) { return creatureWithFile<Tuzi>(file); }

    /// The mid-sequence step: plays the rabbit's sound.
    void laohuxiaoCall(Object* sender, void* data);

protected:
    std::string restImage() const override;
    Ref<VXAnimate> idleAnimation() override;
    Ref<VXFiniteTimeAction> tapSequence() override;
};
