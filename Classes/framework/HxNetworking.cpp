#include "framework/HxNetworking.h"

#include <algorithm>
#include <cstdio>

#include "engine/base/Log.h"
#include "framework/GameSettings.h"
#include "framework/HxServerAccount.h"

namespace {

// Works byte by byte, so a multi-byte UTF-8 character becomes several escapes, and a space becomes
// %20, not '+'.
std::string percentEncode(const std::string& text) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    // The unsigned type matters: a negative char would give a negative index into hex below.
    for (unsigned char c : text) {
        bool unreserved = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
                          (c >= '0' && c <= '9') || c == '-' || c == '_' || c == '.' || c == '~';
        if (unreserved) {
            out += static_cast<char>(c);
        } else {
            out += '%';
            // High four bits first, then the low four: '&' is 0x26 and becomes %26.
            out += hex[c >> 4];
            out += hex[c & 0x0F];
        }
    }
    return out;
}

HxNetworking::DateListener& dateListener() {
    static HxNetworking::DateListener listener;
    return listener;
}

}  // namespace

// Setting a key again replaces its value but keeps its place, so a key is sent once.
void HxParameters::set(const std::string& key, const std::string& value) {
    auto it = std::find_if(entries_.begin(), entries_.end(),
                           [&](const auto& entry) { return entry.first == key; });
    if (it != entries_.end()) {
        it->second = value;
    } else {
        entries_.emplace_back(key, value);
    }
}

void HxNetworking::setServerDateListener(DateListener listener) {
    dateListener() = std::move(listener);
}

HxNetworking* HxNetworking::create() {
    const GameSettings& settings = GameSettings::getInstance();
    return engine::createAutoreleased<HxNetworking>(settings.serverBaseUrl, settings.apiKey);
}

HxNetworking* HxNetworking::createToCustomServer(const std::string& baseUrl,
                                                 const std::string& apiKey) {
    return engine::createAutoreleased<HxNetworking>(baseUrl, apiKey);
}

bool HxNetworking::init(const std::string& baseUrl, const std::string& apiKey) {
    baseUrl_ = baseUrl;
    apiKey_ = apiKey;
    return true;
}

engine::HttpMethod HxNetworking::toRequestType(HttpRequestType type) {
    switch (type) {
        case kHttpRequestGet:
            return engine::HttpMethod::Get;
        case kHttpRequestPost:
            return engine::HttpMethod::Post;
        case kHttpRequestPut:
            return engine::HttpMethod::Put;
        case kHttpRequestDelete:
            return engine::HttpMethod::Delete;
        case kHttpRequestUnknown:
            return engine::HttpMethod::Unknown;
    }
    // Reached only by a number outside the enum, which is then sent as a GET; kHttpRequestUnknown
    // has its own case above.
    engine::log("HttpRequestType is failure");
    return engine::HttpMethod::Get;
}

// The pairs a=1 and b=x&y give "a=1&b=x%26y&"; the last '&' stays.
std::string HxNetworking::createPostString(const HxParameters* parameters) {
    std::string body;
    if (!parameters) return body;
    for (const auto& [key, value] : parameters->entries())
        body += percentEncode(key) + "=" + percentEncode(value) + "&";
    return body;
}

// Asks for the token without looking at an address, so the lines fit only requests to the game's
// server.
std::vector<std::string> HxNetworking::createHeader() const {
    return headerLines(true);
}

std::vector<std::string> HxNetworking::headerLines(bool withToken) const {
    std::vector<std::string> lines = {"APIKEY: " + apiKey_, "APPID: Grazmoor", "OSTYPE: 0",
                                      "Content-Type: application/x-www-form-urlencoded"};
    std::string userId = HxServerAccount::getUserId();
    // The token is added only beside a user id; without a stored id the request identifies just
    // the app.
    if (!userId.empty()) {
        lines.push_back("USERID: " + userId);
        engine::log("userId: %s", userId.c_str());
        std::string token = withToken ? HxServerAccount::getToken() : "";
        if (!token.empty()) lines.push_back("TOKEN: " + token);
    }
    return lines;
}

bool HxNetworking::isOwnServer(const std::string& url) const {
    // An empty base URL would be a prefix of every address, so it matches none.
    if (baseUrl_.empty() || url.compare(0, baseUrl_.size(), baseUrl_) != 0) return false;
    // "https://host" must not match "https://host.elsewhere/".
    return baseUrl_.back() == '/' || url.size() == baseUrl_.size() || url[baseUrl_.size()] == '/';
}

void HxNetworking::requestURL(const std::string& url, HttpRequestType type,
                              const HxParameters* parameters, engine::Ref* target,
                              engine::HttpCallback callback) {
    engine::HttpRequest* request = engine::HttpRequest::create();
    request->setUrl(url);
    // The token opens the account: it goes to the game's server only, never
    // to an icon address the server's data names.
    request->setHeaders(headerLines(isOwnServer(url)));
    request->setMethod(toRequestType(type));
    request->setTag(tag_);
    request->setBody(createPostString(parameters));
    request->setTarget(target);
    if (isOwnServer(url)) {
        // The server's time rides on every answer: the game's clock is set by it.
        request->setCallback([callback = std::move(callback)](engine::HttpClient* client,
                                                              engine::HttpResponse* response) {
            if (dateListener()) dateListener()(response->getResponseHeader("Date"));
            if (callback) callback(client, response);
        });
    } else {
        request->setCallback(std::move(callback));
    }
    engine::HttpClient::getInstance().send(request);
}

void HxNetworking::request(const std::string& path, HttpRequestType type,
                           const HxParameters* parameters, engine::Ref* target,
                           engine::HttpCallback callback) {
    requestURL(baseUrl_ + path, type, parameters, target, std::move(callback));
}
