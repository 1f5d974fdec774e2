// PNG files for the generated pack.
//
// `writePng` is deterministic: fixed zlib level and filter, no time or text
// chunks, so the same picture always gives the same bytes. It writes RGBA, or
// RGB when `withAlpha` is false. `readPng` decodes any PNG to RGBA (used by
// the contact sheet); it returns an empty image and logs one line on failure.
#pragma once

#include <string>

#include "Image.h"

namespace assetgen {

bool writePng(const std::string& path, const Image& image, bool withAlpha = true);
Image readPng(const std::string& path);

}  // namespace assetgen
