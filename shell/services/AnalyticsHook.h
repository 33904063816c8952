#pragma once
// Where the secondary screens (recommended list, About, shop page) record their usage events and
// page times. The screens call these functions; the application connects them to its analytics
// client once at start. Until then nothing is recorded.
#include <functional>
#include <string>

namespace AnalyticsHook {

struct Recorder {
    std::function<void(const std::string& event, const std::string& label)> event;  // an event, label may be ""
    std::function<void(const std::string& page)> beginPage;                         // a page time starts
    std::function<void(const std::string& page)> endPage;                           // a page time ends
};

/// Replaces the recorder (an empty member records nothing).
void setRecorder(Recorder recorder);
/// Records event with label ("" for none).
void event(const std::string& name, const std::string& label = {});
void beginPage(const std::string& page);
void endPage(const std::string& page);

}  // namespace AnalyticsHook
