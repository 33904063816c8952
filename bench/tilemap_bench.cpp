// Tile maps: reading a 256 x 256 map with zlib tile data, building its layer (one quad per tile),
// drawing it, and changing single tiles in the middle of it. Run under a display (xvfb-run on a
// headless machine):
//   xvfb-run -a build/rel/bin/tilemap_bench
#include "bench/BenchGL.h"
#include "engine/core/VXTextureCache.h"
#include "engine/extras/VXTMXTiledMap.h"
#include "platform/EAGLContext.h"

#include <QByteArray>
#include <QGuiApplication>
#include <QImage>

#include <benchmark/benchmark.h>
#include <zlib.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {
constexpr int kCells = 256, kTile = 16, kWidth = 480, kHeight = 320;

// A folder holding "map.tmx" (256 x 256 tiles of 16 pixels, every cell filled) and its tileset image.
class MapFiles {
public:
    MapFiles() : folder_(std::filesystem::temp_directory_path() / "vx-tilemap-bench") {
        std::filesystem::create_directories(folder_);
        QImage tiles(8 * kTile, 8 * kTile, QImage::Format_RGB888);
        for (int y = 0; y < tiles.height(); ++y)
            for (int x = 0; x < tiles.width(); ++x) tiles.setPixel(x, y, qRgb(x * 2, y * 2, (x + y) & 255));
        tiles.save(QString::fromStdString((folder_ / "tiles.png").string()));
        std::ofstream(folder_ / "map.tmx") << document();
    }
    ~MapFiles() { std::filesystem::remove_all(folder_); }
    std::string map() const { return (folder_ / "map.tmx").string(); }

private:
    static std::string document() {
        QByteArray gids;
        for (int i = 0; i < kCells * kCells; ++i) {
            uint32_t gid = 1 + uint32_t(i % 64);
            gids.append(reinterpret_cast<const char*>(&gid), 4);
        }
        uLongf length = compressBound(uLong(gids.size()));
        QByteArray zipped(qsizetype(length), '\0');
        compress(reinterpret_cast<Bytef*>(zipped.data()), &length, reinterpret_cast<const Bytef*>(gids.data()), uLong(gids.size()));
        zipped.resize(qsizetype(length));
        std::string n = std::to_string(kCells), t = std::to_string(kTile);
        return "<map orientation=\"orthogonal\" width=\"" + n + "\" height=\"" + n + "\" tilewidth=\"" + t +
               "\" tileheight=\"" + t + "\"><tileset firstgid=\"1\" name=\"t\" tilewidth=\"" + t + "\" tileheight=\"" + t +
               "\"><image source=\"tiles.png\"/></tileset><layer name=\"ground\" width=\"" + n + "\" height=\"" + n +
               "\"><data encoding=\"base64\" compression=\"zlib\">" + zipped.toBase64().toStdString() +
               "</data></layer></map>";
    }
    std::filesystem::path folder_;
};

// The engine's own offscreen context, current, drawing into a framebuffer of the window's size.
class EngineGL {
public:
    EngineGL() {
        if (!QCoreApplication::instance()) app_ = new QGuiApplication(argc_, argv_);
        context_ = EAGLContext::contextWithSharegroup(nullptr);
        if (!context_ || !EAGLContext::setCurrentContext(context_))
            throw std::runtime_error("no GL context: run the benchmark under a display (xvfb-run)");
        bindBenchFramebuffer(kWidth, kHeight);
    }

    static void frameState() { setBenchFrameState(kWidth, kHeight); }

private:
    int argc_ = 1;
    char arg0_[6] = "bench";
    char* argv_[2] = {arg0_, nullptr};
    QGuiApplication* app_ = nullptr;
    Ref<EAGLContext> context_;
};

MapFiles& files() {
    static MapFiles* f = new MapFiles();
    return *f;
}

EngineGL& gl() {
    static EngineGL* g = new EngineGL();
    return *g;
}

void BM_ReadMap(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(VXTMXMapInfo::formatWithTMXFile(files().map()));
    state.SetItemsProcessed(state.iterations() * kCells * kCells);
}
BENCHMARK(BM_ReadMap)->Unit(benchmark::kMillisecond);

void BM_BuildMap(benchmark::State& state) {
    gl();
    for (auto _ : state) benchmark::DoNotOptimize(VXTMXTiledMap::tiledMapWithTMXFile(files().map()));
    state.SetItemsProcessed(state.iterations() * kCells * kCells);
}
BENCHMARK(BM_BuildMap)->Unit(benchmark::kMillisecond);

void BM_DrawMap(benchmark::State& state) {
    gl();
    Ref<VXTMXTiledMap> map = VXTMXTiledMap::tiledMapWithTMXFile(files().map());
    EngineGL::frameState();
    for (auto _ : state) {
        glClear(GL_COLOR_BUFFER_BIT);
        map->visit();
        glFinish();
    }
    state.SetItemsProcessed(state.iterations() * kCells * kCells);
}
BENCHMARK(BM_DrawMap)->Unit(benchmark::kMillisecond);

// Emptying and refilling a cell in the middle: the quads after it move down and up again.
void BM_RemoveAndInsertTile(benchmark::State& state) {
    gl();
    Ref<VXTMXTiledMap> map = VXTMXTiledMap::tiledMapWithTMXFile(files().map());
    VXTMXLayer* layer = map->layerNamed("ground");
    CGPoint middle = CGPointMake(kCells / 2, kCells / 2);
    for (auto _ : state) {
        layer->removeTileAt(middle);
        layer->setTileGID(5, middle);
    }
}
BENCHMARK(BM_RemoveAndInsertTile)->Unit(benchmark::kMicrosecond);
}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // Textures go while the context and the application still exist.
    VXTextureCache::purgeSharedTextureCache();
    return 0;
}
