/*
 * Keeps one set of counters for the whole process and writes them to the log through vxLog, only
 * when APPBOX_FRAME_STATS is 1. tickBegan and tickEnded must come in pairs on the main thread,
 * since each tick's thread CPU time is measured from the start the last tickBegan stored.
 * frameShown counts frames, logging the first and every sixtieth, and windowPainted logs only its
 * first call.
 */
#include "platform/FrameStats.h"

#include "platform/Log.h"

#include <cstdlib>
#include <ctime>

namespace {
constexpr unsigned kReportEvery = 60;  // frames between two report lines

struct Counters {
    unsigned framesShown = 0;
    bool windowPainted = false;
    double tickStart = 0;   // main-thread CPU seconds when the running tick began
    double engineCpu = 0;   // main-thread CPU seconds spent inside ticks
};
Counters counters;

// One clock reading as seconds in a double; for example, 3 s and 250000000 ns give 3.25.
double seconds(clockid_t clock) {
    timespec ts{};
    clock_gettime(clock, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) / 1e9;
}
}  // namespace

bool FrameStats::enabled() {
    static const bool on = [] {
        const char* setting = std::getenv("APPBOX_FRAME_STATS");
        return setting && *setting == '1';
    }();
    return on;
}

void FrameStats::tickBegan() {
    if (enabled()) counters.tickStart = seconds(CLOCK_THREAD_CPUTIME_ID);
}

void FrameStats::tickEnded() {
    if (enabled()) counters.engineCpu += seconds(CLOCK_THREAD_CPUTIME_ID) - counters.tickStart;
}

void FrameStats::frameShown() {
    if (!enabled()) return;
    ++counters.framesShown;
    if (counters.framesShown == 1) vxLog("FrameStats: first engine frame at %.6f", seconds(CLOCK_REALTIME));
    // Frames 60, 120, 180 and so on are reported here, while frame 1 was logged above.
    if (counters.framesShown % kReportEvery != 0) return;
    vxLog("FrameStats: frames %u at %.6f cpu %.6f main %.6f engine %.6f", counters.framesShown,
          seconds(CLOCK_REALTIME), seconds(CLOCK_PROCESS_CPUTIME_ID), seconds(CLOCK_THREAD_CPUTIME_ID), counters.engineCpu);
}

void FrameStats::windowPainted() {
    if (!enabled() || counters.windowPainted) return;
    counters.windowPainted = true;
    vxLog("FrameStats: first window paint at %.6f", seconds(CLOCK_REALTIME));
}
