/*
 * Scene transitions built on VXTransitionScene. A colour fade raises a coloured layer over the
 * outgoing scene, swaps the scenes at full colour and lowers the layer again. A cross-fade draws
 * both scenes into render textures and fades the outgoing snapshot away. Radial wipes uncover the
 * incoming scene by running a progress timer over a snapshot of the outgoing one. Each transition
 * adds its overlay under a tag in onEnter, removes it by that tag in onExit, and ends its action
 * sequence with finishAction.
 */
#include "engine/extras/VXTransitionFades.h"

#include "engine/core/VXActionComposite.h"
#include "engine/core/VXActionInstant.h"
#include "engine/core/VXActionProperty.h"
#include "engine/core/VXDirector.h"
#include "engine/core/VXLayer.h"
#include "engine/core/VXSprite.h"
#include "engine/extras/VXProgressTimer.h"
#include "engine/extras/VXRenderTexture.h"

namespace {
// A window-sized render texture centred on the window, with `scene` drawn into it (nothing for null).
Ref<VXRenderTexture> snapshot(VXScene* scene, bool clearToBlack) {
    CGSize size = VXDirector::sharedDirector()->winSize();
    // The texture size is the window size truncated to whole pixels.
    Ref<VXRenderTexture> texture = VXRenderTexture::renderTextureWithWidth(static_cast<int>(size.width),
                                                                           static_cast<int>(size.height));
    texture->sprite()->setAnchorPoint(CGPointMake(0.5f, 0.5f));
    texture->setPosition(CGPointMake(size.width / 2, size.height / 2));
    texture->setAnchorPoint(CGPointMake(0.5f, 0.5f));
    if (clearToBlack) texture->clear(0, 0, 0, 1);
    // Everything visited between begin and end is drawn into the texture instead of the screen.
    texture->begin();
    if (scene) scene->visit();
    texture->end();
    return texture;
}
}  // namespace

// ---- Fade through a colour

Ref<VXTransitionFade> VXTransitionFade::transitionWithDuration(float t, VXScene* scene, _vxColor3B color) {
    return create<VXTransitionFade>(
        static_cast<bool (VXTransitionFade::*)(float, VXScene*, _vxColor3B)>(&VXTransitionFade::initWithDuration), t,
        scene, color);
}

// The two-argument form fades through black.
bool VXTransitionFade::initWithDuration(float t, VXScene* scene) { return initWithDuration(t, scene, kVXBlack); }

bool VXTransitionFade::initWithDuration(float t, VXScene* scene, _vxColor3B color) {
    if (!VXTransitionScene::initWithDuration(t, scene)) return false;
    // Alpha starts at 0 so the layer is invisible until VXFadeIn raises it.
    color_ = ccc4(color.r, color.g, color.b, 0);
    return true;
}

void VXTransitionFade::onEnter() {
    VXTransitionScene::onEnter();
    Ref<VXLayerColor> layer = VXLayerColor::layerWithColor(color_);
    // The incoming scene stays hidden until hideOutShowInAction runs at the midpoint, so only the
    // outgoing scene shows under the rising colour.
    inScene_->setVisible(false);
    addChild(layer.get(), 2, kSceneFade);
    // With a duration of 1, the layer fades in for 0.5 s, the scenes swap, and it fades out for
    // 0.5 s.
    float half = duration_ / 2;
    layer->runAction(VXSequence::actions({VXFadeIn::actionWithDuration(half), hideOutShowInAction(),
                                          VXFadeOut::actionWithDuration(half), finishAction()}));
}

void VXTransitionFade::onExit() {
    VXTransitionScene::onExit();
    removeChildByTag(kSceneFade, false);
}

// ---- Cross-fade

void VXTransitionCrossFade::onEnter() {
    VXTransitionScene::onEnter();
    // A fully transparent layer holds both snapshots, so only they show.
    Ref<VXLayerColor> layer = VXLayerColor::layerWithColor(ccc4(0, 0, 0, 0));
    Ref<VXRenderTexture> inTexture = snapshot(inScene_.get(), false);
    Ref<VXRenderTexture> outTexture = snapshot(outScene_.get(), false);
    // The incoming snapshot is blended additively, and the outgoing one is blended by its own
    // alpha on top of it. As the outgoing opacity falls to 0, the incoming image shows through.
    inTexture->sprite()->setBlendFunc({GL_ONE, GL_ONE});
    outTexture->sprite()->setBlendFunc({GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA});
    layer->addChild(inTexture.get());
    layer->addChild(outTexture.get());
    // Both snapshots start fully opaque.
    inTexture->sprite()->setOpacity(255);
    outTexture->sprite()->setOpacity(255);
    // The real scenes swap only after the fade has run its full duration; until then the snapshots
    // are what the player sees.
    outTexture->sprite()->runAction(VXSequence::actions({VXFadeTo::actionWithDuration(duration_, 0),
                                                         hideOutShowInAction(),
                                                         finishAction()}));
    addChild(layer.get(), 2, kSceneFade);
}

void VXTransitionCrossFade::onExit() {
    // Here the overlay is removed before the base onExit runs.
    removeChildByTag(kSceneFade, false);
    VXTransitionScene::onExit();
}

// ---- Radial wipes

void VXTransitionRadialCCW::sceneOrder() { inSceneOnTop_ = false; }

// The type decides the wipe's direction; VXTransitionRadialCW returns the clockwise type and
// inherits everything else.
int VXTransitionRadialCCW::radialType() { return kVXProgressTimerTypeRadialCCW; }

void VXTransitionRadialCCW::onEnter() {
    VXTransitionScene::onEnter();
    CGSize size = VXDirector::sharedDirector()->winSize();
    // The snapshot is taken before hideOutShowIn swaps visibility, so it captures the outgoing
    // scene.
    Ref<VXRenderTexture> outTexture = snapshot(outScene_.get(), true);
    hideOutShowIn();
    // The snapshot's texture is upside down (the render texture's sprite flips it): so is the timer's sprite.
    Ref<VXProgressTimer> wipe = VXProgressTimer::progressWithTexture(outTexture->sprite()->texture());
    wipe->sprite()->setFlipY(true);
    wipe->setType(radialType());
    // At 100 the whole snapshot covers the screen. The action drives it to 0, uncovering the
    // incoming scene beneath.
    wipe->setPercentage(100);
    wipe->setPosition(CGPointMake(size.width / 2, size.height / 2));
    wipe->setAnchorPoint(CGPointMake(0.5f, 0.5f));
    wipe->runAction(VXSequence::actions({VXProgressFromTo::actionWithDuration(duration_, 100, 0),
                                         finishAction()}));
    addChild(wipe.get(), 2, kSceneRadial);
}

void VXTransitionRadialCCW::onExit() {
    removeChildByTag(kSceneRadial, false);
    VXTransitionScene::onExit();
}

int VXTransitionRadialCW::radialType() { return kVXProgressTimerTypeRadialCW; }
