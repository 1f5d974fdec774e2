// The API's answers and refusals, driven in-process on both stores with a
// clock the test moves.
#include <gtest/gtest.h>
#include <picojson.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "ApiService.h"
#include "FormDecoder.h"
#include "SampleSave.h"
#include "TestStores.h"

namespace graz::server::test {
namespace {

using Fields = std::vector<std::pair<std::string, std::string>>;

struct Account {
    std::string userId, token;
};

picojson::value json(const std::string& text) {
    picojson::value v;
    picojson::parse(v, text);
    return v;
}

std::string detail(const ApiResponse& r) {
    auto d = json(r.body).get("detail");
    return d.is<std::string>() ? d.get<std::string>() : "";
}

class ApiServiceTest : public ::testing::TestWithParam<std::string> {
  protected:
    void SetUp() override {
        GRAZ_SKIP_UNLESS_AVAILABLE(db_);
        settings_.apiKey = "TestApiKey000016";
        settings_.argon2Ops = 1;
        settings_.argon2MemKib = 8;
        settings_.maxBodyBytes = 4096;
        settings_.maxSaveBytes = 1024;
        settings_.accountsPerAddress = 1000;
        settings_.storesPerAccount = 1000;
        settings_.storesPerAddress = 1000;
        store_ = db_.open();
        ASSERT_TRUE(store_);
        api_ = std::make_unique<ApiService>(settings_, *store_, [this] { return now_; });
    }

    ApiRequest request(const std::string& method, const std::string& path, const Account* a,
                       const Fields& fields = {}) {
        ApiRequest r{method,
                     "/" + path,
                     {{"apikey", settings_.apiKey}, {"appid", "Grazmoor"}},
                     "",
                     "127.0.0.9"};
        if (a) {
            r.headers["userid"] = a->userId;
            r.headers["token"] = a->token;
        }
        for (const auto& [k, v] : fields)
            r.body += encodeFormValue(k) + "=" + encodeFormValue(v) + "&";
        return r;
    }
    ApiResponse call(const std::string& method, const std::string& path, const Account* a,
                     const Fields& fields = {}, const std::string& address = "127.0.0.9") {
        ApiRequest r = request(method, path, a, fields);
        r.clientAddress = address;
        return api_->handle(r);
    }
    // Settings changed after SetUp take effect in a new service.
    void restartService() {
        api_ = std::make_unique<ApiService>(settings_, *store_, [this] { return now_; });
    }

    Account newAccount(const std::string& lang = "en") {
        ApiResponse r = call("POST", "account/user", nullptr, {{"lang", lang}});
        EXPECT_EQ(r.status, 200) << r.body;
        auto user = json(r.body).get("user");
        Account a{user.get("user_id").to_str(), user.get("token").to_str()};
        EXPECT_EQ(a.userId.size(), 8u);
        EXPECT_EQ(a.userId.find_first_not_of(kUnambiguousAlphabet), std::string::npos);
        EXPECT_EQ(a.token.size(), 64u);  // 256 random bits
        return a;
    }

    std::string storeSave(const Account& a, const std::string& data = graz::testing::sampleSave()) {
        ApiResponse r = call("POST", "account/data/store", &a, {{"data", data}});
        EXPECT_EQ(r.status, 200) << r.body;
        EXPECT_EQ(json(r.body).get("user").get("user_id").to_str(), a.userId);
        return json(r.body).get("user").get("password").to_str();
    }

    ApiResponse restore(const Account& device, const std::string& userId,
                        const std::string& password, const std::string& address = "127.0.0.9") {
        return call("POST", "account/data/restore", &device,
                    {{"user_id", userId}, {"password", password}}, address);
    }
    static Account restoredAccount(const ApiResponse& r) {
        auto user = json(r.body).get("user");
        return {user.get("user_id").to_str(), user.get("token").to_str()};
    }
    static bool alreadyClaimed(const ApiResponse& r) {
        return json(r.body).get("already_claimed").get<bool>();
    }

    TestStore db_{GetParam()};
    Settings settings_;
    std::unique_ptr<Store> store_;
    std::unique_ptr<ApiService> api_;
    std::int64_t now_ = 1'700'000'000;
};

TEST_P(ApiServiceTest, RefusesRequestsThatAreNotFromTheGameOrNotSignedIn) {
    Account a = newAccount();
    Account wrongToken{a.userId, std::string(64, '0')};
    Account unknown{"ZZZZZZZZ", a.token};
    struct Case {
        const char* name;
        ApiRequest req;
        int status;
    };
    ApiRequest noKey = request("GET", "app/present", &a);
    noKey.headers.erase("apikey");
    ApiRequest badKey = request("GET", "app/present", &a);
    badKey.headers["apikey"] = "TestApiKey000017";
    ApiRequest badApp = request("GET", "app/present", &a);
    badApp.headers["appid"] = "Other";
    ApiRequest badForm = request("POST", "app/present", &a);
    badForm.body = "present_id=%zz";
    ApiRequest twice = request("POST", "app/present", &a);
    twice.body = "present_id=1&present_id=2";
    ApiRequest huge = request("POST", "app/present", &a);
    huge.body = "present_id=" + std::string(5000, '1');
    const Case cases[] = {
        {"no api key", noKey, 403},
        {"wrong api key", badKey, 403},
        {"wrong app id", badApp, 403},
        {"no account", request("GET", "app/present", nullptr), 401},
        {"wrong token", request("GET", "app/present", &wrongToken), 401},
        {"unknown user", request("GET", "app/present", &unknown), 401},
        {"unknown path", request("GET", "app/nothing", &a), 404},
        {"wrong method", request("GET", "account/user", nullptr), 404},
        {"bad escape", badForm, 400},
        {"repeated key", twice, 400},
        {"oversized body", huge, 413},
        {"missing present id", request("POST", "app/present", &a), 400},
        {"non-numeric present id", request("POST", "app/present", &a, {{"present_id", "x1"}}), 400},
        {"bad is_input",
         request("POST", "app/invitation", &a, {{"target_user_id", "X"}, {"is_input", "2"}}), 400},
    };
    for (const Case& c : cases) {
        ApiResponse r = api_->handle(c.req);
        EXPECT_EQ(r.status, c.status) << c.name;
        EXPECT_FALSE(detail(r).empty()) << c.name;
    }
}

TEST_P(ApiServiceTest, TheListHoldsOnlyTheCallersUnclaimedPresentsInOrder) {
    Account a = newAccount("en"), other = newAccount("en");
    for (std::int64_t num : {1, 2, 3})
        ASSERT_EQ(store_->grantPresent(a.userId, 1, num, now_), Result::Ok);
    ASSERT_EQ(store_->grantPresent(other.userId, 1, 9, now_), Result::Ok);
    auto listed = [&] {
        std::vector<std::int64_t> nums;
        ApiResponse list = call("GET", "app/present", &a);
        EXPECT_EQ(list.status, 200);
        const picojson::value body = json(list.body);
        for (const auto& p : body.get("presents").get<picojson::array>())
            nums.push_back(p.get("num").get<std::int64_t>());
        return nums;
    };
    EXPECT_EQ(listed(), (std::vector<std::int64_t>{1, 2, 3}));
    std::vector<PresentRow> rows;
    ASSERT_EQ(store_->allPresents(a.userId, &rows), Result::Ok);
    ASSERT_EQ(rows.size(), 3u);
    ASSERT_EQ(call("POST", "app/present", &a, {{"present_id", std::to_string(rows[1].id)}}).status,
              200);
    EXPECT_EQ(listed(), (std::vector<std::int64_t>{1, 3}));
}

TEST_P(ApiServiceTest, PresentsAreListedAndClaimedOnceWithDetailsInTheAccountLanguage) {
    Account a = newAccount("ja");
    ASSERT_EQ(store_->grantPresent(a.userId, 1, 5, now_), Result::Ok);
    ApiResponse list = call("GET", "app/present", &a);
    ASSERT_EQ(list.status, 200);
    auto presents = json(list.body).get("presents");
    ASSERT_EQ(presents.get<picojson::array>().size(), 1u);
    auto p = presents.get(0);
    EXPECT_EQ(p.get("num").get<std::int64_t>(), 5);
    EXPECT_EQ(p.get("present_type").get<std::int64_t>(), 1);
    std::string id = std::to_string(p.get("id").get<std::int64_t>());

    ApiResponse first = call("POST", "app/present", &a, {{"present_id", id}});
    ASSERT_EQ(first.status, 200);
    EXPECT_FALSE(alreadyClaimed(first));
    EXPECT_EQ(json(first.body).get("num").get<std::int64_t>(), 5);
    // A retry after a lost answer is told the same reward, and that it was recorded.
    ApiResponse again = call("POST", "app/present", &a, {{"present_id", id}});
    ASSERT_EQ(again.status, 200);
    EXPECT_TRUE(alreadyClaimed(again));
    EXPECT_EQ(json(again.body).get("num").get<std::int64_t>(), 5);
    EXPECT_EQ(json(again.body).get("present_type").get<std::int64_t>(), 1);
    ApiResponse missing = call("POST", "app/present", &a, {{"present_id", "999"}});
    EXPECT_EQ(missing.status, 404);
    EXPECT_EQ(detail(missing), messageText(Message::PresentNotFound, "ja"));
    EXPECT_EQ(
        json(call("GET", "app/present", &a).body).get("presents").get<picojson::array>().size(),
        0u);
    std::vector<PresentRow> rows;
    ASSERT_EQ(store_->allPresents(a.userId, &rows), Result::Ok);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_TRUE(rows[0].claimed);
}

TEST_P(ApiServiceTest, InvitationRoundTrip) {
    Account inviter = newAccount(), invitee = newAccount(), other = newAccount();
    auto enter = [&](const Account& who, const std::string& id) {
        return call("POST", "app/invitation", &who, {{"target_user_id", id}, {"is_input", "1"}});
    };
    ApiResponse entered = enter(invitee, inviter.userId);
    ASSERT_EQ(entered.status, 200) << entered.body;
    EXPECT_EQ(json(entered.body).get("invitation").get("num").get<std::int64_t>(),
              settings_.invitationInputNum);
    // A retry after a lost answer gets the same answer, marked as a repeat.
    ApiResponse repeated = enter(invitee, inviter.userId);
    ASSERT_EQ(repeated.status, 200) << repeated.body;
    EXPECT_EQ(json(repeated.body).get("invitation").get("num").get<std::int64_t>(),
              settings_.invitationInputNum);
    EXPECT_FALSE(json(entered.body).get("already_entered").get<bool>());
    EXPECT_TRUE(json(repeated.body).get("already_entered").get<bool>());
    EXPECT_EQ(enter(invitee, other.userId).status, 409);
    EXPECT_EQ(enter(other, other.userId).status, 400);
    EXPECT_EQ(enter(other, "ZZZZZZZZ").status, 404);

    auto list = json(call("GET", "app/invitation", &inviter).body).get("invitations");
    ASSERT_EQ(list.get<picojson::array>().size(), 1u) << "the repeat made no second reward";
    EXPECT_EQ(list.get(0).get("target_user_id").to_str(), invitee.userId);
    EXPECT_EQ(list.get(0).get("num").get<std::int64_t>(), settings_.invitationRewardNum);
    EXPECT_TRUE(list.get(0).get("icon").is<std::string>());

    Fields claim = {{"target_user_id", invitee.userId}, {"is_input", "0"}};
    ApiResponse claimed = call("POST", "app/invitation", &inviter, claim);
    ASSERT_EQ(claimed.status, 200);
    EXPECT_FALSE(alreadyClaimed(claimed));
    ApiResponse again = call("POST", "app/invitation", &inviter, claim);
    ASSERT_EQ(again.status, 200);
    EXPECT_TRUE(alreadyClaimed(again));
    EXPECT_EQ(json(again.body).get("num").get<std::int64_t>(), settings_.invitationRewardNum);
    EXPECT_EQ(call("POST", "app/invitation", &other, claim).status, 404);
    EXPECT_EQ(json(call("GET", "app/invitation", &inviter).body)
                  .get("invitations")
                  .get<picojson::array>()
                  .size(),
              0u);
}

TEST_P(ApiServiceTest, OffersListTheirPartnerAppAndClaimOnce) {
    Account a = newAccount();
    ASSERT_EQ(
        store_->putOffer({0, 7, 1, "partner", "パートナー", "com.p", "123", "p://", "http://i"}),
        Result::Ok);
    auto first = json(call("GET", "app/app2app", &a).body).get("app2app2").get(0);
    EXPECT_EQ(first.get("num").get<std::int64_t>(), 7);
    EXPECT_FALSE(first.get("is_got").get<bool>());
    EXPECT_EQ(first.get("to_app").get("id").to_str(), "partner");
    EXPECT_EQ(first.get("to_app").get("app_name_ja").to_str(), "パートナー");
    EXPECT_EQ(first.get("to_app").get("icon").to_str(), "http://i");

    ApiResponse claimed = call("POST", "app/app2app", &a, {{"to_app_id", "partner"}});
    ASSERT_EQ(claimed.status, 200);
    EXPECT_FALSE(alreadyClaimed(claimed));
    ApiResponse again = call("POST", "app/app2app", &a, {{"to_app_id", "partner"}});
    ASSERT_EQ(again.status, 200);
    EXPECT_TRUE(alreadyClaimed(again));
    EXPECT_EQ(json(again.body).get("num").get<std::int64_t>(), 7);
    EXPECT_EQ(call("POST", "app/app2app", &a, {{"to_app_id", "nope"}}).status, 404);
    EXPECT_TRUE(
        json(call("GET", "app/app2app", &a).body).get("app2app2").get(0).get("is_got").get<bool>());
}

TEST_P(ApiServiceTest, TakeoverMovesTheGameAndRetiresTheOldDeviceOnTheNewOnesFirstCall) {
    Account oldDevice = newAccount(), newDevice = newAccount();
    std::string save = graz::testing::sampleSave(9007199254740993);
    std::string password = storeSave(oldDevice, save);
    EXPECT_EQ(password.size(), kPasswordLength);

    ApiResponse r = restore(newDevice, oldDevice.userId, password);
    ASSERT_EQ(r.status, 200) << r.body;
    EXPECT_EQ(json(r.body).get("data").serialize(),
              save);  // 64-bit integers and long strings intact
    Account restored = restoredAccount(r);
    EXPECT_EQ(restored.userId, oldDevice.userId);
    EXPECT_NE(restored.token, oldDevice.token);

    // The answer was lost: the same request gets the same answer.
    ApiResponse again = restore(newDevice, oldDevice.userId, password);
    ASSERT_EQ(again.status, 200) << again.body;
    EXPECT_EQ(again.body, r.body);
    EXPECT_EQ(call("GET", "app/present", &oldDevice).status, 200) << "not retired yet";

    EXPECT_EQ(call("GET", "app/present", &restored).status, 200);
    EXPECT_EQ(call("GET", "app/present", &oldDevice).status, 401);
    EXPECT_EQ(call("GET", "app/present", &restored).status, 200);
    EXPECT_EQ(restore(newDevice, oldDevice.userId, password).status, 401);  // used up
}

TEST_P(ApiServiceTest, AnUnusedRestoreIsFinishedAfterTenMinutesKeepingThePassword) {
    Account oldDevice = newAccount(), newDevice = newAccount();
    std::string password = storeSave(oldDevice);
    ApiResponse r = restore(newDevice, oldDevice.userId, password);
    ASSERT_EQ(r.status, 200);
    now_ += kRestoreReplaySeconds - 1;
    EXPECT_EQ(restore(newDevice, oldDevice.userId, password).body, r.body);
    now_ += 1;
    EXPECT_EQ(call("GET", "app/present", &oldDevice).status, 401);
    Account restored = restoredAccount(r);
    EXPECT_EQ(call("GET", "app/present", &restored).status, 200);

    // Nobody may have had that answer: the password still restores, once.
    ApiResponse late = restore(newDevice, oldDevice.userId, password);
    ASSERT_EQ(late.status, 200) << late.body;
    Account moved = restoredAccount(late);
    EXPECT_NE(moved.token, restored.token);
    EXPECT_EQ(call("GET", "app/present", &moved).status, 200);
    EXPECT_EQ(call("GET", "app/present", &restored).status, 401);
    EXPECT_EQ(restore(newDevice, oldDevice.userId, password).status, 401);
}

TEST_P(ApiServiceTest, ARestoreStillPendingGivesWayToANewerPassword) {
    Account oldDevice = newAccount(), newDevice = newAccount();
    std::string first = storeSave(oldDevice, graz::testing::sampleSave(1));
    ApiResponse pending = restore(newDevice, oldDevice.userId, first);
    ASSERT_EQ(pending.status, 200);
    std::string second = storeSave(oldDevice, graz::testing::sampleSave(2));
    // The new save retired the first password, its unfinished restore too.
    EXPECT_EQ(restore(newDevice, oldDevice.userId, first).status, 401);
    Account stranded = restoredAccount(pending);
    EXPECT_EQ(call("GET", "app/present", &stranded).status, 401);
    EXPECT_EQ(call("GET", "app/present", &oldDevice).status, 200);
    ApiResponse r = restore(newDevice, oldDevice.userId, second);
    ASSERT_EQ(r.status, 200) << r.body;
    EXPECT_EQ(json(r.body).get("data").serialize(), graz::testing::sampleSave(2));
    Account restored = restoredAccount(r);
    EXPECT_EQ(call("GET", "app/present", &restored).status, 200);
    EXPECT_EQ(restore(newDevice, oldDevice.userId, first).status, 401);
    EXPECT_EQ(restore(newDevice, oldDevice.userId, second).status, 401);
}

TEST_P(ApiServiceTest, SavesAreCheckedWithTheGamesRules) {
    Account a = newAccount("ja");
    using graz::testing::sampleSave;
    auto replaced = [](std::string save, const std::string& from, const std::string& to) {
        size_t at = save.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        return save.replace(at, from.size(), to);
    };
    const std::pair<const char*, std::string> refused[] = {
        {"empty object", "{}"},
        {"array", "[1,2]"},
        {"cut short", "{\"a\":"},
        {"number out of range", "{\"a\":1e999}"},
        {"section missing", replaced(sampleSave(), "\"MonsterData\":", "\"Monsters\":")},
        {"player value missing", replaced(sampleSave(), "\"Heart\":5,", "")},
        {"fraction", replaced(sampleSave(), "\"Heart\":5", "\"Heart\":5.5")},
        {"number as text", replaced(sampleSave(), "\"Heart\":5", "\"Heart\":\"5\"")},
        {"leading zero", replaced(sampleSave(), "\"TotalExp\":\"77\"", "\"TotalExp\":\"077\"")},
        {"signed big number", replaced(sampleSave(), "\"TotalExp\":\"77\"", "\"TotalExp\":\"-7\"")},
        {"row id 0", replaced(sampleSave(), "\"id\":1,\"level\"", "\"id\":0,\"level\"")},
        {"level beyond 32 bits", replaced(sampleSave(), "\"level\":3", "\"level\":2147483648")},
        {"record not an integer", replaced(sampleSave(), "9007199254740993", "true")},
        {"invalid UTF-8", replaced(sampleSave(), "\"Exp\":", "\"E\xffp\":1,\"Exp\":")},
    };
    for (const auto& [name, save] : refused) {
        ApiResponse r = call("POST", "account/data/store", &a, {{"data", save}});
        EXPECT_EQ(r.status, 400) << name;
        EXPECT_FALSE(detail(r).empty()) << name;
    }
    std::vector<SaveRow> saves;
    ASSERT_EQ(store_->saves(a.userId, &saves), Result::Ok);
    EXPECT_TRUE(saves.empty());
    // Keys the game does not read are kept, as the game keeps them.
    storeSave(a, replaced(sampleSave(), "{", "{\"Extra\":[],"));
}

TEST_P(ApiServiceTest, TakeoverRefusals) {
    Account a = newAccount("ja"), b = newAccount();
    EXPECT_EQ(call("POST", "account/data/store", &a, {{"data", std::string(1100, ' ')}}).status,
              413);
    EXPECT_EQ(call("POST", "account/data/store", &a).status, 400);

    std::string first = storeSave(a, graz::testing::sampleSave(1));
    std::string second = storeSave(a, graz::testing::sampleSave(2));
    ApiResponse wrong = restore(b, a.userId, first);  // replaced by the second store
    ApiResponse unknown = restore(b, "ZZZZZZZZ", second);
    EXPECT_EQ(wrong.status, 401);
    EXPECT_EQ(unknown.status, 401);
    EXPECT_EQ(wrong.body, unknown.body);  // one answer: the id's existence is not revealed

    now_ += 31L * 86400;
    ApiResponse expired = restore(b, a.userId, second);
    EXPECT_EQ(expired.status, 403);
    EXPECT_EQ(detail(expired), messageText(Message::PasswordExpired, "en"));
}

TEST_P(ApiServiceTest, TypedIdAndPasswordMayBeLowerCase) {
    Account a = newAccount(), b = newAccount();
    std::string password = storeSave(a);
    auto lower = [](std::string s) {
        for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return s;
    };
    EXPECT_EQ(restore(b, lower(a.userId), lower(password)).status, 200);
}

TEST_P(ApiServiceTest, GuessesAtOneIdSlowDownWithoutLockingTheOwnerOut) {
    Account a = newAccount(), b = newAccount();
    std::string password = storeSave(a);
    // Each guess from its own address, as a spread-out attacker would send them.
    int guess = 0;
    auto address = [&] { return "10.0.0." + std::to_string(guess); };
    auto guessFrom = [&] {
        ++guess;
        return restore(b, a.userId, "WRONG", address());
    };
    for (int i = 0; i < settings_.restoreMaxFailures; ++i) EXPECT_EQ(guessFrom().status, 401);
    std::vector<long long> waits;
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(guessFrom().status, 401) << i;
        ApiResponse early = restore(b, a.userId, "WRONG", address());
        ASSERT_EQ(early.status, 429) << i;
        waits.push_back(early.retryAfter);
        now_ += early.retryAfter;
    }
    EXPECT_EQ(waits.front(), 1);
    for (size_t i = 1; i < waits.size(); ++i) EXPECT_GE(waits[i], waits[i - 1]);
    EXPECT_EQ(waits.back(), settings_.restoreMaxDelaySeconds) << "the wait has a ceiling";

    // The owner, after at most that wait, gets in and the count starts over.
    ApiResponse owner = restore(b, a.userId, password, "192.0.2.1");
    ASSERT_EQ(owner.status, 200) << owner.body;
}

TEST_P(ApiServiceTest, RefusedPollsDuringADelayUseThePollingAddressUp) {
    Account a = newAccount(), b = newAccount(), c = newAccount();
    std::string password = storeSave(a), other = storeSave(c);
    const std::string attacker = "10.6.6.6";
    for (int i = 0; i <= settings_.restoreMaxFailures; ++i)
        EXPECT_EQ(restore(b, a.userId, "WRONG", attacker).status, 401) << i;
    // Now in a delay: each refused poll counts until the address is locked out.
    int polls = 0;
    ApiResponse refused;
    do {
        refused = restore(b, a.userId, "WRONG", attacker);
        ASSERT_EQ(refused.status, 429);
    } while (refused.retryAfter <= 1 && ++polls < 100);
    EXPECT_EQ(polls, settings_.restoreMaxFailuresPerAddress - settings_.restoreMaxFailures - 1);
    EXPECT_GT(refused.retryAfter, settings_.restoreLockSeconds - 5);
    EXPECT_EQ(restore(b, c.userId, other, attacker).status, 429) << "locked for every id";
    now_ += 1;
    EXPECT_EQ(restore(b, a.userId, password, "192.0.2.1").status, 200);
}

TEST_P(ApiServiceTest, AnAttackerPollingForSlotsKeepsTheOwnerOutForOneSlotAtMost) {
    // Polling alone would lock the attacker's address out soon; without that
    // limit the owner still gets the slot after the one that was open.
    settings_.restoreMaxFailuresPerAddress = 1000000;
    settings_.restoreMaxDelaySeconds = 8;
    restartService();
    Account a = newAccount(), b = newAccount();
    std::string password = storeSave(a);
    const std::string attacker = "10.6.6.6", owner = "192.0.2.1";
    const std::int64_t ownerArrives = now_ + 45;
    std::int64_t ownerRetries = 0;
    int attackerGuesses = 0;
    bool ownerIn = false;
    for (int second = 0; second < 120 && !ownerIn; ++second, ++now_) {
        for (int poll = 0; poll < 4; ++poll) {  // 4 Hz, always first in each second
            ApiResponse r = restore(b, a.userId, "WRONG", attacker);
            if (r.status == 401)
                ++attackerGuesses;
            else
                ASSERT_EQ(r.status, 429) << r.body;
        }
        if (now_ == ownerArrives) {
            ApiResponse first = restore(b, a.userId, password, owner);
            ASSERT_EQ(first.status, 429) << "the attacker had this slot";
            EXPECT_LE(first.retryAfter, settings_.restoreMaxDelaySeconds);
            ownerRetries = now_ + first.retryAfter;
        }
        if (now_ == ownerRetries) {
            ApiResponse r = restore(b, a.userId, password, owner);
            ASSERT_EQ(r.status, 200) << r.body;
            ownerIn = true;
        }
    }
    EXPECT_TRUE(ownerIn);
    EXPECT_GT(attackerGuesses, settings_.restoreMaxFailures + 4) << "the attacker got slots";
}

TEST_P(ApiServiceTest, AStoreThatDoesNotAnswerInTimeGives503WithRetryAfter) {
    using namespace std::chrono;
    settings_.dbTimeoutSeconds = 1;
    store_ = db_.open(8, seconds(settings_.dbTimeoutSeconds));
    ASSERT_TRUE(store_);
    restartService();
    Account a = newAccount();
    // Another client holds the attempt counters' write lock for a while.
    std::unique_ptr<Store> other = db_.open(1, seconds(30));
    ASSERT_TRUE(other);
    std::atomic<bool> locked{false}, release{false};
    std::thread holder([&] {
        other->database().transact(TxKind::Write, [&](SqlSession& s) {
            if (other->database().dialect() == Dialect::Postgres)
                s.run("LOCK TABLE attempt_counters IN EXCLUSIVE MODE");
            s.run("UPDATE attempt_counters SET count = count");
            locked = true;
            for (int i = 0; i < 100 && !release; ++i) std::this_thread::sleep_for(milliseconds(50));
        });
    });
    while (!locked) std::this_thread::sleep_for(milliseconds(5));
    auto started = steady_clock::now();
    ApiResponse stalled = call("POST", "account/user", nullptr, {{"lang", "en"}});
    auto took = steady_clock::now() - started;
    EXPECT_EQ(stalled.status, 503) << stalled.body;
    EXPECT_EQ(stalled.retryAfter, settings_.dbTimeoutSeconds);
    EXPECT_FALSE(detail(stalled).empty());
    EXPECT_LT(took, seconds(settings_.dbTimeoutSeconds) + milliseconds(2500));
    EXPECT_EQ(call("GET", "app/present", &a).status, 200) << "what does not wait is answered";
    release = true;
    holder.join();
    EXPECT_EQ(call("POST", "account/user", nullptr, {{"lang", "en"}}).status, 200);
}

TEST_P(ApiServiceTest, OneAddressRunsOutOfRestoreGuessesButNotOfSuccesses) {
    Account b = newAccount();
    // Successful restores do not use up the address's allowance.
    for (int i = 0; i < settings_.restoreMaxFailuresPerAddress; ++i) {
        Account c = newAccount();
        ASSERT_EQ(restore(b, c.userId, storeSave(c)).status, 200) << i;
    }
    int refusedAt = -1;
    for (int i = 0; i < settings_.restoreMaxFailuresPerAddress + 1 && refusedAt < 0; ++i)
        if (restore(b, "ID" + std::to_string(i), "WRONG").status == 429) refusedAt = i;
    EXPECT_EQ(refusedAt, settings_.restoreMaxFailuresPerAddress);
    ApiResponse locked = restore(b, "ID0", "WRONG");
    EXPECT_EQ(locked.status, 429);
    EXPECT_GT(locked.retryAfter, settings_.restoreLockSeconds - 5);
    EXPECT_EQ(restore(b, "ID0", "WRONG", "127.0.0.10").status, 401) << "other addresses go on";
    now_ += settings_.restoreLockSeconds;
    EXPECT_EQ(restore(b, "ID0", "WRONG").status, 401);
}

TEST_P(ApiServiceTest, AccountsAndStoresAreRateLimited) {
    settings_.accountsPerAddress = 3;
    settings_.storesPerAccount = 2;
    settings_.storesPerAddress = 2;
    restartService();
    auto create = [&](const std::string& address) {
        return call("POST", "account/user", nullptr, {{"lang", "en"}}, address);
    };
    for (int i = 0; i < 3; ++i) ASSERT_EQ(create("203.0.113.1").status, 200);
    ApiResponse refused = create("203.0.113.1");
    EXPECT_EQ(refused.status, 429);
    EXPECT_EQ(detail(refused), messageText(Message::TooManyAttempts, "en"));
    EXPECT_GT(refused.retryAfter, 0);
    EXPECT_LE(refused.retryAfter, settings_.rateWindowSeconds);
    EXPECT_EQ(create("203.0.113.2").status, 200);
    EXPECT_EQ(store_->accounts(100, 0).size(), 4u);

    Account a = newAccount(), b = newAccount();
    auto storeFrom = [&](const Account& who, const std::string& address) {
        return call("POST", "account/data/store", &who, {{"data", graz::testing::sampleSave()}},
                    address);
    };
    EXPECT_EQ(storeFrom(a, "198.51.100.1").status, 200);
    EXPECT_EQ(storeFrom(a, "198.51.100.2").status, 200);
    EXPECT_EQ(storeFrom(a, "198.51.100.3").status, 429) << "per account";
    EXPECT_EQ(storeFrom(b, "198.51.100.1").status, 200);
    EXPECT_EQ(storeFrom(b, "198.51.100.1").status, 429) << "per address";
    now_ += settings_.rateWindowSeconds;
    EXPECT_EQ(storeFrom(a, "198.51.100.3").status, 200);
    EXPECT_EQ(create("203.0.113.1").status, 200);
}

TEST_P(ApiServiceTest, InvalidUtf8InAnyFieldIsRefused) {
    Account a = newAccount();
    const std::string bad = "A\xc3\x28";  // a lead byte without its continuation
    Account badUser{bad, a.token}, badToken{a.userId, bad};
    struct Case {
        const char* name;
        ApiResponse r;
    };
    const Case cases[] = {
        {"lang", call("POST", "account/user", nullptr, {{"lang", bad}})},
        {"present id", call("POST", "app/present", &a, {{"present_id", bad}})},
        {"offer", call("POST", "app/app2app", &a, {{"to_app_id", bad}})},
        {"invitation id",
         call("POST", "app/invitation", &a, {{"target_user_id", bad}, {"is_input", "1"}})},
        {"restore id", restore(a, bad, "PASSWORD22")},
        {"restore password", restore(a, a.userId, "PASS\xed\xa0\x80")},  // a surrogate
        {"field name", call("POST", "app/present", &a, {{"present\xff", "1"}})},
        {"user id header", call("GET", "app/present", &badUser)},
        {"token header", call("GET", "app/present", &badToken)},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.r.status, 400) << c.name;
        EXPECT_FALSE(detail(c.r).empty()) << c.name;
    }
    EXPECT_EQ(store_->accounts(100, 0).size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Backends, ApiServiceTest, kBackends,
                         [](const auto& info) { return info.param; });

}  // namespace
}  // namespace graz::server::test
