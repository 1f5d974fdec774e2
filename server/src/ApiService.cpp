#include "ApiService.h"

#include <picojson.h>

#include <cctype>
#include <charconv>
#include <ctime>
#include <stdexcept>

#include "FormDecoder.h"
#include "Log.h"
#include "SaveCheck.h"

namespace graz::server {
namespace {

using picojson::object;
using picojson::value;

constexpr auto kHashWait = std::chrono::seconds(10);
constexpr int kAccountIdAttempts = 8;
constexpr std::int64_t kSecondsPerDay = 86400;

ApiResponse ok(const object& body) {
    return {200, value(body).serialize(), 0};
}

value num(std::int64_t n) {
    return value(n);
}

// `name` must be in lower case, as the map's keys are. A missing header reads as empty, so callers
// can't tell it from an empty one.
std::string header(const ApiRequest& r, const char* name) {
    auto it = r.headers.find(name);
    return it == r.headers.end() ? std::string() : it->second;
}

std::string field(const std::map<std::string, std::string>& form, const char* name) {
    auto it = form.find(name);
    return it == form.end() ? std::string() : it->second;
}

// Ids and passwords use upper-case letters only; players may type lower case.
std::string typedCode(std::string text) {
    // The cast to unsigned char is needed because `toupper` is undefined for negative values,
    // which bytes above 127 become where char is signed.
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

// The whole text must be one decimal number in range: "12" passes, while "", "12x", " 12" and
// "+12" fail. A leading minus is accepted. `*out` may be written even on failure ("12x" leaves
// 12), so use it only after true.
bool parseId(const std::string& text, std::int64_t* out) {
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), *out);
    return ec == std::errc() && end == text.data() + text.size() && !text.empty();
}

// Accepts one to eight letters and keeps their case: "ja" passes, while "en-US" gets the fallback
// because of its dash. An unusable value is not an error, so account creation goes on.
std::string accountLang(const std::string& requested, const std::string& fallback) {
    bool plain = !requested.empty() && requested.size() <= 8;
    for (char c : requested) plain = plain && std::isalpha(static_cast<unsigned char>(c));
    return plain ? requested : fallback;
}

// picojson throws on a number out of double range ("1e999").
bool parseObject(const std::string& text, value* out) {
    try {
        return picojson::parse(*out, text).empty() && out->is<object>();
    } catch (const std::overflow_error&) {
        return false;
    }
}

}  // namespace

// `settings` and `store` are kept by reference and must outlive the service. The limit rules and
// the Argon2 costs are copied here, so a later change to those settings has no effect, while
// values read through `settings_` are looked up on each request. An empty `clock` means the system
// time. Only the per-user restore rule is given a maximum delay; the others pass 0.
ApiService::ApiService(const Settings& settings, Store& store, WallClock clock)
    : settings_(settings),
      store_(store),
      clock_(clock ? std::move(clock)
                   : [] { return static_cast<std::int64_t>(std::time(nullptr)); }),
      hasher_(settings.argon2Ops, settings.argon2MemKib, settings.argon2Parallel),
      limiter_(store),
      restorePerUser_{settings.restoreMaxFailures, settings.restoreLockSeconds,
                      settings.restoreMaxDelaySeconds},
      restorePerAddress_{settings.restoreMaxFailuresPerAddress, settings.restoreLockSeconds, 0},
      accountsPerAddress_{settings.accountsPerAddress, settings.rateWindowSeconds, 0},
      storesPerAccount_{settings.storesPerAccount, settings.rateWindowSeconds, 0},
      storesPerAddress_{settings.storesPerAddress, settings.rateWindowSeconds, 0} {}

ApiResponse ApiService::refusal(int status, Message message, const std::string& lang) {
    return {status, value(object{{"detail", value(messageText(message, lang))}}).serialize(), 0};
}

ApiResponse ApiService::storeFailure(Result r, const std::string& lang) const {
    if (r != Result::Unavailable) return refusal(500, Message::ServerError, lang);
    // The database may be back by then; the client should not hammer it meanwhile.
    ApiResponse busy = refusal(503, Message::Busy, lang);
    busy.retryAfter = settings_.dbTimeoutSeconds;
    return busy;
}

// Decided from method and path alone, before the key or body is looked at, so a request that will
// be refused counts too. A new route that calls `hasher_` must be added here, or its hashing runs
// outside the separate pool.
bool ApiService::usesPasswordHashing(const ApiRequest& request) {
    std::string path = request.path.substr(0, request.path.find('?'));
    return request.method == "POST" &&
           (path == "/account/data/store" || path == "/account/data/restore");
}

ApiResponse ApiService::handle(const ApiRequest& request) {
    std::string path = request.path.substr(0, request.path.find('?'));
    if (!path.empty() && path[0] == '/') path.erase(0, 1);
    const std::string& lang = settings_.defaultLang;
    bool get = request.method == "GET", post = request.method == "POST";

    enum class Route { CreateUser, Offers, Invitations, Presents, Store, Restore, None };
    Route route = Route::None;
    if (path == "account/user" && post) route = Route::CreateUser;
    if (path == "app/app2app" && (get || post)) route = Route::Offers;
    if (path == "app/invitation" && (get || post)) route = Route::Invitations;
    if (path == "app/present" && (get || post)) route = Route::Presents;
    if (path == "account/data/store" && post) route = Route::Store;
    if (path == "account/data/restore" && post) route = Route::Restore;
    if (route == Route::None) return refusal(404, Message::NotFound, lang);

    if (!constantTimeEquals(header(request, "apikey"), settings_.apiKey) ||
        header(request, "appid") != settings_.appId)
        return refusal(403, Message::BadApiKey, lang);
    if (static_cast<std::int64_t>(request.body.size()) > settings_.maxBodyBytes)
        return refusal(413, Message::BodyTooLarge, lang);
    auto form = decodeForm(request.body, {"data"});  // the save is JSON text
    if (!form || !isValidUtf8(header(request, "userid")) || !isValidUtf8(header(request, "token")))
        return refusal(400, Message::BadRequest, lang);
    for (const auto& [key, text] : *form)
        if (!isValidUtf8(key) || !isValidUtf8(text)) return refusal(400, Message::BadRequest, lang);

    if (route == Route::CreateUser) return createUser(*form, request.clientAddress);
    Caller caller;
    std::vector<PresentRow> presents;
    bool listingPresents = route == Route::Presents && get;
    if (Result r = authenticate(request, &caller, listingPresents ? &presents : nullptr);
        r != Result::Ok)
        return r == Result::NotFound ? refusal(401, Message::NotSignedIn, lang)
                                     : storeFailure(r, lang);
    ApiResponse answer = [&] {
        switch (route) {
            case Route::Offers:
                return get ? listOffers(caller) : claimOffer(caller, *form);
            case Route::Invitations:
                return get ? listInvitations(caller) : postInvitation(caller, *form);
            case Route::Presents:
                return get ? listPresents(caller, presents) : claimPresent(caller, *form);
            case Route::Store:
                return storeData(caller, *form, request.clientAddress);
            case Route::Restore:
                return restoreData(caller, *form, request.clientAddress);
            default:
                return refusal(404, Message::NotFound, lang);
        }
    }();
    answer.userId = caller.userId;
    return answer;
}

Result ApiService::authenticate(const ApiRequest& request, Caller* caller,
                                std::vector<PresentRow>* presents) {
    std::string userId = header(request, "userid"), token = header(request, "token");
    if (userId.empty() || userId.size() > 64 || token.empty()) return Result::NotFound;
    Credentials cred;
    Result found = presents ? store_.credentialsAndPresents(userId, &cred, presents)
                            : store_.credentials(userId, &cred);
    if (found != Result::Ok) return found;
    std::string presented = tokenHash(token);
    // A restore is finished by the new device's first call, which uses the
    // password up, or by time, which keeps it: then a device whose answer was
    // lost can still restore with it.
    if (!cred.pendingTokenHash.empty()) {
        bool used = constantTimeEquals(cred.pendingTokenHash, presented);
        bool lapsed = clock_() - cred.pendingSince >= kRestoreReplaySeconds;
        if (used || lapsed) {
            if (Result r = store_.finishRestore(userId, cred.pendingTokenHash, used && !lapsed);
                r != Result::Ok)
                return r;
            cred.tokenHash = cred.pendingTokenHash;
        }
    }
    if (!constantTimeEquals(cred.tokenHash, presented)) return Result::NotFound;
    *caller = {userId, cred.lang};
    return Result::Ok;
}

std::optional<ApiResponse> ApiService::limited(const FailureLimiter::Keys& keys,
                                               const std::string& lang) {
    long long wait = 0;
    switch (limiter_.admit(keys, clock_(), &wait)) {
        case FailureLimiter::Verdict::Admitted:
            return std::nullopt;
        case FailureLimiter::Verdict::Refused: {
            ApiResponse r = refusal(429, Message::TooManyAttempts, lang);
            r.retryAfter = wait;
            return r;
        }
        case FailureLimiter::Verdict::Unavailable:
            return storeFailure(Result::Unavailable, lang);
        case FailureLimiter::Verdict::Failed:
            break;
    }
    return storeFailure(Result::Failed, lang);
}

ApiResponse ApiService::createUser(const Form& form, const std::string& address) {
    std::string lang = accountLang(field(form, "lang"), settings_.defaultLang);
    if (auto refused = limited({{"create:addr:" + address, accountsPerAddress_}}, lang))
        return *refused;
    std::string token = randomToken();
    std::string hash = tokenHash(token);
    for (int attempt = 0; attempt < kAccountIdAttempts; ++attempt) {
        std::string userId = randomCode(kUserIdLength);
        Result r = store_.createAccount(userId, hash, lang, clock_());
        if (r == Result::Ok) {
            ApiResponse answer = ok(object{
                {"user", value(object{{"user_id", value(userId)}, {"token", value(token)}})}});
            answer.userId = userId;
            return answer;
        }
        if (r != Result::AlreadyDone) return storeFailure(r, lang);
    }
    return storeFailure(Result::Failed, lang);
}

ApiResponse ApiService::listOffers(const Caller& c) {
    std::vector<OfferRow> rows;
    if (Result r = store_.offersFor(c.userId, &rows); r != Result::Ok)
        return storeFailure(r, c.lang);
    picojson::array list;
    for (const OfferRow& o : rows) {
        if (!o.active) continue;
        object app{{"id", value(o.appKey)},
                   {"app_name_ja", value(o.appNameJa)},
                   {"package_name", value(o.packageName)},
                   {"app_id", value(o.appId)},
                   {"url_scheme", value(o.urlScheme)},
                   {"icon", value(o.icon)}};
        list.push_back(value(object{{"id", num(o.id)},
                                    {"num", num(o.num)},
                                    {"present_type", num(o.presentType)},
                                    {"is_got", value(o.claimed)},
                                    {"to_app", value(app)}}));
    }
    return ok(object{{"app2app2", value(list)}});
}

ApiResponse ApiService::claimAnswer(Result r, const Reward& reward, Message notFound,
                                    const Caller& c) {
    switch (r) {
        case Result::Ok:
        case Result::AlreadyDone:
            return ok(object{{"status", value("ok")},
                             {"present_type", num(reward.presentType)},
                             {"num", num(reward.num)},
                             {"already_claimed", value(r == Result::AlreadyDone)}});
        case Result::NotFound:
            return refusal(404, notFound, c.lang);
        default:
            return storeFailure(r, c.lang);
    }
}

ApiResponse ApiService::claimOffer(const Caller& c, const Form& form) {
    std::string app = field(form, "to_app_id");
    if (app.empty()) return refusal(400, Message::BadRequest, c.lang);
    Reward reward;
    return claimAnswer(store_.claimOffer(c.userId, app, clock_(), &reward), reward,
                       Message::OfferNotFound, c);
}

ApiResponse ApiService::listInvitations(const Caller& c) {
    std::vector<InvitationRow> rows;
    if (Result r = store_.unclaimedInvitations(c.userId, &rows); r != Result::Ok)
        return storeFailure(r, c.lang);
    picojson::array list;
    for (const InvitationRow& i : rows)
        list.push_back(value(object{{"id", num(i.id)},
                                    {"present_type", num(i.presentType)},
                                    {"num", num(i.num)},
                                    {"icon", value(i.icon)},
                                    {"target_user_id", value(i.inviteeId)}}));
    return ok(object{{"invitations", value(list)}});
}

ApiResponse ApiService::postInvitation(const Caller& c, const Form& form) {
    std::string target = typedCode(field(form, "target_user_id"));
    std::string isInput = field(form, "is_input");
    if (target.empty() || (isInput != "0" && isInput != "1"))
        return refusal(400, Message::BadRequest, c.lang);
    if (isInput == "0") {
        Reward reward;
        return claimAnswer(store_.claimInvitation(c.userId, target, clock_(), &reward), reward,
                           Message::InvitationRewardNotFound, c);
    }
    Result r =
        store_.enterInvitation(c.userId, target, settings_.invitationPresentType,
                               settings_.invitationRewardNum, settings_.invitationIcon, clock_());
    switch (r) {
        case Result::Ok:
        case Result::AlreadyDone:  // a retry of the same entry: the same answer
            return ok(
                object{{"invitation", value(object{{"num", num(settings_.invitationInputNum)}})},
                       {"already_entered", value(r == Result::AlreadyDone)}});
        case Result::Invalid:
            return refusal(400, Message::InvitationOwnId, c.lang);
        case Result::NotFound:
            return refusal(404, Message::InvitationUnknown, c.lang);
        case Result::Conflict:
            return refusal(409, Message::InvitationAlreadyEntered, c.lang);
        default:
            return storeFailure(r, c.lang);
    }
}

ApiResponse ApiService::listPresents(const Caller& c, const std::vector<PresentRow>& rows) {
    picojson::array list;
    for (const PresentRow& p : rows)
        list.push_back(value(
            object{{"id", num(p.id)}, {"present_type", num(p.presentType)}, {"num", num(p.num)}}));
    return ok(object{{"presents", value(list)}});
}

ApiResponse ApiService::claimPresent(const Caller& c, const Form& form) {
    std::int64_t id = 0;
    if (!parseId(field(form, "present_id"), &id)) return refusal(400, Message::BadRequest, c.lang);
    Reward reward;
    return claimAnswer(store_.claimPresent(c.userId, id, clock_(), &reward), reward,
                       Message::PresentNotFound, c);
}

ApiResponse ApiService::storeData(const Caller& c, const Form& form, const std::string& address) {
    auto it = form.find("data");
    if (it == form.end()) return refusal(400, Message::BadRequest, c.lang);
    if (static_cast<std::int64_t>(it->second.size()) > settings_.maxSaveBytes)
        return refusal(413, Message::SaveTooLarge, c.lang);
    value save;
    if (!parseObject(it->second, &save)) return refusal(400, Message::SaveInvalid, c.lang);
    if (std::string problem = saveProblem(save); !problem.empty()) {
        logLine("save of %s refused: %s", c.userId.c_str(), problem.c_str());
        return refusal(400, Message::SaveInvalid, c.lang);
    }
    if (auto refused = limited({{"store:user:" + c.userId, storesPerAccount_},
                                {"store:addr:" + address, storesPerAddress_}},
                               c.lang))
        return *refused;

    std::string password = randomCode(kPasswordLength);
    std::string hash = hasher_.hash(password, kHashWait);
    if (hash.empty()) return refusal(500, Message::ServerError, c.lang);  // logged by the hasher
    // Kept in picojson's own compact form, so a restore can embed it as is.
    if (Result r =
            store_.storeSave(c.userId, save.serialize(), hash, settings_.savesKept, clock_());
        r != Result::Ok)
        return storeFailure(r, c.lang);
    return ok(object{
        {"user", value(object{{"user_id", value(c.userId)}, {"password", value(password)}})}});
}

// `data` is spliced in unescaped, so it must already be valid JSON: {"a":1} gives
// {"data":{"a":1},"user":{...}}. `storeData` ensures that by storing serialized picojson. This
// spares parsing a large save again.
ApiResponse ApiService::restoreAnswer(const std::string& userId, const std::string& data,
                                      const std::string& token) {
    std::string user =
        value(object{{"user_id", value(userId)}, {"token", value(token)}}).serialize();
    return {200, "{\"data\":" + data + ",\"user\":" + user + "}", 0};
}

std::optional<ApiResponse> ApiService::replayRestore(const std::string& userId,
                                                     const std::string& password,
                                                     const std::string& lang) {
    PendingRestore pending;
    Result r = store_.pendingRestore(userId, &pending);
    if (r == Result::NotFound) return std::nullopt;
    if (r != Result::Ok) return storeFailure(r, lang);
    if (clock_() - pending.createdAt >= kRestoreReplaySeconds) {
        store_.finishRestore(userId, pending.newTokenHash, false);
        return std::nullopt;
    }
    std::string key = hasher_.deriveKey(password, pending.salt, kHashWait);
    std::string token;
    if (key.empty() || !unseal(pending.sealedToken, key, &token)) return std::nullopt;
    return restoreAnswer(userId, pending.data, token);
}

ApiResponse ApiService::restoreData(const Caller& c, const Form& form, const std::string& address) {
    std::string userId = typedCode(field(form, "user_id"));
    std::string password = typedCode(field(form, "password"));
    if (userId.empty() || password.empty() || userId.size() > 64 || password.size() > 256)
        return refusal(400, Message::BadRequest, c.lang);
    const std::string userKey = "restore:user:" + userId, addressKey = "restore:addr:" + address;
    if (auto refused =
            limited({{addressKey, restorePerAddress_}, {userKey, restorePerUser_}}, c.lang))
        return *refused;
    auto succeeded = [&](ApiResponse answer) {
        if (answer.status != 200) return answer;  // the store failed
        limiter_.clear(userKey);
        limiter_.forgive(addressKey);
        return answer;
    };
    if (auto again = replayRestore(userId, password, c.lang)) return succeeded(*again);

    PasswordRecord record;
    Result found = store_.password(userId, &record);
    if (found != Result::Ok && found != Result::NotFound) return storeFailure(found, c.lang);
    if (found == Result::NotFound) {
        hasher_.verifyDecoy(password, kHashWait);
        return refusal(401, Message::WrongPassword, c.lang);
    }
    switch (hasher_.verify(record.hash, password, kHashWait)) {
        case PasswordHasher::Outcome::Busy:
            return {429, refusal(429, Message::Busy, c.lang).body, 1};
        case PasswordHasher::Outcome::NoMatch:
            return refusal(401, Message::WrongPassword, c.lang);
        case PasswordHasher::Outcome::Match:
            break;
    }
    if (clock_() - record.issuedAt > settings_.passwordDays * kSecondsPerDay)
        return refusal(403, Message::PasswordExpired, c.lang);

    std::string token = randomToken();
    PendingRestore pending{record.hash, newKeySalt(), "", tokenHash(token), "", clock_()};
    std::string key = hasher_.deriveKey(password, pending.salt, kHashWait);
    if (key.empty()) {
        logLine("restore of %s: the token key could not be derived", userId.c_str());
        return refusal(500, Message::ServerError, c.lang);
    }
    pending.sealedToken = seal(token, key);
    switch (Result r = store_.beginRestore(userId, &pending); r) {
        case Result::Ok:
            return succeeded(restoreAnswer(userId, pending.data, token));
        case Result::AlreadyDone:  // a parallel restore with this password came first
            if (auto again = replayRestore(userId, password, c.lang)) return succeeded(*again);
            return refusal(500, Message::ServerError, c.lang);
        case Result::NotFound:  // the password was replaced meanwhile
            return refusal(401, Message::WrongPassword, c.lang);
        default:
            return storeFailure(r, c.lang);
    }
}

}  // namespace graz::server
