#include "Store.h"

#include <charconv>
#include <chrono>

#include "Log.h"
#include "Metrics.h"
#include "Migrations.h"

namespace graz::server {
namespace {

// NULL and text that does not start with a number give 0, so a missing column reads as zero, as
// with the restore time in credentials.
std::int64_t toInt(const std::optional<std::string>& text) {
    std::int64_t v = 0;
    if (text) std::from_chars(text->data(), text->data() + text->size(), v);
    return v;
}

std::string toText(const std::optional<std::string>& text) {
    return text.value_or("");
}

// Carries a refusal out of a transaction so that it rolls back.
struct Refusal {
    Result result;
};

// Appended to a query that names its table x and passes the claiming user as $1 and the kind as
// $2. An item with a claims row for that user and kind drops out.
constexpr const char* kUnclaimed =
    " AND NOT EXISTS (SELECT 1 FROM claims c WHERE c.kind = $2 AND c.user_id = $1"
    " AND c.item_id = x.id)";

// The primary key (kind, user_id, item_id) decides who is first. A first claim inserts one row and
// gives Ok; a second hits the conflict, changes no row and gives AlreadyDone, even when two
// requests arrive together. Kind is part of the key because presents, offers and invitations
// number their ids separately: present 7 and offer 7 are different claims.
Result claim(SqlSession& s, const char* kind, const std::string& userId, std::int64_t itemId,
             std::int64_t now) {
    auto r = s.run(
        "INSERT INTO claims(kind, user_id, item_id, claimed_at) VALUES($1, $2, $3, $4)"
        " ON CONFLICT DO NOTHING",
        {std::string(kind), userId, itemId, now});
    return r.affected == 1 ? Result::Ok : Result::AlreadyDone;
}

// Expects the type at column `at` and the number right after it; queries that select an id first
// pass 1.
Reward rewardFrom(const SqlRow& r, size_t at) {
    return {toInt(r[at]), toInt(r[at + 1])};
}

// The id, type and number from column `at`, then whether it was claimed
// when the row has that column.
PresentRow presentFrom(const SqlRow& r, size_t at = 0) {
    return {toInt(r[at]), toInt(r[at + 1]), toInt(r[at + 2]),
            r.size() > at + 3 && toInt(r[at + 3]) != 0};
}

// A user's credentials are the first four columns of these reads.
constexpr const char* kCredentialsOfUser =
    "SELECT u.token_hash, u.lang, p.new_token_hash, p.created_at";
constexpr const char* kUserAndPendingRestore =
    " FROM users u LEFT JOIN pending_restores p ON p.user_id = u.user_id";

Credentials credentialsFrom(const SqlRow& r) {
    return {toText(r[0]), toText(r[1]), toText(r[2]), toInt(r[3])};
}

Result readCredentials(SqlSession& s, const std::string& userId, Credentials* out) {
    static const std::string sql =
        std::string(kCredentialsOfUser) + kUserAndPendingRestore + " WHERE u.user_id = $1";
    auto r = s.run(sql, {userId});
    if (r.rows.empty()) return Result::NotFound;
    *out = credentialsFrom(r.rows[0]);
    return Result::Ok;
}

Result readUnclaimedPresents(SqlSession& s, const std::string& userId,
                             std::vector<PresentRow>* out) {
    out->clear();
    auto r = s.run(std::string("SELECT x.id, x.present_type, x.num FROM presents x"
                               " WHERE x.user_id = $1") +
                       kUnclaimed + " ORDER BY x.id",
                   {userId, std::string("present")});
    for (const auto& row : r.rows) out->push_back(presentFrom(row));
    return Result::Ok;
}

// Both invitation queries must select these seven columns in this order; unclaimedInvitations
// fills the last with a literal 0.
InvitationRow invitationFrom(const SqlRow& r) {
    return {toInt(r[0]),  toInt(r[1]),  toInt(r[2]),     toText(r[3]),
            toText(r[4]), toText(r[5]), toInt(r[6]) != 0};
}

}  // namespace

std::unique_ptr<Store> Store::open(std::unique_ptr<Database> db) {
    if (!db) return nullptr;
    try {
        migrate(*db);
    } catch (const SqlError& e) {
        logLine("store schema could not be brought up to date: %s", e.what());
        return nullptr;
    }
    return std::unique_ptr<Store>(new Store(std::move(db)));
}

Result Store::transact(TxKind kind, const char* what,
                       const std::function<Result(SqlSession&)>& work) {
    try {
        db_->transact(kind, [&](SqlSession& s) {
            if (Result r = work(s); r != Result::Ok) throw Refusal{r};
        });
        return Result::Ok;
    } catch (const Refusal& r) {
        return r.result;
    } catch (const SqlUnavailable& e) {
        // A stalled database fails every request: a line a second tells it.
        const std::int64_t second = std::chrono::duration_cast<std::chrono::seconds>(
                                        std::chrono::steady_clock::now().time_since_epoch())
                                        .count();
        if (std::int64_t last = lastUnavailableLog_.exchange(second); last != second)
            logLine("store %s unavailable: %s", what, e.what());
        countStoreError();
        return Result::Unavailable;
    } catch (const SqlError& e) {
        logLine("store %s failed: %s", what, e.what());
        countStoreError();
        return Result::Failed;
    }
}

Result Store::write(const char* what, const std::function<Result(SqlSession&)>& work) {
    return transact(TxKind::Write, what, work);
}

Result Store::read(const char* what, const std::function<Result(SqlSession&)>& work) {
    return transact(TxKind::Read, what, work);
}

Result Store::ping() {
    return read("ping", [](SqlSession& s) {
        s.run("SELECT 1");
        return Result::Ok;
    });
}

// A taken user id changes no row and gives AlreadyDone, leaving the existing account as it is.
Result Store::createAccount(const std::string& userId, const std::string& tokenHash,
                            const std::string& lang, std::int64_t now) {
    return write("createAccount", [&](SqlSession& s) {
        auto r = s.run(
            "INSERT INTO users(user_id, token_hash, lang, created_at) VALUES($1, $2, $3, $4)"
            " ON CONFLICT DO NOTHING",
            {userId, tokenHash, lang, now});
        return r.affected == 1 ? Result::Ok : Result::AlreadyDone;
    });
}

Result Store::credentials(const std::string& userId, Credentials* out) {
    return read("credentials", [&](SqlSession& s) { return readCredentials(s, userId, out); });
}

Result Store::credentialsAndPresents(const std::string& userId, Credentials* credentials,
                                     std::vector<PresentRow>* presents) {
    // One statement: one round trip to PostgreSQL, one read transaction in
    // SQLite, and one consistent state on both.
    static const std::string sql = std::string(kCredentialsOfUser) +
                                   ", x.id, x.present_type, x.num" + kUserAndPendingRestore +
                                   " LEFT JOIN presents x ON x.user_id = u.user_id" + kUnclaimed +
                                   " WHERE u.user_id = $1 ORDER BY x.id";
    return read("credentialsAndPresents", [&](SqlSession& s) {
        auto r = s.run(sql, {userId, std::string("present")});
        if (r.rows.empty()) return Result::NotFound;
        *credentials = credentialsFrom(r.rows[0]);
        presents->clear();
        for (const SqlRow& row : r.rows)
            if (row[4]) presents->push_back(presentFrom(row, 4));  // none: one row of nulls
        return Result::Ok;
    });
}

// A failed read is logged and counted by transact, and the list comes back empty. Ordering by
// user_id as well keeps pages stable when accounts share a creation time: limit 50 with offset 50
// gives rows 51 to 100.
std::vector<AccountRow> Store::accounts(std::int64_t limit, std::int64_t offset) {
    std::vector<AccountRow> out;
    read("accounts", [&](SqlSession& s) {
        out.clear();
        auto r = s.run(
            "SELECT user_id, lang, created_at FROM users ORDER BY created_at, user_id"
            " LIMIT $1 OFFSET $2",
            {limit, offset});
        for (const auto& row : r.rows)
            out.push_back({toText(row[0]), toText(row[1]), toInt(row[2])});
        return Result::Ok;
    });
    return out;
}

Result Store::grantPresent(const std::string& userId, std::int64_t type, std::int64_t num,
                           std::int64_t now) {
    return write("grantPresent", [&](SqlSession& s) {
        // Checked first so that an unknown user gives NotFound; the foreign key alone would raise
        // an SqlError and come back as Failed.
        if (s.run("SELECT 1 FROM users WHERE user_id = $1", {userId}).rows.empty())
            return Result::NotFound;
        s.run("INSERT INTO presents(user_id, present_type, num, created_at) VALUES($1, $2, $3, $4)",
              {userId, type, num, now});
        return Result::Ok;
    });
}

Result Store::grantPresentToAll(std::int64_t type, std::int64_t num, std::int64_t now,
                                std::int64_t* granted) {
    // The casts give PostgreSQL the parameter types, which it would otherwise take as text in a
    // SELECT list. One statement covers all users, so *granted is the number of accounts that
    // existed then.
    return write("grantPresentToAll", [&](SqlSession& s) {
        *granted =
            s.run(
                 "INSERT INTO presents(user_id, present_type, num, created_at)"
                 " SELECT user_id, CAST($1 AS BIGINT), CAST($2 AS BIGINT), CAST($3 AS BIGINT)"
                 " FROM users",
                 {type, num, now})
                .affected;
        return Result::Ok;
    });
}

Result Store::unclaimedPresents(const std::string& userId, std::vector<PresentRow>* out) {
    return read("unclaimedPresents",
                [&](SqlSession& s) { return readUnclaimedPresents(s, userId, out); });
}

// The primary key of claims allows at most one match per present, so the join repeats no row; CASE
// turns a missing match into 0.
Result Store::allPresents(const std::string& userId, std::vector<PresentRow>* out) {
    return read("allPresents", [&](SqlSession& s) {
        out->clear();
        auto r = s.run(
            "SELECT x.id, x.present_type, x.num, CASE WHEN c.item_id IS NULL THEN 0 ELSE 1 END"
            " FROM presents x LEFT JOIN claims c ON c.kind = $2 AND c.user_id = x.user_id"
            " AND c.item_id = x.id WHERE x.user_id = $1 ORDER BY x.id",
            {userId, std::string("present")});
        for (const auto& row : r.rows) out->push_back(presentFrom(row));
        return Result::Ok;
    });
}

Result Store::claimPresent(const std::string& userId, std::int64_t presentId, std::int64_t now,
                           Reward* reward) {
    return write("claimPresent", [&](SqlSession& s) {
        auto r = s.run("SELECT present_type, num FROM presents WHERE id = $1 AND user_id = $2",
                       {presentId, userId});
        if (r.rows.empty()) return Result::NotFound;
        *reward = rewardFrom(r.rows[0], 0);
        return claim(s, "present", userId, presentId, now);
    });
}

// An existing app_key is updated in place and keeps its id. Claims refer to that id, so a player
// who has claimed the offer cannot claim it again after an edit.
Result Store::putOffer(const OfferRow& o) {
    return write("putOffer", [&](SqlSession& s) {
        s.run(
            "INSERT INTO offers(app_key, num, present_type, app_name_ja, package_name, app_id,"
            " url_scheme, icon, active) VALUES($1, $2, $3, $4, $5, $6, $7, $8, $9)"
            " ON CONFLICT(app_key) DO UPDATE SET num = excluded.num,"
            " present_type = excluded.present_type, app_name_ja = excluded.app_name_ja,"
            " package_name = excluded.package_name, app_id = excluded.app_id,"
            " url_scheme = excluded.url_scheme, icon = excluded.icon, active = excluded.active",
            {o.appKey, o.num, o.presentType, o.appNameJa, o.packageName, o.appId, o.urlScheme,
             o.icon, std::int64_t{o.active ? 1 : 0}});
        return Result::Ok;
    });
}

// Lists inactive and claimed offers too, with a flag for each; claimOffer is what refuses them.
Result Store::offersFor(const std::string& userId, std::vector<OfferRow>* out) {
    return read("offersFor", [&](SqlSession& s) {
        out->clear();
        auto r = s.run(
            "SELECT x.id, x.num, x.present_type, x.app_key, x.app_name_ja, x.package_name,"
            " x.app_id, x.url_scheme, x.icon, x.active, CASE WHEN EXISTS (SELECT 1 FROM claims c"
            " WHERE c.kind = $2 AND c.user_id = $1 AND c.item_id = x.id) THEN 1 ELSE 0 END"
            " FROM offers x ORDER BY x.id",
            {userId, std::string("app2app")});
        for (const auto& row : r.rows)
            out->push_back({toInt(row[0]), toInt(row[1]), toInt(row[2]), toText(row[3]),
                            toText(row[4]), toText(row[5]), toText(row[6]), toText(row[7]),
                            toText(row[8]), toInt(row[9]) != 0, toInt(row[10]) != 0});
        return Result::Ok;
    });
}

Result Store::claimOffer(const std::string& userId, const std::string& appKey, std::int64_t now,
                         Reward* reward) {
    return write("claimOffer", [&](SqlSession& s) {
        auto r = s.run("SELECT id, present_type, num FROM offers WHERE app_key = $1 AND active = 1",
                       {appKey});
        if (r.rows.empty()) return Result::NotFound;
        *reward = rewardFrom(r.rows[0], 1);
        return claim(s, "app2app", userId, toInt(r.rows[0][0]), now);
    });
}

Result Store::enterInvitation(const std::string& inviteeId, const std::string& inviterId,
                              std::int64_t type, std::int64_t num, const std::string& icon,
                              std::int64_t now) {
    if (inviteeId == inviterId) return Result::Invalid;
    return write("enterInvitation", [&](SqlSession& s) {
        if (s.run("SELECT 1 FROM users WHERE user_id = $1", {inviterId}).rows.empty())
            return Result::NotFound;
        auto r = s.run(
            "INSERT INTO invitations(inviter_id, invitee_id, present_type, num, icon, created_at)"
            " VALUES($1, $2, $3, $4, $5, $6) ON CONFLICT DO NOTHING",
            {inviterId, inviteeId, type, num, icon, now});
        if (r.affected == 1) return Result::Ok;
        auto before =
            s.run("SELECT inviter_id FROM invitations WHERE invitee_id = $1", {inviteeId});
        return !before.rows.empty() && toText(before.rows[0][0]) == inviterId ? Result::AlreadyDone
                                                                              : Result::Conflict;
    });
}

Result Store::unclaimedInvitations(const std::string& inviterId, std::vector<InvitationRow>* out) {
    return read("unclaimedInvitations", [&](SqlSession& s) {
        out->clear();
        auto r = s.run(std::string("SELECT x.id, x.present_type, x.num, x.icon, x.inviter_id,"
                                   " x.invitee_id, 0 FROM invitations x WHERE x.inviter_id = $1") +
                           kUnclaimed + " ORDER BY x.id",
                       {inviterId, std::string("invitation")});
        for (const auto& row : r.rows) out->push_back(invitationFrom(row));
        return Result::Ok;
    });
}

// The claim is looked up under inviter_id even when the invitee asks, because claimInvitation
// books it there. The flag thus means that the inviter has claimed.
Result Store::invitationsOf(const std::string& userId, std::vector<InvitationRow>* out) {
    return read("invitationsOf", [&](SqlSession& s) {
        out->clear();
        auto r = s.run(
            "SELECT x.id, x.present_type, x.num, x.icon, x.inviter_id, x.invitee_id,"
            " CASE WHEN c.item_id IS NULL THEN 0 ELSE 1 END FROM invitations x"
            " LEFT JOIN claims c ON c.kind = $2 AND c.user_id = x.inviter_id AND c.item_id = x.id"
            " WHERE x.inviter_id = $1 OR x.invitee_id = $1 ORDER BY x.id",
            {userId, std::string("invitation")});
        for (const auto& row : r.rows) out->push_back(invitationFrom(row));
        return Result::Ok;
    });
}

Result Store::claimInvitation(const std::string& inviterId, const std::string& inviteeId,
                              std::int64_t now, Reward* reward) {
    return write("claimInvitation", [&](SqlSession& s) {
        auto r = s.run(
            "SELECT id, present_type, num FROM invitations WHERE inviter_id = $1 AND invitee_id = "
            "$2",
            {inviterId, inviteeId});
        if (r.rows.empty()) return Result::NotFound;
        *reward = rewardFrom(r.rows[0], 1);
        return claim(s, "invitation", inviterId, toInt(r.rows[0][0]), now);
    });
}

Result Store::storeSave(const std::string& userId, const std::string& data,
                        const std::string& passwordHash, std::int64_t keep, std::int64_t now) {
    return write("storeSave", [&](SqlSession& s) {
        s.run("INSERT INTO saves(user_id, data, created_at) VALUES($1, $2, $3)",
              {userId, data, now});
        s.run(
            "DELETE FROM saves WHERE user_id = $1 AND id NOT IN"
            " (SELECT id FROM saves WHERE user_id = $1 ORDER BY id DESC LIMIT $2)",
            {userId, keep});
        s.run(
            "INSERT INTO takeover_passwords(user_id, password_hash, issued_at) VALUES($1, $2, $3)"
            " ON CONFLICT(user_id) DO UPDATE SET password_hash = excluded.password_hash,"
            " issued_at = excluded.issued_at",
            {userId, passwordHash, now});
        s.run("DELETE FROM pending_restores WHERE user_id = $1", {userId});
        return Result::Ok;
    });
}

Result Store::password(const std::string& userId, PasswordRecord* out) {
    return read("password", [&](SqlSession& s) {
        auto r = s.run("SELECT password_hash, issued_at FROM takeover_passwords WHERE user_id = $1",
                       {userId});
        if (r.rows.empty()) return Result::NotFound;
        *out = {toText(r.rows[0][0]), toInt(r.rows[0][1])};
        return Result::Ok;
    });
}

// Of *p, data is filled here from the newest save and the rest comes from the caller. On Ok the
// restore is recorded, but the account keeps its old token until finishRestore.
Result Store::beginRestore(const std::string& userId, PendingRestore* p) {
    return write("beginRestore", [&](SqlSession& s) {
        // p->passwordHash must still be the one on record. Argon2 hashes carry their own random
        // salt, so comparing the strings tells one issue of a password from another; one replaced
        // or used up in the meantime gives NotFound.
        if (s.run("SELECT 1 FROM takeover_passwords WHERE user_id = $1 AND password_hash = $2",
                  {userId, p->passwordHash})
                .rows.empty())
            return Result::NotFound;
        auto before =
            s.run("SELECT password_hash FROM pending_restores WHERE user_id = $1", {userId});
        // A second begin with the same password keeps the first restore, with its salt, sealed
        // token and data; pendingRestore loads it.
        if (!before.rows.empty() && toText(before.rows[0][0]) == p->passwordHash)
            return Result::AlreadyDone;
        auto r =
            s.run("SELECT data FROM saves WHERE user_id = $1 ORDER BY id DESC LIMIT 1", {userId});
        if (r.rows.empty()) return Result::NotFound;
        p->data = toText(r.rows[0][0]);
        // One made with an earlier password can no longer be finished.
        s.run("DELETE FROM pending_restores WHERE user_id = $1", {userId});
        // The data is copied, so a retry gets the same save even if newer ones push it out of
        // saves.
        s.run(
            "INSERT INTO pending_restores(user_id, password_hash, salt, sealed_token,"
            " new_token_hash, data, created_at) VALUES($1, $2, $3, $4, $5, $6, $7)",
            {userId, p->passwordHash, p->salt, p->sealedToken, p->newTokenHash, p->data,
             p->createdAt});
        return Result::Ok;
    });
}

Result Store::pendingRestore(const std::string& userId, PendingRestore* out) {
    return read("pendingRestore", [&](SqlSession& s) {
        auto r = s.run(
            "SELECT password_hash, salt, sealed_token, new_token_hash, data, created_at"
            " FROM pending_restores WHERE user_id = $1",
            {userId});
        if (r.rows.empty()) return Result::NotFound;
        const SqlRow& row = r.rows[0];
        *out = {toText(row[0]), toText(row[1]), toText(row[2]),
                toText(row[3]), toText(row[4]), toInt(row[5])};
        return Result::Ok;
    });
}

// Puts the new token in force by replacing the account's token hash, after which the old token no
// longer matches. All steps share the transaction, so the token cannot change while the restore
// record stays.
Result Store::finishRestore(const std::string& userId, const std::string& newTokenHash,
                            bool usePassword) {
    return write("finishRestore", [&](SqlSession& s) {
        auto r = s.run(
            "SELECT password_hash FROM pending_restores WHERE user_id = $1 AND new_token_hash = $2",
            {userId, newTokenHash});
        // Nothing is pending under this token: it was finished before or replaced by another. Ok
        // makes a repeated call harmless.
        if (r.rows.empty()) return Result::Ok;
        s.run("UPDATE users SET token_hash = $2 WHERE user_id = $1", {userId, newTokenHash});
        // Matching the hash uses up just the password this restore was made with; one issued since
        // then by storeSave stays valid.
        if (usePassword)
            s.run("DELETE FROM takeover_passwords WHERE user_id = $1 AND password_hash = $2",
                  {userId, toText(r.rows[0][0])});
        s.run("DELETE FROM pending_restores WHERE user_id = $1", {userId});
        return Result::Ok;
    });
}

Result Store::replacePassword(const std::string& userId, const std::string& passwordHash,
                              std::int64_t now) {
    return write("replacePassword", [&](SqlSession& s) {
        if (s.run("SELECT 1 FROM saves WHERE user_id = $1", {userId}).rows.empty())
            return Result::NotFound;
        s.run(
            "INSERT INTO takeover_passwords(user_id, password_hash, issued_at) VALUES($1, $2, $3)"
            " ON CONFLICT(user_id) DO UPDATE SET password_hash = excluded.password_hash,"
            " issued_at = excluded.issued_at",
            {userId, passwordHash, now});
        // A restore begun with the replaced password is dropped; its token hash then finds no row
        // in finishRestore.
        s.run("DELETE FROM pending_restores WHERE user_id = $1", {userId});
        return Result::Ok;
    });
}

Result Store::saves(const std::string& userId, std::vector<SaveRow>* out, bool withData) {
    return read("saves", [&](SqlSession& s) {
        out->clear();
        // Both queries have four columns so that one loop reads them; without data the NULL
        // becomes an empty string. length counts characters, which can be fewer than the bytes.
        auto r = s.run(withData ? "SELECT id, created_at, length(data), data FROM saves"
                                  " WHERE user_id = $1 ORDER BY id DESC"
                                : "SELECT id, created_at, length(data), NULL FROM saves"
                                  " WHERE user_id = $1 ORDER BY id DESC",
                       {userId});
        for (const auto& row : r.rows)
            out->push_back({toInt(row[0]), toInt(row[1]), toInt(row[2]), toText(row[3])});
        return Result::Ok;
    });
}

// Makes an old save the newest by copying it, leaving the newer ones in place. With ids 4 to 8 and
// keep 5, going back to 4 inserts its data as 9 and then trims 4, so the copy has to come before
// the trim. The takeover password is left alone.
Result Store::rollbackSave(const std::string& userId, std::int64_t saveId, std::int64_t keep,
                           std::int64_t now) {
    return write("rollbackSave", [&](SqlSession& s) {
        auto r = s.run("SELECT data FROM saves WHERE id = $1 AND user_id = $2", {saveId, userId});
        if (r.rows.empty()) return Result::NotFound;
        s.run("INSERT INTO saves(user_id, data, created_at) VALUES($1, $2, $3)",
              {userId, toText(r.rows[0][0]), now});
        s.run(
            "DELETE FROM saves WHERE user_id = $1 AND id NOT IN"
            " (SELECT id FROM saves WHERE user_id = $1 ORDER BY id DESC LIMIT $2)",
            {userId, keep});
        return Result::Ok;
    });
}

Result Store::countAttempt(const std::vector<std::string>& keys, std::int64_t now,
                           const std::function<bool(std::vector<AttemptCounter>&)>& decide,
                           bool* admitted) {
    // Counters of keys that went quiet are dropped now and then.
    if (pruneTick_.fetch_add(1) % kPruneEvery == 0)
        write("pruneAttempts", [&](SqlSession& s) {
            s.run("DELETE FROM attempt_counters WHERE window_end < $1 AND next_at < $1", {now});
            return Result::Ok;
        });
    return write("countAttempt", [&](SqlSession& s) {
        std::vector<AttemptCounter> counters;
        for (size_t i = 0; i < keys.size(); ++i) {
            s.run(
                "INSERT INTO attempt_counters(counter_key, count, window_end, next_at)"
                " VALUES($1, 0, 0, 0) ON CONFLICT DO NOTHING",
                {keys[i]});
            // The no-op update takes the row's lock before it is read.
            auto r = s.run(
                "UPDATE attempt_counters SET count = count WHERE counter_key = $1"
                " RETURNING count, window_end, next_at",
                {keys[i]});
            if (r.rows.empty()) return Result::Failed;
            counters.push_back({toInt(r.rows[0][0]), toInt(r.rows[0][1]), toInt(r.rows[0][2])});
        }
        const std::vector<AttemptCounter> before = counters;
        *admitted = decide(counters);
        for (size_t i = 0; i < keys.size(); ++i)
            if (!(counters[i] == before[i]))
                s.run(
                    "UPDATE attempt_counters SET count = $2, window_end = $3, next_at = $4"
                    " WHERE counter_key = $1",
                    {keys[i], counters[i].count, counters[i].windowEnd, counters[i].nextAt});
        return Result::Ok;
    });
}

// Counts one event in a single statement, with no read before it. A window of 3600 started at 1000
// gives count 1 and end 4600; at 2000 the count is 2 with the same end; at 4600 the window is
// over, as <= includes its end, and the result is 1 and 8200. Both CASE tests see the row as it
// was before the update. An existing next_at is not touched, and *out gets 0 for it.
Result Store::countInWindow(const std::string& key, std::int64_t now, std::int64_t windowSeconds,
                            AttemptCounter* out) {
    return transact(TxKind::Single, "countInWindow", [&](SqlSession& s) {
        auto r = s.run(
            "INSERT INTO attempt_counters(counter_key, count, window_end, next_at)"
            " VALUES($1, 1, $2, 0) ON CONFLICT(counter_key) DO UPDATE SET"
            " count = CASE WHEN attempt_counters.window_end <= $3 THEN 1"
            " ELSE attempt_counters.count + 1 END,"
            " window_end = CASE WHEN attempt_counters.window_end <= $3 THEN $2"
            " ELSE attempt_counters.window_end END"
            " RETURNING count, window_end",
            {key, now + windowSeconds, now});
        if (r.rows.empty()) return Result::Failed;
        *out = {toInt(r.rows[0][0]), toInt(r.rows[0][1]), 0};
        return Result::Ok;
    });
}

// When the key has no counter, change is not called and no row is made, and the result is still
// Ok.
Result Store::updateAttempts(const std::string& key,
                             const std::function<void(AttemptCounter&)>& change) {
    return write("updateAttempts", [&](SqlSession& s) {
        // Written as an update so that PostgreSQL holds the row until the commit; a plain SELECT
        // would let another transaction change it before the write below.
        auto r = s.run(
            "UPDATE attempt_counters SET count = count WHERE counter_key = $1"
            " RETURNING count, window_end, next_at",
            {key});
        if (r.rows.empty()) return Result::Ok;
        AttemptCounter c{toInt(r.rows[0][0]), toInt(r.rows[0][1]), toInt(r.rows[0][2])};
        change(c);
        s.run(
            "UPDATE attempt_counters SET count = $2, window_end = $3, next_at = $4"
            " WHERE counter_key = $1",
            {key, c.count, c.windowEnd, c.nextAt});
        return Result::Ok;
    });
}

}  // namespace graz::server
