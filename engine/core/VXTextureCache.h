#pragma once
// Loads each image file once and hands out the same texture for its key.
#include "engine/core/VXTexture2D.h"
#include "platform/Selector.h"

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>

class GLLoaderThread;
class Image;

class VXTextureCache : public Object {
public:
    /// The shared cache, created on first use.
    static VXTextureCache* sharedTextureCache();
    /// Releases the shared cache (and the textures only it holds); the next use makes a new one.
    static void purgeSharedTextureCache();

    bool init();
    ~VXTextureCache() override;
    /// "<VXTextureCache = ... | num of textures =  n | keys: (...)>".
    std::string description() const override;

    /// The texture cached for the path's key, else the file loaded (PVR files by their suffix,
    /// everything else by the image decoder) and cached; null when missing or undecodable.
    Ref<VXTexture2D> addImage(const std::string& path);
    /// As addImage on the loader thread; callback runs on the main thread with the texture, or
    /// with null when loading failed. A cached texture is delivered before this returns.
    void addImageAsync(const std::string& path, std::function<void(VXTexture2D*)> callback);
    /// As above with a target (retained until the call) and a selector taking the texture.
    void addImageAsync(const std::string& path, Object* target, SEL_CallFuncO selector);
    /// Texture of an image in memory; cached under key when one is given (an entry already
    /// cached under it is answered and the image ignored). An empty key caches nothing.
    Ref<VXTexture2D> addCGImage(Image* image, const std::string& key);

    /// Forgets every texture.
    void removeAllTextures();
    /// Forgets every texture that nothing but the cache holds.
    void removeUnusedTextures();
    /// Forgets every key under which the texture is cached; null is ignored.
    void removeTexture(VXTexture2D* texture);
    /// Forgets the entry of key.
    void removeTextureForKey(const std::string& key);
    /// The cached texture of key, or null; never loads.
    Ref<VXTexture2D> textureForKey(const std::string& key);

    // PVRSupport
    /// Raw square PVRTC data (the whole file is level 0), cached under the path's key.
    Ref<VXTexture2D> addPVRTCImage(const std::string& path, int bpp, bool hasAlpha, int width);
    /// A PVR file, cached under the path's key.
    Ref<VXTexture2D> addPVRImage(const std::string& path);

    // Debug
    /// Logs each cached texture with its size and memory, then the total.
    void dumpCachedTextureInfo();

private:
    Ref<VXTexture2D> loadImage(const std::string& key);
    void loadAsync(const std::string& key, std::function<void(VXTexture2D*)> callback);

    std::map<std::string, Ref<VXTexture2D>> textures_;  // key -> texture, held by the cache
    std::recursive_mutex dictLock_;                      // guards textures_ in every operation
    std::unique_ptr<GLLoaderThread> loader_;             // made by the first asynchronous load
};
