// grazmoor-admin: the operator's command over the server's store.
#include <iostream>

#include "AdminCommands.h"
#include "Log.h"
#include "StoreFactory.h"

using namespace graz::server;

int main(int argc, char** argv) {
    Settings settings;
    std::vector<std::string> rest;
    std::string err =
        loadSettings(settings, std::vector<std::string>(argv + 1, argv + argc), &rest);
    if (!err.empty()) {
        std::cerr << "grazmoor-admin: " << err << "\n" << kAdminUsage;
        return 2;
    }
    std::unique_ptr<Store> store = openStore(settings);
    if (!store) return 1;
    return runAdminCommand(*store, rest, settings.savesKept, std::cout);
}
