#pragma once
// The process-wide register of named sprite frames. It reads sprite-sheet property lists (a texture
// plus a dictionary of named rectangles, in formats 0 to 3) and answers frames by name or alias.
#include "engine/core/VXSpriteFrame.h"
#include "platform/Object.h"
#include "platform/Value.h"

#include <map>
#include <string>

class VXSpriteFrameCache : public Object {
public:
    /// The shared cache, created on first use.
    static VXSpriteFrameCache* sharedSpriteFrameCache();
    /// Releases the shared cache and the frames only it holds; the next use makes a new one.
    static void purgeSharedSpriteFrameCache();

    /// Empty name and alias tables; answers true.
    bool init();
    /// "<VXSpriteFrameCache = ADDRESS | num of sprite frames =  n>".
    std::string description() const override;

    /// Adds every frame of a sheet dictionary, made with the texture, under its name (replacing).
    /// Frames whose keys are missing or of the wrong type are skipped with a log line; a format
    /// other than 0 to 3 adds nothing.
    void addSpriteFramesWithDictionary(const Value& dictionary, VXTexture2D* texture);
    /// Adds the frames of the property-list file (looked up as a resource) with the texture.
    void addSpriteFramesWithFile(const std::string& plist, VXTexture2D* texture);
    /// Adds the frames of the property-list file with the image file's texture; nothing when the
    /// image cannot be loaded.
    void addSpriteFramesWithFile(const std::string& plist, const std::string& textureFile);
    /// Adds the frames of the property-list file with the texture it names ("textureFileName" next
    /// to the list, else the list's name with the extension "png"); nothing when it cannot be loaded.
    void addSpriteFramesWithFile(const std::string& plist);
    /// Stores the frame (retained) under the name, replacing any frame of that name.
    void addSpriteFrame(VXSpriteFrame* frame, const std::string& name);

    /// Forgets every frame and alias.
    void removeSpriteFrames();
    /// Forgets every frame that nothing but the cache holds.
    void removeUnusedSpriteFrames();
    /// Forgets the frame of the name; for an alias, the frame it names and the alias itself.
    void removeSpriteFrameByName(const std::string& name);
    /// Forgets every frame named in the property-list file (aliases stay).
    void removeSpriteFramesFromFile(const std::string& plist);
    /// Forgets every frame named in the sheet dictionary's "frames" (aliases stay).
    void removeSpriteFramesFromDictionary(const Value& dictionary);
    /// Forgets every frame of the texture.
    void removeSpriteFramesFromTexture(VXTexture2D* texture);

    /// The frame of the name, else the frame the name is an alias of, else null. The cache keeps it.
    VXSpriteFrame* spriteFrameByName(const std::string& name) const;

private:
    std::map<std::string, Ref<VXSpriteFrame>> spriteFrames_;  // frame name -> frame
    std::map<std::string, std::string> spriteFramesAliases_;  // alias -> frame name
};
