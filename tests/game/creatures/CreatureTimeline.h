#pragma once
// Page tests of creatures: a page layer on the running scene, and checks of what shows on it
// over time (pictures and places of the creature, of its props on the layer and of its own
// children), and of the sounds played with their times.
#include "tests/support/GameFixture.h"

#include "engine/core/VXNode.h"
#include "engine/core/VXScene.h"
#include "engine/core/VXSprite.h"
#include "game/DesignUnits.h"

#include <algorithm>
#include <string>
#include <variant>
#include <vector>

/// What shows at `at` seconds after a start: the picture of the node tagged `tag` ("" when it
/// is absent or hidden).
struct Look {
    double at;
    int tag;  // 0: the creature; else a child of the page layer or, failing that, of the creature
    std::string picture;
};
/// Where the node tagged `tag` stands at `at` seconds after a start, in design units.
struct Spot {
    double at;
    int tag;
    CGPoint design;
};

class CreatureTimelineTest : public GameTest {
protected:
    /// A touch lands between frames: actions started by it take their first step one frame later.
    static constexpr double kFirstStep = 1.0 / kFramesPerSecond;

    void SetUp() override;
    void TearDown() override;

    /// Adds a creature to the page layer at a design point, z 1.
    void place(VXNode* creature, float x, float y, int tag);
    /// A tap on the middle of a node of the page layer; answers the time of the tap.
    double tapOn(VXNode* node);
    /// The node tagged `tag` as `Look` counts it; null when absent.
    VXNode* find(VXNode* creature, int tag) const;
    /// The picture of that node, "" when absent or hidden.
    std::string seen(VXNode* creature, int tag) const;
    /// Runs the clock through the looks and spots in time order from `start`, checking each.
    void checkTimeline(VXNode* creature, double start, std::vector<Look> looks, std::vector<Spot> spots = {});
    /// The sounds played since `start`, names in order and times within `frames` frames (an engine
    /// timer restarts its count when it fires, so each of its periods may run a frame long).
    void expectSounds(double start, const std::vector<PlayedSound>& expected, double frames = 2.5) const;

    Ref<VXNode> layer;  // the page layer
};

inline void CreatureTimelineTest::SetUp() {
    GameTest::SetUp();
    layer = VXNode::node();
    scene()->addChild(layer);
}

inline void CreatureTimelineTest::TearDown() {
    layer = nullptr;
    GameTest::TearDown();
}

inline void CreatureTimelineTest::place(VXNode* creature, float x, float y, int tag) {
    ASSERT_NE(creature, nullptr);
    creature->setPosition(designPoint(x, y));
    layer->addChild(creature, 1, tag);
}

inline double CreatureTimelineTest::tapOn(VXNode* node) {
    CGPoint p = node->position();
    tap(CGPointMake(p.x + layer->position().x, p.y + layer->position().y));
    return now();
}

inline VXNode* CreatureTimelineTest::find(VXNode* creature, int tag) const {
    if (tag == 0) return creature;
    if (VXNode* n = layer->getChildByTag(tag)) return n;
    return creature->getChildByTag(tag);
}

inline std::string CreatureTimelineTest::seen(VXNode* creature, int tag) const {
    auto* sprite = dynamic_cast<VXSprite*>(find(creature, tag));
    if (sprite == nullptr || !sprite->visible()) return "";
    return shownImage(sprite);
}

inline void CreatureTimelineTest::checkTimeline(VXNode* creature, double start, std::vector<Look> looks,
                                         std::vector<Spot> spots) {
    using Check = std::variant<Look, Spot>;
    std::vector<Check> checks(looks.begin(), looks.end());
    checks.insert(checks.end(), spots.begin(), spots.end());
    auto when = [](const Check& c) { return std::visit([](const auto& x) { return x.at; }, c); };
    std::stable_sort(checks.begin(), checks.end(), [&](const Check& a, const Check& b) { return when(a) < when(b); });
    for (const Check& c : checks) {
        advanceTo(start + when(c));
        if (const Look* look = std::get_if<Look>(&c)) {
            EXPECT_EQ(seen(creature, look->tag), look->picture) << "tag " << look->tag << " at " << look->at << " s";
            continue;
        }
        const Spot& spot = std::get<Spot>(c);
        VXNode* node = find(creature, spot.tag);
        if (node == nullptr) {
            ADD_FAILURE() << "tag " << spot.tag << " absent at " << spot.at << " s";
            continue;
        }
        CGPoint want = designPoint(spot.design.x, spot.design.y);
        EXPECT_NEAR(node->position().x, want.x, 0.5) << "tag " << spot.tag << " at " << spot.at << " s";
        EXPECT_NEAR(node->position().y, want.y, 0.5) << "tag " << spot.tag << " at " << spot.at << " s";
    }
}

inline void CreatureTimelineTest::expectSounds(double start, const std::vector<PlayedSound>& expected,
                                               double frames) const {
    std::vector<PlayedSound> played;
    for (const PlayedSound& s : sounds.effects) {
        if (s.time >= start) played.push_back(s);
    }
    ASSERT_EQ(played.size(), expected.size()) << ::testing::PrintToString(played);
    for (size_t i = 0; i < played.size(); ++i) {
        EXPECT_EQ(played[i].name, expected[i].name);
        EXPECT_NEAR(played[i].time - start, expected[i].time, frames / kFramesPerSecond) << played[i].name;
    }
}
