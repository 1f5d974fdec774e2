// The store's rules, run against SQLite and PostgreSQL alike.
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <thread>
#include <vector>

#include "FailureLimiter.h"
#include "TestStores.h"

namespace graz::server::test {
namespace {

class StoreTest : public ::testing::TestWithParam<std::string> {
  protected:
    void SetUp() override {
        GRAZ_SKIP_UNLESS_AVAILABLE(db_);
        store_ = db_.open(16);
        ASSERT_TRUE(store_);
        for (const char* id : {"ALICE222", "BOB22222", "CAROL222"})
            ASSERT_EQ(store_->createAccount(id, std::string("hash-") + id, "en", 100), Result::Ok);
    }

    std::vector<PresentRow> openPresents(const std::string& user) {
        std::vector<PresentRow> rows;
        EXPECT_EQ(store_->unclaimedPresents(user, &rows), Result::Ok);
        return rows;
    }

    OfferRow offer(const std::string& key, std::int64_t num) {
        return {0, num, 1, key, "名前", "pkg." + key, "id" + key, key + "://", "http://x/i.png"};
    }

    TestStore db_{GetParam()};
    std::unique_ptr<Store> store_;
};

TEST_P(StoreTest, AccountIdsAreUniqueAndCredentialsSurviveReopening) {
    EXPECT_EQ(store_->createAccount("ALICE222", "other", "ja", 5), Result::AlreadyDone);
    store_.reset();
    store_ = db_.open();
    Credentials c;
    ASSERT_EQ(store_->credentials("ALICE222", &c), Result::Ok);
    EXPECT_EQ(c.tokenHash, "hash-ALICE222");
    EXPECT_EQ(store_->credentials("NOBODY22", &c), Result::NotFound);
}

TEST_P(StoreTest, PresentIsClaimedOnceAndOnlyByItsOwner) {
    ASSERT_EQ(store_->grantPresent("ALICE222", 1, 5, 200), Result::Ok);
    EXPECT_EQ(store_->grantPresent("NOBODY22", 1, 5, 200), Result::NotFound);
    auto rows = openPresents("ALICE222");
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].num, 5);

    Reward reward;
    EXPECT_EQ(store_->claimPresent("BOB22222", rows[0].id, 300, &reward), Result::NotFound);
    EXPECT_EQ(store_->claimPresent("ALICE222", rows[0].id, 300, &reward), Result::Ok);
    EXPECT_EQ(reward.num, 5);
    Reward again;
    EXPECT_EQ(store_->claimPresent("ALICE222", rows[0].id, 301, &again), Result::AlreadyDone);
    EXPECT_EQ(again.num, 5) << "a repeated claim names the same reward";
    EXPECT_EQ(again.presentType, 1);
    EXPECT_EQ(store_->claimPresent("ALICE222", rows[0].id + 100, 301, &reward), Result::NotFound);
    EXPECT_TRUE(openPresents("ALICE222").empty());

    std::vector<PresentRow> all;
    ASSERT_EQ(store_->allPresents("ALICE222", &all), Result::Ok);
    ASSERT_EQ(all.size(), 1u);
    EXPECT_TRUE(all[0].claimed);
}

TEST_P(StoreTest, PresentToEveryoneReachesEachAccountOnce) {
    std::int64_t granted = 0;
    ASSERT_EQ(store_->grantPresentToAll(2, 30, 200, &granted), Result::Ok);
    EXPECT_EQ(granted, 3);
    for (const char* id : {"ALICE222", "BOB22222", "CAROL222"}) {
        auto rows = openPresents(id);
        ASSERT_EQ(rows.size(), 1u) << id;
        EXPECT_EQ(rows[0].presentType, 2);
        EXPECT_EQ(rows[0].num, 30);
    }
}

TEST_P(StoreTest, InvitationRules) {
    EXPECT_EQ(store_->enterInvitation("BOB22222", "BOB22222", 1, 10, "", 1), Result::Invalid);
    EXPECT_EQ(store_->enterInvitation("BOB22222", "NOBODY22", 1, 10, "", 1), Result::NotFound);
    EXPECT_EQ(store_->enterInvitation("BOB22222", "ALICE222", 1, 10, "i.png", 1), Result::Ok);
    EXPECT_EQ(store_->enterInvitation("BOB22222", "ALICE222", 1, 10, "i.png", 2),
              Result::AlreadyDone);
    EXPECT_EQ(store_->enterInvitation("BOB22222", "CAROL222", 1, 10, "", 1), Result::Conflict);
    EXPECT_EQ(store_->enterInvitation("CAROL222", "ALICE222", 1, 10, "", 1), Result::Ok);

    std::vector<InvitationRow> rows;
    ASSERT_EQ(store_->unclaimedInvitations("ALICE222", &rows), Result::Ok);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].inviteeId, "BOB22222");
    EXPECT_EQ(rows[0].icon, "i.png");

    Reward reward;
    EXPECT_EQ(store_->claimInvitation("ALICE222", "BOB22222", 2, &reward), Result::Ok);
    EXPECT_EQ(reward.num, 10);
    EXPECT_EQ(store_->claimInvitation("ALICE222", "BOB22222", 3, &reward), Result::AlreadyDone);
    EXPECT_EQ(store_->claimInvitation("CAROL222", "BOB22222", 3, &reward), Result::NotFound);
    ASSERT_EQ(store_->unclaimedInvitations("ALICE222", &rows), Result::Ok);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].inviteeId, "CAROL222");
}

TEST_P(StoreTest, OffersAreChangedInPlaceAndClaimedPerUser) {
    ASSERT_EQ(store_->putOffer(offer("appone", 5)), Result::Ok);
    ASSERT_EQ(store_->putOffer(offer("appone", 8)), Result::Ok);
    Reward reward;
    EXPECT_EQ(store_->claimOffer("ALICE222", "appone", 1, &reward), Result::Ok);
    EXPECT_EQ(reward.num, 8);
    EXPECT_EQ(store_->claimOffer("ALICE222", "appone", 2, &reward), Result::AlreadyDone);
    EXPECT_EQ(store_->claimOffer("ALICE222", "unknown", 2, &reward), Result::NotFound);

    std::vector<OfferRow> rows;
    ASSERT_EQ(store_->offersFor("ALICE222", &rows), Result::Ok);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].num, 8);
    EXPECT_EQ(rows[0].appNameJa, "名前");
    EXPECT_TRUE(rows[0].claimed);
    ASSERT_EQ(store_->offersFor("BOB22222", &rows), Result::Ok);
    EXPECT_FALSE(rows[0].claimed);

    OfferRow withdrawn = offer("appone", 8);
    withdrawn.active = false;
    ASSERT_EQ(store_->putOffer(withdrawn), Result::Ok);
    EXPECT_EQ(store_->claimOffer("BOB22222", "appone", 3, &reward), Result::NotFound);
}

// Each kind of claim, fired from many threads at once, succeeds exactly once.
TEST_P(StoreTest, ParallelClaimsSucceedExactlyOnce) {
    ASSERT_EQ(store_->grantPresent("ALICE222", 1, 5, 1), Result::Ok);
    std::int64_t presentId = openPresents("ALICE222").at(0).id;
    ASSERT_EQ(store_->putOffer(offer("appone", 5)), Result::Ok);
    ASSERT_EQ(store_->enterInvitation("BOB22222", "ALICE222", 1, 10, "", 1), Result::Ok);

    thread_local Reward reward;
    const std::vector<std::pair<const char*, std::function<Result()>>> claims = {
        {"present", [&] { return store_->claimPresent("ALICE222", presentId, 2, &reward); }},
        {"offer", [&] { return store_->claimOffer("ALICE222", "appone", 2, &reward); }},
        {"invitation", [&] { return store_->claimInvitation("ALICE222", "BOB22222", 2, &reward); }},
        {"invitation entry",
         [&] { return store_->enterInvitation("CAROL222", "ALICE222", 1, 1, "", 2); }},
    };
    for (const auto& [kind, claimOnce] : claims) {
        std::atomic<int> ok{0}, refused{0}, other{0};
        std::vector<std::thread> threads;
        threads.reserve(50);
        for (int i = 0; i < 50; ++i)
            threads.emplace_back([&, fn = claimOnce] {
                Result r = fn();
                (r == Result::Ok ? ok : r == Result::AlreadyDone ? refused : other)++;
            });
        for (auto& t : threads) t.join();
        EXPECT_EQ(ok, 1) << kind;
        EXPECT_EQ(refused, 49) << kind;
        EXPECT_EQ(other, 0) << kind;
    }
}

TEST_P(StoreTest, KeepsTheLastSavesAndRestoresInTwoSteps) {
    for (int i = 1; i <= 7; ++i)
        ASSERT_EQ(store_->storeSave("ALICE222", "{\"n\":" + std::to_string(i) + "}",
                                    "pw" + std::to_string(i), 5, 1000 + i),
                  Result::Ok);
    std::vector<SaveRow> saves;
    ASSERT_EQ(store_->saves("ALICE222", &saves), Result::Ok);
    ASSERT_EQ(saves.size(), 5u);
    EXPECT_EQ(saves.front().createdAt, 1007);
    EXPECT_EQ(saves.back().createdAt, 1003);

    PasswordRecord pw;
    ASSERT_EQ(store_->password("ALICE222", &pw), Result::Ok);
    EXPECT_EQ(pw.hash, "pw7");
    EXPECT_EQ(pw.issuedAt, 1007);

    PendingRestore stale{"pw6", "salt", "sealed", "newtoken", "", 2000};
    EXPECT_EQ(store_->beginRestore("ALICE222", &stale), Result::NotFound);
    PendingRestore pending{"pw7", "salt", "sealed", "newtoken", "", 2000};
    ASSERT_EQ(store_->beginRestore("ALICE222", &pending), Result::Ok);
    EXPECT_EQ(pending.data, "{\"n\":7}");
    PendingRestore second{"pw7", "salt2", "sealed2", "other", "", 2001};
    EXPECT_EQ(store_->beginRestore("ALICE222", &second), Result::AlreadyDone);

    // Until it is finished the old token and the password stay.
    Credentials c;
    ASSERT_EQ(store_->credentials("ALICE222", &c), Result::Ok);
    EXPECT_EQ(c.tokenHash, "hash-ALICE222");
    EXPECT_EQ(c.pendingTokenHash, "newtoken");
    EXPECT_EQ(c.pendingSince, 2000);
    PendingRestore kept;
    ASSERT_EQ(store_->pendingRestore("ALICE222", &kept), Result::Ok);
    EXPECT_EQ(kept.sealedToken, "sealed");
    EXPECT_EQ(kept.data, "{\"n\":7}");
    ASSERT_EQ(store_->password("ALICE222", &pw), Result::Ok);

    ASSERT_EQ(store_->finishRestore("ALICE222", "newtoken", true), Result::Ok);
    ASSERT_EQ(store_->finishRestore("ALICE222", "newtoken", true), Result::Ok);  // once is enough
    ASSERT_EQ(store_->credentials("ALICE222", &c), Result::Ok);
    EXPECT_EQ(c.tokenHash, "newtoken");
    EXPECT_EQ(c.pendingTokenHash, "");
    EXPECT_EQ(store_->password("ALICE222", &pw), Result::NotFound);
    EXPECT_EQ(store_->pendingRestore("ALICE222", &kept), Result::NotFound);
}

TEST_P(StoreTest, ANewSaveRetiresARestorePendingWithTheEarlierPassword) {
    ASSERT_EQ(store_->storeSave("ALICE222", "{\"n\":1}", "pw1", 5, 1), Result::Ok);
    PendingRestore pending{"pw1", "salt", "sealed", "newtoken", "", 2};
    ASSERT_EQ(store_->beginRestore("ALICE222", &pending), Result::Ok);
    ASSERT_EQ(store_->storeSave("ALICE222", "{\"n\":2}", "pw2", 5, 3), Result::Ok);
    PendingRestore gone;
    EXPECT_EQ(store_->pendingRestore("ALICE222", &gone), Result::NotFound);
    // Its token can no longer become the account's; the new password stays.
    Credentials c;
    ASSERT_EQ(store_->credentials("ALICE222", &c), Result::Ok);
    EXPECT_EQ(c.pendingTokenHash, "");
    ASSERT_EQ(store_->finishRestore("ALICE222", "newtoken", true), Result::Ok);
    ASSERT_EQ(store_->credentials("ALICE222", &c), Result::Ok);
    EXPECT_NE(c.tokenHash, "newtoken");
    PasswordRecord pw;
    ASSERT_EQ(store_->password("ALICE222", &pw), Result::Ok);
    EXPECT_EQ(pw.hash, "pw2");
}

TEST_P(StoreTest, AttemptCountersAreCountedOneAfterTheOtherAcrossConnections) {
    // Fifty parallel attempts, each admitted only while fewer than 20 were;
    // every one, refused or not, is counted under "k".
    auto upTo20 = [](std::vector<AttemptCounter>& c) {
        ++c[1].count;
        if (c[0].count >= 20) return false;
        ++c[0].count;
        return true;
    };
    std::atomic<int> admittedCount{0};
    std::vector<std::thread> threads;
    threads.reserve(50);
    for (int i = 0; i < 50; ++i)
        threads.emplace_back([&] {
            bool admitted = false;
            ASSERT_EQ(store_->countAttempt({"a", "k"}, 10, upTo20, &admitted), Result::Ok);
            if (admitted) ++admittedCount;
        });
    for (auto& t : threads) t.join();
    EXPECT_EQ(admittedCount, 20);

    std::vector<std::int64_t> seen;
    auto look = [&](std::vector<AttemptCounter>& c) {
        for (const AttemptCounter& one : c) seen.push_back(one.count);
        return false;
    };
    bool admitted = true;
    ASSERT_EQ(store_->countAttempt({"k", "a", "new"}, 11, look, &admitted), Result::Ok);
    EXPECT_FALSE(admitted);
    EXPECT_EQ(seen, (std::vector<std::int64_t>{50, 20, 0}));
}

TEST_P(StoreTest, LimiterLocksAKeyOutUntilItsWindowEndsOrSlowsItDown) {
    FailureLimiter limiter(*store_);
    long long wait = 0;
    const LimitRule lockOut{3, 60, 0};
    auto admitted = [&](const std::string& key, const LimitRule& rule, std::int64_t at) {
        return limiter.admit({{key, rule}}, at, &wait) == FailureLimiter::Verdict::Admitted;
    };
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(admitted("k", lockOut, 1000 + i));
    EXPECT_FALSE(admitted("k", lockOut, 1010));
    EXPECT_EQ(wait, 50);
    EXPECT_TRUE(admitted("other", lockOut, 1010));
    EXPECT_TRUE(admitted("k", lockOut, 1060));  // a new window
    limiter.clear("k");
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(admitted("k", lockOut, 1061));
    // Forgiven attempts were successes: only failures use the allowance up.
    for (int i = 0; i < 10; ++i) {
        EXPECT_TRUE(admitted("ok", lockOut, 1000));
        limiter.forgive("ok");
    }

    const LimitRule slowDown{2, 900, 8};
    std::int64_t t = 5000;
    EXPECT_TRUE(admitted("id", slowDown, t));
    EXPECT_TRUE(admitted("id", slowDown, t));
    std::vector<long long> waits;
    for (int i = 0; i < 6; ++i) {
        EXPECT_TRUE(admitted("id", slowDown, t));
        EXPECT_FALSE(admitted("id", slowDown, t));
        waits.push_back(wait);
        t += wait;
    }
    EXPECT_EQ(waits, (std::vector<long long>{1, 2, 4, 8, 8, 8}));
    EXPECT_TRUE(admitted("id", slowDown, t + 900)) << "quiet for a window: free again";
    EXPECT_TRUE(admitted("id", slowDown, t + 900));
}

TEST_P(StoreTest, RollbackMakesAnEarlierSaveTheOneRestored) {
    ASSERT_EQ(store_->storeSave("ALICE222", "{\"n\":1}", "pw1", 5, 1), Result::Ok);
    ASSERT_EQ(store_->storeSave("ALICE222", "{\"n\":2}", "pw2", 5, 2), Result::Ok);
    std::vector<SaveRow> saves;
    ASSERT_EQ(store_->saves("ALICE222", &saves), Result::Ok);
    std::int64_t first = saves.back().id;
    EXPECT_EQ(store_->rollbackSave("BOB22222", first, 5, 3), Result::NotFound);
    ASSERT_EQ(store_->rollbackSave("ALICE222", first, 5, 3), Result::Ok);

    PendingRestore pending{"pw2", "salt", "sealed", "t", "", 4};
    ASSERT_EQ(store_->beginRestore("ALICE222", &pending), Result::Ok);
    EXPECT_EQ(pending.data, "{\"n\":1}");
}

TEST_P(StoreTest, DatabasePassesItsIntegrityCheck) {
    ASSERT_EQ(store_->grantPresent("ALICE222", 1, 5, 1), Result::Ok);
    EXPECT_EQ(store_->database().integrityProblems(), "");
}

INSTANTIATE_TEST_SUITE_P(Backends, StoreTest, kBackends,
                         [](const auto& info) { return info.param; });

}  // namespace
}  // namespace graz::server::test
