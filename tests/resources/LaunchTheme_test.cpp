// The default launch theme inside "nimbolo.zip": its geometry reads as the launch animation
// reads it, for every language, and fits the pictures it places.

#include "tests/resources/BundleFiles.h"

#include "platform/PropertyList.h"

#include <gtest/gtest.h>

#include <QRectF>
#include <QRegularExpression>

#include <optional>

namespace {

using namespace bundletest;

// The archive name is used both to load the archive in SetUp and to pick its entries out of the
// manifest in member().
const char* const kArchive = "nimbolo.zip";
const std::vector<std::string> kLanguages = { "en", "zh-Hans", "zh-Hant", "ja" };

std::optional<QPointF> point(const std::string& text)
{
    // Accepts "{x, y}" with optional spaces and minus signs. For example, "{3, 4}" gives (3, 4),
    // while "{3, 4, 5}" or a trailing word gives nullopt.
    static const QRegularExpression form(R"(^\{\s*(-?[0-9.]+)\s*,\s*(-?[0-9.]+)\s*\}$)");
    const auto m = form.match(QString::fromStdString(text));
    if (!m.hasMatch())
        return std::nullopt;
    return QPointF(m.captured(1).toDouble(), m.captured(2).toDouble());
}

std::optional<QRectF> rect(const std::string& text)
{
    // Accepts "{{x, y}, {w, h}}". Only the origin may be negative, so a rectangle with a negative
    // size fails to parse. For example, "{{10, 20}, {100, 50}}" gives QRectF(10, 20, 100, 50).
    static const QRegularExpression form(
        R"(^\{\s*\{\s*(-?[0-9.]+)\s*,\s*(-?[0-9.]+)\s*\}\s*,\s*\{\s*([0-9.]+)\s*,\s*([0-9.]+)\s*\}\s*\}$)");
    const auto m = form.match(QString::fromStdString(text));
    if (!m.hasMatch())
        return std::nullopt;
    return QRectF(m.captured(1).toDouble(), m.captured(2).toDouble(), m.captured(3).toDouble(),
        m.captured(4).toDouble());
}

// A "-"-joined list of points, which the animation takes in (control, end) pairs.
std::vector<QPointF> pointList(const std::string& text)
{
    std::vector<QPointF> points;
    // The split on '-' is why list coordinates can't be negative. "{1, 2}-{3, 4}" gives two
    // points, but "{-1, 2}" would split into an empty part and "1, 2}", and neither parses.
    const QStringList parts = QString::fromStdString(text).split('-');
    for (const QString& part : parts) {
        const auto p = point(part.trimmed().toStdString());
        // A part that fails to parse is reported as a failure and dropped, so the returned list
        // can be shorter than the number of parts.
        EXPECT_TRUE(p) << "not a point: " << part.toStdString() << " in " << text;
        if (p)
            points.push_back(*p);
    }
    return points;
}

const bundle::ManifestEntry* member(const std::string& name)
{
    // Returns the first manifest entry with both this archive and this name, or nullptr when there
    // is none.
    for (const auto& e : manifest())
        if (e.archive == kArchive && e.name == name)
            return &e;
    return nullptr;
}

QSizeF canvas(const std::string& name)
{
    const auto* e = member(name);
    // An unknown name gives an empty size, which the tests check for with isEmpty or treat as a
    // mismatch.
    return e ? QSizeF(e->width, e->height) : QSizeF();
}

// The theme file the animation uses for a language: its own, else zh-Hans for zh-Hant, else en.
std::string themed(const std::string& stem, const std::string& ext, const std::string& lang)
{
    // For example, "ja" with start_board_ja.png present gives that file, and "zh-Hant" without its
    // own board gives start_board_zh-Hans.png.
    if (member(stem + lang + ext))
        return stem + lang + ext;
    return stem + (lang == "zh-Hant" ? "zh-Hans" : "en") + ext;
}

class LaunchTheme : public testing::Test {
protected:
    void SetUp() override
    {
        // The archive must load before bytesOf can read points.plist from it.
        ASSERT_TRUE(archive(kArchive)) << "cannot read " << kArchive;
        const auto bytes = bytesOf(*member("points.plist"), "points.plist");
        ASSERT_TRUE(bytes);
        points = PropertyList::read(*bytes, "points.plist");
        ASSERT_TRUE(points.isDictionary());
    }
    std::string text(const std::string& key) const
    {
        // A missing or non-string key fails the test, but the lookup still returns, so the callers
        // below go on with their fallback values.
        EXPECT_TRUE(points[key].isString()) << "no " << key;
        return points[key].asString();
    }
    QRectF rectAt(const std::string& key) const
    {
        const auto r = rect(text(key));
        EXPECT_TRUE(r) << key << " is no rectangle";
        return r.value_or(QRectF());
    }
    QPointF pointAt(const std::string& key) const
    {
        const auto p = point(text(key));
        EXPECT_TRUE(p) << key << " is no point";
        // The fallback (-1, -1) lies outside kScreen, so a bad point also fails the later
        // containment checks.
        return p.value_or(QPointF(-1, -1));
    }
    Value points;
};

// The launch screen is 480 by 320 points with its origin at the top left. Every path end, resting
// board and face frame must fall inside it.
const QRectF kScreen(0, 0, 480, 320);

TEST_F(LaunchTheme, PathsArePairsOfPointsOnTheScreenSide)
{
    for (const char* key : { "panda1_jump_points", "panda2_jump_points", "board_move_to_points" }) {
        const auto list = pointList(text(key));
        EXPECT_FALSE(list.empty()) << key;
        EXPECT_EQ(list.size() % 2, 0u) << key << " must hold (control, end) pairs";
        for (const QPointF& p : list)
            EXPECT_TRUE(p.x() >= 0 && p.y() >= 0) << key << ": lists cannot carry negative numbers";
        // Only the last point, the path's final end, has to be on screen; control points may lie
        // anywhere non-negative.
        EXPECT_TRUE(kScreen.contains(list.back())) << key << " ends off the screen";
    }
    EXPECT_TRUE(points["heart_plus_x"].isNumber());
}

TEST_F(LaunchTheme, EveryLanguageFindsItsBoardJingleAndFramesFittingThePictures)
{
    // The first jump frame's canvas is the reference panda size that every start, look-up and face
    // frame must match.
    const QSizeF pandaCanvas = canvas("start_panda_jump_1_1.png");
    ASSERT_FALSE(pandaCanvas.isEmpty());
    for (const char* key : { "panda1_start_frame", "panda2_start_frame", "panda1_lookup_frame", "panda2_lookup_frame" })
        EXPECT_EQ(rectAt(key).size(), pandaCanvas) << key << " would stretch the panda";
    const auto boardPath = pointList(text("board_move_to_points"));
    ASSERT_FALSE(boardPath.empty());
    for (const auto& lang : kLanguages) {
        SCOPED_TRACE(lang);
        const std::string board = themed("start_board_", ".png", lang);
        ASSERT_TRUE(member(board)) << board;
        EXPECT_TRUE(member(themed("start_animation_", ".mp3", lang)));

        // the board's first frame sets its size; its path moves it to rest on the screen
        const QRectF start = rectAt("board_start_frame_" + lang);
        EXPECT_EQ(start.size(), canvas(board));
        QRectF rest = start;
        // The board at rest keeps its start-frame size but is centred on the board path's last
        // point.
        rest.moveCenter(boardPath.back());
        EXPECT_TRUE(kScreen.contains(rest)) << "board at rest";

        // both pandas land on the board's top edge and turn to the viewer there
        for (const int panda : { 1, 2 }) {
            const std::string n = std::to_string(panda);
            const QPointF sit = pointAt("sit_point_" + lang + "_" + n);
            EXPECT_GT(sit.x(), rest.left());
            EXPECT_LT(sit.x(), rest.right());
            EXPECT_LT(sit.y(), rest.top()) << "panda " << n << " sits above the board";
            // The sit point must lie above the board's top edge but by less than half a panda's
            // height. For example, with rest.top() at 200 and a 60-point-high panda, sit.y must
            // fall between 170 and 200.
            EXPECT_GT(sit.y() + pandaCanvas.height() / 2, rest.top()) << "panda " << n << " reaches the board";
            const QRectF face = rectAt("chang_to_face_" + n + "_frame_" + lang);
            EXPECT_EQ(face.size(), pandaCanvas);
            EXPECT_TRUE(kScreen.contains(face));
        }
    }
}

} // namespace
