// Server settings: defaults, overridden by a JSON settings file, overridden by
// the environment, overridden by command-line flags. Every setting has one
// name, used as the file's key ("max_body_bytes"), as the variable
// (GRAZMOOR_MAX_BODY_BYTES) and as the flag ("--max-body-bytes 1048576"), so
// a secret never needs a flag that the process list shows.
#pragma once

#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace graz::server {

// The cores this process may run on (its CPU affinity), at least 1.
std::int64_t usableCores();

struct Settings {
    std::string listenAddress = "127.0.0.1";
    std::int64_t port = 8080;
    std::string portFile;  // when set, the bound port is written there (port 0 picks a free one)
    std::string store = "sqlite";  // "sqlite" or "postgres"
    std::string sqlitePath = "grazmoor-server.db";
    std::string sqliteSynchronous = "NORMAL";  // NORMAL survives a killed process; FULL a power cut
    std::string postgres;                      // libpq connection string
    std::string apiKey;
    std::string appId = "Grazmoor";
    std::string defaultLang = "en";
    std::int64_t ioThreads = std::min<std::int64_t>(usableCores(), 256);  // connections' threads
    std::int64_t threads = 8;                    // threads running requests that wait on the store
    std::int64_t maxConnections = 4096;          // open connections; more are refused with 503
    std::int64_t maxConnectionsPerAddress = 64;  // open connections of one peer address
    std::int64_t maxBufferedBodyBytes = std::int64_t{64} << 20;  // bodies held, all connections
    std::int64_t keepAliveSeconds = 2;  // idle connections are closed after this
    std::int64_t drainSeconds = 10;     // the longest a stop waits for open requests
    std::int64_t requestSeconds = 10;   // a whole request must arrive within this
    std::int64_t maxHeadBytes = 8192;   // request line and header lines together
    std::int64_t maxHeadLines = 64;     // header lines
    std::string trustedProxies;      // comma-separated addresses or networks whose X-Forwarded-For
                                     // names the client
    std::string metricsKey;          // the key for GET /metrics; /metrics is off when empty
    std::int64_t dbConnections = 0;  // 0: on SQLite one per thread of every pool, so a read never
                                     // waits; on PostgreSQL 16
    std::int64_t dbTimeoutSeconds = 5;  // the longest a request waits for the database
    std::int64_t maxBodyBytes = 1 << 20;
    std::int64_t maxSaveBytes = 256 << 10;
    std::int64_t savesKept = 5;
    std::int64_t passwordDays = 30;
    std::int64_t restoreMaxFailures = 5;             // per user id
    std::int64_t restoreMaxFailuresPerAddress = 20;  // per client address (players share NATs)
    std::int64_t restoreLockSeconds = 900;
    std::int64_t restoreMaxDelaySeconds = 60;  // per user id, after its free failures
    std::int64_t accountsPerAddress = 20;      // account creations per rate window
    std::int64_t storesPerAccount = 10;        // takeover stores per rate window
    std::int64_t storesPerAddress = 60;        //
    std::int64_t rateWindowSeconds = 3600;
    std::int64_t argon2Ops = 2;                           // libsodium's interactive limits
    std::int64_t argon2MemKib = std::int64_t{64} * 1024;  //
    std::int64_t argon2Parallel = 2;                      // password checks running at once
    std::int64_t argon2Queue = 64;          // requests waiting for a check; more get 429
    std::int64_t invitationInputNum = 10;   // jewels for entering an invitation id
    std::int64_t invitationRewardNum = 10;  // jewels for the inviter
    std::int64_t invitationPresentType = 1;
    std::string invitationIcon;
    bool accessLog = true;
};

// Applies a JSON object of settings; unknown keys and wrong kinds are errors.
// Returns an empty string on success, else the reason.
std::string applySettingsJson(Settings& settings, const std::string& jsonText);

// The environment's prefix: GRAZMOOR_ and the setting's name in upper case.
inline constexpr const char* kSettingsEnvPrefix = "GRAZMOOR_";

// Applies every GRAZMOOR_* entry of `environment` ("NAME=value" texts, null
// terminated); an unknown name is an error, so a mistyped one is not lost.
std::string applySettingsEnvironment(Settings& settings, const char* const* environment);

// Reads "--config FILE" first (if given), then the environment, then every
// other flag. Flags that are not settings are left in `rest` in order.
// Returns the error or empty.
std::string loadSettings(Settings& settings, const std::vector<std::string>& args,
                         std::vector<std::string>* rest = nullptr,
                         const char* const* environment = environ);

// One line per setting: its flag and its current value (secrets hidden).
std::string describeSettings(const Settings& settings);

// The database connections to open: `db_connections`, or its automatic value.
std::int64_t dbConnectionsFor(const Settings& settings);

// What is missing or out of range for running, naming the setting; empty
// when usable.
std::string validateSettings(const Settings& settings);

}  // namespace graz::server
