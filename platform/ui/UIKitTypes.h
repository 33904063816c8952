#pragma once
// Value types and enumerations of the view layer: colours, fonts, index paths and the
// numbered options of views, controls, animations and text.
#include <string>

/// A colour with red, green, blue and alpha from 0 to 1; alpha 0 is the clear colour.
struct UIColor {
    float red = 0, green = 0, blue = 0, alpha = 0;

    static UIColor colorWithRed(float r, float g, float b, float a) { return {r, g, b, a}; }
    static UIColor colorWithWhite(float white, float a) { return {white, white, white, a}; }
    static UIColor clearColor() { return {0, 0, 0, 0}; }
    static UIColor whiteColor() { return {1, 1, 1, 1}; }
    static UIColor blackColor() { return {0, 0, 0, 1}; }
    static UIColor grayColor() { return {0.5f, 0.5f, 0.5f, 1}; }
    static UIColor redColor() { return {1, 0, 0, 1}; }
    bool isClear() const { return alpha <= 0; }
    bool operator==(const UIColor&) const = default;
};

/// A font by family name and size in points; an empty name is the system font.
struct UIFont {
    std::string fontName;  // family, or "" for the system font
    float pointSize = 17;  // points
    bool bold = false;     // the system font's bold face, or a name ending in "-Bold"

    static UIFont systemFontOfSize(float size) { return {"", size, false}; }
    static UIFont boldSystemFontOfSize(float size) { return {"", size, true}; }
    /// A named font such as "Helvetica-Bold"; the "-Bold" suffix picks the bold face.
    static UIFont fontWithName(const std::string& name, float size);
};

inline UIFont UIFont::fontWithName(const std::string& name, float size) {
    const std::string suffix = "-Bold";
    bool bold = name.size() > suffix.size() && name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0;
    return {bold ? name.substr(0, name.size() - suffix.size()) : name, size, bold};
}

/// A row of a section of a table view.
struct NSIndexPath {
    int section = 0;
    int row = 0;

    static NSIndexPath indexPathForRow(int row, int section) { return {section, row}; }
    bool operator==(const NSIndexPath&) const = default;
};

/// The timing of a view animation; the numbers are the platform's.
enum class UIViewAnimationCurve { EaseInOut = 0, EaseIn = 1, EaseOut = 2, Linear = 3 };

/// How text lines up in its box; the numbers are the platform's.
enum class UITextAlignment { Left = 0, Center = 1, Right = 2 };

/// A control's states; a state without its own image falls back to Normal.
enum UIControlState : unsigned {
    UIControlStateNormal = 0,
    UIControlStateHighlighted = 1 << 0,
    UIControlStateDisabled = 1 << 1,
    UIControlStateSelected = 1 << 2,
};

/// The events a control reports to its targets.
enum UIControlEvents : unsigned {
    UIControlEventTouchDown = 1 << 0,
    UIControlEventTouchUpInside = 1 << 6,
    UIControlEventTouchUpOutside = 1 << 7,
    UIControlEventTouchCancel = 1 << 8,
    UIControlEventValueChanged = 1 << 12,
    UIControlEventEditingChanged = 1 << 17,
};

/// Kinds of button; only custom buttons are drawn by the layer itself.
enum class UIButtonType { Custom = 0, RoundedRect = 1 };

/// How a text field draws its border.
enum class UITextBorderStyle { None = 0, Line = 1, Bezel = 2, RoundedRect = 3 };

/// The keyboard a text input asks for; the desktop shows none, the value is only kept.
enum class UIKeyboardType { Default = 0, EmailAddress = 7 };

/// How a table view separates its rows.
enum class UITableViewCellSeparatorStyle { None = 0, SingleLine = 1 };

/// The look of a table view cell.
enum class UITableViewCellStyle { Default = 0 };
