#include "AdminCommands.h"

#include <picojson.h>

#include <charconv>
#include <ctime>

#include "Log.h"
#include "SaveCheck.h"
#include "Secrets.h"

namespace graz::server {

// The operands stand in the order in which the handlers index them. The limits are spelled out
// here and in the refusal messages, so a change to kMaxReward or kJewels has to be made in those
// texts too.
const char* const kAdminUsage =
    "usage: grazmoor-admin [--config FILE] [--store sqlite|postgres] [--sqlite-path F] [--create]\n"
    "                      [--postgres CONNINFO] COMMAND ARGS...\n"
    "  accounts [LIMIT] [OFFSET]            list accounts, oldest first\n"
    "  show USER_ID                         presents, invitations, offers and saves\n"
    "  export USER_ID                       the account's rows and saves as JSON\n"
    "  grant-present USER_ID|all NUM [TYPE] give a present of NUM (1-1000000) jewels, TYPE 1\n"
    "  put-offer APP_KEY NUM TYPE NAME_JA PACKAGE STORE_APP_ID URL_SCHEME ICON_URL [ACTIVE]\n"
    "                                       add or change a partner-app offer (ACTIVE 1|0,\n"
    "                                       ICON_URL http:// or https://)\n"
    "  rollback-save USER_ID SAVE_ID        make an earlier save the one restored\n"
    "  reissue-password USER_ID             a new takeover password for the newest save,\n"
    "                                       shown once\n";

namespace {

using Args = std::vector<std::string>;
using picojson::object;
using picojson::value;

constexpr std::int64_t kMaxReward = 1'000'000;
constexpr std::int64_t kJewels = 1;  // the one present type the game pays
// Caps LIMIT for a single listing; a longer list is read in pages, the second one with OFFSET
// 100000.
constexpr std::int64_t kMaxListed = 100'000;
// Counted in bytes, not characters: a kana takes three bytes in UTF-8, so at most 85 of them fit.
constexpr std::size_t kMaxText = 256;
constexpr auto kHashWait = std::chrono::seconds(60);

// The number must fill the whole text: "12" passes, while "12x", " 12", "+12" and values beyond 64
// bits fail. With "12x" *out has already become 12, so callers may use it only after a true
// result.
bool toInt(const std::string& text, std::int64_t* out) {
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), *out);
    return ec == std::errc() && end == text.data() + text.size() && !text.empty();
}

const char* resultText(Result r) {
    switch (r) {
        case Result::Ok:
            return "done";
        case Result::NotFound:
            return "not found";
        case Result::AlreadyDone:
            return "already done";
        case Result::Conflict:
            return "something else was done before";
        case Result::Invalid:
            return "invalid";
        case Result::Failed:
            return "store failure (see log)";
        case Result::Unavailable:
            return "store did not answer in time";
    }
    return "?";
}

// Every result but Ok gives 1, AlreadyDone included, so a script that repeats a finished change
// sees a failure code.
int report(Result r, std::ostream& out) {
    out << resultText(r) << "\n";
    return r == Result::Ok ? 0 : 1;
}

// Logs a change made by the operator with its outcome.
int reportChange(const std::string& action, Result r, std::ostream& out) {
    logLine("admin %s: %s", action.c_str(), resultText(r));
    return report(r, out);
}

int usage(std::ostream& out) {
    out << kAdminUsage;
    return 2;
}

// Names the one operand at fault where usage() prints the whole help; both return 2, which keeps
// bad input apart from a failed operation.
int refuse(const std::string& why, std::ostream& out) {
    out << "refused: " << why << "\n";
    return 2;
}

// Both bounds are inclusive. toInt has to come first, so that *out is compared only after a
// successful parse.
bool inRange(const std::string& text, std::int64_t least, std::int64_t most, std::int64_t* out) {
    return toInt(text, out) && *out >= least && *out <= most;
}

bool isPlainText(const std::string& text) {
    if (text.empty() || text.size() > kMaxText || !isValidUtf8(text)) return false;
    // Bytes are compared as unsigned, so the UTF-8 bytes from 0x80 up pass, while tabs, line
    // breaks and DEL are turned away and the text stays on one line.
    for (unsigned char c : text)
        if (c < 0x20 || c == 0x7f) return false;
    return true;
}

bool isWebAddress(const std::string& text) {
    bool scheme = text.rfind("http://", 0) == 0 || text.rfind("https://", 0) == 0;
    return scheme && text.size() > text.find("//") + 2 && isPlainText(text) &&
           text.find(' ') == std::string::npos;
}

int accounts(Store& store, const Args& a, std::ostream& out) {
    std::int64_t limit = 100, offset = 0;
    // A size of 3 means both operands were given. Missing ones keep their defaults, so a bare
    // "accounts" lists the first 100.
    if (a.size() > 3 || (a.size() > 1 && !inRange(a[1], 1, kMaxListed, &limit)) ||
        (a.size() > 2 && !inRange(a[2], 0, INT64_MAX, &offset)))
        return usage(out);
    for (const AccountRow& row : store.accounts(limit, offset))
        out << row.userId << " lang=" << row.lang << " created=" << row.createdAt << "\n";
    return 0;
}

// The rows that show and export have in common, filled by readAccount.
struct AccountRows {
    Credentials cred;
    std::vector<PresentRow> presents;
    std::vector<InvitationRow> invitations;
    std::vector<OfferRow> offers;
    std::vector<SaveRow> saves;
};

// The credentials lookup comes first and its result is passed on unchanged, so an unknown user can
// be told from a store failure. A problem in the later reads becomes Failed, and rows may then be
// partly filled, so callers use it only after Ok.
Result readAccount(Store& store, const std::string& user, bool withData, AccountRows* rows) {
    if (Result r = store.credentials(user, &rows->cred); r != Result::Ok) return r;
    if (store.allPresents(user, &rows->presents) != Result::Ok ||
        store.invitationsOf(user, &rows->invitations) != Result::Ok ||
        store.offersFor(user, &rows->offers) != Result::Ok ||
        store.saves(user, &rows->saves, withData) != Result::Ok)
        return Result::Failed;
    return Result::Ok;
}

int show(Store& store, const Args& a, std::ostream& out) {
    if (a.size() != 2) return usage(out);
    const std::string& user = a[1];
    AccountRows rows;
    // Reads the saves without their data, since only the id, time and size are printed.
    if (Result r = readAccount(store, user, false, &rows); r != Result::Ok) return report(r, out);
    out << "account " << user << " lang=" << rows.cred.lang << "\n";
    for (const auto& p : rows.presents)
        out << "present " << p.id << " type=" << p.presentType << " num=" << p.num
            << (p.claimed ? " claimed" : " open") << "\n";
    for (const auto& i : rows.invitations) {
        // The same kind of row is seen from two sides: for the inviter it is a reward with a claim
        // state, for the invited account it only tells whose invitation was entered.
        if (i.inviterId == user)
            out << "invitation-reward " << i.id << " from=" << i.inviteeId << " num=" << i.num
                << (i.claimed ? " claimed" : " open") << "\n";
        else
            out << "entered-invitation-of " << i.inviterId << "\n";
    }
    for (const auto& o : rows.offers)
        out << "offer " << o.appKey << " num=" << o.num << (o.active ? "" : " inactive")
            << (o.claimed ? " claimed" : " open") << "\n";
    for (const auto& s : rows.saves)
        out << "save " << s.id << " created=" << s.createdAt << " bytes=" << s.bytes << "\n";
    return 0;
}

int exportAccount(Store& store, const Args& a, std::ostream& out) {
    if (a.size() != 2) return usage(out);
    const std::string& user = a[1];
    AccountRows rows;
    if (Result r = readAccount(store, user, true, &rows); r != Result::Ok) return report(r, out);
    auto n = [](std::int64_t v) { return value(v); };
    picojson::array presents, invitations, offers, saves;
    for (const auto& p : rows.presents)
        presents.push_back(value(object{{"id", n(p.id)},
                                        {"present_type", n(p.presentType)},
                                        {"num", n(p.num)},
                                        {"claimed", value(p.claimed)}}));
    for (const auto& i : rows.invitations)
        invitations.push_back(value(object{{"id", n(i.id)},
                                           {"inviter_id", value(i.inviterId)},
                                           {"invitee_id", value(i.inviteeId)},
                                           {"present_type", n(i.presentType)},
                                           {"num", n(i.num)},
                                           {"icon", value(i.icon)},
                                           {"claimed", value(i.claimed)}}));
    // Offers this account has not claimed are left out, unlike in show, which prints them as open.
    for (const auto& o : rows.offers)
        if (o.claimed)
            offers.push_back(value(object{{"app_key", value(o.appKey)}, {"claimed", value(true)}}));
    for (const auto& s : rows.saves) {
        // Parsed first so that the save is nested in the export as JSON and not as one escaped
        // string.
        value data;
        picojson::parse(data, s.data);  // stored in its own compact form
        saves.push_back(
            value(object{{"id", n(s.id)}, {"created_at", n(s.createdAt)}, {"data", data}}));
    }
    object account{{"user_id", value(user)},          {"lang", value(rows.cred.lang)},
                   {"presents", value(presents)},     {"invitations", value(invitations)},
                   {"claimed_offers", value(offers)}, {"saves", value(saves)}};
    out << value(account).serialize(true);
    return 0;
}

int grantPresent(Store& store, const Args& a, std::ostream& out) {
    std::int64_t num = 0, type = kJewels;
    if (a.size() < 3 || a.size() > 4) return usage(out);
    if (!inRange(a[2], 1, kMaxReward, &num)) return refuse("NUM must be 1 to 1000000", out);
    if (a.size() == 4 && (!toInt(a[3], &type) || type != kJewels))
        return refuse("TYPE must be 1 (jewels)", out);
    std::int64_t now = std::time(nullptr);
    std::string action = "grant-present " + a[1] + " num=" + a[2] + " type=" + std::to_string(type);
    // The word "all" is taken as a keyword before a user id is considered; anything else goes to
    // the store as a single account.
    if (a[1] != "all") return reportChange(action, store.grantPresent(a[1], type, num, now), out);
    std::int64_t granted = 0;
    Result r = store.grantPresentToAll(type, num, now, &granted);
    if (r == Result::Ok) out << "granted to " << granted << " accounts\n";
    // The log line carries the number of accounts too; it stays 0 unless the store sets it.
    return reportChange(action + " accounts=" + std::to_string(granted), r, out);
}

int putOffer(Store& store, const Args& a, std::ostream& out) {
    // Nine entries are the command word and its eight required operands; a tenth is ACTIVE.
    if (a.size() < 9 || a.size() > 10) return usage(out);
    OfferRow o;
    if (!isPlainText(a[1])) return refuse("APP_KEY must be a non-empty line of text", out);
    if (!inRange(a[2], 1, kMaxReward, &o.num)) return refuse("NUM must be 1 to 1000000", out);
    if (!toInt(a[3], &o.presentType) || o.presentType != kJewels)
        return refuse("TYPE must be 1 (jewels)", out);
    // Indexes 4 to 7 are the four free-text operands, which share one rule and one message.
    for (int i = 4; i <= 7; ++i)
        if (!isPlainText(a[i]))
            return refuse("NAME_JA, PACKAGE, STORE_APP_ID and URL_SCHEME must be lines of text",
                          out);
    if (!isWebAddress(a[8])) return refuse("ICON_URL must start with http:// or https://", out);
    if (a.size() == 10 && a[9] != "0" && a[9] != "1") return refuse("ACTIVE must be 0 or 1", out);
    o.appKey = a[1];
    o.appNameJa = a[4];
    o.packageName = a[5];
    o.appId = a[6];
    o.urlScheme = a[7];
    o.icon = a[8];
    // Leaving ACTIVE out means active, so changing an inactive offer without repeating the 0 sends
    // it to the store as active.
    o.active = a.size() < 10 || a[9] == "1";
    std::string action =
        "put-offer " + o.appKey + " num=" + a[2] + " active=" + (o.active ? "1" : "0");
    return reportChange(action, store.putOffer(o), out);
}

int rollbackSave(Store& store, const Args& a, std::int64_t keep, std::ostream& out) {
    std::int64_t saveId = 0;
    // Zero, negative and non-numeric save ids get the usage text and do not reach the store.
    if (a.size() != 3 || !inRange(a[2], 1, INT64_MAX, &saveId)) return usage(out);
    return reportChange("rollback-save " + a[1] + " save=" + a[2],
                        store.rollbackSave(a[1], saveId, keep, std::time(nullptr)), out);
}

int reissuePassword(Store& store, const Settings& settings, const Args& a, std::ostream& out) {
    if (a.size() != 2) return usage(out);
    PasswordHasher hasher(settings.argon2Ops, settings.argon2MemKib, 1);
    std::string password = randomCode(kPasswordLength);
    std::string hash = hasher.hash(password, kHashWait);
    // An empty hash means that hashing failed. Stopping here leaves the stored password as it was,
    // because replacePassword has not run yet.
    if (hash.empty()) return report(Result::Failed, out);
    Result r = store.replacePassword(a[1], hash, std::time(nullptr));
    // Printed only after the store has accepted the hash, so the operator never hands out a
    // password that does not work. The log line below names the account but not the password.
    if (r == Result::Ok) out << "password " << password << "\n";
    return reportChange("reissue-password " + a[1], r, out);
}

}  // namespace

int runAdminCommand(Store& store, const Settings& settings, const Args& args, std::ostream& out) {
    // Must come before args[0] is read, which an empty list does not have.
    if (args.empty()) return usage(out);
    const std::string& cmd = args[0];
    if (cmd == "accounts") return accounts(store, args, out);
    if (cmd == "show") return show(store, args, out);
    if (cmd == "export") return exportAccount(store, args, out);
    if (cmd == "grant-present") return grantPresent(store, args, out);
    if (cmd == "put-offer") return putOffer(store, args, out);
    if (cmd == "rollback-save") return rollbackSave(store, args, settings.savesKept, out);
    if (cmd == "reissue-password") return reissuePassword(store, settings, args, out);
    return usage(out);
}

}  // namespace graz::server
