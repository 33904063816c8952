#pragma once
// The hot zone over the camel's head on page 12: its tap makes the camel (a plain sprite) drink.
#include "game/Creature.h"

class Luotuodianji : public Creature {
public:
    /// A zone showing the image file ("dianji.png"); null when it cannot be loaded.
    static Ref<Luotuodianji> spriteWithFile(const std::string& file) { return creatureWithFile<Luotuodianji>(file); }

    /// The camel sprite (not retained; without one the zone ignores taps).
    VXSprite* luotuo() const { return luotuo_; }
    void setLuotuo(VXSprite* camel) { luotuo_ = camel; }

    /// The mid-sequence step: the slurping sound as the camel reaches the water.
    void heshuisheng(Object* sender, void* data);
    /// The end of the drink: the camel shows "luotuo1.png" again and the zone takes taps again.
    void funND(Object* sender, void* data) override;

protected:
    std::string restImage() const override;
    bool hasTapData() const override { return luotuo_ != nullptr; }
    VXNode* tappedNode() override { return luotuo_; }
    Ref<VXFiniteTimeAction> tapSequence() override;

private:
    VXSprite* luotuo_ = nullptr;  // not retained
};
