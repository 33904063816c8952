#pragma once
// Page 16: the dog, the cat, the mouse and the sausage. A tap on the mouse, the cat or the
// sausage (the chase's owner) starts the one shared chase: the mouse runs off to the left, the
// dog and the cat react, the mouse runs back, the dog barks and runs, and all three animals
// show their first pictures again 4.7 s after the tap. A tap on the dog only makes it bark.
// The page table links each of the four to the other three; links are not retained, and an
// unset one is skipped.
#include "game/Creature.h"

class Gou;
class Mao;
class Laoshu;
class Rou;

/// The dog: barks when tapped, unless a chase runs.
class Gou : public Creature {
public:
    /// A dog showing the image file ("gou1.png"); null when it cannot be loaded.
    static Ref<Gou> spriteWithFile(const std::string& file) { return creatureWithFile<Gou>(file); }

    Mao* mao() const { return mao_; }
    void setMao(Mao* cat) { mao_ = cat; }
    Laoshu* laoshu() const { return laoshu_; }
    void setLaoshu(Laoshu* mouse) { laoshu_ = mouse; }
    Rou* rou() const { return rou_; }
    void setRou(Rou* sausage) { rou_ = sausage; }

protected:
    std::string restImage() const override;
    std::string tapSound() const override;
    /// The mouse's, the cat's and the sausage's tap flags, in that order.
    bool partnerIsTapping() const override;
    Ref<VXFiniteTimeAction> tapSequence() override;

private:
    Mao* mao_ = nullptr;        // not retained
    Laoshu* laoshu_ = nullptr;  // not retained
    Rou* rou_ = nullptr;        // not retained
};

/// A creature whose tap starts the chase, run on the mouse with steps that call back here and
/// reach the dog, the cat and the mouse through the owner's links (or the owner itself).
class ChaseOwner : public Creature {
public:
    /// Step 2: the dog looks up ("gou_1.png").
    void goufunND1(Object* sender, void* data);
    /// Step 3: the dog's picture "gou_2.png".
    void goufunND2(Object* sender, void* data);
    /// Step 6: the dog barks and runs (frames 5 to 7 of "gou_%d.png" at 0.15 s).
    void goufunND3(Object* sender, void* data);
    /// Step 3: the cat meows and pounces ("mao2.png"); the dog runs (frames 2 to 4 at 0.5 s).
    void maofunND(Object* sender, void* data);
    /// Step 5: the cat's angry meow.
    void maofunND2(Object* sender, void* data);
    /// Step 6: the cat's picture "mao3.png".
    void maofunND3(Object* sender, void* data);
    /// Step 3: the mouse is frightened ("shu6.png").
    void shufunND(Object* sender, void* data);
    /// The end of the chase: the cat, the dog and the mouse show their first pictures and the
    /// owner takes taps again.
    void funND(Object* sender, void* data) override;

protected:
    virtual Gou* dog() const = 0;
    virtual Mao* cat() const = 0;
    virtual Laoshu* mouse() const = 0;

    /// The chase runs on the mouse: without one the owner ignores taps.
    bool hasTapData() const override;
    std::string tapSound() const override;
    /// Sets the tap flag, stops the owner's own actions, plays the squeak and runs the chase on the mouse.
    void acceptTap() override;
    Ref<VXFiniteTimeAction> tapSequence() override;
};

/// The cat.
class Mao : public ChaseOwner {
public:
    static Ref<Mao> spriteWithFile(const std::string& file) { return creatureWithFile<Mao>(file); }

    Gou* gou() const { return gou_; }
    void setGou(Gou* dog) { gou_ = dog; }
    Laoshu* laoshu() const { return laoshu_; }
    void setLaoshu(Laoshu* mouse) { laoshu_ = mouse; }
    Rou* rou() const { return rou_; }
    void setRou(Rou* sausage) { rou_ = sausage; }

protected:
    std::string restImage() const override;
    /// The mouse's, then the sausage's tap flag.
    bool partnerIsTapping() const override;
    Gou* dog() const override { return gou_; }
    Mao* cat() const override { return const_cast<Mao*>(this); }
    Laoshu* mouse() const override { return laoshu_; }

private:
    Gou* gou_ = nullptr;        // not retained
    Laoshu* laoshu_ = nullptr;  // not retained
    Rou* rou_ = nullptr;        // not retained
};

/// The mouse.
class Laoshu : public ChaseOwner {
public:
    static Ref<Laoshu> spriteWithFile(const std::string& file) { return creatureWithFile<Laoshu>(file); }

    Mao* mao() const { return mao_; }
    void setMao(Mao* cat) { mao_ = cat; }
    Gou* gou() const { return gou_; }
    void setGou(Gou* dog) { gou_ = dog; }
    Rou* rou() const { return rou_; }
    void setRou(Rou* sausage) { rou_ = sausage; }

protected:
    std::string restImage() const override;
    /// The cat's, then the sausage's tap flag.
    bool partnerIsTapping() const override;
    Gou* dog() const override { return gou_; }
    Mao* cat() const override { return mao_; }
    Laoshu* mouse() const override { return const_cast<Laoshu*>(this); }

private:
    Mao* mao_ = nullptr;  // not retained
    Gou* gou_ = nullptr;  // not retained
    Rou* rou_ = nullptr;  // not retained
};

/// The sausage.
class Rou : public ChaseOwner {
public:
    static Ref<Rou> spriteWithFile(const std::string& file) { return creatureWithFile<Rou>(file); }

    Gou* gou() const { return gou_; }
    void setGou(Gou* dog) { gou_ = dog; }
    Laoshu* laoshu() const { return laoshu_; }
    void setLaoshu(Laoshu* mouse) { laoshu_ = mouse; }
    Mao* mao() const { return mao_; }
    void setMao(Mao* cat) { mao_ = cat; }

protected:
    std::string restImage() const override;
    /// The cat's, then the mouse's tap flag.
    bool partnerIsTapping() const override;
    Gou* dog() const override { return gou_; }
    Mao* cat() const override { return mao_; }
    Laoshu* mouse() const override { return laoshu_; }

private:
    Gou* gou_ = nullptr;        // not retained
    Laoshu* laoshu_ = nullptr;  // not retained
    Mao* mao_ = nullptr;        // not retained
};
