#pragma once
// What each of the sixteen pages of the play panorama holds besides its background: creatures,
// plain sprites and words, each at a design point with a z and a tag, and the partner links
// between the creatures of a page. One data table holds it all; filling a page layer first
// removes the previous page's nodes by their tags.
#include "platform/Geometry.h"

#include <span>

class VXNode;

class PageContents {
public:
    PageContents() = delete;

    /// Pages are numbered 1 to kPageCount.
    static constexpr int kPageCount = 16;

    /// The tags a page change removes from a page layer, in the order it removes them: the
    /// creatures, plain sprites, effect sprites, zones, eggs, the flying insect and the words.
    static std::span<const int> contentTags();

    /// Refills layer with page: drops the textures only the texture cache still holds, removes the
    /// first child of every content tag (`cleanup`), then creates, places and adds the page's nodes
    /// in order and sets their partner links. Pages outside 1 to 16 (and 13, 14) add nothing; a node
    /// whose image is missing is left out and the rest of the page is still built.
    static void fillPage(int page, VXNode* layer);

    /// Takes layer's first child tagged tag, stops its actions and removes it with cleanup;
    /// nothing when there is none.
    static void cleanup(VXNode* layer, int tag);
};
