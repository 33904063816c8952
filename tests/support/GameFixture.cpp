/*
 * Drives game tests on one simulated clock. SetUp sizes the framebuffer to the window, points the
 * bundle at a temporary folder, installs the sound recorder, the scripted random source and the
 * manual main loop, and gives the director a clock that reads the frame counter. Each frame()
 * moves that counter, draws, drains the autorelease pool and brings the main loop to the same
 * time, so the scheduler, the timers and the recorded sounds agree. Touch helpers flip points to
 * top-left coordinates and feed the shared dispatcher; TearDown undoes SetUp roughly in reverse,
 * clearing the clock first.
 */
#include "tests/support/GameFixture.h"

#include "engine/core/VXDirector.h"
#include "engine/core/VXScene.h"
#include "engine/core/VXSprite.h"
#include "engine/core/VXTextureCache.h"
#include "engine/core/VXTouchDispatcher.h"
#include "platform/AutoreleasePool.h"
#include "platform/Bundle.h"
#include "platform/Random.h"
#include "platform/UITouch.h"

#include <QColor>
#include <QImage>

#include <cmath>
#include <cstdlib>
#include <functional>

void PrintTo(const PlayedSound& s, std::ostream* os) { *os << '"' << s.name << "\" at " << s.time << " s"; }

std::vector<std::string> RecordingSoundService::effectNames() const {
    std::vector<std::string> names;
    for (const PlayedSound& s : effects) names.push_back(s.name);
    return names;
}

namespace {
// The director's clock at a number of frames: whole microseconds, never drifting from frames / 60.
VXTimeVal clockAt(int64_t frames, int framesPerSecond) {
    // Each call works from the total frame count, rounded to the nearest microsecond, so errors
    // never pile up, on a base of 1000 s. For example, frame 1 at 60 fps gives (1000000 + 30) / 60
    // = 16667, so the result is {1000, 16667}.
    int64_t micros = 1000000000 + (frames * 1000000 + framesPerSecond / 2) / framesPerSecond;
    return {static_cast<int32_t>(micros / 1000000), static_cast<int32_t>(micros % 1000000)};
}
}  // namespace

void GameTest::SetUp() {
    GLTest::SetUp();
    useFramebuffer(static_cast<int>(windowSize.width), static_cast<int>(windowSize.height));
    // The bundle is read from this variable, and resetting the main bundle afterwards makes it
    // take up the new folder.
    setenv("APPBOX_BUNDLE", bundle.path("").c_str(), 1);
    Bundle::resetMainBundle();
    setSoundService(&sounds);
    setRandomSource([this] {
        // An unscripted draw fails the test but still answers 0, so the game can carry on to the
        // end of the test.
        if (script_.empty()) {
            ADD_FAILURE() << "the game drew a random number the test did not script";
            return 0u;
        }
        uint32_t value = script_.front();
        script_.pop_front();
        ++randomDraws_;
        return value;
    });
    MainLoop::install(&loop);

    VXDirectorIOS* director = VXDirector::sharedDirector();
    // The lambda reads frames_, so only frame() moves director time.
    director->setClock([this](VXTimeVal& t) {
        t = clockAt(frames_, kFramesPerSecond);
        return true;
    });
    director->reshapeProjection(windowSize);
    scene_ = VXScene::node();
    director->runWithScene(scene_);
    director->stopAnimation();  // the test runs the frames
    director->drawScene();      // installs the scene (a zero delta: the clock has not moved)
    AutoreleasePool::current().drain();
}

void GameTest::TearDown() {
    VXDirector::sharedDirector()->setClock({});  // the clock reads this fixture, which goes now
    VXDirector::sharedDirector()->end();
    AutoreleasePool::current().drain();
    scene_ = nullptr;
    MainLoop::install(nullptr);
    setRandomSource({});
    setSoundService(nullptr);
    unsetenv("APPBOX_BUNDLE");
    Bundle::resetMainBundle();
    GLTest::TearDown();
}

void GameTest::addImage(const std::string& name, int w, int h) {
    size_t hash = std::hash<std::string>{}(name);
    QImage image(w, h, QImage::Format_RGBA8888);
    // The low three bytes of the name's hash pick the colour, so different names usually get
    // different colours.
    image.fill(QColor(int(hash & 0xFF), int((hash >> 8) & 0xFF), int((hash >> 16) & 0xFF), 255));
    bundle.writeImage(name, image);
    images_.push_back(name);
}

void GameTest::addFrames(const std::string& pattern, int first, int last, int w, int h) {
    for (int i = first; i <= last; ++i) addImage(frameName(pattern, i), w, h);
}

std::string GameTest::frameName(const std::string& pattern, int i) {
    std::string name = pattern;
    size_t at = name.find("%d");
    // Only the first "%d" is replaced: ("gzhu%d.png", 3) gives "gzhu3.png", and a pattern without
    // "%d" comes back unchanged.
    if (at != std::string::npos) name.replace(at, 2, std::to_string(i));
    return name;
}

std::string GameTest::shownImage(const VXSprite* sprite) const {
    if (!sprite || !sprite->texture()) return "";
    VXTextureCache* cache = VXTextureCache::sharedTextureCache();
    // Compares texture pointers and answers the first match in the order the pictures were added.
    for (const std::string& name : images_)
        if (cache->textureForKey(name).get() == sprite->texture()) return name;
    return "";
}

void GameTest::scriptRandom(std::vector<uint32_t> values) { script_.insert(script_.end(), values.begin(), values.end()); }

void GameTest::frame() {
    // The counter moves before drawing, so the director sees a 1/60 s delta. The main loop goes
    // last, by the gap between the game clock and its own, so its timers run after the scheduler
    // has ticked.
    ++frames_;
    VXDirector::sharedDirector()->drawScene();
    AutoreleasePool::current().drain();
    loop.advance(now() - loop.now());
}

void GameTest::advance(double seconds) {
    // Rounds to whole frames: 0.51 s is 30.6, so 31 frames run.
    auto n = static_cast<int64_t>(std::llround(seconds * kFramesPerSecond));
    for (int64_t i = 0; i < n; ++i) frame();
}

void GameTest::advanceTo(double time) {
    // Aims at an absolute frame count; when frames_ is already there or past it, no frame runs.
    auto target = static_cast<int64_t>(std::llround(time * kFramesPerSecond));
    while (frames_ < target) frame();
}

Ref<UITouch> GameTest::touchBegan(CGPoint point) {
    // Flips y from the bottom-left origin: (100, 20) in a 320-point-high window becomes (100,
    // 300).
    CGPoint ui = CGPointMake(point.x, windowSize.height - point.y);
    Ref<UITouch> touch = makeRef<UITouch>(nullptr, ui, ui, now(), 1u);
    dispatch(touch, kVXTouchBegan);
    return touch;
}

void GameTest::touchMoved(UITouch* touch, CGPoint point) {
    CGPoint ui = CGPointMake(point.x, windowSize.height - point.y);
    touch->moveTo(ui, ui, now());
    touch->setPhase(UITouchPhase::Moved, now());
    dispatch(touch, kVXTouchMoved);
}

void GameTest::touchEnded(UITouch* touch) {
    touch->setPhase(UITouchPhase::Ended, now());
    dispatch(touch, kVXTouchEnded);
}

void GameTest::touchCancelled(UITouch* touch) {
    touch->setPhase(UITouchPhase::Cancelled, now());
    dispatch(touch, kVXTouchCancelled);
}

void GameTest::tap(CGPoint point) { touchEnded(touchBegan(point)); }

void GameTest::drag(CGPoint from, CGPoint to) {
    Ref<UITouch> touch = touchBegan(from);
    touchMoved(touch, to);
    touchEnded(touch);
}

void GameTest::dispatch(UITouch* touch, unsigned phase) {
    UITouchSet touches;
    touches.addObject(touch);
    // Each phase goes out as a one-touch set with an event stamped at the current game time.
    // Draining afterwards releases what the handlers autoreleased.
    Ref<UIEvent> event = makeRef<UIEvent>(now(), touches);
    VXTouchDispatcher::sharedDispatcher()->touches(touches, event, phase);
    AutoreleasePool::current().drain();
}
