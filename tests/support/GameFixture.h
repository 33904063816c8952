#pragma once
// Game tests: a GL context, a running scene on the shared director, a temporary bundle of small
// generated pictures, a sound service that records what it is asked to play and when, scripted
// random numbers, a manual main loop, and synthetic touches through the real touch dispatcher.
// Time is one clock for all of it: frames of exactly 1/60 s that move the director's clock, the
// scheduler and the main loop together.
#include "game/ShellServices.h"
#include "platform/Geometry.h"
#include "platform/MainLoop.h"
#include "platform/Object.h"
#include "tests/support/GLFixture.h"
#include "tests/support/TextureFixtures.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

class UITouch;
class VXScene;
class VXSprite;

/// One effect the game asked for, with the game clock's time when it asked.
struct PlayedSound {
    std::string name;
    double time = 0;
};
void PrintTo(const PlayedSound& s, std::ostream* os);

/// A sound service that plays nothing and records every request.
class RecordingSoundService : public SoundService {
public:
    explicit RecordingSoundService(std::function<double()> clock) : clock_(std::move(clock)) {}

    void playEffect(const std::string& fileName) override { effects.push_back({fileName, clock_()}); }
    void playTouchSound() override { calls.push_back("playTouchSound"); }
    void playBackgroundMusic(const std::string& fileName) override { calls.push_back("playBackgroundMusic " + fileName); }
    void stopBackgroundMusic() override { calls.push_back("stopBackgroundMusic"); }
    void pauseBackgroundMusic() override { calls.push_back("pauseBackgroundMusic"); }
    void resumeBackgroundMusic() override { calls.push_back("resumeBackgroundMusic"); }

    /// The effect names in the order asked for.
    std::vector<std::string> effectNames() const;

    std::vector<PlayedSound> effects;  // every playEffect
    std::vector<std::string> calls;    // every other request, by name (with its argument)

private:
    std::function<double()> clock_;
};

class GameTest : public GLTest {
protected:
    /// Frames per second of the test clock.
    static constexpr int kFramesPerSecond = 60;

    void SetUp() override;
    void TearDown() override;

    /// Writes a w x h picture (points, content scale 1) named `name` into the bundle, in a colour of its own.
    void addImage(const std::string& name, int w, int h);
    /// Writes frames first..last of a "%d" pattern ("gzhu%d.png"), all w x h.
    void addFrames(const std::string& pattern, int first, int last, int w, int h);
    /// The pattern with its "%d" replaced by i.
    static std::string frameName(const std::string& pattern, int i);
    /// The bundle picture whose cached texture the sprite shows now; "" when it shows none of them.
    std::string shownImage(const VXSprite* sprite) const;

    /// Random numbers the game draws next, in order; drawing past them fails the test and answers 0.
    void scriptRandom(std::vector<uint32_t> values);
    /// How many scripted numbers were drawn so far.
    int randomDraws() const { return randomDraws_; }

    /// The scene every test adds its nodes to; it is running from SetUp on.
    VXScene* scene() const { return scene_.get(); }
    /// Seconds of game time since SetUp.
    double now() const { return static_cast<double>(frames_) / kFramesPerSecond; }
    /// One frame: the clock moves 1/60 s, the director draws (ticking the scheduler), the main
    /// loop runs what came due, and the autorelease pool is drained.
    void frame();
    /// Runs frames until `seconds` more have passed (rounded to whole frames).
    void advance(double seconds);
    /// Runs frames until the game clock reads `time` (nothing when it is already there).
    void advanceTo(double time);

    /// A finger comes down at `point` (GL coordinates in points, origin bottom-left).
    Ref<UITouch> touchBegan(CGPoint point);
    /// The finger moves to `point`.
    void touchMoved(UITouch* touch, CGPoint point);
    /// The finger lifts where it is.
    void touchEnded(UITouch* touch);
    /// The platform cancels the touch.
    void touchCancelled(UITouch* touch);
    /// A finger comes down and lifts at `point` without moving.
    void tap(CGPoint point);
    /// A finger comes down at `from`, moves to `to` and lifts there.
    void drag(CGPoint from, CGPoint to);

    RecordingSoundService sounds{[this] { return now(); }};
    ManualMainLoop loop;
    TempFolder bundle;
    CGSize windowSize{480, 320};  // points; the game's landscape window

private:
    void dispatch(UITouch* touch, unsigned phase);

    Ref<VXScene> scene_;
    int64_t frames_ = 0;  // frames run since SetUp
    std::deque<uint32_t> script_;
    int randomDraws_ = 0;
    std::vector<std::string> images_;  // every picture written into the bundle
};
