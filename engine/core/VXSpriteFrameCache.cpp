/*
 * Holds sprite frames by name in one shared cache, plus aliases that map other names to frame
 * names. Sheets are property-list dictionaries whose "frames" entries makeFrame reads according to
 * the metadata format, 0 to 3. makeFrame relies on FrameKeys to record the first bad key, so a
 * faulty frame is skipped on its own. The file overloads resolve the texture and then pass to
 * addSpriteFramesWithDictionary. Lookups try the frame name first, then an alias.
 */
#include "engine/core/VXSpriteFrameCache.h"

#include "engine/core/VXFileUtils.h"
#include "engine/core/VXTextureCache.h"
#include "platform/Log.h"
#include "platform/PropertyList.h"

#include <charconv>
#include <cinttypes>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <vector>

namespace {
// Made on first use by sharedSpriteFrameCache; purgeSharedSpriteFrameCache releases it, and the
// next call makes a new one.
Ref<VXSpriteFrameCache> sharedCache_;

// Reads the numbers of a geometry string such as "{{x,y},{w,h}}", "{x,y}" or "{w,h}": exactly
// `count` numbers separated by braces, commas and blanks; anything else is malformed.
std::optional<std::vector<float>> numbersOf(const std::string& text, size_t count) {
    std::vector<float> numbers;
    const char* p = text.data();
    const char* end = p + text.size();
    // "{{1,2},{3,4}}" with count 4 gives [1, 2, 3, 4]; "{1,2,3}" with count 2 reads three numbers
    // and fails the count check.
    while (p < end) {
        char ch = *p;
        if (ch == '{' || ch == '}' || ch == ',' || ch == ' ' || ch == '\t' || ch == '\n') {
            ++p;
            continue;
        }
        // from_chars does not accept a leading plus sign, so it is skipped here.
        if (ch == '+') ++p;
        float value = 0;
        auto [next, error] = std::from_chars(p, end, value);
        // Text that is not a number, as well as inf or nan, makes the whole string malformed.
        if (error != std::errc() || !std::isfinite(value)) return std::nullopt;
        numbers.push_back(value);
        p = next;
    }
    if (numbers.size() != count) return std::nullopt;
    return numbers;
}

// One frame's keys, read with the checks every sheet format shares. A missing key or one of the
// wrong type is remembered (the first one) and its reading answers zero.
class FrameKeys {
public:
    // Holds a reference: a FrameKeys must not outlive the entry it reads.
    explicit FrameKeys(const Value& frame) : frame_(frame) {}

    float number(const char* key) {
        const Value& v = frame_[key];
        // Both integer and real values are accepted; the comma expression records the failure and
        // then answers 0.
        if (!v.isInteger() && !v.isReal()) return fail(key), 0.0f;
        return v.floatValue();
    }
    CGRect rect(const char* key) {
        auto n = geometry(key, 4);
        return n ? CGRectMake((*n)[0], (*n)[1], (*n)[2], (*n)[3]) : CGRectZero;
    }
    CGPoint point(const char* key) {
        auto n = geometry(key, 2);
        return n ? CGPointMake((*n)[0], (*n)[1]) : CGPointZero;
    }
    CGSize size(const char* key) {
        auto n = geometry(key, 2);
        return n ? CGSizeMake((*n)[0], (*n)[1]) : CGSizeZero;
    }
    /// An optional flag: missing reads false.
    bool flag(const char* key) {
        const Value& v = frame_[key];
        if (v.isNull()) return false;
        // Integers are accepted as flags besides booleans; any other present type is a failure.
        if (!v.isBool() && !v.isInteger()) return fail(key), false;
        return v.boolValue();
    }
    /// The key that was missing or of the wrong type, or null.
    const char* failedKey() const { return failed_; }

private:
    std::optional<std::vector<float>> geometry(const char* key, size_t count) {
        const Value& v = frame_[key];
        auto numbers = v.isString() ? numbersOf(v.asString(), count) : std::nullopt;
        if (!numbers) fail(key);
        return numbers;
    }
    void fail(const char* key) {
        // Only the first failure is kept, so the log names the first bad key that was read.
        if (!failed_) failed_ = key;
    }

    const Value& frame_;
    const char* failed_ = nullptr;
};

// The frame of one "frames" entry in the sheet format; null (after a log line) when a key fails.
Ref<VXSpriteFrame> makeFrame(const std::string& name, const Value& entry, int format, VXTexture2D* texture) {
    if (!entry.isDictionary()) {
        vxLog("VXSpriteFrameCache: frame '%s' is not a dictionary; skipped", name.c_str());
        return nullptr;
    }
    FrameKeys keys(entry);
    CGRect rect;
    CGPoint offset;
    CGSize original;
    bool rotated = false;
    // Format 0 stores plain numbers; formats 1 to 3 store geometry strings.
    if (format == 0) {
        rect = CGRectMake(keys.number("x"), keys.number("y"), keys.number("width"), keys.number("height"));
        offset = CGPointMake(keys.number("offsetX"), keys.number("offsetY"));
        // The original size is truncated and made non-negative: -12.7 reads as 12.
        original = CGSizeMake(std::fabs(std::trunc(keys.number("originalWidth"))),
                              std::fabs(std::trunc(keys.number("originalHeight"))));
    } else if (format == 1 || format == 2) {
        rect = keys.rect("frame");
        // Only format 2 reads a rotated flag; frames of formats 0 and 1 are never rotated.
        rotated = format == 2 && keys.flag("rotated");
        offset = keys.point("offset");
        original = keys.size("sourceSize");
    } else {
        rect = CGRectMake(0, 0, 0, 0);
        // Format 3 takes the origin from textureRect and the size from spriteSize; textureRect
        // must still parse as four numbers although its size is dropped.
        rect.origin = keys.rect("textureRect").origin;
        rect.size = keys.size("spriteSize");
        rotated = keys.flag("textureRotated");
        offset = keys.point("spriteOffset");
        original = keys.size("spriteSourceSize");
    }
    // Every key is read before this check, so a frame with several bad keys is reported once, by
    // the first.
    if (const char* key = keys.failedKey()) {
        vxLog("VXSpriteFrameCache: frame '%s' lacks the key '%s' or it has the wrong type; skipped", name.c_str(), key);
        return nullptr;
    }
    // The sheet values go in as pixels, with no content scaling.
    return VXSpriteFrame::frameWithTexture(texture, rect, rotated, offset, original);
}

// The "frames" dictionary of a sheet; null (after a log line when present but wrong) when there is none.
const Value::Dictionary* framesOf(const Value& sheet) {
    const Value& frames = sheet["frames"];
    if (frames.isDictionary()) return &frames.asDictionary();
    // A sheet without "frames" gives nothing silently; only a wrong type is logged.
    if (!frames.isNull()) vxLog("VXSpriteFrameCache: the sheet's \"frames\" is not a dictionary");
    return nullptr;
}

Value readSheet(const std::string& plist) {
    // The path is resolved through VXFileUtils before the property list is read.
    return Value(PropertyList::dictionaryWithContentsOfFile(VXFileUtils::fullPathFromRelativePath(plist)));
}
}  // namespace

VXSpriteFrameCache* VXSpriteFrameCache::sharedSpriteFrameCache() {
    if (!sharedCache_) sharedCache_ = create<VXSpriteFrameCache>(&VXSpriteFrameCache::init);
    return sharedCache_.get();
}

void VXSpriteFrameCache::purgeSharedSpriteFrameCache() { sharedCache_ = nullptr; }

bool VXSpriteFrameCache::init() {
    spriteFrames_.clear();
    spriteFramesAliases_.clear();
    return true;
}

std::string VXSpriteFrameCache::description() const {
    return stringWithFormat("<%s = %08" PRIXPTR " | num of sprite frames =  %i>", className().c_str(),
                            reinterpret_cast<uintptr_t>(this), int(spriteFrames_.size()));
}

// ---- Adding

void VXSpriteFrameCache::addSpriteFramesWithDictionary(const Value& dictionary, VXTexture2D* texture) {
    int format = dictionary["metadata"]["format"].intValue();
    if (format < 0 || format > 3) {
        vxLog("VXSpriteFrameCache: sheet format %d is not supported; no frames added", format);
        return;
    }
    const Value::Dictionary* frames = framesOf(dictionary);
    if (!frames) return;
    // A bad entry is skipped on its own; the sheet's other frames are still added.
    for (const auto& [name, entry] : *frames) {
        Ref<VXSpriteFrame> frame = makeFrame(name, entry, format, texture);
        if (!frame) continue;
        // Only format 3 reads aliases; each maps the alias text to this frame's name, and a later
        // alias with the same text replaces the earlier one.
        if (format == 3) {
            for (const Value& alias : entry["aliases"].asArray()) {
                if (alias.isString())
                    spriteFramesAliases_[alias.asString()] = name;
                else
                    vxLog("VXSpriteFrameCache: an alias of frame '%s' is not a string; skipped", name.c_str());
            }
        }
        // A frame already under this name is replaced.
        spriteFrames_[name] = frame;
    }
}

void VXSpriteFrameCache::addSpriteFramesWithFile(const std::string& plist, VXTexture2D* texture) {
    addSpriteFramesWithDictionary(readSheet(plist), texture);
}

void VXSpriteFrameCache::addSpriteFramesWithFile(const std::string& plist, const std::string& textureFile) {
    Ref<VXTexture2D> texture = VXTextureCache::sharedTextureCache()->addImage(textureFile);
    // When the texture cannot be loaded, no frames are added.
    if (texture) addSpriteFramesWithFile(plist, texture);
}

void VXSpriteFrameCache::addSpriteFramesWithFile(const std::string& plist) {
    Value sheet = readSheet(plist);
    const Value& textureFileName = sheet["metadata"]["textureFileName"];
    std::string texturePath;
    // The texture name is taken relative to the sheet's folder: "sheets/hero.plist" naming
    // "hero.png" loads "sheets/hero.png".
    if (textureFileName.isString() && !textureFileName.asString().empty()) {
        std::string folder = VXPath::deletingLastPathComponent(plist);
        texturePath = folder.empty() ? textureFileName.asString() : folder + "/" + textureFileName.asString();
    } else {
        // Without a name, the sheet's own path with a png extension is used: "hero.plist" gives
        // "hero.png".
        texturePath = VXPath::appendingPathExtension(VXPath::deletingPathExtension(plist), "png");
    }
    Ref<VXTexture2D> texture = VXTextureCache::sharedTextureCache()->addImage(texturePath);
    if (texture) addSpriteFramesWithDictionary(sheet, texture);
}

void VXSpriteFrameCache::addSpriteFrame(VXSpriteFrame* frame, const std::string& name) {
    if (!frame) return;
    spriteFrames_[name] = frame;
}

// ---- Removing

void VXSpriteFrameCache::removeSpriteFrames() {
    spriteFrames_.clear();
    spriteFramesAliases_.clear();
}

void VXSpriteFrameCache::removeUnusedSpriteFrames() {
    // A retain count of 1 means only this cache still holds the frame.
    std::erase_if(spriteFrames_, [](const auto& entry) { return entry.second->retainCount() == 1; });
}

void VXSpriteFrameCache::removeSpriteFrameByName(const std::string& name) {
    // An alias name removes the frame it points to and that alias; a plain name removes only the
    // frame.
    auto alias = spriteFramesAliases_.find(name);
    if (alias != spriteFramesAliases_.end()) {
        spriteFrames_.erase(alias->second);
        spriteFramesAliases_.erase(alias);
    } else {
        spriteFrames_.erase(name);
    }
}

void VXSpriteFrameCache::removeSpriteFramesFromFile(const std::string& plist) {
    removeSpriteFramesFromDictionary(readSheet(plist));
}

void VXSpriteFrameCache::removeSpriteFramesFromDictionary(const Value& dictionary) {
    const Value::Dictionary* frames = framesOf(dictionary);
    if (!frames) return;
    // Frames are erased by the sheet's entry names; the alias map is left as it is.
    for (const auto& entry : *frames) spriteFrames_.erase(entry.first);
}

void VXSpriteFrameCache::removeSpriteFramesFromTexture(VXTexture2D* texture) {
    std::erase_if(spriteFrames_, [texture](const auto& entry) { return entry.second->texture() == texture; });
}

// ---- Lookup

VXSpriteFrame* VXSpriteFrameCache::spriteFrameByName(const std::string& name) const {
    auto frame = spriteFrames_.find(name);
    // A frame name takes precedence over an alias with the same text.
    if (frame != spriteFrames_.end()) return frame->second.get();
    auto alias = spriteFramesAliases_.find(name);
    if (alias == spriteFramesAliases_.end()) return nullptr;
    frame = spriteFrames_.find(alias->second);
    // An alias whose frame has been removed answers null.
    return frame != spriteFrames_.end() ? frame->second.get() : nullptr;
}
