// grazmoor-admin: the operator's command over the server's store.
#include <algorithm>
#include <filesystem>
#include <iostream>

#include "AdminCommands.h"
#include "Secrets.h"
#include "StoreFactory.h"

using namespace graz::server;

// Runs one administrative command on the store that the settings name. The arguments give up
// --create first, then the settings, and what loadSettings() leaves in rest becomes the command.
// Status 2 means bad settings, 1 that no store could be used; otherwise the command's own result
// is returned.
int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    // A mistyped path must not quietly become an empty store.
    auto create = std::find(args.begin(), args.end(), "--create");
    bool mayCreate = create != args.end();
    // Taken out before loadSettings() sees the list, so --create is not parsed as a setting.
    if (mayCreate) args.erase(create);
    Settings settings;
    std::vector<std::string> rest;
    std::string err = loadSettings(settings, args, &rest);
    if (!err.empty()) {
        std::cerr << "grazmoor-admin: " << err << "\n" << kAdminUsage;
        return 2;
    }
    if (settings.store == "sqlite" && !mayCreate && !std::filesystem::exists(settings.sqlitePath)) {
        std::cerr << "grazmoor-admin: no store at " << settings.sqlitePath
                  << " (--create makes a new one)\n";
        return 1;
    }
    if (!initSecrets()) {
        std::cerr << "grazmoor-admin: libsodium could not start\n";
        return 1;
    }
    std::unique_ptr<Store> store = openStore(settings);
    if (!store) return 1;
    return runAdminCommand(*store, settings, rest, std::cout);
}
