// Bundle generator: draws every picture the manifest lists, at 1x and at double size.
//   bundlegen <manifest> <bundle folder> <staging folder> [--sheet <png>]
// Pictures that belong in one of the bundle's archives go to <staging folder>/<archive>/, where
// bundlezip packs them. A file whose bytes would not change is left untouched, so its time
// stamp stays.

#include "resources/generator/Art.h"
#include "resources/generator/Manifest.h"
#include "resources/generator/PictureClass.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QImage>
#include <cstdio>

namespace {

QImage render(const art::Draw& draw, int w, int h, int scale)
{
    QImage image(w * scale, h * scale, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform | QPainter::TextAntialiasing);
    p.scale(scale, scale);
    draw(p, w, h);
    p.end();
    return image;
}

// Writes the PNG unless the file already holds exactly these bytes.
bool writeIfChanged(const QImage& image, const QString& path)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "PNG"))
        return false;
    QFile existing(path);
    if (existing.open(QIODevice::ReadOnly) && existing.readAll() == bytes)
        return true;
    existing.close();
    QDir().mkpath(QFileInfo(path).path());
    QFile out(path);
    return out.open(QIODevice::WriteOnly) && out.write(bytes) == bytes.size();
}

// The edges of the canvas that the drawing runs onto, in the normal or the doubled picture, as
// "left edge" or "left and bottom edges"; empty when it keeps clear of all four.
std::string cutEdges(const QImage& normal, const QImage& doubled)
{
    bundle::Sides cut {};
    for (const QImage& image : { normal, doubled }) {
        const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
        const auto alpha = [&](int x, int y) { return qAlpha(argb.pixel(x, y)); };
        const bundle::Sides sides = bundle::cutSides(argb.width(), argb.height(), alpha);
        for (std::size_t i = 0; i < cut.size(); ++i)
            cut[i] = cut[i] || sides[i];
    }
    const std::vector<std::string> names = bundle::sideNames(cut);
    std::string edges;
    for (std::size_t i = 0; i < names.size(); ++i)
        edges += (i == 0 ? "" : i + 1 == names.size() ? " and " : ", ") + names[i];
    return edges.empty() ? edges : edges + (names.size() == 1 ? " edge" : " edges");
}

void loadFonts()
{
    for (const char* f : { "/usr/share/fonts/opentype/noto/NotoSansCJK-Bold.ttc",
             "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf" }) {
        if (QFontDatabase::addApplicationFont(f) < 0)
            std::fprintf(stderr, "bundlegen: cannot load font %s\n", f);
    }
}

void registerAll()
{
    art::Registry& r = art::registry();
    art::registerEngine(r);
    art::registerTitle(r);
    art::registerScenery(r);
    art::registerFarm(r);
    art::registerWild(r);
    art::registerPond(r);
    art::registerMore(r);
    art::registerWords(r);
    art::registerShell(r);
    art::registerLaunch(r);
}

// Draws the named picture at (x, y) in points of the 480 x 320 screen, y upward, by its anchor.
void place(QPainter& p, const std::vector<bundle::ManifestEntry>& entries, const std::string& name, double x, double y,
    double ax = 0.5, double ay = 0.5)
{
    for (const auto& e : entries) {
        if (e.name != name)
            continue;
        const QImage picture = render(art::registry().find(name), e.width, e.height, 2);
        p.drawImage(QRectF(x - ax * e.width, 320 - y - (1 - ay) * e.height, e.width, e.height), picture);
    }
}

// The assembled screens: the title, the panorama pages side by side over the sky and the
// middle strip, and the strip's ring alone, so seams and layering show.
int drawScenes(QPainter& p, const std::vector<bundle::ManifestEntry>& entries, int width)
{
    const double scale = width / (8 * 480.0);
    p.save();
    p.scale(scale, scale);
    for (int n = 1; n <= 16; ++n) {
        p.save();
        p.translate(((n - 1) % 8) * 480, ((n - 1) / 8) * 320);
        p.setClipRect(QRectF(0, 0, 480, 320));
        place(p, entries, "bg3_1.png", 0, 320, 0, 1);
        place(p, entries, "bg2_" + std::to_string((n + 1) / 2) + ".png", (n % 2 ? 0 : -240), 320, 0, 1);
        place(p, entries, "bg2_" + std::to_string((n + 1) / 2 % 8 + 1) + ".png", (n % 2 ? 480 : 240), 320, 0, 1);
        place(p, entries, "bg1_" + std::to_string(n) + ".png", 0, 0, 0, 0);
        p.restore();
    }
    for (int n = 1; n <= 8; ++n)
        place(p, entries, "bg2_" + std::to_string(n) + ".png", (n - 1) * 480, -320, 0, 1);
    p.translate(0, 3 * 320);
    place(p, entries, "mainbg.png", 0, 0, 0, 0);
    place(p, entries, "xiongmao1.png", 250, 300, 0, 1);
    place(p, entries, "word_en.png", 170, 170);
    place(p, entries, "PLAY.png", 140, 80);
    place(p, entries, "cao.png", 0, 320, 0, 1);
    place(p, entries, "vell_body.png", 30, 300);
    // the launch animation as the pandas look up at 0.9 s, and sitting with the heart at 2.9 s
    // (frames from the theme's points.plist, y downward there)
    const auto topLeft = [&](const std::string& name, double x, double yDown) {
        place(p, entries, name, x, 320 - yDown, 0, 1);
    };
    p.translate(480, 0);
    topLeft("start_bg_en.png", 0, 0);
    topLeft("start_panda_look_1_3.png", 65, 190);
    topLeft("start_panda_look_2_3.png", 325, 190);
    p.translate(480, 0);
    topLeft("start_bg_en.png", 0, 0);
    topLeft("start_board_en.png", 130, 170);
    topLeft("start_panda_sit_1_15.png", 150, 78);
    topLeft("start_panda_sit_2_28.png", 240, 78);
    place(p, entries, "start_panda_heart.png", 240, 320 - 118);
    p.restore();
    return int(4 * 320 * scale) + 10;
}

// One PNG with every picture of the manifest and its name under it.
QImage contactSheet(const std::vector<bundle::ManifestEntry>& entries)
{
    const int cell = 170, columns = 12, label = 14;
    int count = 0;
    for (const auto& e : entries)
        count += e.kind == bundle::EntryKind::Image;
    const int rows = (count + columns - 1) / columns;
    const int top = int(4 * 320 * (columns * cell / (8 * 480.0))) + 10;
    QImage sheet(columns * cell, top + rows * (cell + label), QImage::Format_ARGB32_Premultiplied);
    sheet.fill(QColor(214, 214, 214));
    QPainter p(&sheet);
    p.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform | QPainter::TextAntialiasing);
    drawScenes(p, entries, columns * cell);
    p.translate(0, top);
    QFont font("DejaVu Sans");
    font.setPixelSize(10);
    p.setFont(font);
    int i = 0;
    for (const auto& e : entries) {
        if (e.kind != bundle::EntryKind::Image)
            continue;
        const QRect box((i % columns) * cell, (i / columns) * (cell + label), cell, cell);
        const QImage picture = render(art::registry().find(e.name), e.width, e.height, 2);
        // a dark teal checkerboard behind, so transparency and a drawing cut by its canvas show
        for (int y = 0; y < cell; y += 10)
            for (int x = 0; x < cell; x += 10)
                p.fillRect(box.x() + x, box.y() + y, 10, 10, ((x + y) / 10) % 2 ? QColor(0, 112, 120) : QColor(0, 128, 136));
        const QSize fitted = picture.size().scaled(cell - 6, cell - 6, Qt::KeepAspectRatio);
        const QSize shown = picture.width() <= cell - 6 && picture.height() <= cell - 6 ? picture.size() : fitted;
        const QRect canvas(box.center().x() - shown.width() / 2, box.center().y() - shown.height() / 2, shown.width(),
            shown.height());
        p.setPen(QColor(255, 230, 0, 110));
        p.setBrush(Qt::NoBrush);
        p.drawRect(canvas.adjusted(-1, -1, 0, 0));
        p.drawImage(canvas, picture);
        p.setPen(Qt::black);
        p.drawText(QRect(box.x(), box.bottom() + 1, cell, label), Qt::AlignCenter,
            QString::fromStdString(e.name));
        ++i;
    }
    return sheet;
}

} // namespace

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    if (argc != 4 && !(argc == 6 && std::string(argv[4]) == "--sheet")) {
        std::fprintf(stderr, "usage: bundlegen <manifest> <bundle folder> <staging folder> [--sheet <png>]\n");
        return 2;
    }
    loadFonts();
    art::setSourceDir(QFileInfo(QString::fromLocal8Bit(argv[1])).absolutePath());
    registerAll();
    std::vector<bundle::ManifestEntry> entries;
    try {
        entries = bundle::readManifest(argv[1]);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "bundlegen: %s\n", e.what());
        return 1;
    }
    int failures = 0;
    for (const auto& e : entries) {
        if (e.kind == bundle::EntryKind::Image && !art::registry().find(e.name)) {
            std::fprintf(stderr, "bundlegen: nothing draws %s\n", bundle::qualifiedName(e).c_str());
            ++failures;
        }
    }
    if (failures)
        return 1;
    if (argc == 6)
        return contactSheet(entries).save(argv[5]) ? 0 : 1;
    const QString bundleDir = QString::fromLocal8Bit(argv[2]);
    const QString stagingDir = QString::fromLocal8Bit(argv[3]);
    for (const auto& e : entries) {
        if (e.kind != bundle::EntryKind::Image)
            continue;
        const art::Draw draw = art::registry().find(e.name);
        const QImage normal = render(draw, e.width, e.height, 1);
        const QImage doubled = render(draw, e.width, e.height, 2);
        // a creature, character or prop that runs onto an edge would show a straight cut there
        if (bundle::mustBeWhole(e.name)) {
            if (const std::string edges = cutEdges(normal, doubled); !edges.empty()) {
                std::fprintf(stderr, "bundlegen: %s is cut by its canvas (%d x %d) at the %s; draw it inside\n",
                    bundle::qualifiedName(e).c_str(), e.width, e.height, edges.c_str());
                ++failures;
                continue;
            }
        }
        const QString out = e.archive.empty() ? bundleDir : stagingDir + "/" + QString::fromStdString(e.archive);
        if (!writeIfChanged(normal, out + "/" + QString::fromStdString(e.name))
            || !writeIfChanged(doubled, out + "/" + QString::fromStdString(bundle::variantName(e)))) {
            std::fprintf(stderr, "bundlegen: cannot write %s\n", bundle::qualifiedName(e).c_str());
            ++failures;
        }
    }
    return failures ? 1 : 0;
}
