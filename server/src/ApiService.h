// The game's API, independent of the HTTP library: one request in, one
// response out. The HTTP front end (HttpServer) and the in-process tests and
// fuzzers call `handle` alike.
//
// Every API path needs the "APIKEY" and "APPID" header lines; every path but
// "account/user" also needs "USERID" and "TOKEN" of an account. Bodies are
// application/x-www-form-urlencoded; answers are JSON, refusals carry
// "detail" in the account's language.
//
// A restore answer can be fetched again (same id and password: same save,
// same token) until the new token is first used or kRestoreReplaySeconds
// pass; only then is the old token retired, and the password used up by that
// first use (not by time, so a device whose answer was lost can restore
// again). A lost answer never strands an account. A repeated claim of an item the
// account already claimed answers 200 with "already_claimed": true, so a
// lost claim answer can be retried; so can entering an invitation id (the
// same id again answers 200 with "already_entered": true). A database that
// does not answer within db_timeout_seconds gives 503 with Retry-After.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>

#include "FailureLimiter.h"
#include "Messages.h"
#include "Secrets.h"
#include "Settings.h"
#include "Store.h"

namespace graz::server {

struct ApiRequest {
    std::string method;                          // "GET", "POST", ...
    std::string path;                            // "/app/present"; a query string is ignored
    std::map<std::string, std::string> headers;  // names in lower case
    std::string body;
    std::string clientAddress;  // the peer's address, or the real client's behind a trusted proxy
};

struct ApiResponse {
    ApiResponse(int status = 200, std::string body = {}, long long retryAfter = 0)
        : status(status), body(std::move(body)), retryAfter(retryAfter) {}

    int status;
    std::string body;      // JSON
    long long retryAfter;  // seconds, sent as Retry-After when > 0
    std::string userId;    // the account acted for, for the access log; empty if none
};

inline constexpr std::int64_t kRestoreReplaySeconds = 600;

class ApiService {
  public:
    using WallClock = std::function<std::int64_t()>;  // Unix seconds

    ApiService(const Settings& settings, Store& store, WallClock clock = {});

    ApiResponse handle(const ApiRequest& request);
    // True for the requests that run Argon2, which the front end keeps on a
    // pool of their own.
    static bool usesPasswordHashing(const ApiRequest& request);
    // The answer for a refusal made before a request reaches `handle` (the
    // HTTP layer's 404 and 413).
    static ApiResponse refusal(int status, Message message, const std::string& lang);

  private:
    struct Caller {
        std::string userId, lang;
    };
    using Form = std::map<std::string, std::string>;

    ApiResponse createUser(const Form& form, const std::string& address);
    ApiResponse listOffers(const Caller& c);
    ApiResponse claimOffer(const Caller& c, const Form& form);
    ApiResponse listInvitations(const Caller& c);
    ApiResponse postInvitation(const Caller& c, const Form& form);
    ApiResponse listPresents(const Caller& c, const std::vector<PresentRow>& rows);
    ApiResponse claimPresent(const Caller& c, const Form& form);
    ApiResponse storeData(const Caller& c, const Form& form, const std::string& address);
    ApiResponse restoreData(const Caller& c, const Form& form, const std::string& address);

    // With `presents`, the caller's unclaimed presents are read beside the
    // credentials (one store round trip for GET app/present). NotFound: no
    // such account or a wrong token.
    Result authenticate(const ApiRequest& request, Caller* caller,
                        std::vector<PresentRow>* presents = nullptr);
    // 503 with Retry-After when the store did not answer in time, else 500.
    ApiResponse storeFailure(Result r, const std::string& lang) const;
    ApiResponse claimAnswer(Result r, const Reward& reward, Message notFound, const Caller& c);
    // A 429 when one of the rules refuses, else null; a store failure is a 500.
    std::optional<ApiResponse> limited(const FailureLimiter::Keys& keys, const std::string& lang);
    // The answer of a restore begun before, if `password` opens it (or the
    // store's failure).
    std::optional<ApiResponse> replayRestore(const std::string& userId, const std::string& password,
                                             const std::string& lang);
    ApiResponse restoreAnswer(const std::string& userId, const std::string& data,
                              const std::string& token);

    const Settings& settings_;
    Store& store_;
    WallClock clock_;
    PasswordHasher hasher_;
    FailureLimiter limiter_;
    LimitRule restorePerUser_, restorePerAddress_, accountsPerAddress_, storesPerAccount_,
        storesPerAddress_;
};

}  // namespace graz::server
