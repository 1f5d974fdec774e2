#include "Settings.h"

#include <picojson.h>
#include <sched.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string_view>
#include <type_traits>
#include <variant>

#include "ProxyList.h"

namespace graz::server {
namespace {

using Field = std::variant<std::string Settings::*, std::int64_t Settings::*, bool Settings::*>;

struct Entry {
    const char* name;
    Field field;
    std::int64_t min = 0, max = 0;  // the range of an integer setting
    bool secret = false;            // never shown
};

constexpr std::int64_t kDay = 86400;
// 4 << 20 is 4194304 KiB, or 4 GiB, for all Argon2 work areas together.
constexpr std::int64_t kMaxArgon2TotalKib = 4 << 20;

const Entry kEntries[] = {
    {"listen_address", &Settings::listenAddress},
    {"port", &Settings::port, 0, 65535},
    {"port_file", &Settings::portFile},
    {"store", &Settings::store},
    {"sqlite_path", &Settings::sqlitePath},
    {"sqlite_synchronous", &Settings::sqliteSynchronous},
    {"postgres", &Settings::postgres, 0, 0, true},  // may hold a password
    {"api_key", &Settings::apiKey, 0, 0, true},
    {"app_id", &Settings::appId},
    {"default_lang", &Settings::defaultLang},
    {"io_threads", &Settings::ioThreads, 1, 256},
    {"threads", &Settings::threads, 1, 1024},
    {"max_connections", &Settings::maxConnections, 1, 1000000},
    {"max_connections_per_address", &Settings::maxConnectionsPerAddress, 1, 1000000},
    {"max_buffered_body_bytes", &Settings::maxBufferedBodyBytes, 1024, std::int64_t{1} << 40},
    {"keep_alive_seconds", &Settings::keepAliveSeconds, 1, 300},
    {"drain_seconds", &Settings::drainSeconds, 1, 600},
    {"request_seconds", &Settings::requestSeconds, 1, 600},
    {"max_head_bytes", &Settings::maxHeadBytes, 1024, 1048576},
    {"max_head_lines", &Settings::maxHeadLines, 8, 1000},
    {"trusted_proxies", &Settings::trustedProxies},
    {"metrics_key", &Settings::metricsKey, 0, 0, true},
    {"db_connections", &Settings::dbConnections, 0, 1024},
    {"db_timeout_seconds", &Settings::dbTimeoutSeconds, 1, 300},
    {"max_body_bytes", &Settings::maxBodyBytes, 2, 67108864},
    {"max_save_bytes", &Settings::maxSaveBytes, 2, 67108864},
    {"saves_kept", &Settings::savesKept, 1, 1000},
    {"password_days", &Settings::passwordDays, 1, 3650},
    {"restore_max_failures", &Settings::restoreMaxFailures, 1, 1000000},
    {"restore_max_failures_per_address", &Settings::restoreMaxFailuresPerAddress, 1, 1000000},
    {"restore_lock_seconds", &Settings::restoreLockSeconds, 1, kDay * 30},
    {"restore_max_delay_seconds", &Settings::restoreMaxDelaySeconds, 1, kDay},
    {"accounts_per_address", &Settings::accountsPerAddress, 1, 1000000000},
    {"stores_per_account", &Settings::storesPerAccount, 1, 1000000000},
    {"stores_per_address", &Settings::storesPerAddress, 1, 1000000000},
    {"rate_window_seconds", &Settings::rateWindowSeconds, 1, kDay * 30},
    {"argon2_ops", &Settings::argon2Ops, 1, 32},
    {"argon2_mem_kib", &Settings::argon2MemKib, 8, 1048576},
    {"argon2_parallel", &Settings::argon2Parallel, 1, 256},
    {"argon2_queue", &Settings::argon2Queue, 1, 100000},
    {"invitation_input_num", &Settings::invitationInputNum, 0, 1000000},
    {"invitation_reward_num", &Settings::invitationRewardNum, 0, 1000000},
    {"invitation_present_type", &Settings::invitationPresentType, 0, 1000},
    {"invitation_icon", &Settings::invitationIcon},
    {"access_log", &Settings::accessLog},
};

const Entry* findEntry(const std::string& name) {
    for (const Entry& e : kEntries)
        if (name == e.name) return &e;
    return nullptr;
}

// Writes the member only when the whole text parses, and puts the setting's name in front of an
// error.
std::string setFromText(Settings& s, const Entry& e, const std::string& text) {
    struct Visitor {
        Settings& s;
        const std::string& text;
        std::string operator()(std::string Settings::*f) const {
            s.*f = text;
            return {};
        }
        std::string operator()(std::int64_t Settings::*f) const {
            std::int64_t v = 0;
            auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
            // Demanding that parsing stops at the very end rejects "80x", which from_chars would
            // read as 80. Empty text and numbers beyond 64 bits are reported in ec.
            if (ec != std::errc() || end != text.data() + text.size()) return "not an integer";
            s.*f = v;
            return {};
        }
        std::string operator()(bool Settings::*f) const {
            if (text != "true" && text != "false") return "not true or false";
            s.*f = text == "true";
            return {};
        }
    };
    std::string err = std::visit(Visitor{s, text}, e.field);
    return err.empty() ? err : std::string(e.name) + ": " + err;
}

std::string setFromJson(Settings& s, const Entry& e, const picojson::value& v) {
    if (std::holds_alternative<std::string Settings::*>(e.field) && v.is<std::string>())
        return setFromText(s, e, v.get<std::string>());
    // The number makes a round trip through text so that one parser serves both sources. A JSON
    // 8080 counts as an integer, while 8080.5 is a double and falls through to the wrong-kind
    // error, as does a quoted "8080".
    if (std::holds_alternative<std::int64_t Settings::*>(e.field) && v.is<std::int64_t>())
        return setFromText(s, e, std::to_string(v.get<std::int64_t>()));
    if (std::holds_alternative<bool Settings::*>(e.field) && v.is<bool>())
        return setFromText(s, e, v.get<bool>() ? "true" : "false");
    return std::string(e.name) + ": wrong kind of value";
}

std::string readFile(const std::string& path, std::string* text) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return "cannot read settings file " + path;
    std::ostringstream out;
    out << in.rdbuf();
    *text = out.str();
    return {};
}

std::string environmentName(const char* name) {
    std::string out = kSettingsEnvPrefix;
    for (const char* c = name; *c; ++c)
        out.push_back(static_cast<char>(std::toupper(static_cast<unsigned char>(*c))));
    return out;
}

constexpr std::int64_t kPostgresConnections = 16;

}  // namespace

std::string applySettingsEnvironment(Settings& settings, const char* const* environment) {
    for (const char* const* entry = environment; entry && *entry; ++entry) {
        std::string_view text = *entry;
        size_t eq = text.find('=');
        if (text.rfind(kSettingsEnvPrefix, 0) != 0 || eq == std::string_view::npos) continue;
        std::string variable(text.substr(0, eq));
        const Entry* found = nullptr;
        for (const Entry& e : kEntries)
            if (environmentName(e.name) == variable) found = &e;
        if (!found) return "unknown setting in the environment: " + variable;
        if (std::string err = setFromText(settings, *found, std::string(text.substr(eq + 1)));
            !err.empty())
            return variable.append(": ").append(err);
    }
    return {};
}

std::int64_t usableCores() {
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) != 0) return 1;
    return std::max(1, CPU_COUNT(&set));
}

std::int64_t dbConnectionsFor(const Settings& s) {
    if (s.dbConnections > 0) return s.dbConnections;
    if (s.store == "postgres") return kPostgresConnections;
    return s.threads + s.argon2Parallel + s.ioThreads;
}

std::string applySettingsJson(Settings& settings, const std::string& jsonText) {
    picojson::value root;
    std::string err;
    // picojson throws instead of returning an error when a number does not fit a double, such as
    // 1e999.
    try {
        err = picojson::parse(root, jsonText);
    } catch (const std::overflow_error&) {
        err = "number out of range";
    }
    if (!err.empty()) return "settings are not JSON: " + err;
    if (!root.is<picojson::object>()) return "settings must be a JSON object";
    // Values are stored as the walk goes, so an error leaves the keys before it applied. The
    // object is a sorted map: the walk follows key order, not file order.
    for (const auto& [key, value] : root.get<picojson::object>()) {
        const Entry* e = findEntry(key);
        if (!e) return "unknown setting " + key;
        if (std::string why = setFromJson(settings, *e, value); !why.empty()) return why;
    }
    return {};
}

std::string loadSettings(Settings& settings, const std::vector<std::string>& args,
                         std::vector<std::string>* rest, const char* const* environment) {
    // Split "--name=value" and "--name value" into pairs; the file comes first
    // so that flags override it whatever their order.
    std::vector<std::pair<std::string, std::string>> flags;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a.rfind("--", 0) != 0) {
            if (rest) rest->push_back(a);
            continue;
        }
        std::string name = a.substr(2), value;
        if (size_t eq = name.find('='); eq != std::string::npos) {
            value = name.substr(eq + 1);
            name.resize(eq);
        } else if (i + 1 < args.size()) {
            value = args[++i];
        } else {
            return "flag --" + name + " needs a value";
        }
        flags.emplace_back(name, value);
    }
    auto settingName = [](std::string flag) {
        for (char& c : flag)
            if (c == '-') c = '_';
        return flag;
    };
    for (const auto& [name, value] : flags) {
        if (name != "config") continue;
        std::string text;
        if (std::string err = readFile(value, &text); !err.empty()) return err;
        if (std::string err = applySettingsJson(settings, text); !err.empty())
            return std::string(value).append(": ").append(err);
    }
    if (std::string err = applySettingsEnvironment(settings, environment); !err.empty()) return err;
    for (const auto& [name, value] : flags) {
        if (name == "config") continue;
        const Entry* e = findEntry(settingName(name));
        if (!e) {
            if (!rest) return "unknown flag --" + name;
            rest->push_back("--" + name);
            rest->push_back(value);
            continue;
        }
        if (std::string err = setFromText(settings, *e, value); !err.empty()) return err;
    }
    return {};
}

std::string describeSettings(const Settings& s) {
    std::string out;
    for (const Entry& e : kEntries) {
        std::string flag = e.name;
        for (char& c : flag)
            if (c == '_') c = '-';
        std::string value = std::visit(
            [&s](auto field) {
                const auto& v = s.*field;
                if constexpr (std::is_same_v<std::decay_t<decltype(v)>, std::string>)
                    return v;
                else if constexpr (std::is_same_v<std::decay_t<decltype(v)>, bool>)
                    return std::string(v ? "true" : "false");
                else
                    return std::to_string(v);
            },
            e.field);
        if (e.secret && !value.empty()) value = "(set)";
        out.append("  --").append(flag).append(" ").append(value).append("\n");
    }
    return out;
}

std::string validateSettings(const Settings& s) {
    for (const Entry& e : kEntries) {
        auto field = std::get_if<std::int64_t Settings::*>(&e.field);
        if (!field) continue;
        if (e.min >= e.max) return std::string(e.name) + " has no range";
        std::int64_t v = s.**field;
        if (v < e.min || v > e.max)
            return std::string(e.name) + " must be between " + std::to_string(e.min) + " and " +
                   std::to_string(e.max) + " (is " + std::to_string(v) + ")";
    }
    if (s.apiKey.empty()) return "api_key is not set";
    // The API key ships inside every copy of the game.
    if (!s.metricsKey.empty() && s.metricsKey == s.apiKey)
        return "metrics_key must not be the api_key";
    if (s.store != "sqlite" && s.store != "postgres") return "store must be sqlite or postgres";
    if (s.store == "postgres" && s.postgres.empty()) return "postgres connection string is not set";
    if (s.sqliteSynchronous != "NORMAL" && s.sqliteSynchronous != "FULL")
        return "sqlite_synchronous must be NORMAL or FULL";
    // Every running check holds its work area at once.
    if (s.argon2MemKib * s.argon2Parallel > kMaxArgon2TotalKib)
        return "argon2_mem_kib times argon2_parallel must be at most " +
               std::to_string(kMaxArgon2TotalKib) + " KiB";
    // SQLite reads run on the I/O threads and must always find a connection
    // free, even with every writer holding one.
    if (s.store == "sqlite" && dbConnectionsFor(s) < s.threads + s.argon2Parallel + s.ioThreads)
        return "db_connections must be at least threads + argon2_parallel + io_threads on sqlite";
    if (s.maxBodyBytes < s.maxSaveBytes) return "max_body_bytes must be at least max_save_bytes";
    if (s.maxBufferedBodyBytes < s.maxBodyBytes)
        return "max_buffered_body_bytes must be at least max_body_bytes";
    if (std::string err = ProxyList::parse(s.trustedProxies, nullptr); !err.empty())
        return "trusted_proxies: " + err;
    return {};
}

}  // namespace graz::server
