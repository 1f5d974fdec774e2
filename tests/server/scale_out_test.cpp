// Three server processes on one PostgreSQL behind nginx configured from
// deploy/, as an operator runs them: mixed traffic over TLS while one process
// is stopped with SIGTERM and another killed with SIGKILL. Every answered
// write must be in the store, and the stopped process must cost no client an
// error. On 127.0.0.1 only, about ten seconds.
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <atomic>
#include <cstdio>
#include <map>
#include <mutex>
#include <thread>

#include "SampleSave.h"
#include "ServerTestBase.h"

namespace graz::server::test {
namespace {

using graz::testing::Account;
using graz::testing::formEncode;
using graz::testing::parseJson;
using graz::testing::ServerOptions;
using graz::testing::ServerProcess;

bool run(const std::string& command) {
    return std::system(command.c_str()) == 0;
}

// nginx for the length of the test, stopped by its pid file.
class Nginx {
  public:
    explicit Nginx(std::string dir) : dir_(std::move(dir)) {}
    ~Nginx() { stop(); }
    // Needs the pid file: call it before the folder goes.
    void stop() {
        if (!dir_.empty()) run("bash " GRAZ_NGINX_TRIAL " stop " + dir_);
        dir_.clear();
    }
    bool start(int httpsPort, const std::string& certDir, const std::vector<int>& upstreams) {
        std::string command = "bash " GRAZ_NGINX_TRIAL " start " + dir_ + " " +
                              std::to_string(httpsPort) + " " +
                              std::to_string(graz::testing::freeLoopbackPort()) + " " + certDir;
        for (int p : upstreams) command += " " + std::to_string(p);
        return run(command + " >/dev/null");
    }

  private:
    std::string dir_;
};

enum Phase { AllUp, OneDraining, OneKilled, kPhases };

struct Outcome {
    std::atomic<int> answered[kPhases] = {}, failedReads[kPhases] = {}, failedWrites[kPhases] = {};
    std::mutex mutex;
    std::vector<std::string> failures;  // phase and what the client saw
    std::vector<std::string> accounts;  // answered account creations
    // Accounts whose every store was answered, with the last password given.
    std::map<std::string, std::string> lastPassword;
};

class Player {
  public:
    Player(int port, const std::string& cert, const std::atomic<int>& phase, Outcome& out)
        : client_("127.0.0.1", port), phase_(phase), out_(out) {
        client_.set_ca_cert_path(cert.c_str());
        client_.enable_server_certificate_verification(true);
        client_.set_keep_alive(true);
        client_.set_read_timeout(20, 0);
    }

    void step(int i) {
        if (!account_) return createAccount();
        if (i % 4 == 2) return store();
        read(i % 4 == 3 ? "/app/invitation" : "/app/present");
    }

  private:
    httplib::Headers headers() const {
        httplib::Headers h = {{"APIKEY", ServerOptions().apiKey}, {"APPID", "Grazmoor"}};
        if (account_) {
            h.emplace("USERID", account_->userId);
            h.emplace("TOKEN", account_->token);
        }
        return h;
    }

    bool answered(const httplib::Result& res, bool write, const char* what) {
        int phase = phase_.load();
        if (res && res->status == 200) {
            ++out_.answered[phase];
            return true;
        }
        ++(write ? out_.failedWrites : out_.failedReads)[phase];
        std::lock_guard lock(out_.mutex);
        out_.failures.push_back(
            "phase " + std::to_string(phase) + " " + what + ": " +
            (res ? std::to_string(res->status) : httplib::to_string(res.error())));
        return false;
    }

    void createAccount() {
        auto res = client_.Post("/account/user", headers(), "lang=en",
                                "application/x-www-form-urlencoded");
        if (!answered(res, true, "POST account/user")) return;
        picojson::value user = parseJson(res->body).get("user");
        account_ = Account{user.get("user_id").to_str(), user.get("token").to_str()};
        std::lock_guard lock(out_.mutex);
        out_.accounts.push_back(account_->userId);
    }

    void store() {
        auto res = client_.Post("/account/data/store", headers(),
                                formEncode({{"data", graz::testing::sampleSave()}}),
                                "application/x-www-form-urlencoded");
        bool ok = answered(res, true, "POST account/data/store");
        std::lock_guard lock(out_.mutex);
        if (ok) {
            out_.lastPassword[account_->userId] =
                parseJson(res->body).get("user").get("password").to_str();
            return;
        }
        // It may have been kept all the same: which password holds is not
        // known, so this account is left out of the check and a new one made.
        out_.lastPassword.erase(account_->userId);
        account_.reset();
    }

    void read(const char* path) { answered(client_.Get(path, headers()), false, path); }

    httplib::SSLClient client_;
    const std::atomic<int>& phase_;
    Outcome& out_;
    std::optional<Account> account_;
};

TEST(ScaleOut, ThreeProcessesBehindNginxLoseNoAnsweredWriteWhenOneStopsAndOneDies) {
    if (!run("command -v nginx >/dev/null 2>&1"))
        GTEST_SKIP() << "nginx is not installed: install the Debian package nginx "
                        "(scripts/setup.sh does)";
    TestStore db("postgres");
    GRAZ_SKIP_UNLESS_AVAILABLE(db);
    ServerOptions options = optionsFor(db);
    for (const char* flag : {"--trusted-proxies", "127.0.0.1", "--keep-alive-seconds", "10",
                             "--drain-seconds", "15", "--db-connections", "6", "--threads", "4"})
        options.extraArgs.push_back(flag);
    std::vector<std::unique_ptr<ServerProcess>> servers;
    servers.reserve(3);
    for (int i = 0; i < 3; ++i) servers.push_back(std::make_unique<ServerProcess>(options));
    {
        // All at once, as a deployment starts them: the schema is made once.
        std::vector<std::thread> starting;
        starting.reserve(servers.size());
        std::atomic<int> started{0};
        for (auto& s : servers) starting.emplace_back([&] { started += s->start(); });
        for (auto& t : starting) t.join();
        ASSERT_EQ(started.load(), 3) << servers[0]->logText() << servers[1]->logText();
    }
    char pattern[] = "/tmp/graz-scale-out-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    std::string dir = pattern, cert = dir + "/tls";
    ASSERT_TRUE(run("bash " GRAZ_MAKE_TEST_CERT " " + cert + " >/dev/null"));
    Nginx nginx(dir + "/nginx");
    int port = graz::testing::freeLoopbackPort();
    ASSERT_TRUE(
        nginx.start(port, cert, {servers[0]->port(), servers[1]->port(), servers[2]->port()}));

    constexpr int kPlayers = 6;
    std::atomic<int> phase{AllUp};
    std::atomic<bool> done{false};
    Outcome out;
    std::vector<std::thread> players;
    players.reserve(kPlayers);
    for (int p = 0; p < kPlayers; ++p)
        players.emplace_back([&] {
            Player player(port, cert + "/server.crt", phase, out);
            for (int i = 0; !done; ++i) player.step(i);
        });
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    // Each phase begins before its signal, so that no answer the signal
    // caused is counted in the phase before.
    phase = OneDraining;
    servers[0]->signal(SIGTERM);
    std::this_thread::sleep_for(std::chrono::milliseconds(2500));
    phase = OneKilled;
    servers[1]->kill();
    std::this_thread::sleep_for(std::chrono::milliseconds(2000));
    done = true;
    for (auto& t : players) t.join();
    EXPECT_TRUE(servers[0]->waitForExit()) << servers[0]->logText();

    std::string failures;
    for (const auto& f : out.failures) failures += f + "\n";
    std::printf(
        "scale-out: answered %d / %d / %d (all up / one stopping / one killed); "
        "failed writes when killed %d\n",
        out.answered[AllUp].load(), out.answered[OneDraining].load(),
        out.answered[OneKilled].load(), out.failedWrites[OneKilled].load());
    for (int p : {AllUp, OneDraining}) {
        EXPECT_EQ(out.failedReads[p] + out.failedWrites[p], 0) << "phase " << p << "\n" << failures;
        EXPECT_GT(out.answered[p].load(), 0);
    }
    // A read cut by the kill is sent to another process; only a write the
    // killed one had received can fail (nginx never sends a POST twice).
    EXPECT_EQ(out.failedReads[OneKilled].load(), 0) << failures;
    EXPECT_GT(out.answered[OneKilled].load(), 0);

    std::unique_ptr<Store> store = db.open(2);
    ASSERT_TRUE(store);
    for (const std::string& id : out.accounts) {
        Credentials c;
        EXPECT_EQ(store->credentials(id, &c), Result::Ok) << id;
    }
    ASSERT_FALSE(out.lastPassword.empty());
    httplib::SSLClient check("127.0.0.1", port);
    check.set_ca_cert_path((cert + "/server.crt").c_str());
    check.enable_server_certificate_verification(true);
    httplib::Headers game = {{"APIKEY", options.apiKey}, {"APPID", "Grazmoor"}};
    auto device = check.Post("/account/user", game, "lang=en", "application/x-www-form-urlencoded");
    ASSERT_TRUE(device && device->status == 200);
    picojson::value user = parseJson(device->body).get("user");
    game.emplace("USERID", user.get("user_id").to_str());
    game.emplace("TOKEN", user.get("token").to_str());
    for (const auto& [id, password] : out.lastPassword) {
        auto res = check.Post("/account/data/restore", game,
                              formEncode({{"user_id", id}, {"password", password}}),
                              "application/x-www-form-urlencoded");
        ASSERT_TRUE(res) << id;
        EXPECT_EQ(res->status, 200) << id << " " << res->body;
        EXPECT_EQ(parseJson(res->body).get("user").get("user_id").to_str(), id);
    }
    nginx.stop();
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace graz::server::test
