/*
 * A tap plays three ripple frames through tapAndReset, holding the last one 0.1 s.
 */
#include "game/creatures/Shuiwen.h"

#include "engine/core/VXActionInterval.h"

namespace {
const FrameClip kRipple{"shuiwen%d.png", 1, 3, 0.2f};
constexpr float kHold = 0.1f;
}  // namespace

std::string Shuiwen::restImage() const { return "shuiwenClk.png"; }

Ref<VXFiniteTimeAction> Shuiwen::tapSequence() { return tapAndReset(kRipple, kHold); }
