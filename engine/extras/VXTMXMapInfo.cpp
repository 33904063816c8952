/*
 * Reads a TMX map file with expat into records for the map, its tilesets, layers, object groups
 * and tile properties. startElement sends each element to a start handler. parentElement remembers
 * which record the next property element belongs to. Text is gathered only inside base64 data
 * elements, and endData turns it into the last layer's GIDs, inflating it when compressed.
 * External tilesets are parsed recursively into the same records, with the nesting depth limited
 * and every file path kept inside the map's folder.
 */
#include "engine/extras/VXTMXMapInfo.h"

#include "engine/core/VXBase64.h"
#include "engine/core/VXFileUtils.h"
#include "platform/Convert.h"
#include "platform/Log.h"
#include "platform/Parse.h"

#include <expat.h>
#include <zlib.h>

#include <bit>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>

// decodeTiles copies the decoded bytes straight into uint32_t GIDs, which reads them correctly
// only on a little-endian host.
static_assert(std::endian::native == std::endian::little, "GIDs are stored little-endian and copied as they are");

namespace {
// The attribute's text, or an empty string when it is missing.
const std::string& text(const Value::Dictionary& a, std::string_view key) { return a[key].asString(); }

// The attribute read as an integer; a missing attribute reads 0.
int32_t integer(const Value::Dictionary& a, std::string_view key) { return parseInt(text(a, key)); }

// Inflates a zlib or gzip stream (detected from its header) into exactly `size` bytes; output the
// stream has beyond them is not produced. Empty when the stream is corrupt or ends before `size` bytes.
std::vector<uint8_t> inflateExactly(const unsigned char* in, size_t inLength, size_t size) {
    std::vector<uint8_t> out(size);
    z_stream stream{};
    // A window-bits value of 15 + 32 tells zlib to detect a zlib or gzip header by itself.
    if (inflateInit2(&stream, 15 + 32) != Z_OK) return {};
    stream.next_in = const_cast<unsigned char*>(in);
    // zlib counts input with 32-bit sizes, so a longer input is passed only up to that limit.
    stream.avail_in = uInt(std::min<size_t>(inLength, UINT32_MAX));
    stream.next_out = out.data();
    stream.avail_out = uInt(size);
    int status = Z_OK;
    while (stream.avail_out > 0 && status == Z_OK) status = inflate(&stream, Z_NO_FLUSH);
    inflateEnd(&stream);
    // A short stream leaves room unfilled: a 100-cell layer needs 400 bytes, so a stream that
    // yields 300 gives an empty result.
    if (stream.avail_out > 0) return {};
    return out;
}

// Expat glue: the reader gets the element events; entity declarations stop the parse (they are
// never needed by a map and are the way to make a small file expand without bound).
struct ParserGlue {
    VXTMXMapInfo* reader;
    XML_Parser parser;
    // This flag lets parseXMLFile tell a refused entity declaration apart from an ordinary expat
    // error.
    bool refused = false;

    static void onStart(void* self, const XML_Char* name, const XML_Char** attributes) {
        static_cast<ParserGlue*>(self)->reader->startElement(name, attributes);
    }
    static void onEnd(void* self, const XML_Char* name) { static_cast<ParserGlue*>(self)->reader->endElement(name); }
    static void onText(void* self, const XML_Char* s, int length) {
        static_cast<ParserGlue*>(self)->reader->foundCharacters(s, length);
    }
    static void onEntityDecl(void* self, const XML_Char*, int, const XML_Char*, int, const XML_Char*, const XML_Char*,
                             const XML_Char*, const XML_Char*) {
        auto* glue = static_cast<ParserGlue*>(self);
        glue->refused = true;
        // XML_FALSE makes the stop final, so the running XML_Parse call returns an error.
        XML_StopParser(glue->parser, XML_FALSE);
    }
};

struct ParserFree {
    void operator()(XML_ParserStruct* p) const { XML_ParserFree(p); }
};
}  // namespace

// ---- Tileset

CGRect VXTMXTilesetInfo::rectForGID(uint32_t gid) const {
    float stepX = tileSize_.width + float(spacing_), stepY = tileSize_.height + float(spacing_);
    // Requiring positive steps also rejects NaN sizes and keeps the column division below finite.
    if (gid < firstGid_ || !(stepX > 0) || !(stepY > 0)) return CGRectZero;
    // Adding one spacing accounts for no gap after the last column. A 100-pixel image with margin
    // 0, spacing 2 and 32-pixel tiles has (100 + 2) / 34 = 3 columns.
    uint32_t columns = toUInt((imageSize_.width - 2.0f * float(margin_) + float(spacing_)) / stepX);
    if (columns < 1) return CGRectZero;
    uint32_t g = gid - firstGid_;
    float x = float(margin_) + stepX * float(g % columns);
    // GIDs run left to right, then down: with those 3 columns, g = 4 gives the rectangle at (34,
    // 34).
    float y = float(margin_) + stepY * float(g / columns);
    return CGRectMake(x, y, tileSize_.width, tileSize_.height);
}

// ---- Reading a file

Ref<VXTMXMapInfo> VXTMXMapInfo::formatWithTMXFile(const std::string& file) {
    return create<VXTMXMapInfo>(&VXTMXMapInfo::initWithTMXFile, file);
}

bool VXTMXMapInfo::initWithTMXFile(const std::string& file) {
    currentString.reserve(1024);
    filename_ = file;
    // The result of parseXMLFile is not passed on, so initialisation succeeds and the records keep
    // whatever was read.
    parseXMLFile(filename_);
    return true;
}

bool VXTMXMapInfo::parseXMLFile(const std::string& file) {
    std::string path = VXFileUtils::fullPathFromRelativePath(file);
    unsigned char* bytes = nullptr;
    int32_t length = readWholeFile(path.c_str(), &bytes);
    // The file buffer is released with std::free on every return path, including a failed read.
    std::unique_ptr<unsigned char, decltype(&std::free)> data(bytes, &std::free);
    if (length < 0) {
        vxLog("VXTMXMapInfo: cannot read %s", path.c_str());
        return false;
    }
    // Each call makes its own parser and glue, so the nested parse started by startTileset does
    // not disturb the outer one.
    std::unique_ptr<XML_ParserStruct, ParserFree> parser(XML_ParserCreate(nullptr));
    if (!parser) return false;
    ParserGlue glue{this, parser.get()};
    XML_SetUserData(parser.get(), &glue);
    XML_SetElementHandler(parser.get(), &ParserGlue::onStart, &ParserGlue::onEnd);
    XML_SetCharacterDataHandler(parser.get(), &ParserGlue::onText);
    XML_SetEntityDeclHandler(parser.get(), &ParserGlue::onEntityDecl);
    // The whole file goes to expat in a single final call.
    if (XML_Parse(parser.get(), reinterpret_cast<const char*>(data.get()), length, XML_TRUE) == XML_STATUS_OK) return true;
    // The records keep what was read before the error.
    vxLog("VXTMXMapInfo: %s: line %lu: %s", path.c_str(), XML_GetCurrentLineNumber(parser.get()),
          glue.refused ? "entity declarations are not allowed" : XML_ErrorString(XML_GetErrorCode(parser.get())));
    return false;
}

// ---- Parser events

void VXTMXMapInfo::startElement(const char* name, const char** attributes) {
    Value::Dictionary a;
    // Expat passes attributes as name/value pairs ending in a null, so the loop steps by two.
    for (const char** p = attributes; p && p[0] && p[1]; p += 2) a.set(p[0], Value(p[1]));
    std::string_view element(name);
    if (element == "map") startMap(a);
    else if (element == "tileset") startTileset(a);
    else if (element == "tile") startTile(a);
    else if (element == "layer") startLayer(a);
    else if (element == "objectgroup") startObjectGroup(a);
    else if (element == "image") startImage(a);
    else if (element == "data") startData(a);
    else if (element == "object") startObject(a);
    else if (element == "property") startProperty(a);
}

void VXTMXMapInfo::foundCharacters(const char* s, int length) {
    // Expat may split text into several calls, so chunks are appended until endData consumes them.
    if (storingCharacters && length > 0) currentString.append(s, size_t(length));
}

void VXTMXMapInfo::endElement(const char* name) {
    std::string_view element(name);
    // Only base64 data is decoded. Closing a map, layer, object group or object clears
    // parentElement, so a later stray property is dropped.
    if (element == "data" && (layerAttribs & TMXLayerAttribBase64)) endData();
    else if (element == "map" || element == "layer" || element == "objectgroup" || element == "object")
        parentElement = TMXProperty::None;
}

// ---- Element starts

void VXTMXMapInfo::startMap(const Value::Dictionary& a) {
    const std::string& orientation = text(a, "orientation");
    // An unknown orientation leaves orientation_ as it was.
    if (orientation == "orthogonal") orientation_ = VXTMXOrientationOrtho;
    else if (orientation == "isometric") orientation_ = VXTMXOrientationIso;
    else if (orientation == "hexagonal") orientation_ = VXTMXOrientationHex;
    mapSize_ = CGSizeMake(float(integer(a, "width")), float(integer(a, "height")));
    tileSize_ = CGSizeMake(float(integer(a, "tilewidth")), float(integer(a, "tileheight")));
    parentElement = TMXProperty::Map;
}

void VXTMXMapInfo::startTileset(const Value::Dictionary& a) {
    uint32_t firstGid = uint32_t(integer(a, "firstgid"));
    if (a.contains("source")) {
        std::string path = pathInMapFolder(text(a, "source"));
        if (path.empty()) return;
        if (tilesetNesting_ >= kMaxTilesetNesting) {
            vxLog("VXTMXMapInfo: external tilesets nested too deep at %s", path.c_str());
            return;
        }
        // The tileset made by the external file takes this element's first GID from the start,
        // so that the tile properties it holds are keyed by their real GIDs.
        size_t before = tilesets_.size();
        // The outer first GID is saved and restored around the nested parse, so nested external
        // tilesets each use their own element's value.
        std::optional<uint32_t> outer = std::exchange(externalFirstGid_, firstGid);
        ++tilesetNesting_;
        parseXMLFile(path);
        --tilesetNesting_;
        externalFirstGid_ = outer;
        // The first GID is set again on the last tileset added, if the external file added any.
        if (tilesets_.size() > before) tilesets_.back()->setFirstGid(firstGid);
        return;
    }
    Ref<VXTMXTilesetInfo> tileset = makeRef<VXTMXTilesetInfo>();
    tileset->setName(text(a, "name"));
    // For a tileset element inside an external file, the referring element's first GID takes
    // precedence. With firstgid 65, tile id 3 there is keyed 68.
    tileset->setFirstGid(externalFirstGid_.value_or(firstGid));
    tileset->setSpacing(uint32_t(std::max(0, integer(a, "spacing"))));
    tileset->setMargin(uint32_t(std::max(0, integer(a, "margin"))));
    tileset->setTileSize(CGSizeMake(float(integer(a, "tilewidth")), float(integer(a, "tileheight"))));
    tilesets_.push_back(tileset);
}

void VXTMXMapInfo::startTile(const Value::Dictionary& a) {
    uint32_t first = tilesets_.empty() ? 0 : tilesets_.back()->firstGid();
    // A tile's GID is the id within the last tileset plus that tileset's first GID.
    parentGID_ = first + uint32_t(integer(a, "id"));
    // Repeating a tile id starts its property set over.
    tileProperties_[parentGID_] = Value::Dictionary();
    parentElement = TMXProperty::Tile;
}

void VXTMXMapInfo::startLayer(const Value::Dictionary& a) {
    Ref<VXTMXLayerInfo> layer = makeRef<VXTMXLayerInfo>();
    layer->setName(text(a, "name"));
    layer->setLayerSize(CGSizeMake(float(integer(a, "width")), float(integer(a, "height"))));
    // A layer is visible unless its visible attribute is exactly "0"; a missing attribute counts
    // as visible.
    layer->setVisible(text(a, "visible") != "0");
    // TMX opacity runs from 0 to 1 and is scaled to a byte.
    if (a.contains("opacity")) layer->setOpacity(toByte(255.0f * parseFloat(text(a, "opacity"))));
    layer->setOffset(CGPointMake(float(integer(a, "x")), float(integer(a, "y"))));
    layers_.push_back(layer);
    parentElement = TMXProperty::Layer;
}

void VXTMXMapInfo::startObjectGroup(const Value::Dictionary& a) {
    Ref<VXTMXObjectGroup> group = makeRef<VXTMXObjectGroup>();
    group->setGroupName(text(a, "name"));
    // The group offset is given in tiles and stored in pixels.
    group->setPositionOffset(CGPointMake(float(integer(a, "x")) * tileSize_.width, float(integer(a, "y")) * tileSize_.height));
    objectGroups_.push_back(group);
    parentElement = TMXProperty::ObjectGroup;
}

void VXTMXMapInfo::startImage(const Value::Dictionary& a) {
    if (tilesets_.empty()) return;
    std::string path = pathInMapFolder(text(a, "source"));
    if (!path.empty()) tilesets_.back()->setSourceImage(path);
}

void VXTMXMapInfo::startData(const Value::Dictionary& a) {
    if (text(a, "encoding") != "base64") return;
    layerAttribs = TMXLayerAttribBase64;
    const std::string& compression = text(a, "compression");
    if (compression == "gzip") layerAttribs |= TMXLayerAttribGzip;
    else if (compression == "zlib") layerAttribs |= TMXLayerAttribZlib;
    storingCharacters = true;
}

void VXTMXMapInfo::startObject(const Value::Dictionary& a) {
    if (objectGroups_.empty()) return;
    VXTMXObjectGroup* group = objectGroups_.back();
    Value::Dictionary object;
    for (const char* key : {"name", "type"})
        if (a.contains(key)) object.set(key, text(a, key));
    CGPoint offset = group->positionOffset();
    object.set("x", toInt(double(integer(a, "x")) + double(offset.x)));
    double mapHeight = double(mapSize_.height) * double(tileSize_.height);
    double y = double(toInt(double(integer(a, "y")) + double(offset.y)));
    // y is flipped to a bottom-left origin: with 10 rows of 32 pixels, an object at y 64 and 32
    // high gets 320 - 64 - 32 = 224.
    object.set("y", toInt(mapHeight - y - double(integer(a, "height"))));
    for (const char* key : {"width", "height"})
        if (a.contains(key)) object.set(key, text(a, key));
    group->objects().push_back(std::move(object));
    parentElement = TMXProperty::Object;
}

void VXTMXMapInfo::startProperty(const Value::Dictionary& a) {
    if (!a.contains("name") || !a.contains("value")) return;
    Value::Dictionary* target = nullptr;
    // The property goes to the record of the element it is nested in; with no open record, or an
    // empty list, it is dropped.
    switch (parentElement) {
        case TMXProperty::None: return;
        case TMXProperty::Map: target = &properties_; break;
        case TMXProperty::Layer:
            if (!layers_.empty()) target = &layers_.back()->properties();
            break;
        case TMXProperty::ObjectGroup:
            if (!objectGroups_.empty()) target = &objectGroups_.back()->properties();
            break;
        case TMXProperty::Object:
            if (!objectGroups_.empty() && !objectGroups_.back()->objects().empty())
                target = &objectGroups_.back()->objects().back();
            break;
        // Tile properties are keyed by the GID that startTile computed.
        case TMXProperty::Tile: target = &tileProperties_[parentGID_]; break;
    }
    if (target) target->set(text(a, "name"), text(a, "value"));
}

// ---- Tile data

void VXTMXMapInfo::endData() {
    storingCharacters = false;
    VXTMXLayerInfo* layer = layers_.empty() ? nullptr : layers_.back().get();
    if (layer) {
        CGSize size = layer->layerSize();
        uint64_t cells = size.width > 0 && size.height > 0 ? uint64_t(size.width) * uint64_t(size.height) : 0;
        // Layers with no cells or more than kMaxLayerCells are logged and keep no tile data, which
        // initWithTilesetInfo later rejects.
        if (cells == 0 || cells > kMaxLayerCells)
            vxLog("VXTMXMapInfo: layer \"%s\" of %gx%g tiles is not read", layer->name().c_str(), double(size.width),
                  double(size.height));
        else
            layer->setTiles(decodeTiles(cells));
    }
    // The text and the encoding flags are reset so the next data element starts clean.
    currentString.clear();
    layerAttribs = TMXLayerAttribNone;
}

std::vector<uint32_t> VXTMXMapInfo::decodeTiles(uint64_t cells) const {
    size_t needed = size_t(cells) * sizeof(uint32_t);
    unsigned char* decoded = nullptr;
    // The decoded buffer is allocated by the decoder and released by owned on every path.
    size_t length = base64DecodeAlloc(reinterpret_cast<const unsigned char*>(currentString.data()),
                                      currentString.size(), &decoded);
    std::unique_ptr<unsigned char, decltype(&std::free)> owned(decoded, &std::free);
    std::vector<uint8_t> inflated;
    const unsigned char* bytes = decoded;
    if (decoded && (layerAttribs & (TMXLayerAttribGzip | TMXLayerAttribZlib))) {
        // Compressed data is inflated to exactly the bytes the grid needs; uncompressed data is
        // used as decoded.
        inflated = inflateExactly(decoded, length, needed);
        bytes = inflated.data();
        length = inflated.size();
    }
    // Short data is rejected; bytes beyond the grid are ignored.
    if (!decoded || length < needed) {
        vxLog("VXTMXMapInfo: the tile data of layer \"%s\" cannot be read", layers_.back()->name().c_str());
        return {};
    }
    std::vector<uint32_t> tiles(static_cast<size_t>(cells));
    // A 10x10 layer copies 400 bytes, one 32-bit GID per cell, in row order.
    std::memcpy(tiles.data(), bytes, needed);
    return tiles;
}

// ---- Paths

std::string VXTMXMapInfo::pathInMapFolder(const std::string& source) const {
    bool climbs = source.empty() || VXPath::isAbsolutePath(source);
    // Each '/'-separated part is checked, including a trailing empty one. "tiles/../x.png" is
    // refused, while "..x/y.png" passes.
    for (size_t start = 0; !climbs && start <= source.size();) {
        size_t end = source.find('/', start);
        if (end == std::string::npos) end = source.size();
        climbs = source.compare(start, end - start, "..") == 0;
        start = end + 1;
    }
    if (climbs) {
        vxLog("VXTMXMapInfo: the source \"%s\" names no file inside the map's folder; it is ignored", source.c_str());
        return {};
    }
    std::string folder = VXPath::deletingLastPathComponent(filename_);
    // Accepted sources are resolved against the folder of the file currently being read.
    return folder.empty() ? source : folder + "/" + source;
}
