// The operator's commands over the store (grazmoor-admin). Each command takes
// its positional arguments, prints its result to `out` and returns the
// process exit code (0 done, 1 refused or failed, 2 bad usage).
#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "Store.h"

namespace graz::server {

int runAdminCommand(Store& store, const std::vector<std::string>& args, std::int64_t savesKept,
                    std::ostream& out);

extern const char* const kAdminUsage;

}  // namespace graz::server
