// assetgen_contact: one picture of the whole pack.
//
//   assetgen_contact <build>/Resources <out.png>
//
// Every PNG under HD/ (pictures, sprite-sheet textures with all their frames,
// font pages) is shrunk into a labelled cell on a checkerboard, so
// transparency shows. Exits 1 when nothing could be read or written.
#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "FontFace.h"
#include "Png.h"
#include "art/Palette.h"
#include "engine/base/Log.h"

namespace fs = std::filesystem;
using namespace assetgen;

namespace {
constexpr int kCell = 200, kLabel = 22, kColumns = 12;

void checkerboard(Image& img, int x, int y, int w, int h) {
    for (int j = 0; j < h; ++j)
        for (int i = 0; i < w; ++i)
            img.set(x + i, y + j, ((i / 8 + j / 8) % 2) ? rgb(0x9a9aa0) : rgb(0xc8c8cc));
}
}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        engine::log("usage: assetgen_contact RESOURCE_DIR OUT.png");
        return 1;
    }
    std::vector<fs::path> files;
    std::error_code ec;
    for (const auto& e : fs::recursive_directory_iterator(fs::path(argv[1]) / "HD", ec))
        if (e.path().extension() == ".png") files.push_back(e.path());
    std::sort(files.begin(), files.end());
    if (files.empty()) {
        engine::log("assetgen_contact: no pictures under %s/HD", argv[1]);
        return 1;
    }
    std::unique_ptr<FontFace> face = FontFace::openDefault();
    const int rows = int(files.size() + kColumns - 1) / kColumns;
    Image sheet(kColumns * kCell, rows * (kCell + kLabel), rgb(0x202028));
    for (size_t i = 0; i < files.size(); ++i) {
        int x = int(i % kColumns) * kCell, y = int(i / kColumns) * (kCell + kLabel);
        Image pic = readPng(files[i].string());
        if (pic.empty()) continue;
        float s = std::min(1.0f, float(kCell - 8) / std::max(pic.width(), pic.height()));
        int w = std::max(1, int(pic.width() * s)), h = std::max(1, int(pic.height() * s));
        Image thumb = s < 1 ? pic.scaledDown(w, h) : pic;
        int tx = x + (kCell - w) / 2, ty = y + (kCell - h) / 2;
        checkerboard(sheet, tx, ty, w, h);
        sheet.draw(thumb, tx, ty);
        if (face) {
            Image label =
                face->renderText(files[i].filename().string(), 13, palette::white, palette::ink, 0);
            sheet.draw(label, x + 4, y + kCell);
        }
    }
    return writePng(argv[2], sheet) ? 0 : 1;
}
