/*
 * Keeps the notifications as one JSON object keyed by decimal id; both methods read the file,
 * change one key and write it back. Nothing here drops an entry once its due time has passed.
 */
#include "host/desktop/NotificationLog.h"

#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "host/desktop/JsonFile.h"

namespace host {

void NotificationLog::create(int id, std::int64_t seconds, const std::string& text) const {
    const std::int64_t due = engine::Clock::now() + seconds;
    picojson::object entry;
    // A double holds whole seconds exactly up to 2^53.
    entry["due"] = picojson::value(static_cast<double>(due));
    entry["text"] = picojson::value(text);
    picojson::object pending = readJsonObject(path_);
    pending[std::to_string(id)] = picojson::value(entry);
    writeJsonObject(path_, pending);
    engine::log("local push %d due at %lld (in %lld s)", id, static_cast<long long>(due),
                static_cast<long long>(seconds));
}

void NotificationLog::kill(int id) const {
    picojson::object pending = readJsonObject(path_);
    // An unknown id leaves the file untouched, though the cancellation is logged either way.
    if (pending.erase(std::to_string(id)) > 0) writeJsonObject(path_, pending);
    engine::log("local push %d cancelled", id);
}

}  // namespace host
