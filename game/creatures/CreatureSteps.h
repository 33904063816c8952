#pragma once
// Small steps the pond and prop creatures share.
#include "engine/core/VXSprite.h"
#include "engine/core/VXTextureCache.h"

#include <string>

/// Makes the picture of `file` the sprite's texture, keeping its texture rectangle.
inline void showPicture(VXSprite* sprite, const std::string& file) {
    sprite->setTexture(VXTextureCache::sharedTextureCache()->addImage(file));
}

/// Removes a node from its parent with cleanup; anything else is ignored.
inline void removeWithCleanup(Object* node) {
    if (auto* n = dynamic_cast<VXNode*>(node)) n->removeFromParentAndCleanup(true);
}
