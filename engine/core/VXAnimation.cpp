/*
 * Implements frame animations and the process-wide cache of named animations. Animation factories
 * go through initWithFrames, which copies the vector of frame references, and every add-frame
 * helper funnels into addFrame, which refuses null. The cache is created on first call to
 * sharedAnimationCache and kept in a file-scope reference; purging drops that reference so the
 * next call builds a new, empty cache. Cache entries are keyed by name, and adding under an
 * existing name replaces the earlier animation.
 */
#include "engine/core/VXAnimation.h"

#include "engine/core/VXTextureCache.h"
#include "platform/Log.h"

#include <cinttypes>

namespace {
// The shared cache's reference; null until first use and again after a purge.
Ref<VXAnimationCache> sharedCache_;
}  // namespace

// VXAnimation

Ref<VXAnimation> VXAnimation::animation() { return create<VXAnimation>(&VXAnimation::init); }

Ref<VXAnimation> VXAnimation::animationWithFrames(const std::vector<Ref<VXSpriteFrame>>& frames) {
    return animationWithFrames(frames, 0);
}

Ref<VXAnimation> VXAnimation::animationWithFrames(const std::vector<Ref<VXSpriteFrame>>& frames, float delay) {
    Ref<VXAnimation> a = makeRef<VXAnimation>();
    a->initWithFrames(frames, delay);
    return a;
}

bool VXAnimation::init() { return initWithFrames({}, 0); }

bool VXAnimation::initWithFrames(const std::vector<Ref<VXSpriteFrame>>& frames) { return initWithFrames(frames, 0); }

bool VXAnimation::initWithFrames(const std::vector<Ref<VXSpriteFrame>>& frames, float delay) {
    delay_ = delay;
    frames_ = frames;
    return true;
}

std::string VXAnimation::description() const {
    // PRIXPTR prints the object's address in uppercase hex, padded to at least 8 digits.
    return stringWithFormat("<%s = %08" PRIXPTR " | frames=%d, delay:%f>", className().c_str(),
                            reinterpret_cast<uintptr_t>(this), int(frames_.size()), double(delay_));
}

void VXAnimation::addFrame(VXSpriteFrame* frame) {
    if (!frame) {
        vxLog("VXAnimation: addFrame needs a frame");
        return;
    }
    // The vector stores a Ref built from the raw pointer, which is what retains the frame.
    frames_.emplace_back(frame);
}

void VXAnimation::addFrameWithFilename(const std::string& filename) {
    Ref<VXTexture2D> texture = VXTextureCache::sharedTextureCache()->addImage(filename);
    CGRect rect = CGRectZero;
    // The rect starts at the origin and covers the whole texture: a 64 x 32 image gives (0, 0, 64,
    // 32). With no texture it stays CGRectZero.
    if (texture) rect.size = texture->contentSize();
    addFrameWithTexture(texture, rect);
}

void VXAnimation::addFrameWithTexture(VXTexture2D* texture, CGRect rect) {
    addFrame(VXSpriteFrame::frameWithTexture(texture, rect));
}

// VXAnimationCache

VXAnimationCache* VXAnimationCache::sharedAnimationCache() {
    if (!sharedCache_) sharedCache_ = create<VXAnimationCache>(&VXAnimationCache::init);
    return sharedCache_.get();
}

// Callers holding raw pointers from the old cache must fetch the cache again after this.
void VXAnimationCache::purgeSharedAnimationCache() { sharedCache_ = nullptr; }

bool VXAnimationCache::init() {
    animations_.clear();
    // Pre-sizes the buckets for 20 entries so early additions do not rehash.
    animations_.reserve(20);
    return true;
}

std::string VXAnimationCache::description() const {
    return stringWithFormat("<%s = %08" PRIXPTR " | num of animations =  %i>", className().c_str(),
                            reinterpret_cast<uintptr_t>(this), int(animations_.size()));
}

void VXAnimationCache::addAnimation(VXAnimation* animation, const std::string& name) {
    if (!animation) {
        vxLog("VXAnimationCache: addAnimation needs an animation");
        return;
    }
    // Assignment replaces any animation already under the name, and the replaced reference is
    // released.
    animations_[name] = animation;
}

void VXAnimationCache::removeAnimationByName(const char* name) {
    // A null pointer cannot be turned into a std::string, so it is filtered here.
    if (name) removeAnimationByName(std::string(name));
}

// Erasing a name that is absent does nothing.
void VXAnimationCache::removeAnimationByName(const std::string& name) { animations_.erase(name); }

VXAnimation* VXAnimationCache::animationByName(const std::string& name) const {
    auto it = animations_.find(name);
    // The pointer is not retained; it stays valid only while the cache holds the entry.
    return it == animations_.end() ? nullptr : it->second.get();
}
