#include "AdminCommands.h"

#include <charconv>
#include <ctime>

namespace graz::server {

const char* const kAdminUsage =
    "usage: grazmoor-admin [--config FILE] [--store sqlite|postgres] [--sqlite-path F]\n"
    "                      [--postgres CONNINFO] COMMAND ARGS...\n"
    "  accounts [LIMIT] [OFFSET]            list accounts, oldest first\n"
    "  show USER_ID                         presents, invitations, offers and saves\n"
    "  grant-present USER_ID|all NUM [TYPE] give a present of NUM jewels\n"
    "  put-offer APP_KEY NUM TYPE NAME_JA PACKAGE STORE_APP_ID URL_SCHEME ICON_URL [ACTIVE]\n"
    "                                       add or change a partner-app offer (ACTIVE 1|0)\n"
    "  rollback-save USER_ID SAVE_ID        make an earlier save the one restored\n";

namespace {

using Args = std::vector<std::string>;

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
        case Result::Invalid:
            return "invalid";
        case Result::Failed:
            return "store failure (see log)";
    }
    return "?";
}

int report(Result r, std::ostream& out) {
    out << resultText(r) << "\n";
    return r == Result::Ok ? 0 : 1;
}

int usage(std::ostream& out) {
    out << kAdminUsage;
    return 2;
}

int accounts(Store& store, const Args& a, std::ostream& out) {
    std::int64_t limit = 100, offset = 0;
    if ((a.size() > 1 && !toInt(a[1], &limit)) || (a.size() > 2 && !toInt(a[2], &offset)))
        return usage(out);
    for (const AccountRow& row : store.accounts(limit, offset))
        out << row.userId << " lang=" << row.lang << " created=" << row.createdAt << "\n";
    return 0;
}

int show(Store& store, const Args& a, std::ostream& out) {
    if (a.size() != 2) return usage(out);
    const std::string& user = a[1];
    Credentials cred;
    if (Result r = store.credentials(user, &cred); r != Result::Ok) return report(r, out);
    out << "account " << user << " lang=" << cred.lang << "\n";
    std::vector<PresentRow> presents;
    std::vector<InvitationRow> invitations;
    std::vector<OfferRow> offers;
    std::vector<SaveRow> saves;
    if (store.allPresents(user, &presents) != Result::Ok ||
        store.invitationsOf(user, &invitations) != Result::Ok ||
        store.offersFor(user, &offers) != Result::Ok || store.saves(user, &saves) != Result::Ok)
        return report(Result::Failed, out);
    for (const auto& p : presents)
        out << "present " << p.id << " type=" << p.presentType << " num=" << p.num
            << (p.claimed ? " claimed" : " open") << "\n";
    for (const auto& i : invitations) {
        if (i.inviterId == user)
            out << "invitation-reward " << i.id << " from=" << i.inviteeId << " num=" << i.num
                << (i.claimed ? " claimed" : " open") << "\n";
        else
            out << "entered-invitation-of " << i.inviterId << "\n";
    }
    for (const auto& o : offers)
        out << "offer " << o.appKey << " num=" << o.num << (o.active ? "" : " inactive")
            << (o.claimed ? " claimed" : " open") << "\n";
    for (const auto& s : saves)
        out << "save " << s.id << " created=" << s.createdAt << " bytes=" << s.bytes << "\n";
    return 0;
}

int grantPresent(Store& store, const Args& a, std::ostream& out) {
    std::int64_t num = 0, type = 1;
    if (a.size() < 3 || a.size() > 4 || !toInt(a[2], &num) ||
        (a.size() == 4 && !toInt(a[3], &type)))
        return usage(out);
    std::int64_t now = std::time(nullptr);
    if (a[1] != "all") return report(store.grantPresent(a[1], type, num, now), out);
    std::int64_t granted = 0;
    Result r = store.grantPresentToAll(type, num, now, &granted);
    if (r == Result::Ok) out << "granted to " << granted << " accounts\n";
    return report(r, out);
}

int putOffer(Store& store, const Args& a, std::ostream& out) {
    OfferRow o;
    std::int64_t active = 1;
    if (a.size() < 9 || a.size() > 10 || !toInt(a[2], &o.num) || !toInt(a[3], &o.presentType) ||
        (a.size() == 10 && !toInt(a[9], &active)))
        return usage(out);
    o.appKey = a[1];
    o.appNameJa = a[4];
    o.packageName = a[5];
    o.appId = a[6];
    o.urlScheme = a[7];
    o.icon = a[8];
    o.active = active != 0;
    return report(store.putOffer(o), out);
}

int rollbackSave(Store& store, const Args& a, std::int64_t keep, std::ostream& out) {
    std::int64_t saveId = 0;
    if (a.size() != 3 || !toInt(a[2], &saveId)) return usage(out);
    return report(store.rollbackSave(a[1], saveId, keep, std::time(nullptr)), out);
}

}  // namespace

int runAdminCommand(Store& store, const Args& args, std::int64_t savesKept, std::ostream& out) {
    if (args.empty()) return usage(out);
    const std::string& cmd = args[0];
    if (cmd == "accounts") return accounts(store, args, out);
    if (cmd == "show") return show(store, args, out);
    if (cmd == "grant-present") return grantPresent(store, args, out);
    if (cmd == "put-offer") return putOffer(store, args, out);
    if (cmd == "rollback-save") return rollbackSave(store, args, savesKept, out);
    return usage(out);
}

}  // namespace graz::server
