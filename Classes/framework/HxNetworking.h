// One game call -> one HTTP request to the game's server.
//
// Joins the base URL and an endpoint path, adds the header lines that
// identify the app and the user, encodes the parameters as a form body and
// hands the request to the engine's HTTP client with the target and callback.
// Every request is built by a fresh, autoreleased HxNetworking.
//
// Form bodies are application/x-www-form-urlencoded: keys and values are
// percent-encoded, so a typed password with "&" or "=" arrives intact. The
// server's token goes in a "TOKEN" header line, only to addresses under the
// base URL (an icon elsewhere gets the other lines), and is never logged.
// The "Date" of every answer from under the base URL reaches the listener the
// game sets (its trusted clock) before the callback runs.
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/platform/HttpClient.h"

enum HttpRequestType : int {
    kHttpRequestGet = 0,
    kHttpRequestPost = 1,
    kHttpRequestPut = 2,
    kHttpRequestDelete = 3,
    kHttpRequestUnknown = 4,
};

// String parameters in the order they were first set.
class HxParameters {
  public:
    void set(const std::string& key, const std::string& value);
    const std::vector<std::pair<std::string, std::string>>& entries() const { return entries_; }
    bool empty() const { return entries_.empty(); }

  private:
    std::vector<std::pair<std::string, std::string>> entries_;
};

class HxNetworking : public engine::Ref {
  public:
    static HxNetworking* create();
    static HxNetworking* createToCustomServer(const std::string& baseUrl,
                                              const std::string& apiKey);

    static engine::HttpMethod toRequestType(HttpRequestType type);
    // "key=value&" for every parameter, percent-encoded; "" for none.
    static std::string createPostString(const HxParameters* parameters);
    // The header lines for a request to the game's server.
    std::vector<std::string> createHeader() const;

    void requestURL(const std::string& url, HttpRequestType type, const HxParameters* parameters,
                    engine::Ref* target, engine::HttpCallback callback);
    // requestURL with the base URL followed directly by `path`.
    void request(const std::string& path, HttpRequestType type, const HxParameters* parameters,
                 engine::Ref* target, engine::HttpCallback callback);

    void setTag(const std::string& tag) { tag_ = tag; }
    const std::string& getTag() const { return tag_; }
    const std::string& getBaseUrl() const { return baseUrl_; }

    bool init(const std::string& baseUrl, const std::string& apiKey);

    // Receives the Date header of every answer of the game's server; set once
    // by the game at launch (the framework sits below the game's clock).
    using DateListener = std::function<void(const std::string& dateHeader)>;
    static void setServerDateListener(DateListener listener);

  private:
    std::vector<std::string> headerLines(bool withToken) const;
    // Whether `url` lies under the base URL.
    bool isOwnServer(const std::string& url) const;

    std::string tag_;
    std::string baseUrl_;
    std::string apiKey_;
};
