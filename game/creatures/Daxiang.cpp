/*
 * Plays the elephant's tap. The trunk rises, then a mid-sequence step puts the spray and ripple
 * props on the elephant's parent layer and plays the sound. The spraying frame repeats, and the
 * idle loop comes back. Each prop runs its own frames and then removes itself, apart from the
 * elephant's actions.
 */
#include "game/creatures/Daxiang.h"

#include "engine/core/VXActionComposite.h"
#include "engine/core/VXActionInstant.h"
#include "engine/core/VXAnimate.h"
#include "game/FrameUtil.h"
#include "game/creatures/CreatureSteps.h"
#include "game/DesignUnits.h"

namespace {
const FrameClip kIdle{"daxiang%d.png", 1, 2, 0.8f};
const FrameClip kRaise{"daxiang_%d.png", 1, 2, 0.3f};
const FrameClip kSpraying{"daxiang_%d.png", 3, 3, 0.3f};  // shown 4 times
constexpr int kSprayingRepeats = 4;
constexpr float kHold = 0.1f;

/// A prop: the frames it plays once before it removes itself, and where it stands.
struct Prop {
    const char* pattern;
    int frames;
    float delay;
    CGPoint design;
    int tag;
};
const Prop kSpray{"penshui%d.png", 4, 0.3f, {715, 425}, Daxiang::kSprayTag};
const Prop kRipple{"dxshuiwen%d.png", 3, 0.4f, {765, 175}, Daxiang::kRippleTag};
constexpr int kPropZ = 1;
}  // namespace

Ref<Daxiang> Daxiang::spriteWithFile(const std::string& file) { return creatureWithFile<Daxiang>(file); }

std::string Daxiang::restImage() const { return "daxiang1.png"; }

Ref<VXAnimate> Daxiang::idleAnimation() { return play(kIdle); }

Ref<VXFiniteTimeAction> Daxiang::tapSequence() {
    // frameName with last = 3 names the third frame. Shown 4 times at 0.3 s, it lasts 1.2 s, as
    // long as the spray's 4 frames at 0.3 s and the ripple's 3 frames at 0.4 s.
    std::string spraying = frameName(kSpraying.pattern, kSpraying.last);
    return VXSequence::actions({play(kRaise), call(callfuncND_selector(&Daxiang::penshuisheng)),
                                FrameUtil::getRepAnimation(spraying, kSprayingRepeats, kSpraying.delay),
                                holdLast(kSpraying, kHold), callFunND(), callDoAnimation()});
}

void Daxiang::penshuisheng(Object*, void*) {
    for (const Prop& p : {kSpray, kRipple}) addProp(p.pattern, p.frames, p.delay, p.design, p.tag);
    playSound("penshui.mp3");
}

void Daxiang::addProp(const std::string& pattern, int frames, float delay, CGPoint design, int tag) {
    VXNode* layer = parent();
    Ref<VXSprite> prop = VXSprite::spriteWithFile(frameName(pattern, 1));
    // Without a parent layer or a loadable first frame, no prop is added, and the elephant's
    // sequence still goes on.
    if (layer == nullptr || !prop) return;
    prop->setPosition(designPoint(design.x, design.y));
    layer->addChild(prop, kPropZ, tag);
    // This sequence runs on the prop, and penshuiNd removes the node that the call step passes it.
    prop->runAction(VXSequence::actions({FrameUtil::getAnimation(pattern, frames, delay),
                                         call(callfuncND_selector(&Daxiang::penshuiNd))}));
}

void Daxiang::penshuiNd(Object* node, void*) {
    removeWithCleanup(node);
}
