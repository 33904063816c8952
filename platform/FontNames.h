#pragma once
// What a font name given to the engine's text labels stands for on this desktop: the family of a
// TrueType or OpenType file, or an installed family in place of one of the phone's system fonts.
#include <string>

namespace FontNames {
/// Whether the name is a font file's: it ends in ".ttf" or ".otf" (any case).
bool isFontFileName(const std::string& name);
/// Registers the font file (once per path) and answers its first family; empty when it cannot be read.
std::string familyOfFontFile(const std::string& path);
/// The installed family drawn for a system font of the phone that this desktop lacks ("Marker Felt");
/// any other name is answered unchanged.
std::string systemFontStandIn(const std::string& name);
}  // namespace FontNames
