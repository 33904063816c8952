// The whole panorama: every page filled and every creature and word tapped through each random
// branch, checked against the bundle's manifest; and a long run of scrolling and tapping.
#include "engine/core/VXLayer.h"
#include "engine/core/VXScene.h"
#include "engine/core/VXSprite.h"
#include "engine/core/VXTextureCache.h"
#include "game/Creature.h"
#include "game/PageContents.h"
#include "game/Scene1.h"
#include "game/Word.h"
#include "platform/Bundle.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "tests/support/GameFixture.h"
#include "tests/support/ManifestNames.h"

#include <algorithm>
#include <iostream>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace {
std::vector<std::string>* capturedLines = nullptr;
void captureLine(const std::string& line) { capturedLines->push_back(line); }

/// The keys of every texture the cache holds now, read from its own listing.
std::set<std::string> cachedTextureNames() {
    std::vector<std::string> lines;
    capturedLines = &lines;
    setLogSink(captureLine);
    VXTextureCache::sharedTextureCache()->dumpCachedTextureInfo();
    setLogSink(nullptr);
    capturedLines = nullptr;
    std::set<std::string> names;
    for (const std::string& line : lines) {
        size_t end = line.find('"', 1);
        if (line.starts_with('"') && end != std::string::npos) names.insert(line.substr(1, end - 1));
    }
    return names;
}

std::vector<uint8_t> bytes(const std::string& text) { return {text.begin(), text.end()}; }

// The device languages and the word suffix each one's string table gives.
struct Language {
    const char* name;
    const char* suffix;
};
constexpr Language kLanguages[] = {{"en", "en"}, {"zh-Hans", "cn"}, {"zh-Hant", "tw"}, {"ja", "jp"}};

/// Where a finger taps a node of a layer at the window's origin: the middle of the part of its
/// box that lies inside the window.
CGPoint tapPoint(VXNode* node, CGSize window) {
    CGRect box = node->boundingBox();
    float left = std::max(box.origin.x, 0.0f);
    float right = std::min(box.origin.x + box.size.width, window.width);
    return CGPointMake((left + right) / 2, box.origin.y + box.size.height / 2);
}

bool isTouchable(VXNode* node) { return dynamic_cast<Creature*>(node) || dynamic_cast<Word*>(node); }

bool isTapping(VXNode* node) {
    if (auto* creature = dynamic_cast<Creature*>(node)) return creature->isTouch();
    if (auto* word = dynamic_cast<Word*>(node)) return word->isTouch();
    return false;
}

std::vector<Ref<VXNode>> childrenOf(VXNode* layer) {
    std::vector<Ref<VXNode>> nodes;
    if (layer->children())
        for (VXNode* child : layer->children()->objects<VXNode>()) nodes.emplace_back(child);
    return nodes;
}

// Every picture of the manifest in the bundle at its canvas size (or tiny), a string table with
// the word suffix for each language, and random numbers that answer the branch under test.
class WholePanoramaTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        for (const Language& language : kLanguages)
            bundle.write(std::string(language.name) + ".lproj/Localizable.strings",
                         bytes(std::string("\"suffix\" = \"") + language.suffix + "\";"));
        Bundle::mainBundle().setPreferredLanguages({"en"});
        setRandomSource([this] {
            ++draws;
            return branch;
        });
    }

    void addPictures(bool canvasSize) {
        for (const ManifestName& entry : manifestNames())
            if (entry.kind == "image")
                addImage(entry.name, canvasSize ? entry.width : 16, canvasSize ? entry.height : 16);
    }

    uint32_t branch = 0;  // what every random draw answers
    int draws = 0;        // random numbers drawn
};
}  // namespace

// Fills every page and taps each creature and word once for every answer of the random numbers
// it draws (0 to 3 cover the game's mod 2, 3 and 4 choices), then compares the pictures loaded and
// the sounds asked for with the manifest. A picture outside the manifest is not in the test's
// bundle, so asking for it shows up as a missing node or a sprite showing no texture.
TEST_F(WholePanoramaTest, EveryPageAndTapAsksOnlyForManifestNames) {
    addPictures(true);
    Ref<VXLayer> layer = VXLayer::node();
    scene()->addChild(layer);
    std::set<std::string> images;
    std::vector<std::string> blank;  // "page:tag" of sprites seen showing no texture
    auto record = [&] {
        std::set<std::string> now = cachedTextureNames();
        images.insert(now.begin(), now.end());
    };
    auto step = [&](int page) {
        frame();
        for (const Ref<VXNode>& node : childrenOf(layer)) {
            auto* sprite = dynamic_cast<VXSprite*>(node.get());
            if (sprite && !sprite->texture()) blank.push_back(std::to_string(page) + ":" + std::to_string(node->tag()));
        }
    };
    // Runs frames until no node of the page taps (at least half a second, at most 15 s).
    auto settle = [&](int page) {
        double until = now() + 15;
        double atLeast = now() + 0.5;
        while (now() < until) {
            step(page);
            std::vector<Ref<VXNode>> nodes = childrenOf(layer);
            if (now() >= atLeast && std::none_of(nodes.begin(), nodes.end(), [](const Ref<VXNode>& n) { return isTapping(n); }))
                break;
        }
    };

    for (int page = 1; page <= PageContents::kPageCount; ++page) {
        SCOPED_TRACE(page);
        record();
        PageContents::fillPage(page, layer);
        step(page);
        std::vector<Ref<VXNode>> touchables = childrenOf(layer);
        std::erase_if(touchables, [](const Ref<VXNode>& n) { return !isTouchable(n); });
        for (const Ref<VXNode>& node : touchables) {
            for (branch = 0; branch < 4; ++branch) {
                if (!node->parent()) break;  // an earlier tap took it off the page
                draws = 0;
                tap(tapPoint(node, windowSize));
                settle(page);
                if (draws == 0) break;  // this node's taps draw no random numbers
            }
        }
        record();
    }
    // The words of every other language: each page filled again and its words tapped.
    for (const Language& language : kLanguages) {
        Bundle::mainBundle().setPreferredLanguages({language.name});
        for (int page = 1; page <= PageContents::kPageCount; ++page) {
            record();
            PageContents::fillPage(page, layer);
            step(page);
            for (const Ref<VXNode>& node : childrenOf(layer))
                if (dynamic_cast<Word*>(node.get())) tap(tapPoint(node, windowSize));
            step(page);
            record();
        }
    }
    EXPECT_EQ(blank, std::vector<std::string>{});

    std::set<std::string> manifestImages, manifestSounds, pageNames;
    for (const ManifestName& entry : manifestNames()) {
        (entry.kind == "image" ? manifestImages : manifestSounds).insert(entry.name);
        bool pageSection = entry.section.starts_with("Page") || entry.section.starts_with("Localized words") ||
                           entry.section.starts_with("Spoken words") || entry.section.starts_with("Sound effects");
        if (entry.kind != "file" && pageSection) pageNames.insert(entry.name);
    }
    std::vector<std::string> sounds = this->sounds.effectNames();
    std::set<std::string> soundSet(sounds.begin(), sounds.end());
    for (const std::string& name : soundSet) EXPECT_TRUE(manifestSounds.count(name)) << name << " is not in the manifest";
    for (const std::string& name : images) EXPECT_TRUE(manifestImages.count(name)) << name << " is not in the manifest";

    // The page names nothing asked for: kept in the test's output, for the bundle's owner.
    std::vector<std::string> unused;
    for (const std::string& name : pageNames)
        if (!images.count(name) && !soundSet.count(name)) unused.push_back(name);
    std::cout << "manifest page names never requested (" << unused.size() << "):";
    for (const std::string& name : unused) std::cout << ' ' << name;
    std::cout << '\n';
}

// Ten minutes of game time on the play panorama: drags of up to two pages either way and taps
// anywhere, from a fixed seed. Nothing may crash, and recycling pages must not pile up textures:
// the cache never holds more than a few pages' worth. The scene is not drawn (the frames only
// tick the clock, the scheduler and the main loop), which keeps the run short.
TEST_F(WholePanoramaTest, ScrollingAndTappingForTenMinutesKeepsTheTextureCacheBounded) {
    addPictures(false);
    setRandomSource({});
    seedRandom(20261214);
    Ref<Scene1> panorama = Scene1::node();
    ASSERT_TRUE(panorama);
    scene()->addChild(panorama);
    scene()->setVisible(false);
    std::mt19937 rng(1214);
    std::uniform_real_distribution<float> across(0, windowSize.width), up(0, windowSize.height);
    std::uniform_real_distribution<float> shift(-2 * windowSize.width, 2 * windowSize.width);

    size_t most = 0, drags = 0, taps = 0;
    while (now() < 600) {
        if (rng() % 3 == 0) {
            tap(CGPointMake(across(rng), up(rng)));
            ++taps;
        } else {
            // A drag in steps of one frame each, lifting where it ends.
            CGPoint at = CGPointMake(windowSize.width / 2, up(rng));
            float dx = shift(rng);
            int steps = 1 + static_cast<int>(rng() % 20);
            Ref<UITouch> touch = touchBegan(at);
            for (int i = 1; i <= steps; ++i) {
                touchMoved(touch, CGPointMake(at.x + dx * static_cast<float>(i) / static_cast<float>(steps), at.y));
                frame();
            }
            touchEnded(touch);
            ++drags;
        }
        advance(0.05 * static_cast<double>(rng() % 40));
        most = std::max(most, cachedTextureNames().size());
    }
    std::cout << drags << " drags, " << taps << " taps; at most " << most << " textures cached\n";
    EXPECT_GT(drags, 300u);
    EXPECT_LE(most, 120u);
}
