/*
 * Draws a button from images stored per state. pick takes the exact image for the state that wins
 * (disabled over highlighted over selected) or falls back to the normal one, and drawStateImage
 * then imitates the missing state on that fallback. The background is stretched over the bounds,
 * and the image is drawn on top, shrunk to fit and centred.
 */
#include "platform/ui/UIButton.h"

#include "platform/ui/ViewItem.h"

#include <QImage>
#include <QPainter>

#include <algorithm>

namespace {

// A null image stored for a state counts the same as none.
UIImage* exact(const std::map<unsigned, Ref<UIImage>>& images, unsigned state) {
    auto it = images.find(state);
    return it == images.end() ? nullptr : it->second.get();
}

/// Draws image over rect, darkened (highlighted) or faded (disabled) when it stands in for that state.
void drawStateImage(QPainter& painter, const UIImage* image, const QRectF& rect, unsigned state, bool fallback) {
    if (!image) return;
    if (!fallback || state == UIControlStateNormal) return drawImage(painter, image, rect);
    // A disabled look is faked at half the current opacity; save and restore keep that from
    // reaching later drawing.
    if (state & UIControlStateDisabled) {
        painter.save();
        painter.setOpacity(painter.opacity() * 0.5);
        drawImage(painter, image, rect);
        painter.restore();
        return;
    }
    if (state & UIControlStateHighlighted) {
        // SourceAtop paints the dark fill only where the copy has pixels, so transparent parts
        // stay clear.
        QImage dark = image->qImage().copy();
        QPainter p(&dark);
        p.setCompositionMode(QPainter::CompositionMode_SourceAtop);
        p.fillRect(dark.rect(), QColor(0, 0, 0, 110));
        p.end();
        painter.drawImage(rect, dark);
        return;
    }
    drawImage(painter, image, rect);
}

}  // namespace

Ref<UIButton> UIButton::buttonWithType(UIButtonType type) {
    Ref<UIButton> button = makeRef<UIButton>();
    button->type_ = type;
    return button;
}

void UIButton::setImage(UIImage* image, unsigned state) {
    images_[state] = image;
    setNeedsDisplay();
}

void UIButton::setBackgroundImage(UIImage* image, unsigned state) {
    backgrounds_[state] = image;
    setNeedsDisplay();
}

// These are exact lookups, with no fallback to the normal image.
UIImage* UIButton::imageForState(unsigned state) const { return exact(images_, state); }
UIImage* UIButton::backgroundImageForState(unsigned state) const { return exact(backgrounds_, state); }

UIImage* UIButton::pick(const std::map<unsigned, Ref<UIImage>>& images, bool* fallback) const {
    unsigned s = state();
    UIImage* own = nullptr;
    if (s & UIControlStateDisabled) {
        own = exact(images, UIControlStateDisabled);
    } else if (s & UIControlStateHighlighted) {
        own = exact(images, UIControlStateHighlighted);
    } else if (s & UIControlStateSelected) {
        own = exact(images, UIControlStateSelected);
    }
    // fallback is true whenever the state's own image is missing, including in the normal state,
    // where drawStateImage draws it plainly anyway.
    if (fallback) *fallback = own == nullptr;
    return own ? own : exact(images, UIControlStateNormal);
}

UIImage* UIButton::currentImage() const { return pick(images_, nullptr); }
UIImage* UIButton::currentBackgroundImage() const { return pick(backgrounds_, nullptr); }

void UIButton::drawContent(QPainter& painter) {
    CGRect b = bounds();
    QRectF box(b.origin.x, b.origin.y, b.size.width, b.size.height);
    bool fallback = false;
    UIImage* background = pick(backgrounds_, &fallback);
    drawStateImage(painter, background, box, state(), fallback);
    UIImage* image = pick(images_, &fallback);
    if (!image) return;
    CGSize size = image->size();
    // fit never exceeds 1, so images are only shrunk and keep their aspect. A 200 by 100 image in
    // a 100 by 100 button is drawn 100 by 50, starting 25 from the top.
    float fit = std::min({1.0f, size.width > 0 ? b.size.width / size.width : 1.0f,
                          size.height > 0 ? b.size.height / size.height : 1.0f});
    QSizeF shown(size.width * fit, size.height * fit);
    QRectF rect(box.center().x() - shown.width() / 2, box.center().y() - shown.height() / 2, shown.width(), shown.height());
    drawStateImage(painter, image, rect, state(), fallback);
}
