#pragma once
// The five-second launch animation over the home screen: two pandas jump in, look up, jump onto
// a sign board that bounces, turn to the viewer, sit and show a heart, with a jingle; then the
// view fades away. Pictures, geometry ("points.plist") and the jingle come from the theme folder
// <Caches>/<language>, seeded from the bundle's "nimbolo.zip". The sequence's step counter lives
// for the whole process, so a second animation in one process plays only the jump.
//
// Every step first checks that the view is still a direct child of the navigation controller's
// visible view and removes the view instead when it is not (a screen was pushed over it, or the
// controllers are gone). The navigation controller is not retained and is never read through
// the remembered pointer, only reached from the screen view this view sits on. The view removes
// itself once, also without a jingle; a point list with an odd number of points is refused whole
// (read as empty), never read past its end. Main thread only.
#include "platform/Geometry.h"
#include "platform/Value.h"
#include "platform/ui/UIImageView.h"

#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

class AudioPlayer;
class UINavigationController;

class StartAnimationView : public UIView {
public:
    /// Installs a stored theme, checks the server for one 7 s later, unpacks the bundle's theme
    /// when the theme folder is missing, then shows the animation over the navigation
    /// controller's visible view; nil without a visible controller.
    static Ref<StartAnimationView> showAnimateInRootNavigation(UINavigationController* navigation);

    /// Builds the background, board, pandas and jingle from the theme folder.
    bool initWithRootController(UINavigationController* navigation);
    ~StartAnimationView() override;

    /// A theme picture: a relative name is looked up in the theme folder; nil when missing.
    static Ref<UIImage> getImage(const std::string& name);
    /// Gives view a frame animation of the named theme pictures (not started).
    static void setAnimationView(UIImageView* view, double duration, int repeat,
                                 std::initializer_list<const char*> imageNames);
    /// Moves view's centre along the (control, end) pairs of points in duration seconds; the
    /// centre reads the last point at once; the delegate (this view or nil) hears the end.
    void pathMoveView(UIView* view, double duration, const std::vector<CGPoint>& points, bool delegate);

    // The steps of the sequence.
    void showAnimation();
    void pandaJump();
    void pandaLookUp();
    void jumpUpAndBoardDown();
    void changePandaToFace();
    void boardUpAndDown();
    void pandaSitAndHeartBreak();
    void showHeart();
    void removeHeart();
    void animationDidStop(bool finished);
    void removeFromSuper();

    /// Swallows touches while shown.
    void touchesBegan(const UITouchSet&, UIEvent*) override {}

    /// The navigation controller given at start (not retained: it may be gone, compare it only).
    UINavigationController* rootNavigation() const { return rootNavigation_; }
    void setRootNavigation(UINavigationController* navigation) { rootNavigation_ = navigation; }

    /// The theme folder of the current language.
    static std::string themeFolder();
    /// A theme file of the current language with the fallbacks: zh-Hant uses zh-Hans, other
    /// languages use en (pattern holds one "%@" for the language); "" when none exists.
    static std::string themeFileForLanguage(const std::string& pattern, const std::string& language);

    /// Starts the process-wide sequence afresh (tests).
    static void resetSequenceForTesting();
    /// The process-wide step counter.
    static int stepCount();

    UIImageView* board() const { return board_.get(); }
    UIImageView* panda1() const { return panda1_.get(); }
    UIImageView* panda2() const { return panda2_.get(); }
    UIImageView* heart() const { return heart_.get(); }
    CGRect boardInitRect() const { return boardInitRect_; }
    bool isBouncing() const { return boardTimer_ != 0; }
    AudioPlayer* jumpPlayer() const { return jumpPlayer_.get(); }

private:
    /// False (after removing the view) when the view is no longer on the visible screen.
    bool stillShown();
    CGRect rectForKey(const std::string& key) const;
    CGPoint pointForKey(const std::string& key) const;
    std::vector<CGPoint> pointsForKey(const std::string& key) const;
    void fadeOutOver(UIView* view, double duration, UIViewAnimationCurve curve, UIView* leaving);

    Ref<UIImageView> board_;                 // the sign board
    CGRect boardInitRect_{};                 // the board's first frame
    Ref<UIImageView> panda1_, panda2_;       // the two pandas (also held by the view tree)
    Ref<UIImageView> heart_;                 // the heart while shown
    uint64_t boardTimer_ = 0;                // the bounce timer, 0 when none
    UINavigationController* rootNavigation_ = nullptr;  // not retained
    Value pointDict_;                        // the parsed "points.plist"
    Ref<AudioPlayer> jumpPlayer_;            // the jingle
    bool removed_ = false;                   // removeFromSuper ran
};

/// Reads the point text "{x, y}"; nothing when malformed.
std::optional<CGPoint> themePointFromString(const std::string& text);
/// Reads the rectangle text "{{x, y}, {w, h}}"; nothing when malformed.
std::optional<CGRect> themeRectFromString(const std::string& text);
/// Reads a list of point texts joined by "-" as (control, end) pairs; empty (logged) when a point
/// is malformed or the count is odd.
std::vector<CGPoint> themePointListFromString(const std::string& text);
