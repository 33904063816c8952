#pragma once
// The data-driven creature: its idle loop, tap animation, hold and sound are properties, so one
// class serves the pig, the giraffe, the two monkeys and the crocodile of the page table.
#include "game/Creature.h"

#include <string>

class Animal : public IdleCreature {
public:
    VX_NODE_FACTORY(Animal)
    /// A creature showing frame 1 of the idle pattern (a whole image file) with the given idle and
    /// tap data and no sound; null when the picture cannot be loaded.
    static Ref<Animal> spriteWithFile(const std::string& anifile, int anicount, float anidelay, const std::string& clkFile,
                                      int clkcount, float clkdelay, float fdelay);
    /// The same with a tap sound.
    static Ref<Animal> spriteWithFile(const std::string& anifile, int anicount, float anidelay, const std::string& clkFile,
                                      int clkcount, float clkdelay, float fdelay, const std::string& soundfile);
    /// The same, showing frame 1 of the idle pattern from the shared sprite-frame cache.
    static Ref<Animal> spriteWithFile2(const std::string& anifile, int anicount, float anidelay, const std::string& clkFile,
                                       int clkcount, float clkdelay, float fdelay, const std::string& soundfile);

    /// Empty strings, zero counts and delays, flags clear.
    bool init() override;

    /// Nothing while tapping or without complete idle data (a pattern, a count and a delay above 0);
    /// otherwise sets the idle flag and loops frames 1..anicount of anifile.
    void doAnimation() override;

    const std::string& anifile() const { return anifile_; }
    void setAnifile(const std::string& pattern) { anifile_ = pattern; }
    int anicount() const { return anicount_; }
    void setAnicount(int count) { anicount_ = count; }
    float anidelay() const { return anidelay_; }
    void setAnidelay(float seconds) { anidelay_ = seconds; }
    const std::string& clkfile() const { return clkfile_; }
    void setClkfile(const std::string& pattern) { clkfile_ = pattern; }
    int clkcount() const { return clkcount_; }
    void setClkcount(int count) { clkcount_ = count; }
    float clkdelay() const { return clkdelay_; }
    void setClkdelay(float seconds) { clkdelay_ = seconds; }
    float findelay() const { return findelay_; }
    void setFindelay(float seconds) { findelay_ = seconds; }
    const std::string& soundfile() const { return soundfile_; }
    void setSoundfile(const std::string& fileName) { soundfile_ = fileName; }
    Object* efun() const { return efun_; }
    void setEfun(Object* object) { efun_ = object; }

protected:
    /// Frame 1 of the idle pattern.
    std::string restImage() const override;
    /// The tap animation, the hold of its last frame, `funND`, `doAnimation`.
    Ref<VXFiniteTimeAction> tapSequence() override;
    std::string tapSound() const override { return soundfile_; }
    /// Taps play only with complete tap data: a pattern, a count of at least 1 and a delay above 0.
    bool hasTapData() const override;
    /// Starts the idle loop, then clears the tap flag.
    void enterStage() override;
    Ref<VXAnimate> idleAnimation() override;

private:
    /// Stores the idle and tap data through the properties, in their order.
    void setFrames(const std::string& anifile, int anicount, float anidelay, const std::string& clkFile, int clkcount,
                   float clkdelay, float fdelay);

    std::string anifile_;     // idle pattern
    int anicount_ = 0;        // idle frame count
    float anidelay_ = 0;      // seconds per idle frame
    std::string clkfile_;     // tap pattern
    int clkcount_ = 0;        // tap frame count
    float clkdelay_ = 0;      // seconds per tap frame
    float findelay_ = 0;      // seconds the last tap frame is held
    std::string soundfile_;   // tap sound; "" plays none
    Object* efun_ = nullptr;  // not retained; unused
};
