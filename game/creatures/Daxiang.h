#pragma once
// The elephant: a tap raises its trunk and sprays water; the spray and the ripple where the
// water lands are short-lived prop sprites on its page layer (tags 4001 and 4002).
#include "game/Creature.h"

class Daxiang : public IdleCreature {
public:
    static constexpr int kSprayTag = 4001;
    static constexpr int kRippleTag = 4002;

    /// An elephant showing the file ("daxiang1.png"); null when the file cannot be loaded.
    static Ref<Daxiang> spriteWithFile(const std::string& file);

    /// The spray step: adds the spray and the ripple to the page layer and plays the spray sound.
    void penshuisheng(Object* sender, void* data);
    /// Removes the node it is given from its parent, with cleanup.
    void penshuiNd(Object* node, void* data);

protected:
    std::string restImage() const override;
    Ref<VXAnimate> idleAnimation() override;
    Ref<VXFiniteTimeAction> tapSequence() override;

private:
    void addProp(const std::string& pattern, int frames, float delay, CGPoint design, int tag);
};
