#pragma once
// The frog of the pond page. On a 5 s timer it eats the flying insect while it sits at home and
// its page is near the view; a tap makes it jump, by way of a middle spot where the hippo
// reacts, to the other of its two spots (home and far), carrying its word sprite along.
// It has no idle loop.
#include "game/Creature.h"

class Feichong;
class Hema;
class Word;

class Qingwa : public Creature {
public:
    /// Seconds between two eating ticks.
    static constexpr float kEatInterval = 5.0f;

    /// A frog showing the file ("qingwa1.png"); null when the file cannot be loaded.
    static Ref<Qingwa> spriteWithFile(const std::string& file);

    /// Unschedules the eating timer, unregisters, then the superclass's leaving.
    void onExit() override;

    /// The eating tick: within the window around the view, eats the insect when it may and the
    /// insect shows, else shows the insect again. The elapsed time is not used.
    void eatChong(float dt);

    /// Jump steps, each run by a call step of the jump sequence.
    void qwfunND1(Object* sender, void* data);  // on the middle spot
    void qwfunND2(Object* sender, void* data);  // landed far
    void qwfunND3(Object* sender, void* data);  // second hop
    void qwfunND4(Object* sender, void* data);  // landed home
    void hemaND(Object* sender, void* data);    // the hippo reacts
    void bowenfunND(Object* sender, void* data);  // nothing
    /// Eating steps: the insect is hidden; the insect is shown and the frog may eat again.
    void feichongxiaoshi(Object* sender, void* data);
    void feichongchuxian(Object* sender, void* data);

    /// The partners, none retained; a partner left unset is skipped.
    Hema* hema() const { return hema_; }
    void setHema(Hema* hippo) { hema_ = hippo; }
    VXSprite* bowen() const { return bowen_; }
    void setBowen(VXSprite* sprite) { bowen_ = sprite; }
    Feichong* fc() const { return fc_; }
    void setFc(Feichong* insect) { fc_ = insect; }
    Word* word() const { return word_; }
    void setWord(Word* word) { word_ = word; }

    /// True while the frog belongs to its far spot.
    bool flag() const { return flag_; }
    /// True while the frog may eat the insect.
    bool caneat() const { return caneat_; }

protected:
    std::string restImage() const override;
    std::string tapSound() const override;
    /// Clears the tap flag, sets the frog home and hungry, and schedules the eating tick.
    void enterStage() override;
    /// The frog stops eating, hides its word and shows its jumping picture.
    void tapStarted() override;
    /// The jump to the other spot by way of the middle spot.
    Ref<VXFiniteTimeAction> tapSequence() override;

private:
    Ref<VXFiniteTimeAction> eatingSequence();
    void showWordAt(float x, float y);

    Hema* hema_ = nullptr;      // not retained
    VXSprite* bowen_ = nullptr; // not retained; nothing sets it
    Feichong* fc_ = nullptr;    // not retained
    bool flag_ = false;         // at (or bound for) home: false; far: true
    bool caneat_ = false;       // may eat the insect
    Word* word_ = nullptr;      // the frog's word sprite; not retained
};
