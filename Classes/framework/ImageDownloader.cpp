/*
 * Downloads a picture, checks that it decodes and saves it under a plain name in the writable
 * directory. downloadImageIfNotExist() settles the target path and sends the request, and
 * responseImage() later writes to that path. getImageFullPath() looks only at the disk, so it also
 * finds pictures from earlier runs.
 */
#include "framework/ImageDownloader.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <optional>

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/Image.h"
#include "framework/HxNetworking.h"

namespace {

bool isPlainFileName(const std::string& name) {
    // Refusing a leading dot rules out "." and ".." as well as hidden files; with no slash allowed
    // below, "../a.png" fails and "icon_1.png" passes.
    if (name.empty() || name.front() == '.') return false;
    return std::all_of(name.begin(), name.end(), [](unsigned char c) {
        return std::isalnum(c) || c == '.' || c == '_' || c == '-';
    });
}

bool isWebAddress(const std::string& url) {
    return url.rfind("http://", 0) == 0 || url.rfind("https://", 0) == 0;
}

std::string pathInWritableDir(const std::string& fileName) {
    return engine::FileUtils::getInstance().getWritablePath() + fileName;
}

}  // namespace

ImageDownloader* ImageDownloader::createImageDownloader() {
    return engine::createAutoreleased<ImageDownloader>();
}

void ImageDownloader::downloadImageIfNotExist(const std::string& url, const std::string& fileName) {
    if (!isPlainFileName(fileName) || !isWebAddress(url)) {
        engine::log("ImageDownloader: refused to fetch into '%s'", fileName.c_str());
        return;
    }
    std::string fullPath = pathInWritableDir(fileName);
    if (engine::FileUtils::getInstance().isFileExist(fullPath)) return;
    // responseImage() reads this when the answer comes, so it must not change while a download is
    // open. It stays empty when the file already existed.
    fullPath_ = fullPath;
    HxNetworking* networking = HxNetworking::create();
    networking->setTag(fullPath);
    networking->requestURL(
        url, kHttpRequestGet, nullptr, this,
        [this](engine::HttpClient* c, engine::HttpResponse* r) { responseImage(c, r); });
}

std::string ImageDownloader::getImageFullPath(const std::string& fileName,
                                              const std::string& fallback) {
    // The same name rule as for downloading, so a refused name gives the fallback without a look
    // at the disk.
    if (!isPlainFileName(fileName)) return fallback;
    std::string fullPath = pathInWritableDir(fileName);
    return engine::FileUtils::getInstance().isFileExist(fullPath) ? fullPath : fallback;
}

void ImageDownloader::responseImage(engine::HttpClient*, engine::HttpResponse* response) {
    if (!response || !response->isSucceed()) {
        engine::log("%s error : %s", "responseImage",
                    response ? response->getErrorBuffer().c_str() : "");
        return;
    }
    const std::string& body = response->getResponseData();
    std::optional<engine::Image> image = engine::Image::decode(body);
    // Written beside the final name and renamed, so a failed write never
    // leaves a broken file that would count as downloaded.
    std::filesystem::path final(fullPath_);
    std::filesystem::path partial = final;
    // "icon.png" is first written as "icon.partial.png" in the same directory, so the rename stays
    // within one file system.
    partial.replace_filename(final.stem().string() + ".partial" + final.extension().string());
    std::error_code error;
    // A body that does not decode leaves image empty, and save is then skipped.
    bool saved = image && image->save(partial.string());
    if (saved) std::filesystem::rename(partial, final, error);
    if (!saved || error) {
        // Also runs when nothing was written; removing a missing file is no error. It overwrites
        // `error`, which has already been tested.
        std::filesystem::remove(partial, error);
        engine::log("responseImage: no picture saved to %s", fullPath_.c_str());
    }
}
