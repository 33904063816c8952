#pragma once
// The main screen and status bar as the engine sees them: the screen's scale (points to
// pixels; 2 by default, a setting of the application) and the status bar's orientation.

/// Pixels per point of the main screen.
float mainScreenScale();
/// Sets the main screen's scale (the application does so from its settings at start).
void setMainScreenScale(float scale);

/// The status bar's orientation: 1 portrait, 2 upside down, 3 landscape left, 4 landscape right.
int statusBarOrientation();
/// Turns the status bar; nothing on the desktop moves, the value is only recorded.
void setStatusBarOrientation(int orientation, bool animated);
