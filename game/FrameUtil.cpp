/*
 * Turns a numbered pattern into frame names, and those names into a VXAnimate. The frames come
 * either from whole image files or from the sprite-frame cache; the choice is passed to animate as
 * a FrameSource. Hit tests move the touch into the sprite's node space and test either a rectangle
 * centred on the anchor or the alpha of a named image. That image is decoded once and kept in a
 * static map.
 */
#include "game/FrameUtil.h"

#include "engine/core/VXSprite.h"
#include "engine/core/VXSpriteFrameCache.h"
#include "game/VTImageUtil.h"
#include "platform/Bundle.h"
#include "platform/ImagePixels.h"
#include "platform/Log.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <map>
#include <numbers>
#include <string_view>
#include <vector>

namespace {
// Appends the frame of a name to an animation.
using FrameSource = void (*)(VXAnimation* animation, const std::string& name);

// True when the pattern holds exactly one integer conversion (%d or %i with flags and a width)
// and no other conversion but "%%", so that formatting it with one int is safe.
bool isFramePattern(const std::string& pattern) {
    int conversions = 0;
    for (size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] != '%') continue;
        // A doubled percent sign is a literal and counts as no conversion, and a lone trailing
        // percent refuses the pattern. "gzhu%03d.png" passes, "%d_%d" counts 2 and fails, and "%s"
        // and "%ld" fail.
        if (++i < pattern.size() && pattern[i] == '%') continue;
        while (i < pattern.size() && std::string_view("-+ 0#").find(pattern[i]) != std::string_view::npos) ++i;
        while (i < pattern.size() && std::isdigit(static_cast<unsigned char>(pattern[i]))) ++i;
        if (i >= pattern.size() || (pattern[i] != 'd' && pattern[i] != 'i')) return false;
        ++conversions;
    }
    return conversions == 1;
}

// The names of frames first .. last (step 1) or first down to last (step -1).
std::vector<std::string> patternNames(const std::string& pattern, int first, int last, int step) {
    std::vector<std::string> names;
    // The counter is 64-bit, so i += step cannot overflow when last is at the int limit. A count
    // of 3 runs 3, 2, 1 with step -1; a count of 0 gives no names in either direction.
    for (int64_t i = first; step > 0 ? i <= last : i >= last; i += step) names.push_back(FrameUtil::frameName(pattern, int(i)));
    return names;
}

void wholeImageFrame(VXAnimation* animation, const std::string& file) { animation->addFrameWithFilename(file); }

void cachedFrame(VXAnimation* animation, const std::string& name) {
    // A name the cache lacks is logged and skipped, so the animation has fewer frames than asked.
    if (VXSpriteFrame* frame = VXSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName(name))
        animation->addFrame(frame);
    else
        vxLog("FrameUtil: no sprite frame named %s", name.c_str());
}

// An animate with the restore flag over the frames of the names.
Ref<VXAnimate> animate(const std::vector<std::string>& names, float delay, FrameSource source) {
    Ref<VXAnimation> animation = VXAnimation::animation();
    animation->setDelay(delay);
    for (const std::string& name : names) source(animation, name);
    return VXAnimate::actionWithAnimation(animation, true);
}

// The image of the name, decoded once and kept for the life of the process.
const ImagePixels& namedImage(const std::string& name) {
    static std::map<std::string, ImagePixels> images;
    auto it = images.find(name);
    if (it != images.end()) return it->second;
    // Every lookup is stored, including an empty image when the resource has no path, so a missing
    // file is searched for only once. The returned references stay valid because map insertions do
    // not move elements.
    std::string path = Bundle::mainBundle().pathForResource(name, "");
    ImagePixels image = path.empty() ? ImagePixels() : ImagePixels::fromFile(path);
    return images.emplace(name, std::move(image)).first->second;
}

bool inCentredRect(CGPoint point, CGSize size) {
    // The rectangle spans -w/2 to w/2 and -h/2 to h/2 around the anchor; for a 100 x 50 texture, x
    // must lie in [-50, 50) and y in [-25, 25).
    return CGRectContainsPoint(CGRectMake(-size.width / 2, -size.height / 2, size.width, size.height), point);
}
}  // namespace

// A pattern that is not one integer conversion is refused and used literally.
std::string FrameUtil::frameName(const std::string& pattern, int i) {
    if (!isFramePattern(pattern)) {
        vxLog("FrameUtil: %s is not a frame pattern", pattern.c_str());
        return pattern;
    }
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
#pragma GCC diagnostic ignored "-Wformat-security"
    return stringWithFormat(pattern.c_str(), i);
#pragma GCC diagnostic pop
}

Ref<VXAnimate> FrameUtil::getAnimation(const std::string& pattern, int count, float delay) {
    return animate(patternNames(pattern, 1, count, 1), delay, wholeImageFrame);
}

Ref<VXAnimate> FrameUtil::getFanAnimation(const std::string& pattern, int count, float delay) {
    return animate(patternNames(pattern, count, 1, -1), delay, wholeImageFrame);
}

Ref<VXAnimate> FrameUtil::getAnimation(const std::string& pattern, int first, int last, float delay) {
    return animate(patternNames(pattern, first, last, 1), delay, wholeImageFrame);
}

Ref<VXAnimate> FrameUtil::getRepAnimation(const std::string& file, int count, float delay) {
    // A negative count is clamped to 0, because converting it straight to size_t would ask for a
    // huge vector.
    return animate(std::vector<std::string>(size_t(std::max(count, 0)), file), delay, wholeImageFrame);
}

Ref<VXAnimate> FrameUtil::getAnimation2(const std::string& pattern, int count, float delay) {
    return animate(patternNames(pattern, 1, count, 1), delay, cachedFrame);
}

Ref<VXAnimate> FrameUtil::getFanAnimation2(const std::string& pattern, int count, float delay) {
    return animate(patternNames(pattern, count, 1, -1), delay, cachedFrame);
}

Ref<VXAnimate> FrameUtil::getAnimation2(const std::string& pattern, int first, int last, float delay) {
    return animate(patternNames(pattern, first, last, 1), delay, cachedFrame);
}

Ref<VXAnimate> FrameUtil::getRepAnimation2(const std::string& name, int count, float delay) {
    return animate(std::vector<std::string>(size_t(std::max(count, 0)), name), delay, cachedFrame);
}

bool FrameUtil::isTouchInSprite(VXSprite* sprite, UITouch* touch) {
    if (!sprite) return false;
    return isTouchInSprite(sprite, touch, sprite->textureRect());
}

bool FrameUtil::isTouchInSprite(VXSprite* sprite, UITouch* touch, CGRect rect) {
    if (!sprite || !touch) return false;
    return inCentredRect(sprite->convertTouchToNodeSpaceAR(touch), rect.size);
}

bool FrameUtil::isPointInSprite(VXSprite* sprite, CGPoint point) {
    if (!sprite) return false;
    return inCentredRect(sprite->convertToNodeSpaceAR(point), sprite->textureRect().size);
}

bool FrameUtil::isTouchInSprite2(VXSprite* sprite, UITouch* touch, const std::string& imgName) {
    if (!sprite || !touch) return false;
    // This conversion puts its origin at the node's bottom-left corner, not at the anchor point
    // that the rectangle tests use.
    return isTouchInSprite2(sprite, sprite->convertTouchToNodeSpace(touch), imgName);
}

bool FrameUtil::isTouchInSprite2(VXSprite* sprite, CGPoint point, const std::string& imgName) {
    if (!sprite) return false;
    // The y axis is flipped against the texture height: in a 200-high rectangle, a point 30 above
    // the bottom reads the image at y 170.
    CGPoint inImage = CGPointMake(point.x, sprite->textureRect().size.height - point.y);
    return VTImageUtil::getPixelColorAtPoint(inImage, namedImage(imgName)).alpha != 0;
}

float FrameUtil::distanceBetweenPoints(CGPoint a, CGPoint b) {
    return std::sqrt((a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y));
}

float FrameUtil::getAngle(int x, int y, int ox, int oy) {
    double dx = double(x) - ox, dy = double(y) - oy;
    if (dx == 0 && dy == 0) return 0;
    // When dx is 0 the quotient is an infinity and atan gives plus or minus pi/2, so (0, -1) ends
    // at 3pi/2. (-1, 1) gives -pi/4 + pi = 3pi/4, and (1, -1) gives -pi/4 + 2pi = 7pi/4.
    double angle = std::atan(dy / dx);
    if (dx < 0) angle += std::numbers::pi;
    if (angle < 0) angle += 2 * std::numbers::pi;
    return float(angle);
}
