#include "HttpConnection.h"

#include <algorithm>
#include <boost/asio/post.hpp>
#include <boost/asio/write.hpp>
#include <boost/beast/core/string.hpp>
#include <boost/beast/http/read.hpp>
#include <boost/beast/http/write.hpp>

#include <cstdio>
#include <ctime>

#include "AccessLog.h"
#include "Log.h"
#include "OperatorEndpoints.h"
#include "RequestId.h"

namespace graz::server {
namespace {

namespace net = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;

constexpr size_t kFirstRead = 1024;
// Room in the buffer beyond the largest head. It also guarantees that an empty buffer can prepare
// kFirstRead bytes, since flat_buffer throws when asked to grow past its maximum.
constexpr size_t kBufferSlack = 1024;
constexpr auto kDrainTime = std::chrono::seconds(1);
constexpr size_t kDrainBytes = 1 << 20;
// An array, so sizeof counts the closing NUL, which the write leaves out. Being static, it
// outlives the asynchronous write.
constexpr char kContinue[] = "HTTP/1.1 100 Continue\r\n\r\n";

// The answer's time in the form HTTP dates take ("Sun, 03 Jan 2027 14:05:00 GMT");
// clients set their clocks by it. Names by hand: strftime follows the locale.
// Formatted once a second on each thread: every answer carries it.
const std::string& httpDate(std::time_t now) {
    static constexpr const char* kDays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    static constexpr const char* kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                              "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    thread_local std::time_t formatted = -1;
    thread_local std::string text;
    if (now == formatted) return text;
    std::tm t{};
    gmtime_r(&now, &t);
    char buffer[40];
    std::snprintf(buffer, sizeof buffer, "%s, %02d %s %04d %02d:%02d:%02d GMT", kDays[t.tm_wday],
                  t.tm_mday, kMonths[t.tm_mon], t.tm_year + 1900, t.tm_hour, t.tm_min, t.tm_sec);
    text = buffer;
    formatted = now;
    return text;
}

std::string pathOnly(const std::string& target) {
    return target.substr(0, target.find('?'));  // a query may hold anything
}

std::string header(const ApiRequest& r, const char* name) {
    auto it = r.headers.find(name);
    return it == r.headers.end() ? std::string() : it->second;
}

}  // namespace

HttpFrontend::HttpFrontend(const Settings& s, ApiService& a, std::function<bool()> ready)
    : settings(s),
      api(a),
      perAddress(s.maxConnectionsPerAddress),
      bodies(static_cast<size_t>(s.maxBufferedBodyBytes)),
      requests(static_cast<size_t>(s.threads), static_cast<size_t>(s.maxConnections)),
      // Per client address: one address's stores and restores take turns
      // with the others' and fill half the queue at most.
      hashing(static_cast<size_t>(s.argon2Parallel), static_cast<size_t>(s.argon2Queue),
              static_cast<size_t>(std::max<std::int64_t>(1, s.argon2Queue / 2))),
      readsOnIoThreads(s.store == "sqlite"),
      storeAnswers(std::move(ready)) {
    ProxyList::parse(s.trustedProxies, &proxies);  // checked with the other settings
}

ApiResponse HttpFrontend::handle(const ApiRequest& request) {
    try {
        return api.handle(request);
    } catch (const std::exception& e) {
        logLine("request failed: %s", e.what());
        return ApiService::refusal(500, Message::ServerError, settings.defaultLang);
    }
}

HttpConnection::HttpConnection(net::ip::tcp::socket socket, HttpFrontend& frontend,
                               const net::ip::address& peer, bool counted)
    : f_(frontend),
      stream_(std::move(socket)),
      buffer_(static_cast<size_t>(frontend.settings.maxHeadBytes) + kBufferSlack),
      peer_(peer),
      counted_(counted) {
    client_ = addressText(peer_);
    error_code ec;
    stream_.socket().set_option(net::ip::tcp::no_delay(true), ec);
    f_.metrics.connectionOpened();
}

HttpConnection::~HttpConnection() {
    if (counted_) f_.perAddress.remove(peer_);
    f_.metrics.connectionClosed();
}

void HttpConnection::start() {
    net::post(stream_.get_executor(), [self = shared_from_this()] { self->awaitRequest(); });
}

// On a stop a connection stays until its idle deadline: closing it at once
// would reset a request a proxy may be sending on it that moment. Its next
// answer says "Connection: close".
void HttpConnection::awaitRequest() {
    if (buffer_.size() > 0) {  // a pipelined request is already here
        started_ = Clock::now();
        stream_.expires_after(std::chrono::seconds(f_.settings.requestSeconds));
        return readHead();
    }
    stream_.expires_after(std::chrono::seconds(f_.settings.keepAliveSeconds));
    stream_.async_read_some(
        buffer_.prepare(kFirstRead),
        [self = shared_from_this()](error_code ec, size_t n) { self->onFirstBytes(ec, n); });
}

void HttpConnection::onFirstBytes(error_code ec, size_t bytes) {
    if (ec) return close();  // idle too long, closed by the client, or a stop
    buffer_.commit(bytes);
    started_ = Clock::now();
    stream_.expires_after(std::chrono::seconds(f_.settings.requestSeconds));
    readHead();
}

void HttpConnection::readHead() {
    const Settings& s = f_.settings;
    parser_.emplace(static_cast<size_t>(s.maxHeadBytes), static_cast<size_t>(s.maxHeadLines),
                    static_cast<size_t>(s.maxBodyBytes), f_.bodies);
    http::async_read_header(
        stream_, buffer_, *parser_,
        [self = shared_from_this()](error_code ec, size_t n) { self->onHead(ec, n); });
}

void HttpConnection::onHead(error_code ec, size_t headBytes) {
    // Beast bounds the request line and the header lines each by the limit;
    // the setting bounds them together.
    if (ec == http::error::header_limit || ec == http::error::buffer_overflow ||
        (!ec && headBytes > static_cast<size_t>(f_.settings.maxHeadBytes)))
        return refuse(431, Message::BadRequest);
    if (ec == http::error::body_limit) return refuse(413, Message::BodyTooLarge);
    if (ec == beast::error::timeout) {
        logAccess({.client = client_,
                   .status = 408,
                   .note = "request head not complete within request_seconds"});
        return close();
    }
    if (ec) return refuseParsed(ec);
    if (parser_->is_done()) return dispatch();
    auto expect = parser_->request.headers.find("expect");
    if (expect == parser_->request.headers.end() || !beast::iequals(expect->second, "100-continue"))
        return readBody();
    // The client holds the body back until told it is wanted (its length is already allowed).
    net::async_write(stream_, net::buffer(kContinue, sizeof kContinue - 1),
                     [self = shared_from_this()](error_code e, size_t) {
                         if (e) return self->close();
                         self->readBody();
                     });
}

void HttpConnection::readBody() {
    http::async_read(stream_, buffer_, *parser_,
                     [self = shared_from_this()](error_code e, size_t) { self->onBody(e); });
}

void HttpConnection::onBody(error_code ec) {
    if (ec == http::error::body_limit) return refuse(413, Message::BodyTooLarge);
    if (ec == beast::error::timeout) {
        logAccess({.method = parser_->request.method,
                   .path = pathOnly(parser_->request.path),
                   .client = client_,
                   .status = 408,
                   .note = "body not complete within request_seconds"});
        return close();
    }
    if (ec) return refuseParsed(ec);
    dispatch();
}

void HttpConnection::refuseParsed(error_code ec) {
    if (parser_->refusal == 0) return failed(ec);
    refuse(parser_->refusal, parser_->refusal == 503 ? Message::Busy : Message::BadRequest);
}

// A malformed request gets 400; a client that went away, nothing.
void HttpConnection::failed(error_code ec) {
    // Beast's HTTP errors share one category, and bad_method merely serves to look it up. The two
    // excluded codes belong to it as well, but mean that the client stopped sending.
    bool malformed = ec.category() == http::make_error_code(http::error::bad_method).category() &&
                     ec != http::error::end_of_stream && ec != http::error::partial_message;
    if (malformed) return refuse(400, Message::BadRequest);
    close();
}

void HttpConnection::dispatch() {
    stream_.expires_never();  // the pools bound the work; a stop bounds the wait
    keepAlive_ = parser_->keep_alive();
    ApiRequest request = std::move(parser_->request);
    std::vector<std::string_view> forwarded(parser_->forwardedFor.begin(),
                                            parser_->forwardedFor.end());
    client_ = f_.proxies.clientAddress(peer_, forwarded);
    request.clientAddress = client_;
    method_ = request.method;
    path_ = pathOnly(request.path);
    requestId_ = requestIdFor(header(request, "x-request-id"), f_.proxies.trusts(peer_));
    BodyBudget::Lease bodyBytes = std::move(parser_->bodyBytes);  // held until answered
    parser_.reset();

    if (auto own = operatorAnswer(request, {f_.settings, f_.metrics, f_.stopping, f_.storeAnswers}))
        return answer(std::move(*own));

    bool hashes = ApiService::usesPasswordHashing(request);
    // A read on SQLite in WAL mode never waits for a lock and takes
    // microseconds: cheaper here than the hop to a worker and back.
    if (f_.readsOnIoThreads && !hashes && request.method == "GET")
        return answer(f_.handle(request));
    WorkPool& pool = hashes ? f_.hashing : f_.requests;
    auto job = [self = shared_from_this(), request = std::move(request),
                bodyBytes = std::make_shared<BodyBudget::Lease>(std::move(bodyBytes))] {
        ApiResponse response = self->f_.handle(request);
        net::post(self->stream_.get_executor(), [self, response = std::move(response)]() mutable {
            self->answer(std::move(response));
        });
    };
    if (!pool.submit(std::move(job), hashes ? client_ : std::string())) {
        ApiResponse busy = ApiService::refusal(429, Message::Busy, f_.settings.defaultLang);
        busy.retryAfter = 1;
        answer(std::move(busy));
    }
}

void HttpConnection::answer(ApiResponse r) {
    bool keepAlive = keepAlive_ && !f_.stopping;
    response_ = {};
    response_.version(11);
    response_.result(static_cast<unsigned>(r.status));
    response_.set(http::field::content_type, answerContentType(path_, r.status));
    response_.set(http::field::date, httpDate(std::time(nullptr)));
    if (requestId_.empty()) requestId_ = newRequestId();  // refused before it was read
    response_.set("X-Request-Id", requestId_);
    if (r.retryAfter > 0) response_.set(http::field::retry_after, std::to_string(r.retryAfter));
    response_.keep_alive(keepAlive);
    response_.body() = std::move(r.body);
    response_.prepare_payload();
    if (method_ == "HEAD") response_.body().clear();  // the length stays, the body goes

    double seconds = std::chrono::duration<double>(Clock::now() - started_).count();
    f_.metrics.countRequest(path_, method_, r.status, seconds);
    if (f_.settings.accessLog)
        logAccess({.requestId = requestId_,
                   .method = method_,
                   .path = path_,
                   .client = client_,
                   .userId = r.userId,
                   .status = r.status,
                   .bytes = response_.body().size(),
                   .milliseconds = seconds * 1000});

    stream_.expires_after(std::chrono::seconds(f_.settings.requestSeconds));
    http::async_write(stream_, response_,
                      [self = shared_from_this(), keepAlive](error_code ec, size_t) {
                          self->onWritten(ec, keepAlive);
                      });
}

void HttpConnection::refuse(int status, Message message) {
    // The rest of this request cannot be told from the next one: answer, close.
    keepAlive_ = false;
    if (parser_) {
        method_ = parser_->request.method;
        path_ = pathOnly(parser_->request.path);
    }
    if (method_.empty()) method_ = "-";
    if (path_.empty()) path_ = "-";
    parser_.reset();
    ApiResponse r = ApiService::refusal(status, message, f_.settings.defaultLang);
    if (status == 503) r.retryAfter = 1;
    answer(std::move(r));
}

void HttpConnection::onWritten(error_code ec, bool keepAlive) {
    response_ = {};
    method_.clear();
    path_.clear();
    requestId_.clear();
    if (ec) return close();
    if (!keepAlive) return drainAndClose();
    awaitRequest();
}

// Closing with unread input would reset the connection and could destroy the
// answer before the client reads it; so stop sending, read what is still
// coming for a moment, then close.
void HttpConnection::drainAndClose() {
    error_code ec;
    stream_.socket().shutdown(net::ip::tcp::socket::shutdown_send, ec);
    // Set once for the whole drain, so a client that keeps sending does not extend it.
    stream_.expires_after(kDrainTime);
    drain(0);
}

void HttpConnection::drain(size_t drained) {
    if (drained > kDrainBytes) return close();
    // Drops input left from the request. The bytes read below are never committed, so the buffer
    // stays empty from round to round.
    buffer_.clear();
    stream_.async_read_some(buffer_.prepare(kFirstRead),
                            [self = shared_from_this(), drained](error_code ec, size_t n) {
                                if (ec) return self->close();
                                self->drain(drained + n);
                            });
}

void HttpConnection::close() {
    // Taken so that shutdown does not throw when the client is already gone.
    error_code ec;
    stream_.socket().shutdown(net::ip::tcp::socket::shutdown_both, ec);
    stream_.close();
}

}  // namespace graz::server
