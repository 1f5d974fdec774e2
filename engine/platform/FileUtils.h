// Finding and reading files.
//
// Files are found through search paths below a resource root: a name is
// looked up in each search path in order ("HD", "HD/Data", ...) and the first
// that exists wins; an absolute name is used as it is. The writable directory
// is where the game keeps its database, settings and downloads; it is created
// when set and kept as an absolute path, so its files are always reached by
// their own path (readFile), never through the search paths.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace engine {

class FileUtils {
  public:
    static FileUtils& getInstance();

    // The folder that relative search paths are resolved against.
    void setResourceRoot(const std::string& root);
    const std::string& getResourceRoot() const { return root_; }
    // Replaces the search paths; "" means the resource root itself.
    void setSearchPaths(const std::vector<std::string>& paths);
    const std::vector<std::string>& getSearchPaths() const { return searchPaths_; }
    // Changes whenever the root or the search paths do, so a remembered
    // lookup can tell it may be stale.
    unsigned getSearchGeneration() const { return searchGeneration_; }

    // Full path of an existing file, or "" when no search path has it.
    std::string fullPathForFilename(const std::string& name) const;
    bool isFileExist(const std::string& fullPath) const;

    // Whole file, found through the search paths (or absolute); nullopt when
    // missing or unreadable.
    std::optional<std::string> getContents(const std::string& name) const;
    // Whole file at exactly `fullPath`; nullopt (logged) when it cannot be read.
    std::optional<std::string> readFile(const std::string& fullPath) const;
    // Writes atomically (temporary file, then rename). False on failure.
    bool writeContents(const std::string& fullPath, const std::string& data) const;

    // Absolute, ends with '/'.
    const std::string& getWritablePath() const { return writable_; }
    bool setWritablePath(const std::string& dir);

  private:
    FileUtils();
    std::string root_;
    std::vector<std::string> searchPaths_;
    unsigned searchGeneration_ = 0;
    std::string writable_;
};

}  // namespace engine
