// One client connection of the HTTP front end. It reads one request at a
// time (pipelined ones wait in the buffer, so answers go out in order), hands
// it to a worker pool (or, for a SQLite read, answers it itself) and writes
// the answer; the I/O threads never wait for a lock, the network or Argon2.
//
// Deadlines: `keep_alive_seconds` for the first byte of a request, then
// `request_seconds` for all of it; the head is bounded by bytes and lines
// (431), the body by `max_body_bytes` before it is read (413) and all bodies
// together by `max_buffered_body_bytes` as they arrive (503).
#pragma once

#include <atomic>
#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/core/tcp_stream.hpp>
#include <boost/beast/http/message.hpp>
#include <boost/beast/http/string_body.hpp>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>

#include "AddressLimit.h"
#include "ApiService.h"
#include "BodyBudget.h"
#include "HttpRequestParser.h"
#include "Metrics.h"
#include "ProxyList.h"
#include "Settings.h"
#include "WorkPool.h"

namespace graz::server {

class HttpConnection;

// What every connection shares: the settings, the API, the pools, the counts.
struct HttpFrontend {
    HttpFrontend(const Settings& s, ApiService& a, std::function<bool()> storeAnswers);
    // The API's answer; a 500 and a log line when it throws.
    ApiResponse handle(const ApiRequest& request);

    const Settings& settings;
    ApiService& api;
    ProxyList proxies;
    Metrics metrics;
    AddressLimit perAddress;  // counted by the acceptor, given back by the connection
    BodyBudget bodies;
    WorkPool requests;  // store reads and writes
    WorkPool hashing;   // requests that run Argon2, so reads never queue behind them
    const bool readsOnIoThreads;
    std::function<bool()> storeAnswers;  // for /readyz
    std::atomic<bool> stopping{false};
};

class HttpConnection : public std::enable_shared_from_this<HttpConnection> {
  public:
    // `counted`: `peer` is counted in the front end's AddressLimit, and given
    // back when the connection goes.
    HttpConnection(boost::asio::ip::tcp::socket socket, HttpFrontend& frontend,
                   const boost::asio::ip::address& peer, bool counted);
    ~HttpConnection();

    void start();

  private:
    using Clock = std::chrono::steady_clock;
    using error_code = boost::beast::error_code;

    void awaitRequest();
    void onFirstBytes(error_code ec, size_t bytes);
    void readHead();
    void onHead(error_code ec, size_t headBytes);
    void readBody();
    void onBody(error_code ec);
    void failed(error_code ec);
    void dispatch();
    void answer(ApiResponse response);
    void refuse(int status, Message message);
    // A refusal the parser chose (its status), or else Beast's error's.
    void refuseParsed(error_code ec);
    void onWritten(error_code ec, bool keepAlive);
    void drainAndClose();
    void drain(size_t drained);
    void close();

    HttpFrontend& f_;
    boost::beast::tcp_stream stream_;
    boost::beast::flat_buffer buffer_;
    std::optional<HttpRequestParser> parser_;
    boost::asio::ip::address peer_;
    bool counted_;
    std::string client_;                     // the real client, behind trusted proxies
    std::string method_, path_, requestId_;  // of the request being answered, for the log
    bool keepAlive_ = true;
    Clock::time_point started_;
    boost::beast::http::response<boost::beast::http::string_body> response_;
};

}  // namespace graz::server
