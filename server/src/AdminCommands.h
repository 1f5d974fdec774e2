// The operator's commands over the store (grazmoor-admin). Each command takes
// its positional arguments, prints its result to `out` and returns the
// process exit code (0 done, 1 refused or failed, 2 bad usage or input).
// Every command that changes the store writes one log line (never a
// password).
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "Settings.h"
#include "Store.h"

namespace graz::server {

// Needs initSecrets() for reissue-password.
int runAdminCommand(Store& store, const Settings& settings, const std::vector<std::string>& args,
                    std::ostream& out);

extern const char* const kAdminUsage;

}  // namespace graz::server
