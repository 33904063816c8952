#pragma once
// Tests of the GL view and its widget: a widget application whose GL contexts all share
// objects, as the application sets it up (created once per test process).

/// Creates the application when there is none yet; false when another kind of application
/// (one without widgets) was created first in this process.
bool ensureGLWidgetApplication();
