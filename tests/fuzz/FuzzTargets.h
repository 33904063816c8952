#pragma once
// The bodies of the fuzz targets: each feeds arbitrary bytes to one reader of outside input and
// aborts when an answer breaks what the reader promises. The libFuzzer programs (FuzzMain.cpp)
// and the corpus replay test run the same bodies.
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

struct FuzzTarget {
    const char* name;                                 // also the folder of its corpus and reproducers
    int (*run)(const uint8_t* data, size_t size);     // answers 0, as libFuzzer expects
};

/// Every fuzz target.
const std::vector<FuzzTarget>& fuzzTargets();
/// The target of that name; null when there is none.
const FuzzTarget* findFuzzTarget(std::string_view name);
