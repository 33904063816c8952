/*
 * Draws and measures text with Qt. findFont registers the bundle's font files once, then answers a
 * font only when Qt resolves the exact family asked for. measureString and drawString both work on
 * images told they are 72 dots per inch, so a font's point size equals its pixel size. drawString
 * paints white text on a transparent image and copies out just the alpha channel, one byte per
 * pixel.
 */
#include "platform/TextRenderer.h"

#include "platform/Bundle.h"

#include <QDir>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>

#include <cmath>
#include <mutex>

namespace {
// One point is one pixel: bitmaps are told they are 72 dots per inch.
constexpr int kDotsPerMeterAt72Dpi = 2835;

QImage canvas(unsigned w, unsigned h) {
    // Clamped to at least 1 x 1 so a zero size still yields a usable image; drawString copies only
    // w x h from it.
    QImage image(int(std::max(w, 1u)), int(std::max(h, 1u)), QImage::Format_ARGB32_Premultiplied);
    // 72 dots per inch divided by 0.0254 metres per inch is about 2834.6, rounded to 2835.
    image.setDotsPerMeterX(kDotsPerMeterAt72Dpi);
    image.setDotsPerMeterY(kDotsPerMeterAt72Dpi);
    // A new QImage's pixels are undefined, and the alpha read back must start at zero.
    image.fill(Qt::transparent);
    return image;
}

QFont qfont(const TextFont& f) {
    QFont font(QString::fromStdString(f.family));
    font.setPointSizeF(f.size);
    return font;
}

int alignmentFlags(int alignment) {
    // 1 centres, 2 right-aligns and any other value aligns left; text always starts at the top.
    int h = alignment == 1 ? Qt::AlignHCenter : alignment == 2 ? Qt::AlignRight : Qt::AlignLeft;
    return h | Qt::AlignTop;
}

Qt::TextElideMode elideMode(int lineBreakMode) {
    // Modes 3 to 5 truncate; 0, 1, 2 and unknown values never elide.
    switch (lineBreakMode) {
    case 3: return Qt::ElideLeft;
    case 4: return Qt::ElideRight;
    case 5: return Qt::ElideMiddle;
    default: return Qt::ElideNone;
    }
}
}  // namespace

std::optional<TextFont> TextRenderer::findFont(const std::string& name, float size) {
    // The bundle's TrueType files join the installed fonts before the first lookup.
    static std::once_flag bundleFonts;
    // call_once runs the registration exactly once, even if several threads make the first call
    // together.
    std::call_once(bundleFonts, [] { registerFontsInFolder(Bundle::mainBundle().resourcePath()); });
    // !(size > 0) also rejects NaN, which fails every comparison.
    if (name.empty() || !(size > 0) || !std::isfinite(size)) return std::nullopt;
    QString family = QString::fromStdString(name);
    // Qt substitutes a fallback for an unknown family; ask what it really resolved to.
    if (!QFontDatabase::families().contains(family, Qt::CaseInsensitive)) return std::nullopt;
    QFontInfo info{QFont(family)};
    // QFontInfo reports the family Qt actually matched, which can still differ from the listed
    // name.
    if (info.family().compare(family, Qt::CaseInsensitive) != 0) return std::nullopt;
    return TextFont{info.family().toStdString(), size};
}

bool TextRenderer::registerFontFile(const std::string& path) {
    // addApplicationFont answers -1 on failure and a font id otherwise.
    return QFontDatabase::addApplicationFont(QString::fromStdString(path)) >= 0;
}

int TextRenderer::registerFontsInFolder(const std::string& folder) {
    int taken = 0;
    QDir dir(QString::fromStdString(folder));
    // Only files directly inside the folder are registered; both letter cases are listed for the
    // extensions.
    for (const QString& file : dir.entryList({"*.ttf", "*.otf", "*.TTF", "*.OTF"}, QDir::Files)) {
        if (registerFontFile(dir.filePath(file).toStdString())) ++taken;
    }
    return taken;
}

CGSize TextRenderer::measureString(const TextFont& font, const std::string& text) {
    if (text.empty()) return CGSizeZero;
    QImage device = canvas(1, 1);
    QFontMetricsF metrics(qfont(font), &device);
    // No flags: newlines start new lines, but nothing wraps.
    QSizeF size = metrics.size(0, QString::fromStdString(text));
    // Rounded up to whole pixels, so 10.2 x 14.6 becomes 11 x 15.
    return CGSizeMake(float(std::ceil(size.width())), float(std::ceil(size.height())));
}

std::vector<uint8_t> TextRenderer::drawString(const TextFont& font, const std::string& text, unsigned w, unsigned h,
                                              CGSize box, int alignment, int lineBreakMode) {
    QImage image = canvas(w, h);
    if (!text.empty() && w > 0 && h > 0) {
        QPainter painter(&image);
        painter.setFont(qfont(font));
        // Only alpha is kept, and with premultiplied pixels it is the glyph coverage, so the pen
        // only needs to be opaque.
        painter.setPen(Qt::white);
        QRectF rect(0, 0, box.width, box.height);
        // Text beyond the box is cut even when the bitmap is larger.
        painter.setClipRect(rect);
        QString s = QString::fromStdString(text);
        int flags = alignmentFlags(alignment);
        // Mode 2 adds neither wrapping nor elision, which leaves the clip to cut the text.
        if (lineBreakMode == 0) flags |= Qt::TextWordWrap;
        if (lineBreakMode == 1) flags |= Qt::TextWrapAnywhere;
        if (Qt::TextElideMode mode = elideMode(lineBreakMode); mode != Qt::ElideNone) {
            // Elision works on a single line of the box's width.
            s = QFontMetricsF(painter.font(), &image).elidedText(s, mode, rect.width());
        }
        painter.drawText(rect, flags, s);
    }
    // Converting to size_t before multiplying keeps a large w x h from overflowing unsigned.
    std::vector<uint8_t> alpha(size_t(w) * h);
    for (unsigned y = 0; y < h; ++y) {
        // Format_ARGB32_Premultiplied stores each pixel as one 32-bit QRgb, so a scan line can be
        // read as an array of them.
        const QRgb* row = reinterpret_cast<const QRgb*>(image.constScanLine(int(y)));
        for (unsigned x = 0; x < w; ++x) alpha[size_t(y) * w + x] = uint8_t(qAlpha(row[x]));
    }
    return alpha;
}
