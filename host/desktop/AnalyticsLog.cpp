/*
 * Builds one event, stamped with the engine clock, and hands it to appendJsonLine; the time
 * becomes a double because picojson numbers are built from doubles here.
 */
#include "host/desktop/AnalyticsLog.h"

#include "engine/base/Clock.h"
#include "host/desktop/JsonFile.h"

namespace host {

void appendAnalyticsEvent(const std::string& path, const std::string& category,
                          const std::string& label) {
    picojson::object event;
    event["time"] = picojson::value(static_cast<double>(engine::Clock::now()));
    event["category"] = picojson::value(category);
    event["label"] = picojson::value(label);
    appendJsonLine(path, event);
}

}  // namespace host
