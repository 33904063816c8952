// Draws the seed logos of the catalogue's apps, which DefaultResources_logo.zip carries.
//   seedlogos <apps.tsv> <output folder>
// For every app of the table (tab-separated: server id, logo colour "#RRGGBB", English name, ...;
// lines starting with "#" are comments) it writes logo/<id>/icon.png (the installed look: a tile
// in the app's colour with its initials) and logo/<id>/iconDark.png (the same picture greyed), each
// 57 x 57 with a 114 x 114 "@2x" variant. Folders of apps no longer in the table are removed.

#include "resources/generator/Art.h"

#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QImage>
#include <QRegularExpression>
#include <QSet>
#include <QStringList>
#include <QTextStream>
#include <cstdio>

namespace {

constexpr int kLogoSize = 57;  // points: the shelf's and the lists' logo buttons

struct App {
    QString id;
    QColor colour;
    QString name;
};

// The apps of the table; an empty list with a message on stderr when a line is malformed.
bool readApps(const QString& path, QList<App>& apps)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        std::fprintf(stderr, "seedlogos: cannot read %s\n", qPrintable(path));
        return false;
    }
    QTextStream in(&file);
    in.setEncoding(QStringConverter::Utf8);
    const QRegularExpression digits("^[0-9]+$"), colour("^#[0-9A-Fa-f]{6}$");
    for (int lineNo = 1; !in.atEnd(); ++lineNo) {
        const QString line = in.readLine();
        if (line.trimmed().isEmpty() || line.startsWith('#'))
            continue;
        const QStringList fields = line.split('\t');
        if (fields.size() < 3 || !digits.match(fields[0]).hasMatch() || !colour.match(fields[1]).hasMatch()
            || fields[2].trimmed().isEmpty()) {
            std::fprintf(stderr, "seedlogos: %s:%d: malformed app line\n", qPrintable(path), lineNo);
            return false;
        }
        apps.push_back({ fields[0], QColor(fields[1]), fields[2].trimmed() });
    }
    return true;
}

// The first letters of the name's first two words ("Animal Park" gives "AP").
QString initials(const QString& name)
{
    QString out;
    for (const QString& word : name.split(' ', Qt::SkipEmptyParts)) {
        if (out.size() == 2)
            break;
        out += word.front().toUpper();
    }
    return out;
}

// The installed look: a glossy tile in the app's colour, a white badge with the initials, sparkles.
void drawLogo(QPainter& p, const App& app)
{
    const double s = kLogoSize;
    art::panel(p, QRectF(1.5, 1.5, s - 3, s - 3), 11, app.colour);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 40));
    p.drawEllipse(QPointF(s / 2 + 1, s / 2 + 2.5), 17, 17);
    art::oval(p, s / 2, s / 2 + 1, 17, 17, art::kWhite, art::kLine * 0.8);
    art::text(p, QRectF(s / 2 - 14, s / 2 - 10, 28, 22), initials(app.name), app.colour, art::kInk, 20);
    art::star(p, 11, 11, 4, art::kYellow);
    art::star(p, s - 10, s - 10, 3.2, app.colour.lighter(150));
}

// The not-installed look: the same picture in grey, lightened.
QImage greyed(const QImage& colourful)
{
    QImage out = colourful.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < out.height(); ++y) {
        QRgb* row = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < out.width(); ++x) {
            const int grey = qGray(row[x]);
            const int light = (grey * 3 + 210 * 2) / 5;
            row[x] = qRgba(light, light, light, qAlpha(row[x]));
        }
    }
    return out;
}

QImage render(const App& app, int scale)
{
    QImage image(kLogoSize * scale, kLogoSize * scale, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    p.scale(scale, scale);
    drawLogo(p, app);
    p.end();
    return image;
}

bool writeLogos(const App& app, const QString& folder)
{
    bool ok = QDir().mkpath(folder);
    for (int scale : { 1, 2 }) {
        const QString suffix = scale == 2 ? "@2x.png" : ".png";
        const QImage colourful = render(app, scale);
        ok = colourful.save(folder + "/icon" + suffix, "PNG") && ok;
        ok = greyed(colourful).save(folder + "/iconDark" + suffix, "PNG") && ok;
    }
    return ok;
}

} // namespace

int main(int argc, char** argv)
{
    QGuiApplication application(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: seedlogos <apps.tsv> <output folder>\n");
        return 2;
    }
    QFontDatabase::addApplicationFont("/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf");
    QList<App> apps;
    if (!readApps(QString::fromLocal8Bit(argv[1]), apps))
        return 1;
    const QString logoDir = QString::fromLocal8Bit(argv[2]) + "/logo";
    QSet<QString> ids;
    int failures = 0;
    for (const App& app : apps) {
        ids.insert(app.id);
        if (!writeLogos(app, logoDir + "/" + app.id)) {
            std::fprintf(stderr, "seedlogos: cannot write the logos of %s\n", qPrintable(app.id));
            ++failures;
        }
    }
    for (const QString& stale : QDir(logoDir).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        if (!ids.contains(stale))
            QDir(logoDir + "/" + stale).removeRecursively();
    }
    return failures ? 1 : 0;
}
