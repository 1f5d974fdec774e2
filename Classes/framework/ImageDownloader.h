// Fetches a picture from a web address into the writable directory, once:
// a file that already exists is never fetched again. One downloader serves
// one download; the request keeps it alive until its answer has come.
//
// Only http and https addresses are fetched, and only plain file names
// (letters, digits, '.', '_', '-') are written, so a server-supplied name or
// address cannot reach outside the writable directory.
#pragma once

#include <string>

#include "engine/base/Ref.h"
#include "engine/platform/HttpClient.h"

class ImageDownloader : public engine::Ref {
  public:
    static ImageDownloader* createImageDownloader();
    bool init() { return true; }

    void downloadImageIfNotExist(const std::string& url, const std::string& fileName);
    // The file's full path when it was downloaded, else `fallback` unchanged.
    static std::string getImageFullPath(const std::string& fileName, const std::string& fallback);
    void responseImage(engine::HttpClient* client, engine::HttpResponse* response);

    const std::string& getFullPath() const { return fullPath_; }

  private:
    std::string fullPath_;
};
