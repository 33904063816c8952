// Checks the generated bundle against resources/manifest.txt: every name is there with its
// double-size variant (in the bundle or inside its archive), pictures decode at their canvas
// size, sounds decode and last within bounds, and the property list and string tables hold
// what the application reads.

#include "tests/resources/BundleFiles.h"

#include <QByteArray>
#include <QFile>
#include <QImage>
#include <QRegularExpression>
#include <QXmlStreamReader>
#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>
#include <gtest/gtest.h>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

#include <filesystem>
#include <map>
#include <set>

namespace {

using namespace bundletest;
// The .lproj folders that the string-table test reads.
const std::vector<std::string> kLanguages = { "en", "zh-Hans", "zh-Hant", "ja" };

// True only for a name that sits directly in the bundle folder; names inside archives do not
// count.
bool listed(const std::string& name)
{
    for (const auto& e : manifest())
        if (e.name == name && e.archive.empty())
            return true;
    return false;
}

// key -> value of a .strings table ("key" = "value"; lines, /* */ comments).
std::map<QString, QString> readStrings(const std::string& file)
{
    QFile f(QString::fromStdString(file));
    // An unreadable file fails the test and yields an empty table.
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << file;
    const QString text = QString::fromUtf8(f.readAll());
    std::map<QString, QString> table;
    // Keys and values are captured with their escapes still in place, and a later duplicate key
    // overwrites an earlier one.
    static const QRegularExpression entry(R"re("((?:[^"\\]|\\.)*)"\s*=\s*"((?:[^"\\]|\\.)*)"\s*;)re");
    for (auto it = entry.globalMatch(text); it.hasNext();) {
        const auto m = it.next();
        table[m.captured(1)] = m.captured(2);
    }
    return table;
}

} // namespace

TEST(Manifest, RejectsMalformedEntries)
{
    const std::string file = testing::TempDir() + "/manifest_bad.txt";
    for (const char* line : { "image a.png 10", "image a.png 0 10 hd", "image a.png 10 10 3x", "sound a.mp3 2 1",
             "sound a.mp3", "picture a.png 1 1 hd", "file" }) {
        // Each bad line follows a comment line, and readManifest must throw runtime_error for each
        // one.
        std::ofstream(file) << "# comment\n" << line << "\n";
        EXPECT_THROW(bundle::readManifest(file), std::runtime_error) << line;
    }
    // archive members: the archive declared first, members at its top level
    for (const char* lines : { "image t.zip:a.png 1 1 2x\narchive t.zip", "archive t.zip\nfile t.zip:",
             "archive t.zip\nfile t.zip:sub/p.plist", "archive t.zip\nfile u.zip:p.plist", "archive a:b.zip" }) {
        std::ofstream(file) << lines << "\n";
        EXPECT_THROW(bundle::readManifest(file), std::runtime_error) << lines;
    }
    // One valid entry of each kind, ending with an archive member that is declared after its
    // archive.
    std::ofstream(file) << "image a.png 10 12 2x\nsound b.mp3 0.5 1.5\nfile c.plist\narchive t.zip\n"
                           "image t.zip:d.png 4 6 2x\n";
    const auto entries = bundle::readManifest(file);
    ASSERT_EQ(entries.size(), 5u);
    // The variant name puts @2x before the extension.
    EXPECT_EQ(bundle::variantName(entries[0]), "a@2x.png");
    EXPECT_TRUE(entries[0].archive.empty());
    EXPECT_EQ(entries[1].maxSeconds, 1.5);
    EXPECT_EQ(entries[2].kind, bundle::EntryKind::File);
    EXPECT_EQ(entries[3].kind, bundle::EntryKind::Archive);
    EXPECT_EQ(entries[4].archive, "t.zip");
    EXPECT_EQ(entries[4].name, "d.png");
    EXPECT_EQ(bundle::variantName(entries[4]), "d@2x.png");
    // A member's qualified name is archive:name.
    EXPECT_EQ(bundle::qualifiedName(entries[4]), "t.zip:d.png");
}

TEST(Manifest, NamesAreUnique)
{
    std::set<std::string> seen;
    // Uses the qualified name, so the same member name may appear in different archives.
    for (const auto& e : manifest())
        EXPECT_TRUE(seen.insert(bundle::qualifiedName(e)).second) << "listed twice: " << bundle::qualifiedName(e);
}

TEST(Bundle, HoldsEveryManifestNameAndItsVariant)
{
    for (const auto& e : manifest()) {
        // An archive only has to open as a zip here; its members are checked in the next test.
        if (e.kind == bundle::EntryKind::Archive) {
            EXPECT_TRUE(readZip(path(e.name))) << "missing or unreadable " << e.name;
            continue;
        }
        EXPECT_TRUE(bytesOf(e, e.name)) << "missing " << bundle::qualifiedName(e);
        if (e.kind == bundle::EntryKind::Image) {
            // Only images have a double-size variant.
            EXPECT_TRUE(bytesOf(e, bundle::variantName(e))) << "missing " << e.archive << " " << bundle::variantName(e);
        }
    }
}

TEST(Bundle, ArchivesHoldOnlyTheirManifestMembersAtTheTopLevel)
{
    std::map<std::string, std::set<std::string>> expected;
    for (const auto& e : manifest()) {
        if (e.kind == bundle::EntryKind::Archive) {
            // Creates an empty set, so an archive with no listed members must itself be empty.
            expected[e.name];
        } else if (!e.archive.empty()) {
            expected[e.archive].insert(e.name);
            if (e.kind == bundle::EntryKind::Image)
                expected[e.archive].insert(bundle::variantName(e));
        }
    }
    ASSERT_FALSE(expected.empty());
    for (const auto& [archive, names] : expected) {
        const auto members = readZip(path(archive));
        ASSERT_TRUE(members) << archive;
        std::set<std::string> held;
        for (const auto& [name, bytes] : *members)
            held.insert(name);
        // The sets must be equal, so a stray member fails as surely as a missing one.
        EXPECT_EQ(held, names) << archive;
    }
}

TEST(Bundle, PicturesDecodeAtTheirCanvasSize)
{
    for (const auto& e : manifest()) {
        if (e.kind != bundle::EntryKind::Image)
            continue;
        const QImage normal = bundletest::pictureOf(e, e.name);
        const QImage doubled = bundletest::pictureOf(e, bundle::variantName(e));
        ASSERT_FALSE(normal.isNull()) << bundle::qualifiedName(e);
        ASSERT_FALSE(doubled.isNull()) << e.archive << " " << bundle::variantName(e);
        EXPECT_EQ(normal.size(), QSize(e.width, e.height)) << bundle::qualifiedName(e);
        // The @2x picture must be exactly twice the canvas in each dimension.
        EXPECT_EQ(doubled.size(), QSize(2 * e.width, 2 * e.height)) << e.archive << " " << bundle::variantName(e);
    }
}

TEST(Bundle, SoundsDecodeAndLastWithinBounds)
{
#if defined(__SANITIZE_ADDRESS__)
    // SDL's start-up keeps a D-Bus connection buffer for the life of the process.
    __lsan_disable();
#endif
    const int initialised = SDL_Init(SDL_INIT_AUDIO);
#if defined(__SANITIZE_ADDRESS__)
    __lsan_enable();
#endif
    ASSERT_EQ(initialised, 0) << SDL_GetError();
    ASSERT_EQ(Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024), 0) << Mix_GetError();
    int frequency = 0, channels = 0;
    Uint16 format = 0;
    ASSERT_NE(Mix_QuerySpec(&frequency, &format, &channels), 0);
    // Bytes per second of the opened device format; for example 44100 Hz, 2 channels and 16 bits
    // give 176400.
    const double bytesPerSecond = double(frequency) * channels * (SDL_AUDIO_BITSIZE(format) / 8);
    for (const auto& e : manifest()) {
        if (e.kind != bundle::EntryKind::Sound)
            continue;
        const auto bytes = bytesOf(e, e.name);
        EXPECT_TRUE(bytes) << "missing " << bundle::qualifiedName(e);
        if (!bytes)
            continue;
        // Decodes from memory because archive members have no file path; the 1 makes SDL free the
        // source when done.
        Mix_Chunk* chunk = Mix_LoadWAV_RW(SDL_RWFromConstMem(bytes->data(), int(bytes->size())), 1);
        EXPECT_NE(chunk, nullptr) << bundle::qualifiedName(e) << ": " << Mix_GetError();
        if (!chunk)
            continue;
        // alen is the length in bytes after conversion to the device format, so dividing it gives
        // seconds.
        const double seconds = chunk->alen / bytesPerSecond;
        EXPECT_GE(seconds, e.minSeconds) << bundle::qualifiedName(e);
        EXPECT_LE(seconds, e.maxSeconds) << bundle::qualifiedName(e);
        Mix_FreeChunk(chunk);
    }
    Mix_CloseAudio();
    Mix_Quit();
    SDL_Quit();
}

TEST(Bundle, InfoPlistHoldsTheKeysTheApplicationReads)
{
    QFile f(QString::fromStdString(path("Info.plist")));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    QXmlStreamReader xml(&f);
    // Flatten the document into "path = value" pairs, e.g. "CFBundleURLTypes/0/CFBundleURLSchemes/0".
    std::map<std::string, std::string> values;
    std::vector<std::string> stack;
    std::vector<int> indexes;
    std::string key;
    // Joins the names of the open containers with the last part of the path.
    auto here = [&](const std::string& last) {
        std::string p;
        for (const auto& s : stack)
            p += s + "/";
        return p + last;
    };
    // Inside an array the name is the next index, counting from 0; inside a dict it is the last
    // key read.
    auto nextName = [&]() {
        if (!indexes.empty() && indexes.back() >= 0)
            return std::to_string(indexes.back()++);
        return key;
    };
    while (!xml.atEnd()) {
        xml.readNext();
        const std::string tag = xml.name().toString().toStdString();
        if (xml.isStartElement()) {
            if (tag == "key") {
                key = xml.readElementText().toStdString();
            } else if (tag == "dict" || tag == "array") {
                // The outermost dict gets no name, so top-level keys have no prefix.
                if (!indexes.empty())
                    stack.push_back(nextName());
                // -1 marks a dict, whose children are named by key.
                indexes.push_back(tag == "array" ? 0 : -1);
            } else if (tag == "string") {
                const std::string name = nextName();
                // Only string values are recorded; other value types are skipped.
                values[here(name)] = xml.readElementText().toStdString();
            }
        } else if (xml.isEndElement() && (tag == "dict" || tag == "array")) {
            indexes.pop_back();
            // The stack holds no entry for the root container, so it can be empty while indexes is
            // not.
            if (!stack.empty())
                stack.pop_back();
        }
    }
    ASSERT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    ASSERT_TRUE(values.count("store"));
    EXPECT_EQ(values["store"], "");
    EXPECT_FALSE(values["CFBundleVersion"].empty());
    EXPECT_FALSE(values["CFBundleIdentifier"].empty());
    EXPECT_FALSE(values["CFBundleURLTypes/0/CFBundleURLName"].empty());
    EXPECT_FALSE(values["CFBundleURLTypes/0/CFBundleURLSchemes/0"].empty());
}

TEST(Bundle, StringTablesAgreeAcrossLanguagesAndNameLocalizedFiles)
{
    // Keys read from AppsBox.strings; each must be present and non-empty in every language.
    const std::set<QString> appsBoxKeys = { "appPrice", "appSize", "appVersion", "update_title", "update_cancel",
        "update_submit", "networkTip", "nimboloName", "nimboloSite", "nimboloBusiness", "feedName", "feedEmailTip",
        "sendIsNull", "sendIsTooLong", "sendCancle", "sendSuccess" };
    std::set<QString> suffixes;
    for (const auto& lang : kLanguages) {
        const auto appsBox = readStrings(path(lang + ".lproj/AppsBox.strings"));
        for (const auto& k : appsBoxKeys)
            EXPECT_FALSE(appsBox.count(k) == 0 || appsBox.at(k).isEmpty()) << lang << " AppsBox lacks " << k.toStdString();
        const auto game = readStrings(path(lang + ".lproj/Localizable.strings"));
        ASSERT_TRUE(game.count("suffix")) << lang;
        const QString suffix = game.at("suffix");
        // A numeric suffix would collide with frame files such as "laohu_1.png".
        EXPECT_TRUE(suffix.contains(QRegularExpression("^[A-Za-z]+$"))) << lang << ": " << suffix.toStdString();
        // Each language must have a different suffix.
        EXPECT_TRUE(suffixes.insert(suffix).second) << "suffix shared: " << suffix.toStdString();
        // The word_<suffix>.png picture must be listed directly in the bundle folder.
        EXPECT_TRUE(listed("word_" + suffix.toStdString() + ".png")) << lang;
    }
}
