/*
 * Checks how a particle system is read from a property-list dictionary: every gravity-mode and
 * radius-mode key, values written as numbers or as text, emission rate derived from capacity and
 * lifespan, textures loaded from disk or decoded from embedded compressed data, and how missing,
 * malformed, truncated and garbage files end. Dictionaries are either written as XML plists into a
 * scratch directory and loaded with particleWithFile, or passed straight to initWithDictionary
 * through read(). Teardown purges the texture cache, action manager and scheduler, so a texture
 * cached under a file name in one test is not found by the next.
 */
#include "engine/extras/VXParticleSystem.h"

#include "engine/core/VXActionManager.h"
#include "engine/core/VXScheduler.h"
#include "engine/core/VXTextureCache.h"
#include "platform/Image.h"
#include "platform/PropertyList.h"
#include "tests/platform/PlatformTestSupport.h"
#include "tests/support/GLFixture.h"
#include "tests/support/TextureFixtures.h"

#include <optional>
#include <string>
#include <vector>

namespace {
class ParticleFileTest : public GLTest {
protected:
    void TearDown() override {
        VXTextureCache::purgeSharedTextureCache();
        VXActionManager::purgeSharedManager();
        VXScheduler::purgeSharedScheduler();
        GLTest::TearDown();
    }
    // Writes the dictionary as an XML property list; answers its path.
    std::string writePlist(const std::string& name, const Value::Dictionary& d) {
        // EXPECT rather than ASSERT: a failed write still yields a path to an empty file, and the
        // test goes on to see what the loader makes of it.
        std::optional<std::string> xml = PropertyList::write(Value(d));
        EXPECT_TRUE(xml);
        return dir.write(name, xml.value_or(""));
    }
    // Skips file parsing and checks only how the dictionary's values are read.
    static Ref<VXParticleSystem> read(const Value::Dictionary& d) {
        return create<VXParticleSystem>(&VXParticleSystem::initWithDictionary, d);
    }

    // Each test gets its own scratch directory for plists and images.
    ScratchDir dir;
};

// A 4 by 4 opaque red PNG, used both as a texture file on disk and as embedded image data.
std::vector<uint8_t> redPNG() {
    std::vector<uint8_t> rgba;
    for (int i = 0; i < 16; ++i) rgba.insert(rgba.end(), {255, 0, 0, 255});
    return Image::imageWithRGBA(4, 4, rgba)->pngRepresentation();
}

std::string embedded(const std::vector<uint8_t>& bytes, bool gzip) {
    // Compressed, then base64 text, the form textureImageData takes; the flag picks gzip or zlib
    // wrapping.
    return PropertyList::encodeBase64(deflateBytes(bytes, gzip));
}

// The keys every particle file has, values given as numbers and as text.
Value::Dictionary gravityFile() {
    // Some values are given as strings, such as "40" and "0.5", to check that text reads as a
    // number.
    return {{"maxParticles", "40"}, {"angle", 90}, {"angleVariance", "10.5"}, {"duration", -1},
            {"blendFuncSource", 770}, {"blendFuncDestination", "1"},
            {"startColorRed", 1}, {"startColorGreen", "0.5"}, {"startColorBlue", 0.25}, {"startColorAlpha", 1},
            {"startColorVarianceAlpha", 0.1}, {"finishColorRed", 0.2}, {"finishColorVarianceBlue", 0.3},
            {"startParticleSize", 32}, {"startParticleSizeVariance", 4}, {"finishParticleSize", -1},
            {"finishParticleSizeVariance", 2}, {"sourcePositionx", 100}, {"sourcePositiony", "50"},
            {"sourcePositionVariancex", 3}, {"sourcePositionVariancey", 4}, {"rotationStart", 10},
            {"rotationStartVariance", 1}, {"rotationEnd", 20}, {"rotationEndVariance", 2}, {"emitterType", 0},
            {"maxRadius", 99}, {"gravityx", 1}, {"gravityy", -2}, {"speed", 30}, {"speedVariance", 5},
            {"radialAcceleration", 6}, {"radialAccelVariance", 7}, {"tangentialAcceleration", 8},
            {"tangentialAccelVariance", 9}, {"particleLifespan", 2}, {"particleLifespanVariance", "0.5"}};
}
}  // namespace

TEST_F(ParticleFileTest, GravityFileReadsEveryValue) {
    Value::Dictionary d = gravityFile();
    std::vector<uint8_t> png = redPNG();
    std::string texturePath = dir.write("dot.png", std::string(png.begin(), png.end()));
    // An absolute scratch path, so the cache loads the PNG from disk and keys it by this path.
    d.set("textureFileName", texturePath);
    Ref<VXParticleSystem> s = VXParticleSystem::particleWithFile(writePlist("gravity.plist", d));
    ASSERT_TRUE(s);
    EXPECT_EQ(s->totalParticles(), 40u);
    EXPECT_EQ(s->angle(), 90);
    EXPECT_EQ(s->angleVar(), 10.5f);
    EXPECT_EQ(s->duration(), -1);
    EXPECT_EQ(s->startColor(), ccc4F(1, 0.5f, 0.25f, 1));
    EXPECT_EQ(s->startColorVar(), ccc4F(0, 0, 0, 0.1f));
    EXPECT_EQ(s->endColor(), ccc4F(0.2f, 0, 0, 0));
    EXPECT_EQ(s->endColorVar(), ccc4F(0, 0, 0.3f, 0));
    EXPECT_EQ(s->startSize(), 32);
    EXPECT_EQ(s->startSizeVar(), 4);
    EXPECT_EQ(s->endSize(), -1);
    EXPECT_EQ(s->endSizeVar(), 2);
    // sourcePositionx and sourcePositiony set the node's position, leaving the source position at
    // zero.
    EXPECT_EQ(s->position(), CGPointMake(100, 50));  // the node's position, not the source position
    EXPECT_EQ(s->sourcePosition(), CGPointZero);
    EXPECT_EQ(s->posVar(), CGPointMake(3, 4));
    EXPECT_EQ(s->startSpin(), 10);
    EXPECT_EQ(s->startSpinVar(), 1);
    EXPECT_EQ(s->endSpin(), 20);
    EXPECT_EQ(s->endSpinVar(), 2);
    EXPECT_EQ(s->emitterMode(), kVXParticleModeGravity);
    EXPECT_EQ(s->gravity(), CGPointMake(1, -2));  // "maxRadius" is a radius-mode key
    EXPECT_EQ(s->speed(), 30);
    EXPECT_EQ(s->speedVar(), 5);
    EXPECT_EQ(s->radialAccel(), 6);
    EXPECT_EQ(s->radialAccelVar(), 7);
    EXPECT_EQ(s->tangentialAccel(), 8);
    EXPECT_EQ(s->tangentialAccelVar(), 9);
    EXPECT_EQ(s->life(), 2);
    EXPECT_EQ(s->lifeVar(), 0.5f);
    // Emission rate is maxParticles over particleLifespan: 40 / 2 = 20.
    EXPECT_EQ(s->emissionRate(), 20);
    ASSERT_TRUE(s->texture());
    EXPECT_EQ(s->texture(), VXTextureCache::sharedTextureCache()->textureForKey(texturePath).get());
    // blendFuncSource 770 and blendFuncDestination 1 are GL_SRC_ALPHA and GL_ONE, which also reads
    // back as additive.
    EXPECT_EQ(s->blendFunc(), (_vxBlendFunc{GL_SRC_ALPHA, GL_ONE}));  // the file's blend is kept
    EXPECT_TRUE(s->blendAdditive());
}

TEST_F(ParticleFileTest, RadiusFileReadsTheRadiusKeysOnly) {
    // gravityx and speed are present to show radius mode ignores them: endRadius reads 10 from
    // minRadius, though it shares storage with speed.
    Value::Dictionary d{{"maxParticles", 10},  {"emitterType", "1"},         {"maxRadius", 50},
                        {"maxRadiusVariance", 5}, {"minRadius", 10},        {"rotatePerSecond", 30},
                        {"rotatePerSecondVariance", 2}, {"gravityx", 77}, {"speed", 66},
                        {"particleLifespan", 4}};
    Ref<VXParticleSystem> s = read(d);
    ASSERT_TRUE(s);
    EXPECT_EQ(s->emitterMode(), kVXParticleModeRadius);
    EXPECT_EQ(s->startRadius(), 50);
    EXPECT_EQ(s->startRadiusVar(), 5);
    EXPECT_EQ(s->endRadius(), 10);
    // With no minRadiusVariance key the end radius variance stays 0.
    EXPECT_EQ(s->endRadiusVar(), 0);
    EXPECT_EQ(s->rotatePerSecond(), 30);
    EXPECT_EQ(s->rotatePerSecondVar(), 2);
    // 10 particles over a lifespan of 4 gives 10 / 4 = 2.5 per second.
    EXPECT_EQ(s->emissionRate(), 2.5f);
    // No textureFileName key, so no texture is looked up.
    EXPECT_FALSE(s->texture());
}

// An unknown emitter type reads neither block and moves particles as radius mode with radius 0.
TEST_F(ParticleFileTest, UnknownEmitterTypeLeavesBothBlocksAtZero) {
    Ref<VXParticleSystem> s = read({{"maxParticles", 1}, {"emitterType", 2}, {"maxRadius", 50}, {"gravityx", 7},
                                    {"sourcePositionVariancex", 5}, {"particleLifespan", 1}});
    ASSERT_TRUE(s);
    EXPECT_EQ(s->startRadius(), 0);
    EXPECT_EQ(s->gravity(), CGPointZero);
    ASSERT_TRUE(s->addParticle());
    s->update(0.1f);
    ASSERT_EQ(s->particleCount(), 1u);
    // With radius 0 and no gravity the particle is still at 0 after 0.1 s.
    EXPECT_EQ(s->particles()[0].pos.x, 0);
    EXPECT_EQ(s->particles()[0].pos.y, 0);
}

// A name the cache cannot load falls back to the embedded image (gzip or zlib), cached under the name.
TEST_F(ParticleFileTest, EmbeddedTextureIsDecodedAndCachedUnderTheFileName) {
    // Both wrappings must decode to the same 4 by 4 texture.
    for (bool gzip : {true, false}) {
        Value::Dictionary d{{"maxParticles", 5},
                            {"textureFileName", "embedded-dot.png"},
                            {"textureImageData", embedded(redPNG(), gzip)}};
        Ref<VXParticleSystem> s = VXParticleSystem::particleWithFile(writePlist("embedded.plist", d));
        ASSERT_TRUE(s);
        ASSERT_TRUE(s->texture()) << "gzip " << gzip;
        EXPECT_EQ(s->texture()->contentSizeInPixels(), CGSizeMake(4, 4));
        // The decoded image is cached under the file's name, not under any path.
        EXPECT_EQ(s->texture(), VXTextureCache::sharedTextureCache()->textureForKey("embedded-dot.png").get());
        // Purging makes the second pass decode its own data instead of finding the first pass's
        // texture.
        VXTextureCache::purgeSharedTextureCache();
    }
}

TEST_F(ParticleFileTest, MissingFileGivesAnInertSystem) {
    Ref<VXParticleSystem> s = VXParticleSystem::particleWithFile(dir.path() + "/no-such.plist");
    ASSERT_TRUE(s);
    // A missing file still gives a system, with zero capacity, so updating it emits nothing.
    EXPECT_EQ(s->totalParticles(), 0u);
    EXPECT_FALSE(s->texture());
    s->update(1);
    EXPECT_EQ(s->particleCount(), 0u);
}

// Damaged embedded images leave the system without a texture and say why.
TEST_F(ParticleFileTest, BadEmbeddedImagesGiveNoTexture) {
    // One byte over the embedded-image limit; zeros compress to little, so only inflating reveals
    // the size.
    std::vector<uint8_t> bomb(kVXParticleMaxEmbeddedImageBytes + 1, 0);
    // A gzip stream cut in half, so inflating fails partway through.
    std::vector<uint8_t> truncated = deflateBytes(redPNG(), true);
    truncated.resize(truncated.size() / 2);
    struct Case {
        std::string data, logged;
    } cases[] = {
        {"@@@@ not base64 @@@@", "is not base64"},
        {PropertyList::encodeBase64(patternBytes(64)), "cannot be inflated"},
        {PropertyList::encodeBase64(truncated), "cannot be inflated"},
        {embedded(patternBytes(300), true), "is not an image"},
        {embedded(bomb, true), "inflates beyond"},
    };
    for (const Case& c : cases) {
        LogCapture log;
        Ref<VXParticleSystem> s = read({{"maxParticles", 2}, {"textureFileName", "x.png"}, {"textureImageData", c.data}});
        ASSERT_TRUE(s);
        EXPECT_FALSE(s->texture()) << c.logged;
        EXPECT_NE(log.text().find(c.logged), std::string::npos) << log.text();
    }
}

// Values of the wrong kind read as 0 with a log line; capacities outside 0 to 16383 are limited.
TEST_F(ParticleFileTest, MalformedValuesAreLoggedAndBounded) {
    // An empty expected log text matches any log, so the 40.9 case checks only that the value is
    // truncated to 40.
    struct Case {
        Value::Dictionary file;
        uint32_t capacity;
        std::string logged;
    } cases[] = {
        {{{"maxParticles", "-5"}}, 0, "maxParticles -5"},
        {{{"maxParticles", 1e9}}, kVXParticleFileMaxParticles, "maxParticles 1000000000"},
        {{{"maxParticles", 40.9}}, 40, ""},
        {{{"maxParticles", Value::Array{Value(3)}}}, 0, "\"maxParticles\" is not a number"},
        {{{"maxParticles", 3}, {"angle", "north"}}, 3, "\"angle\" is not a number"},
        {{{"maxParticles", 3}, {"duration", Value::Dictionary{}}}, 3, "\"duration\" is not a number"},
        {{{"maxParticles", 3}, {"speed", 1e300}}, 3, "\"speed\" is out of range"},
    };
    for (const Case& c : cases) {
        LogCapture log;
        Ref<VXParticleSystem> s = read(c.file);
        ASSERT_TRUE(s);
        EXPECT_EQ(s->totalParticles(), c.capacity) << c.logged;
        // Keys left out and keys refused both read as 0.
        EXPECT_EQ(s->angle(), 0);
        EXPECT_EQ(s->duration(), 0);
        EXPECT_EQ(s->speed(), 0);
        EXPECT_NE(log.text().find(c.logged), std::string::npos) << log.text();
    }
}

// Cut-short and garbage files read as far as they are a dictionary, else as empty; none crashes.
TEST_F(ParticleFileTest, TruncatedAndGarbageFilesNeverCrash) {
    Value::Dictionary d = gravityFile();
    d.set("textureFileName", "nowhere.png");
    d.set("textureImageData", embedded(redPNG(), true));
    std::string whole = PropertyList::write(Value(d)).value_or("");
    ASSERT_FALSE(whole.empty());
    std::vector<std::string> files;
    // Prefixes of the whole file every 97 characters, from the empty string upward, each cut at a
    // different place.
    for (size_t cut = 0; cut < whole.size(); cut += 97) files.push_back(whole.substr(0, cut));
    std::string garbage;
    // 4096 deterministic bytes, so a failure repeats exactly.
    for (int i = 0; i < 4096; ++i) garbage.push_back(char((i * 7919) % 251));
    files.push_back(garbage);
    // Valid XML in which maxParticles holds a dictionary rather than a number.
    files.push_back("<plist><dict><key>maxParticles</key><dict><key>a</key></dict></dict></plist>");
    // Holds the log for the whole loop so damaged files do not flood the output.
    LogCapture quiet;
    for (const std::string& text : files) {
        Ref<VXParticleSystem> s = VXParticleSystem::particleWithFile(dir.write("damaged.plist", text));
        ASSERT_TRUE(s) << text.size();
        // However much of the file is read, capacity never passes the file limit and living
        // particles never pass capacity.
        EXPECT_LE(s->totalParticles(), kVXParticleFileMaxParticles);
        s->update(0.5f);
        EXPECT_LE(s->particleCount(), s->totalParticles());
    }
}
