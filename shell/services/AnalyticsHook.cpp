/*
 * Keeps one function-static Recorder and forwards each call to its matching member, doing nothing
 * while that member is empty.
 */
#include "shell/services/AnalyticsHook.h"

#include <utility>

namespace {
AnalyticsHook::Recorder& recorder() {
    static AnalyticsHook::Recorder instance;
    return instance;
}
}  // namespace

// Replaces all three members at once, so a Recorder with one empty member switches just that kind
// of recording off.
void AnalyticsHook::setRecorder(Recorder r) { recorder() = std::move(r); }

void AnalyticsHook::event(const std::string& name, const std::string& label) {
    if (recorder().event) recorder().event(name, label);
}

void AnalyticsHook::beginPage(const std::string& page) {
    if (recorder().beginPage) recorder().beginPage(page);
}

void AnalyticsHook::endPage(const std::string& page) {
    if (recorder().endPage) recorder().endPage(page);
}
