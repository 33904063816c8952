#pragma once
// The flying insect of the pond page: flies an endless small loop near the frog's home spot.
// A touch on it is claimed and has no other effect; the frog hides and shows it.
#include "game/Creature.h"

class Feichong : public Creature, public PageIdleActor {
public:
    /// Seconds of one flight loop.
    static constexpr float kLoopSeconds = 3.0f;

    /// An insect showing the file ("fchong.png"); null when the file cannot be loaded.
    static Ref<Feichong> spriteWithFile(const std::string& file);

    /// Nothing: the insect has no tap.
    void vxTouchMoved(UITouch* touch, UIEvent* event) override {}
    void vxTouchEnded(UITouch* touch, UIEvent* event) override {}

    /// Sets the idle flag and flies the loop forever from wherever the insect is.
    void doAnimation() override;
    bool getIsani() const override { return isani_; }
    void setIsaniNO() override { isani_ = false; }
    /// Clears the tap flag only (no sequence calls it).
    void funND(Object* sender, void* data) override;

    /// Flight steps: the picture mirrored, and not mirrored.
    void setFlipXY(Object* sender, void* data);
    void setFlipXN(Object* sender, void* data);

protected:
    std::string restImage() const override;
    Ref<VXFiniteTimeAction> tapSequence() override;
    /// Clears the tap flag, then starts the flight.
    void enterStage() override;

private:
    bool isani_ = false;  // idle flag: the flight must not be started now
};
