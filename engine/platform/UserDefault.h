// Stored user settings: string values by key, kept in "UserDefault.json" in
// the writable directory. Every set is written through to the file, so a
// value survives a crash or a restart. A damaged file is kept aside (see
// JsonObjectFile.h) and the settings start empty.
#pragma once

#include <map>
#include <string>

namespace engine {

class UserDefault {
  public:
    static UserDefault& getInstance();

    std::string getStringForKey(const std::string& key, const std::string& fallback = "");
    void setStringForKey(const std::string& key, const std::string& value);
    bool hasKey(const std::string& key);
    void removeKey(const std::string& key);
    // Kept for callers that flush explicitly; sets already write through.
    void flush();
    // Forgets the in-memory copy; the next access reads the file again
    // (tests use it to simulate a restart, and after changing the writable path).
    void reload();

  private:
    UserDefault() = default;
    void load();
    bool loaded_ = false;
    // The damaged file could not be moved aside: never written over.
    bool keepFile_ = false;
    std::map<std::string, std::string> values_;
};

}  // namespace engine
