#pragma once
// Checks on the effects a game test recorded: which were asked for after a moment, and whether
// they match the expected names and times (each no earlier than its time and at most two frames late).
#include "tests/support/GameFixture.h"

#include <gtest/gtest.h>

#include <vector>

/// The effects asked for since `from`, with their times counted from it.
inline std::vector<PlayedSound> soundsSince(const RecordingSoundService& sounds, double from) {
    std::vector<PlayedSound> since;
    for (const PlayedSound& s : sounds.effects)
        if (s.time >= from - 1e-9) since.push_back({s.name, s.time - from});
    return since;
}

inline void expectSounds(const std::vector<PlayedSound>& got, const std::vector<PlayedSound>& want) {
    constexpr double kLate = 2.0 / 60 + 1e-9;
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) {
        EXPECT_EQ(got[i].name, want[i].name);
        EXPECT_GE(got[i].time, want[i].time - 1e-9) << got[i].name;
        EXPECT_LE(got[i].time, want[i].time + kLate) << got[i].name;
    }
}
