/*
 * Drives the three penguins. kindOf maps each penguin's flag to its idle and jump patterns and its
 * home point. A tap hides the middle penguin's word and starts a jump. The rise runs the rising
 * frames, with repeated flapping, alongside an upward move, eased out. The top frame is then held,
 * and a falling frame runs alongside a move back to the home point, eased in. funND shows the word
 * again before the common reset.
 */
#include "game/creatures/Qie.h"

#include "engine/core/VXActionComposite.h"
#include "engine/core/VXActionEase.h"
#include "engine/core/VXActionInstant.h"
#include "engine/core/VXActionProperty.h"
#include "engine/core/VXAnimate.h"
#include "game/FrameUtil.h"
#include "game/Word.h"
#include "game/creatures/CreatureSteps.h"
#include "game/DesignUnits.h"

namespace {
/// The pictures and home point of one penguin.
struct Kind {
    const char* idle;  // idle pattern; frame 1 is the creation and rest picture
    const char* jump;  // jump pattern: 1 crouch, 2-3 flapping, 4-5 top, 6 falling
    CGPoint home;      // design units
};

// Indexed 0 to 2 by kindOf; all three home points share y 300 and differ only in x.
const Kind kKinds[] = {
    {"mqie%d.png", "mqie_%d.png", {400, 300}},
    {"pqie%d.png", "pqie_%d.png", {580, 300}},
    {"sqie%d.png", "sqie_%d.png", {750, 300}},
};
constexpr int kWordFlag = 2;  // the penguin that carries the page's word
constexpr float kIdleDelay = 0.8f;
constexpr float kFrame = 0.1f;  // seconds per jump frame
constexpr int kFlaps = 4;
constexpr float kRise = 1.2f;
const CGPoint kRiseBy{0, 240};  // design units
constexpr float kTopHold = 0.15f;
constexpr int kFallFrames = 6;
constexpr float kDrop = 0.2f;
constexpr float kEaseRate = 2.0f;

/// Flags 1 and 2 name the first two penguins; any other flag the third.
const Kind& kindOf(int flag) { return kKinds[flag == 1 ? 0 : flag == 2 ? 1 : 2]; }
}  // namespace

Ref<Qie> Qie::spriteWithFlag(int flag) {
    // Created from the kind's first idle frame, the same picture restImage returns.
    Ref<Qie> penguin = creatureWithFile<Qie>(frameName(kindOf(flag).idle, 1));
    if (penguin) penguin->setFlag(flag);
    return penguin;
}

std::string Qie::restImage() const { return frameName(kindOf(flag_).idle, 1); }

std::string Qie::tapSound() const { return "qiefei.mp3"; }

Ref<VXAnimate> Qie::idleAnimation() { return play({kindOf(flag_).idle, 1, 2, kIdleDelay}); }

void Qie::tapStarted() {
    IdleCreature::tapStarted();
    setWordVisible(false);
}

Ref<VXFiniteTimeAction> Qie::tapSequence() {
    const std::string jump = kindOf(flag_).jump;
    // The landing is an absolute move to home rather than a reverse of the rise, so the penguin
    // ends on its home point wherever the rise left it.
    CGPoint home = designPoint(kindOf(flag_).home.x, kindOf(flag_).home.y);
    // Frames 2 and 3 repeat kFlaps (4) times during the rise.
    Ref<VXRepeat> flaps = VXRepeat::actionWithAction(play({jump, 2, 3, kFrame}), kFlaps);
    Ref<VXFiniteTimeAction> rising = VXSequence::actions({FrameUtil::getRepAnimation(frameName(jump, 1), 1, kFrame),
                                                          flaps, play({jump, 4, 5, kFrame}),
                                                          FrameUtil::getRepAnimation(frameName(jump, 5), 1, kFrame)});
    Ref<VXSpawn> up = VXSpawn::actionOne(rising, VXMoveBy::actionWithDuration(kRise, designPoint(kRiseBy.x, kRiseBy.y)));
    // Frame kFallFrames of the jump pattern plays while the penguin drops to home in kDrop (0.2
    // s).
    Ref<VXSpawn> down = VXSpawn::actionOne(FrameUtil::getRepAnimation(frameName(jump, kFallFrames), kFallFrames, kFrame),
                                           VXMoveTo::actionWithDuration(kDrop, home));
    // The call steps come last, so the word returns and the idle loop restarts only after the
    // landing.
    return VXSequence::actions({VXEaseOut::actionWithAction(up, kEaseRate),
                                FrameUtil::getRepAnimation(frameName(jump, 5), 1, kTopHold),
                                VXEaseIn::actionWithAction(down, kEaseRate), callFunND(), callDoAnimation()});
}

void Qie::funND(Object* sender, void* data) {
    setWordVisible(true);
    IdleCreature::funND(sender, data);
}

void Qie::setWordVisible(bool visible) {
    // Only flag 2 touches the word; the other penguins leave it alone even when a word is set.
    if (flag_ == kWordFlag && word_ != nullptr) word_->setVisible(visible);
}
