#pragma once
// Frame animations: a list of sprite frames shown one after the other with a delay per frame,
// and the process-wide cache of named animations.
#include "engine/core/VXSpriteFrame.h"
#include "platform/Object.h"

#include <string>
#include <unordered_map>
#include <vector>

class VXAnimation : public Object {
public:
    /// An empty animation with no delay.
    static Ref<VXAnimation> animation();
    /// An animation of the frames with no delay.
    static Ref<VXAnimation> animationWithFrames(const std::vector<Ref<VXSpriteFrame>>& frames);
    /// An animation of the frames, `delay` seconds each.
    static Ref<VXAnimation> animationWithFrames(const std::vector<Ref<VXSpriteFrame>>& frames, float delay);

    /// No frames, delay 0; answers true.
    bool init();
    /// The frames with delay 0; answers true.
    bool initWithFrames(const std::vector<Ref<VXSpriteFrame>>& frames);
    /// Stores the delay and a copy of the list of frames (each frame shared); answers true.
    bool initWithFrames(const std::vector<Ref<VXSpriteFrame>>& frames, float delay);

    /// "<VXAnimation = ADDRESS | frames=n, delay:d>".
    std::string description() const override;

    /// Appends a frame (retained); a null frame is refused with a log line.
    void addFrame(VXSpriteFrame* frame);
    /// Appends a frame of the whole image file, loaded through the shared texture cache. A file that
    /// cannot be loaded still adds a frame, with no texture and an empty rect.
    void addFrameWithFilename(const std::string& filename);
    /// Appends a frame of a rectangle (points) of the texture.
    void addFrameWithTexture(VXTexture2D* texture, CGRect rect);

    const std::string& name() const { return name_; }
    void setName(const std::string& name) { name_ = name; }
    /// Seconds per frame.
    float delay() const { return delay_; }
    void setDelay(float delay) { delay_ = delay; }
    /// The frames in playing order.
    const std::vector<Ref<VXSpriteFrame>>& frames() const { return frames_; }
    void setFrames(const std::vector<Ref<VXSpriteFrame>>& frames) { frames_ = frames; }

private:
    std::string name_;                     // optional
    float delay_ = 0;                      // seconds per frame
    std::vector<Ref<VXSpriteFrame>> frames_;  // playing order, retained
};

/// The process-wide dictionary of named animations; the director's end purges it.
class VXAnimationCache : public Object {
public:
    /// The shared cache, created on first use.
    static VXAnimationCache* sharedAnimationCache();
    /// Releases the shared cache; the next use makes a new one.
    static void purgeSharedAnimationCache();

    /// An empty dictionary; answers true.
    bool init();
    /// "<VXAnimationCache = ADDRESS | num of animations =  n>".
    std::string description() const override;

    /// Stores the animation (retained) under the name, replacing any earlier one; a null animation
    /// is refused with a log line.
    void addAnimation(VXAnimation* animation, const std::string& name);
    /// Forgets the animation of the name; a null name does nothing.
    void removeAnimationByName(const char* name);
    /// Forgets the animation of the name.
    void removeAnimationByName(const std::string& name);
    /// The animation of the name, or null. The cache keeps it.
    VXAnimation* animationByName(const std::string& name) const;

private:
    std::unordered_map<std::string, Ref<VXAnimation>> animations_;  // name -> animation
};
