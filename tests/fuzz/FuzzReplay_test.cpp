// Replays every seed corpus and every reproducer of a fixed fault through its fuzz target, so the
// normal test build (with the sanitizers) keeps each fixed fault fixed.
#include "tests/fuzz/FuzzTargets.h"

#include "engine/core/VXSpriteFrameCache.h"
#include "engine/core/VXTextureCache.h"
#include "platform/AutoreleasePool.h"
#include "platform/Log.h"
#include "tests/support/SourceDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <unistd.h>

#if defined(__SANITIZE_ADDRESS__)
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#else
#include <malloc.h>
#endif

namespace fs = std::filesystem;

void PrintTo(const FuzzTarget& target, std::ostream* out) { *out << target.name; }

namespace {

// The files under tests/fuzz/<kind>/<target>, in name order.
std::vector<fs::path> inputs(const char* kind, const std::string& target) {
    std::vector<fs::path> found;
    std::error_code error;
    for (const fs::directory_entry& e : fs::directory_iterator(fs::path(kAppBoxSourceDir) / "tests/fuzz" / kind / target, error))
        if (e.is_regular_file()) found.push_back(e.path());
    std::sort(found.begin(), found.end());
    return found;
}

std::string contents(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// What twenty passes may add to the heap: less than one node kept a pass.
constexpr size_t kHeapSlackBytes = 1024;

// Bytes of the heap that are allocated and not yet freed (the sanitizer's count when it owns the heap).
size_t heapBytesInUse() {
#if defined(__SANITIZE_ADDRESS__)
    return __sanitizer_get_current_allocated_bytes();
#else
    return mallinfo2().uordblks;
#endif
}

// The files of this process in the temporary folder that the targets name theirs.
std::vector<std::string> scratchLeftBehind() {
    const std::string mark = "-fuzz-" + std::to_string(getpid());
    std::vector<std::string> found;
    std::error_code error;
    for (const fs::directory_entry& e : fs::directory_iterator(fs::temp_directory_path(), error))
        if (e.path().filename().string().find(mark) != std::string::npos) found.push_back(e.path().string());
    return found;
}

class FuzzReplay : public ::testing::TestWithParam<FuzzTarget> {};

TEST_P(FuzzReplay, CorpusAndReproducersRunCleanly) {
    const FuzzTarget& target = GetParam();
    std::vector<fs::path> corpus = inputs("corpus", target.name);
    EXPECT_FALSE(corpus.empty()) << "no seed corpus for " << target.name;
    std::vector<fs::path> reproducers = inputs("reproducers", target.name);
    corpus.insert(corpus.end(), reproducers.begin(), reproducers.end());
    setLogSink([](const std::string&) {});
    for (const fs::path& file : corpus) {
        SCOPED_TRACE(file.string());
        const std::string bytes = contents(file);
        EXPECT_EQ(target.run(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()), 0);
    }
    setLogSink(nullptr);
}

// A fuzzer runs a target for hours in one process, so each input must leave nothing behind.
// The scheduler and the action manager have no count to read: what they (or anything else) keep
// shows as heap that more passes over the corpus add. The caches, the autorelease pool and the
// temporary folder are compared too. The first pass makes what is made once.
TEST_P(FuzzReplay, RepeatedRunsLeaveNothingBehind) {
    const FuzzTarget& target = GetParam();
    std::vector<std::string> seeds;
    for (const fs::path& file : inputs("corpus", target.name)) seeds.push_back(contents(file));
    const auto runAll = [&] {
        for (const std::string& bytes : seeds) target.run(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    };
    const std::vector<std::string> scratch = scratchLeftBehind();
    setLogSink([](const std::string&) {});
    runAll();
    const std::string textures = VXTextureCache::sharedTextureCache()->description();
    const std::string frames = VXSpriteFrameCache::sharedSpriteFrameCache()->description();
    const size_t pooled = AutoreleasePool::current().size();
    const size_t heap = heapBytesInUse();
    constexpr int kPasses = 20;  // as kHeapSlackBytes assumes
    for (int pass = 0; pass < kPasses; ++pass) runAll();
    const size_t heapAfter = heapBytesInUse();
    setLogSink(nullptr);
    EXPECT_LE(heapAfter, heap + kHeapSlackBytes) << (heapAfter - heap) / kPasses << " bytes more a pass";
    EXPECT_EQ(VXTextureCache::sharedTextureCache()->description(), textures);
    EXPECT_EQ(VXSpriteFrameCache::sharedSpriteFrameCache()->description(), frames);
    EXPECT_EQ(AutoreleasePool::current().size(), pooled);
    EXPECT_EQ(scratchLeftBehind(), scratch);
}

INSTANTIATE_TEST_SUITE_P(Targets, FuzzReplay, ::testing::ValuesIn(fuzzTargets()),
                         [](const ::testing::TestParamInfo<FuzzTarget>& info) { return std::string(info.param.name); });

}  // namespace
