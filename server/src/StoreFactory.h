// Opens the store the settings name, for the server and the admin command.
#pragma once

#include <memory>

#include "Settings.h"
#include "Store.h"

namespace graz::server {

std::unique_ptr<Store> openStore(const Settings& settings);

}  // namespace graz::server
