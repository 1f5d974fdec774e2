// Parses one request straight into an ApiRequest, bounding the head by lines
// as well as by bytes (Beast bounds only the bytes) and the body by bytes as
// they arrive (never by what the head announces), and refusing framing that
// two readers could understand differently: a Transfer-Encoding that does
// not end in chunked, chunked in HTTP/1.0, an HTTP/1.1 request without
// exactly one valid Host, or two different values of a header the API reads
// once.
#pragma once

#include <boost/beast/http/basic_parser.hpp>
#include <boost/beast/http/error.hpp>
#include <string>
#include <vector>

#include "ApiService.h"
#include "BodyBudget.h"

namespace graz::server {

class HttpRequestParser : public boost::beast::http::basic_parser<true> {
  public:
    HttpRequestParser(size_t maxHeadBytes, size_t maxHeadLines, size_t maxBodyBytes,
                      BodyBudget& budget)
        : maxHeadLines_(maxHeadLines), maxBodyBytes_(maxBodyBytes), budget_(budget) {
        header_limit(static_cast<std::uint32_t>(maxHeadBytes));
        body_limit(maxBodyBytes);
    }

    ApiRequest request;
    std::vector<std::string> forwardedFor;  // every X-Forwarded-For line, in order
    BodyBudget::Lease bodyBytes;            // the body's share of the budget
    // When parsing stopped with an error of this parser's own: the status to
    // answer (400, 501 for a transfer coding it cannot undo, 503 when the
    // body budget is spent); 0 for Beast's own errors.
    int refusal = 0;

  private:
    using error_code = boost::beast::error_code;
    using string_view = boost::beast::string_view;
    using field = boost::beast::http::field;

    void on_request_impl(boost::beast::http::verb, string_view method, string_view target,
                         int version, error_code&) override;
    void on_response_impl(int, string_view, int, error_code&) override {}
    void on_field_impl(field, string_view name, string_view value, error_code& ec) override;
    void on_header_impl(error_code& ec) override;
    void on_body_init_impl(const boost::optional<std::uint64_t>&, error_code&) override {}
    size_t on_body_impl(string_view body, error_code& ec) override { return append(body, ec); }
    void on_chunk_header_impl(std::uint64_t, string_view, error_code&) override {}
    size_t on_chunk_body_impl(std::uint64_t, string_view body, error_code& ec) override {
        return append(body, ec);
    }
    void on_finish_impl(error_code&) override {}

    size_t append(string_view body, error_code& ec);
    void refuse(int status, error_code& ec);

    size_t maxHeadLines_, maxBodyBytes_;
    BodyBudget& budget_;
    size_t lines_ = 0;
    int version_ = 11;
    int hosts_ = 0;
    std::string transferEncoding_;  // every Transfer-Encoding line, joined with commas
};

// Whether a Host value is `host [":" port]` with a port of digits only.
bool isValidHost(std::string_view value);

}  // namespace graz::server
