// HTTP requests on a worker thread, answered on the main thread.
//
// Build an HttpRequest, set its URL, method, headers, body, tag and
// callback, and pass it to HttpClient::getInstance().send(). The client
// retains the request; one worker thread performs requests one at a time in
// the order sent, and each callback runs on the main thread at the start of a
// later frame (through Scheduler::performInMainThread), never inside send().
//
//     auto* request = engine::HttpRequest::create();
//     request->setUrl("http://127.0.0.1:8080/app/present");
//     request->setMethod(engine::HttpMethod::Post);
//     request->setBody("a=1&");
//     request->setTarget(layer);  // kept alive until the callback has run
//     request->setCallback([layer](engine::HttpClient*, engine::HttpResponse* r) {
//         if (r->isSucceed()) layer->show(r->getResponseData());
//     });
//     engine::HttpClient::getInstance().send(request);
//
// A request must not be changed after send(). A response has succeeded only
// for a completed transfer with HTTP status 200; otherwise the status code
// (0 when no answer came) and curl's error text say why. Connect and read
// limits default to 30 s and 60 s; the read limit ends a transfer that
// receives nothing for that long. A body larger than the response limit
// (kDefaultMaxResponseBytes unless set) ends the transfer as not succeeded,
// with an error text that says so: an answer can never fill the memory.
// Every response, failed or not, carries the header lines the server sent
// (getResponseHeader("Date") for the server's time).
//
// cancelAll() forgets every request not yet called back (leaving a screen,
// ending a test): none of their callbacks run and their targets are released.
// Destroying a client (the shared one at exit) does the same and stops the
// worker without waiting for the transfer in flight.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/base/Ref.h"

namespace engine {

class HttpClient;
class HttpResponse;

enum class HttpMethod { Get, Post, Put, Delete, Unknown };

using HttpCallback = std::function<void(HttpClient* client, HttpResponse* response)>;

class HttpRequest : public Ref {
  public:
    static HttpRequest* create();
    ~HttpRequest() override;

    void setUrl(const std::string& url) { url_ = url; }
    const std::string& getUrl() const { return url_; }
    // Unknown (the initial value) is answered as a failure without a transfer.
    void setMethod(HttpMethod method) { method_ = method; }
    HttpMethod getMethod() const { return method_; }
    // Whole header lines, "Name: value".
    void setHeaders(std::vector<std::string> headers) { headers_ = std::move(headers); }
    const std::vector<std::string>& getHeaders() const { return headers_; }
    // Sent with POST, PUT and DELETE; a GET carries no body.
    void setBody(std::string body) { body_ = std::move(body); }
    const std::string& getBody() const { return body_; }
    void setTag(const std::string& tag) { tag_ = tag; }
    const std::string& getTag() const { return tag_; }
    void setCallback(HttpCallback callback) { callback_ = std::move(callback); }
    const HttpCallback& getCallback() const { return callback_; }
    // Retained until the request is destroyed, after its callback has run.
    void setTarget(Ref* target);
    Ref* getTarget() const { return target_.get(); }

    bool init() { return true; }

  private:
    std::string url_;
    HttpMethod method_ = HttpMethod::Unknown;
    std::vector<std::string> headers_;
    std::string body_;
    std::string tag_;
    HttpCallback callback_;
    RefPtr<Ref> target_;
};

class HttpResponse : public Ref {
  public:
    HttpRequest* getHttpRequest() const { return request_.get(); }
    // True only for a completed transfer with status 200.
    bool isSucceed() const { return succeeded_; }
    // The HTTP status, 0 when the server never answered.
    long getResponseCode() const { return status_; }
    // curl's description of a failed transfer; empty otherwise.
    const std::string& getErrorBuffer() const { return error_; }
    const std::string& getResponseData() const { return body_; }
    // The answer's header lines as received, "Name: value" without the line
    // end; empty when no answer came.
    const std::vector<std::string>& getResponseHeaders() const { return headers_; }
    // The value of the last header `name` (any case), trimmed; "" without one.
    std::string getResponseHeader(const std::string& name) const;

  private:
    friend class HttpClient;
    HttpResponse() = default;
    RefPtr<HttpRequest> request_;
    bool succeeded_ = false;
    long status_ = 0;
    std::string error_;
    std::string body_;
    std::vector<std::string> headers_;
};

class HttpClient {
  public:
    // The client the game uses; it lives until the process ends.
    static HttpClient& getInstance();

    HttpClient();
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    // Main thread only. Null is ignored.
    void send(HttpRequest* request);

    // Main thread only. Queued requests are never sent, the one in flight is
    // aborted, finished ones are not delivered.
    void cancelAll();

    // Seconds; apply to requests sent afterwards.
    void setTimeoutForConnect(int seconds) { connectTimeout_ = seconds; }
    int getTimeoutForConnect() const { return connectTimeout_; }
    void setTimeoutForRead(int seconds) { readTimeout_ = seconds; }
    int getTimeoutForRead() const { return readTimeout_; }
    // Bytes of response body kept at most; applies to requests sent afterwards.
    static constexpr std::size_t kDefaultMaxResponseBytes = std::size_t{4} * 1024 * 1024;
    void setMaxResponseBytes(std::size_t bytes) { maxResponseBytes_ = bytes; }
    std::size_t getMaxResponseBytes() const { return maxResponseBytes_; }

  private:
    struct Job;
    struct Result;
    struct Outbox;

    void workerLoop();
    Result perform(const Job& job);
    static void deliver(const std::shared_ptr<Outbox>& outbox);
    // Whether a transfer started in `generation` should stop.
    bool shouldAbort(std::uint64_t generation) const;

    int connectTimeout_ = 30;
    int readTimeout_ = 60;
    std::size_t maxResponseBytes_ = kDefaultMaxResponseBytes;

    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<Job> jobs_;
    std::atomic<bool> stopping_ = false;
    // Raised by cancelAll(); work from an older generation is dropped.
    std::atomic<std::uint64_t> generation_ = 0;
    std::shared_ptr<Outbox> outbox_;
    std::thread worker_;
};

}  // namespace engine
