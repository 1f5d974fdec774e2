// assetgen: writes the game's asset pack.
//
//   assetgen --out <build>/Resources --data <source>/Resources
//            --messages <source>/server/src/Messages.cpp [--threads N] [--font TTF]
//            [--stamp FILE]
//
// Exits 0 when every file was written (and touches the stamp file, which the
// build uses to know the pack is up to date), 1 otherwise.
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

#include "Generator.h"
#include "engine/base/Log.h"

int main(int argc, char** argv) {
    assetgen::GeneratorOptions options;
    std::string stamp;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (!std::strcmp(argv[i], "--out"))
            options.outRoot = argv[i + 1];
        else if (!std::strcmp(argv[i], "--data"))
            options.dataRoot = argv[i + 1];
        else if (!std::strcmp(argv[i], "--threads"))
            options.threads = std::max(1, std::atoi(argv[i + 1]));
        else if (!std::strcmp(argv[i], "--font"))
            options.fontPath = argv[i + 1];
        else if (!std::strcmp(argv[i], "--messages"))
            options.serverMessages = argv[i + 1];
        else if (!std::strcmp(argv[i], "--stamp"))
            stamp = argv[i + 1];
    }
    if (options.outRoot.empty() || options.dataRoot.empty() || options.serverMessages.empty()) {
        engine::log(
            "usage: assetgen --out DIR --data DIR --messages FILE [--threads N] [--font TTF] "
            "[--stamp FILE]");
        return 1;
    }
    if (!assetgen::generatePack(options)) return 1;
    if (!stamp.empty()) std::ofstream(stamp) << "asset pack complete\n";
    return 0;
}
