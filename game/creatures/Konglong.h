#pragma once
// The dinosaur and the dinosaur eggs of page 11: each tap picks one of two animations at random
// (an odd or even uniform 32-bit number), with the same sound for both.
#include "game/Creature.h"

/// The dinosaur: an idle loop and two tap animations.
class Konglong : public IdleCreature {
public:
    /// A dinosaur showing the image file; null when it cannot be loaded.
    static Ref<Konglong> spriteWithFile(const std::string& file) { return creatureWithFile<Konglong>(file); }

protected:
    std::string restImage() const override;
    std::string tapSound() const override;
    /// Starts the idle loop, then clears the tap flag.
    void enterStage() override;
    Ref<VXAnimate> idleAnimation() override;
    /// Draws a random number and plays the variant of its parity.
    Ref<VXFiniteTimeAction> tapSequence() override;
};

/// A dinosaur egg: no idle loop; each egg hatches one of two ways on its own draw.
class Konglongdan : public Creature {
public:
    /// An egg showing the image file; null when it cannot be loaded.
    static Ref<Konglongdan> spriteWithFile(const std::string& file) { return creatureWithFile<Konglongdan>(file); }

protected:
    std::string restImage() const override;
    std::string tapSound() const override;
    /// Draws a random number and plays the variant of its parity.
    Ref<VXFiniteTimeAction> tapSequence() override;
};
