/*
 * Tests the catalogue's file helpers: entity decoding, path joining, URL escaping, the document,
 * cache and bundle folders, folder creation and deletion, archive extraction with its log lines,
 * and PNG saving. The fixture tests run under ClientTest, and the helpers' paths are expected
 * beneath its root_ and bundle_ folders, so the expected values are built from those.
 */
#include "shell/catalogue/FileManagerUtil.h"

#include "platform/Image.h"
#include "tests/shell/ClientTestSupport.h"

#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace {

using FileManagerUtilTest = ClientTest;

TEST(FileManagerUtil, EntitiesAreDecodedInTheirFixedOrder) {
    // Decoding is a fixed sequence of replacements, and several cases show an effect of that
    // order. The encoded self-closing break becomes a newline, while a break without the slash
    // only loses its entities. &amp; is replaced after &lt; but before the apostrophe forms, so
    // "&amp;lt;" stays "&lt;" and "&amp;#39;" ends as an apostrophe.
    const std::pair<const char*, const char*> cases[] = {
        {"a&lt;br /&gt;b", "a\nb"},
        {"&lt;br&gt;", "<br>"},
        {"&quot;hi&quot;&nbsp;there", "\"hi\" there"},
        {"Tom&#039;s", "Tom's"},
        {"Tom&#39;s", "Tom's"},
        {"&amp;lt;", "&lt;"},        // &amp; comes after &lt;, so this stays an entity
        {"&amp;amp;", "&amp;"},
        {"&amp;#39;", "'"},          // ... while the apostrophes come after &amp;
        {"fish &amp; chips", "fish & chips"},
        {"no entities", "no entities"},
        {"", ""},
    };
    for (const auto& [text, expected] : cases) EXPECT_EQ(FileManagerUtil::replaceCodeString(text), expected) << text;
}

TEST(FileManagerUtil, PathComponentsJoinWithOneSlash) {
    // Exactly one slash joins base and component whichever side carries one. An empty component
    // returns the base unchanged, and a slash inside the component is kept.
    const std::tuple<const char*, const char*, const char*> cases[] = {
        {"/a", "b", "/a/b"}, {"/a/", "b", "/a/b"}, {"/a", "/b", "/a/b"}, {"/a", "", "/a"}, {"/", "b", "/b"},
        {"/a", "b/c", "/a/b/c"},
    };
    for (const auto& [base, component, expected] : cases)
        EXPECT_EQ(FileManagerUtil::appendPathComponent(base, component), expected) << base << " + " << component;
}

TEST(FileManagerUtil, UrlEscapesLeaveTheUrlCharacters) {
    // Spaces and each byte of non-ASCII text are percent-encoded, while the URL's own separators :
    // / ? = & # are kept.
    EXPECT_EQ(FileManagerUtil::getUTF8URLString("http://x.example/a b?q=1&r=\xE4\xB8\xAD#top"),
              "http://x.example/a%20b?q=1&r=%E4%B8%AD#top");
    // A literal % is escaped too, so the input is never treated as already encoded.
    EXPECT_EQ(FileManagerUtil::getUTF8URLString("50%\"<>"), "50%25%22%3C%3E");
}

TEST_F(FileManagerUtilTest, FoldersAndFilesOfDocumentsCachesAndTheBundle) {
    const std::string documents = root_.path() + "/data/com.maker.box/Documents";
    const std::string caches = root_.path() + "/cache/com.maker.box";
    EXPECT_EQ(FileManagerUtil::getDocumentPath(), documents);
    EXPECT_EQ(FileManagerUtil::getCachesPath(), caches);
    EXPECT_EQ(FileManagerUtil::getCachesDocumentsPath(), caches + "/Documents");
    // Asking for the caches Documents path also creates that folder.
    EXPECT_TRUE(fs::is_directory(caches + "/Documents"));
    EXPECT_EQ(FileManagerUtil::getCachesDocumentsAdImgPath("ja"), caches + "/Documents/ja/ad-img");
    EXPECT_EQ(FileManagerUtil::getFileAtDocumentPath("apps.sqlite"), documents + "/apps.sqlite");
    EXPECT_EQ(FileManagerUtil::getFileAtMainBundlePath("a.zip"), bundle_.path() + "/a.zip");
    EXPECT_TRUE(FileManagerUtil::isExistFileAtMainBundle("Info.plist"));
    EXPECT_FALSE(FileManagerUtil::isExistFileAtMainBundle("a.zip"));

    // createFolder with a bare name makes the folder under Documents and returns its full path.
    EXPECT_EQ(FileManagerUtil::createFolder("themes"), documents + "/themes");
    EXPECT_TRUE(fs::is_directory(documents + "/themes"));
    EXPECT_TRUE(FileManagerUtil::isExistFileAtDocument("themes"));
    root_.write("data/com.maker.box/Documents/file", "keep");
    // When a file already exists at the path, createFolder still returns the path and leaves the
    // file's contents untouched.
    EXPECT_EQ(FileManagerUtil::createFolder(documents, "file"), documents + "/file");
    EXPECT_EQ(readFile(documents + "/file"), "keep");  // something exists there: left alone

    root_.write("data/com.maker.box/Documents/themes/en/a.png", "x");
    // Deleting removes a folder with its contents or a plain file, and a missing name does nothing
    // and does not fail.
    FileManagerUtil::deleteFileOfDocument("themes");
    FileManagerUtil::deleteFileOfDocument("file");
    FileManagerUtil::deleteFileOfDocument("missing");
    EXPECT_FALSE(FileManagerUtil::isExistFileAtPath(documents + "/themes"));
    EXPECT_FALSE(FileManagerUtil::isExistFileAtFilePath(documents + "/file"));
}

TEST_F(FileManagerUtilTest, UnzipLogsItsResultButNotAnArchiveThatCannotBeOpened) {
    const std::string target = root_.path() + "/out";
    const std::string good = root_.path() + "/good.zip", hostile = root_.path() + "/hostile.zip";
    ASSERT_TRUE(writeZip(good, {{"a/b.txt", "new"}}));
    ASSERT_TRUE(writeZip(hostile, {{"a/c.txt", "c"}, {"../escaped.txt", "evil"}}));
    // A stale file at the entry's path shows that extraction overwrites existing entries.
    root_.write("out/a/b.txt", "old");
    {
        LogCapture log;
        EXPECT_TRUE(FileManagerUtil::unZipArchiveFile(good, target));
        EXPECT_EQ(readFile(target + "/a/b.txt"), "new");
        EXPECT_EQ(LogCapture::lines(), std::vector<std::string>{"unzip success.............\n"});
    }
    {
        LogCapture log;
        // A missing archive and one that cannot be opened both return false without logging
        // anything.
        EXPECT_FALSE(FileManagerUtil::unZipArchiveFile(root_.path() + "/missing.zip", target));
        EXPECT_FALSE(FileManagerUtil::unZipArchiveFile(root_.write("bad.zip", "garbage"), target));
        EXPECT_TRUE(LogCapture::lines().empty());
    }
    {
        LogCapture log;
        // The ../ entry would land outside the target, so the whole archive is refused, its
        // ordinary entry included, and the fail line is logged.
        EXPECT_FALSE(FileManagerUtil::unZipArchiveFile(hostile, target));
        EXPECT_FALSE(fs::exists(root_.path() + "/escaped.txt"));
        EXPECT_FALSE(fs::exists(target + "/a/c.txt"));
        EXPECT_EQ(LogCapture::lines().back(), "unzip fail................\n");
    }
    {
        // an entry that inflates beyond its declared size: the reason, then the fixed text
        ASSERT_TRUE(writeZip(good, {{"big.txt", std::string(100000, 'a')}}));
        // withDeclaredSize rewrites the archive's recorded size to 10, while the entry really
        // inflates to 100000 bytes.
        const std::string lying = root_.write("lying.zip", withDeclaredSize(readFile(good), 10));
        LogCapture log;
        EXPECT_FALSE(FileManagerUtil::unZipArchiveFile(lying, target));
        EXPECT_FALSE(fs::exists(target + "/big.txt"));
        ASSERT_EQ(LogCapture::lines().size(), 2u) << log.text();
        EXPECT_NE(LogCapture::lines()[0].find("\"big.txt\""), std::string::npos) << log.text();
        EXPECT_NE(LogCapture::lines()[0].find("declared 10 bytes"), std::string::npos) << log.text();
        EXPECT_EQ(LogCapture::lines()[1], "unzip fail................\n");
    }
}

TEST_F(FileManagerUtilTest, SavedImagesArePngFiles) {
    // Two RGBA pixels: opaque red, then red at half alpha.
    Ref<Image> red = Image::imageWithRGBA(2, 1, {255, 0, 0, 255, 255, 0, 0, 128});
    const std::string relative = FileManagerUtil::saveImageToDocuments(red, "ads/en", "ad.png");
    // The returned path is relative to Documents.
    EXPECT_EQ(relative, "ads/en/ad.png");
    Ref<Image> back = Image::imageWithContentsOfFile(FileManagerUtil::getDocumentPath() + "/" + relative);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->width(), 2u);
    // saveImage fails on a null image and on a folder that does not exist.
    EXPECT_FALSE(FileManagerUtil::saveImage(nullptr, FileManagerUtil::getDocumentPath(), "none.png"));
    EXPECT_FALSE(FileManagerUtil::saveImage(red, root_.path() + "/no/such/folder", "x.png"));
}

}  // namespace
