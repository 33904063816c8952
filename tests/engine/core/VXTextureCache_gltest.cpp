/*
 * Tests the shared texture cache against a live GL context. The cache loads image files (PNG, JPEG
 * and PVR) once per path, keeps each texture under its key, refuses files it cannot decode and
 * removes entries on request. It also covers in-memory images under a key, asynchronous loads
 * answered on the main thread, and how a double-resolution "-hd" variant is chosen and keyed. The
 * cache is a process-wide singleton, so TearDown purges it after each test, and the
 * double-resolution tests restore the director's scale.
 */
#include "engine/core/VXTextureCache.h"

#include "engine/core/VXDirector.h"
#include "engine/core/VXFileUtils.h"
#include "platform/Image.h"
#include "tests/support/GLFixture.h"
#include "tests/support/TextureFixtures.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QOpenGLContext>
#include <QThread>

namespace {
class VXTextureCacheTest : public GLTest {
protected:
    void TearDown() override {
        // Purges the singleton so a texture cached by one test cannot answer another test's path.
        VXTextureCache::purgeSharedTextureCache();
        GLTest::TearDown();
    }

    VXTextureCache& cache() { return *VXTextureCache::sharedTextureCache(); }

    // The colour of the texture's top-left texel, as bytes R, G, B, A.
    static std::vector<uint8_t> topLeft(VXTexture2D* t) {
        std::vector<uint8_t> all(size_t(t->pixelsWide()) * t->pixelsHigh() * 4);
        glBindTexture(GL_TEXTURE_2D, t->name());
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, all.data());
        // Reads all of level 0 and keeps only the first four bytes.
        return {all.begin(), all.begin() + 4};
    }

    // Runs the event loop until done() holds (the loader thread's answer arrives); fails after 10 s.
    template <class Done>
    static void runEventsUntil(Done done) {
        QElapsedTimer timer;
        timer.start();
        while (!done() && timer.elapsed() < 10000) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
            QThread::msleep(1);
        }
        ASSERT_TRUE(done()) << "no answer from the loader thread";
    }

    TempFolder dir_;
};
}  // namespace

TEST_F(VXTextureCacheTest, LoadsEachKeyOnceAndKeepsIt) {
    std::string red = dir_.writeSolidPNG("red.png", 10, 6, 255, 0, 0);
    Ref<VXTexture2D> first = cache().addImage(red);
    ASSERT_TRUE(first);
    EXPECT_EQ(topLeft(first), (std::vector<uint8_t>{255, 0, 0, 255}));
    EXPECT_EQ(first->contentSizeInPixels(), CGSizeMake(10, 6));
    // Rewrites the file in blue, yet the same red texture comes back, because a cached key is
    // never reloaded.
    dir_.writeSolidPNG("red.png", 10, 6, 0, 0, 255);  // the file changes; the cache does not look again
    EXPECT_EQ(cache().addImage(red).get(), first.get());
    EXPECT_EQ(cache().textureForKey(red).get(), first.get());
    EXPECT_FALSE(cache().textureForKey(dir_.path("other.png")));
}

TEST_F(VXTextureCacheTest, UnloadableFilesGiveNilAndAreNotCached) {
    std::vector<uint8_t> png = Image::imageWithRGBA(4, 4, std::vector<uint8_t>(64, 90))->pngRepresentation();
    QImage photo(16, 16, QImage::Format_RGB888);
    photo.fill(Qt::green);
    dir_.writeImage("photo.jpg", photo);
    std::vector<uint8_t> jpeg;
    {
        unsigned char* bytes = nullptr;
        // readWholeFile hands back a buffer the caller must free, which is done right after
        // copying.
        int32_t n = readWholeFile(dir_.path("photo.jpg").c_str(), &bytes);
        jpeg.assign(bytes, bytes + n);
        std::free(bytes);
    }
    struct Case {
        const char* name;
        // Each case is a file that cannot be decoded: empty, a truncated PNG, a truncated JPEG, or
        // text with a PNG name. Each gives null and leaves no cache entry.
        std::vector<uint8_t> bytes;
    } cases[] = {
        {"empty.png", {}},
        {"cut.png", std::vector<uint8_t>(png.begin(), png.begin() + long(png.size() / 2))},
        {"cut.jpg", std::vector<uint8_t>(jpeg.begin(), jpeg.begin() + long(jpeg.size() * 2 / 3))},
        {"text.png", {'h', 'e', 'l', 'l', 'o'}},
    };
    for (const Case& c : cases) {
        std::string path = dir_.write(c.name, c.bytes);
        EXPECT_FALSE(cache().addImage(path)) << c.name;
        EXPECT_FALSE(cache().textureForKey(path)) << c.name;
    }
    EXPECT_FALSE(cache().addImage(dir_.path("missing.png")));
    // An empty path is refused like a missing file.
    EXPECT_FALSE(cache().addImage(""));
}

TEST_F(VXTextureCacheTest, JpegFilesLoadThroughAPngRoundTrip) {
    QImage photo(16, 16, QImage::Format_RGB888);
    photo.fill(QColor(0, 200, 0));
    Ref<VXTexture2D> t = cache().addImage(dir_.writeImage("photo.JPEG", photo));
    ASSERT_TRUE(t);
    std::vector<uint8_t> texel = topLeft(t);
    // JPEG is lossy, so green may drift by 3. The texture comes out opaque and not premultiplied.
    EXPECT_NEAR(texel[1], 200, 3);
    EXPECT_LE(texel[0], 3);
    EXPECT_EQ(texel[3], 255);
    EXPECT_FALSE(t->hasPremultipliedAlpha());
}

TEST_F(VXTextureCacheTest, PVRNamesGoToThePVRReaderWhateverTheirCase) {
    std::vector<uint8_t> pixels;
    for (int i = 0; i < 16; ++i) pixels.insert(pixels.end(), {5, 6, 7, 8});
    // Both the upper-case extension and gzip compression are handled.
    std::string path = dir_.write("A.PVR.GZ", deflateBytes(makePVR(4, 4, 0x12, 64, pixels), true));
    Ref<VXTexture2D> t = cache().addImage(path);
    ASSERT_TRUE(t);
    EXPECT_EQ(topLeft(t), (std::vector<uint8_t>{5, 6, 7, 8}));
    EXPECT_EQ(cache().textureForKey(path).get(), t.get());
    // The header marked as PVRTC, and raw PVRTC data, are both refused.
    EXPECT_FALSE(cache().addImage(dir_.write("b.pvr", makePVR(16, 16, 0x19, 128)))) << "PVRTC";
    EXPECT_FALSE(cache().addPVRTCImage(dir_.write("raw.pvrtc", std::vector<uint8_t>(128, 0)), 4, true, 16));
}

TEST_F(VXTextureCacheTest, RemovingUnusedTexturesKeepsThoseStillHeld) {
    Ref<VXTexture2D> held = cache().addImage(dir_.writeSolidPNG("held.png", 2, 2, 1, 2, 3));
    cache().addImage(dir_.writeSolidPNG("loose.png", 2, 2, 4, 5, 6));
    // Entries the cache alone holds are dropped. A texture still referenced elsewhere stays until
    // that reference is released.
    cache().removeUnusedTextures();
    EXPECT_TRUE(cache().textureForKey(dir_.path("held.png")));
    EXPECT_FALSE(cache().textureForKey(dir_.path("loose.png")));
    held = nullptr;
    cache().removeUnusedTextures();
    EXPECT_FALSE(cache().textureForKey(dir_.path("held.png")));
}

TEST_F(VXTextureCacheTest, RemovalByTextureKeyAndAll) {
    Ref<VXTexture2D> a = cache().addImage(dir_.writeSolidPNG("a.png", 2, 2, 1, 1, 1));
    cache().addImage(dir_.writeSolidPNG("b.png", 2, 2, 2, 2, 2));
    cache().addImage(dir_.writeSolidPNG("c.png", 2, 2, 3, 3, 3));
    // Removing null changes nothing. Removing a held texture drops only its entry, and its GL name
    // stays valid while held.
    cache().removeTexture(nullptr);
    cache().removeTexture(a);
    EXPECT_FALSE(cache().textureForKey(dir_.path("a.png")));
    EXPECT_TRUE(a->name() != 0) << "the texture lives on while held";
    cache().removeTextureForKey(dir_.path("b.png"));
    EXPECT_FALSE(cache().textureForKey(dir_.path("b.png")));
    EXPECT_TRUE(cache().textureForKey(dir_.path("c.png")));
    EXPECT_NE(cache().description().find("num of textures =  1 | keys: ("), std::string::npos) << cache().description();
    cache().removeAllTextures();
    EXPECT_FALSE(cache().textureForKey(dir_.path("c.png")));
}

TEST_F(VXTextureCacheTest, InMemoryImagesAreCachedOnlyUnderAKey) {
    Ref<Image> red = Image::imageWithRGBA(1, 1, {255, 0, 0, 255});
    Ref<Image> blue = Image::imageWithRGBA(1, 1, {0, 0, 255, 255});
    // Under a key, the first image wins and a later one for the same key returns the cached red
    // texture. With an empty key nothing is cached, so each call makes a new texture.
    Ref<VXTexture2D> keyed = cache().addCGImage(red, "shape");
    ASSERT_TRUE(keyed);
    EXPECT_EQ(cache().addCGImage(blue, "shape").get(), keyed.get()) << "the cached texture wins";
    EXPECT_EQ(topLeft(keyed), (std::vector<uint8_t>{255, 0, 0, 255}));
    Ref<VXTexture2D> loose1 = cache().addCGImage(blue, "");
    Ref<VXTexture2D> loose2 = cache().addCGImage(blue, "");
    ASSERT_TRUE(loose1 && loose2);
    EXPECT_NE(loose1.get(), loose2.get());
    EXPECT_FALSE(cache().addCGImage(nullptr, "none"));
}

TEST_F(VXTextureCacheTest, AsyncLoadCallsBackOnTheMainThreadWithAUsableTexture) {
    std::string path = dir_.writeSolidPNG("async.png", 3, 3, 0, 128, 255);
    bool called = false;
    Ref<VXTexture2D> answered;
    QThread* callbackThread = nullptr;
    // The callback runs on the main thread once the loader thread has made the texture.
    cache().addImageAsync(path, [&](VXTexture2D* t) {
        called = true;
        answered = t;
        callbackThread = QThread::currentThread();
    });
    EXPECT_FALSE(called) << "a file not yet cached loads on the loader thread";
    runEventsUntil([&] { return called; });
    ASSERT_TRUE(answered);
    EXPECT_EQ(callbackThread, QCoreApplication::instance()->thread());
    // Makes the test context current again, then reads back the texture made on the loader thread.
    // The texels reading back correctly shows the contexts share objects.
    makeTestGLContextCurrent();
    EXPECT_EQ(topLeft(answered), (std::vector<uint8_t>{0, 128, 255, 255})) << "shared with the main context";
    EXPECT_EQ(cache().textureForKey(path).get(), answered.get());

    bool again = false;
    // For a key already cached, the callback runs before addImageAsync returns.
    cache().addImageAsync(path, [&](VXTexture2D* t) { again = t == answered.get(); });
    EXPECT_TRUE(again) << "a cached texture is answered before addImageAsync returns";
}

TEST_F(VXTextureCacheTest, AsyncLoadOfAMissingFileCallsBackWithNil) {
    bool called = false;
    // Starts as a non-null pointer so that the later nullptr check proves the callback itself set
    // the answer.
    VXTexture2D* answered = reinterpret_cast<VXTexture2D*>(1);
    cache().addImageAsync(dir_.path("missing.png"), [&](VXTexture2D* t) {
        called = true;
        answered = t;
    });
    runEventsUntil([&] { return called; });
    EXPECT_EQ(answered, nullptr);
}

TEST(VXTextureCacheNoContext, AsyncLoadWithoutAContextCallsBackWithNil) {
    makeTestGLContextCurrent();  // creates the application object
    // Releases the context so none is current, and the load then answers null.
    QOpenGLContext::currentContext()->doneCurrent();
    TempFolder dir;
    bool called = false;
    VXTexture2D* answered = reinterpret_cast<VXTexture2D*>(1);
    VXTextureCache::sharedTextureCache()->addImageAsync(dir.writeSolidPNG("a.png", 2, 2, 1, 2, 3), [&](VXTexture2D* t) {
        called = true;
        answered = t;
    });
    QElapsedTimer timer;
    timer.start();
    while (!called && timer.elapsed() < 10000) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    EXPECT_TRUE(called);
    EXPECT_EQ(answered, nullptr);
    // Purged here by hand because a plain TEST has no fixture TearDown.
    VXTextureCache::purgeSharedTextureCache();
}

namespace {
class DoubleResolution : public VXTextureCacheTest {
protected:
    // The director is shared, so TearDown puts the scale back to 1.
    void useScale(float scale) { VXDirector::sharedDirector()->setContentScaleFactor(scale); }
    void TearDown() override {
        useScale(1);
        VXTextureCacheTest::TearDown();
    }
};
}  // namespace

TEST_F(DoubleResolution, KeysAndPathsAtScaleTwo) {
    useScale(2);
    // Only the file name loses "-hd", repeated as often as it occurs. A directory named "-hd" is
    // kept.
    EXPECT_EQ(removeRetinaSuffixFromPath("dir-hd/a-hd.png"), "dir-hd/a.png");
    EXPECT_EQ(removeRetinaSuffixFromPath("a-hd-hd.png"), "a.png");
    EXPECT_EQ(removeRetinaSuffixFromPath("dir-hd/a.png"), "dir-hd/a.png");

    std::string x = dir_.writeSolidPNG("x.png", 1, 1, 0, 0, 0);
    // The "-hd" file is returned only once it exists, and an "-hd" path maps to itself.
    EXPECT_EQ(VXFileUtils::getDoubleResolutionImage(x), x) << "no x-hd.png yet";
    std::string xhd = dir_.writeSolidPNG("x-hd.png", 2, 2, 0, 0, 0);
    EXPECT_EQ(VXFileUtils::getDoubleResolutionImage(x), xhd);
    EXPECT_EQ(VXFileUtils::getDoubleResolutionImage(xhd), xhd);
    std::string vxzhd = dir_.write("y-hd.pvr.vxz", {1});
    // For ".pvr.vxz" the "-hd" goes before both extensions. With no "y-hd.pvr.gz" on disk, the
    // path comes back unchanged.
    EXPECT_EQ(VXFileUtils::getDoubleResolutionImage(dir_.path("y.pvr.vxz")), vxzhd);
    EXPECT_EQ(VXFileUtils::getDoubleResolutionImage(dir_.path("y.pvr.gz")), dir_.path("y.pvr.gz"));
    EXPECT_EQ(VXFileUtils::fullPathFromRelativePath(x), xhd);
}

// Example: at scale 2, asking for a.png while a-hd.png exists loads the green 4 × 4 file, which is
// 4 / 2 = 2 points wide. At scale 1, a-hd.png is loaded as asked and is 4 points wide.
TEST_F(DoubleResolution, BothNamesShareOneTextureLoadedFromTheBestFile) {
    struct Case {
        float scale;
        const char* asked;
        bool hdExists;
        std::vector<uint8_t> colour;  // red from a.png, green from a-hd.png
        float pointsWide;
    } cases[] = {
        {2, "a.png", true, {0, 255, 0, 255}, 2},
        {2, "a-hd.png", true, {0, 255, 0, 255}, 2},
        {2, "a.png", false, {255, 0, 0, 255}, 1},
        {2, "a-hd.png", false, {255, 0, 0, 255}, 1},
        {1, "a.png", true, {255, 0, 0, 255}, 2},
        {1, "a-hd.png", true, {0, 255, 0, 255}, 4},
    };
    for (const Case& c : cases) {
        // Uses a fresh folder per case, plus removeAllTextures at the end, so cases never share
        // files or entries.
        TempFolder dir;
        useScale(c.scale);
        std::string base = dir.writeSolidPNG("a.png", 2, 2, 255, 0, 0);
        if (c.hdExists) dir.writeSolidPNG("a-hd.png", 4, 4, 0, 255, 0);
        Ref<VXTexture2D> t = cache().addImage(dir.path(c.asked));
        ASSERT_TRUE(t) << c.asked;
        EXPECT_EQ(topLeft(t), c.colour) << "scale " << c.scale << " " << c.asked;
        EXPECT_EQ(t->contentSize().width, c.pointsWide) << "scale " << c.scale << " " << c.asked;
        bool shared = cache().addImage(dir.path("a.png")).get() == t.get();
        // At scale 2 both names key one texture. At scale 1 the two names share only when a.png
        // was asked.
        EXPECT_EQ(shared, c.scale == 2 || std::string(c.asked) == "a.png") << "scale " << c.scale << " " << c.asked;
        cache().removeAllTextures();
    }
}
