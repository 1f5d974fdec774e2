// The server against a PostgreSQL that stops answering or restarts under it.
// Each test runs its own throwaway cluster (the other suites keep theirs), on
// loopback at a free port, and always lets a stopped one go on before it ends.
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <future>
#include <sstream>
#include <string>
#include <vector>

#include "ServerProcess.h"

namespace {

using namespace std::chrono;
using graz::testing::Account;
using graz::testing::ApiClient;
using graz::testing::ServerProcess;

std::vector<pid_t> childrenOf(pid_t parent) {
    std::vector<pid_t> found;
    for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
        const std::string name = entry.path().filename();
        if (name.find_first_not_of("0123456789") != std::string::npos) continue;
        std::ifstream stat(entry.path() / "stat");
        std::string line;
        std::getline(stat, line);
        // pid (comm) state ppid ...; comm may hold spaces, so read after ')'.
        auto close = line.rfind(')');
        if (close == std::string::npos) continue;
        std::istringstream rest(line.substr(close + 1));
        std::string state;
        pid_t ppid = 0;
        rest >> state >> ppid;
        if (ppid == parent) found.push_back(std::stoi(name));
    }
    return found;
}

class DatabaseFaultsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        char pattern[] = "/tmp/graz-pg-faults-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir_ = pattern;
        port_ = graz::testing::freeLoopbackPort();
        ASSERT_GT(port_, 0);
        ASSERT_EQ(cluster("start"), 0) << "the throwaway cluster did not start";
        graz::testing::ServerOptions o;
        o.store = "postgres";
        o.postgres = "postgresql://postgres@127.0.0.1:" + std::to_string(port_) + "/postgres";
        o.extraArgs.insert(o.extraArgs.end(), {"--db-timeout-seconds", std::to_string(kDeadline),
                                               "--threads", "4", "--db-connections", "6"});
        server_ = std::make_unique<ServerProcess>(o);
        ASSERT_TRUE(server_->start()) << server_->logText();
    }
    void TearDown() override {
        thaw();
        server_.reset();
        cluster("stop");
    }

    int cluster(const std::string& command) {
        std::string line = "bash " GRAZ_PG_SCRIPT " " + command + " " + dir_ + " " +
                           std::to_string(port_) + " >/dev/null";
        return std::system(line.c_str());
    }

    // Stops the postmaster first (so it starts no new backend), then every
    // process it started.
    void freeze() {
        std::ifstream pidFile(dir_ + "/data/postmaster.pid");
        pid_t postmaster = 0;
        ASSERT_TRUE(pidFile >> postmaster);
        ASSERT_EQ(::kill(postmaster, SIGSTOP), 0);
        frozen_.push_back(postmaster);
        for (pid_t child : childrenOf(postmaster))
            if (::kill(child, SIGSTOP) == 0) frozen_.push_back(child);
    }
    void thaw() {
        for (pid_t pid : frozen_) ::kill(pid, SIGCONT);
        frozen_.clear();
    }

    // Polls until a request is answered 200, for at most `limit`.
    bool answersAgainWithin(seconds limit, const Account& account) {
        ApiClient api(*server_);
        for (auto end = steady_clock::now() + limit; steady_clock::now() < end;) {
            if (auto r = api.get("app/present", &account); r && r->status == 200) return true;
            std::this_thread::sleep_for(milliseconds(100));
        }
        return false;
    }

    static constexpr int kDeadline = 2;
    std::string dir_;
    int port_ = 0;
    std::unique_ptr<ServerProcess> server_;
    std::vector<pid_t> frozen_;
};

TEST_F(DatabaseFaultsTest, AStoppedDatabaseGives503WithinTheDeadlineAndWorkResumesAfter) {
    auto account = ApiClient(*server_).createUser();
    ASSERT_TRUE(account);
    ASSERT_NO_FATAL_FAILURE(freeze());
    // Parallel clients, reads and writes: each answered 503 in time.
    struct Seen {
        int status = 0;
        std::string retryAfter;
        double seconds = 0;
    };
    std::vector<std::future<std::vector<Seen>>> clients;
    clients.reserve(6);
    for (int c = 0; c < 6; ++c)
        clients.push_back(std::async(std::launch::async, [&, c] {
            ApiClient api(*server_);
            std::vector<Seen> seen;
            for (int i = 0; i < 3; ++i) {
                auto started = steady_clock::now();
                auto r = (c + i) % 2 ? api.get("app/present", &*account)
                                     : api.post("account/user", nullptr, {{"lang", "en"}});
                seen.push_back({r ? r->status : -1, r ? r->get_header_value("Retry-After") : "",
                                duration<double>(steady_clock::now() - started).count()});
            }
            return seen;
        }));
    for (auto& client : clients)
        for (const Seen& s : client.get()) {
            EXPECT_EQ(s.status, 503);
            EXPECT_EQ(s.retryAfter, std::to_string(kDeadline));
            EXPECT_LT(s.seconds, kDeadline + 4.0) << "the deadline plus a margin";
        }
    thaw();
    EXPECT_TRUE(answersAgainWithin(seconds(15), *account)) << server_->logText();
    ApiClient api(*server_);
    for (int i = 0; i < 5; ++i) {
        auto r = api.post("account/user", nullptr, {{"lang", "en"}});
        EXPECT_TRUE(r && r->status == 200) << i;
    }
}

TEST_F(DatabaseFaultsTest, AfterADatabaseRestartTheFirstRequestsSucceed) {
    ApiClient api(*server_);
    auto account = api.createUser();
    ASSERT_TRUE(account);
    // Every pooled connection in use once, so all of them die in the restart.
    std::vector<std::future<bool>> warm;
    warm.reserve(6);
    for (int c = 0; c < 6; ++c)
        warm.push_back(std::async(std::launch::async, [&] {
            ApiClient own(*server_);
            bool ok = true;
            for (int i = 0; i < 5; ++i) ok = ok && own.createUser().has_value();
            return ok;
        }));
    for (auto& w : warm) EXPECT_TRUE(w.get());
    ASSERT_EQ(cluster("restart"), 0);
    for (int i = 0; i < 8; ++i) {
        auto read = api.get("app/present", &*account);
        EXPECT_TRUE(read && read->status == 200) << i << ": " << (read ? read->body : "no answer");
        auto write = api.post("account/user", nullptr, {{"lang", "en"}});
        EXPECT_TRUE(write && write->status == 200) << i;
    }
}

}  // namespace
