/*
 * Flies the insect in an endless loop built from a table of absolute moves and mirror steps; the
 * loop starts when the insect enters the stage. Its tap sequence is null, and its end step only
 * clears the tap flag.
 */
#include "game/creatures/Feichong.h"

#include "engine/core/VXActionComposite.h"
#include "engine/core/VXActionInstant.h"
#include "engine/core/VXActionProperty.h"
#include "engine/core/VXAnimate.h"
#include "game/creatures/CreatureSteps.h"
#include "game/DesignUnits.h"

#include <vector>

namespace {
constexpr float kStep = 0.5f;  // seconds per move

/// One step of the flight: a move to a design point, or a mirror step.
struct FlightStep {
    enum class Kind { Move, Unmirror, Mirror } kind;
    CGPoint design;  // for moves
};

// Six moves of 0.5 s give the 3 s of kLoopSeconds. The moves are absolute, so each pass ends at
// (261, 270) and the next pass begins with a move to (260, 258).
const FlightStep kFlight[] = {
    {FlightStep::Kind::Move, {260, 258}}, {FlightStep::Kind::Unmirror, {}},
    {FlightStep::Kind::Move, {251, 263}}, {FlightStep::Kind::Move, {242, 269}},
    {FlightStep::Kind::Move, {244, 257}}, {FlightStep::Kind::Mirror, {}},
    {FlightStep::Kind::Move, {251, 263}}, {FlightStep::Kind::Move, {261, 270}},
};
}  // namespace

Ref<Feichong> Feichong::spriteWithFile(const std::string& file) { return creatureWithFile<Feichong>(file); }

void Feichong::enterStage() {
    Creature::enterStage();
    doAnimation();
}

void Feichong::doAnimation() {
    isani_ = true;
    std::vector<Ref<VXFiniteTimeAction>> steps;
    for (const FlightStep& s : kFlight) {
        switch (s.kind) {
        case FlightStep::Kind::Move:
            steps.push_back(VXMoveTo::actionWithDuration(kStep, designPoint(s.design.x, s.design.y)));
            break;
        case FlightStep::Kind::Unmirror:
            steps.push_back(call(callfuncND_selector(&Feichong::setFlipXN)));
            break;
        case FlightStep::Kind::Mirror:
            steps.push_back(call(callfuncND_selector(&Feichong::setFlipXY)));
            break;
        }
    }
    Ref<VXFiniteTimeAction> loop = VXSequence::actionsWithArray(steps);
    // The sequence is cast to an interval action, the type the repeat takes. The loop runs until
    // the insect's actions are stopped.
    runAction(VXRepeatForever::actionWithAction(static_cast<VXActionInterval*>(loop.get())));
}

void Feichong::funND(Object*, void*) { setTouchNO(); }

void Feichong::setFlipXY(Object*, void*) { setFlipX(true); }

void Feichong::setFlipXN(Object*, void*) { setFlipX(false); }

std::string Feichong::restImage() const { return "fchong.png"; }

// There is no tap sequence, so a touch on the insect starts nothing.
Ref<VXFiniteTimeAction> Feichong::tapSequence() { return nullptr; }
