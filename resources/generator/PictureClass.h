#pragma once
// Which of the bundle's pictures must show their whole drawing inside the canvas, and the check
// that they do. Shared by the bundle generator, which refuses a cut picture, and the bundle tests;
// standard library only.
//
// Creatures, characters and props stand free on a transparent canvas: a tail, ear, foot or branch
// that reaches the canvas edge ends in a straight cut on screen. Backgrounds, strips, buttons,
// panels, word bubbles and banners are meant to fill their canvas and are left alone.

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace bundle {

enum class PictureClass {
    Whole,  // the drawing keeps clear of every edge of its canvas
    Fills,  // the drawing may run to the edges
};

struct ClassRule {
    const char* pattern; // '*' any run of characters, '#' a run of one or more digits
    PictureClass kind;
    const char* what;
};

// Every picture name matches one or more of these, all of one class (tests/resources checks it
// against the manifest).
inline constexpr ClassRule kPictureClasses[] = {
    // the game's creatures and their frames, their props, eggs and hatchlings, insects
    { "gzhu#.png", PictureClass::Whole, "piglet" },
    { "gzhu_#.png", PictureClass::Whole, "piglet eating" },
    { "mzhu#.png", PictureClass::Whole, "mother pig" },
    { "mzhu_#.png", PictureClass::Whole, "mother pig waking" },
    { "zhux#.png", PictureClass::Whole, "pig's food" },
    { "e#.png", PictureClass::Whole, "swan" },
    { "e_#.png", PictureClass::Whole, "swan" },
    { "xingxing.png", PictureClass::Whole, "star" },
    { "shuiwen*.png", PictureClass::Whole, "ripples" },
    { "mianyang#.png", PictureClass::Whole, "sheep" },
    { "mianyang_#.png", PictureClass::Whole, "sheep" },
    { "mianyang#_#.png", PictureClass::Whole, "sheep" },
    { "chong#.png", PictureClass::Whole, "worm" },
    { "niu#.png", PictureClass::Whole, "cow" },
    { "niu#_#.png", PictureClass::Whole, "cow" },
    { "niuhou.png", PictureClass::Whole, "cow's rear touch zone (clear)" },
    { "niuqian.png", PictureClass::Whole, "cow's front touch zone (clear)" },
    { "daishu#.png", PictureClass::Whole, "kangaroo" },
    { "daishu#_#.png", PictureClass::Whole, "kangaroo" },
    { "koudai.png", PictureClass::Whole, "kangaroo's pouch touch zone (clear)" },
    { "changjinglu#.png", PictureClass::Whole, "giraffe" },
    { "shizi#.png", PictureClass::Whole, "lion" },
    { "shizi_#.png", PictureClass::Whole, "lion" },
    { "pingguo#.png", PictureClass::Whole, "apple" },
    { "ghouzi#.png", PictureClass::Whole, "monkey" },
    { "ghouzi_#.png", PictureClass::Whole, "monkey" },
    { "mhouzi#.png", PictureClass::Whole, "monkey" },
    { "mhouzi_#.png", PictureClass::Whole, "monkey" },
    { "tuzi#.png", PictureClass::Whole, "rabbit" },
    { "tuzi_#.png", PictureClass::Whole, "rabbit" },
    { "daxiang#.png", PictureClass::Whole, "elephant" },
    { "daxiang_#.png", PictureClass::Whole, "elephant" },
    { "penshui#.png", PictureClass::Whole, "water spray" },
    { "dxshuiwen#.png", PictureClass::Whole, "elephant's ripple" },
    { "shitou.png", PictureClass::Whole, "rock" },
    { "laohu#.png", PictureClass::Whole, "tiger" },
    { "laohu_#.png", PictureClass::Whole, "tiger" },
    { "hema#.png", PictureClass::Whole, "hippo" },
    { "hema_#.png", PictureClass::Whole, "hippo" },
    { "heye.png", PictureClass::Whole, "lily pad" },
    { "qingwa#.png", PictureClass::Whole, "frog" },
    { "qingwa_#.png", PictureClass::Whole, "frog" },
    { "fchong.png", PictureClass::Whole, "flying insect" },
    { "eyu#.png", PictureClass::Whole, "crocodile" },
    { "eyudan#_#.png", PictureClass::Whole, "crocodile eggs and hatchlings" },
    { "konglong#.png", PictureClass::Whole, "dinosaur" },
    { "konglong#_#.png", PictureClass::Whole, "dinosaur" },
    { "kldan#_#.png", PictureClass::Whole, "dinosaur eggs and hatchlings" },
    { "luotuo#.png", PictureClass::Whole, "camel" },
    { "dianji.png", PictureClass::Whole, "camel's touch zone (clear)" },
    { "*qie#.png", PictureClass::Whole, "penguins" },
    { "*qie_#.png", PictureClass::Whole, "penguins" },
    { "gou#.png", PictureClass::Whole, "dog" },
    { "gou_#.png", PictureClass::Whole, "dog" },
    { "mao#.png", PictureClass::Whole, "cat" },
    { "shu#.png", PictureClass::Whole, "mouse" },
    { "xiangchang.png", PictureClass::Whole, "sausage" },
    // characters of the title, the launch animation and the shell
    { "xiongmao#.png", PictureClass::Whole, "title panda" },
    { "start_panda_*.png", PictureClass::Whole, "launch pandas and their heart" },
    { "box_panda_#.png", PictureClass::Whole, "home screen panda" },
    { "box_bird_car_#.png", PictureClass::Whole, "home screen bird car" },
    { "rest_#_#.png", PictureClass::Whole, "rest screen panda" },
    { "rest_2_moon.png", PictureClass::Whole, "rest screen moon" },
    { "rest_2_star_#.png", PictureClass::Whole, "rest screen stars" },
    { "rest_cloud.png", PictureClass::Whole, "rest screen cloud" },
    { "tmall_welcome_#.png", PictureClass::Whole, "shop's walking panda" },
    { "rec_app_wo_niu_#.png", PictureClass::Whole, "recommended list's snail" },
    { "rec_app_tuo_niao_#.png", PictureClass::Whole, "recommended list's ostrich" },

    // engine textures
    { "fps_images.png", PictureClass::Fills, "frame counter digits" },
    { "fire.png", PictureClass::Fills, "particle" },
    // title and play scene: backgrounds, strips, buttons, progress strip and page thumbnails
    { "mainbg.png", PictureClass::Fills, "title background" },
    { "cao.png", PictureClass::Fills, "title grass" },
    { "PLAY.png", PictureClass::Fills, "play button" },
    { "bg#_#.png", PictureClass::Fills, "sky, middle strip and pages" },
    { "back.png", PictureClass::Fills, "back button" },
    { "muiscon.png", PictureClass::Fills, "music button" },
    { "muiscoff.png", PictureClass::Fills, "music button" },
    { "kuang.png", PictureClass::Fills, "progress frame" },
    { "jdt.png", PictureClass::Fills, "progress bar" },
    { "jdt_#.png", PictureClass::Fills, "page thumbnails" },
    // back-to-box and update badges
    { "vell_*.png", PictureClass::Fills, "back-to-box badge" },
    { "appsbox_new.png", PictureClass::Fills, "update badge" },
    // word bubbles
    { "word_*.png", PictureClass::Fills, "title word" },
    { "*_en.png", PictureClass::Fills, "word bubble" },
    { "*_cn.png", PictureClass::Fills, "word bubble" },
    { "*_tw.png", PictureClass::Fills, "word bubble" },
    { "*_jp.png", PictureClass::Fills, "word bubble" },
    // banners and the car-trip ad
    { "ad_banner_*.png", PictureClass::Fills, "banners" },
    { "going.ad.default.png", PictureClass::Fills, "car-trip ad" },
    // the shell's backgrounds, bars, buttons, panels, tabs, badges and logos
    { "box_background_#.png", PictureClass::Fills, "home background" },
    { "box_vell_stop.png", PictureClass::Fills, "stop sign post" },
    { "box_car_#_#.png", PictureClass::Fills, "car with its shelf" },
    { "box_down.png", PictureClass::Fills, "shelf badge" },
    { "box_inreview.png", PictureClass::Fills, "shelf badge" },
    { "renzhi*.png", PictureClass::Fills, "sign tab" },
    { "erge*.png", PictureClass::Fills, "sign tab" },
    { "youxi*.png", PictureClass::Fills, "sign tab" },
    { "tuijian*.png", PictureClass::Fills, "sign tab" },
    { "xiayizhan.png", PictureClass::Fills, "sign tab" },
    { "shangyizhan.png", PictureClass::Fills, "sign tab" },
    { "nimbolo_i.png", PictureClass::Fills, "About button" },
    { "current_type_tip.png", PictureClass::Fills, "sign marker" },
    { "vell_stop_tip_#.png", PictureClass::Fills, "sign arrow" },
    { "updateNum_*.png", PictureClass::Fills, "badge number" },
    { "selfApp_Tip.png", PictureClass::Fills, "own app badge" },
    { "defaultlogo*.png", PictureClass::Fills, "default logos" },
    { "SingleAppBackground.png", PictureClass::Fills, "shelf slot" },
    { "appNewTip.png", PictureClass::Fills, "new app badge" },
    { "AppDetailBackground.png", PictureClass::Fills, "detail panel" },
    { "akeydown.png", PictureClass::Fills, "download button" },
    { "BoxIndexClose.png", PictureClass::Fills, "close button" },
    { "rest_back.png", PictureClass::Fills, "rest screen button" },
    { "rest_word.png", PictureClass::Fills, "rest screen word" },
    { "rest_#_bg.png", PictureClass::Fills, "rest screen backgrounds" },
    { "rec_app_bg.png", PictureClass::Fills, "recommended list background" },
    { "rec_app_data_*.png", PictureClass::Fills, "recommended list panel" },
    { "rec_app_chaodi.png", PictureClass::Fills, "recommended list ground" },
    { "rec_app_single_line.png", PictureClass::Fills, "recommended list rule" },
    { "backToBoxIndex.png", PictureClass::Fills, "back button" },
    { "tmall_bg.png", PictureClass::Fills, "shop background" },
    { "tmall_toolbar.png", PictureClass::Fills, "shop toolbar" },
    { "tmall_*_on.png", PictureClass::Fills, "shop toolbar buttons" },
    { "tmall_button.png", PictureClass::Fills, "shop button" },
    { "aboutBackground.png", PictureClass::Fills, "About background" },
    { "submit.png", PictureClass::Fills, "send button" },
    // launch animation
    { "start_bg_*.png", PictureClass::Fills, "launch background" },
    { "start_board_*.png", PictureClass::Fills, "launch board" },
};

// Whole-name match of `name` against `pattern`.
inline bool matchesPattern(std::string_view pattern, std::string_view name)
{
    if (pattern.empty())
        return name.empty();
    const char c = pattern.front();
    if (c == '*') {
        for (std::size_t skip = 0; skip <= name.size(); ++skip) {
            if (matchesPattern(pattern.substr(1), name.substr(skip)))
                return true;
        }
        return false;
    }
    if (c == '#') {
        std::size_t digits = 0;
        while (digits < name.size() && name[digits] >= '0' && name[digits] <= '9') {
            ++digits;
            if (matchesPattern(pattern.substr(1), name.substr(digits)))
                return true;
        }
        return false;
    }
    return !name.empty() && name.front() == c && matchesPattern(pattern.substr(1), name.substr(1));
}

// Every rule whose pattern `name` matches.
inline std::vector<const ClassRule*> rulesFor(std::string_view name)
{
    std::vector<const ClassRule*> rules;
    for (const ClassRule& rule : kPictureClasses) {
        if (matchesPattern(rule.pattern, name))
            rules.push_back(&rule);
    }
    return rules;
}

// True when `name` is a picture that must be drawn whole: it matches a Whole rule.
inline bool mustBeWhole(std::string_view name)
{
    for (const ClassRule* rule : rulesFor(name)) {
        if (rule->kind == PictureClass::Whole)
            return true;
    }
    return false;
}

// Alpha (0..255) from which a pixel counts as drawing: a tenth of full coverage. Fainter pixels
// are the soft fringe of antialiasing and show no edge.
inline constexpr int kDrawnAlpha = 26;

inline constexpr const char* kSides[4] = { "left", "top", "right", "bottom" };

// Which sides, in the order of kSides.
using Sides = std::array<bool, 4>;

// The sides of a w x h picture whose outermost pixel line holds a drawn pixel. alpha(x, y)
// answers a pixel's alpha, y downward.
template <class Alpha>
Sides cutSides(int w, int h, Alpha alpha)
{
    Sides cut {};
    for (int y = 0; y < h; ++y) {
        cut[0] = cut[0] || alpha(0, y) >= kDrawnAlpha;
        cut[2] = cut[2] || alpha(w - 1, y) >= kDrawnAlpha;
    }
    for (int x = 0; x < w; ++x) {
        cut[1] = cut[1] || alpha(x, 0) >= kDrawnAlpha;
        cut[3] = cut[3] || alpha(x, h - 1) >= kDrawnAlpha;
    }
    return cut;
}

// The names of the sides that are set, in the order of kSides.
inline std::vector<std::string> sideNames(const Sides& sides)
{
    std::vector<std::string> names;
    for (std::size_t i = 0; i < sides.size(); ++i) {
        if (sides[i])
            names.emplace_back(kSides[i]);
    }
    return names;
}

} // namespace bundle
