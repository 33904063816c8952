#pragma once
// What the game's touchable sprites share: frame animations built from numbered image files,
// and whether a touch falls on a sprite.
#include "engine/core/VXAnimate.h"
#include "platform/Geometry.h"

#include <string>

class UITouch;
class VXSprite;

/// Class operations only. Frame files are named by a pattern holding one integer conversion
/// ("gzhu%d.png"); frame i is the pattern with i.
class FrameUtil {
public:
    FrameUtil() = delete;

    /// The name of frame i of a pattern with one integer conversion ("gzhu%d.png", 3 gives
    /// "gzhu3.png"); any other pattern is logged and answered as it stands.
    static std::string frameName(const std::string& pattern, int i);

    /// Frames 1 .. count of the pattern, each the whole image through the texture cache, `delay`
    /// seconds each; the sprite's frame from before comes back when the action stops.
    static Ref<VXAnimate> getAnimation(const std::string& pattern, int count, float delay);
    /// Frames count .. 1 of the pattern, as getAnimation.
    static Ref<VXAnimate> getFanAnimation(const std::string& pattern, int count, float delay);
    /// Frames first .. last of the pattern, as getAnimation; none when last < first.
    static Ref<VXAnimate> getAnimation(const std::string& pattern, int first, int last, float delay);
    /// The file (a literal name, not a pattern) count times: the sprite holds it count x delay seconds.
    static Ref<VXAnimate> getRepAnimation(const std::string& file, int count, float delay);

    /// The same frame orders with frames looked up by name in the sprite-frame cache; names it
    /// does not know are skipped with a log line.
    static Ref<VXAnimate> getAnimation2(const std::string& pattern, int count, float delay);
    static Ref<VXAnimate> getFanAnimation2(const std::string& pattern, int count, float delay);
    static Ref<VXAnimate> getAnimation2(const std::string& pattern, int first, int last, float delay);
    static Ref<VXAnimate> getRepAnimation2(const std::string& name, int count, float delay);

    /// True when the touch lies in the sprite's texture rectangle centred on its anchor point:
    /// left and bottom edges inside, right and top edges outside.
    static bool isTouchInSprite(VXSprite* sprite, UITouch* touch);
    /// As above with the size of `rect` (its origin is not used).
    static bool isTouchInSprite(VXSprite* sprite, UITouch* touch, CGRect rect);
    /// As isTouchInSprite for a point in world space.
    static bool isPointInSprite(VXSprite* sprite, CGPoint point);
    /// True when the named image is not transparent under the touch, the image laid over the
    /// sprite's texture rectangle from its bottom-left corner.
    static bool isTouchInSprite2(VXSprite* sprite, UITouch* touch, const std::string& imgName);
    /// As above for a point in the sprite's node space.
    static bool isTouchInSprite2(VXSprite* sprite, CGPoint point, const std::string& imgName);

    /// The straight distance between the points.
    static float distanceBetweenPoints(CGPoint a, CGPoint b);
    /// The angle in radians, in [0, 2 pi), of (x, y) seen from (ox, oy); 0 for equal points.
    static float getAngle(int x, int y, int ox, int oy);
};
