// Everything the server keeps, over either database. Each operation is one
// transaction; claims are recorded in the `claims` table whose primary key
// (kind, user, item) makes a second claim of the same item fail, whatever
// runs in parallel. Operations never throw: a database failure is logged
// once and reported as Result::Failed, or as Result::Unavailable when the
// database did not answer within its deadline (worth a retry later).
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Database.h"

namespace graz::server {

// Conflict: something else was done before in its place.
enum class Result { Ok, NotFound, AlreadyDone, Conflict, Invalid, Failed, Unavailable };

struct PresentRow {
    std::int64_t id = 0, presentType = 0, num = 0;
    bool claimed = false;
};

struct OfferRow {
    std::int64_t id = 0, num = 0, presentType = 0;
    std::string appKey, appNameJa, packageName, appId, urlScheme, icon;
    bool active = true;
    bool claimed = false;  // for the user asked about
};

struct InvitationRow {
    std::int64_t id = 0, presentType = 0, num = 0;
    std::string icon, inviterId, inviteeId;
    bool claimed = false;
};

struct SaveRow {
    std::int64_t id = 0, createdAt = 0, bytes = 0;
    std::string data;  // only when asked for
};

struct AccountRow {
    std::string userId, lang;
    std::int64_t createdAt = 0;
};

struct Credentials {
    std::string tokenHash, lang;
    std::string pendingTokenHash;  // of an unfinished restore, else empty
    std::int64_t pendingSince = 0;
};

struct PasswordRecord {
    std::string hash;
    std::int64_t issuedAt = 0;
};

// What a claim pays, as recorded with the item.
struct Reward {
    std::int64_t presentType = 0, num = 0;
};

// A restore whose answer may still be fetched again: the token it handed out
// is kept sealed under a key only the takeover password gives.
struct PendingRestore {
    std::string passwordHash;  // the takeover password it was made with
    std::string salt, sealedToken, newTokenHash, data;
    std::int64_t createdAt = 0;
};

// One attempt counter (a restore, an account creation, a store), shared by
// every server process on the store.
struct AttemptCounter {
    std::int64_t count = 0;
    std::int64_t windowEnd = 0;  // Unix seconds; the count restarts after it
    std::int64_t nextAt = 0;     // no attempt is admitted before it
    bool operator==(const AttemptCounter&) const = default;
};

class Store {
  public:
    // Brings the schema up to date (Migrations.h). Null after a log line on failure.
    static std::unique_ptr<Store> open(std::unique_ptr<Database> db);

    Database& database() { return *db_; }
    // Ok when the database answers a trivial statement within its deadline
    // (Unavailable else): cheap enough for a readiness check.
    Result ping();

    // Accounts.
    Result createAccount(const std::string& userId, const std::string& tokenHash,
                         const std::string& lang, std::int64_t now);  // AlreadyDone: id taken
    Result credentials(const std::string& userId, Credentials* out);
    // Both on one connection, for the game's most frequent request.
    Result credentialsAndPresents(const std::string& userId, Credentials* credentials,
                                  std::vector<PresentRow>* presents);
    std::vector<AccountRow> accounts(std::int64_t limit, std::int64_t offset);

    // Presents.
    Result grantPresent(const std::string& userId, std::int64_t type, std::int64_t num,
                        std::int64_t now);
    Result grantPresentToAll(std::int64_t type, std::int64_t num, std::int64_t now,
                             std::int64_t* granted);
    Result unclaimedPresents(const std::string& userId, std::vector<PresentRow>* out);
    Result allPresents(const std::string& userId, std::vector<PresentRow>* out);
    // Claims fill `reward` on Ok and on AlreadyDone (claimed before by this user).
    Result claimPresent(const std::string& userId, std::int64_t presentId, std::int64_t now,
                        Reward* reward);

    // Partner-app offers.
    Result putOffer(const OfferRow& offer);  // by appKey: adds or changes
    Result offersFor(const std::string& userId, std::vector<OfferRow>* out);
    Result claimOffer(const std::string& userId, const std::string& appKey, std::int64_t now,
                      Reward* reward);

    // Invitations. NotFound: unknown inviter; AlreadyDone: the invitee entered
    // this inviter's id before (a retry); Conflict: the invitee entered another.
    Result enterInvitation(const std::string& inviteeId, const std::string& inviterId,
                           std::int64_t type, std::int64_t num, const std::string& icon,
                           std::int64_t now);
    Result unclaimedInvitations(const std::string& inviterId, std::vector<InvitationRow>* out);
    // Both directions: rewards the user may claim and the id they entered.
    Result invitationsOf(const std::string& userId, std::vector<InvitationRow>* out);
    Result claimInvitation(const std::string& inviterId, const std::string& inviteeId,
                           std::int64_t now, Reward* reward);

    // Data takeover. A new save gets the only valid password: every earlier
    // one is retired, a restore still pending with one included.
    Result storeSave(const std::string& userId, const std::string& data,
                     const std::string& passwordHash, std::int64_t keep, std::int64_t now);
    Result password(const std::string& userId, PasswordRecord* out);
    // A restore in two steps, so that a lost answer can be fetched again.
    // beginRestore keeps the newest save and the new token beside the account
    // (only while `pending.passwordHash` is still its password); the old token
    // and the password keep working. NotFound: the password changed or there
    // is no save; AlreadyDone: another restore with this password came first.
    Result beginRestore(const std::string& userId, PendingRestore* pending);
    Result pendingRestore(const std::string& userId, PendingRestore* out);
    // Makes the pending restore's token the account's and forgets the pending
    // answer; with `usePassword` its password is used up too. Ok also when it
    // was finished already.
    Result finishRestore(const std::string& userId, const std::string& newTokenHash,
                         bool usePassword);
    // A new takeover password for the newest save, for the admin.
    Result replacePassword(const std::string& userId, const std::string& passwordHash,
                           std::int64_t now);
    Result saves(const std::string& userId, std::vector<SaveRow>* out, bool withData = false);
    // Makes an earlier save the newest again; the password stays valid.
    Result rollbackSave(const std::string& userId, std::int64_t saveId, std::int64_t keep,
                        std::int64_t now);

    // Attempt counters: `decide` sees every key's counter at once (zero when
    // new, in the order of `keys`), changes them and says whether the attempt
    // is admitted; every change is kept, so a refusal can be counted too.
    // Runs under the keys' row locks, so parallel attempts, in this process
    // or another, are counted one after the other.
    Result countAttempt(const std::vector<std::string>& keys, std::int64_t now,
                        const std::function<bool(std::vector<AttemptCounter>&)>& decide,
                        bool* admitted);
    // A fixed-window count in one statement: counts the attempt (refused ones
    // too) and returns the count in the window and the window's end.
    Result countInWindow(const std::string& key, std::int64_t now, std::int64_t windowSeconds,
                         AttemptCounter* out);
    // Changes a key's counter under its lock (a success clearing it); Ok
    // when the key has none.
    Result updateAttempts(const std::string& key,
                          const std::function<void(AttemptCounter&)>& change);

  private:
    explicit Store(std::unique_ptr<Database> db) : db_(std::move(db)) {}
    Result write(const char* what, const std::function<Result(SqlSession&)>& work);
    Result read(const char* what, const std::function<Result(SqlSession&)>& work);
    Result transact(TxKind kind, const char* what, const std::function<Result(SqlSession&)>& work);

    static constexpr std::uint64_t kPruneEvery = 256;
    std::unique_ptr<Database> db_;
    std::atomic<std::uint64_t> pruneTick_{0};
    std::atomic<std::int64_t> lastUnavailableLog_{-1};  // steady seconds
};

}  // namespace graz::server
