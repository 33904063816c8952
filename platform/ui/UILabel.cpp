/*
 * Draws the text by breaking it into lines with layoutLines. Each line is painted in a row one
 * line-spacing tall, and the block of rows is centred vertically in the bounds. Setters store a
 * value and ask for a redraw, and each draw lays the text out again. A non-clear shadow colour
 * paints the same lines first at the shadow offset, so the text lands on top.
 */
#include "platform/ui/UILabel.h"

#include "platform/ui/ViewItem.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QTextLayout>

#include <cmath>

namespace {

Qt::Alignment horizontal(UITextAlignment a) {
    switch (a) {
        case UITextAlignment::Center: return Qt::AlignHCenter;
        case UITextAlignment::Right: return Qt::AlignRight;
        case UITextAlignment::Left: break;
    }
    // Left alignment, and any value not listed, draws left-aligned.
    return Qt::AlignLeft;
}

/// The text broken into the lines that fit width, at most maxLines (0: as many as fit height).
QStringList layoutLines(const QString& text, const QFont& font, qreal width, qreal height, int maxLines) {
    QFontMetricsF metrics(font);
    // A single-line label elides the whole text to the width.
    if (maxLines == 1) return {metrics.elidedText(text, Qt::ElideRight, width)};
    // Counts the lines that fit the height, at least 1; a height of 50 with spacing 20 gives 2.
    int fitting = std::max(1, static_cast<int>(std::floor(height / metrics.lineSpacing())));
    // When numberOfLines is 3 but only 2 lines fit, the limit is 2.
    int limit = maxLines > 0 ? std::min(maxLines, fitting) : fitting;
    QStringList lines;
    QTextLayout layout(text, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        // The last allowed line takes all the remaining text, its whitespace collapsed, and elides
        // it, so overflow ends in "...".
        if (lines.size() == limit - 1) {
            lines << metrics.elidedText(text.mid(line.textStart()).simplified(), Qt::ElideRight, width);
            break;
        }
        // Trimming drops the spaces left at a wrap point.
        lines << text.mid(line.textStart(), line.textLength()).trimmed();
    }
    layout.endLayout();
    return lines;
}

}  // namespace

UILabel::UILabel() {
    setUserInteractionEnabled(false);
    setBackgroundColor(UIColor::whiteColor());
}

UILabel::UILabel(CGRect frame) : UILabel() { setFrame(frame); }

void UILabel::setText(const std::string& text) {
    text_ = text;
    setNeedsDisplay();
}
void UILabel::setFont(const UIFont& font) {
    font_ = font;
    setNeedsDisplay();
}
void UILabel::setTextColor(UIColor color) {
    textColor_ = color;
    setNeedsDisplay();
}
void UILabel::setTextAlignment(UITextAlignment alignment) {
    alignment_ = alignment;
    setNeedsDisplay();
}
void UILabel::setNumberOfLines(int lines) {
    // Negative counts become 0, meaning as many lines as fit.
    lines_ = std::max(0, lines);
    setNeedsDisplay();
}
void UILabel::setShadowColor(UIColor color) {
    shadowColor_ = color;
    setNeedsDisplay();
}
void UILabel::setShadowOffset(CGSize offset) {
    shadowOffset_ = offset;
    setNeedsDisplay();
}

void UILabel::drawContent(QPainter& painter) {
    if (text_.empty()) return;
    CGRect b = bounds();
    QFont font = qFont(font_);
    QFontMetricsF metrics(font);
    QStringList lines = layoutLines(QString::fromStdString(text_), font, b.size.width, b.size.height, lines_);
    qreal lineHeight = metrics.lineSpacing();
    // A bounds height of 60 holding two 20-point lines puts the top at 10.
    qreal top = b.origin.y + (b.size.height - lineHeight * lines.size()) / 2;
    painter.setFont(font);
    auto drawAll = [&](QPointF offset, const QColor& color) {
        painter.setPen(color);
        for (int i = 0; i < lines.size(); ++i) {
            QRectF row(b.origin.x + offset.x(), top + i * lineHeight + offset.y(), b.size.width, lineHeight);
            painter.drawText(row, static_cast<int>(horizontal(alignment_) | Qt::AlignVCenter), lines[i]);
        }
    };
    // The shadow is drawn first so the main text covers it.
    if (!shadowColor_.isClear()) drawAll(QPointF(shadowOffset_.width, shadowOffset_.height), qColor(shadowColor_));
    drawAll(QPointF(0, 0), qColor(textColor_));
}
