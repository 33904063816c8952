#pragma once
// The cow of page 3 and the two hot zones laid over it. The cow only idles; a tap on the zone at
// its rear milks it, a tap on the zone at its head makes it graze. The zones exclude each other.
#include "game/Creature.h"

/// The cow: an idle loop, no touch handling of its own.
class Niu : public VXSprite, public PageIdleActor {
public:
    /// A cow showing the image file ("niu1.png"); null when it cannot be loaded.
    static Ref<Niu> spriteWithFile(const std::string& file);

    /// The superclass's entering, then the idle loop.
    void onEnter() override;
    void doAnimation() override;
    bool getIsani() const override { return isani_; }
    void setIsaniNO() override { isani_ = false; }

private:
    bool isani_ = false;  // idle flag
};

class Niu3;

/// A zone over the cow: its tap plays one of the cow's actions and then puts the cow back to idling.
class NiuZone : public Creature {
public:
    /// The cow (not retained; without one the zone ignores taps).
    Niu* niu() const { return niu_; }
    void setNiu(Niu* cow) { niu_ = cow; }

    /// The end of the cow's action: the cow shows "niu1.png" and idles again; the zone takes taps again.
    void funND(Object* sender, void* data) override;

protected:
    /// The other zone, whose tap excludes this one's.
    virtual const Creature* otherZone() const = 0;
    /// The cow's action, whose last frame is held 0.1 s.
    virtual FrameClip action() const = 0;

    bool partnerIsTapping() const override;
    bool hasTapData() const override { return niu_ != nullptr; }
    VXNode* tappedNode() override { return niu_; }
    Ref<VXFiniteTimeAction> tapSequence() override;

private:
    Niu* niu_ = nullptr;  // not retained
};

/// The zone at the cow's rear: milking.
class Niu2 : public NiuZone {
public:
    static Ref<Niu2> spriteWithFile(const std::string& file) { return creatureWithFile<Niu2>(file); }

    /// The front zone (not retained).
    Niu3* niu3() const { return niu3_; }
    void setNiu3(Niu3* zone) { niu3_ = zone; }

protected:
    std::string restImage() const override;
    std::string tapSound() const override;
    const Creature* otherZone() const override;
    FrameClip action() const override;

private:
    Niu3* niu3_ = nullptr;  // not retained
};

/// The zone at the cow's head: grazing.
class Niu3 : public NiuZone {
public:
    static Ref<Niu3> spriteWithFile(const std::string& file) { return creatureWithFile<Niu3>(file); }

    /// The rear zone (not retained).
    Niu2* niu2() const { return niu2_; }
    void setNiu2(Niu2* zone) { niu2_ = zone; }

protected:
    std::string restImage() const override;
    std::string tapSound() const override;
    const Creature* otherZone() const override;
    FrameClip action() const override;

private:
    Niu2* niu2_ = nullptr;  // not retained
};
