// Analytics on the desktop: one JSON line per event,
// {"time": <epoch seconds>, "category": "...", "label": "..."}, appended to
// "analytics.jsonl" in the writable directory.
#pragma once

#include <string>

namespace host {

void appendAnalyticsEvent(const std::string& path, const std::string& category,
                          const std::string& label);

}  // namespace host
