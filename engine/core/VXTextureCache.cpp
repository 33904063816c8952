/*
 * Keeps a map from key to texture, where a key is the path with its retina suffix removed, and
 * loads a file only when its key is missing. PVR names go to the PVR reader and other files to the
 * image decoder; raw PVRTC data and images in memory can also be added directly. Every map access
 * holds one recursive mutex, so a locked method may call another (addImage calls addPVRImage), and
 * jobs on the loader thread can run addImage while the main thread uses the cache. Asynchronous
 * loads run on a loader thread made on first use and hand the texture back through the main loop.
 */
#include "engine/core/VXTextureCache.h"

#include "engine/core/VXConfiguration.h"
#include "engine/core/VXFileUtils.h"
#include "platform/Exception.h"
#include "platform/Image.h"
#include "platform/Log.h"
#include "platform/MainLoop.h"
#include "platform/SharedGLContext.h"

#include <algorithm>
#include <cctype>
#include <vector>

namespace {
Ref<VXTextureCache> sharedCache;

// Each byte goes through unsigned char, so bytes above 127 never reach tolower as negative values.
std::string lowercase(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return s;
}

// Case-sensitive; callers lowercase the string first.
bool endsWith(const std::string& s, const char* suffix) {
    std::string tail(suffix);
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// Takes the lowercased key, so "IMG.PVR.GZ" matches as well.
bool isPVRName(const std::string& lowerKey) {
    return endsWith(lowerKey, ".pvr") || endsWith(lowerKey, ".pvr.gz") || endsWith(lowerKey, ".pvr.vxz");
}
}  // namespace

VXTextureCache* VXTextureCache::sharedTextureCache() {
    // Made on first call; after purgeSharedTextureCache the next call makes a fresh cache.
    if (!sharedCache) sharedCache = create<VXTextureCache>(&VXTextureCache::init);
    return sharedCache.get();
}

void VXTextureCache::purgeSharedTextureCache() { sharedCache = nullptr; }

bool VXTextureCache::init() { return true; }

VXTextureCache::~VXTextureCache() {
    // The loader finishes its current job (which may still use this cache) before anything goes.
    loader_.reset();
}

std::string VXTextureCache::description() const {
    // dictLock_ is not mutable, so const is cast away to lock it while the keys are read.
    auto* self = const_cast<VXTextureCache*>(this);
    std::lock_guard guard(self->dictLock_);
    std::string keys;
    // Keys are joined with ", " and come out in the map's sorted order.
    for (const auto& [key, texture] : textures_) keys += (keys.empty() ? "" : ", ") + key;
    // The address goes through unsigned, so eight hex digits of its low 32 bits are printed.
    return stringWithFormat("<%s = %08X | num of textures =  %i | keys: (%s)>", className().c_str(),
                            unsigned(reinterpret_cast<uintptr_t>(this)), int(textures_.size()), keys.c_str());
}

Ref<VXTexture2D> VXTextureCache::addImage(const std::string& path) {
    // An empty path answers null without touching the map.
    if (path.empty()) return nullptr;
    std::lock_guard guard(dictLock_);
    // Removing the retina suffix lets both variants of a path share one entry and one texture.
    std::string key = removeRetinaSuffixFromPath(path);
    if (auto found = textures_.find(key); found != textures_.end()) return found->second;
    // addPVRImage locks dictLock_ again, which the recursive mutex allows, and caches its own
    // result.
    if (isPVRName(lowercase(key))) return addPVRImage(key);
    Ref<VXTexture2D> texture = loadImage(key);
    // Failed loads are not cached, so a later call tries the file again.
    if (texture) textures_[key] = texture;
    return texture;
}

Ref<VXTexture2D> VXTextureCache::loadImage(const std::string& key) {
    Ref<Image> image = Image::imageWithContentsOfFile(VXFileUtils::fullPathFromRelativePath(key));
    if (!image) return nullptr;
    std::string lower = lowercase(key);
    bool jpeg = endsWith(lower, ".jpg") || endsWith(lower, ".jpeg");
    // A JPEG is decoded a second time from its PNG representation when the configuration's OS
    // version is at or above this threshold; other images go straight to the texture.
    if (jpeg && VXConfiguration::sharedConfiguration()->OSVersion() >= 0x04000000u) {
        image = Image::imageWithData(image->pngRepresentation());
    }
    return create<VXTexture2D>(&VXTexture2D::initWithImage, image.get());
}

void VXTextureCache::addImageAsync(const std::string& path, std::function<void(VXTexture2D*)> callback) {
    std::string key = removeRetinaSuffixFromPath(path);
    // On a hit the callback runs at once on the calling thread and nothing is queued.
    if (Ref<VXTexture2D> cached = textureForKey(key)) {
        callback(cached.get());
        return;
    }
    loadAsync(key, std::move(callback));
}

void VXTextureCache::addImageAsync(const std::string& path, Object* target, SEL_CallFuncO selector) {
    // The Ref keeps the target alive until the callback runs; with a null target or selector the
    // callback does nothing.
    Ref<Object> held(target);
    addImageAsync(path, [held, selector](VXTexture2D* texture) {
        if (held && selector) (held.get()->*selector)(texture);
    });
}

void VXTextureCache::loadAsync(const std::string& key, std::function<void(VXTexture2D*)> callback) {
    // The loader is made once and reused; the destructor waits for its current job.
    if (!loader_) loader_ = std::make_unique<GLLoaderThread>();
    loader_->post([this, key, callback = std::move(callback)](bool hasContext) {
        Ref<VXTexture2D> texture;
        // Without a GL context nothing is loaded, but the callback still runs, with null.
        if (!hasContext) {
            vxLog("VXTextureCache: no GL context for loading %s", key.c_str());
        } else {
            try {
                // addImage loads and caches, so later requests for the same key find the texture
                // in the map.
                texture = addImage(key);
            } catch (const VXException& e) {
                vxLog("VXTextureCache: loading %s failed: %s", key.c_str(), e.what());
            }
            // The main context must not sample a texture whose upload is still under way.
            glFinish();
        }
        // Capturing the Ref by value keeps the texture alive until the callback has run on the
        // main thread.
        runOnMainThread([texture, callback] { callback(texture.get()); });
    });
}

Ref<VXTexture2D> VXTextureCache::addCGImage(Image* image, const std::string& key) {
    std::lock_guard guard(dictLock_);
    // With an empty key there is no lookup and no caching, so each call makes a new texture.
    if (!key.empty()) {
        if (auto found = textures_.find(key); found != textures_.end()) return found->second;
    }
    Ref<VXTexture2D> texture = create<VXTexture2D>(&VXTexture2D::initWithImage, image);
    if (texture && !key.empty()) textures_[key] = texture;
    return texture;
}

void VXTextureCache::removeAllTextures() {
    std::lock_guard guard(dictLock_);
    textures_.clear();
}

void VXTextureCache::removeUnusedTextures() {
    std::lock_guard guard(dictLock_);
    // The map's own reference makes a count of one, so these are the entries nothing else holds.
    std::erase_if(textures_, [](const auto& entry) { return entry.second->retainCount() == 1; });
}

void VXTextureCache::removeTexture(VXTexture2D* texture) {
    if (!texture) return;
    std::lock_guard guard(dictLock_);
    // One texture can sit under several keys (addCGImage with different keys), so the whole map is
    // scanned.
    std::erase_if(textures_, [texture](const auto& entry) { return entry.second.get() == texture; });
}

void VXTextureCache::removeTextureForKey(const std::string& key) {
    std::lock_guard guard(dictLock_);
    textures_.erase(key);
}

Ref<VXTexture2D> VXTextureCache::textureForKey(const std::string& key) {
    std::lock_guard guard(dictLock_);
    auto found = textures_.find(key);
    return found == textures_.end() ? nullptr : found->second;
}

Ref<VXTexture2D> VXTextureCache::addPVRTCImage(const std::string& path, int bpp, bool hasAlpha, int width) {
    std::lock_guard guard(dictLock_);
    std::string key = removeRetinaSuffixFromPath(path);
    if (auto found = textures_.find(key); found != textures_.end()) return found->second;
    unsigned char* data = nullptr;
    // The buffer from readWholeFile is freed below whether or not a texture is made.
    int32_t length = readWholeFile(VXFileUtils::fullPathFromRelativePath(key).c_str(), &data);
    if (length < 0) return nullptr;
    // The upload reads bpp x width^2 / 8 bytes (at least 32): a shorter file is refused.
    int64_t bits = int64_t(bpp) * width * width;
    int64_t needed = bits < 256 ? 32 : bits / 8;
    Ref<VXTexture2D> texture;
    if (width > 0 && length >= needed) {
        // Any bpp other than 2 is uploaded as 4-bit PVRTC.
        auto format = bpp == 2 ? VXTexture2DPixelFormat::PVRTC2 : VXTexture2DPixelFormat::PVRTC4;
        texture = create<VXTexture2D>(&VXTexture2D::initWithPVRTCData, static_cast<const void*>(data), 0, bpp, hasAlpha,
                                      width, format);
    }
    std::free(data);
    if (texture) textures_[key] = texture;
    return texture;
}

Ref<VXTexture2D> VXTextureCache::addPVRImage(const std::string& path) {
    std::lock_guard guard(dictLock_);
    std::string key = removeRetinaSuffixFromPath(path);
    if (auto found = textures_.find(key); found != textures_.end()) return found->second;
    Ref<VXTexture2D> texture =
        create<VXTexture2D>(&VXTexture2D::initWithPVRFile, VXFileUtils::fullPathFromRelativePath(key));
    if (texture) textures_[key] = texture;
    return texture;
}

void VXTextureCache::dumpCachedTextureInfo() {
    std::lock_guard guard(dictLock_);
    unsigned totalBytes = 0;
    for (const auto& [key, texture] : textures_) {
        // For example, 512 x 512 at 16 bpp is 524,288 bytes, logged as 512 KB.
        unsigned bytes = texture->pixelsWide() * texture->pixelsHigh() * texture->bitsPerPixelForFormat() / 8;
        totalBytes += bytes;
        vxLog("\"%s\" rc=%u id=%u %u x %u @ %u bpp => %u KB", key.c_str(), texture->retainCount(), texture->name(),
              texture->pixelsWide(), texture->pixelsHigh(), texture->bitsPerPixelForFormat(), bytes / 1024);
    }
    vxLog("VXTextureCache dumpDebugInfo: %i textures using %.2f MB (%.2f MB)", int(textures_.size()),
          totalBytes / (1024.0 * 1024.0), totalBytes / (1024.0 * 1024.0));
}
