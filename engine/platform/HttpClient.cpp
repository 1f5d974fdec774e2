#include "engine/platform/HttpClient.h"

#include <curl/curl.h>

#include <cctype>

#include "engine/base/Log.h"
#include "engine/scene/Director.h"

namespace engine {

// What the worker needs, copied at send time so it never touches a Ref.
struct HttpClient::Job {
    HttpRequest* request;
    // The client's generation at send time; a later mismatch means the request was cancelled.
    std::uint64_t generation;
    std::string url;
    HttpMethod method;
    std::vector<std::string> headers;
    std::string body;
    long connectTimeout;
    long readTimeout;
    std::size_t maxResponseBytes;
};

struct HttpClient::Result {
    HttpRequest* request = nullptr;
    std::uint64_t generation = 0;
    bool completed = false;
    long status = 0;
    std::string error;
    std::string body;
    std::vector<std::string> headers;
};

// Finished transfers waiting for the main thread. Delivery tasks hold it
// weakly, so a task that runs after its client is gone does nothing.
struct HttpClient::Outbox {
    // A plain pointer is enough: tasks reach it only by locking their weak pointer, which fails
    // once the destructor has reset the outbox.
    HttpClient* client;
    std::mutex mutex;
    std::deque<Result> results;
};

namespace {

// Where the body goes; a body past `limit` stops the transfer.
struct BodySink {
    std::string* body;
    std::size_t limit;
    bool overflowed = false;
};

std::size_t appendBody(char* data, std::size_t size, std::size_t count, void* sinkData) {
    auto* sink = static_cast<BodySink*>(sinkData);
    const std::size_t bytes = size * count;
    // Subtracting avoids overflow in a sum, and cannot wrap because the body never grows past the
    // limit. With a limit of 100 and 90 bytes held, a chunk of 10 fits and one of 11 is refused.
    if (bytes > sink->limit - sink->body->size()) {
        sink->overflowed = true;
        return 0;  // curl ends the transfer with a write error
    }
    sink->body->append(data, bytes);
    return bytes;
}

// Header lines of the final answer: a new status line (after "100 Continue")
// starts the list again. More than kMaxHeaderLines are dropped.
constexpr std::size_t kMaxHeaderLines = 200;

std::size_t appendHeader(char* data, std::size_t size, std::size_t count, void* linesData) {
    auto* lines = static_cast<std::vector<std::string>*>(linesData);
    const std::size_t bytes = size * count;
    std::string line(data, bytes);
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
    if (line.rfind("HTTP/", 0) == 0) {
        lines->clear();
    } else if (!line.empty() && lines->size() < kMaxHeaderLines) {
        lines->push_back(std::move(line));
    }
    return bytes;
}

bool sameName(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

// What the progress callback needs to abort a transfer.
struct Transfer {
    const HttpClient* client;
    std::uint64_t generation;
};

// Null leaves the choice to curl, which uses GET by default and POST once POSTFIELDS is set.
const char* customMethod(HttpMethod method) {
    switch (method) {
        case HttpMethod::Put:
            return "PUT";
        case HttpMethod::Delete:
            return "DELETE";
        default:
            return nullptr;
    }
}

}  // namespace

std::string HttpResponse::getResponseHeader(const std::string& name) const {
    std::string value;
    for (const std::string& line : headers_) {
        const std::size_t colon = line.find(':');
        if (colon == std::string::npos || !sameName(line.substr(0, colon), name)) continue;
        const std::size_t first = line.find_first_not_of(" \t", colon + 1);
        const std::size_t last = line.find_last_not_of(" \t");
        value = first == std::string::npos ? "" : line.substr(first, last - first + 1);
    }
    return value;
}

HttpRequest* HttpRequest::create() {
    return createAutoreleased<HttpRequest>();
}

HttpRequest::~HttpRequest() = default;

void HttpRequest::setTarget(Ref* target) {
    target_ = RefPtr<Ref>(target);
}

HttpClient& HttpClient::getInstance() {
    // The director must outlive the client: releasing a node target at exit
    // reaches the director's scheduler.
    Director::getInstance();
    static HttpClient instance;
    return instance;
}

HttpClient::HttpClient() : outbox_(std::make_shared<Outbox>()) {
    outbox_->client = this;
    curl_global_init(CURL_GLOBAL_DEFAULT);
    // Started last, because the worker uses the outbox and curl as soon as it finds a job.
    worker_ = std::thread([this] { workerLoop(); });
}

HttpClient::~HttpClient() {
    {
        // Setting the flag under the lock keeps the worker from missing the wake-up between its
        // check and its sleep. A transfer in progress ends through shouldAbort().
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    worker_.join();
    // The worker has been joined, so both queues can be read without their locks.
    for (Job& job : jobs_) job.request->release();
    for (Result& result : outbox_->results) result.request->release();
    outbox_.reset();
    curl_global_cleanup();
}

void HttpClient::send(HttpRequest* request) {
    if (request == nullptr) return;
    request->retain();
    // The job takes the URL, body, timeouts and size limit as they are now; later changes to the
    // request or client do not affect it.
    Job job{request,
            generation_,
            request->getUrl(),
            request->getMethod(),
            request->getHeaders(),
            request->getBody(),
            connectTimeout_,
            readTimeout_,
            maxResponseBytes_};
    {
        std::lock_guard lock(mutex_);
        jobs_.push_back(std::move(job));
    }
    wake_.notify_one();
}

void HttpClient::cancelAll() {
    // Raised so that the running transfer aborts and finished results still in the outbox are
    // dropped: a job sent at generation 3 no longer matches 4.
    ++generation_;
    std::deque<Job> dropped;
    {
        std::lock_guard lock(mutex_);
        dropped.swap(jobs_);
    }
    // Done outside the lock, since a release may free the request and its target, and their
    // destructors should not run while the worker is shut out.
    for (Job& job : dropped) job.request->release();
}

bool HttpClient::shouldAbort(std::uint64_t generation) const {
    return stopping_ || generation != generation_;
}

void HttpClient::workerLoop() {
    for (;;) {
        Job job;
        {
            std::unique_lock lock(mutex_);
            // The condition is checked before sleeping and after each wake-up, which covers jobs
            // queued earlier and spurious wake-ups.
            wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
            if (stopping_) return;
            job = std::move(jobs_.front());
            jobs_.pop_front();
        }
        // No lock is held during the transfer, so send() and cancelAll() do not wait for the
        // network.
        Result result = perform(job);
        {
            std::lock_guard lock(outbox_->mutex);
            outbox_->results.push_back(std::move(result));
        }
        // When stopping, the destructor releases what is left.
        if (stopping_) return;
        std::weak_ptr<Outbox> outbox = outbox_;
        // One task is queued per result, but deliver() empties the whole outbox, so a later task
        // may find nothing to do.
        Director::getInstance().getScheduler().performInMainThread([outbox] {
            if (auto alive = outbox.lock()) deliver(alive);
        });
    }
}

HttpClient::Result HttpClient::perform(const Job& job) {
    Result result;
    result.request = job.request;
    result.generation = job.generation;
    if (job.method == HttpMethod::Unknown) {
        result.error = "request method not set";
        return result;
    }
    CURL* curl = curl_easy_init();
    if (curl == nullptr) {
        result.error = "cannot start a transfer";
        return result;
    }
    char error[CURL_ERROR_SIZE] = {};
    curl_slist* headers = nullptr;
    for (const std::string& line : job.headers) headers = curl_slist_append(headers, line.c_str());
    // Without this curl waits for a "100 Continue" before sending large bodies.
    headers = curl_slist_append(headers, "Expect:");

    curl_easy_setopt(curl, CURLOPT_URL, job.url.c_str());
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, error);
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, job.connectTimeout);
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, job.readTimeout);
    BodySink sink{&result.body, job.maxResponseBytes};
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, appendBody);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &sink);
    curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, appendHeader);
    curl_easy_setopt(curl, CURLOPT_HEADERDATA, &result.headers);
    // Refuses an announced length at once; the sink catches the rest.
    curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE,
                     static_cast<curl_off_t>(job.maxResponseBytes));
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    Transfer transfer{this, job.generation};
    curl_xferinfo_callback abortCheck = [](void* data, curl_off_t, curl_off_t, curl_off_t,
                                           curl_off_t) {
        auto* t = static_cast<Transfer*>(data);
        return t->client->shouldAbort(t->generation) ? 1 : 0;
    };
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, abortCheck);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &transfer);
    if (job.method != HttpMethod::Get) {
        curl_easy_setopt(curl, CURLOPT_POSTFIELDS, job.body.data());
        curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE,
                         static_cast<curl_off_t>(job.body.size()));
    }
    if (const char* method = customMethod(job.method)) {
        curl_easy_setopt(curl, CURLOPT_CUSTOMREQUEST, method);
    }

    CURLcode code = curl_easy_perform(curl);
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &result.status);
    result.completed = code == CURLE_OK;
    if (sink.overflowed || code == CURLE_FILESIZE_EXCEEDED) {
        result.body.clear();
        result.error =
            "response body larger than " + std::to_string(job.maxResponseBytes) + " bytes";
    } else if (!result.completed) {
        result.error = error[0] ? error : curl_easy_strerror(code);
    }
    curl_slist_free_all(headers);
    curl_easy_cleanup(curl);
    return result;
}

void HttpClient::deliver(const std::shared_ptr<Outbox>& outbox) {
    for (;;) {
        Result result;
        {
            std::lock_guard lock(outbox->mutex);
            if (outbox->results.empty()) return;
            result = std::move(outbox->results.front());
            outbox->results.pop_front();
        }
        if (result.generation != outbox->client->generation_) {
            result.request->release();  // cancelled: no callback
            continue;
        }
        auto* response = new HttpResponse();
        response->request_ = RefPtr<HttpRequest>(result.request);
        result.request->release();  // the reference taken by send()
        response->succeeded_ = result.completed && result.status == 200;
        response->status_ = result.status;
        response->error_ = std::move(result.error);
        response->body_ = std::move(result.body);
        response->headers_ = std::move(result.headers);
        if (!response->succeeded_) {
            // The query is left out: it may carry what no log should hold.
            const std::string& url = response->request_->getUrl();
            log("HttpClient: %s failed: status %ld %s", url.substr(0, url.find('?')).c_str(),
                response->status_, response->error_.c_str());
        }
        if (const HttpCallback& callback = response->request_->getCallback()) {
            callback(outbox->client, response);
        }
        response->release();
    }
}

}  // namespace engine
