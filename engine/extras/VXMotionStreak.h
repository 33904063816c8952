#pragma once
// VXMotionStreak: a node that leaves a fading ribbon behind itself. Every frame it feeds its own
// world position to the ribbon once it has moved further than a threshold since the last point.
#include "engine/core/VXNode.h"
#include "engine/core/VXTextureProtocol.h"
#include "engine/extras/VXRibbon.h"

#include <string>

class VXMotionStreak : public VXNode, public VXTextureProtocol {
public:
    static Ref<VXMotionStreak> streakWithFade(float fade, float minSeg, const std::string& image, float width,
                                              float length, _vxColor4B color);
    bool initWithFade(float fade, float minSeg, const std::string& image, float width, float length,
                      _vxColor4B color);

    /// Keeps the ribbon in world coordinates, adds a point when the node moved far enough, and
    /// advances the ribbon's clock.
    void update(float dt) override;

    VXRibbon* ribbon() const { return ribbon_.get(); }
    VXTexture2D* texture() const override { return ribbon_->texture(); }
    void setTexture(VXTexture2D* texture) override { ribbon_->setTexture(texture); }
    _vxBlendFunc blendFunc() const override { return ribbon_->blendFunc(); }
    void setBlendFunc(_vxBlendFunc blendFunc) override { ribbon_->setBlendFunc(blendFunc); }

private:
    Ref<VXRibbon> ribbon_;
    float segThreshold_ = 0;
    float width_ = 0;
    CGPoint lastLocation_{};
};
