// Kill the server with SIGKILL at random moments in a stream of stores and
// claims, restart it, and check that nothing it answered 200 was lost, no
// claim was recorded twice and the database is sound. Bounded: a fixed
// number of rounds of at most a few hundred milliseconds each, on loopback.
#include <atomic>
#include <iostream>
#include <optional>
#include <random>
#include <set>
#include <thread>

#include "SampleSave.h"
#include "ServerTestBase.h"

namespace graz::server::test {
namespace {

using graz::testing::Account;
using graz::testing::ApiClient;
using graz::testing::parseJson;

constexpr int kStreams = 4;
constexpr int kPresentsPerRound = 40;

struct Stream {
    Account account;
    std::string answeredData, password;  // the last store answered 200
    bool storeInFlight = false;
    std::set<std::int64_t> answeredClaims;
    std::optional<std::int64_t> claimInFlight;
    std::vector<std::int64_t> openPresents;
    int sequence = 0;
};

// Runs stores and claims until a request fails (the server was killed).
void drive(graz::testing::ServerProcess& server, Stream& s, int index, std::atomic<int>& requests) {
    ApiClient api(server);
    size_t nextPresent = 0;
    for (;; ++s.sequence) {
        ++requests;
        if (s.sequence % 2 == 0) {
            std::string data = graz::testing::sampleSave(s.sequence, index + 1);
            s.storeInFlight = true;
            auto res = api.post("account/data/store", &s.account, {{"data", data}});
            if (!res || res->status != 200) return;
            s.storeInFlight = false;
            s.answeredData = data;
            s.password = parseJson(res->body).get("user").get("password").to_str();
        } else {
            if (nextPresent >= s.openPresents.size()) continue;
            std::int64_t id = s.openPresents[nextPresent++];
            s.claimInFlight = id;
            auto res = api.post("app/present", &s.account, {{"present_id", std::to_string(id)}});
            if (!res || res->status != 200) return;
            s.claimInFlight.reset();
            s.answeredClaims.insert(id);
        }
    }
}

class SoakTest : public ServerTest {};

TEST_P(SoakTest, AnsweredWritesSurviveSigkill) {
    const int rounds = db_.isPostgres() ? 10 : 20;
    std::mt19937 rng(20261223);  // fixed, so a failing run can be repeated
    std::uniform_int_distribution<int> killAfterMs(20, 250);

    std::vector<Stream> streams(kStreams);
    {
        ApiClient api(*server_);
        for (auto& s : streams) {
            auto a = api.createUser();
            ASSERT_TRUE(a);
            s.account = *a;
        }
    }
    server_->kill();

    std::atomic<int> requests{0};
    for (int round = 0; round < rounds; ++round) {
        {
            auto store = openStore();
            ASSERT_TRUE(store);
            for (auto& s : streams) {
                for (int i = 0; i < kPresentsPerRound; ++i)
                    ASSERT_EQ(store->grantPresent(s.account.userId, 1, 1, round), Result::Ok);
                std::vector<PresentRow> rows;
                ASSERT_EQ(store->unclaimedPresents(s.account.userId, &rows), Result::Ok);
                s.openPresents.clear();
                for (const auto& r : rows) s.openPresents.push_back(r.id);
            }
        }
        ASSERT_TRUE(server_->start()) << server_->logText();
        std::vector<std::thread> threads;
        threads.reserve(kStreams);
        for (int i = 0; i < kStreams; ++i)
            threads.emplace_back([&, i] { drive(*server_, streams[i], i, requests); });
        std::this_thread::sleep_for(std::chrono::milliseconds(killAfterMs(rng)));
        server_->kill();
        for (auto& t : threads) t.join();

        auto store = openStore();
        ASSERT_TRUE(store);
        ASSERT_EQ(store->database().integrityProblems(), "") << "round " << round;
        for (auto& s : streams) {
            std::vector<PresentRow> all;
            ASSERT_EQ(store->allPresents(s.account.userId, &all), Result::Ok);
            std::set<std::int64_t> claimed;
            for (const auto& p : all)
                if (p.claimed) claimed.insert(p.id);
            for (std::int64_t id : s.answeredClaims)
                EXPECT_TRUE(claimed.count(id)) << "answered claim lost, round " << round;
            for (std::int64_t id : claimed)
                EXPECT_TRUE(s.answeredClaims.count(id) || s.claimInFlight == id)
                    << "claim recorded that was never made, round " << round;
            if (s.claimInFlight && claimed.count(*s.claimInFlight))
                s.answeredClaims.insert(*s.claimInFlight);
            s.claimInFlight.reset();
        }
        store.reset();

        // Every answered store can be restored, unless a later one committed
        // without its answer reaching us (which replaced the password).
        ASSERT_TRUE(server_->start()) << server_->logText();
        ApiClient api(*server_);
        for (auto& s : streams) {
            if (s.password.empty()) continue;
            auto device = api.createUser();
            ASSERT_TRUE(device);
            auto res = api.post("account/data/restore", &*device,
                                {{"user_id", s.account.userId}, {"password", s.password}});
            ASSERT_TRUE(res);
            if (res->status == 200) {
                EXPECT_EQ(parseJson(res->body).get("data").serialize(), s.answeredData)
                    << "round " << round;
                s.account.token = parseJson(res->body).get("user").get("token").to_str();
            } else {
                EXPECT_EQ(res->status, 401);
                EXPECT_TRUE(s.storeInFlight) << "answered store lost, round " << round;
            }
            s.password.clear();
            s.storeInFlight = false;
        }
        server_->kill();
    }
    std::cout << "soak: " << rounds << " rounds, " << requests << " requests\n";
    RecordProperty("requests", requests.load());
}

INSTANTIATE_TEST_SUITE_P(Backends, SoakTest, kBackends,
                         [](const auto& info) { return info.param; });

}  // namespace
}  // namespace graz::server::test
