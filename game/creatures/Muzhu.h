#pragma once
// The mother pig: snores on a 3 s timer while its page is near the view; a tap silences the
// snore, drops one of three foods beside it (tag 2001 on its page layer) and plays its meal.
#include "game/Creature.h"

class Muzhu : public IdleCreature {
public:
    static constexpr int kFoodTag = 2001;
    /// Seconds between two snore ticks.
    static constexpr float kSnoreInterval = 3.0f;

    /// A mother pig showing the file ("mzhu1.png"); null when the file cannot be loaded.
    static Ref<Muzhu> spriteWithFile(const std::string& file);

    /// Unregisters, unschedules the snore, then the superclass's leaving.
    void onExit() override;

    /// The snore tick: plays the snore while the page layer's x lies strictly inside
    /// (-300 W/1024, 800 W/1024) points. The elapsed time is not used.
    void shuijiao(float dt);
    /// Removes the page layer's food, with cleanup.
    void clearChi(Object* sender, void* data);
    /// Schedules the snore again, then the common reset.
    void funND(Object* sender, void* data) override;

protected:
    std::string restImage() const override;
    Ref<VXAnimate> idleAnimation() override;
    /// Starts the idle loop, clears the tap flag and schedules the snore.
    void enterStage() override;
    /// Sets the idle flag, unschedules the snore and drops a food chosen at random.
    void tapStarted() override;
    Ref<VXFiniteTimeAction> tapSequence() override;

private:
    void scheduleSnore();
};
