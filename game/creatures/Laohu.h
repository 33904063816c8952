#pragma once
// The tiger of page 10: an idle loop, and a tap in two parts with a second sound between them.
#include "game/Creature.h"

class Laohu : public IdleCreature {
public:
    /// A tiger showing the image file; null when it cannot be loaded.
    static Ref<Laohu> spriteWithFile(const std::string& file) { return creatureWithFile<Laohu>(file); }

    /// The mid-sequence step: plays the tiger's laugh.
    void laohuxiaoCall(Object* sender, void* data);

protected:
    std::string restImage() const override;
    std::string tapSound() const override;
    Ref<VXAnimate> idleAnimation() override;
    Ref<VXFiniteTimeAction> tapSequence() override;
};
