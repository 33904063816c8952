#pragma once
// The lion: a tap drops an apple on its head (a prop on its page layer, tag 4001) that bounces
// away spinning; the lion is startled, wonders, and goes back to idling.
#include "game/Creature.h"

class Shizi : public IdleCreature {
public:
    static constexpr int kAppleTag = 4001;

    /// A lion showing the file ("shizi1.png"); null when the file cannot be loaded.
    static Ref<Shizi> spriteWithFile(const std::string& file);

    /// Adds the apple above the top edge, plays the falling sound and starts the apple's path.
    void createPingguoAni();
    /// Apple steps, each given the apple: the impact (apple squashed, lion hit), the apple
    /// whole again, and the apple resting where it lands.
    void appfunND(Object* apple, void* data);
    void appfunND2(Object* apple, void* data);
    void appfunND3(Object* apple, void* data);
    /// Starts the lion's reaction on the lion.
    void shizidongzuo(Object* sender, void* data);
    /// Plays the wondering sound.
    void wenhaoCall(Object* sender, void* data);
    /// Nothing.
    void kanshuCall(Object* sender, void* data);
    /// Removes the node it is given from its parent, with cleanup.
    void clearapp(Object* node, void* data);

protected:
    std::string restImage() const override;
    Ref<VXAnimate> idleAnimation() override;
    /// Stops the lion where it is and drops the apple; the lion's own sequence starts on impact.
    void acceptTap() override;
    /// None: the apple's path starts the lion's reaction.
    Ref<VXFiniteTimeAction> tapSequence() override;

private:
    Ref<VXFiniteTimeAction> reaction();
};
