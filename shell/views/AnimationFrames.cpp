/*
 * Builds animation frame lists from numbered picture names, loading each name once and appending
 * that set of loaded pictures repeat times.
 */
#include "shell/views/AnimationFrames.h"

#include <cstdio>

std::vector<Ref<UIImage>>& getAnimateArray(std::vector<Ref<UIImage>>& images, const char* format, int from, int to,
                                           int repeat, FrameImageLoader load) {
    if (repeat <= 0) return images;
    std::vector<Ref<UIImage>> pass;  // each picture is read once, however often it repeats
    for (int number = from; number <= to; ++number) {
        char name[64];
        std::snprintf(name, sizeof name, format, number);
        if (Ref<UIImage> image = load(name)) pass.push_back(image);
    }
    // For example, from 1 to 3 with repeat 2 and picture 2 missing appends pictures 1, 3, 1, 3.
    for (int i = 0; i < repeat; ++i) images.insert(images.end(), pass.begin(), pass.end());
    return images;
}
