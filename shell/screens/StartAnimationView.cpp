/*
 * Plays the launch animation as a 480 by 320 overlay on the visible screen of a navigation
 * controller. Pictures, jingle and positions come from a theme folder under Caches named by the
 * language, unzipped from the bundle when absent; positions are point and rect texts in
 * "points.plist". Steps chain through delayed calls keyed to the view and through the ends of path
 * moves: a jump, then animationDidStop counts path ends into a look-up, a board bounce on a
 * repeating timer, a landing and a sit with a heart, while a removal after kLifetime fades the
 * overlay out. Every step first calls stillShown, which removes the overlay for good once its
 * screen is no longer in front.
 */
#include "shell/screens/StartAnimationView.h"

#include "platform/AudioEffectPlayer.h"
#include "platform/Bundle.h"
#include "platform/Log.h"
#include "platform/MainLoop.h"
#include "platform/PropertyList.h"
#include "platform/ui/UINavigationController.h"
#include "shell/catalogue/ClientHelper.h"
#include "shell/catalogue/DataBaseUtil.h"
#include "shell/catalogue/FileManagerUtil.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>

namespace {
namespace fs = std::filesystem;

constexpr double kLifetime = 5.0;           // seconds from showAnimation to the fade
constexpr double kThemeCheckDelay = 7.0;    // seconds from start to the server's theme check
constexpr double kBounceInterval = 0.05;    // seconds between bounce ticks
// With a rest height h, the board's height swings between h + 15 and h - 5.
constexpr float kBounceTop = 15, kBounceBottom = -5;  // the bounce's reach around the rest height
constexpr std::uintmax_t kMaxPointsFileBytes = 256 * 1024;       // a larger "points.plist" is refused
constexpr std::uintmax_t kMaxPictureBytes = 4 * 1024 * 1024;      // a larger theme picture is refused
constexpr std::uintmax_t kMaxJingleBytes = 8 * 1024 * 1024;       // a larger jingle is refused

// The sequence runs once per process: after it, a launch animation plays only the jump.
int stepCounter = 0;      // path ends seen
int bounceCounter = 0;    // returns of the board to its rest height
float bounceStep = 5.0f;  // the board's height change per tick

// Only the first "%@" is replaced: "start_bg_%@.png" with "fr" gives "start_bg_fr.png"; a pattern
// without it comes back unchanged.
std::string withLanguage(const std::string& pattern, const std::string& language) {
    std::string text = pattern;
    if (auto at = text.find("%@"); at != std::string::npos) text.replace(at, 2, language);
    return text;
}

/// A whole number text with optional spaces around it (C locale), or nothing.
std::optional<double> numberFrom(std::string_view text) {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    // from_chars in general format takes fractions and exponents, so " 12 " and "1.5" both read,
    // while "12px", "+3" and an all-space text give nothing; infinities and NaN are refused after
    // parsing.
    double value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

/// Reads "{a, b}" at text[at...]; advances at past the closing brace.
std::optional<CGPoint> readPair(const std::string& text, std::size_t& at) {
    while (at < text.size() && text[at] == ' ') ++at;
    if (at >= text.size() || text[at] != '{') return std::nullopt;
    // The brace and the comma are both searched from the opening brace, and the comma must come
    // first: "{3, 4}" reads as (3, 4), while "{3}" or "{3}, 4" fails.
    std::size_t close = text.find('}', at);
    std::size_t comma = text.find(',', at);
    if (close == std::string::npos || comma == std::string::npos || comma > close) return std::nullopt;
    std::optional<double> a = numberFrom(std::string_view(text).substr(at + 1, comma - at - 1));
    std::optional<double> b = numberFrom(std::string_view(text).substr(comma + 1, close - comma - 1));
    if (!a || !b) return std::nullopt;
    // at moves only when the pair was read, so the caller continues right after the closing brace.
    at = close + 1;
    return CGPoint{static_cast<float>(*a), static_cast<float>(*b)};
}

/// True when the theme file at path exists and is larger than limit (logged as refused).
bool tooLarge(const fs::path& path, std::uintmax_t limit) {
    std::error_code error;
    const std::uintmax_t bytes = fs::file_size(path, error);
    // A file that cannot be sized, a missing one included, is not counted as too large; the read
    // that follows decides.
    if (error || bytes <= limit) return false;
    vxLog("StartAnimationView: %s of %ju bytes refused", path.filename().c_str(), bytes);
    return true;
}

bool onlySpacesFrom(const std::string& text, std::size_t at) {
    return text.find_first_not_of(' ', at) == std::string::npos;
}
}  // namespace

// e.g. "  {3, 4}  " gives (3, 4); "{3, 4} x" gives nothing because of the trailing text.
std::optional<CGPoint> themePointFromString(const std::string& text) {
    std::size_t at = 0;
    std::optional<CGPoint> point = readPair(text, at);
    if (!point || !onlySpacesFrom(text, at)) return std::nullopt;
    return point;
}

// Reads "{{x, y}, {w, h}}" with spaces allowed between parts: "{{0, 0}, {480, 320}}" gives origin
// (0, 0) and size 480 by 320; anything but spaces after the final brace fails.
std::optional<CGRect> themeRectFromString(const std::string& text) {
    std::size_t at = text.find_first_not_of(' ');
    if (at == std::string::npos || text[at] != '{') return std::nullopt;
    ++at;
    std::optional<CGPoint> origin = readPair(text, at);
    if (!origin) return std::nullopt;
    while (at < text.size() && text[at] == ' ') ++at;
    if (at >= text.size() || text[at] != ',') return std::nullopt;
    ++at;
    std::optional<CGPoint> size = readPair(text, at);
    while (size && at < text.size() && text[at] == ' ') ++at;
    if (!size || at >= text.size() || text[at] != '}' || !onlySpacesFrom(text, at + 1)) return std::nullopt;
    return CGRect{*origin, CGSize{size->x, size->y}};
}

std::vector<CGPoint> themePointListFromString(const std::string& text) {
    std::vector<CGPoint> points;
    std::size_t start = 0;
    // Pieces are split at each '-': "{0,0}-{10,10}" gives two points. The `<=` lets an empty text
    // or a trailing dash produce an empty piece, which fails to read and empties the whole list.
    while (start <= text.size()) {
        std::size_t dash = text.find('-', start);
        std::string piece = text.substr(start, dash == std::string::npos ? std::string::npos : dash - start);
        std::optional<CGPoint> point = themePointFromString(piece);
        if (!point) {
            vxLog("StartAnimationView: unreadable point \"%s\" in a point list, list ignored", piece.c_str());
            return {};
        }
        points.push_back(*point);
        if (dash == std::string::npos) break;
        start = dash + 1;
    }
    // An odd count, such as three points, drops the whole list.
    if (points.size() % 2 != 0) {
        vxLog("StartAnimationView: a point list of %zu points is not made of pairs, list ignored", points.size());
        return {};
    }
    return points;
}

std::string StartAnimationView::themeFolder() {
    // One folder per language under Caches, e.g. Caches/fr for "fr".
    return (fs::path(FileManagerUtil::getCachesPath()) / ClientHelper::getLocalLanguage()).string();
}

std::string StartAnimationView::themeFileForLanguage(const std::string& pattern, const std::string& language) {
    // zh-Hant falls back to zh-Hans, every other language to en. With "fr" and
    // "start_board_%@.png" it tries start_board_fr.png, then start_board_en.png, and returns an
    // empty path when neither exists.
    const std::string fallback = language == "zh-Hant" ? "zh-Hans" : "en";
    for (const std::string& candidate : {language, fallback}) {
        fs::path path = fs::path(themeFolder()) / withLanguage(pattern, candidate);
        if (FileManagerUtil::isExistFileAtFilePath(path.string())) return path.string();
    }
    return {};
}

void StartAnimationView::resetSequenceForTesting() {
    stepCounter = 0;
    bounceCounter = 0;
    bounceStep = 5.0f;
}

int StartAnimationView::stepCount() { return stepCounter; }

Ref<StartAnimationView> StartAnimationView::showAnimateInRootNavigation(UINavigationController* navigation) {
    DataBaseUtil* themes = DataBaseUtil::shareDataBaseUtil();
    themes->checkWallpaperFromKeychain();
    // The wifi check is keyed to the database utility, so the view's own cancel calls never drop
    // it.
    MainLoop::current().performAfterDelay(themes, kThemeCheckDelay,
                                          [] { DataBaseUtil::shareDataBaseUtil()->checkWallpaperFromWifi(); });
    // A missing theme folder is filled from the bundled archive before any picture is read from
    // it.
    if (!fs::is_directory(themeFolder()))
        FileManagerUtil::unZipArchiveFileToNewFolder(FileManagerUtil::getFileAtMainBundlePath("nimbolo.zip"), themeFolder());
    UIViewController* visible = navigation ? navigation->visibleViewController() : nullptr;
    // With no navigation or nothing visible, no overlay is made and null is returned, though both
    // theme checks have already started.
    if (!visible) return nullptr;
    Ref<StartAnimationView> view = create<StartAnimationView>(&StartAnimationView::initWithRootController, navigation);
    visible->view()->addSubview(view.get());
    view->showAnimation();
    return view;
}

bool StartAnimationView::initWithRootController(UINavigationController* navigation) {
    // Kept only to compare against in stillShown; it is not retained.
    rootNavigation_ = navigation;
    const std::string language = ClientHelper::getLocalLanguage();
    setFrame(CGRectMake(0, 0, 480, 320));
    setBackgroundColor(UIColor::whiteColor());
    // The background is added only when its picture loads; otherwise the white colour shows.
    if (Ref<UIImage> picture = getImage(withLanguage("start_bg_%@.png", language))) {
        Ref<UIImageView> background = makeRef<UIImageView>(CGRectMake(0, 0, 480, 320));
        background->setImage(picture.get());
        addSubview(background.get());
    }

    const fs::path points = fs::path(themeFolder()) / "points.plist";
    // A missing or oversized file leaves pointDict_ as it was, so every frame and point read from
    // it is zero.
    if (fs::is_regular_file(points) && !tooLarge(points, kMaxPointsFileBytes)) pointDict_ = PropertyList::readFile(points.string());

    // The board's frame comes from a per-language key; language "fr" reads "board_start_frame_fr".
    board_ = makeRef<UIImageView>(rectForKey(withLanguage("board_start_frame_%@", language)));
    board_->setImage(getImage(themeFileForLanguage("start_board_%@.png", language)).get());
    // This starting frame supplies the rest height that boardUpAndDown bounces around.
    boardInitRect_ = board_->frame();
    addSubview(board_.get());
    panda1_ = makeRef<UIImageView>(rectForKey("panda1_start_frame"));
    panda1_->setImage(getImage("start_panda_jump_1_1.png").get());
    addSubview(panda1_.get());
    panda2_ = makeRef<UIImageView>(rectForKey("panda2_start_frame"));
    panda2_->setImage(getImage("start_panda_jump_2_1.png").get());
    addSubview(panda2_.get());

    // This path is only logged; the jingle played is the one themeFileForLanguage finds with its
    // fallback.
    const std::string ownJingle = (fs::path(themeFolder()) / withLanguage("start_animation_%@.mp3", language)).string();
    vxLog("%s", ownJingle.c_str());
    const std::string jingle = themeFileForLanguage("start_animation_%@.mp3", language);
    vxLog("播放声音: %s", jingle.c_str());
    // No jingle file, or an oversized one, leaves jumpPlayer_ null, and each later use checks it.
    if (!jingle.empty() && !tooLarge(jingle, kMaxJingleBytes)) jumpPlayer_ = AudioEffectPlayer::playerWithFile(jingle);
    if (jumpPlayer_) jumpPlayer_->setVolume(1.0f);
    vxLog("%s", jumpPlayer_ ? jumpPlayer_->description().c_str() : "(null)");
    return true;
}

StartAnimationView::~StartAnimationView() {
    // The bounce timer and every delayed call keyed to this view stop with it.
    MainLoop::current().invalidate(boardTimer_);
    MainLoop::current().cancelPreviousPerformRequests(this);
}

Ref<UIImage> StartAnimationView::getImage(const std::string& name) {
    if (name.empty()) return nullptr;
    // A name starting with '/' is taken as a full path, any other as relative to the theme folder.
    const fs::path path = name.front() == '/' ? fs::path(name) : fs::path(themeFolder()) / name;
    if (tooLarge(path, kMaxPictureBytes)) return nullptr;
    return UIImage::imageWithContentsOfFile(path.string());
}

void StartAnimationView::setAnimationView(UIImageView* view, double duration, int repeat,
                                          std::initializer_list<const char*> imageNames) {
    std::vector<Ref<UIImage>> images;
    // Missing pictures are skipped, so the list can be shorter while the duration stays, and each
    // remaining frame then lasts longer.
    std::map<std::string, Ref<UIImage>> read;  // a frame list repeats its pictures: each is read once
    for (const char* name : imageNames) {
        auto [entry, fresh] = read.try_emplace(name);
        if (fresh) entry->second = getImage(name);
        if (entry->second) images.push_back(entry->second);
    }
    view->setAnimationImages(std::move(images));
    view->setAnimationDuration(duration);
    view->setAnimationRepeatCount(repeat);
}

void StartAnimationView::pathMoveView(UIView* view, double duration, const std::vector<CGPoint>& points, bool delegate) {
    std::function<void(bool)> done;
    // Only a move asked to report calls animationDidStop; its closure keeps the view alive until
    // the move ends.
    if (delegate) done = [self = Ref<StartAnimationView>(this)](bool finished) { self->animationDidStop(finished); };
    view->animateCenterAlongPath(duration, points, std::move(done));
}

CGRect StartAnimationView::rectForKey(const std::string& key) const {
    // A missing file, a missing key, a non-text value or unreadable text all give the zero rect.
    const Value& text = pointDict_.isDictionary() ? pointDict_[key] : Value();
    return text.isString() ? themeRectFromString(text.asString()).value_or(CGRect{}) : CGRect{};
}

CGPoint StartAnimationView::pointForKey(const std::string& key) const {
    const Value& text = pointDict_.isDictionary() ? pointDict_[key] : Value();
    return text.isString() ? themePointFromString(text.asString()).value_or(CGPoint{}) : CGPoint{};
}

std::vector<CGPoint> StartAnimationView::pointsForKey(const std::string& key) const {
    const Value& text = pointDict_.isDictionary() ? pointDict_[key] : Value();
    return text.isString() ? themePointListFromString(text.asString()) : std::vector<CGPoint>{};
}


bool StartAnimationView::stillShown() {
    // The navigation controller is not retained and may be gone while the screen view under this
    // one lives on, so it is reached only through links that freed controllers clear: from that
    // view to its controller, and from the controller to its navigation controller.
    UIViewController* screen = !removed_ && superview() ? superview()->viewController() : nullptr;
    UINavigationController* navigation = screen ? screen->navigationController() : nullptr;
    if (navigation && navigation == rootNavigation_ && navigation->visibleViewController() == screen) return true;
    // Anything else (already removed, out of the hierarchy, another or vanished navigation, or
    // another screen on top) removes the overlay, which then stops each later step at its own
    // check.
    removeFromSuper();
    return false;
}

void StartAnimationView::showAnimation() {
    if (!stillShown()) return;
    // The jump begins 0.1 s in, and the removal is scheduled at 5 s whatever stage the sequence
    // has reached.
    MainLoop::current().performSelector(this, callfunc_selector(&StartAnimationView::pandaJump), 0.1);
    MainLoop::current().performSelector(this, callfunc_selector(&StartAnimationView::removeFromSuper), kLifetime);
}

void StartAnimationView::pandaJump() {
    if (!stillShown()) return;
    if (jumpPlayer_)
        MainLoop::current().performAfterDelay(jumpPlayer_.get(), 0.3, [player = jumpPlayer_] { player->play(); });
    setAnimationView(panda1_.get(), 0.8, 1, {"start_panda_jump_1_1.png", "start_panda_jump_1_2.png", "start_panda_jump_1_2.png",
        "start_panda_jump_1_2.png", "start_panda_jump_1_2.png", "start_panda_jump_1_1.png", "start_panda_jump_1_3.png",
        "start_panda_jump_1_3.png", "start_panda_jump_1_3.png", "start_panda_jump_1_3.png", "start_panda_jump_1_1.png"});
    setAnimationView(panda2_.get(), 0.8, 1, {"start_panda_jump_2_1.png", "start_panda_jump_2_2.png", "start_panda_jump_2_2.png",
        "start_panda_jump_2_2.png", "start_panda_jump_2_2.png", "start_panda_jump_2_1.png", "start_panda_jump_2_3.png",
        "start_panda_jump_2_3.png", "start_panda_jump_2_3.png", "start_panda_jump_2_3.png", "start_panda_jump_2_1.png"});
    panda1_->startAnimating();
    panda2_->startAnimating();
    // Only panda1's path reports, so the two pandas moving together give animationDidStop a single
    // step.
    pathMoveView(panda1_.get(), 0.8, pointsForKey("panda1_jump_points"), true);
    pathMoveView(panda2_.get(), 0.8, pointsForKey("panda2_jump_points"), false);
}

void StartAnimationView::animationDidStop(bool) {
    if (!stillShown()) return;
    // Steps count path ends: the jump's end gives 0; jumpUpAndBoardDown starts two reporting
    // moves, the board's 0.2 s move giving 1 and panda1's 0.7 s landing giving 2.
    const int step = stepCounter++;
    if (step == 0) {
        pandaLookUp();
    } else if (step == 1) {
        // Any earlier timer is stopped before a new one starts, so only one bounce runs.
        MainLoop::current().invalidate(boardTimer_);
        boardTimer_ = MainLoop::current().scheduleTimer(kBounceInterval, true,
            [self = Ref<StartAnimationView>(this)] { self->boardUpAndDown(); }, this);
    } else if (step == 2) {
        pandaSitAndHeartBreak();
    }
}

void StartAnimationView::pandaLookUp() {
    if (!stillShown()) return;
    // The still picture is the last frame of the list, so the pandas rest on it once the single
    // pass ends.
    panda1_->setImage(getImage("start_panda_look_1_3.png").get());
    panda1_->setFrame(rectForKey("panda1_lookup_frame"));
    setAnimationView(panda1_.get(), 0.2, 1, {"start_panda_look_1_1.png", "start_panda_look_1_2.png", "start_panda_look_1_3.png"});
    panda1_->startAnimating();
    panda2_->setImage(getImage("start_panda_look_2_3.png").get());
    panda2_->setFrame(rectForKey("panda2_lookup_frame"));
    setAnimationView(panda2_.get(), 0.2, 1, {"start_panda_look_2_1.png", "start_panda_look_2_2.png", "start_panda_look_2_3.png"});
    panda2_->startAnimating();
    // Runs 0.6 s on, after the 0.2 s look-up frames have played.
    MainLoop::current().performSelector(this, callfunc_selector(&StartAnimationView::jumpUpAndBoardDown), 0.6);
}

void StartAnimationView::jumpUpAndBoardDown() {
    if (!stillShown()) return;
    const std::string language = ClientHelper::getLocalLanguage();
    pathMoveView(board_.get(), 0.2, pointsForKey("board_move_to_points"), true);
    const CGPoint sit1 = pointForKey(withLanguage("sit_point_%@_1", language));
    const CGPoint sit2 = pointForKey(withLanguage("sit_point_%@_2", language));
    // Drops in from y = -200 to the sit point, hops up to y = 50 and lands again; sit point (120,
    // 180) gives (120, -200), (120, 180), (120, 50), (120, 180).
    pathMoveView(panda1_.get(), 0.7, {{sit1.x, -200}, sit1, {sit1.x, 50}, sit1}, true);
    pathMoveView(panda2_.get(), 0.7, {{sit2.x, -200}, sit2, {sit2.x, 50}, sit2}, false);
    // Runs 0.3 s into the 0.7 s landing, so the pandas turn while still moving.
    MainLoop::current().performSelector(this, callfunc_selector(&StartAnimationView::changePandaToFace), 0.3);
}

void StartAnimationView::changePandaToFace() {
    if (!stillShown()) return;
    const std::string language = ClientHelper::getLocalLanguage();
    const std::pair<UIImageView*, std::string> turns[] = {
        {panda1_.get(), "1"}, {panda2_.get(), "2"}};
    for (const auto& [panda, which] : turns) {
        panda->setImage(getImage("start_panda_sit_" + which + "_1.png").get());
        // Keys such as "chang_to_face_1_frame_fr" give the rect whose centre and size the turned
        // panda takes.
        const CGRect frame = rectForKey("chang_to_face_" + which + "_frame_" + language);
        // The landing move may still run: a new centre is set only when it differs, so the move goes on.
        const CGPoint center = CGPointMake(CGRectGetMidX(frame), CGRectGetMidY(frame));
        if (center != panda->center()) panda->setCenter(center);
        // Only the size changes; the bounds' origin is kept.
        panda->setBounds(CGRect{panda->bounds().origin, frame.size});
    }
}

void StartAnimationView::boardUpAndDown() {
    if (!stillShown() || !board_) return;
    const float restHeight = boardInitRect_.size.height;
    CGRect frame = board_->frame();
    // Rest height 100 with step +5 gives 105, 110, 115; at 115 the step turns to -5 for 110, 105,
    // 100 (first rest), 95; at 95 it turns to +5, and the next 100 is the second rest, which stops
    // the timer after eight ticks, about 0.4 s.
    if (frame.size.height >= restHeight + kBounceTop) bounceStep = -5.0f;
    else if (frame.size.height <= restHeight + kBounceBottom) bounceStep = 5.0f;
    frame.size.height += bounceStep;
    // The top edge moves by the same amount the height changes, so the bottom edge stays put and
    // the board stretches upward.
    frame.origin.y -= bounceStep;
    // Heights of a theme need not be whole numbers: a return to rest is met within a tolerance
    // and lands exactly on the rest height, so the bounce always ends.
    const bool atRest = std::fabs(frame.size.height - restHeight) < 0.01f;
    if (atRest) {
        // Snapping moves the origin by the height removed, so the bottom edge stays where it was.
        frame.origin.y += frame.size.height - restHeight;
        frame.size.height = restHeight;
    }
    board_->setFrame(frame);
    if (atRest && ++bounceCounter >= 2) {
        MainLoop::current().invalidate(boardTimer_);
        boardTimer_ = 0;
    }
}

void StartAnimationView::pandaSitAndHeartBreak() {
    if (!stillShown()) return;
    // The heart appears 0.2 s in and starts fading at 0.7 s, while panda2's frames run for 1.2 s.
    MainLoop::current().performSelector(this, callfunc_selector(&StartAnimationView::showHeart), 0.2);
    MainLoop::current().performSelector(this, callfunc_selector(&StartAnimationView::removeHeart), 0.7);
    panda1_->setImage(getImage("start_panda_sit_1_15.png").get());
    setAnimationView(panda1_.get(), 0.8, 1, {"start_panda_sit_1_1.png", "start_panda_sit_1_3.png", "start_panda_sit_1_5.png",
        "start_panda_sit_1_7.png", "start_panda_sit_1_9.png", "start_panda_sit_1_11.png", "start_panda_sit_1_13.png",
        "start_panda_sit_1_15.png"});
    panda1_->startAnimating();
    panda2_->setImage(getImage("start_panda_sit_2_28.png").get());
    setAnimationView(panda2_.get(), 1.2, 1, {"start_panda_sit_2_1.png", "start_panda_sit_2_3.png", "start_panda_sit_2_5.png",
        "start_panda_sit_2_7.png", "start_panda_sit_2_9.png", "start_panda_sit_2_11.png", "start_panda_sit_2_13.png",
        "start_panda_sit_2_15.png", "start_panda_sit_2_17.png", "start_panda_sit_2_19.png", "start_panda_sit_2_21.png",
        "start_panda_sit_2_23.png", "start_panda_sit_2_25.png", "start_panda_sit_2_28.png"});
    panda2_->startAnimating();
}

void StartAnimationView::showHeart() {
    if (!stillShown()) return;
    Ref<UIImage> picture = getImage("start_panda_heart.png");
    heart_ = makeRef<UIImageView>(picture.get());
    // heart_plus_x shifts the heart's start horizontally from panda1's centre; a non-finite value
    // counts as 0.
    const float plusX = pointDict_.isDictionary() ? pointDict_["heart_plus_x"].floatValue() : 0.0f;
    const CGPoint start = CGPointMake(panda1_->center().x + (std::isfinite(plusX) ? plusX : 0.0f), panda1_->center().y);
    heart_->setCenter(start);
    // It starts at 1% scale and grows to full size while moving 50 points left and 10 up over 1 s.
    heart_->setTransform(CGAffineTransformMakeScale(0.01f, 0.01f));
    addSubview(heart_.get());
    UIView::beginAnimations("move");
    UIView::setAnimationDuration(1.0);
    UIView::setAnimationCurve(UIViewAnimationCurve::Linear);
    heart_->setCenter(CGPointMake(start.x - 50, start.y - 10));
    heart_->setTransform(CGAffineTransformIdentity);
    UIView::commitAnimations();
}

void StartAnimationView::removeHeart() {
    if (!stillShown() || !heart_) return;
    fadeOutOver(heart_.get(), 0.5, UIViewAnimationCurve::EaseIn, heart_.get());
    // Clearing heart_ makes a second call do nothing; the fade's closure holds the heart until it
    // is removed.
    heart_ = nullptr;
}

void StartAnimationView::fadeOutOver(UIView* view, double duration, UIViewAnimationCurve curve, UIView* leaving) {
    // The Ref keeps leaving alive until the fade ends and it is taken out of its superview; its
    // user interaction is turned off at once.
    Ref<UIView> gone(leaving);
    leaving->setUserInteractionEnabled(false);
    UIView::animateWithDuration(duration, 0, curve, [view] { view->setAlpha(0); },
                                [gone](bool) { gone->removeFromSuperview(); });
}

void StartAnimationView::removeFromSuper() {
    // Runs once; removed_ also makes stillShown false from now on.
    if (removed_) return;
    removed_ = true;
    if (jumpPlayer_) {
        // The jingle's pending play is keyed to the player, so it is cancelled by that key before
        // the player is dropped.
        MainLoop::current().cancelPreviousPerformRequests(jumpPlayer_.get());
        jumpPlayer_->stop();
        jumpPlayer_ = nullptr;
    }
    MainLoop::current().cancelPreviousPerformRequests(this);
    MainLoop::current().invalidate(boardTimer_);
    boardTimer_ = 0;
    // An overlay outside any hierarchy is not faded; the image views are dropped either way, and
    // boardUpAndDown checks for that.
    if (superview()) fadeOutOver(this, 1.0, UIViewAnimationCurve::EaseInOut, this);
    board_ = nullptr;
    panda1_ = nullptr;
    panda2_ = nullptr;
    heart_ = nullptr;
}
