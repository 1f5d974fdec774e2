// Everything the server keeps, over either database. Each operation is one
// transaction; claims are recorded in the `claims` table whose primary key
// (kind, user, item) makes a second claim of the same item fail, whatever
// runs in parallel. Operations never throw: a database failure is logged
// once and reported as Result::Failed.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Database.h"

namespace graz::server {

enum class Result { Ok, NotFound, AlreadyDone, Invalid, Failed };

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
};

struct AccountRow {
    std::string userId, lang;
    std::int64_t createdAt = 0;
};

struct Credentials {
    std::string tokenHash, lang;
};

struct PasswordRecord {
    std::string hash;
    std::int64_t issuedAt = 0;
};

class Store {
  public:
    // Creates the tables when missing. Null after a log line on failure.
    static std::unique_ptr<Store> open(std::unique_ptr<Database> db);

    Database& database() { return *db_; }
    Result ping();  // Ok when the database answers

    // Accounts.
    Result createAccount(const std::string& userId, const std::string& tokenHash,
                         const std::string& lang, std::int64_t now);  // AlreadyDone: id taken
    Result credentials(const std::string& userId, Credentials* out);
    std::vector<AccountRow> accounts(std::int64_t limit, std::int64_t offset);

    // Presents.
    Result grantPresent(const std::string& userId, std::int64_t type, std::int64_t num,
                        std::int64_t now);
    Result grantPresentToAll(std::int64_t type, std::int64_t num, std::int64_t now,
                             std::int64_t* granted);
    Result unclaimedPresents(const std::string& userId, std::vector<PresentRow>* out);
    Result allPresents(const std::string& userId, std::vector<PresentRow>* out);
    Result claimPresent(const std::string& userId, std::int64_t presentId, std::int64_t now);

    // Partner-app offers.
    Result putOffer(const OfferRow& offer);  // by appKey: adds or changes
    Result offersFor(const std::string& userId, std::vector<OfferRow>* out);
    Result claimOffer(const std::string& userId, const std::string& appKey, std::int64_t now);

    // Invitations. NotFound: unknown inviter; AlreadyDone: invitee entered one before.
    Result enterInvitation(const std::string& inviteeId, const std::string& inviterId,
                           std::int64_t type, std::int64_t num, const std::string& icon,
                           std::int64_t now);
    Result unclaimedInvitations(const std::string& inviterId, std::vector<InvitationRow>* out);
    // Both directions: rewards the user may claim and the id they entered.
    Result invitationsOf(const std::string& userId, std::vector<InvitationRow>* out);
    Result claimInvitation(const std::string& inviterId, const std::string& inviteeId,
                           std::int64_t now);

    // Data takeover.
    Result storeSave(const std::string& userId, const std::string& data,
                     const std::string& passwordHash, std::int64_t keep, std::int64_t now);
    Result password(const std::string& userId, PasswordRecord* out);
    // Uses the password up (only if it is still `passwordHash`), replaces the
    // token and returns the newest save. NotFound when it was used meanwhile.
    Result redeemPassword(const std::string& userId, const std::string& passwordHash,
                          const std::string& newTokenHash, std::string* data);
    Result saves(const std::string& userId, std::vector<SaveRow>* out);
    // Makes an earlier save the newest again; the password stays valid.
    Result rollbackSave(const std::string& userId, std::int64_t saveId, std::int64_t keep,
                        std::int64_t now);

  private:
    explicit Store(std::unique_ptr<Database> db) : db_(std::move(db)) {}
    Result write(const char* what, const std::function<Result(SqlSession&)>& work);
    Result read(const char* what, const std::function<Result(SqlSession&)>& work);
    Result transact(TxKind kind, const char* what, const std::function<Result(SqlSession&)>& work);

    std::unique_ptr<Database> db_;
};

}  // namespace graz::server
