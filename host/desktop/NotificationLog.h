// Local notifications on the desktop: nothing pops up, each scheduled one is
// logged with its due time and kept in "notifications.json" in the writable
// directory as {"<id>": {"due": <epoch seconds>, "text": "..."}}.
#pragma once

#include <cstdint>
#include <string>

namespace host {

class NotificationLog {
  public:
    explicit NotificationLog(std::string path) : path_(std::move(path)) {}
    // Due at now + seconds; replaces an earlier one with the same id.
    void create(int id, std::int64_t seconds, const std::string& text) const;
    void kill(int id) const;

  private:
    std::string path_;
};

}  // namespace host
