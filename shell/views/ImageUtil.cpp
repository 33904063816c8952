/*
 * Guards the making of rounded logo images and passes it to the image itself.
 */
#include "shell/views/ImageUtil.h"

#include "platform/Convert.h"
#include "platform/Image.h"

Ref<Image> ImageUtil::createRoundedRectImage(const Ref<Image>& image, CGSize size, float round) {
    const int w = toInt(size.width), h = toInt(size.height);
    // Answers null before any drawing when there is no image, the source has a zero side, or
    // either converted size is zero or less.
    if (!image || w <= 0 || h <= 0 || image->width() == 0 || image->height() == 0) return nullptr;
    return image->roundedRectImage(unsigned(w), unsigned(h), round);
}
