#pragma once
// Frame statistics for measuring the application (scripts/measure-app.sh), off unless the
// environment sets APPBOX_FRAME_STATS=1. Then the log gets the wall-clock times of the window's
// first paint and of the first engine frame shown, and every 60 engine frames shown the wall-clock
// time and the CPU seconds used so far by the whole process, by the main thread and by the
// engine's frame ticks on it.
#include <cstdint>

namespace FrameStats {
/// True when APPBOX_FRAME_STATS is set to 1 (read once).
bool enabled();
/// Marks the start and the end of an engine frame tick (the display link's call).
void tickBegan();
void tickEnded();
/// Counts an engine frame that reached the window.
void frameShown();
/// Notes that the window painted (only the first time counts).
void windowPainted();
}  // namespace FrameStats
