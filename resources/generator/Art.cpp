/*
 * Implements the shared drawing helpers and the name-to-picture registry. Registry::find serves a
 * name from the exact map first and otherwise parses it as a frame-set prefix plus a frame number.
 * The shape helpers build a QPainterPath and pass it to shape, which fills it and, for a positive
 * weight, outlines it with the ink pen. rotated, fitted and mirrored save the painter, change its
 * transform, run the callback and restore it, so they can nest.
 */
#include "resources/generator/Art.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPainterPathStroker>
#include <cmath>

namespace art {

void Registry::add(const std::string& name, Draw fn)
{
    exact_[name] = std::move(fn);
}

void Registry::addFrames(const std::string& prefix, DrawFrame fn)
{
    frames_[prefix] = std::move(fn);
}

// For "gzhu_3.png" with no exact entry: the last dot is at 6, the digit run starts at 5, so the
// prefix is "gzhu_" and n is 3. A name without digits just before its last dot, or without a dot,
// gives an empty function.
Draw Registry::find(const std::string& name) const
{
    if (auto it = exact_.find(name); it != exact_.end())
        return it->second;
    const std::string::size_type dot = name.rfind('.');
    if (dot == std::string::npos)
        return {};
    std::string::size_type digits = dot;
    while (digits > 0 && std::isdigit(static_cast<unsigned char>(name[digits - 1])))
        --digits;
    if (digits == dot)
        return {};
    const auto it = frames_.find(name.substr(0, digits));
    if (it == frames_.end())
        return {};
    const int n = std::stoi(name.substr(digits, dot - digits));
    const DrawFrame fn = it->second;
    // Binds the frame number, so callers see an ordinary Draw.
    return [fn, n](QPainter& p, double w, double h) { fn(p, w, h, n); };
}

Registry& registry()
{
    // One registry for the process, created on the first call.
    static Registry r;
    return r;
}

namespace {
QString& sourceDirValue()
{
    static QString dir;
    return dir;
}
} // namespace

void setSourceDir(const QString& dir)
{
    sourceDirValue() = dir;
}

const QString& sourceDir()
{
    return sourceDirValue();
}

QPen ink(double width)
{
    QPen pen(kInk, width);
    pen.setJoinStyle(Qt::RoundJoin);
    pen.setCapStyle(Qt::RoundCap);
    return pen;
}

QPainterPath merged(QPainterPath path)
{
    path.setFillRule(Qt::WindingFill);
    // Winding fill plus simplified joins overlapping subpaths into one outline, so no inner edges
    // get stroked.
    return path.simplified();
}

void shape(QPainter& p, const QPainterPath& path, const QColor& fill, double line)
{
    p.setBrush(fill);
    // A weight of zero or less fills without an outline.
    p.setPen(line > 0 ? ink(line) : QPen(Qt::NoPen));
    p.drawPath(path);
}

void oval(QPainter& p, double cx, double cy, double rx, double ry, const QColor& fill, double line)
{
    QPainterPath path;
    path.addEllipse(QPointF(cx, cy), rx, ry);
    shape(p, path, fill, line);
}

void tube(QPainter& p, const QPainterPath& spine, double width, const QColor& fill, double line)
{
    QPainterPathStroker stroker;
    stroker.setWidth(width);
    stroker.setCapStyle(Qt::RoundCap);
    stroker.setJoinStyle(Qt::RoundJoin);
    // Takes the outline of the stroked spine and fills it, so a tube gets a drawn border, not a
    // plain thick line.
    shape(p, merged(stroker.createStroke(spine)), fill, line);
}

void limb(QPainter& p, QPointF a, QPointF b, double width, const QColor& fill, double line)
{
    QPainterPath spine(a);
    spine.lineTo(b);
    tube(p, spine, width, fill, line);
}

void eye(QPainter& p, double cx, double cy, double r, bool closed, double lx, double ly)
{
    if (closed) {
        // The lid is the lower 140 degrees of an ellipse raised by 0.3 r.
        arc(p, cx, cy - r * 0.3, r, r * 0.8, 200, 140, kLine * 0.7);
        return;
    }
    oval(p, cx, cy, r, r, kWhite, kLine * 0.6);
    // The pupil shifts by 0.4 r along (lx, ly); its highlight sits up and to the left.
    oval(p, cx + lx * r * 0.4, cy + ly * r * 0.4, r * 0.55, r * 0.55, kBlack, 0);
    oval(p, cx + lx * r * 0.4 - r * 0.2, cy + ly * r * 0.4 - r * 0.22, r * 0.18, r * 0.18, kWhite, 0);
}

void dotEye(QPainter& p, double cx, double cy, double r)
{
    oval(p, cx, cy, r, r, kBlack, 0);
    oval(p, cx - r * 0.35, cy - r * 0.35, r * 0.35, r * 0.35, kWhite, 0);
}

void line(QPainter& p, QPointF a, QPointF b, double width)
{
    p.setPen(ink(width));
    p.drawLine(a, b);
}

void arc(QPainter& p, double cx, double cy, double rx, double ry, double startDeg, double spanDeg, double width)
{
    p.setPen(ink(width));
    p.setBrush(Qt::NoBrush);
    // drawArc takes sixteenths of a degree; fractions are truncated.
    p.drawArc(QRectF(cx - rx, cy - ry, 2 * rx, 2 * ry), int(startDeg * 16), int(spanDeg * 16));
}

void star(QPainter& p, double cx, double cy, double r, const QColor& fill, double line)
{
    QPainterPath path;
    for (int i = 0; i < 10; ++i) {
        // Ten points 36 degrees apart from straight up, alternating between r and 0.45 r.
        const double a = -M_PI / 2 + i * M_PI / 5;
        const double rr = i % 2 ? r * 0.45 : r;
        const QPointF pt(cx + rr * std::cos(a), cy + rr * std::sin(a));
        if (i == 0)
            path.moveTo(pt);
        else
            path.lineTo(pt);
    }
    path.closeSubpath();
    shape(p, path, fill, line);
}

void text(QPainter& p, const QRectF& box, const QString& s, const QColor& fill, const QColor& outline,
    double maxSize, int align)
{
    // The text is laid out at 100 px and then scaled by the smallest of maxSize / 100 and the box
    // fits minus the stroke margin; maxSize 20 gives a stroke of 2.8 and a scale of at most 0.2.
    QFont font(QStringList { "Noto Sans CJK SC", "DejaVu Sans" });
    font.setWeight(QFont::Black);
    font.setPixelSize(100);
    QPainterPath path;
    path.addText(0, 0, font, s);
    QRectF r = path.boundingRect();
    const double stroke = maxSize * 0.14;
    const double scale = std::min({ maxSize / 100.0 * 1.0, (box.width() - stroke * 2) / r.width(),
        (box.height() - stroke * 2) / r.height() });
    QTransform t;
    double x = box.center().x() - r.center().x() * scale;
    // Centred horizontally unless left-aligned; always centred vertically.
    if (align & Qt::AlignLeft)
        x = box.left() + stroke - r.left() * scale;
    t.translate(x, box.center().y() - r.center().y() * scale);
    t.scale(scale, scale);
    const QPainterPath placed = t.map(path);
    // The wide outline is drawn first and the fill over it, so only the outer half of the stroke
    // shows.
    QPen pen(outline, stroke * 2);
    pen.setJoinStyle(Qt::RoundJoin);
    p.setPen(pen);
    p.setBrush(outline);
    p.drawPath(placed);
    p.setPen(Qt::NoPen);
    p.setBrush(fill);
    p.drawPath(placed);
}

void rotated(QPainter& p, double cx, double cy, double deg, const std::function<void()>& fn)
{
    p.save();
    // Translating there and back makes the rotation pivot on (cx, cy).
    p.translate(cx, cy);
    p.rotate(deg);
    p.translate(-cx, -cy);
    fn();
    p.restore();
}

void fitted(QPainter& p, double cx, double cy, double k, double dx, double dy, const std::function<void()>& fn)
{
    p.save();
    // Maps (cx, cy) to (cx + dx, cy + dy) and scales everything else about it.
    p.translate(cx + dx, cy + dy);
    p.scale(k, k);
    p.translate(-cx, -cy);
    fn();
    p.restore();
}

void mirrored(QPainter& p, double w, const std::function<void()>& fn)
{
    p.save();
    // Maps x to w - x.
    p.translate(w, 0);
    p.scale(-1, 1);
    fn();
    p.restore();
}

void panel(QPainter& p, const QRectF& r, double radius, const QColor& fill, double line)
{
    QPainterPath path;
    path.addRoundedRect(r, radius, radius);
    shape(p, path, fill, line);
    QPainterPath shine;
    // The highlight spans from 12 to 45 percent of the height, inset by half the radius on each
    // side.
    shine.addRoundedRect(r.adjusted(radius * 0.5, r.height() * 0.12, -radius * 0.5, -r.height() * 0.55),
        radius * 0.6, radius * 0.6);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 70));
    p.drawPath(shine);
}

void lowerShell(QPainter& p, double cx, double rimY, double half, double bottomY, double zig, const QColor& fill)
{
    QPainterPath lower;
    lower.moveTo(cx - half, rimY);
    // Four zigzag segments across 2 × half, alternately zig above and below the rim; the cubic
    // then bows down to bottomY and closes.
    for (int i = 1; i <= 4; ++i)
        lower.lineTo(cx - half + 2 * half * i / 4.0, rimY + (i % 2 ? -zig : zig));
    lower.cubicTo(cx + half + 1, bottomY, cx - half - 1, bottomY, cx - half, rimY);
    shape(p, lower, fill, kLine * 0.7);
}

double wave(double x, double period, int seed)
{
    // The amplitudes add up to 1, which bounds the result; the integer frequency factors keep it
    // periodic in period.
    const double t = 2 * M_PI * x / period;
    return 0.5 * std::sin(t * (1 + seed % 3) + seed) + 0.3 * std::sin(t * (3 + seed % 2) + seed * 1.7)
        + 0.2 * std::sin(t * 7 + seed * 2.3);
}

} // namespace art
