#pragma once
// Frame lists for the shell's image-view animations, read from numbered bundle pictures
// ("rest_1_%d.png", "tmall_welcome_%d.png").
#include "platform/ui/UIImage.h"

#include <string>
#include <vector>

/// Reads one frame picture by its file name; answers null when there is none.
using FrameImageLoader = Ref<UIImage> (*)(const std::string& name);

/// Appends to images, repeat times over, the pictures format(from) ... format(to) as load reads
/// them, and answers images. format holds one "%d"; a name without a picture is skipped; a repeat
/// of 0 or less appends nothing.
std::vector<Ref<UIImage>>& getAnimateArray(std::vector<Ref<UIImage>>& images, const char* format, int from, int to,
                                           int repeat, FrameImageLoader load);
