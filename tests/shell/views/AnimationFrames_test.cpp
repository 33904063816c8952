/*
 * Checks getAnimateArray, which appends to a caller's frame list the pictures named by filling a
 * number pattern over a range, repeating the range a given number of times and loading through a
 * function passed in. fakeLoad records every name it is asked for and returns the stored picture
 * or null, so each case checks both the frames appended and the names loaded.
 */
#include "shell/views/AnimationFrames.h"

#include <QImage>

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

// Pictures "f_1.png" to "f_5.png" without "f_3.png", and the names asked for.
std::map<std::string, Ref<UIImage>> pictures;
// Cleared in SetUp and again before each case, so it holds only the names asked for by one call.
std::vector<std::string> reads;

Ref<UIImage> fakeLoad(const std::string& name) {
    reads.push_back(name);
    auto it = pictures.find(name);
    // A name not in the map gives nullptr, which is how the absent "f_3.png" shows up as missing.
    return it == pictures.end() ? nullptr : it->second;
}

class AnimationFramesTest : public ::testing::Test {
protected:
    void SetUp() override {
        reads.clear();
        // Each picture is a separate 1x1 image, so numbers() can tell them apart by pointer alone.
        for (int i : {1, 2, 4, 5}) pictures["f_" + std::to_string(i) + ".png"] = UIImage::imageWithQImage(QImage(1, 1, QImage::Format_ARGB32), 1);
    }
    void TearDown() override { pictures.clear(); }

    /// The picture numbers of frames, in order.
    static std::vector<int> numbers(const std::vector<Ref<UIImage>>& frames) {
        std::vector<int> found;
        for (const Ref<UIImage>& frame : frames)
            for (const auto& [name, picture] : pictures)
                if (picture.get() == frame.get()) found.push_back(name[2] - '0');
        return found;
    }
};

TEST_F(AnimationFramesTest, AppendsTheNumberedPicturesRepeatTimesOverReadingEachOnce) {
    struct Case {
        int from, to, repeat;
        std::vector<int> frames;  // appended after the frame already there
        std::vector<std::string> reads;
    };
    // A reversed range (2 to 1) and a zero or negative repeat append nothing and load nothing. A
    // one-picture range repeated twice is still loaded once.
    const Case cases[] = {
        {1, 2, 3, {1, 2, 1, 2, 1, 2}, {"f_1.png", "f_2.png"}},
        {2, 5, 1, {2, 4, 5}, {"f_2.png", "f_3.png", "f_4.png", "f_5.png"}},  // a missing picture is skipped
        {4, 4, 2, {4, 4}, {"f_4.png"}},
        {2, 1, 2, {}, {}},
        {1, 2, 0, {}, {}},
        {1, 2, -1, {}, {}},
    };
    for (const Case& c : cases) {
        reads.clear();
        // The list starts with the f_5 picture, so the test can check that the call appends rather
        // than replaces; want is prefixed with 5 to match.
        std::vector<Ref<UIImage>> frames{pictures["f_5.png"]};
        std::vector<Ref<UIImage>>& answer = getAnimateArray(frames, "f_%d.png", c.from, c.to, c.repeat, fakeLoad);
        // The call returns a reference to the very vector it was given.
        EXPECT_EQ(&answer, &frames);
        std::vector<int> want{5};
        want.insert(want.end(), c.frames.begin(), c.frames.end());
        EXPECT_EQ(numbers(frames), want) << c.from << "-" << c.to << " x" << c.repeat;
        EXPECT_EQ(reads, c.reads) << c.from << "-" << c.to << " x" << c.repeat;
    }
}

}  // namespace
