#pragma once
// Text drawn into alpha-only bitmaps: font lookup by family name, measuring and drawing.
#include "platform/Geometry.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

/// A font found by name: its family and its size (one point is one pixel of the bitmap).
struct TextFont {
    std::string family;
    float size = 0;
};

/// Horizontal alignment: 0 left, 1 centre, 2 right.
/// Line-break mode: 0 word wrap, 1 character wrap, 2 clip, 3 head, 4 tail, 5 middle truncation.
namespace TextRenderer {
/// The font of that family and size, or none when no such family is installed or registered
/// (a substitute family is never answered) or the size is not a positive number.
std::optional<TextFont> findFont(const std::string& name, float size);
/// Registers a TrueType or OpenType file so that findFont knows its family; false when unreadable.
bool registerFontFile(const std::string& path);
/// Registers every .ttf and .otf file directly inside a folder; answers how many were taken.
int registerFontsInFolder(const std::string& folder);
/// The size of the string on one line (newlines included as lines) in the font.
CGSize measureString(const TextFont& font, const std::string& text);
/// Draws the string white into a cleared w x h coverage bitmap, top row first, inside the box
/// (0, 0, box) with the alignment and line-break mode above.
std::vector<uint8_t> drawString(const TextFont& font, const std::string& text, unsigned w, unsigned h, CGSize box,
                                int alignment, int lineBreakMode);
}  // namespace TextRenderer
