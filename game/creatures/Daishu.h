#pragma once
// The kangaroo of page 3 and the hot zone over its pouch. The kangaroo idles and answers a tap
// with one of three random actions; a tap on the pouch makes the joey peek out of it. Each
// ignores taps while the other plays.
#include "game/Creature.h"

class Koudai;

class Daishu : public IdleCreature {
public:
    /// A kangaroo showing the image file ("daishu1.png"); null when it cannot be loaded.
    static Ref<Daishu> spriteWithFile(const std::string& file) { return creatureWithFile<Daishu>(file); }

    /// The pouch zone (not retained; null for none).
    Koudai* koudai() const { return koudai_; }
    void setKoudai(Koudai* pouch) { koudai_ = pouch; }

    /// The mid-action step: the kangaroo's sound after its fourth frame.
    void chidongxi(Object* sender, void* data);

protected:
    std::string restImage() const override;
    Ref<VXAnimate> idleAnimation() override;
    bool partnerIsTapping() const override;
    /// Draws the action: "daishu1_", "daishu2_" or "daishu3_" for a random number modulo 3 of 0, 1, 2.
    Ref<VXFiniteTimeAction> tapSequence() override;

private:
    Koudai* koudai_ = nullptr;  // not retained
};

/// The zone over the kangaroo's pouch: its tap plays the joey on the kangaroo.
class Koudai : public Creature {
public:
    static Ref<Koudai> spriteWithFile(const std::string& file) { return creatureWithFile<Koudai>(file); }

    /// The kangaroo the zone drives (not retained; without one the zone ignores taps).
    Daishu* ds() const { return ds_; }
    void setDs(Daishu* kangaroo) { ds_ = kangaroo; }

    /// The end of the joey's sequence: the kangaroo shows its rest picture and idles again, and
    /// the zone takes taps again.
    void funND(Object* sender, void* data) override;

protected:
    std::string restImage() const override;
    std::string tapSound() const override;
    bool partnerIsTapping() const override;
    bool hasTapData() const override { return ds_ != nullptr; }
    VXNode* tappedNode() override;
    Ref<VXFiniteTimeAction> tapSequence() override;

private:
    Daishu* ds_ = nullptr;  // not retained
};
