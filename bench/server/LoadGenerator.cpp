// Load generator for a running grazmoor-server on 127.0.0.1: N keep-alive
// connections, each with its own account, for a bounded time. Prints one line:
//   MODE connections=N requests=R seconds=S rps=X p50_ms=A p99_ms=B errors=E
//
//   server_load_generator PORT API_KEY MODE CONNECTIONS SECONDS
// MODE: get-present | create-user | store | restore
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "ServerProcess.h"

using graz::testing::Account;
using graz::testing::parseJson;
using Clock = std::chrono::steady_clock;

namespace {

// Holds the port and API key that all worker threads share through a const reference. Nothing
// changes after construction, so no lock is needed.
class Target {
  public:
    Target(int port, std::string key) : port_(port), key_(std::move(key)) {}

    // Builds the header set for one request. A null account leaves out USERID and TOKEN, which is
    // how account creation is sent, since no user exists yet at that point.
    httplib::Headers headers(const Account* a) const {
        httplib::Headers h = {{"APIKEY", key_}, {"APPID", "Grazmoor"}, {"OSTYPE", "0"}};
        if (a) {
            h.emplace("USERID", a->userId);
            h.emplace("TOKEN", a->token);
        }
        return h;
    }
    int port() const { return port_; }

  private:
    int port_;
    std::string key_;
};

// A save of the size the game sends: 30 monster rows, 60 achievement rows.
std::string typicalSave() {
    // The comma goes in front of each row except the first, so the JSON arrays end without a
    // trailing comma.
    std::string s = "{\"AchievementRecord\":[";
    for (int i = 1; i <= 60; ++i)
        s += (i > 1 ? "," : "") + std::string("{\"goal\":100,\"id\":") + std::to_string(i) +
             ",\"record\":12345}";
    // These totals are quoted strings because they exceed what a 64-bit integer holds. TotalEarn
    // already has 20 digits, and the largest unsigned 64-bit value is about 1.8e19.
    s += "],\"BigParameter\":{\"Exp\":\"123456789012345678901234567890\",\"FieldEarn\":\"0\","
         "\"TotalEarn\":\"98765432109876543210\",\"TotalExp\":\"1234567890123456789012345\"},"
         "\"MonsterData\":[";
    for (int i = 1; i <= 30; ++i)
        s += (i > 1 ? "," : "") + std::string("{\"hidden\":0,\"id\":") + std::to_string(i) +
             ",\"level\":3}";
    s += "],\"PlayerParameter\":{\"BossClear\":3,\"Heart\":3,\"Jewel\":120,\"Level\":45,"
         "\"LevelTweet\":0,\"Magic\":2,\"MagicUnlock\":5,\"MovieTweet\":0,\"RecoverTime\":0},"
         "\"SystemParameter\":{\"AppBGTime\":1700000000,\"Effect\":1,\"LastLogInTime\":1700000000,"
         "\"Review\":0,\"ReviewVersion\":0,\"Sound\":1,\"Tutorial\":9}}";
    return s;
}

// One thread's results. Only the owning thread writes them while it runs, and main reads them
// after joining, so the fields need no atomics.
struct Worker {
    std::vector<double> latenciesMs;
    long errors = 0;
    std::string firstError;

    // The postfix increment lets only a call that finds the count at zero store a text. A Result
    // without a response means the exchange itself failed, so the transport error is recorded
    // instead of a status.
    void failed(const httplib::Result& res) {
        if (errors++ == 0)
            firstError = res ? "status " + std::to_string(res->status) + " " + res->body
                             : "transport: " + httplib::to_string(res.error());
    }
};

// Body of one connection. It sets up its account, then sends requests back to back, each one
// waiting for the previous answer, so the load is at most one open request per connection.
void run(const Target& t, const std::string& mode, Clock::time_point end, Worker& w) {
    httplib::Client c("127.0.0.1", t.port());
    c.set_keep_alive(true);
    // Without this, small writes could wait for earlier data to be acknowledged, and that wait
    // would show up in the latencies.
    c.set_tcp_nodelay(true);
    c.set_read_timeout(30, 0);
    auto form = [](const graz::testing::FormFields& f) { return graz::testing::formEncode(f); };
    const char* kForm = "application/x-www-form-urlencoded";

    Account account;
    // create-user makes an account with each measured request, so it needs none beforehand.
    if (mode != "create-user") {
        auto res = c.Post("/account/user", t.headers(nullptr), form({{"lang", "en"}}), kForm);
        if (!res || res->status != 200) {
            ++w.errors;
            return;
        }
        auto user = parseJson(res->body).get("user");
        account = {user.get("user_id").to_str(), user.get("token").to_str()};
    }
    // Encoded once outside the loop, because store and restore send the same save each round.
    const std::string save = form({{"data", typicalSave()}});
    Account device = account;  // restores go from a second "device" account
    if (mode == "restore") {
        auto res = c.Post("/account/user", t.headers(nullptr), form({{"lang", "en"}}), kForm);
        if (!res || res->status != 200) return;
        auto user = parseJson(res->body).get("user");
        device = {user.get("user_id").to_str(), user.get("token").to_str()};
    }

    // The deadline is tested only between rounds, so a request that began just before it still
    // runs to completion and is counted.
    while (Clock::now() < end) {
        std::string password;
        if (mode == "restore") {  // a fresh password for every restore, not timed
            auto res = c.Post("/account/data/store", t.headers(&account), save, kForm);
            if (!res || res->status != 200) {
                ++w.errors;
                continue;
            }
            password = parseJson(res->body).get("user").get("password").to_str();
        }
        // Taken after the untimed store above, so in restore mode the sample covers only the
        // restore request.
        auto start = Clock::now();
        httplib::Result res =
            mode == "get-present" ? c.Get("/app/present", t.headers(&account))
            : mode == "create-user"
                ? c.Post("/account/user", t.headers(nullptr), form({{"lang", "en"}}), kForm)
            : mode == "store"
                ? c.Post("/account/data/store", t.headers(&account), save, kForm)
                : c.Post("/account/data/restore", t.headers(&device),
                         form({{"user_id", account.userId}, {"password", password}}), kForm);
        // Recorded before the status is looked at, so failed requests count towards both the
        // request total and the percentiles.
        w.latenciesMs.push_back(
            std::chrono::duration<double, std::milli>(Clock::now() - start).count());
        if (!res || res->status != 200) {
            w.failed(res);
            continue;
        }
        // The next round's store signs in with this account, so it has to carry the token from the
        // restore reply.
        if (mode == "restore")
            account.token = parseJson(res->body).get("user").get("token").to_str();
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 6) {
        std::fprintf(stderr, "usage: %s PORT API_KEY MODE CONNECTIONS SECONDS\n", argv[0]);
        return 2;
    }
    Target target(std::stoi(argv[1]), argv[2]);
    std::string mode = argv[3];
    int connections = std::clamp(std::stoi(argv[4]), 1, 256);
    double seconds = std::clamp(std::stod(argv[5]), 0.1, 30.0);  // bounded by design

    std::vector<Worker> workers(connections);
    auto begin = Clock::now();
    auto end =
        begin + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
    std::vector<std::thread> threads;
    threads.reserve(workers.size());
    for (auto& w : workers) threads.emplace_back([&] { run(target, mode, end, w); });
    for (auto& t : threads) t.join();
    double elapsed = std::chrono::duration<double>(Clock::now() - begin).count();

    std::vector<double> all;
    long errors = 0;
    for (auto& w : workers) {
        all.insert(all.end(), w.latenciesMs.begin(), w.latenciesMs.end());
        errors += w.errors;
        if (!w.firstError.empty())
            std::fprintf(stderr, "%s: %s\n", mode.c_str(), w.firstError.c_str());
    }
    std::sort(all.begin(), all.end());
    auto pct = [&](double p) {
        return all.empty() ? 0.0 : all[static_cast<size_t>(p * (all.size() - 1))];
    };
    std::printf(
        "%s connections=%d requests=%zu seconds=%.2f rps=%.0f p50_ms=%.2f p99_ms=%.2f errors=%ld\n",
        mode.c_str(), connections, all.size(), elapsed, all.size() / elapsed, pct(0.5), pct(0.99),
        errors);
    return errors == 0 ? 0 : 1;
}
