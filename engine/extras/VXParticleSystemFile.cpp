// Reading a particle system from a particle property list, with its embedded texture.
#include "engine/extras/VXParticleSystem.h"

#include "engine/core/VXBase64.h"
#include "engine/core/VXFileUtils.h"
#include "engine/core/VXTextureCache.h"
#include "platform/Image.h"
#include "platform/Log.h"
#include "platform/PropertyList.h"

#include <zlib.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {
// Reads a particle emitter from a dictionary of named values into the system's fields, then gives
// it a texture. initWithFile turns a path into a dictionary. initWithDictionary first sizes the
// system through initWithTotalParticles, then reads each value through readFloat or readInt. Both
// share readNumber, so a missing or non-numeric entry becomes 0 with a log line instead of
// stopping the load. The texture comes from the named image file through the shared texture cache
// or, failing that, from embedded data that is base64-decoded, inflated with zlib and made into an
// image.
constexpr size_t kFirstInflateBuffer = 256 * 1024;

// True when text, after white space and a sign, starts like a number ("3", ".5", "-2e3").
bool startsWithNumber(const std::string& text) {
    // Leading white space is skipped and at most one sign and one point may come before the digit,
    // so "  -.5" passes while "-", "e3" and "" do not.
    size_t i = text.find_first_not_of(" \t\r\n");
    if (i == std::string::npos) return false;
    if (text[i] == '+' || text[i] == '-') ++i;
    if (i < text.size() && text[i] == '.') ++i;
    return i < text.size() && text[i] >= '0' && text[i] <= '9';
}

// The value under key as a number: missing reads 0; anything else that holds no finite number
// is logged and reads 0.
double readNumber(const Value::Dictionary& d, const char* key) {
    const Value* v = d.find(key);
    if (!v) return 0;
    // A string is only converted when it begins like a number; any other type, or text such as
    // "abc", counts as non-numeric and is logged.
    bool numeric = v->isNumber() || (v->isString() && startsWithNumber(v->asString()));
    double number = numeric ? v->doubleValue() : 0;
    if (!numeric || !std::isfinite(number)) {
        vxLog("VXParticleSystem: \"%s\" is not a number; read as 0", key);
        return 0;
    }
    return number;
}

float readFloat(const Value::Dictionary& d, const char* key) {
    double v = readNumber(d, key);
    // Magnitudes beyond about the largest float are refused before the narrowing conversion, so
    // 1e39 reads as 0 rather than being converted out of range.
    if (std::fabs(v) > 3.4e38) {
        vxLog("VXParticleSystem: \"%s\" is out of range; read as 0", key);
        return 0;
    }
    return float(v);
}

// Integers read as the platform reads them: a real or "1.9" truncates.
int32_t readInt(const Value::Dictionary& d, const char* key) {
    // Because readNumber runs first, a missing or non-numeric key logs once and reads 0, and
    // d[key] is converted only when it holds a number.
    return readNumber(d, key) == 0 ? 0 : d[key].intValue();
}

_vxColor4F readColour(const Value::Dictionary& d, const std::string& prefix) {
    return {readFloat(d, (prefix + "Red").c_str()), readFloat(d, (prefix + "Green").c_str()),
            readFloat(d, (prefix + "Blue").c_str()), readFloat(d, (prefix + "Alpha").c_str())};
}

// The capacity a file asks for, limited to what the renderers can draw.
uint32_t readCapacity(const Value::Dictionary& d) {
    double asked = readNumber(d, "maxParticles");
    // A 0 from readNumber (missing, non-numeric or truly 0) skips the 64-bit read; otherwise the
    // value is read as a long long, so large or negative counts can be checked before narrowing.
    int64_t count = asked == 0 ? 0 : d["maxParticles"].longLongValue();
    if (count < 0 || count > int64_t(kVXParticleFileMaxParticles)) {
        vxLog("VXParticleSystem: maxParticles %lld is outside 0 to %u; limited", (long long)count,
              kVXParticleFileMaxParticles);
        // For example, -5 becomes 0 and a count above kVXParticleFileMaxParticles becomes that
        // limit, each after one log line.
        count = std::clamp<int64_t>(count, 0, kVXParticleFileMaxParticles);
    }
    return uint32_t(count);
}

// Inflates a zlib or gzip stream (detected from its header) into out, starting with a 256 KB
// buffer that doubles, up to kVXParticleMaxEmbeddedImageBytes. False for a corrupt or cut-short
// stream and for one that would exceed the limit.
bool inflateEmbedded(const unsigned char* in, size_t length, std::vector<uint8_t>& out, bool& tooLarge) {
    tooLarge = false;
    // avail_in is an unsigned int, so an input longer than it can hold is refused rather than
    // truncated.
    if (length > UINT_MAX) return false;
    z_stream stream{};
    // A window of 15 plus 32 lets zlib detect a zlib or gzip header by itself.
    if (inflateInit2(&stream, 15 + 32) != Z_OK) return false;
    stream.next_in = const_cast<unsigned char*>(in);
    stream.avail_in = unsigned(length);
    out.resize(std::min<size_t>(kFirstInflateBuffer, kVXParticleMaxEmbeddedImageBytes));
    size_t produced = 0;
    int status = Z_OK;
    while (status == Z_OK) {
        // The buffer grows only once inflate has filled it: 256 KB, then 512 KB, then 1 MB and so
        // on, each capped at the limit. A full buffer already at the limit, with the stream not
        // ended, means too large.
        if (produced == out.size()) {
            tooLarge = out.size() >= kVXParticleMaxEmbeddedImageBytes;
            if (tooLarge) break;
            out.resize(std::min<size_t>(out.size() * 2, kVXParticleMaxEmbeddedImageBytes));
        }
        stream.next_out = out.data() + produced;
        stream.avail_out = unsigned(out.size() - produced);
        status = inflate(&stream, Z_NO_FLUSH);
        produced = out.size() - stream.avail_out;
    }
    inflateEnd(&stream);
    out.resize(produced);
    // Any status other than Z_STREAM_END, including one left by a cut-short stream, is failure;
    // out is trimmed to the bytes produced either way.
    return status == Z_STREAM_END;
}

// The embedded image of a particle file, or null (with a log line naming what was wrong).
Ref<Image> decodeEmbeddedImage(const std::string& text, const std::string& name) {
    unsigned char* decoded = nullptr;
    size_t decodedLength = base64DecodeAlloc(reinterpret_cast<const unsigned char*>(text.data()), text.size(), &decoded);
    // owner releases the decoded bytes with std::free on every return below, including the early
    // ones.
    std::unique_ptr<unsigned char, decltype(&std::free)> owner(decoded, &std::free);
    if (!decoded || decodedLength == 0) {
        vxLog("VXParticleSystem: the embedded texture of \"%s\" is not base64", name.c_str());
        return nullptr;
    }
    std::vector<uint8_t> inflated;
    bool tooLarge = false;
    if (!inflateEmbedded(decoded, decodedLength, inflated, tooLarge)) {
        if (tooLarge) {
            vxLog("VXParticleSystem: the embedded texture of \"%s\" inflates beyond %u bytes", name.c_str(),
                  kVXParticleMaxEmbeddedImageBytes);
        } else {
            vxLog("VXParticleSystem: the embedded texture of \"%s\" cannot be inflated", name.c_str());
        }
        return nullptr;
    }
    Ref<Image> image = Image::imageWithData(inflated);
    if (!image) vxLog("VXParticleSystem: the embedded texture of \"%s\" is not an image", name.c_str());
    return image;
}
}  // namespace

bool VXParticleSystem::initWithFile(const std::string& file) {
    std::string path = VXFileUtils::fullPathFromRelativePath(file);
    return initWithDictionary(PropertyList::dictionaryWithContentsOfFile(path));
}

bool VXParticleSystem::initWithDictionary(const Value::Dictionary& d) {
    // initWithTotalParticles dispatches to the renderer's override, so that renderer's limits and
    // arrays apply; nothing else is read when it fails.
    if (!initWithTotalParticles(readCapacity(d))) return false;
    angle_ = readFloat(d, "angle");
    angleVar_ = readFloat(d, "angleVariance");
    duration_ = readFloat(d, "duration");
    blendFunc_.src = GLenum(readInt(d, "blendFuncSource"));
    blendFunc_.dst = GLenum(readInt(d, "blendFuncDestination"));
    readLook(d);
    setPosition(CGPointMake(readFloat(d, "sourcePositionx"), readFloat(d, "sourcePositiony")));
    posVar_ = CGPointMake(readFloat(d, "sourcePositionVariancex"), readFloat(d, "sourcePositionVariancey"));
    startSpin_ = readFloat(d, "rotationStart");
    startSpinVar_ = readFloat(d, "rotationStartVariance");
    endSpin_ = readFloat(d, "rotationEnd");
    endSpinVar_ = readFloat(d, "rotationEndVariance");
    // The emitter type must be read before readModeValues, which chooses its set of values from
    // it.
    emitterMode_ = readInt(d, "emitterType");
    readModeValues(d);
    life_ = readFloat(d, "particleLifespan");
    lifeVar_ = readFloat(d, "particleLifespanVariance");
    // Emitting the whole capacity once per lifespan keeps the pool about full: 100 particles
    // living 2 seconds give 50 per second.
    emissionRate_ = float(totalParticles_) / life_;
    // The texture is read last, and a missing texture does not fail the load, which still returns
    // true.
    readTexture(d["textureFileName"].asString(), d["textureImageData"].asString());
    return true;
}

void VXParticleSystem::readLook(const Value::Dictionary& d) {
    startColor_ = readColour(d, "startColor");
    startColorVar_ = readColour(d, "startColorVariance");
    endColor_ = readColour(d, "finishColor");
    endColorVar_ = readColour(d, "finishColorVariance");
    startSize_ = readFloat(d, "startParticleSize");
    startSizeVar_ = readFloat(d, "startParticleSizeVariance");
    endSize_ = readFloat(d, "finishParticleSize");
    endSizeVar_ = readFloat(d, "finishParticleSizeVariance");
}

void VXParticleSystem::readModeValues(const Value::Dictionary& d) {
    // Radius mode stores maxRadius as the start radius and minRadius as the end, with no end
    // variance read; an emitterType matching neither mode leaves mode_ as it was.
    if (emitterMode_ == kVXParticleModeRadius) {
        mode_.B.startRadius = readFloat(d, "maxRadius");
        mode_.B.startRadiusVar = readFloat(d, "maxRadiusVariance");
        mode_.B.endRadius = readFloat(d, "minRadius");
        mode_.B.endRadiusVar = 0;
        mode_.B.rotatePerSecond = readFloat(d, "rotatePerSecond");
        mode_.B.rotatePerSecondVar = readFloat(d, "rotatePerSecondVariance");
    } else if (emitterMode_ == kVXParticleModeGravity) {
        mode_.A.gravity = CGPointMake(readFloat(d, "gravityx"), readFloat(d, "gravityy"));
        mode_.A.speed = readFloat(d, "speed");
        mode_.A.speedVar = readFloat(d, "speedVariance");
        mode_.A.radialAccel = readFloat(d, "radialAcceleration");
        mode_.A.radialAccelVar = readFloat(d, "radialAccelVariance");
        mode_.A.tangentialAccel = readFloat(d, "tangentialAcceleration");
        mode_.A.tangentialAccelVar = readFloat(d, "tangentialAccelVariance");
    }
}

void VXParticleSystem::readTexture(const std::string& fileName, const std::string& imageData) {
    VXTextureCache* cache = VXTextureCache::sharedTextureCache();
    // The named file is tried first through the cache; the embedded data is decoded only when that
    // yields no texture.
    if (Ref<VXTexture2D> texture = cache->addImage(fileName)) {
        setTexture(texture);
        return;
    }
    // With no embedded data, the system keeps whatever texture it had.
    if (imageData.empty()) return;
    Ref<Image> image = decodeEmbeddedImage(imageData, fileName);
    if (!image) return;
    // The file name doubles as the cache key for the decoded image.
    if (Ref<VXTexture2D> texture = cache->addCGImage(image, fileName)) setTexture(texture);
}
