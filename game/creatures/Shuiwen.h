#pragma once
// The water-ripple zone of page 2: a silent ripple on a tap, no idle loop.
#include "game/Creature.h"

class Shuiwen : public Creature {
public:
    /// A ripple zone showing the image file; null when it cannot be loaded.
    static Ref<Shuiwen> spriteWithFile(const std::string& file) { return creatureWithFile<Shuiwen>(file); }

protected:
    std::string restImage() const override;
    Ref<VXFiniteTimeAction> tapSequence() override;
};
