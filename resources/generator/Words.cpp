// The localized words: the title word and the creatures' names, one picture per language
// suffix, from resources/words.tsv.

#include "resources/generator/Art.h"

#include <QFile>
#include <QStringList>

namespace art {

namespace {

const char* const kSuffixes[] = { "en", "cn", "tw", "jp" }; // columns en, zh-Hans, zh-Hant, ja

const QColor kWordColours[] = { QColor(232, 84, 60), QColor(40, 140, 220), QColor(60, 160, 70),
    QColor(236, 140, 20), QColor(160, 80, 200), QColor(220, 70, 140) };

// The creature's name on a cream label.
void wordLabel(QPainter& p, double w, double h, const QString& s, const QColor& colour)
{
    panel(p, QRectF(1.5, 1.5, w - 3, h - 3), (h - 3) / 2, QColor(255, 250, 232, 235), kLine * 0.8);
    text(p, QRectF(h * 0.3, 2, w - h * 0.6, h - 4), s, colour, kWhite, h * 0.62);
}

// The game's title, large and bright, with a white rim and a ink outline.
void titleWord(QPainter& p, double w, double h, const QString& s)
{
    QRectF box(4, 4, w - 8, h - 8);
    text(p, box.translated(0, 3), s, kInk, kInk, h * 0.72);
    text(p, box, s, kOrange, kWhite, h * 0.72);
}

} // namespace

void registerWords(Registry& r)
{
    QFile f(sourceDir() + "/words.tsv");
    if (!f.open(QIODevice::ReadOnly))
        return;
    int row = 0;
    for (const QString& line : QString::fromUtf8(f.readAll()).split('\n')) {
        if (line.isEmpty() || line.startsWith('#'))
            continue;
        const QStringList cols = line.split('\t');
        if (cols.size() < 6)
            continue;
        const QColor colour = kWordColours[row++ % 6];
        for (int i = 0; i < 4; ++i) {
            const QString s = cols[2 + i];
            const std::string name = (cols[0] + "_" + kSuffixes[i] + ".png").toStdString();
            if (cols[0] == "word")
                r.add(name, [s](QPainter& p, double w, double h) { titleWord(p, w, h, s); });
            else
                r.add(name, [s, colour](QPainter& p, double w, double h) { wordLabel(p, w, h, s, colour); });
        }
    }
}

} // namespace art
