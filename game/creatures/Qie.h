#pragma once
// The penguins of page 15: a tap makes one jump up flapping and drop back to the home point of
// its flag. The middle penguin (flag 2) hides its word sprite while it jumps.
#include "game/Creature.h"

class Word;

class Qie : public IdleCreature {
public:
    /// A penguin of the flag (1, 2, anything else counts as 3), showing its first idle picture;
    /// null when the picture cannot be loaded.
    static Ref<Qie> spriteWithFlag(int flag);

    /// Shows the word again (flag 2), then the common reset.
    void funND(Object* sender, void* data) override;

    /// Which penguin: selects its pictures and home point.
    int flag() const { return flag_; }
    void setFlag(int flag) { flag_ = flag; }
    /// The word sprite the middle penguin hides while it jumps; not retained.
    Word* word() const { return word_; }
    void setWord(Word* word) { word_ = word; }

protected:
    std::string restImage() const override;
    std::string tapSound() const override;
    Ref<VXAnimate> idleAnimation() override;
    /// Sets the idle flag and hides the word (flag 2).
    void tapStarted() override;
    /// Up eased out, a hold at the top, down eased in to the home point.
    Ref<VXFiniteTimeAction> tapSequence() override;

private:
    void setWordVisible(bool visible);

    int flag_ = 0;          // 1, 2 or another value for the third
    Word* word_ = nullptr;  // not retained
};
