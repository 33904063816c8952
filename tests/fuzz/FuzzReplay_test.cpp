// Replays every seed corpus and every reproducer of a fixed fault through its fuzz target, so the
// normal test build (with the sanitizers) keeps each fixed fault fixed.
#include "tests/fuzz/FuzzTargets.h"

#include "platform/Log.h"
#include "tests/support/SourceDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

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
        std::ifstream in(file, std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_EQ(target.run(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()), 0);
    }
    setLogSink(nullptr);
}

INSTANTIATE_TEST_SUITE_P(Targets, FuzzReplay, ::testing::ValuesIn(fuzzTargets()),
                         [](const ::testing::TestParamInfo<FuzzTarget>& info) { return std::string(info.param.name); });

}  // namespace
