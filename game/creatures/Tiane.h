#pragma once
// The swan: keeps a hidden star child (tag 1000); a tap shows it at one of four places, chosen
// at random together with the swan's final pose.
#include "game/Creature.h"

class Tiane : public IdleCreature {
public:
    static constexpr int kStarTag = 1000;

    /// A swan showing the file ("e1.png"); null when the file cannot be loaded.
    static Ref<Tiane> spriteWithFile(const std::string& file);

    /// Shows the star.
    void xingxingCall(Object* sender, void* data);
    /// Hides the star, then the common reset.
    void funND(Object* sender, void* data) override;

protected:
    std::string restImage() const override;
    std::string tapSound() const override;
    Ref<VXAnimate> idleAnimation() override;
    /// Clears the tap flag, starts the idle loop and adds the hidden star (once: a swan that
    /// enters again keeps its star).
    void enterStage() override;
    /// Places the star and builds the pose drawn together with it.
    Ref<VXFiniteTimeAction> tapSequence() override;

private:
    VXNode* star() const { return getChildByTag(kStarTag); }
};
