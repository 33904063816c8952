#pragma once
// The sheep and the worm of page 2. The sheep idles and bleats when tapped. A tap on the worm
// makes the sheep lower its head to eat (over its still-running idle loop) while the worm
// crawls 200 design units away and turns about; the next tap brings it back.
#include "game/Creature.h"

class Chongzi;

class Mianyang : public IdleCreature {
public:
    /// A sheep showing the image file ("mianyang1.png"); null when it cannot be loaded.
    static Ref<Mianyang> spriteWithFile(const std::string& file) { return creatureWithFile<Mianyang>(file); }

    /// The worm (not retained; null for none).
    Chongzi* chong() const { return chong_; }
    void setChong(Chongzi* worm) { chong_ = worm; }

    /// The worm's crawl run from the sheep, the sheep's own heading deciding the direction (the
    /// worm's tap uses its own crawl; nothing calls these).
    void chongfunND(Object* sender, void* data);
    /// Heading right next: the worm is mirrored.
    void chongfunND2Y(Object* sender, void* data);
    /// Heading left next: the worm is shown unmirrored.
    void chongfunND2N(Object* sender, void* data);

protected:
    std::string restImage() const override;
    std::string tapSound() const override;
    Ref<VXAnimate> idleAnimation() override;
    void enterStage() override;
    bool partnerIsTapping() const override;
    Ref<VXFiniteTimeAction> tapSequence() override;

private:
    Chongzi* chong_ = nullptr;  // not retained
    bool flag_ = false;         // heading of the sheep's own crawl operations: true when it goes right next
};

class Chongzi : public Creature {
public:
    static Ref<Chongzi> spriteWithFile(const std::string& file) { return creatureWithFile<Chongzi>(file); }

    /// The sheep (not retained; without one the worm ignores taps).
    Mianyang* yang() const { return yang_; }
    void setYang(Mianyang* sheep) { yang_ = sheep; }
    /// The heading: false when the worm crawls left next, true when it crawls right next (mirrored).
    bool flag() const { return flag_; }

    /// The crawl: 200 design units over 9 s in the heading's direction, then the turn about.
    void chongfunND(Object* sender, void* data);
    /// Turns to crawl right next: mirrored.
    void chongfunND2Y(Object* sender, void* data);
    /// Turns to crawl left next: unmirrored.
    void chongfunND2N(Object* sender, void* data);
    /// The end of the sheep's meal: the sheep shows "mianyang1.png"; the worm takes taps again.
    void funND(Object* sender, void* data) override;

protected:
    std::string restImage() const override;
    void enterStage() override;
    bool partnerIsTapping() const override;
    bool hasTapData() const override { return yang_ != nullptr; }
    /// Stops the worm's own actions and runs the meal on the sheep without stopping the sheep's.
    void acceptTap() override;
    Ref<VXFiniteTimeAction> tapSequence() override;

private:
    bool flag_ = false;          // heading
    Mianyang* yang_ = nullptr;   // not retained
};
