#include "FuzzTargets.h"

#include <picojson.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

#include "ApiService.h"
#include "FormDecoder.h"
#include "SaveCheck.h"

namespace graz::server::fuzz {
namespace {

// Stays active when NDEBUG is defined, where an assert would vanish.
void require(bool condition) {
    if (!condition) __builtin_trap();
}

// One store and one signed-in account for the whole fuzzing process.
struct Harness {
    Settings settings;
    std::unique_ptr<Store> store;
    std::unique_ptr<ApiService> api;
    std::string path, userId, token;

    // Order matters: request() reads settings.apiKey, and the account must exist before anything
    // can be signed in.
    Harness() {
        require(initSecrets());
        settings.apiKey = "FuzzApiKey000016";
        // A low hashing cost keeps a single run fast.
        settings.argon2Ops = 1;
        settings.argon2MemKib = 8;
        settings.accessLog = false;
        // About a billion each, because all inputs come from one account and one address. A 429
        // for a valid save would trip the refusal check in saveRoundTrip.
        settings.restoreMaxFailures = 1 << 30;
        settings.restoreMaxFailuresPerAddress = 1 << 30;
        settings.accountsPerAddress = 1 << 30;
        settings.storesPerAccount = 1 << 30;
        settings.storesPerAddress = 1 << 30;
        // The process id keeps fuzzers running side by side out of each other's database.
        path = (std::filesystem::temp_directory_path() /
                ("graz-fuzz-" + std::to_string(getpid()) + ".db"))
                   .string();
        store = Store::open(openSqlite(path, "NORMAL", 2));
        require(store != nullptr);
        api = std::make_unique<ApiService>(settings, *store);
        // Sent without userid and token, which are still empty here.
        ApiResponse created = api->handle(request("POST", "/account/user", "lang=en", false));
        require(created.status == 200);
        picojson::value v;
        picojson::parse(v, created.body);
        userId = v.get("user").get("user_id").to_str();
        token = v.get("user").get("token").to_str();
        store->grantPresent(userId, 1, 5, 0);
    }

    // The service goes before the store it was built on, and the files go once the store is
    // closed. Removing a side file that does not exist is no error.
    ~Harness() {
        api.reset();
        store.reset();
        for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(path + suffix);
    }

    ApiRequest request(const std::string& method, const std::string& path, std::string body,
                       bool signedIn = true) const {
        ApiRequest r{method,
                     path,
                     {{"apikey", settings.apiKey}, {"appid", "Grazmoor"}},
                     std::move(body),
                     "127.0.0.1"};
        if (signedIn) {
            r.headers["userid"] = userId;
            r.headers["token"] = token;
        }
        return r;
    }
};

// A trap ends the process without running the destructor, so the database files then stay behind.
Harness& harness() {
    static Harness h;
    return h;
}

picojson::value parse(const std::string& text, bool* ok) {
    picojson::value v;
    try {
        *ok = picojson::parse(v, text).empty();
    } catch (const std::overflow_error&) {  // a number beyond double range
        *ok = false;
    }
    return v;
}

}  // namespace

void formDecoder(const std::uint8_t* data, std::size_t size) {
    auto fields = decodeForm(std::string_view(reinterpret_cast<const char*>(data), size), {"data"});
    if (!fields) return;
    std::string again;
    for (const auto& [k, v] : *fields) again += encodeFormValue(k) + "=" + encodeFormValue(v) + "&";
    auto back = decodeForm(again, {"data"});
    require(back && *back == *fields);
}

void apiRequest(const std::uint8_t* data, std::size_t size) {
    static const std::pair<const char*, const char*> kRoutes[] = {
        {"POST", "/account/user"},         {"GET", "/app/app2app"},
        {"POST", "/app/app2app"},          {"GET", "/app/invitation"},
        {"POST", "/app/invitation"},       {"GET", "/app/present"},
        {"POST", "/app/present"},          {"POST", "/account/data/store"},
        {"POST", "/account/data/restore"}, {"GET", "/nowhere"},
    };
    if (size == 0) return;
    // With ten routes, a first byte of 23 picks index 3, GET /app/invitation. The empty input was
    // turned away above, so size - 1 cannot wrap.
    const auto& [method, path] = kRoutes[data[0] % std::size(kRoutes)];
    Harness& h = harness();
    ApiResponse r = h.api->handle(
        h.request(method, path, std::string(reinterpret_cast<const char*>(data + 1), size - 1)));
    // A 500 is not in the list, so an internal error traps.
    static const int kStatuses[] = {200, 400, 401, 403, 404, 409, 413, 429};
    require(std::find(std::begin(kStatuses), std::end(kStatuses), r.status) != std::end(kStatuses));
    bool ok = false;
    picojson::value body = parse(r.body, &ok);
    require(ok && body.is<picojson::object>());
    if (r.status != 200) require(body.get("detail").is<std::string>());
}

void saveRoundTrip(const std::uint8_t* data, std::size_t size) {
    std::string save(reinterpret_cast<const char*>(data), size);
    Harness& h = harness();
    ApiResponse stored =
        h.api->handle(h.request("POST", "/account/data/store", "data=" + encodeFormValue(save)));
    bool ok = false;
    picojson::value expected = parse(save, &ok);
    if (stored.status != 200) {
        // A refusal needs one of four reasons: unparsable, a reported save problem, invalid UTF-8
        // or too long.
        require(!ok || !saveProblem(expected).empty() || !isValidUtf8(save) ||
                static_cast<std::int64_t>(save.size()) > h.settings.maxSaveBytes);
        return;
    }
    require(ok && saveProblem(expected).empty() && isValidUtf8(save));
    picojson::value answer = parse(stored.body, &ok);
    std::string password = answer.get("user").get("password").to_str();
    ApiResponse restored = h.api->handle(h.request(
        "POST", "/account/data/restore", "user_id=" + h.userId + "&password=" + password));
    require(restored.status == 200);
    picojson::value back = parse(restored.body, &ok);
    // Comparing serialized values ignores spacing and key order in the input.
    require(ok && back.get("data").serialize() == expected.serialize());
    h.token = back.get("user").get("token").to_str();
}

}  // namespace graz::server::fuzz
